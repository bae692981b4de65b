/*
 * Runs the program's start, its choice of swimmer and its shutdown against windows that merely
 * record calls and prompts answered from a script. Most tests first leave files on disk as an
 * earlier run would, reset the session, then call PrepareStart and, where a swimmer matters,
 * ChooseSwimmer after it, because that step works on the database the first one opened. Results
 * are read from three places: the counters in the recording windows, the calls kept by the script,
 * and the shared session with its database handles. The later tests skip PrepareStart and open
 * databases directly, to check the caption, the recent list and the order of closing.
 */
#include "SessionTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/session/Repair.h"
#include "core/session/Startup.h"
#include "core/session/UserName.h"
#include "core/session/Workspace.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFileInfo>

using namespace kvr;
using kvrtest::script;

namespace {

// Windows that only record what the start-up asks of them.
class RecordedWindows : public StartupWindows {
public:
    void showStatus(const QString& text) override { statuses << text; }
    void showRecentList(const basUtil::RecentDatabaseList& list) override { recent = list.files; }
    void showGreeting() override { ++greetings; }
    void setBusy(bool) override {}
    void chooseSwimmer() override {
        ++choices;
        if (choose) choose();
    }
    void openAthleteList() override { ++athleteLists; }
    void openUpdatePage() override { ++updatePages; }
    void closeChildWindows() override {
        // The windows close while the database they read is still open.
        windowsClosedWithDatabaseOpen = session().gDB && session().gDB->isOpen();
        ++windowCloses;
    }

    QStringList statuses, recent;
    int greetings = 0, choices = 0, athleteLists = 0, updatePages = 0, windowCloses = 0;
    bool windowsClosedWithDatabaseOpen = false;
    // Stands in for the user's pick. Left empty, the window is counted but no swimmer gets chosen.
    std::function<void()> choose;
};

// Each test starts with the program files installed and ends with the reports and system databases
// released before the base fixture cleans up.
class StartupSequenceTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(AppPaths::installProgramFiles());
    }
    void TearDown() override {
        basUtil::CloseReportsDB(kvr::session());
        Session& s = session();
        // The handle is null after a test that ran the whole shutdown, so it is checked before
        // closing.
        if (s.gSysDB) s.gSysDB->close();
        s.gSysDB.reset();
        SessionTest::TearDown();
    }

    // A database with one swimmer at file, remembered as the last database in the system database;
    // everything is closed again afterwards, as at the end of an earlier run.
    void rememberDatabase(const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        Session& s = session();
        ASSERT_TRUE(basUtil::CreateDatabaseFile(kvr::session(), file));
        ASSERT_TRUE(basUtil::OpenLocalDB(kvr::session()));
        s.gDB->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
        ASSERT_TRUE(basSetup::OpenSystemDB(kvr::session()));
        // With a name already stored, the start has no reason to ask for one, and no answer needs
        // to be scripted.
        basUtil::StoreUserName(*s.gSysDB, QStringLiteral("Smith"));
        // Saved while both databases are open: the path comes from the current database and the
        // record goes into the system database. Closing either one first would break this step.
        ASSERT_TRUE(basUtil::SaveLastDatabase(kvr::session()));
        basUtil::CloseCurrentDB(kvr::session());
        s.gSysDB->close();
        s.gSysDB.reset();
        // Forgets the paths and handles in memory, so that the start under test has to find the
        // database through what was saved on disk.
        resetSession();
        script().clear();
    }

    // Looks through the recorded calls of all kinds by title, so an error box is found even if
    // other prompts surround it.
    static bool anyProgramError() {
        for (const auto& call : script().calls())
            if (call.title == QStringLiteral("Program Error")) return true;
        return false;
    }

    RecordedWindows windows;
};

