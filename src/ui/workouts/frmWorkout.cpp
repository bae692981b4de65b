#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"

#include "core/app/basErrors.h"
#include "core/session/Workspace.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include "platform/db/Database.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkoutAddEdit.h"
#include "ui/workouts/frmWorkoutInsertMemCircuit.h"
#include "ui/workouts/frmWorkoutInsertMemSingle.h"
#include "ui/workouts/frmWorkoutSaveAs.h"
#include "ui/workouts/frmWorkoutNotes.h"
#include "ui/workouts/frmDKSearch.h"
#include "ui/workouts/frmWorkoutStartParam.h"
#include "ui/workouts/frmWorkoutAnalysis.h"
#include "ui/workouts/frmWorkoutPermutations.h"
#include "ui/workouts/frmWorkoutSetupEnergy.h"
#include "ui/workouts/frmWorkoutSetupStokeCat.h"
#include "ui/workouts/frmWorkoutImportWorkouts.h"
#include "core/workouts/editor/SetPermutations.h"
#include "core/workouts/editor/AnalysisTable.h"
#include "ui/workouts/frmWorkoutLineAddEdit.h"
#include "ui/app/ProgramStart.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvr {

namespace {

constexpr quint32 kFormFlag = 1u << 17; // the planner's entry in the list of open windows

// Column widths from the table, widened where the heading or a cell would be cut.
void layOutColumns(QTableView* view, const QList<GridColumn>& columns) {
    for (int c = 0; c < columns.size(); ++c) {
        int width = twipsToPixels(columns.at(c).widthTwips);
        if (width > 0 && columns.at(c).widthTwips > 100) {
            view->resizeColumnToContents(c);
            width = std::max({width, view->horizontalHeader()->sectionSizeHint(c), view->columnWidth(c)});
        }
        view->setColumnWidth(c, width);
    }
}

QTableView* makeGrid(QWidget* parent, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setAlternatingRowColors(false);
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(p);
    return grid;
}

} // namespace

