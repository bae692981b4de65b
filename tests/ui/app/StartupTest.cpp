#include "StartupSupport.h"

#include "core/session/SingleInstance.h"
#include "core/services/Workspace.h"
#include "platform/db/RowSet.h"
#include "platform/grid/Twips.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/app/MainMenu.h"
#include "ui/app/ProgramStart.h"
#include "ui/app/frmExit.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmSetup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kvr;
using kvrtest::script;
using startuptest::QuietMain;
using startuptest::Swimmer;

namespace {

// main.Form_Activate() below is the start procedure's own call once the window shows (the program
// queues it after show()); these are rule tests of the start sequence and its order.
class MainStartTest : public startuptest::StartupTest {
protected:
    // The Settings rows of the system database, newest first.
    QStringList recordedDatabases() {
        auto sys = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
        QStringList names;
        db::RowSet rows = sys->openRowSet(QStringLiteral("SELECT FullName FROM Settings ORDER BY Date DESC, rowid DESC"));
        for (; !rows.eof(); rows.moveNext()) names << rows.value(0).toString();
        sys->close();
        return names;
    }

    QStringList recentItems(frmMDI& main) {
        QStringList items;
        for (int k = 0; k < 5; ++k) {
            QAction* a = main.menuItem(QStringLiteral("mnuLastFile"), k);
            if (a->isVisible()) items << a->data().toString();
        }
        return items;
    }

    static bool usable(frmMDI& main, const QString& name, int index = -1) {
        QAction* a = main.menuItem(name, index);
        return a && a->isVisible() && a->isEnabled();
    }

    // Starts the window as the start procedure does, with the data folder already made.
    void startWithDataFolder(frmMDI& main) {
        QDir().mkpath(dataFolder());
        main.show();
        main.Form_Activate();
        ASSERT_TRUE(main.isReady());
    }
};

TEST_F(MainStartTest, FirstRunCreatesTheDataFolderGreetsAndOpensNothing) {
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    QuietMain main(workspace());
    main.show();
    QString greeting;
    bool frameShown = false;
    int width = 0;
    onModal(QStringLiteral("frmSetup"), [&](QWidget* w) {
        auto* setup = static_cast<frmSetup*>(w);
        greeting = setup->SSPanel1->text();
        frameShown = setup->SSFRVII->isVisible();
        width = setup->width();
        setup->cmdDone->click();
    }, [](QWidget* w) { return static_cast<frmSetup*>(w)->SSFRVII->isVisible(); });
    main.Form_Activate();

    EXPECT_TRUE(main.isReady());
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_EQ(greeting, QStringLiteral("Welcome to Orvane's KVR ENCORE for Linux"));
    EXPECT_TRUE(frameShown);
    EXPECT_EQ(width, twipsToPixels(frmSetup::kFirstRunWidthTwips, main.logicalDpiX()));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));
    const Session& s = session();
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_EQ(s.gDataDir, dataFolder());
    EXPECT_TRUE(s.gReportsDB && s.gReportsDB->isOpen());
    // Both checks passed; no swimmer was asked for.
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), 0));
    EXPECT_FALSE(usable(main, QStringLiteral("mnuFile"), 5));
    EXPECT_FALSE(usable(main, QStringLiteral("mnuResults")));

    // Later activations (coming back to the window from another) do not start again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QApplication::processEvents();
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_TRUE(main.isReady());
}

