#include "ui/workouts/frmWorkout.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/db/Database.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkoutCopyFile.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkout.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvr {

namespace {


// The grids' selection shows in a strong blue, as in the other browsers.
void colourSelection(QTableView* grid) {
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(p);
}

} // namespace

frmWorkout::frmWorkout(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmWorkout) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    m_lines.redim(1, 1, 0, basDKUtil::LineCol::Last);

    // Menus; the windows of memorised sets, import, reports, setups and Save As come later.
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(m_menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(m_menu, this, "mnuSaveAs", "&Save As", [this] { SaveWorkoutAs(); });
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { Delete(); });
    QMenu* reports = m_menu->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    addCommand(reports, this, "mnuRptLogBooks", "&Log Books", [this] { frmWorkoutRptLogBook::showLogBook(m_ws, this); });
    addCommand(reports, this, "mnuRptWorkoutStats", "&Workout Statistics", [this] { frmWorkoutRptStats::showStats(m_ws, this); });
    QMenu* setups = m_menu->addMenu(QStringLiteral("Set&ups"));
    setups->setObjectName(QStringLiteral("mnuSetups"));
    addCommand(setups, this, "mnuStartParam", "&Start Parameters", [this] { StartParameters(); });
    addCommand(setups, this, "mnuSetDesc", "Set &Descriptions", [this] { CodeSetup(QStringLiteral("D")); });
    addCommand(setups, this, "mnuEnergyCat", "&Energy Categories", [this] { CodeSetup(QStringLiteral("E")); });
    addCommand(setups, this, "mnuStrokeCat", "S&troke Categories", [this] { CodeSetup(QStringLiteral("C")); });
    addCommand(setups, this, "mnuWorkCat", "&Work Type Categories", [this] { CodeSetup(QStringLiteral("T")); });
    // The maintenance windows: the start parameters' file copied elsewhere, every workout deleted.
    setups->addSeparator();
    addCommand(setups, this, "mnuCopyStartParam", "&Copy Start Parameters File", [this] {
        frmWorkoutCopyFile copy(m_ws, this);
        copy.FileNameToCopy = QFileInfo(basDKUtil::StartParamsPath(m_ws.session())).fileName();
        copy.exec();
    });
    addCommand(setups, this, "mnuPurge", "&Purge Workouts", [this] { frmWorkoutPurge(m_ws, this).exec(); });
    addCommand(m_menu, this, "mnuImportWorkouts", "&Import", [this] { ImportWorkouts(); });
    addCommand(m_menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* tools = makeToolButtons(
        this, {{0, QStringLiteral("Add"), QStringLiteral("Add New Workout"), QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, QStringLiteral("Edit"), QStringLiteral("Edit Current Workout Header"), QStyle::SP_FileDialogDetailedView,
                [this] { Edit(); }},
               {7, QStringLiteral("Save As"), QStringLiteral("Save As"), QStyle::SP_DialogSaveButton,
                [this] { SaveWorkoutAs(); }},
               {2, QStringLiteral("Delete"), QStringLiteral("Delete Entire Current Workout"), QStyle::SP_TrashIcon,
                [this] { Delete(); }},
               {4, QStringLiteral("Find"), QStringLiteral("Find Workout"), QStyle::SP_FileDialogContentsView,
                [this] { Find(); }},
               {5, QStringLiteral("Reports"), QStringLiteral("Reports"), QStyle::SP_FileIcon, [this] { PrintWorkout(); }},
               {6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { close(); }, true}});

    // The workout list above, the line commands in two rows, the lines grid below: from the form.
    LblUser = m_ui->LblUser;
    cboUser = m_ui->cboUser;
    m_ui->userRow->insertWidget(0, tools);
    TDBGridWorkouts = m_ui->TDBGridWorkouts;
    colourSelection(TDBGridWorkouts);
    m_listModel = new WorkoutListModel(ws.session(), this);
    TDBGridWorkouts->setModel(m_listModel);
    LayOutWorkoutGrid(TDBGridWorkouts, WorkoutListModel::columns());
    TDBGridWorkouts->setColumnHidden(WorkoutListModel::Hidden, true);
    TDBGridWorkouts->horizontalHeader()->setSectionsClickable(true);

    const std::function<void()> actions[] = {[this] { InsertSingleSet(); },  [this] { AddCircuitLine(); },
                                             [this] { InsertNewCircuit(); }, [this] { InsertNoteLine(); },
                                             [this] { EditWorkoutLine(); },  [this] { DeleteWorkoutLine(); },
                                             [this] { ShowWorkoutNotes(); }, [this] { AnalyzeCurrentWorkout(); },
                                             [this] { InsertMemSingle(); },  [this] { InsertMemCircuit(); },
                                             [this] { MemorizeLines(); }};
    const char* keys[] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "Ctrl+M"};
    for (int i = 0; i < 11; ++i) {
        cmdAddEdit[i] = findChild<QPushButton*>(QStringLiteral("cmdAddEdit(%1)").arg(i));
        connect(cmdAddEdit[i], &QPushButton::clicked, this, actions[i]);
        // The buttons take no focus: their keys press them from anywhere in the window.
        pressedByKey(cmdAddEdit[i], QKeySequence(QString::fromLatin1(keys[i])), this);
    }

    m_linesCaption = m_ui->lblWkLines;
    TDBGridWkLines = m_ui->TDBGridWkLines;
    colourSelection(TDBGridWkLines);
    m_linesModel = new WorkoutLinesModel(&m_lines, this);
    TDBGridWkLines->setModel(m_linesModel);
    connect(m_linesModel, &WorkoutLinesModel::lineDropped, this, &frmWorkout::dragDrop);
    // The drag's keys: Ctrl+Up and Ctrl+Down move the current line by one place.
    keyRuns(TDBGridWkLines, QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveCurrentLine(-1); });
    keyRuns(TDBGridWkLines, QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveCurrentLine(1); });
    TDBGridWkLines->setToolTip(QStringLiteral("Ctrl+Up / Ctrl+Down move the current line"));
    connect(TDBGridWkLines, &QTableView::doubleClicked, this, [this] { EditWorkoutLine(); });
    // A right click on a set's description offers its equal-time alternatives; Shift+F10 and the menu
    // key offer those of the current line.
    const auto permutationsOf = [this](int row) {
        if (row < 0 || row + 1 >= m_lines.count(XArray::Rows)) return; // no line, or the End row
        setCurrentLineRow(row + 1);
        BuildPermutations(lineText(row + 1, 0).toInt());
    };
    connect(TDBGridWkLines, &QWidget::customContextMenuRequested, this, [this, permutationsOf](const QPoint& pos) {
        const QModelIndex index = TDBGridWkLines->indexAt(pos);
        if (index.isValid() && index.column() == WorkoutLinesModel::Text) permutationsOf(index.row());
    });
    for (const QKeySequence& key : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)})
        keyRuns(TDBGridWkLines, key, [this, permutationsOf] { permutationsOf(TDBGridWkLines->currentIndex().row()); });

    m_ui->layout->setMenuBar(m_menu);

    connect(TDBGridWorkouts->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmWorkout::headerClicked);
    // The number, date, user, distance and stress headings sort; Ctrl+1 to Ctrl+5 do so too.
    sortsByKeys(TDBGridWorkouts, {WorkoutListModel::Num, WorkoutListModel::Date, WorkoutListModel::User,
                                  WorkoutListModel::Distance, WorkoutListModel::Stress});
    connect(TDBGridWorkouts->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { workoutRowChanged(); });
    connect(TDBGridWorkouts, &QTableView::doubleClicked, this, [this] { Edit(); });
    connect(cboUser, &QComboBox::activated, this, [this](int) { userChosen(cboUser->currentText()); });
    // Home and End are the list's own keys (its first and last workout, in place of the grid's moves
    // along a row), not commands of the window: the grid's filter gives them.
    TDBGridWorkouts->installEventFilter(this);
    // Hosting, the first activation, Esc, Alt+C and F1; the database, the current swimmer, and the
    // swimmers, workouts and lines it shows, whoever writes them.
    m_child = new ChildWindow(this, &ws, Follow::Database | Follow::Swimmer);
    m_child->showsTables({QStringLiteral("ATHLETE"), QStringLiteral("WkParam"), QStringLiteral("Workout")});
    m_child->onActivate([this] { Form_Activate(); }).onChange([this](Follow what) { reload(what); });
    ResetWkLines();
    ConfigWkLinesGrid();
    // The keyboard starts in the list of workouts, whose current row is shown; the user is a choice above it.
    startsAt(TDBGridWorkouts);
    // The user and filters chosen apply as they change: Enter in one moves on (in the lines it edits them).
    enterMovesOnIn(this);
}