frmWorkout::frmWorkout(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkout"));
    setWindowTitle(QStringLiteral("Workouts"));
    setWindowIcon(ProgramStart::ProgramIcon());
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

    // Top panel: the user filter and the workout list.
    auto* top = new QGroupBox(QStringLiteral("Workouts by Date"), this);
    top->setObjectName(QStringLiteral("fraWorkouts"));
    auto* topLayout = new QVBoxLayout(top);
    auto* userRow = new QHBoxLayout;
    LblUser = new QLabel(QStringLiteral("User :"), top);
    LblUser->setObjectName(QStringLiteral("LblUser"));
    cboUser = new QComboBox(top);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->setMinimumWidth(200);
    userRow->addWidget(tools);
    userRow->addStretch();
    userRow->addWidget(LblUser);
    userRow->addWidget(cboUser);
    topLayout->addLayout(userRow);
    TDBGridWorkouts = makeGrid(top, QStringLiteral("TDBGridWorkouts"));
    m_listModel = new WorkoutListModel(ws.session(), this);
    TDBGridWorkouts->setModel(m_listModel);
    layOutColumns(TDBGridWorkouts, WorkoutListModel::columns());
    TDBGridWorkouts->setColumnHidden(WorkoutListModel::Hidden, true);
    TDBGridWorkouts->horizontalHeader()->setSectionsClickable(true);
    TDBGridWorkouts->horizontalHeader()->setHighlightSections(false);
    TDBGridWorkouts->horizontalHeader()->setStretchLastSection(true);
    topLayout->addWidget(TDBGridWorkouts);

    // Middle panel: the line operations in two rows.
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("fraButtons"));
    auto* buttons = new QGridLayout(middle);
    buttons->setContentsMargins(8, 2, 8, 2);
    const char* captions[] = {"Add Single - F2",      "Add Circuit - F3 ",     "New Circuit - F4",
                              "Add Line Note - F5",   "Edit - F6",             "Delete - F7",
                              " Workout Notes - F8 ", "Analysis - F9",         "Ins Mem Single - F10",
                              "Ins Mem Circuit - F11", "Memorize - Ctrl-M"};
    const std::function<void()> actions[] = {[this] { InsertSingleSet(); },  [this] { AddCircuitLine(); },
                                             [this] { InsertNewCircuit(); }, [this] { InsertNoteLine(); },
                                             [this] { EditWorkoutLine(); },  [this] { DeleteWorkoutLine(); },
                                             [this] { ShowWorkoutNotes(); }, [this] { AnalyzeCurrentWorkout(); },
                                             [this] { InsertMemSingle(); },  [this] { InsertMemCircuit(); },
                                             [this] { MemorizeLines(); }};
    const char* keys[] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "Ctrl+M"};
    for (int i = 0; i < 11; ++i) {
        cmdAddEdit[i] = new QPushButton(QString::fromLatin1(captions[i]), middle);
        cmdAddEdit[i]->setObjectName(QStringLiteral("cmdAddEdit(%1)").arg(i));
        cmdAddEdit[i]->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(cmdAddEdit[i], i < 6 ? 0 : 1, i < 6 ? i : i - 6);
        if (actions[i]) {
            connect(cmdAddEdit[i], &QPushButton::clicked, this, actions[i]);
            auto* key = new QShortcut(QKeySequence(QString::fromLatin1(keys[i])), this);
            key->setContext(Qt::WidgetWithChildrenShortcut);
            connect(key, &QShortcut::activated, this, actions[i]);
        } else {
            cmdAddEdit[i]->setEnabled(false);
        }
    }

    // Bottom panel: the lines grid.
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_linesCaption = new QLabel(bottom);
    m_linesCaption->setObjectName(QStringLiteral("lblWkLines"));
    m_linesCaption->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    m_linesCaption->setAlignment(Qt::AlignCenter);
    bottomLayout->addWidget(m_linesCaption);
    TDBGridWkLines = makeGrid(bottom, QStringLiteral("TDBGridWkLines"));
    m_linesModel = new WorkoutLinesModel(&m_lines, this);
    TDBGridWkLines->setModel(m_linesModel);
    TDBGridWkLines->setDragEnabled(true);
    TDBGridWkLines->setAcceptDrops(true);
    TDBGridWkLines->setDropIndicatorShown(true);
    TDBGridWkLines->setDragDropMode(QAbstractItemView::DragDrop);
    TDBGridWkLines->setDragDropOverwriteMode(true);
    TDBGridWkLines->setDefaultDropAction(Qt::MoveAction);
    TDBGridWkLines->horizontalHeader()->setStretchLastSection(true);
    bottomLayout->addWidget(TDBGridWkLines);
    connect(m_linesModel, &WorkoutLinesModel::lineDropped, this, &frmWorkout::dragDrop);
    connect(TDBGridWkLines, &QTableView::doubleClicked, this, [this] { EditWorkoutLine(); });
    // A right click on a set's description offers its equal-time alternatives.
    TDBGridWkLines->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TDBGridWkLines, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = TDBGridWkLines->indexAt(pos);
        if (!index.isValid() || index.column() != WorkoutLinesModel::Text) return;
        if (index.row() + 1 >= m_lines.count(XArray::Rows)) return; // the End row
        setCurrentLineRow(index.row() + 1);
        BuildPermutations(lineText(index.row() + 1, 0).toInt());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menu);
    layout->addWidget(top, 2);
    layout->addWidget(middle);
    layout->addWidget(bottom, 3);

    connect(TDBGridWorkouts->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmWorkout::headerClicked);
    connect(TDBGridWorkouts->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { workoutRowChanged(); });
    connect(TDBGridWorkouts, &QTableView::doubleClicked, this, [this] { Edit(); });
    connect(cboUser, &QComboBox::activated, this, [this](int) { userChosen(cboUser->currentText()); });
    TDBGridWorkouts->installEventFilter(this);
    // Hosting, the first activation, Esc, Alt+C and F1; the database and the swimmers it shows.
    m_child = new ChildWindow(this, &ws, Follow::Database | Follow::Swimmer | Follow::Swimmers);
    m_child->onActivate([this] { Form_Activate(); }).onChange([this](Follow what) { reload(what); });
    ws.session().gFormOpen |= kFormFlag;
    ResetWkLines();
    ConfigWkLinesGrid();
}