TEST_F(MainStartTest, AFirstRunWithADatabaseRememberedElsewhereNeitherOpensItNorAsksForASwimmer) {
    const QString elsewhere =
        makeDatabaseAt(path(QStringLiteral("elsewhere/Smith.mdb")), {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    resetSession();
    script().clear();
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    QuietMain main(workspace());
    main.show();
    bool loginShown = false;
    onModal(QStringLiteral("frmLogin"), [&](QWidget* w) {
        loginShown = true;
        static_cast<QDialog*>(w)->reject();
    });
    onModal(QStringLiteral("frmSetup"), [](QWidget* w) { static_cast<frmSetup*>(w)->cmdDone->click(); },
            [](QWidget* w) { return static_cast<frmSetup*>(w)->SSFRVII->isVisible(); });
    main.Form_Activate();

    EXPECT_TRUE(main.isReady());
    EXPECT_FALSE(loginShown);
    for (const auto& call : script().calls()) EXPECT_NE(call.title, QStringLiteral("Program Error")) << call.text.toStdString();
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_TRUE(session().gDBPath.isEmpty());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));
    EXPECT_EQ(main.athleteLists, 0);
    // The remembered database stays in the recent list for the user to open.
    EXPECT_EQ(recentItems(main), QStringList{elsewhere});
}

TEST_F(MainStartTest, TheMenusFollowTheFirstSwimmerAddedWhileTheAthleteListIsOpen) {
    const QString file = makeDatabase(QStringLiteral("Empty.mdb"), {});
    resetSession();
    QuietMain main(workspace());
    startWithDataFolder(main);
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(main.athleteLists, 1);
    EXPECT_FALSE(usable(main, QStringLiteral("mnuMeets")));

    // What the athlete list does when its first swimmer is added: the row, the current swimmer, the news.
    addSwimmers({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    session().gAthleteCount = 1;
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    workspace().notifySwimmersChanged();
    EXPECT_TRUE(usable(main, QStringLiteral("mnuMeets")) || !MainMenu::isAvailable(QStringLiteral("mnuMeets")));
    EXPECT_TRUE(main.menuItem(QStringLiteral("mnuMeets"))->isEnabled() ||
                !MainMenu::isAvailable(QStringLiteral("mnuMeets")));
    EXPECT_TRUE(main.menuItem(QStringLiteral("mnuOptions"))->isEnabled());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(MainStartTest, OpenNewCreatesADatabaseAndLeadsToTheSwimmers) {
    QuietMain main(workspace());
    const int& athleteListOpened = main.athleteLists;
    const int& systemOptionsShown = main.systemOptions;
    startWithDataFolder(main);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));

    const QString file = dataFolder() + QStringLiteral("/Smith.mdb");
    script().answerText(file);
    main.menuItem(QStringLiteral("mnuFile"), 0)->trigger();

    const Session& s = session();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, file);
    EXPECT_EQ(s.gDBName, QStringLiteral("Smith"));
    EXPECT_EQ(systemOptionsShown, 1);
    // The swimmer choice finds none and the athlete list opens.
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("You must add at least one Swimmer")));
    EXPECT_EQ(athleteListOpened, 1);
    EXPECT_EQ(s.gAthleteCount, 0);
    EXPECT_TRUE(usable(main, QStringLiteral("mnuAthlete")) || !MainMenu::isAvailable(QStringLiteral("mnuAthlete")));
    EXPECT_FALSE(usable(main, QStringLiteral("mnuResults")));
    EXPECT_EQ(recentItems(main), QStringList{file});
    EXPECT_EQ(recordedDatabases(), QStringList{file});
}

