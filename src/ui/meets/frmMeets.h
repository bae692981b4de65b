#pragma once

#include "core/meets/MeetList.h"
#include "platform/grid/GridColumn.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace Ui {
class frmMeets;
}

namespace kvr {

class ChildWindow;
class DateBox;
class MeetListModel;
class Workspace;

// The meets list ("Meet Browser"): the meets of the open database filtered by course, meet type and
// a since date, sorted by name, start date or course, with a letter bar. The row the user selects is
// the current meet, and the list selects the current meet made elsewhere. Adds and edits meets in
// the meet editor, deletes a meet, merges two meets by drag and drop or by the Merge command; every
// command acts on the selected row. A child window of the main window that follows the workspace's
// database, meets and current meet.
class frmMeets : public QWidget {
    Q_OBJECT
public:
    explicit frmMeets(Workspace& ws, QWidget* parent = nullptr);
    ~frmMeets() override;

    static QList<GridColumn> gridColumns();

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Reads the list for the filters and sort order.
    void GetMeets();
    // Print menu: the entries (or results) report of the current meet.
    void MeetReport(bool entries);
    // Print button and "&Meet Reports": the meet list report.
    void MeetListReport();
    // Selects the row of the current meet (else the first row), which becomes the current meet.
    void FindCurrentMeet();
    // A click on heading `column`: the sort orders of name, start date and course.
    void headerClicked(int column);
    void SetHeaderColor(int column);
    // A letter button (0 = "A").
    void letterClicked(int index);
    // Runs on each activation: an empty list offers the meet editor.
    void Form_Activate();

    // The menus and the toolbar, with their keys (frmMeetsCommands.cpp).
    QToolBar* makeCommands();

    // Commands.
    void Add();
    void Edit();
    void DeleteOneMeet();
    // Opens the events window on the selected meet (beside this one in the main window's area).
    void Events();
    // Opens the entries window on the selected meet when it has entry events (offering the defaults).
    void Entries();
    // The Results command: its offers of events; the events window on result events after a No;
    // results entry by name on the selected meet once it has result events.
    void Results();

    // A drop of the meet dragged from row `from` onto row `to`: the merge.
    void dragDrop(int from, int to);
    // The Merge command: the selected meet onto a meet chosen from the others, as a drop does.
    void Merge();

    const QList<meets::MeetRow>& rows() const;
    int selectedRow() const;
    void selectRow(int row);

    void ConfigureMeetGrid();
    bool noMeets();
    // The selected meet; none (after saying so when the list is empty) without one.
    std::optional<meets::MeetRow> chosenMeet();
    void rowChanged();
    void filterChanged();
    // Fills the meet-type list again, keeping the chosen type (or the new code of a renamed one).
    void LoadMeetTypes();
    // The filters as the window opens them on the open database.
    void loadFilters();
    // The workspace changed the current meet: its row is selected when the list holds it.
    void showCurrentMeet();
    void changed(int what);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmMeets> m_ui;
    meets::MeetSort m_sort;
    MeetListModel* m_model = nullptr;
    QTableView* TDBGMeets = nullptr; // the right part: the five columns after Course
    QTableView* m_fixed = nullptr;   // the fixed left part: Meet Name, Start Date, Course
    QMenuBar* m_menu = nullptr;
    ChildWindow* m_child = nullptr;
    bool m_adding = false;
    bool m_positioning = false;
    QPointer<QWidget> m_events;
    QPointer<QWidget> m_entries;
    QPointer<QWidget> m_results;
    // Opens (or brings forward) the events window on a meet.
    void openEvents(qint32 meet, bool forResults);
};

} // namespace kvr
