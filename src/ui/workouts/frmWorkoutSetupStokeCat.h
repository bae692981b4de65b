#pragma once

#include "core/workouts/editor/CodeSetups.h"
#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace Ui {
class frmWorkoutSetupStokeCatEdit;
}

namespace kvr {

class Workspace;
class XArrayTableModel;

// One of three code lists: stroke categories ("C"), work-type categories ("T") or set descriptions
// ("D"); entries added, edited and deleted, codes changed in the workout lines too.
class frmWorkoutSetupStokeCat : public QDialog {
    Q_OBJECT
public:
    frmWorkoutSetupStokeCat(Workspace& ws, const QString& catType, QWidget* parent = nullptr);

private:
    void SetCategoryList();
    void sortBy(int column); // a heading click
    void Add();
    void Edit();
    void DeleteOneCode();
    void setCurrentRow(int row);
    int currentRow() const;
    void runEditor(bool adding);

    Workspace& m_ws;
    QString m_catType;
    workouts::CodeList m_list;
    std::vector<workouts::CodeEntry> m_entries; // in array row order
    XArray m_array;
    XArrayTableModel* m_model = nullptr;
    QTableView* TDBGridStroke = nullptr;
    int m_sortColumn = 2;
};

// Adds or edits one entry of a code list.
class frmWorkoutSetupStokeCatEdit : public QDialog {
    Q_OBJECT
public:
    frmWorkoutSetupStokeCatEdit(Workspace& ws, const QString& catType, bool adding, QWidget* parent = nullptr);
    ~frmWorkoutSetupStokeCatEdit() override;
    QString StrokeAbbr = QStringLiteral(" ");
    QString StrokeName = QStringLiteral(" ");
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workspace& m_ws;
    workouts::CodeList m_list;
    std::unique_ptr<Ui::frmWorkoutSetupStokeCatEdit> m_ui;
};

} // namespace kvr