// What makes this a first run is the missing data folder, not a missing record: the system
// database does name a last database, and its file exists. It lies outside the data folder,
// because creating it inside would create that folder too.
TEST_F(StartupSequenceTest, AFirstRunWithADatabaseRememberedElsewhereOpensNothingAndAsksForNoSwimmer) {
    const QString elsewhere = path(QStringLiteral("elsewhere/Smith.mdb"));
    rememberDatabase(elsewhere);
    ASSERT_FALSE(QFileInfo::exists(AppPaths::dataFolder()));

    EXPECT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::FirstRun);
    EXPECT_EQ(windows.greetings, 1);
    // The folder was absent before the call, so PrepareStart made it.
    EXPECT_TRUE(QFileInfo(AppPaths::dataFolder()).isDir());
    EXPECT_FALSE(workspace().isOpen());
    EXPECT_TRUE(session().gDBPath.isEmpty());
    // Still offered in the recent list.
    EXPECT_EQ(windows.recent, QStringList{elsewhere});

    // With no database open the call ends before the swimmer window or the athlete list is
    // reached.
    EXPECT_FALSE(Startup::ChooseSwimmer(workspace(), windows, true));
    EXPECT_EQ(windows.choices, 0);
    EXPECT_EQ(windows.athleteLists, 0);
    EXPECT_FALSE(anyProgramError());
    EXPECT_EQ(script().messages(), QStringList());
}

// Placing the file under KVR-E-Data makes the helper create the data folder, and that turns the
// same preparation into a later start.
TEST_F(StartupSequenceTest, ALaterStartOpensTheLastDatabaseThenAsksForTheSwimmer) {
    const QString file = path(QStringLiteral("KVR-E-Data/Smith.mdb"));
    rememberDatabase(file);
    ASSERT_TRUE(QFileInfo(AppPaths::dataFolder()).isDir());

    EXPECT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    EXPECT_EQ(windows.greetings, 0);
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_TRUE(windows.statuses.contains(QStringLiteral("Opening Database...")));
    EXPECT_TRUE(windows.statuses.contains(QStringLiteral("Applying Favorite Settings...")));

    // Begins at -1, so a signal that never arrives does not pass for the chosen swimmer.
    qint32 signalled = -1;
    QObject::connect(&workspace(), &Workspace::swimmerChanged, [&](qint32 a) { signalled = a; });
    // Runs inside ChooseSwimmer, at the moment the window would be shown. ChooseSwimmer returns
    // true because a swimmer has been set by the time the hook returns.
    windows.choose = [&] {
        // The helper stored a single swimmer, so the query needs no condition.
        const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
        EXPECT_TRUE(workspace().setCurrentSwimmer(anna));
    };
    EXPECT_TRUE(Startup::ChooseSwimmer(workspace(), windows, false));
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 0);
    EXPECT_EQ(signalled, session().gAthlete);
    EXPECT_EQ(workspace().caption(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(StartupSequenceTest, NoSwimmerChosenOpensTheAthleteList) {
    rememberDatabase(path(QStringLiteral("KVR-E-Data/Smith.mdb")));
    ASSERT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    // A leftover count is planted so that the 0 expected below proves it was reset, rather than
    // never set.
    session().gAthleteCount = 3;
    EXPECT_FALSE(Startup::ChooseSwimmer(workspace(), windows, false));
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 1);
    EXPECT_EQ(session().gAthleteCount, 0);
}

TEST_F(StartupSequenceTest, TheUpdateReminderYesOpensTheUpdatePage) {
    rememberDatabase(path(QStringLiteral("KVR-E-Data/Smith.mdb")));
    ASSERT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    Session& s = session();
    // The last update lies 30 days back against a setting of 7, so the reminder is due.
    s.gUpdateCheck = 7;
    // Leaves the row inserted next as the sole reminder, whatever the start wrote there.
    s.gSysDB->execute(QStringLiteral("DELETE FROM Reminders"));
    s.gSysDB->execute(QStringLiteral("INSERT INTO Reminders (LastUpdate) VALUES (?)"),
                      {QDate::currentDate().addDays(-30)});
    // Drops what the start recorded, so that the single message counted below comes from
    // ChooseSwimmer.
    script().clear();
    script().answer(MsgResult::Yes);
    Startup::ChooseSwimmer(workspace(), windows, true);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("Automatic Update Check")));
    EXPECT_EQ(windows.updatePages, 1);
}

