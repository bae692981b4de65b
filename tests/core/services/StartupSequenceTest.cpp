#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/app/AppPaths.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/services/Repair.h"
#include "core/services/Startup.h"
#include "core/session/PrinterMemory.h"
#include "core/session/UserName.h"
#include "core/services/Workspace.h"
#include "platform/base/Error.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvr;
using kvrtest::script;

namespace {

// Windows that only record what the start-up asks of them; the start-up window's work runs without
// a window. A menu procedure named in failAt throws.
class RecordedWindows : public StartupWindows {
public:
    // Texts are gathered in the order they were shown, so a test can look for one text or check
    // which came first.
    void showStatus(const QString& text) override { statuses << text; }
    // Counts the call and then lets the base class do the real work, so databases are really
    // opened in these tests. An empty path means the program's start, any other path a switch to
    // that file.
    void runSetupWindow(Workspace& workspace, const QString& openPath) override {
        // The conditional picks one of the two counters, and the increment applies to that one
        // alone.
        ++(openPath.isEmpty() ? starts : opens);
        StartupWindows::runSetupWindow(workspace, openPath);
    }
    void openSystemOptions() override {
        ++systemOptions;
        // Thrown after the counting, so a failed call still counts as made.
        if (failAt == QLatin1String("openSystemOptions")) throw Error(5, QStringLiteral("Invalid procedure call"));
    }
    // The counter matters as much as the name returned: one test requires that this question is
    // never asked.
    QString defaultPrinterName() override {
        ++printerAsks;
        return printer;
    }
    void showWait(bool shown) override { waits << shown; }
    // The flag becomes part of the recorded text as 1 or 0, as in ActivateMainMenu(1). Tests
    // compare whole strings of this form, and failAt has to be written the same way.
    void ActivateMainMenu(bool on) override { menu(QStringLiteral("ActivateMainMenu(%1)").arg(on)); }
    void EnableMainMenus(bool on) override { menu(QStringLiteral("EnableMainMenus(%1)").arg(on)); }
    void EnableDatabaseMenus(bool on) override { menu(QStringLiteral("EnableDatabaseMenus(%1)").arg(on)); }
    void showSwimmerMenus() override { menu(QStringLiteral("showSwimmerMenus")); }
    void showRecentList(const sessions::RecentDatabaseList& list) override { recent = list.files; }
    void showGreeting() override { ++greetings; }
    void setBusy(bool) override {}
    // Without a choose function the call ends with nobody chosen, just as if the user had closed
    // the window.
    void chooseSwimmer() override {
        ++choices;
        if (choose) choose();
    }
    void openAthleteList() override { ++athleteLists; }
    void openUpdatePage() override { ++updatePages; }
    // Records the state of the database at the moment of the call, because a look at it after the
    // shutdown would find it closed either way. The pointer is tested first, since it is null when
    // no database is open.
    void closeChildWindows() override {
        // The windows close while the database they read is still open.
        windowsClosedWithDatabaseOpen = session().gDB && session().gDB->isOpen();
        ++windowCloses;
    }

