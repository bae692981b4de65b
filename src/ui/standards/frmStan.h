#pragma once

#include "core/standards/StandardsBrowser.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QTableView;

namespace kvr {

class OptionGroup;
class StandardsModel;
class Workspace;

// "Time Standards": the browser and in-place editor of the current time standard. Its rows by sex,
// age group, stroke and distance, the times of one course by designator and speed, typed times,
// and the commands that add, edit and delete rows, create, redefine and remove a standard.
class frmStan : public QWidget {
    Q_OBJECT
public:
    explicit frmStan(Workspace& ws, QWidget* parent = nullptr);
    ~frmStan() override;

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
    // Chooses the standard of that name in the standards list (as a click there does).
    void chooseStandard(const QString& name);

    QTableView* grid() const { return TDBGStan; }
    StandardsModel* model() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadStandardsCombo();
    void cboStandards_Click();
    void openRowEditor(bool forEdit);
    standards::SexFilter sexFilter() const;
    standards::Speed speed() const;
    std::array<QString, standards::kDesignators> codes() const;

    Workspace& m_ws;
    bool m_loading = true;
    bool m_noStandard = true;
    bool m_activated = false;
    QString m_sortOrder = standards::kDefaultSortOrder;
    bool m_relaysFirst = false;
    QStringList m_ageKeys;

    QMenuBar* m_menuBar = nullptr;
    QAction* mnuFilters = nullptr;
    QFrame* vsEFilter = nullptr;
    QComboBox* cboStandards = nullptr;
    QComboBox* cboAgeGroup = nullptr;
    QComboBox* cboDesig = nullptr;
    QComboBox* ComboArray[5] = {};
    OptionGroup* optSex = nullptr;
    OptionGroup* SSOSlow = nullptr;
    QTableView* TDBGStan = nullptr;
    StandardsModel* m_model = nullptr;
};

} // namespace kvr