frmWorkout::~frmWorkout() = default;

bool frmWorkout::eventFilter(QObject* watched, QEvent* event) {
    // Home and End in the workout list go to its first and last workout.
    if (watched == TDBGridWorkouts && event->type() == QEvent::KeyPress && m_listModel->rowCount() > 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            selectWorkout(key->key() == Qt::Key_Home ? 0 : m_listModel->rowCount() - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString frmWorkout::lineText(int row, int col) const {
    if (row < m_lines.lowerBound(XArray::Rows) || row > m_lines.upperBound(XArray::Rows)) return {};
    return m_lines.value(row, col).toString();
}

QSize frmWorkout::sizeHint() const { return {twipsToPixels(12600), twipsToPixels(9600)}; }

void frmWorkout::Form_Activate() {
    if (!m_firstActivation || !m_ws.isOpen()) return;
    m_firstActivation = false;
    Session& s = m_ws.session();
    takeStartParameters();
    m_course = QStringLiteral("Y");
    const QString notes = basDKUtil::NotesFileName(s, QStringLiteral("W"));
    if (!QFile::exists(notes)) {
        QFile f(notes);
        if (f.open(QIODevice::WriteOnly)) f.write("<#0000000#>\r\n \r\n");
    }
    db::Database& db = m_ws.database();
    basDKUtil::gLoadDKEnergyArray(db, s);
    basDKUtil::gLoadDKWorkStrokeArray(db, s);
    basDKUtil::gLoadDKSetDescArray(db, s);
    m_athlete = m_ws.currentSwimmer();
    // Without a current swimmer yet (another database opened, its swimmer still to be chosen) the
    // first swimmer chosen picks the user filter as this activation would have.
    m_swimmerPicksUser = m_athlete == 0;
    loadUsers(true);
    m_sort = {};
    m_sort.headingClick(1);
    m_listModel->setSortColumn(1);
    m_currentWkPtr = 0;
    SetWorkouts();
    if (m_listModel->rowCount() > 0) selectWorkout(m_listModel->rowCount() - 1);
}

void frmWorkout::reload(Follow what) {
    switch (what) {
    case Follow::Database:
        // Nothing of the previous database stays: its workouts, users, code lists and the current workout.
        m_firstActivation = true;
        m_currentWkPtr = 0;
        m_lastWkNum = 0;
        m_currentGroup = QStringLiteral("0");
        m_requerying = true;
        m_listModel->setRows({});
        m_requerying = false;
        ResetWkLines();
        m_linesCaption->clear();
        Form_Activate();
        break;
    case Follow::Rows: {
        if (m_firstActivation) break;
        // Swimmers, workouts or lines written anywhere: the workout shown stays shown, on its line,
        // while it is listed; else its neighbour is.
        const qint32 shown = m_currentWkPtr;
        const int listRow = TDBGridWorkouts->currentIndex().row();
        const int line = currentLineRow();
        if (m_child->changedTables().contains(QStringLiteral("ATHLETE"))) {
            m_athlete = m_ws.currentSwimmer();
            loadUsers(false);
        }
        SetWorkouts();
        if (m_listModel->rowCount() == 0) break;
        if (m_currentWkPtr == shown)
            setCurrentLineRow(std::min(line, int(m_lines.count(XArray::Rows))));
        else
            selectWorkout(GridPlace{listRow, 0}.rowAfter(-1, m_listModel->rowCount()));
        break;
    }
    case Follow::Swimmer:
        m_athlete = m_ws.currentSwimmer();
        if (m_firstActivation) break;
        if (m_swimmerPicksUser && m_athlete != 0) {
            // The swimmer of a database opened meanwhile: listed as a fresh planner lists it.
            m_swimmerPicksUser = false;
            loadUsers(true);
            m_currentWkPtr = 0;
            SetWorkouts();
            if (m_listModel->rowCount() > 0) selectWorkout(m_listModel->rowCount() - 1);
            break;
        }
        // The user names shown, and a filter that follows the swimmer list.
        loadUsers(false);
        SetWorkouts();
        break;
    default:
        break;
    }
}

} // namespace kvr