    // menus holds the calls of several methods in one list, which is what lets a test check their
    // order across methods.
    QStringList statuses, recent, menus;
    QList<bool> waits;
    int greetings = 0, choices = 0, athleteLists = 0, updatePages = 0, windowCloses = 0;
    int starts = 0, opens = 0, systemOptions = 0, printerAsks = 0;
    bool windowsClosedWithDatabaseOpen = false;
    // Set by a test that wants a swimmer picked; it runs inside chooseSwimmer(), while the
    // start-up code waits for the choice.
    std::function<void()> choose;
    // failAt names the one call that throws. When it is empty nothing fails, as no recorded text
    // is empty.
    QString printer, failAt;

private:
    // The text is noted before the throw, so a failing call still appears in menus at its place.
    void menu(const QString& call) {
        menus << call;
        if (call == failAt) throw Error(5, QStringLiteral("Invalid procedure call"));
    }
};

// Adds to the session fixture the installed program files, a remembered earlier run and the
// recording windows. Each test gets a new object of this class, so the counters start at 0.
class StartupSequenceTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Done before every test, because the start reads files that belong in the program folder.
        ASSERT_TRUE(AppPaths::installProgramFiles());
    }
    // The report and system databases are closed here first, and only then does the base class
    // clean up. A test may have closed the system database itself or never opened it, hence the
    // check for null.
    void TearDown() override {
        sessions::CloseReportsDB(session());
        Session& s = session();
        if (s.gSysDB) s.gSysDB->close();
        s.gSysDB.reset();
        SessionTest::TearDown();
    }

    // A database with one swimmer at file, remembered as the last database in the system database;
    // everything is closed again afterwards, as at the end of an earlier run.
    void rememberDatabase(const QString& file) {
        // This can also create the data folder. A file under KVR-E-Data brings that folder into
        // being, so the next start counts as a later one; a file in another folder leaves it
        // absent and makes the next start a first run.
        QDir().mkpath(QFileInfo(file).path());
        Session& s = session();
        // The workspace of an earlier run: the program's own starts fresh.
        Workspace earlier(s);
        ASSERT_TRUE(kvrtest::openNewDatabase(earlier, file));
        s.gDB->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
        // With a name stored, the start under test has no reason to ask for the family name, which
        // would add a prompt to the script.
        sessions::StoreUserName(*s.gSysDB, QStringLiteral("Smith"));
        // Must run while the database is still open, because it takes the file to record from the
        // session.
        ASSERT_TRUE(sessions::SaveLastDatabase(session(), QString()));
        earlier.closeDatabase();
        s.gSysDB->close();
        s.gSysDB.reset();
        // Forgets everything held in memory, so that what the next start knows has come from the
        // files. The databases are closed before this, as their handles are lost with the old
        // session.
        session() = Session{};
        // Drops the prompts of the preparation, so tests can check the whole list of messages
        // afterwards.
        script().clear();
    }

    // A database file with Anna Smith in it, open and with Anna current.
    QString openWithAnna(const QString& name) {
        const QString file = openNew(name);
        session().gDB->execute(
            QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
        // The number is given out by the database. With a single swimmer in the new file, the
        // first value of the query has to be hers.
        const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
        EXPECT_TRUE(workspace().setCurrentSwimmer(anna));
        return file;
    }

    // A file with the database extension that is no database.
    QString brokenFile(const QString& name) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
        return file;
    }

    // An error caught by the program's handler appears as a prompt with this title. Only prompts
    // since the last clear() are seen, so clear() must not come between the action and this check.
    static bool anyProgramError() {
        for (const auto& call : script().calls())
            if (call.title == QStringLiteral("Program Error")) return true;
        return false;
    }

    RecordedWindows windows;
};

TEST_F(StartupSequenceTest, AFirstRunWithADatabaseRememberedElsewhereOpensNothingAndAsksForNoSwimmer) {
    const QString elsewhere = path(QStringLiteral("elsewhere/Smith.mdb"));
    rememberDatabase(elsewhere);
    // Guards the premise: with the data folder already there, this would not be a first run.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::dataFolder()));

    EXPECT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::FirstRun);
    EXPECT_EQ(windows.greetings, 1);
    // The first run creates the folder, so the next start will no longer count as one.
    EXPECT_TRUE(QFileInfo(AppPaths::dataFolder()).isDir());
    EXPECT_FALSE(workspace().isOpen());
    EXPECT_TRUE(session().gDBPath.isEmpty());
    // Still offered in the recent list.
    EXPECT_EQ(windows.recent, QStringList{elsewhere});

    // With no database open there is no one to choose from, so the result is false and neither the
    // choice nor the athlete list may open.
    EXPECT_FALSE(Startup::ChooseSwimmer(workspace(), windows, true));
    EXPECT_EQ(windows.choices, 0);
    EXPECT_EQ(windows.athleteLists, 0);
    EXPECT_FALSE(anyProgramError());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(StartupSequenceTest, ALaterStartOpensTheLastDatabaseThenAsksForTheSwimmer) {
    const QString file = path(QStringLiteral("KVR-E-Data/Smith.mdb"));
    rememberDatabase(file);
    // Created by rememberDatabase as the parent folder of the file; it is what makes this a later
    // start.
    ASSERT_TRUE(QFileInfo(AppPaths::dataFolder()).isDir());

    EXPECT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    EXPECT_EQ(windows.greetings, 0);
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_TRUE(windows.statuses.contains(QStringLiteral("Opening Database...")));
    EXPECT_TRUE(windows.statuses.contains(QStringLiteral("Applying Favorite Settings...")));

    // Starts at -1 so that a signal that never came cannot be taken for one that carried swimmer
    // 0.
    qint32 signalled = -1;
    QObject::connect(&workspace(), &Workspace::swimmerChanged, [&](qint32 a) { signalled = a; });
    // Picks the swimmer during the call, as the real window would, so ChooseSwimmer finds one set
    // when the call returns.
    windows.choose = [&] {
        const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
        EXPECT_TRUE(workspace().setCurrentSwimmer(anna));
    };
    EXPECT_TRUE(Startup::ChooseSwimmer(workspace(), windows, false));
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 0);
    // The signal has to carry the same number the workspace now holds, so followers need not ask
    // again.
    EXPECT_EQ(signalled, workspace().currentSwimmer());
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(StartupSequenceTest, NoSwimmerChosenOpensTheAthleteList) {
    rememberDatabase(path(QStringLiteral("KVR-E-Data/Smith.mdb")));
    ASSERT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    // A value other than 0 is set beforehand, so the 0 checked at the end proves that the count
    // was really reset.
    workspace().setSwimmerCount(3);
    EXPECT_FALSE(Startup::ChooseSwimmer(workspace(), windows, false));
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 1);
    EXPECT_EQ(workspace().swimmerCount(), 0);
}

