#pragma once

#include "core/workouts/memorised/MemorisedSets.h"
#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace Ui {
class frmWorkoutInsertMemSingle;
}

namespace kvr {

class Workspace;
class SortHeadingModel;

// The library of memorised single sets: listed, sorted by a heading, added, edited and deleted
// through the line editor, and one chosen for the planner.
class frmWorkoutInsertMemSingle : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutInsertMemSingle(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutInsertMemSingle() override;

    // The results: Accept is true when a set was selected in this showing.
    bool Accept() const { return m_accept; }
    const workouts::MemSet& Selected() const { return m_selected; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetMemSets();
    void SortMemSets(int column);
    void Add();
    void Edit();
    void Delete();
    void Select();
    int currentRow() const; // array row, 1 when none
    void setCurrentRow(int row);
    void fillArray();
    void makeCurrent(qint64 setNo);
    bool runEditor(const QString& caption, const workouts::LineValues& v, workouts::LineValues& out);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutInsertMemSingle> m_ui;
    std::vector<workouts::MemSet> m_sets; // in array row order
    XArray m_array;
    SortHeadingModel* m_model = nullptr;
    QTableView* TDBGridMem = nullptr;
    int m_sortColumn = 4;
    bool m_accept = false;
    bool m_firstActivation = true;
    workouts::MemSet m_selected;
    workouts::LineValues m_defaults;
};

} // namespace kvr
