#pragma once

#include "core/standards/StandardsBrowser.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QTableView;

namespace Ui {
class frmStan;
}

namespace kvr {

class StandardsGridView;
class StandardsModel;
class Workspace;

// "Time Standards": the browser and in-place editor of a time standard, the current one when it
// opens. Its rows by sex, age group, stroke and distance, the times of one course by designator and
// speed, typed times, and the commands that add, edit and delete rows, create, redefine and remove
// a standard. Every command acts on the standard the window shows; the window follows the current
// standard and the standards of the workspace.
class frmStan : public QWidget {
    Q_OBJECT
public:
    explicit frmStan(Workspace& ws, QWidget* parent = nullptr);
    ~frmStan() override;

    QSize sizeHint() const override;

private:
    void LoadGrid();
    void BuildSTDTable();
    void ShowDesignators();
    void LoadAgeGroups();
    void SetHeaderColor(int column);
    void HeadClick(int column);
    void SSCTool_Click(int index);
    void DeleteOneStandard();
    bool RemoveEntireStandard();
    void mnuCreate_Click();
    void mnuDesignators_Click();
    void mnuFilters_Click();
    void LoadStandardsCombo();
    void fillStandardsList();
    void cboStandards_Click();
    // Shows the standard of that name (none when empty); the name is a copy, as the members it
    // might come from are cleared first.
    void showStandard(QString name);
    void follow(Follow what);
    void activate();
    bool commitPendingEdit();
    void openRowEditor(bool forEdit);
    qint32 currentKey() const;
    void selectKey(qint32 key, int column = -1);
    void fitKeyColumns();
    standards::SexFilter sexFilter() const;
    standards::Speed speed() const;
    std::array<QString, standards::kDesignators> codes() const;

    Workspace& m_ws;
    std::unique_ptr<Ui::frmStan> m_ui;
    ChildWindow* m_child = nullptr;
    // The standard shown and its catalogue row; every command acts on it.
    QString m_standard;
    standards::StandardDefinition m_definition;
    bool m_loading = true;
    bool m_noStandard = true;
    bool m_choosing = false;
    QString m_sortOrder = standards::kDefaultSortOrder;
    bool m_relaysFirst = false;
    QStringList m_ageKeys;

    QMenuBar* m_menuBar = nullptr;
    QAction* mnuFilters = nullptr;
    QFrame* vsEFilter = nullptr;
    QWidget* vsEBody = nullptr;
    QComboBox* cboStandards = nullptr;
    QComboBox* cboAgeGroup = nullptr;
    QComboBox* cboDesig = nullptr;
    QComboBox* ComboArray[5] = {};
    OptionArray optSex;
    OptionArray SSOSlow;
    StandardsGridView* TDBGStan = nullptr;
    QTableView* m_keys = nullptr;
    StandardsModel* m_model = nullptr;
};

} // namespace kvr