TEST_F(StartupSequenceTest, TheUpdateReminderYesOpensTheUpdatePage) {
    rememberDatabase(path(QStringLiteral("KVR-E-Data/Smith.mdb")));
    ASSERT_EQ(Startup::PrepareStart(workspace(), windows), Startup::Outcome::Opened);
    Session& s = session();
    // The last update noted below is 30 days back, well beyond the 7 set here, so the reminder is
    // due.
    s.gUpdateCheck = 7;
    // Leaves the row inserted next as the only one, whatever the start had stored before.
    s.gSysDB->execute(QStringLiteral("DELETE FROM Reminders"));
    s.gSysDB->execute(QStringLiteral("INSERT INTO Reminders (LastUpdate) VALUES (?)"),
                      {QDate::currentDate().addDays(-30)});
    script().clear();
    // Queued ahead of the call because the reminder is answered while ChooseSwimmer is running.
    script().answer(MsgResult::Yes);
    Startup::ChooseSwimmer(workspace(), windows, true);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("Automatic Update Check")));
    EXPECT_EQ(windows.updatePages, 1);
}

// Two starts against the same system database. The first turns the typed "  van der Berg " into
// "VAN DER BERG" by trimming and capitals and stores it; the second has to find it there.
TEST_F(StartupSequenceTest, TheUserNameIsAskedOnceKeptInCapitalsAndSetAtEveryStart) {
    // The first start asks, with the account's name as the default.
    script().answerText(QStringLiteral("  van der Berg "));
    Startup::PrepareStart(workspace(), windows);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().calls().first().kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(session().gUserName, QStringLiteral("VAN DER BERG"));
    ASSERT_TRUE(session().gSysDB);
    EXPECT_EQ(sessions::StoredUserName(*session().gSysDB), QStringLiteral("VAN DER BERG"));

    // The next start reads it without asking.
    session().gSysDB->close();
    // From here to the emptied session the end of a run is imitated: all that survives is on disk,
    // so the name checked below must have been read from the file.
    session().gSysDB.reset();
    sessions::CloseReportsDB(session());
    session() = Session{};
    script().clear();
    RecordedWindows again;
    Startup::PrepareStart(workspace(), again);
    // Counts questions and messages alike, so the second start has to be entirely silent.
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(session().gUserName, QStringLiteral("VAN DER BERG"));
}