frmWorkout::~frmWorkout() { m_ws.session().gFormOpen &= ~kFormFlag; }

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
    basDKUtil::StartParameters p;
    basDKUtil::gSetStartParmeters(s, p);
    m_defStartTime = p.startTime;
    m_defRestPeriod = p.restPeriod;
    m_defYards = p.yards;
    m_course = QStringLiteral("Y");
    m_paceDistance = p.baseInterval;
    m_defReps = p.setReps;
    m_defDist = p.setDistance;
    m_defInterval = p.setInterval;
    m_defCirReps = p.circuitReps;
    m_defSetDesc = p.setDescription;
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
    loadUsers(true);
    m_sort = {};
    m_sort.headingClick(1);
    m_listModel->setSortColumn(1);
    m_currentWkPtr = 0;
    SetWorkouts();
    if (m_listModel->rowCount() > 0) selectWorkout(m_listModel->rowCount() - 1);
}

void frmWorkout::loadUsers(bool first) {
    const Session& s = m_ws.session();
    basDKUtil::gLoadDKUsers(m_ws.database(), m_ws.session(), 5, m_userList);
    const int users = m_userList.isEmpty() ? 0 : m_userList.count(XArray::Rows);
    const QSignalBlocker quiet(cboUser);
    cboUser->clear();
    if (users <= 1) {
        cboUser->hide();
        LblUser->hide();
        if (first) m_currentGroup = QString::number(m_athlete);
        return;
    }
    cboUser->show();
    LblUser->show();
    if (first) m_currentGroup = QStringLiteral("0");
    cboUser->addItem(QStringLiteral("All Users"));
    int shown = 0;
    for (int r = m_userList.lowerBound(XArray::Rows); r <= m_userList.upperBound(XArray::Rows); ++r) {
        const QString name = m_userList.value(r, 2).toString();
        const QString code = m_userList.value(r, 1).toString();
        cboUser->addItem(name);
        if (first && name.trimmed().toUpper() == s.gAthleteName.trimmed().toUpper()) m_currentGroup = code;
        if (!first && code == m_currentGroup) shown = cboUser->count() - 1;
    }
    if (first) {
        const int at = cboUser->findText(s.gAthleteName);
        shown = m_currentGroup == QLatin1String("0") || at < 0 ? 0 : at;
    }
    cboUser->setCurrentIndex(shown);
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
    case Follow::Swimmer:
        m_athlete = m_ws.currentSwimmer();
        break;
    case Follow::Swimmers:
        if (m_firstActivation) break;
        loadUsers(false);
        SetWorkouts(); // the user names shown
        break;
    default:
        break;
    }
}

void frmWorkout::SetWorkouts() {
    basErrors::guarded(
        QStringLiteral("frmWorkout.SetWorkouts"),
        [this] {
            m_requerying = true;
            m_listModel->setRows(workouts::ListWorkouts(m_ws.database(), m_currentGroup, m_sort.orderClause));
            m_requerying = false;
            layOutColumns(TDBGridWorkouts, WorkoutListModel::columns());
            m_lastWkNum = workouts::HighestWorkoutNumber(m_ws.database());
            return true;
        },
        [this] {
            m_requerying = false;
            return false;
        });
    if (m_listModel->rowCount() == 0) {
        m_currentWkPtr = 0;
        ResetWkLines();
        return;
    }
    // A listed workout is always the current one: the one that was, else the first.
    if (m_currentWkPtr < 1 || !findWorkout(m_currentWkPtr)) selectWorkout(0);
}

bool frmWorkout::findWorkout(qint32 wkPtr) {
    const int row = m_listModel->rowOf(wkPtr);
    if (row < 0) return false;
    selectWorkout(row);
    return true;
}

void frmWorkout::selectWorkout(int listRow) {
    const QModelIndex index = m_listModel->index(listRow, 0);
    if (TDBGridWorkouts->currentIndex().row() == listRow) {
        workoutRowChanged();
        return;
    }
    TDBGridWorkouts->setCurrentIndex(index);
}

void frmWorkout::workoutRowChanged() {
    if (m_requerying) return;
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        m_currentWkPtr = 0;
        return;
    }
    m_currentWkPtr = m_listModel->rows().at(row).wkPtr;
    setCurrentLineRow(1);
    basErrors::guarded(
        QStringLiteral("frmWorkout.TDBGridWorkouts_RowColChange"),
        [this] {
            LoadWorkoutLines();
            return true;
        },
        [] { return false; });
    ConfigWkLinesGrid();
    setCurrentLineRow(1);
}

