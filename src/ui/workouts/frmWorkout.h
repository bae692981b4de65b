#pragma once

#include "core/workouts/editor/WorkoutList.h"
#include "platform/grid/XArray.h"
#include "ui/widgets/ChildWindow.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTableView;

namespace Ui {
class frmWorkout;
}

namespace kvr {

class Workspace;
class WorkoutListModel;
class WorkoutLinesModel;

// The workout planner: the workouts of the open database for all users or one swimmer, and the
// lines of the current workout as the workout engine lays them out. Adds, edits and deletes
// workouts; inserts, edits, deletes and moves (by drag and drop) sets, notes and circuit lines.
// A child window of the main window; another database is read anew, as are changed swimmers.
class frmWorkout : public QWidget {
    Q_OBJECT
public:
    explicit frmWorkout(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkout() override;

    // The main window's Set-up and Import menu items run these in the planner while it is open, so
    // that it shows what they changed.
    void StartParameters();
    // The code-list setups: "E" energy levels, "C" stroke and "T" work categories, "D" set descriptions.
    void CodeSetup(const QString& kind);
    void ImportWorkouts();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first activation: start parameters, code lists, users, the list and its last workout.
    void Form_Activate();
    // The workspace changed what the planner shows: another database is loaded as at the first
    // activation; changed swimmers refill the user list; the current swimmer owns Save As copies.
    void reload(Follow what);
    // Reads the list again for the user filter and order, keeping the current workout current.
    void SetWorkouts();
    // A click on heading `column` of the workout list.
    void headerClicked(int column);
    // Choosing a user in the combo.
    void userChosen(const QString& name);

    // Workout commands.
    void Add();
    void Edit();
    void Delete();
    void SaveWorkoutAs();
    void ShowWorkoutNotes();
    void Find();
    void AnalyzeCurrentWorkout();
    // The equal-time alternatives of line `line` (a set with repetitions, distance and interval).
    void BuildPermutations(int line);
    // The print button: the logbook window preset to the current workout.
    void PrintWorkout();

    // Line commands on the current line.
    void EditWorkoutLine();
    void InsertSingleSet();
    void InsertNoteLine();
    void InsertNewCircuit();
    void AddCircuitLine();
    void DeleteWorkoutLine();
    void InsertMemSingle();
    void InsertMemCircuit();
    void MemorizeLines();
    // A drop of line `source` on line row `target` of the lines grid.
    void dragDrop(int source, int target);
    // Moves the current line one place up (by < 0) or down, as a drag onto the neighbouring row does.
    void moveCurrentLine(int by);

    // Lays the current workout out again, keeping the current line and the scroll position.
    void RefreshWkLines();
    void ResetWkLines();

    // The current line row (array row), 1 when none is chosen.
    int currentLineRow() const;
    void setCurrentLineRow(int row);
    void selectWorkout(int listRow);

    void workoutRowChanged();
    // The planner's line defaults from the session's start parameters.
    void takeStartParameters();
    // Fills the user list; the first time the current swimmer's name chooses the user.
    void loadUsers(bool first);
    void LoadWorkoutLines();
    void ConfigWkLinesGrid();
    bool findWorkout(qint32 wkPtr); // selects the row; false when not listed
    int lineCount() const;          // lines of the current workout
    // Runs the line editor; false when cancelled.
    bool runLineEditor(const QString& caption);
    bool roomForOneMore();
    template <class Body> void lineOperation(const char* name, Body&& body);
    // The text of a cell of the lines array; empty outside its rows.
    QString lineText(int row, int col) const;

    Workspace& m_ws;
    ChildWindow* m_child = nullptr;
    qint32 m_athlete = 0; // the current swimmer: the owner of a copy when all users are listed
    workouts::WorkoutSort m_sort;
    WorkoutListModel* m_listModel = nullptr;
    WorkoutLinesModel* m_linesModel = nullptr;
    XArray m_lines;
    XArray m_userList;
    QString m_currentGroup = QStringLiteral("0");
    qint32 m_currentWkPtr = 0;
    qint32 m_lastWkNum = 0;
    bool m_firstActivation = true;
    bool m_swimmerPicksUser = false; // the first activation found no current swimmer
    bool m_advanceRow = false;
    bool m_requerying = false;
    qint32 m_stress = 0, m_distance = 0;
    QString m_course = QStringLiteral("Y");
    int m_paceDistance = 50;
    QString m_defStartTime, m_defRestPeriod, m_defSetDesc;
    bool m_defYards = false;
    int m_defReps = 0, m_defCirReps = 0;
    qint32 m_defDist = 0, m_defInterval = 0;
    class frmWorkoutLineAddEdit* m_editor = nullptr;

    QMenuBar* m_menu = nullptr;
    std::unique_ptr<Ui::frmWorkout> m_ui;
    QComboBox* cboUser = nullptr;
    QLabel* LblUser = nullptr;
    QTableView* TDBGridWorkouts = nullptr;
    QTableView* TDBGridWkLines = nullptr;
    QLabel* m_linesCaption = nullptr;
    QPushButton* cmdAddEdit[11] = {};
};

} // namespace kvr