// The expected prompts are question, refusal, question. Three spaces count as blank because the
// answer is trimmed before it is judged.
TEST_F(StartupSequenceTest, TheFamilyNameQuestionSaysWhatItIsForAndTakesNoBlankAnswer) {
    script().answerText(QStringLiteral("   ")).answerText(QStringLiteral("Rivera"));
    Startup::PrepareStart(workspace(), windows);
    // Guards the access to the call at index 2 further down.
    ASSERT_GE(script().calls().size(), 3);
    EXPECT_EQ(script().calls().at(0).kind, ScriptedPrompt::Kind::Input);
    EXPECT_TRUE(script().calls().at(0).text.contains(QStringLiteral("last name of every swimmer")));
    // The offer is a family name, not the account's full name.
    EXPECT_FALSE(script().calls().at(0).defaultText.contains(QLatin1Char(' ')));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("The family's last name can not be blank.")});
    EXPECT_EQ(script().calls().at(2).kind, ScriptedPrompt::Kind::Input);
    // The second answer is the one that counts, kept in capitals both in the session and in the
    // file.
    EXPECT_EQ(session().gUserName, QStringLiteral("RIVERA"));
    EXPECT_EQ(sessions::StoredUserName(*session().gSysDB), QStringLiteral("RIVERA"));
}

// The family name takes the characters the stored files hold, as typed and in the capitals it is
// kept in; the first-start question refuses any other, says which, and asks again.
TEST_F(StartupSequenceTest, TheFamilyNameQuestionRefusesACharacterTheNameCannotHold) {
    // An empty second value means the name is accepted. Otherwise it is the character the question
    // has to name in its refusal. The emoji takes two UTF-16 units and must come back whole, as
    // half of it would not be readable text in a message.
    const struct {
        QString name, refused;
    } rule[] = {{QStringLiteral("M\u00FCller-O'Brien"), QString()},
                {QStringLiteral("Stra\u00DFe"), QString()},
                {QStringLiteral("Nguy\u1EC5n"), QStringLiteral("\u1EC5")},
                {QStringLiteral("\u00B5ller"), QStringLiteral("\u00B5")}, // its capital is Greek
                {QStringLiteral("Lee\tKim"), QStringLiteral("\t")},
                {QStringLiteral("Ray\U0001F600"), QStringLiteral("\U0001F600")}};
    for (const auto& r : rule) EXPECT_EQ(sessions::UserNameRefusedCharacter(r.name), r.refused) << r.name.toStdString();

    script().answerText(QStringLiteral("Nguy\u1EC5n")).answerText(QStringLiteral("Rivera"));
    Startup::PrepareStart(workspace(), windows);
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("The family's last name can not hold the character \"\u1EC5\".")});
    // The last prompt is a question, so the accepted answer brought no further message.
    EXPECT_EQ(script().calls().last().kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(session().gUserName, QStringLiteral("RIVERA"));
    EXPECT_EQ(sessions::StoredUserName(*session().gSysDB), QStringLiteral("RIVERA"));
}

TEST_F(StartupSequenceTest, ACancelledUserNameTakesTheAccountsName) {
    script().answerCancel();
    Startup::PrepareStart(workspace(), windows);
    // The expected name is worked out with the program's own functions, because the account
    // differs from one machine to the next.
    EXPECT_EQ(session().gUserName, sessions::NormalizeUserName(sessions::AccountFamilyName()));
    // With no name offered nothing is kept: the question comes again at the next start.
    if (sessions::AccountFamilyName().isEmpty()) {
        EXPECT_TRUE(sessions::StoredUserName(*session().gSysDB).isEmpty());
    }
}

// The create fails on the file system while a database with a chosen swimmer is open. Path,
// swimmer and caption must all be as before, so a failed create may not first give up what is
// open.
TEST_F(StartupSequenceTest, ACreateThatFailsKeepsTheCaptionOfTheOpenDatabase) {
    const QString file = openNew(QStringLiteral("Family.mdb"));
    session().gDB->execute(
        QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));

    // A folder that cannot exist: a plain file stands where the folder should be.
    QFile blocker(path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Closed at once; all that is needed is that a plain file has the name the new database uses
    // as its folder.
    blocker.close();
    EXPECT_FALSE(workspace().createDatabase(path(QStringLiteral("blocked/New.mdb"))));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(workspace().currentSwimmer(), anna);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
}