// A picture of a window for a look at its layout, written when KVR_SCREENSHOTS names a folder.
static void screenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST_F(MainStartTest, SecondStartOpensTheLastDatabaseAndAsksForTheSwimmer) {
    const QString file = makeDatabase(QStringLiteral("Smith.mdb"),
                                      {Swimmer{QStringLiteral("Robert"), QStringLiteral("Smith"), {}, QStringLiteral("J")},
                                       Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    resetSession();
    QuietMain main(workspace());
    main.show();
    QStringList listed;
    onModal(QStringLiteral("frmLogin"), [&](QWidget* w) {
        auto* login = static_cast<frmLogin*>(w);
        for (QRadioButton* o : login->optAthlete)
            if (!o->isHidden()) listed << o->text();
        login->optAthlete[1]->click();
        screenshot(login, QStringLiteral("frmLogin"));
        login->cmdSave[0]->click();
    });
    main.Form_Activate();
    screenshot(&main, QStringLiteral("frmMDI-started"));

    const Session& s = session();
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, file);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Anna Smith"), QStringLiteral("Robert J Smith")}));
    EXPECT_EQ(s.gAthleteName, QStringLiteral("Robert J Smith"));
    EXPECT_EQ(s.gAthleteCount, 2);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Robert J Smith"));
    EXPECT_EQ(recentItems(main), QStringList{file});
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), 20));
    // A new database's first start sets its last backup; the first start on the machine its last
    // update offer: nothing is asked.
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(MainStartTest, TheRecentListKeepsFiveAndReopensFromIt) {
    QuietMain main(workspace());
    startWithDataFolder(main);
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files.prepend(dataFolder() + QStringLiteral("/Family%1.mdb").arg(i));
        script().answerText(files.first());
        main.menuItem(QStringLiteral("mnuFile"), 0)->trigger();
        ASSERT_EQ(session().gDBPath, files.first());
    }
    EXPECT_EQ(recentItems(main), files.mid(0, 5));
    EXPECT_EQ(recordedDatabases(), files.mid(0, 5));

    // The fourth item opens its database, which becomes the newest.
    main.menuItem(QStringLiteral("mnuLastFile"), 3)->trigger();
    EXPECT_EQ(session().gDBPath, files.at(3));
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(recentItems(main).first(), files.at(3));
    EXPECT_EQ(recentItems(main).size(), 5);
}

TEST_F(MainStartTest, AFailedOpenKeepsTheCurrentDatabaseAndSwimmer) {
    const QString current = makeDatabase(QStringLiteral("Smith.mdb"), {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    resetSession();
    QuietMain main(workspace());
    main.show();
    main.Form_Activate();
    ASSERT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    script().clear();

    // A file of another program.
    const QString other = dataFolder() + QStringLiteral("/Other.mdb");
    {
        auto foreign = db::Database::create(other);
        foreign->execute(QStringLiteral("CREATE TABLE Things (Name TEXT)"));
        foreign->close();
    }
    script().answerText(other);
    main.menuItem(QStringLiteral("mnuFile"), 0)->trigger();
    const Session& s = session();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, current);
    EXPECT_EQ(s.gDB->path(), current);
    EXPECT_EQ(s.gAthleteName, QStringLiteral("Anna Smith"));
    EXPECT_NE(s.gAthlete, 0);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(recordedDatabases(), QStringList{current});

    // A cancelled chooser changes nothing either.
    script().clear();
    script().answerCancel();
    main.menuItem(QStringLiteral("mnuFile"), 0)->trigger();
    EXPECT_EQ(s.gDB->path(), current);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(script().messages(), QStringList());

    // A recent item whose file is gone.
    main.showRecentList({true, {other}});
    QFile::remove(other);
    main.menuItem(QStringLiteral("mnuLastFile"), 0)->trigger();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("That file no longer exists.")});
    EXPECT_EQ(s.gDB->path(), current);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
}