// The outer blanks go, the inner ones stay, and the letters become capitals: "  van der Berg " is
// kept as "VAN DER BERG", both in the session and in the system database.
TEST_F(StartupSequenceTest, TheUserNameIsAskedOnceKeptInCapitalsAndSetAtEveryStart) {
    // The first start asks, with the account's name as the default.
    script().answerText(QStringLiteral("  van der Berg "));
    Startup::PrepareStart(workspace(), windows);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().calls().first().kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(session().gUserName, QStringLiteral("VAN DER BERG"));
    EXPECT_EQ(session().gAthleteLast, QStringLiteral("VAN DER BERG"));
    ASSERT_TRUE(session().gSysDB);
    EXPECT_EQ(basUtil::StoredUserName(*session().gSysDB), QStringLiteral("VAN DER BERG"));

    // The next start reads it without asking.
    session().gSysDB->close();
    session().gSysDB.reset();
    basUtil::CloseReportsDB(kvr::session());
    // After the reset the name can come from nowhere but the stored copy. A repeated question
    // would show as a recorded call.
    resetSession();
    script().clear();
    RecordedWindows again;
    Startup::PrepareStart(workspace(), again);
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(session().gUserName, QStringLiteral("VAN DER BERG"));
}

TEST_F(StartupSequenceTest, ACancelledUserNameTakesTheAccountsName) {
    script().answerCancel();
    Startup::PrepareStart(workspace(), windows);
    EXPECT_EQ(session().gUserName, basUtil::NormalizeUserName(basUtil::AccountFullName()));
    // Guards the comparison above, which would also hold if both names were empty.
    EXPECT_FALSE(basUtil::AccountFullName().isEmpty());
}

// The new file must be known to work before the open database is given up: path, swimmer and
// caption all have to survive the failure.
TEST_F(StartupSequenceTest, ACreateThatFailsKeepsTheCaptionOfTheOpenDatabase) {
    const QString file = openNew(QStringLiteral("Family.mdb"));
    session().gDB->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    EXPECT_EQ(workspace().caption(), QStringLiteral("KVR-E for Anna Smith"));

    // A folder that cannot exist: a plain file stands where the folder should be.
    QFile blocker(path(QStringLiteral("blocked")));
    // Opening for writing creates the empty file, which then blocks a folder of the same name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(workspace().createDatabase(path(QStringLiteral("blocked/New.mdb"))));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(session().gAthlete, anna);
    EXPECT_EQ(workspace().caption(), QStringLiteral("KVR-E for Anna Smith"));
}

// Compacting closes the database and opens it again, so the swimmer has to be selected anew. The
// signal must come once for the whole operation.
TEST_F(StartupSequenceTest, AfterACompactionTheCaptionNamesTheSwimmerAgain) {
    openNew(QStringLiteral("Family.mdb"));
    session().gDB->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    ASSERT_TRUE(basSetup::CheckReportTables(kvr::session(), false));
    int reopened = 0;
    QObject::connect(&workspace(), &Workspace::databaseChanged, [&] { ++reopened; });
    basUtil::RepairHooks hooks;
    // A fixed answer of 2,000,000,000, which still fits a qint32, keeps the result independent of
    // the disk the test runs on.
    hooks.freeDiskSpace = [](const QString&) { return qint32(2000000000); };
    EXPECT_TRUE(workspace().repairCompact(hooks));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(session().gAthlete, anna);
    EXPECT_EQ(workspace().caption(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(StartupSequenceTest, ASwitchRecordsTheOpenedDatabaseAndShowsTheRecentList) {
    // No PrepareStart runs here, so the system database that holds the recent list is opened by
    // hand.
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString first = openNew(QStringLiteral("First.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    const QString second = openNew(QStringLiteral("Second.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    // Newest first: the second database goes in front of the first.
    EXPECT_EQ(windows.recent, (QStringList{second, first}));
}

TEST_F(StartupSequenceTest, TheShutdownRecordsTheDatabaseClosesTheWindowsFirstThenEveryDatabase) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString file = openNew(QStringLiteral("Family.mdb"));
    // Brings the reports database into play, so that the shutdown has three databases to release.
    ASSERT_TRUE(basSetup::CheckReportTables(session(), false));
    Startup::CloseForExit(workspace(), windows);
    EXPECT_EQ(windows.windowCloses, 1);
    EXPECT_TRUE(windows.windowsClosedWithDatabaseOpen);
    const Session& s = session();
    EXPECT_FALSE(s.gDB);
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_FALSE(s.gReportsDB);
    EXPECT_FALSE(s.gSysDB);
    // The next start finds it as the last database.
    EXPECT_EQ(basUtil::GetLastDatabase(session()).files, QStringList{file});
}

} // namespace