// Compaction closes the database and opens it again, which would lose the current swimmer unless
// the workspace sets it once more. The caption shows whether that happened.
TEST_F(StartupSequenceTest, AfterACompactionTheCaptionNamesTheSwimmerAgain) {
    openNew(QStringLiteral("Family.mdb"));
    session().gDB->execute(
        QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Smith', 'Anna', 'F', 1)"));
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    int reopened = 0;
    // Connected after the database was first opened, so the 1 expected below stands for the
    // reopening alone.
    QObject::connect(&workspace(), &Workspace::databaseChanged, [&] { ++reopened; });
    services::RepairHooks hooks;
    // Reports a fixed amount of free space, so the result does not depend on the machine's disk.
    // The value still fits in a qint32, whose largest value is 2147483647.
    hooks.freeDiskSpace = [](const QString&) { return qint32(2000000000); };
    EXPECT_TRUE(workspace().repairCompact(hooks));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(workspace().currentSwimmer(), anna);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(StartupSequenceTest, ASwitchRecordsTheOpenedDatabaseAndShowsTheRecentList) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString first = openNew(QStringLiteral("First.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    const QString second = openNew(QStringLiteral("Second.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    // The newest comes first: recording Second after First puts it at the head and moves First
    // down.
    EXPECT_EQ(windows.recent, (QStringList{second, first}));
}

// The order is the point here. Windows still read from the database while they close, so they have
// to go first, and the file must be recorded before the session forgets its path.
TEST_F(StartupSequenceTest, TheShutdownRecordsTheDatabaseClosesTheWindowsFirstThenEveryDatabase) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString file = openNew(QStringLiteral("Family.mdb"));
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    Startup::CloseForExit(workspace(), windows);
    EXPECT_EQ(windows.windowCloses, 1);
    EXPECT_TRUE(windows.windowsClosedWithDatabaseOpen);
    const Session& s = session();
    EXPECT_FALSE(s.gDB);
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_FALSE(s.gReportsDB);
    EXPECT_FALSE(s.gSysDB);
    // The next start finds it as the last database.
    EXPECT_EQ(sessions::GetLastDatabase(session()).files, QStringList{file});
}

// ---------------------------------------------------------------------------------------------
// The start sequence

TEST_F(StartupSequenceTest, TheStartValuesAreTheNameListsByCode) {
    // Set to true first, so the false checked below proves that the start values reset it.
    session().gReportsChecked = true;
    Startup::SetStartValues(session());
    const Session& s = session();
    EXPECT_FALSE(s.gReportsChecked);
    // The position in the list is the code: 1 is Free and 5 is IM. Index 0 holds an empty entry so
    // that the codes can begin at 1.
    EXPECT_EQ(s.gStrokes, (QStringList{QString(), "Free", "Back", "Breast", "Fly", "IM", "Free R", "Medley R"}));
    // The swum distances are padded on the left to four characters, so code 3 is " 100" with its
    // space. A change to the padding or the order changes what every stored code is shown as.
    EXPECT_EQ(s.gDistances, (QStringList{" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500",
                                         "1650", "1 Meter", "3 Meter", "Platform"}));
    EXPECT_EQ(s.gCourses, (QStringList{QString(), "Yards", "SCM", "LCM"}));
    EXPECT_EQ(s.gReportFormulas, QStringList{QString()});
}

// The same situation as in the first test, but through RunStart, which also sets the start values,
// the printers, the menus and the caption.
TEST_F(StartupSequenceTest, AFirstRunStartWithADatabaseRememberedElsewhereNeverAsksForASwimmer) {
    rememberDatabase(path(QStringLiteral("elsewhere/Smith.mdb")));
    windows.printer = QStringLiteral("Office Laser");

    Startup::RunStart(workspace(), windows);

    EXPECT_EQ(windows.starts, 1);
    EXPECT_EQ(windows.greetings, 1);
    EXPECT_FALSE(workspace().isOpen());
    EXPECT_EQ(windows.choices, 0);
    EXPECT_EQ(windows.athleteLists, 0);
    EXPECT_EQ(caption(), QStringLiteral("No Database Open"));
    EXPECT_EQ(session().gDataDir, AppPaths::dataFolder());
    EXPECT_EQ(session().gStartPrinter, QStringLiteral("Office Laser"));
    EXPECT_EQ(session().gCurPrinter, QStringLiteral("Office Laser"));
    // One question to the print system has to be enough for the start, current and report
    // printers.
    EXPECT_EQ(windows.printerAsks, 1);
    EXPECT_EQ(session().gRptPrinter, QStringLiteral("Office Laser"));
    // The menu bar is switched on while its menus are switched off, because no database is open
    // for them to work on.
    EXPECT_EQ(windows.menus,
              (QStringList{"ActivateMainMenu(1)", "EnableMainMenus(0)", "EnableDatabaseMenus(0)"}));
    EXPECT_FALSE(anyProgramError());
}

// With a printer memory the report printer is the remembered one, and the print system (a library
// stack of its own, slow to load) is not asked for its default printer.
TEST_F(StartupSequenceTest, AStartWithAPrinterMemoryTakesTheReportPrinterFromItWithoutAskingThePrintSystem) {
    // Written before the start, which looks for this file when it settles the report printer.
    QFile memory(sessions::PrinterMemoryFile());
    ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
    // One value to a line: the printer, then its driver, then its port.
    memory.write("Office Laser\r\nlpr\r\nUSB1\r\n");
    memory.close();
    // A different name from the one in the file, so the result shows which of the two sources was
    // used.
    windows.printer = QStringLiteral("Home Inkjet");

    Startup::RunStart(workspace(), windows);

    EXPECT_EQ(windows.printerAsks, 0);
    EXPECT_EQ(session().gRptPrinter, QStringLiteral("Office Laser"));
    EXPECT_EQ(session().gRptDriver, QStringLiteral("lpr"));
    EXPECT_EQ(session().gRptPort, QStringLiteral("USB1"));
    EXPECT_FALSE(anyProgramError());
}

TEST_F(StartupSequenceTest, ANormalStartOpensTheLastDatabaseAndAsksForTheSwimmerOnce) {
    const QString file = path(QStringLiteral("KVR-E-Data/Smith.mdb"));
    rememberDatabase(file);
    // The choice is made from inside the start, so RunStart can go on to the caption and the
    // swimmer menus with a swimmer already set.
    windows.choose = [&] {
        const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
        EXPECT_TRUE(workspace().setCurrentSwimmer(anna));
    };

    Startup::RunStart(workspace(), windows);

    EXPECT_EQ(windows.starts, 1);
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 0);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
    // Both arguments are 1 here where a start without a database has 0, and the swimmer menus come
    // last, after the choice.
    EXPECT_EQ(windows.menus, (QStringList{"ActivateMainMenu(1)", "EnableMainMenus(1)", "EnableDatabaseMenus(1)",
                                          "showSwimmerMenus"}));
    // The checks and the open showed their texts in the start-up window.
    for (const char* text : {"Checking System Tables", "Checking Report tables...", "Checking DK Report tables...",
                             "Opening Database...", "Applying Favorite Settings..."})
        EXPECT_TRUE(windows.statuses.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(anyProgramError());
}

// The first menu call throws. The error has to be shown to the user, yet the database is opened
// and the later steps still run, so one failing step does not stop the whole start.
TEST_F(StartupSequenceTest, AFailingStartStepIsReportedAndTheNextStepsRun) {
    rememberDatabase(path(QStringLiteral("KVR-E-Data/Smith.mdb")));
    windows.failAt = QStringLiteral("ActivateMainMenu(1)");

    Startup::RunStart(workspace(), windows);

    ASSERT_TRUE(anyProgramError());
    EXPECT_TRUE(workspace().isOpen());
    // The same list as in a start without errors: the failed call is in it because it is noted
    // before it throws.
    EXPECT_EQ(windows.menus, (QStringList{"ActivateMainMenu(1)", "EnableMainMenus(1)", "EnableDatabaseMenus(1)",
                                          "showSwimmerMenus"}));
    EXPECT_EQ(windows.choices, 1);
    // Nobody chosen: the athlete list opens.
    EXPECT_EQ(windows.athleteLists, 1);
}

// ---------------------------------------------------------------------------------------------
// Switching databases

TEST_F(StartupSequenceTest, ACancelledChoiceKeepsTheDatabaseAndSwimmer) {
    const QString file = openWithAnna(QStringLiteral("Family.mdb"));
    // Read before the switch is tried, for comparison with the swimmer afterwards.
    const qint32 anna = workspace().currentSwimmer();
    script().clear();
    // Cancels the question for a file, so no name reaches the open.
    script().answerCancel();

    EXPECT_FALSE(Startup::OpenNewDatabase(workspace(), windows));

    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(workspace().currentSwimmer(), anna);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
    // Zero shows that the cancel was noticed before the start-up window was asked to open
    // anything.
    EXPECT_EQ(windows.opens, 0);
    // The single call gives the menus back to the user; the other menus are left alone, as the
    // database has not changed.
    EXPECT_EQ(windows.menus, QStringList{"EnableMainMenus(1)"});
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(StartupSequenceTest, ANewNameIsCreatedOpenedAskedForItsOptionsOnceAndRecorded) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString before = openWithAnna(QStringLiteral("Family.mdb"));
    // Puts the first file in the recent list, which is what makes the order checked further down
    // meaningful.
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    const QString fresh = path(QStringLiteral("Jones.mdb"));
    script().clear();
    // No file of this name exists yet, so the answer leads to a new database and not just to an
    // open.
    script().answerText(fresh);

    EXPECT_TRUE(Startup::OpenNewDatabase(workspace(), windows));

    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, fresh);
    // The number of the swimmer from the old file must not be carried over, as it would mean
    // someone else or nobody in the new one.
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    EXPECT_EQ(windows.opens, 1);
    EXPECT_EQ(windows.systemOptions, 1);
    EXPECT_EQ(windows.recent, (QStringList{fresh, before}));
    EXPECT_FALSE(anyProgramError());

    // The new database has no swimmers: the choice, then the athlete list.
    windows.menus.clear();
    // A step of its own that follows a successful switch. It asks for a swimmer, and as the new
    // file has none, it goes on to the athlete list.
    Startup::AfterDatabaseChange(workspace(), windows);
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.athleteLists, 1);
    EXPECT_EQ(windows.menus, QStringList{"showSwimmerMenus"});

    // Opened again from the recent list: already there, so no creation and no options.
    script().clear();
    script().answerText(before);
    EXPECT_TRUE(Startup::OpenNewDatabase(workspace(), windows));
    // Still 1 from the creation, so opening an existing file did not ask for the options.
    EXPECT_EQ(windows.systemOptions, 1);
    // The reopened file moves to the front and is not listed twice.
    EXPECT_EQ(windows.recent, (QStringList{before, fresh}));
}