// The repair closes the database while the user answers real message boxes, and the window manager
// gives the focus back to the main window while the file is closed; once it is open again with the
// same swimmer, the File menu still offers the swimmer choice of a family.
TEST_F(MainStartTest, ARepairKeepsTheSwimmerChoiceOfAFamily) {
    makeDatabase(QStringLiteral("Smith.mdb"),
                 {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}, Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    resetSession();
    QuietMain main(workspace());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    onModal(QStringLiteral("frmLogin"), [](QWidget* w) {
        auto* login = static_cast<frmLogin*>(w);
        login->optAthlete[1]->click();
        login->cmdSave[0]->click();
    });
    main.Form_Activate();
    const qint32 swimmer = workspace().currentSwimmer();
    ASSERT_NE(swimmer, 0);
    ASSERT_TRUE(usable(main, QStringLiteral("mnuFile"), 20));

    QtPrompt boxes;
    setPrompt(&boxes);
    QStringList shown;
    const auto press = [&shown](QWidget* box, const QString& button) {
        shown << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == button) return b->click();
        ADD_FAILURE() << button.toStdString();
    };
    QTimer focusBack;
    focusBack.setInterval(0);
    QObject::connect(&focusBack, &QTimer::timeout, [&] {
        if (workspace().isOpen()) return;
        focusBack.stop();
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&main);
    });
    focusBack.start();
    // Yes to the question; OK to the box that says the repair is done.
    onModal(QString(), [&](QWidget* question) {
        onModal(QString(), [&](QWidget* done) { press(done, QStringLiteral("OK")); });
        press(question, QStringLiteral("Yes"));
    });
    main.menuItem(QStringLiteral("mnuFile"), 8)->trigger();
    kvrtest::cancelModalWaits();
    setPrompt(&script());

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), QStringLiteral("Database Optimization Completed."));
    EXPECT_FALSE(focusBack.isActive()) << "the main window was not activated while the file was closed";
    ASSERT_TRUE(workspace().isOpen());
    EXPECT_EQ(workspace().currentSwimmer(), swimmer);
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), 20));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Bo Smith"));
}

TEST_F(MainStartTest, ADatabaseThatCannotBeOpenedAtStartLeavesNoDatabaseOpen) {
    const QString file = makeDatabase(QStringLiteral("Smith.mdb"), {});
    // The file is replaced by one of another program after it was recorded.
    QFile::remove(file);
    {
        auto foreign = db::Database::create(file);
        foreign->execute(QStringLiteral("CREATE TABLE Things (Name TEXT)"));
        foreign->close();
    }
    resetSession();
    QuietMain main(workspace());
    main.show();
    main.Form_Activate();
    EXPECT_TRUE(main.isReady());
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, QString());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
}

// ---------------------------------------------------------------------------------------------
// Exit

class ExitTest : public MainStartTest {
protected:
    void start(frmMDI& main, const QList<Swimmer>& swimmers) {
        m_file = makeDatabase(QStringLiteral("Smith.mdb"), swimmers);
        resetSession();
        if (swimmers.size() > 1)
            onModal(QStringLiteral("frmLogin"), [](QWidget* w) {
                auto* login = static_cast<frmLogin*>(w);
                login->optAthlete[0]->click();
                login->cmdSave[0]->click();
            });
        main.show();
        main.Form_Activate();
        QObject::connect(&main, &frmMDI::programEnded, [this] { ++m_ended; });
        script().clear();
    }
    QString m_file;
    int m_ended = 0;
};