void frmWorkout::headerClicked(int column) {
    if (!m_sort.headingClick(column)) return;
    m_listModel->setSortColumn(m_sort.sortColumn);
    SetWorkouts();
}

void frmWorkout::userChosen(const QString& name) {
    if (name == QLatin1String("All Users")) {
        m_currentGroup = QStringLiteral("0");
    } else if (!m_userList.isEmpty()) {
        for (int r = m_userList.lowerBound(XArray::Rows); r <= m_userList.upperBound(XArray::Rows); ++r)
            if (m_userList.value(r, 2).toString().trimmed().toUpper() == name.trimmed().toUpper())
                m_currentGroup = m_userList.value(r, 1).toString();
    }
    SetWorkouts();
}

int frmWorkout::currentLineRow() const {
    const int row = TDBGridWkLines->currentIndex().row();
    return row < 0 ? 1 : row + 1;
}

void frmWorkout::setCurrentLineRow(int row) {
    TDBGridWkLines->setCurrentIndex(m_linesModel->index(row - 1, 0));
}

int frmWorkout::lineCount() const {
    const int rows = m_lines.count(XArray::Rows);
    return lineText(rows, 0) == QLatin1String("0") && rows == 1 ? 0 : rows - 1;
}

void frmWorkout::LoadWorkoutLines() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (row < 0 || row >= m_listModel->rowCount()) return;
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    m_course = w.course;
    const int wasRow = currentLineRow();
    m_lines.redim(1, 1, 0, basDKUtil::LineCol::Last);
    for (int c = 0; c <= basDKUtil::LineCol::Last; ++c)
        m_lines.setValue(1, c, QStringLiteral(" "));
    m_lines.setValue(1, 0, QStringLiteral("0"));
    m_lines.setValue(1, 4, QStringLiteral("No details"));
    m_lines.setValue(1, 2, basDKUtil::FormatClockTime(w.startTime));
    int rowCount = 0;
    basDKUtil::gGetWorkoutLines(m_ws.database(), m_lines, true, w.wkPtr, m_stress, m_distance, rowCount,
                                m_paceDistance, m_course, w.restPeriod, true, w.startTime, m_ws.session());
    if (rowCount != 0 && workouts::StoreWorkoutTotals(m_ws.database(), w, m_stress, m_distance))
        m_listModel->replaceRow(row, workouts::ReadWorkout(m_ws.database(), w.wkPtr));
    m_linesModel->reload();
    const int rows = m_lines.count(XArray::Rows);
    int now = wasRow;
    if (now > rows) now = 1;
    else if (m_advanceRow && now < rows) ++now;
    m_advanceRow = false;
    setCurrentLineRow(now);
}

void frmWorkout::ConfigWkLinesGrid() {
    const Session& s = m_ws.session();
    const int row = TDBGridWorkouts->currentIndex().row();
    if (row >= 0 && row < m_listModel->rowCount()) {
        const workouts::WorkoutRow& w = m_listModel->rows().at(row);
        const QDate date = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
        const QLocale locale = QLocale::system();
        m_linesCaption->setText(QStringLiteral("Wk #%1 - %2 %3")
                                    .arg(w.wkNum)
                                    .arg(locale.toString(date, QStringLiteral("dddd")),
                                         locale.toString(date, QLocale::ShortFormat)));
    }
    const QList<GridColumn> columns = WorkoutLinesModel::lineColumns(m_course, m_paceDistance);
    const int current = currentLineRow();
    m_linesModel->setColumns(columns);
    setCurrentLineRow(current);
    layOutColumns(TDBGridWkLines, columns);
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::Energy, s.gDisableEnergyColumn);
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::SetType, s.gDisableStrokeColumn);
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::Stroke, s.gDisableStrokeColumn);
}

QString frmWorkout::linesCaption() const { return m_linesCaption->text(); }

void frmWorkout::RefreshWkLines() {
    if (m_listModel->rowCount() == 0) return;
    const int scroll = TDBGridWkLines->verticalScrollBar()->value();
    LoadWorkoutLines();
    ConfigWkLinesGrid();
    TDBGridWkLines->verticalScrollBar()->setValue(scroll);
}