TEST_F(StartupSequenceTest, AFailedOpenKeepsThePreviousDatabaseAndCaption) {
    const QString file = openWithAnna(QStringLiteral("Family.mdb"));
    const qint32 anna = workspace().currentSwimmer();
    // The file exists, so the program tries to open it and does not create a new one over it.
    const QString broken = brokenFile(QStringLiteral("Broken.mdb"));
    script().clear();
    script().answerText(broken);

    EXPECT_FALSE(Startup::OpenNewDatabase(workspace(), windows));

    EXPECT_FALSE(script().messages().isEmpty()); // the open said why
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(workspace().currentSwimmer(), anna);
    EXPECT_EQ(windows.systemOptions, 0);
    // Empty because the list is shown only after a database has been recorded, and a failed open
    // records nothing.
    EXPECT_EQ(windows.recent, QStringList());
    // Called although the switch failed: the swimmer is still set, so there is no new question and
    // the caption stays.
    Startup::AfterDatabaseChange(workspace(), windows);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(windows.choices, 0);
}

// The counterpart to the test before, with nothing to fall back on. The menus are therefore
// switched off, and the follow-up step must not ask for a swimmer.
TEST_F(StartupSequenceTest, AFailedOpenWithNoneOpenSaysNoDatabaseOpen) {
    const QString broken = brokenFile(QStringLiteral("Broken.mdb"));
    script().answerText(broken);

    EXPECT_FALSE(Startup::OpenNewDatabase(workspace(), windows));

    EXPECT_FALSE(workspace().isOpen());
    EXPECT_TRUE(session().gDBPath.isEmpty());
    EXPECT_EQ(caption(), QStringLiteral("No Database Open"));
    EXPECT_EQ(windows.menus,
              (QStringList{"ActivateMainMenu(0)", "EnableDatabaseMenus(0)", "EnableMainMenus(0)"}));
    Startup::AfterDatabaseChange(workspace(), windows);
    EXPECT_EQ(caption(), QStringLiteral("No Database Open"));
    EXPECT_EQ(windows.choices, 0);
}

