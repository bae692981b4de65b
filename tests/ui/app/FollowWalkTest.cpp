#include "support/FollowWalk.h"
#include "core/interchange/import/ImportTestSupport.h"
#include "ui/meets/MeetWindowTest.h"
#include "ui/results/ResultsByNameStep.h"

#include "core/services/Workspace.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/results/frmGoals.h"
#include "ui/results/frmResNa.h"
#include "ui/results/frmResults.h"
#include "ui/workouts/frmWorkout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

class FollowWalkTest;
// A command that writes, run from its own window as a user does.
struct WalkCase {
    const char* name;
    std::function<void(FollowWalkTest&)> command;
};

// Every window that shows rows of tables, open beside the window of a command that writes: after the
// command each shows what the same window opened anew shows, with the user's row kept or moved to a
// neighbour, and what the user does in it next writes nothing against a row that is gone.
class FollowWalkTest : public kvrtest::FollowWalk<meetstest::MeetWindowTest>,
                       public ::testing::WithParamInterface<WalkCase> {
public:
    using Command = std::function<void(FollowWalkTest&)>;
    using WindowTest::backToMain;
    using WindowTest::click;
    using WindowTest::clickCell;
    using WindowTest::find;
    using WindowTest::key;
    using WindowTest::menu;
    using WindowTest::openWindow;
    using WindowTest::pick;
    using WindowTest::tool;
    using WindowTest::type;
    using WindowTest::typeOver;
    using MeetWindowTest::column;
    using MeetWindowTest::count;

    void SetUp() override {
        kvrtest::FollowWalk<meetstest::MeetWindowTest>::SetUp();
        fill();
    }

    // The family the commands work on: two swimmers (Ann current), the meet Spring with result and
    // entry events, an entry, two results (one with a split and a comment), a workout and a calendar
    // entry of Ann's; the meet Source whose events can be copied.
    void fill() {
        ann = workspace().currentSwimmer();
        bea = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bea"));
        const qint32 source = storeMeet(QStringLiteral("Source"), QDate(2030, 1, 5));
        addEvent(QStringLiteral("MTEVENTE"), source, 1, {}, 200, 1);
        addEvent(QStringLiteral("MTEVENTE"), source, 3, {}, 100, 2);
        meet = storeMeet(QStringLiteral("Spring"), QDate(2030, 3, 5));
        free100 = addEvent(QStringLiteral("MTEVENT"), meet, 1, {}, 100, 1);
        back50 = addEvent(QStringLiteral("MTEVENT"), meet, 2, {}, 50, 2);
        addEvent(QStringLiteral("MTEVENT"), meet, 3, {}, 50, 1);
        addEvent(QStringLiteral("MTEVENTE"), meet, 2, {}, 50, 1);
        entry4 = addEvent(QStringLiteral("MTEVENTE"), meet, 4, {}, 50, 2);
        addEvent(QStringLiteral("MTEVENTE"), meet, 6, {}, 100, 3);
        addRow(QStringLiteral("ENTRY"),
               {{"Meet", meet}, {"Athlete", ann}, {"MtEvent", entry4}, {"I_R", "I"}, {"Score", 0}, {"Course", "Y"}});
        freeSwim = addResult(meet, ann, free100, 6500);
        backSwim = addRow(QStringLiteral("RESULT"),
               {{"Meet", meet}, {"Athlete", ann}, {"MtEvent", back50}, {"Score", 3500}, {"Course", "Y"},
                {"Distance", 50}, {"Stroke", 2}, {"I_R", "I"}, {"F_P", "F"}, {"NT", 0}, {"Rank", 0}},
               QStringLiteral("Result"));
        addRow(QStringLiteral("SPLITS"), {{"SplitID", freeSwim}, {"SplitIndex", 1}, {"Split", 3100}});
        addRow(QStringLiteral("tblComments"), {{"Athlete", ann}, {"ResultID", freeSwim}, {"Comment", "Fast turn"}});
        const qint32 workout = addRow(QStringLiteral("WkParam"),
                                      {{"wk_num", 7}, {"wk_date", QDate(2030, 3, 1)}, {"start_time", 0},
                                       {"rest_period", 0}, {"group_abbr", QString::number(ann)},
                                       {"subgroup_abbr", "---"}, {"course_yls", "Y"}},
                                      QStringLiteral("wk_ptr"));
        addRow(QStringLiteral("Workout"), {{"wk_ptr", workout}, {"wk_line", 1}, {"wk_type", "S"}, {"set_reps", 4},
                                           {"set_dist", 50}, {"set_interval", 100}, {"set_desc", "Free"}});
        addRow(QStringLiteral("tblEvents"),
               {{"Athlete", ann}, {"DATE", QDate::currentDate()}, {"Type", 1}, {"Comment", "Practice"}});
        settle();
    }

    // The Meet Browser's command (3 Events, 4 Entries, 5 Results, 2 Delete) on the meet Spring (once
    // it is gone, on the meet the browser shows chosen).
    void meetCommand(int command) {
        m_browser = openBrowser();
        ASSERT_FALSE(m_browser.isNull());
        activate(m_browser);
        if (rowNamed(m_browser, QStringLiteral("Spring")) >= 0) selectMeet(m_browser, QStringLiteral("Spring"));
        click(tool(m_browser, command));
        settle();
    }
    // The open windows of these kinds.
    frmEvent* events() { return openWindow<frmEvent>(); }
    frmResults* resultsList() { return openWindow<frmResults>(); }
    // The Athletes list from its menu, with a click on the swimmer's row.
    QWidget* swimmerClickedInAthletes(qint32 swimmer) {
        menu(QStringLiteral("mnuAthlete"));
        backToMain();
        auto* list = openWindow<frmAthlete>();
        if (!list) return nullptr;
        auto* grid = find<QTableView>(list, QStringLiteral("TDBGAthlete"));
        const auto& rows = dynamic_cast<AthleteListModel*>(grid->model())->rows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].key == swimmer) clickCell(grid, r, AthleteListModel::FirstName);
        return list;
    }

    // Opens every window that shows rows of tables, each from the menus or from the window that
    // opens it: the Meet Browser and its Events, Entries by Name and Results by Name windows, the
    // Results list and its splits editor, Goals, the calendar, Workouts and the Athletes list.
    QList<QPointer<QWidget>> openAll() {
        // A window open already (the command's own) stays as the user left it.
        if (!events()) meetCommand(3);
        if (!openWindow<frmEntNa>()) meetCommand(4);
        if (!openWindow<frmResNa>()) meetCommand(5);
        if (!openWindow<frmGoals>()) menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
        if (!openWindow<frmCalendar>()) menu(QStringLiteral("mnuCalendar"));
        if (!openWindow<frmWorkout>()) menu(QStringLiteral("mnuWkmgr"));
        if (!openWindow<frmAthlete>()) menu(QStringLiteral("mnuAthlete"));
        backToMain();
        if (!resultsList()) menu(QStringLiteral("mnuResults"));
        backToMain();
        if (frmResults* list = resultsList(); list && !resultstest::splitsEditor()) {
            activate(list);
            auto* grid = find<QTableView>(list, QStringLiteral("TDBGResults"));
            if (grid->model()->rowCount() > 0) {
                clickCell(grid, 0, ResultsGridModel::Distance);
                click(tool(list, 5));
            }
        }
        settle();
        QList<QPointer<QWidget>> out;
        for (QWidget* w : childWindows()) out << w;
        if (QWidget* splits = resultstest::splitsEditor()) out << splits;
        return out;
    }
    static QStringList namesOf(const QList<QPointer<QWidget>>& windows) {
        QStringList names;
        for (const QPointer<QWidget>& w : windows)
            if (w) names << w->objectName();
        names.sort();
        names.removeDuplicates();
        return names;
    }
    void closeAll() {
        if (QWidget* splits = resultstest::splitsEditor()) splits->close();
        for (QWidget* w : childWindows()) closeFrame(w);
        settle();
    }

    // A fresh database filled as the first: the same rows under the same keys.
    void startOver(const QString& name) {
        closeAll();
        openNewDatabase(name);
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        fill();
    }

    // The walk of one command: the windows opened, the command run, then what each shows compared
    // with the same window opened anew after the same command on the same data; then the user's
    // ticks, typing and Delete in each, and no row may belong to a row that is gone.
    void walk(const Command& command) {
        const QList<QPointer<QWidget>> windows = openAll();
        // Every window of the sources that shows tables is open.
        EXPECT_EQ(namesOf(windows).join(QLatin1Char(' ')).toStdString(),
                  kvrtest::windowsShowingTables(QStringLiteral(KVR_UI_SOURCES)).join(QLatin1Char(' ')).toStdString());
        const QMap<QString, kvrtest::ShownData> before = shownByAll(windows);
        // The windows the command is run in: the user moves in those.
        QSet<QString> used;
        const QMetaObject::Connection watch =
            QObject::connect(main().mdiArea(), &QMdiArea::subWindowActivated, [&used](QMdiSubWindow* sub) {
                if (sub && sub->widget()) used << sub->widget()->objectName();
            });
        command(*this);
        settle();
        QObject::disconnect(watch);
        const QMap<QString, kvrtest::ShownData> after = shownByAll(windows);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.contains(it.key()) && !used.contains(it.key()))
                for (const QString& problem : it->cursorProblems(before[it.key()]))
                    ADD_FAILURE() << it.key().toStdString() << ": " << problem.toStdString();
        for (const QPointer<QWidget>& w : windows)
            if (w && w->isVisible()) actIn(w);
        closeAll();
        EXPECT_EQ(kvrtest::orphanRows(db()).join(QLatin1Char('\n')).toStdString(), "");

        // The same command on the same data, then the other windows opened anew beside the command's
        // own, set to the choices the user had in them; a window that cannot be opened again shows
        // what is gone and must have closed.
        startOver(QStringLiteral("Fresh.mdb"));
        command(*this);
        settle();
        const QList<QPointer<QWidget>> again = openAll();
        for (const QPointer<QWidget>& w : again)
            if (w && after.contains(w->objectName())) chooseAs(w, after[w->objectName()]);
        const QMap<QString, kvrtest::ShownData> fresh = shownByAll(again);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!fresh.contains(it.key()))
                ADD_FAILURE() << it.key().toStdString() << " stays open on what is gone";
            else
                for (const QString& problem : it->differencesFrom(fresh[it.key()]))
                    ADD_FAILURE() << it.key().toStdString() << " after the command: " << problem.toStdString();
        }
        closeAll();
    }

    // The Events window on the meet Spring showing entry events (0) or result events (1), the row of
    // event number clicked, then its tool button.
    void eventCommand(int kind, int number, int button) {
        meetCommand(3);
        QWidget* window = events();
        ASSERT_NE(window, nullptr);
        pick(window, QStringLiteral("SSOType"), kind);
        eventCellClicked(window, QStringLiteral("TDBGEvents"), number, 0);
        ASSERT_FALSE(HasFatalFailure());
        click(tool(window, button));
        settle();
    }
    // The Meet Browser's window W on the meet Spring (command as meetCommand), with a click on the
    // cell of event number in the given column of its grid.
    template <class W> void eventCellClicked(int command, const QString& grid, int number, int cell) {
        meetCommand(command);
        QWidget* window = openWindow<W>();
        ASSERT_NE(window, nullptr);
        eventCellClicked(window, grid, number, cell);
    }
    // A click on the cell of event number (its first column) in the given column of window's grid.
    void eventCellClicked(QWidget* window, const QString& grid, int number, int cell) {
        auto* view = find<QTableView>(window, grid);
        ASSERT_NE(view, nullptr);
        const int row = int(column(view, 0).indexOf(QString::number(number)));
        ASSERT_GE(row, 0) << number;
        clickCell(view, row, cell);
    }

    // A results file of Ann's, a 200 Free at a meet of its own, chosen in File > Import > Meet Results
    // and imported with OK.
    void importResults() {
        using namespace importtest;
        const QStringList lines{a0(), b1("SUMMER OPEN", "07102030", "07112030"), c1(),
                                d0("REED, ANN", "F", 200, "1", 5, "", "2:20.00"), z0()};
        const QString file = path(QStringLiteral("summer.sd3"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(crlf(lines));
        f.close();
        script().answerText(file);
        // Acted on once the window has checked the file (OK is free then): OK imports, Close ends.
        kvrtest::onNextModal(
            [](QWidget* window) {
                click(find<QPushButton>(window, QStringLiteral("cmdImp(0)")));
                click(find<QPushButton>(window, QStringLiteral("cmdImp(1)")));
            },
            QStringLiteral("frmImpPX"),
            [](QWidget* window) { return find<QPushButton>(window, QStringLiteral("cmdImp(0)"))->isEnabled(); }, true);
        menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
        settle();
        ASSERT_EQ(count(QStringLiteral("RESULT INNER JOIN MEET ON RESULT.MEET = MEET.Meet "
                                       "WHERE MName = 'SUMMER OPEN'")),
                  1)
            << script().messages().join('|').toStdString();
    }
    // File > Backup into the folder Backups, the meet Spring deleted in the Meet Browser, then File >
    // Restore of that backup over the open database: Spring is back.
    void backupDeleteRestore() {
        const QString folder = path(QStringLiteral("Backups"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        expectModal(
            [folder](QWidget* window) {
                script().answerText(folder);
                click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
                click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            },
            QStringLiteral("frmBackup"));
        menu(QStringLiteral("mnuFile"), Menu::File::Backup);
        settle();
        const QStringList zips = QDir(folder).entryList({QStringLiteral("*.zip")});
        ASSERT_EQ(zips.size(), 1);
        script().answer(MsgResult::Yes);
        meetCommand(2);
        ASSERT_EQ(count(QStringLiteral("MEET WHERE MName = 'Spring'")), 0);
        script().answerText(QDir(folder).filePath(zips.first()));
        expectModal(
            [](QWidget* window) {
                // The restored database opens with Login, where the user chooses Ann again.
                expectModal(
                    [](QWidget* login) {
                        for (QAbstractButton* option : login->findChildren<QAbstractButton*>())
                            if (option->objectName().startsWith(QLatin1String("optAthlete")) &&
                                option->text().contains(QLatin1String("Ann")))
                                click(option);
                        click(find<QPushButton>(login, QStringLiteral("cmdSave(0)")));
                    },
                    QStringLiteral("frmLogin"));
                script().answer(MsgResult::Yes);
                click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            },
            QStringLiteral("frmRestore"));
        menu(QStringLiteral("mnuFile"), Menu::File::Restore);
        settle();
        ASSERT_EQ(count(QStringLiteral("MEET WHERE MName = 'Spring'")), 1)
            << script().messages().join('|').toStdString();
    }

    qint32 ann = 0, bea = 0, meet = 0, free100 = 0, back50 = 0, entry4 = 0, freeSwim = 0, backSwim = 0;
    QPointer<frmMeets> m_browser;
};

const WalkCase kCommands[] = {
    // Entry event 4 becomes a 100 (its entry goes with it, Yes).
    {"EntryEventEdited",
     [](FollowWalkTest& t) {
         script().answer(MsgResult::Yes);
         expectModal(
             [](QWidget* editor) {
                 FollowWalkTest::pick(editor, QStringLiteral("SSOptDist"), 2);
                 FollowWalkTest::click(FollowWalkTest::find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
                 FollowWalkTest::click(FollowWalkTest::find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
             },
             QStringLiteral("frmEvntAdd"));
         t.eventCommand(0, 4, 1);
     }},
    {"EntryEventDeleted",
     [](FollowWalkTest& t) {
         script().answer(MsgResult::Yes);
         t.eventCommand(0, 2, 2);
     }},
    // Result event 3 (no swim in it) deleted.
    {"ResultEventDeleted",
     [](FollowWalkTest& t) {
         script().answer(MsgResult::Yes);
         t.eventCommand(1, 3, 2);
     }},
    // The 50 Back deleted in the Results list.
    {"ResultDeleted",
     [](FollowWalkTest& t) {
         t.menu(QStringLiteral("mnuResults"));
         t.backToMain();
         QWidget* list = t.resultsList();
         ASSERT_NE(list, nullptr);
         auto* grid = FollowWalkTest::find<QTableView>(list, QStringLiteral("TDBGResults"));
         const auto* model = dynamic_cast<ResultsGridModel*>(grid->model());
         ASSERT_NE(model, nullptr);
         int row = -1;
         for (int r = 0; r < model->rowCount(); ++r)
             if (model->list().record(r).Result == t.backSwim) row = r;
         ASSERT_GE(row, 0);
         FollowWalkTest::clickCell(grid, row, ResultsGridModel::Distance);
         script().answer(MsgResult::Yes);
         FollowWalkTest::click(FollowWalkTest::tool(list, 2));
     }},
    // A time typed for event 3 in Results by Name.
    {"ResultAdded",
     [](FollowWalkTest& t) {
         t.eventCellClicked<frmResNa>(5, QStringLiteral("TDBGMtEvents"), 3, ResNaEventModel::FinalTime);
         ASSERT_FALSE(t.HasFatalFailure());
         FollowWalkTest::type(QStringLiteral("31.50"));
         FollowWalkTest::key(Qt::Key_Return);
     }},
    // Ann entered in entry event 2 in Entries by Name.
    {"EntryAdded",
     [](FollowWalkTest& t) {
         t.eventCellClicked<frmEntNa>(4, QStringLiteral("TDBGEntry"), 2, EntryGridModel::Entered);
     }},
    // A meet type added in Set-up > Meet Types.
    {"MeetTypeAdded",
     [](FollowWalkTest& t) {
         expectModal(
             [](QWidget* codes) {
                 expectModal(
                     [](QWidget* editor) {
                         FollowWalkTest::typeOver(FollowWalkTest::find<QLineEdit>(editor, QStringLiteral("txtCode")),
                                                  QStringLiteral("USS"));
                         FollowWalkTest::typeOver(FollowWalkTest::find<QLineEdit>(editor, QStringLiteral("txtDesc")),
                                                  QStringLiteral("Swim Club"));
                         FollowWalkTest::click(FollowWalkTest::find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
                     },
                     QStringLiteral("frmCodMt"));
                 FollowWalkTest::click(FollowWalkTest::tool(codes, 0));
                 FollowWalkTest::click(FollowWalkTest::tool(codes, 4));
             },
             QStringLiteral("frmCodes"));
         t.menu(QStringLiteral("mnuCodes"));
     }},
    // The current swimmer deleted in the Athletes list.
    {"CurrentSwimmerDeleted",
     [](FollowWalkTest& t) {
         QWidget* list = t.swimmerClickedInAthletes(t.ann);
         ASSERT_NE(list, nullptr);
         script().answer(MsgResult::Yes);
         FollowWalkTest::click(FollowWalkTest::tool(list, 2));
     }},
    // Bea renamed Ann in her record and merged into Ann.
    {"SwimmerMerged",
     [](FollowWalkTest& t) {
         QWidget* list = t.swimmerClickedInAthletes(t.bea);
         ASSERT_NE(list, nullptr);
         expectModal(
             [](QWidget* record) {
                 FollowWalkTest::typeOver(record, QStringLiteral("txtFirst"), QStringLiteral("Ann"));
                 expectModal(
                     [](QWidget* dialog) {
                         FollowWalkTest::click(FollowWalkTest::find<QAbstractButton>(dialog, "cmdMerge(0)"));
                     },
                     QStringLiteral("frmMerge"));
                 script().answer(MsgResult::Yes);
                 FollowWalkTest::click(FollowWalkTest::find<QAbstractButton>(record, QStringLiteral("cmdSave(0)")));
             },
             QStringLiteral("frmAthMt"));
         FollowWalkTest::click(FollowWalkTest::tool(list, 1));
     }},
    // The meet Spring deleted in the Meet Browser, with its events, entries and results.
    {"MeetDeleted",
     [](FollowWalkTest& t) {
         script().answer(MsgResult::Yes);
         t.meetCommand(2);
     }},
    // The entry events of Source copied over Spring's.
    {"EventsCopiedOver",
     [](FollowWalkTest& t) {
         expectModal(
             [](QWidget* copy) {
                 auto* meets = FollowWalkTest::find<QComboBox>(copy, QStringLiteral("cboMeets"));
                 FollowWalkTest::pick(meets, meets->findText(QStringLiteral("Source"), Qt::MatchContains));
                 FollowWalkTest::click(FollowWalkTest::find<QRadioButton>(copy, QStringLiteral("SSOCopy(1)")));
                 FollowWalkTest::click(FollowWalkTest::find<QPushButton>(copy, QStringLiteral("cmdDone(0)")));
                 FollowWalkTest::click(FollowWalkTest::find<QPushButton>(copy, QStringLiteral("cmdDone(1)")));
             },
             QStringLiteral("frmCopyEvents"));
         script().answer(MsgResult::Yes).answer(MsgResult::Yes);
         t.meetCommand(3);
         QWidget* window = t.events();
         ASSERT_NE(window, nullptr);
         FollowWalkTest::pick(window, QStringLiteral("SSOType"), 0);
         FollowWalkTest::click(FollowWalkTest::tool(window, 5));
     }},
    // A results file imported: a new meet with Ann's swim.
    {"ResultsImported", [](FollowWalkTest& t) { t.importResults(); }},
    // A backup restored over the open database after its meet Spring was deleted.
    {"BackupRestored", [](FollowWalkTest& t) { t.backupDeleteRestore(); }},
};

} // namespace

TEST_P(FollowWalkTest, OpenWindowsFollowTheCommand) {
    walk(GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Commands, FollowWalkTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });
