#include "StartupSupport.h"

#include "core/services/Workspace.h"
#include "platform/db/RowSet.h"
#include "platform/grid/Twips.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/app/MainMenu.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmSetup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kvr;
using kvrtest::script;
using startuptest::QuietMain;
using startuptest::Swimmer;

namespace {

// The start as the program runs it: the main window shows and its first activation does the start-up
// work; the start's windows are answered by clicks.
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

    // Starts the program as the start procedure does, with the data folder already made.
    QuietMain& startWithDataFolder() {
        QDir().mkpath(dataFolder());
        return startProgram<QuietMain>();
    }
};

TEST_F(MainStartTest, FirstRunCreatesTheDataFolderGreetsAndOpensNothing) {
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    QString greeting;
    bool frameShown = false;
    int width = 0;
    kvrtest::onNextModal(
        [&](QWidget* setup) {
            greeting = find<QLabel>(setup, QStringLiteral("SSPanel1"))->text();
            frameShown = find<QFrame>(setup, QStringLiteral("SSFRVII"))->isVisible();
            width = setup->width();
            click(find<QPushButton>(setup, QStringLiteral("cmdDone")));
        },
        QStringLiteral("frmSetup"), [](QWidget* setup) { return setup->findChild<QFrame*>(QStringLiteral("SSFRVII"))->isVisible(); },
        true);
    QuietMain& main = startProgram<QuietMain>();

    EXPECT_TRUE(kvrtest::startFinished(main));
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
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), Menu::File::OpenNew));
    EXPECT_FALSE(usable(main, QStringLiteral("mnuFile"), Menu::File::Backup));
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
    EXPECT_TRUE(kvrtest::startFinished(main));
}

TEST_F(MainStartTest, AFirstRunWithADatabaseRememberedElsewhereNeitherOpensItNorAsksForASwimmer) {
    const QString elsewhere =
        makeDatabaseAt(path(QStringLiteral("elsewhere/Smith.mdb")), {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    session() = Session{};
    script().clear();
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    bool loginShown = false;
    onNextModal(
        [&](QWidget* login) {
            loginShown = true;
            key(Qt::Key_Escape);
            if (login->isVisible()) login->close();
        },
        QStringLiteral("frmLogin"));
    kvrtest::onNextModal([](QWidget* setup) { click(find<QPushButton>(setup, QStringLiteral("cmdDone"))); },
                         QStringLiteral("frmSetup"),
                         [](QWidget* setup) { return setup->findChild<QFrame*>(QStringLiteral("SSFRVII"))->isVisible(); }, true);
    QuietMain& main = startProgram<QuietMain>();
    cancelModalWaits();

    EXPECT_TRUE(kvrtest::startFinished(main));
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
    session() = Session{};
    QuietMain& main = startWithDataFolder();
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(main.athleteLists, 1);
    EXPECT_FALSE(usable(main, QStringLiteral("mnuMeets")));

    // What the athlete list does when its first swimmer is added: the row, the current swimmer, the news.
    addSwimmers({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    const qint32 anna = session().gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    workspace().setSwimmerCount(1);
    chooseSwimmer(anna);
    settle(); // the notice of the rows written
    EXPECT_TRUE(usable(main, QStringLiteral("mnuMeets")) || !MainMenu::isAvailable(QStringLiteral("mnuMeets")));
    EXPECT_TRUE(main.menuItem(QStringLiteral("mnuMeets"))->isEnabled() ||
                !MainMenu::isAvailable(QStringLiteral("mnuMeets")));
    EXPECT_TRUE(main.menuItem(QStringLiteral("mnuOptions"))->isEnabled());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(MainStartTest, OpenNewCreatesADatabaseAndLeadsToTheSwimmers) {
    QuietMain& main = startWithDataFolder();
    const int& athleteListOpened = main.athleteLists;
    const int& systemOptionsShown = main.systemOptions;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));

    const QString file = dataFolder() + QStringLiteral("/Smith.mdb");
    script().answerText(file);
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);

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
    EXPECT_EQ(workspace().swimmerCount(), 0);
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
    session() = Session{};
    QStringList listed;
    kvrtest::expectModal(
        [&](QWidget* login) {
            listed = listedSwimmers(login);
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(1)")));
            screenshot(login, QStringLiteral("frmLogin"));
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    QuietMain& main = startProgram<QuietMain>();
    screenshot(&main, QStringLiteral("frmMDI-started"));

    const Session& s = session();
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, file);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Anna Smith"), QStringLiteral("Robert J Smith")}));
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Robert J Smith"));
    EXPECT_EQ(workspace().swimmerCount(), 2);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Robert J Smith"));
    EXPECT_EQ(recentItems(main), QStringList{file});
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), Menu::File::Login));
    // A new database's first start sets its last backup; the first start on the machine its last
    // update offer: nothing is asked.
    EXPECT_EQ(script().messages(), QStringList());
}