// The error comes after the new database has been created and opened. The result is still true
// because the switch itself has taken place; what is skipped is the work after the failed step,
// such as the recording.
TEST_F(StartupSequenceTest, AnErrorDuringTheSwitchGoesToTheErrorHandlerAndKeepsWhatIsOpen) {
    windows.failAt = QStringLiteral("openSystemOptions");
    const QString fresh = path(QStringLiteral("Jones.mdb"));
    script().answerText(fresh);

    EXPECT_TRUE(Startup::OpenNewDatabase(workspace(), windows));

    EXPECT_TRUE(anyProgramError());
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, fresh);
    EXPECT_EQ(windows.recent, QStringList()); // not recorded after the failed step
    // The menus are given back even after the error, as the very last call, so the user is not
    // left with a locked menu bar.
    EXPECT_EQ(windows.menus.last(), QStringLiteral("EnableMainMenus(1)"));
}

TEST_F(StartupSequenceTest, ARecentItemWhoseFileIsGoneChangesNothing) {
    const QString file = openWithAnna(QStringLiteral("Family.mdb"));
    script().clear();

    // No file was ever created under this name.
    Startup::OpenRecentDatabase(workspace(), windows, path(QStringLiteral("Gone.mdb")));

    EXPECT_EQ(script().messages(), QStringList{"That file no longer exists."});
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, file);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
    // The file is looked for before the start-up window is involved, so the open database is never
    // put at risk.
    EXPECT_EQ(windows.opens, 0);
}

