#pragma once

#include "core/athletes/Athletes.h"
#include "platform/grid/GridColumn.h"

#include <QList>
#include <QWidget>
#include <memory>

class QMenuBar;
class QTableView;
class QToolButton;

namespace Ui {
class frmAthlete;
}

namespace kvr {

class AthleteListModel;
class ChildWindow;
class Workspace;

// The athlete list: every swimmer of the open database; chooses the current swimmer (its "Active"
// column), adds (at most four) and edits swimmers in the athlete record window, deletes a swimmer
// with all of its records, merges one swimmer into another by drag and drop or by the Merge command,
// and opens the recruiting profile. A child window of the main window; it follows the workspace's
// database, its current swimmer and the swimmers written anywhere, and never chooses a swimmer on
// its own: only the Active column and its commands do.
class frmAthlete : public QWidget {
    Q_OBJECT
public:
    explicit frmAthlete(Workspace& ws, QWidget* parent = nullptr);
    ~frmAthlete() override;

    // The grid's column table.
    static QList<GridColumn> gridColumns();

    // Wide enough for every column of the grid.
    QSize sizeHint() const override;

    // Brought forward while it was the active window already, after another database was opened
    // under it: an empty list opens the add window, as an activation does.
    void activatedAgain();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // (Re)reads the list and positions it on the current swimmer.
    void GetAthletes();
    // Runs on each activation: an empty list opens the add window.
    void Form_Activate();

    // Commands.
    void Add();
    void Edit();
    void DeleteOneAthlete();
    void Recruit();

    // The grid's current cell changed (row, column).
    void TDBGAthlete_RowColChange();
    // A row dropped onto another: the merge.
    void TDBGAthlete_DragDrop(int row);
    // The start of a drag of the swimmer of row: the drag state.
    void startDrag(int row);
    // The Merge command: the selected swimmer onto one chosen from the others, as a drop does.
    void Merge();

    // The selected row (-1 when none) and the rows shown.
    int selectedRow() const;
    const QList<athletes::AthleteRow>& rows() const;

    void ConfigureAthleteGrid();
    // Selects the swimmer's row (the first row when it is not listed) in that column (-1: the column
    // of the grid's cursor; never the Active column), without choosing a swimmer.
    void positionOn(qint32 key, int column = -1);
    bool listEmptyMessage();
    // Reads the list again after the window's own change (the notice of it reads nothing again).
    void swimmersChanged();
    // A drop reported by the model: the dragged key onto the target row.
    void dropped(qint32 key, int row);

    Workspace& m_ws;
    AthleteListModel* m_model = nullptr;
    QTableView* TDBGAthlete = nullptr;
    QMenuBar* m_menu = nullptr;
    ChildWindow* m_helper = nullptr;
    bool m_adding = false;
    bool m_databaseRead = false; // another database read since the last activation
    // Drag state: the dragged swimmer's key, description and sex.
    qint32 m_dragKey = 0;
    QString m_dragDescription, m_dragSex;
    std::unique_ptr<Ui::frmAthlete> m_ui;
};

} // namespace kvr