void frmWorkout::ResetWkLines() {
    m_lines.redim(1, 1, 0, basDKUtil::LineCol::Last);
    for (int c = 0; c <= basDKUtil::LineCol::Last; ++c)
        m_lines.setValue(1, c, QStringLiteral(" "));
    m_lines.setValue(1, 0, QStringLiteral("0"));
    m_lines.setValue(1, 4, QStringLiteral("No details"));
    m_linesModel->reload();
    setCurrentLineRow(1);
}

// ---- Workout commands ----

void frmWorkout::Add() {
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("A");
    dialog.WkPtr = 0;
    dialog.WkNum = m_lastWkNum + 1;
    dialog.WkDate = QDate::currentDate();
    dialog.GroupAbbr = m_currentGroup;
    dialog.WkStartTime = m_defStartTime;
    dialog.WkRestPer = m_defRestPeriod;
    dialog.WkYards = m_defYards;
    dialog.exec();
    if (!dialog.Accept()) return;
    m_currentWkPtr = dialog.WkPtrNew();
    SetWorkouts();
}

void frmWorkout::PrintWorkout() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to print."));
        return;
    }
    frmWorkoutRptLogBook::showLogBook(m_ws, this, m_listModel->rows().at(row).wkNum);
}

void frmWorkout::Edit() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to edit; click Add."));
        return;
    }
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("E");
    dialog.WkPtr = w.wkPtr;
    dialog.WkNum = w.wkNum;
    dialog.WkDate = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
    dialog.GroupAbbr = m_currentGroup;
    dialog.WkStartTime = basDKUtil::FormatClockTime(w.startTime).trimmed();
    dialog.WkRestPer = basDKUtil::FormatInterval(w.restPeriod).rightJustified(5, QLatin1Char('0'));
    dialog.WkYards = w.course == QLatin1String("Y");
    dialog.exec();
    if (!dialog.Accept()) return;
    m_currentWkPtr = w.wkPtr;
    SetWorkouts();
}

void frmWorkout::Delete() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to delete."));
        return;
    }
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    const QDate date = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
    const QString question = QStringLiteral("Delete Workout #%1 dated %2 ?")
                                 .arg(w.wkNum)
                                 .arg(QLocale::system().toString(date, QLocale::ShortFormat));
    if (MsgBox(question, mb::YesNo) != MsgResult::Yes) return;
    const bool deleted = basErrors::guarded(
        QStringLiteral("frmWorkout.mnuDelete_Click"),
        [&] {
            workouts::DeleteWorkout(m_ws.database(), w.wkPtr);
            return true;
        },
        [] { return false; });
    if (!deleted) return;
    QList<workouts::WorkoutRow> rows = m_listModel->rows();
    rows.removeAt(row);
    m_requerying = true;
    m_listModel->setRows(rows);
    m_requerying = false;
    if (rows.isEmpty()) {
        m_currentWkPtr = 0;
        ResetWkLines();
        return;
    }
    selectWorkout(std::min<int>(row, int(rows.size()) - 1));
}

void frmWorkout::SaveWorkoutAs() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("At least one workout must exist in order to use Save As."));
        return;
    }
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    const QString owner = m_currentGroup == QLatin1String("0") ? QString::number(m_athlete) : m_currentGroup;
    frmWorkoutSaveAs ask(this);
    ask.WorkoutNumber = w.wkNum;
    ask.exec();
    if (!ask.Accept()) return;
    const QDate date = ask.TodaysDate() || !w.wkDate.isValid() ? QDate::currentDate() : w.wkDate;
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("S");
    dialog.WkPtr = 0;
    dialog.WkDate = date;
    dialog.GroupAbbr = owner;
    dialog.WkStartTime = basDKUtil::FormatClockTime(w.startTime).trimmed();
    dialog.WkRestPer = basDKUtil::FormatInterval(w.restPeriod).rightJustified(5, QLatin1Char('0'));
    dialog.WkYards = w.course == QLatin1String("Y");
    dialog.WkNum = workouts::HighestWorkoutNumber(m_ws.database()) + 1;
    dialog.exec();
    if (!dialog.Accept()) return;
    const qint32 copy = dialog.WkPtrNew();
    // The lines are copied in one statement; when that fails the new header goes too, so no
    // half-made copy is left.
    const bool copied = basErrors::guarded(
        QStringLiteral("frmWorkout.SaveWorkoutAs"),
        [&] {
            db::Transaction tx(m_ws.database());
            workouts::CopyWorkoutLines(m_ws.database(), w.wkPtr, copy);
            tx.commit();
            return true;
        },
        [&] {
            try {
                workouts::DeleteWorkout(m_ws.database(), copy);
            } catch (...) {
            }
            return false;
        });
    if (copied) {
        workouts::CopyWorkoutNotes(m_ws.session(), w.wkPtr, copy);
        m_currentWkPtr = copy;
    }
    SetWorkouts();
}