// The main window noting, at each paint of its menu bar, whether the bar offered the Web Browser.
class PaintNotingMain : public QuietMain {
public:
    explicit PaintNotingMain(Workspace& workspace) : QuietMain(workspace) { menuBar()->installEventFilter(this); }
    QList<bool> webAtPaints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menuBar() && event->type() == QEvent::Paint)
            webAtPaints << menuItem(QStringLiteral("mnuInternet"))->isEnabled();
        return QuietMain::eventFilter(watched, event);
    }
};

TEST_F(MainStartTest, TheMenuBarIsFirstDrawnWithTheMenusTheStartLeaves) {
    makeDatabase(QStringLiteral("Smith.mdb"), {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")},
                                               Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    session() = Session{};
    answerLogin(0);
    PaintNotingMain& main = startProgram<PaintNotingMain>();
    main.menuBar()->repaint();
    // Never a bar of disabled menus drawn behind the start's windows.
    ASSERT_FALSE(main.webAtPaints.isEmpty());
    EXPECT_EQ(main.webAtPaints, QList<bool>(main.webAtPaints.size(), true));
}

TEST_F(MainStartTest, TheRecentListKeepsFiveAndReopensFromIt) {
    QuietMain& main = startWithDataFolder();
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files.prepend(dataFolder() + QStringLiteral("/Family%1.mdb").arg(i));
        script().answerText(files.first());
        menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
        ASSERT_EQ(session().gDBPath, files.first());
    }
    EXPECT_EQ(recentItems(main), files.mid(0, 5));
    EXPECT_EQ(recordedDatabases(), files.mid(0, 5));

    // The fourth item opens its database, which becomes the newest.
    menu(QStringLiteral("mnuLastFile"), Menu::RecentFiles::Fourth);
    EXPECT_EQ(session().gDBPath, files.at(3));
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(recentItems(main).first(), files.at(3));
    EXPECT_EQ(recentItems(main).size(), 5);
}

TEST_F(MainStartTest, AFailedOpenKeepsTheCurrentDatabaseAndSwimmer) {
    const QString current = makeDatabase(QStringLiteral("Smith.mdb"), {Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    session() = Session{};
    QuietMain& main = startProgram<QuietMain>();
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
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    const Session& s = session();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, current);
    EXPECT_EQ(s.gDB->path(), current);
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Anna Smith"));
    EXPECT_NE(workspace().currentSwimmer(), 0);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(recordedDatabases(), QStringList{current});

    // A cancelled chooser changes nothing either.
    script().clear();
    script().answerCancel();
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    EXPECT_EQ(s.gDB->path(), current);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(script().messages(), QStringList());

    // A recent item whose file is gone: a new database opened, the current one reopened from the
    // list, then the new one's file removed.
    const QString gone = dataFolder() + QStringLiteral("/Gone.mdb");
    script().answerText(gone);
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    ASSERT_EQ(s.gDBPath, gone);
    menu(QStringLiteral("mnuLastFile"), Menu::RecentFiles::Second);
    ASSERT_EQ(s.gDB->path(), current);
    ASSERT_EQ(recentItems(main), (QStringList{current, gone}));
    QFile::remove(gone);
    script().clear();
    menu(QStringLiteral("mnuLastFile"), Menu::RecentFiles::Second);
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
    session() = Session{};
    answerLogin(1);
    QuietMain& main = startProgram<QuietMain>();
    const qint32 swimmer = workspace().currentSwimmer();
    ASSERT_NE(swimmer, 0);
    ASSERT_TRUE(usable(main, QStringLiteral("mnuFile"), Menu::File::Login));

    QtPrompt boxes;
    setPrompt(&boxes);
    QStringList shown;
    const auto press = [&shown](QWidget* box, const QString& button) {
        shown << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == button) return click(b);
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
    onNextModal([&](QWidget* question) {
        onNextModal([&](QWidget* done) { press(done, QStringLiteral("OK")); });
        press(question, QStringLiteral("Yes"));
    });
    menu(QStringLiteral("mnuFile"), Menu::File::RepairCompactDatabase);
    cancelModalWaits();
    setPrompt(&script());

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), QStringLiteral("Database Optimization Completed."));
    EXPECT_FALSE(focusBack.isActive()) << "the main window was not activated while the file was closed";
    ASSERT_TRUE(workspace().isOpen());
    EXPECT_EQ(workspace().currentSwimmer(), swimmer);
    EXPECT_TRUE(usable(main, QStringLiteral("mnuFile"), Menu::File::Login));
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
    session() = Session{};
    QuietMain& main = startProgram<QuietMain>();
    EXPECT_TRUE(kvrtest::startFinished(main));
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, QString());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("No Database Open"));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
}

// ---------------------------------------------------------------------------------------------
// Exit

class ExitTest : public MainStartTest {
protected:
    QuietMain& start(const QList<Swimmer>& swimmers) {
        m_file = makeDatabase(QStringLiteral("Smith.mdb"), swimmers);
        session() = Session{};
        if (swimmers.size() > 1) answerLogin(0);
        QuietMain& main = startProgram<QuietMain>();
        QObject::connect(&main, &frmMDI::programEnded, [this] { ++m_ended; });
        script().clear();
        return main;
    }
    // File > Exit with the exit window answered by a click on its option (-1 for none), then on its
    // button; or, with button -1, by its close box.
    void exitWith(int option, int button) {
        kvrtest::expectModal(
            [option, button](QWidget* exit) {
                if (option >= 0) click(find<QAbstractButton>(exit, QStringLiteral("optExit(%1)").arg(option)));
                if (button >= 0)
                    click(find<QAbstractButton>(exit, QStringLiteral("cmdSave(%1)").arg(button)));
                else
                    exit->close();
            },
            QStringLiteral("frmExit"));
        menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    }
    QString m_file;
    int m_ended = 0;
};

TEST_F(ExitTest, OneSwimmerIsAskedAndNoKeepsEverything) {
    QuietMain& main = start({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    script().answer(MsgResult::No);
    menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Exit Orvane's KVR ENCORE?"));
    EXPECT_EQ(script().last().title, QStringLiteral("Orvane's KVR ENCORE"));
    EXPECT_EQ(script().last().style, mb::YesNo);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
    EXPECT_EQ(m_ended, 0);

    script().answer(MsgResult::Yes);
    menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_ended, 1);
    const Session& s = session();
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_FALSE(s.gDB);
    EXPECT_FALSE(s.gReportsDB);
    EXPECT_EQ(recordedDatabases(), QStringList{m_file});
}

TEST_F(ExitTest, SeveralSwimmersGetTheExitWindow) {
    QuietMain& main = start({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")},
                             Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    ASSERT_EQ(workspace().swimmer().name, QStringLiteral("Anna Smith"));

    // Cancel: the program keeps running.
    kvrtest::expectModal(
        [](QWidget* exit) {
            EXPECT_EQ(exit->windowTitle(), QStringLiteral("Exit KVR"));
            EXPECT_TRUE(find<QAbstractButton>(exit, QStringLiteral("optExit(0)"))->isChecked());
            EXPECT_EQ(find<QAbstractButton>(exit, QStringLiteral("optExit(1)"))->text(), QStringLiteral("Switch User"));
            click(find<QAbstractButton>(exit, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmExit"));
    menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(m_ended, 0);

    // Switch User: the swimmer choice, and the caption of the new swimmer.
    answerLogin(1);
    exitWith(1, 0);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Bo Smith"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Bo Smith"));
    EXPECT_EQ(m_ended, 0);

    // OK with "Exit KVR-E": the program ends without a further question.
    exitWith(-1, 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(ExitTest, TheSampleDatabaseIsNotRecordedAndItsCopyIsDeleted) {
    QuietMain& main = start({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}});
    openDemo();
    const QString demo = AppPaths::programFile(QStringLiteral("DEMO.MDB"));
    ASSERT_TRUE(QFileInfo::exists(demo));
    // Nothing recorded yet at the start of this run: only the sample was open.
    {
        auto sys = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
        sys->execute(QStringLiteral("DELETE FROM Settings"));
        sys->close();
    }
    script().clear();
    // The sample's swimmers get the exit window; its OK exits.
    kvrtest::expectModal([](QWidget* exit) { click(find<QAbstractButton>(exit, QStringLiteral("cmdSave(0)"))); },
                         QStringLiteral("frmExit"));
    main.close();
    EXPECT_FALSE(QFileInfo::exists(demo));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Changes to the KVR-E Demo Database have not beed saved.")});
    EXPECT_EQ(recordedDatabases(), QStringList());
    EXPECT_EQ(m_ended, 1);
}

// Each option with each button of the exit window; the close box cancels.
TEST_F(ExitTest, ExitWindowButtons) {
    QuietMain& main = start({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")},
                             Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    enum Outcome { Stays, ChoosesSwimmer, Ends };
    struct Case {
        int option;
        int button; // -1: the close box
        Outcome outcome;
    };
    // The close box cancels, as Cancel does; Cancel keeps the window with its choice.
    for (const Case c : {Case{-1, -1, Stays}, Case{0, 1, Stays}, Case{-1, -1, Stays}, Case{1, 1, Stays},
                         Case{1, 0, ChoosesSwimmer}, Case{0, 0, Ends}}) {
        bool chosen = false;
        if (c.outcome == ChoosesSwimmer)
            kvrtest::expectModal(
                [&chosen](QWidget* login) {
                    chosen = true;
                    pickSwimmer(login, 1);
                },
                QStringLiteral("frmLogin"));
        exitWith(c.option, c.button);
        EXPECT_EQ(chosen, c.outcome == ChoosesSwimmer) << c.option << " " << c.button;
        EXPECT_EQ(main.isVisible(), c.outcome != Ends) << c.option << " " << c.button;
        EXPECT_EQ(m_ended, c.outcome == Ends ? 1 : 0) << c.option << " " << c.button;
    }
}

} // namespace