TEST_F(StartupSequenceTest, ARecentItemIsOpenedRecordedAndAsksForTheSwimmer) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    const QString first = openWithAnna(QStringLiteral("First.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    const QString second = openNew(QStringLiteral("Second.mdb"));
    Startup::RecordOpenedDatabase(workspace(), windows, false);
    // Recording may have touched the menus already; the list is emptied so it shows the calls of
    // this open alone.
    windows.menus.clear();

    Startup::OpenRecentDatabase(workspace(), windows, first);

    EXPECT_EQ(session().gDBPath, first);
    // First was the older of the two, and opening it again brings it back to the head of the list.
    EXPECT_EQ(windows.recent, (QStringList{first, second}));
    // The file does contain a swimmer, but the switch has left none current, so the question is
    // asked once.
    EXPECT_EQ(windows.choices, 1);
    EXPECT_EQ(windows.menus, (QStringList{"showSwimmerMenus", "EnableMainMenus(1)", "EnableDatabaseMenus(1)"}));
}

TEST_F(StartupSequenceTest, AfterABackupTheDatabaseOpensAgainWithItsSwimmer) {
    const QString file = openWithAnna(QStringLiteral("Family.mdb"));
    // Has to be noted before the close, because the closed workspace no longer knows the swimmer.
    const qint32 anna = workspace().currentSwimmer();
    workspace().closeDatabase();
    ASSERT_FALSE(workspace().isOpen());

    // Gets both the file and the swimmer from the caller, since after the close neither can be
    // read from the session.
    Startup::ReopenAfterFileWork(workspace(), windows, file, anna);

    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(workspace().currentSwimmer(), anna);
    EXPECT_EQ(caption(), QStringLiteral("KVR-E for Anna Smith"));
    // The wait display is shown and then taken away again; a missing false would leave it
    // standing.
    EXPECT_EQ(windows.waits, (QList<bool>{true, false}));
    EXPECT_EQ(windows.statuses.value(0), QStringLiteral("Opening Files..."));
    EXPECT_EQ(windows.menus, QStringList{"ActivateMainMenu(1)"});
    // The swimmer was handed in and set again, so the user is not asked to choose.
    EXPECT_EQ(windows.choices, 0);
}

TEST_F(StartupSequenceTest, TheRepairsStatusTextsReachTheWorkspacesFollowers) {
    openWithAnna(QStringLiteral("Family.mdb"));
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    QStringList shown;
    // Gathers the texts from the workspace's own signal and not from the recording windows,
    // because followers of the workspace are what this test is about.
    QObject::connect(&workspace(), &Workspace::statusChanged, [&](const QString& text) { shown << text; });
    services::RepairHooks hooks;
    // A fixed figure for the free space, so that a nearly full disk cannot stop the repair before
    // it shows its texts.
    hooks.freeDiskSpace = [](const QString&) { return qint32(2000000000); };
    ASSERT_TRUE(workspace().repairCompact(hooks));
    // Looks for the text anywhere in the list, so other steps may add theirs; on failure
    // everything that was shown is printed.
    EXPECT_TRUE(shown.contains(QStringLiteral("Compacting Database..."))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Reranking Individual Results...")));
}

} // namespace