TEST_F(ExitTest, OneSwimmerIsAskedAndNoKeepsEverything) {
    QuietMain main(workspace());
    start(main, {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    script().answer(MsgResult::No);
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Exit Orvane's KVR ENCORE?"));
    EXPECT_EQ(script().last().title, QStringLiteral("Orvane's KVR ENCORE"));
    EXPECT_EQ(script().last().style, mb::YesNo);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(m_ended, 0);

    script().answer(MsgResult::Yes);
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_ended, 1);
    const Session& s = session();
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_FALSE(s.gDB);
    EXPECT_FALSE(s.gReportsDB);
    EXPECT_EQ(recordedDatabases(), QStringList{m_file});
}

TEST_F(ExitTest, SeveralSwimmersGetTheExitWindow) {
    QuietMain main(workspace());
    start(main, {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")},
                 Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    ASSERT_EQ(session().gAthleteName, QStringLiteral("Anna Smith"));

    // Cancel: the program keeps running.
    onModal(QStringLiteral("frmExit"), [](QWidget* w) {
        auto* exit = static_cast<frmExit*>(w);
        EXPECT_EQ(exit->windowTitle(), QStringLiteral("Exit KVR"));
        EXPECT_TRUE(exit->optExit[0]->isChecked());
        EXPECT_EQ(exit->optExit[1]->text(), QStringLiteral("Switch User"));
        exit->cmdSave[1]->click();
    });
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(m_ended, 0);

    // Switch User: the swimmer choice, and the caption of the new swimmer.
    onModal(QStringLiteral("frmExit"), [](QWidget* w) {
        auto* exit = static_cast<frmExit*>(w);
        exit->optExit[1]->click();
        exit->cmdSave[0]->click();
    });
    onModal(QStringLiteral("frmLogin"), [](QWidget* w) {
        auto* login = static_cast<frmLogin*>(w);
        login->optAthlete[1]->click();
        login->cmdSave[0]->click();
    });
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(session().gAthleteName, QStringLiteral("Bo Smith"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Bo Smith"));
    EXPECT_EQ(m_ended, 0);

    // OK with "Exit KVR-E": the program ends without a further question.
    onModal(QStringLiteral("frmExit"), [](QWidget* w) { static_cast<frmExit*>(w)->cmdSave[0]->click(); });
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(ExitTest, TheSampleDatabaseIsNotRecordedAndItsCopyIsDeleted) {
    QuietMain main(workspace());
    start(main, {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    // Nothing recorded yet at the start of this run: the sample stands in for the open database.
    const QString demo = AppPaths::programFile(QStringLiteral("DEMO.MDB"));
    QFile::copy(m_file, demo);
    session().gDemoOpen = true;
    {
        auto sys = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
        sys->execute(QStringLiteral("DELETE FROM Settings"));
        sys->close();
    }
    script().answer(MsgResult::Yes);
    main.close();
    EXPECT_FALSE(QFileInfo::exists(demo));
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("Exit Orvane's KVR ENCORE?"),
                                                QStringLiteral("Changes to the KVR-E Demo Database have not beed saved.")}));
    EXPECT_EQ(recordedDatabases(), QStringList());
    EXPECT_EQ(m_ended, 1);
}

TEST_F(ExitTest, ExitWindowButtons) {
    struct Case {
        int option;
        int button;
        int login;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{1, 1, 2}}) {
        frmExit exit;
        exit.optExit[c.option]->setChecked(true);
        exit.cmdSave[c.button]->click();
        EXPECT_EQ(exit.Login, c.login) << c.option << " " << c.button;
    }
    // The close box sets nothing.
    frmExit kept;
    kept.Login = 2;
    kept.reject();
    EXPECT_EQ(kept.Login, 2);
}

// ---------------------------------------------------------------------------------------------
// Second copy

TEST_F(MainStartTest, ASecondCopyIsRefusedWhileTheFirstRuns) {
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(ProgramStart::ClaimSingleInstance(*first));
    EXPECT_EQ(script().messages(), QStringList());

    SingleInstance second;
    EXPECT_FALSE(ProgramStart::ClaimSingleInstance(second));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("KVR-E is already running.")});
    EXPECT_EQ(script().last().style, mb::OKOnly);
    EXPECT_TRUE(first->held());

    // Once the first copy has ended, the next one starts.
    first.reset();
    SingleInstance third;
    EXPECT_TRUE(third.acquire());
}

TEST_F(MainStartTest, AProgramFolderThatCannotBeWrittenIsNamedNotTakenForASecondCopy) {
    // A plain file where the program folder should be: no lock file can be made there (as a
    // read-only folder refuses it, also for an account that may write everywhere).
    const QString folder = path(QStringLiteral("blocked"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance lock(folder + QStringLiteral("/KVR-E.lock"));
    EXPECT_FALSE(ProgramStart::ClaimSingleInstance(lock));
    EXPECT_FALSE(lock.heldByOther());
    ASSERT_EQ(script().messages().size(), 1);
    const QString message = script().messages().first();
    EXPECT_NE(message, QStringLiteral("KVR-E is already running."));
    EXPECT_TRUE(message.startsWith(QStringLiteral("KVR-E cannot write in its program folder ") + folder + QLatin1Char('.')))
        << message.toStdString();
}

} // namespace
