#pragma once

#include "core/results/ResultsList.h"
#include "core/results/ShownSwimmer.h"
#include "ui/reports/frmRptOneSwimmer.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QHeaderView;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class QToolBar;

namespace Ui {
class frmResults;
}

namespace kvr {

class ChildWindow;
class DateBox;
class GraphWindows;
class ResultsGridModel;
class Workspace;

// "Individual Results Browser": the current swimmer's results, narrowed by meet, course, meet type,
// stroke, distance, a since date, the fastest n, goals and other relay legs, sorted by the headings,
// with the standard achieved and the time converted to another course. Opens the splits editor and
// the comment of a result and deletes a result. A child window of the main window that follows the
// current swimmer, the open database, the meets and the current standard; its commands act on the
// swimmer it shows.
class frmResults : public QWidget {
    Q_OBJECT
public:
    // graphs: what opens the results graph.
    frmResults(Workspace& ws, GraphWindows& graphs, QWidget* parent = nullptr);
    ~frmResults() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The list as the one-swimmer report prints it: the swims listed and the display choices.
    ResultsListView listView() const;
    results::ResultsFilter filter() const;

    // The menus and the toolbar (returned, for the layout to hold); the grid and its columns.
    QToolBar* makeCommands();
    void setUpGrid();
    // Reads the list again for the filters and sort order.
    void GetResults();
    void sortShown();
    // Toolbar and menu commands by button index (0 comment, 2 delete, 3 print, 4 exit, 5 splits,
    // 6 filters, 7 graph, 8 calculator).
    void SSCTool_Click(int index);
    void DeleteOneResult();
    void ShowSplits();
    void ShowComments();
    void ShowMeetDetails(bool on);
    void EnableConvertCourse(bool on);
    // A click on a column heading: the sort orders of Distance, Stroke, Start Date and Meet.
    void HeadClick(int column);
    void SetHeaderColor(int column);
    void LastEnteredFirst();
    // The window became active: the list follows the current swimmer and results added elsewhere.
    void Form_Activate();

    int currentRow() const;
    void selectRow(int row);

    void followed(int what);
    // Fills the filter lists and selects the favourites; wires the filters to the list.
    void loadFilters();
    void wireFilters();
    void loadMeetTypes();
    void loadStandards();
    // Shows the workspace's current standard in the standards box.
    void showCurrentStandard();
    void filterClicked(int index);
    void courseChanged();
    void standardChosen();
    void refreshDisplay();
    void swimmerChanged();
    void fitColumns();
    // The grid's headings while its column widths may change without a repaint: before it first
    // shows; none once shown.
    QHeaderView* unshownColumns() const;
    void findResult(qint32 result);
    QString caption() const;
    // What the list shown was read from: the database's data, the swimmer and the options the query
    // reads. Activation reads the list again only when it differs.
    struct ReadFrom {
        results::DataStamp data;
        qint32 athlete = 0;
        bool leadOff = false;
        QStringList distances;
        QDate noDate;
        bool operator==(const ReadFrom& o) const {
            return data == o.data && athlete == o.athlete && leadOff == o.leadOff && distances == o.distances &&
                   noDate == o.noDate;
        }
    };
    ReadFrom readFrom() const;

    Workspace& m_ws;
    GraphWindows& m_graphs;
    // The current swimmer's age today; the standard column can use it.
    int CurrentAge = 0;
    std::unique_ptr<Ui::frmResults> m_ui;
    ChildWindow* m_child = nullptr;
    results::ShownSwimmer m_swimmer;
    ResultsGridModel* m_model = nullptr;
    QTableView* TDBGResults = nullptr;
    QFrame* vsEFilter = nullptr;
    QComboBox* cboMeets = nullptr;
    QComboBox* CSCboCourse = nullptr;
    QComboBox* CSCboMeetType = nullptr;
    QComboBox* cboStroke = nullptr;   // ComboArray(4)
    QComboBox* cboDistance = nullptr; // ComboArray(1)
    QComboBox* cboStandards = nullptr;
    DateBox* SSDateSince = nullptr;
    QLineEdit* txtFastest = nullptr;
    QList<QCheckBox*> SSCFilter;
    QCheckBox* chkStandards = nullptr;
    QCheckBox* chkUseCurrentAge = nullptr;
    QList<QPushButton*> SSRibCvt;
    QMenuBar* m_menu = nullptr;
    QAction* mnuShowFilters = nullptr;
    QAction* mnuMeetDetails = nullptr;
    QAction* mnuLastEntered = nullptr;
    QList<qint32> m_meetIds; // the meet of each entry of cboMeets (0 for "All Meets")
    results::ResultSort m_sort = results::ResultSort::EventOrder;
    bool m_oldestFirst = false;
    bool m_loading = true;
    bool m_inQuery = false;
    ReadFrom m_readFrom; // of the list shown; empty after a failed read
    // The shown swimmer's rows of every kind, held so that a filter chooses among them without
    // reading; read again when what they were read from changed.
    std::shared_ptr<const results::HeldResults> m_held;
    ReadFrom m_heldFrom;
};

} // namespace kvr