void frmWorkout::ShowWorkoutNotes() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow& w = m_listModel->rows().at(row);
    frmWorkoutNotes notes(m_ws, this);
    notes.WkPtr = w.wkPtr;
    notes.CaptionText = QStringLiteral("Notes for Workout #%1").arg(w.wkNum);
    notes.Daily = true;
    notes.exec();
}

void frmWorkout::Find() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    int found = -1;
    if (m_sort.sortColumn == 1) {
        frmDKSearch search(this);
        search.WkDate = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
        search.exec();
        if (!search.Accept()) return;
        found = workouts::FindWorkoutByDate(m_listModel->rows(), search.NewWkDate(), m_sort.ascending[1]);
    } else if (m_sort.sortColumn == 0) {
        // The answer is read as a whole number; anything else ends the search.
        const auto answer = prompt().inputBox(QStringLiteral("Enter a Workout Number to look for: "), kAppTitle, {});
        const qint32 number = workouts::ParseWorkoutNumber(answer.value_or(QString()));
        if (number == 0) return;
        found = workouts::FindWorkoutByNumber(m_listModel->rows(), number, m_sort.ascending[0]);
    }
    if (found >= 0) selectWorkout(found);
}

void frmWorkout::StartParameters() {
    frmWorkoutStartParam dialog(m_ws, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The new defaults apply at once; the pace column follows the pace distance.
    basDKUtil::StartParameters p;
    basDKUtil::gSetStartParmeters(m_ws.session(), p);
    m_defStartTime = p.startTime;
    m_defRestPeriod = p.restPeriod;
    m_defYards = p.yards;
    m_paceDistance = p.baseInterval;
    m_defReps = p.setReps;
    m_defDist = p.setDistance;
    m_defInterval = p.setInterval;
    m_defCirReps = p.circuitReps;
    m_defSetDesc = p.setDescription;
    RefreshWkLines();
}

void frmWorkout::AnalyzeCurrentWorkout() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow& w = m_listModel->rows().at(row);
    XArray table;
    bool any = false;
    if (!basErrors::guarded(
            QStringLiteral("frmWorkout.AnalyzeCurrentWorkout"),
            [&] {
                any = workouts::BuildAnalysisTable(m_ws.database(), m_ws.session(), w.wkPtr, w.course, table);
                return true;
            },
            [] { return false; }))
        return;
    if (!any) {
        MsgBox(QStringLiteral("Nothing to analyze for this workout."));
        return;
    }
    frmWorkoutAnalysis window(this);
    window.setAnalArray(table);
    window.exec();
}

void frmWorkout::CodeSetup(const QString& kind) {
    if (kind == QLatin1String("E")) {
        frmWorkoutSetupEnergy window(m_ws, this);
        window.exec();
    } else {
        frmWorkoutSetupStokeCat window(m_ws, kind, this);
        window.exec();
    }
    // The lists in memory and the lines follow the changes.
    db::Database& db = m_ws.database();
    Session& s = m_ws.session();
    if (kind == QLatin1String("E")) basDKUtil::gLoadDKEnergyArray(db, s);
    else if (kind == QLatin1String("D")) basDKUtil::gLoadDKSetDescArray(db, s);
    else basDKUtil::gLoadDKWorkStrokeArray(db, s);
    if (kind != QLatin1String("D")) RefreshWkLines();
}

void frmWorkout::ImportWorkouts() {
    frmWorkoutImportWorkouts window(m_ws, this);
    window.Daily = true;
    window.exec();
    // New code-list entries and workouts may have come in.
    basDKUtil::gLoadDKWorkStrokeArray(m_ws.database(), m_ws.session());
    SetWorkouts();
}

} // namespace kvr
