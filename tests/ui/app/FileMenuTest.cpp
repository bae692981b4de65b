/*
 * Checks File menu commands on two levels. FileMenuTest calls the kvr::FileMenu functions directly
 * and passes in callbacks, some of which count their calls, so no main window or outside program
 * is needed. ProgramEndTest runs commands from the menu of a shown main window and watches
 * programEnded close it. In both, script() holds the answers to coming questions and records the
 * messages, so answers are queued before a command runs and the records are read after it.
 */
#include "ui/app/FileMenu.h"
#include "support/SessionDatabase.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/session/RecentDatabases.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/TestEnv.h"
#include "support/WindowTest.h"
#include "support/SigningKeys.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"
#include "ui/backup/frmRestore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

using kvr::MsgResult;
using kvrtest::script;

class FileMenuTest : public kvrtest::TempHomeTest {
protected:
    // The database is closed before the base class does its own tear-down, because its file lies
    // in the test's temporary home. Tests that opened no database pass through here too.
    void TearDown() override {
        kvrtest::closeUserDatabase(workspace().session());
        kvrtest::TempHomeTest::TearDown();
    }
};

const QString kRepairQuestion = QStringLiteral(
    "You should do a backup before the optimize/repair operation.\rDo you still want to optimize/repair?\r");

TEST_F(FileMenuTest, RepairAsksFirstAndNoChangesNothing) {
    const QString file = path(QStringLiteral("Family.mdb"));
    ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), file));
    script().answer(MsgResult::No);
    // RepairCompactDatabase returns false for a No as well as for a failure, so this count tells
    // them apart: 0 here, 1 in the failed repair below.
    int openNew = 0;

    EXPECT_FALSE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));

    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, kRepairQuestion);
    EXPECT_EQ(script().last().title, QStringLiteral("Repair/Optimize Database"));
    EXPECT_EQ(script().last().style, kvr::mb::YesNo);
    EXPECT_EQ(openNew, 0);
    EXPECT_TRUE(workspace().session().gDBOpen);
}

TEST_F(FileMenuTest, RepairYesRepairsAndNeedsNoOtherDatabase) {
    ASSERT_TRUE(kvr::AppPaths::installProgramFiles());
    ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("Family.mdb"))));
    script().answer(MsgResult::Yes);
    int openNew = 0;

    EXPECT_TRUE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));

    EXPECT_EQ(script().messages(),
              (QStringList{kRepairQuestion, QStringLiteral("Database Optimization Completed.")}));
    EXPECT_EQ(openNew, 0);
    EXPECT_TRUE(workspace().session().gDBOpen);
}

// With no database open the repair fails after the Yes, and the callback is called once to lead on
// to another database.
TEST_F(FileMenuTest, FailedRepairWithoutADatabaseLeadsToOpenNew) {
    script().answer(MsgResult::Yes);
    int openNew = 0;
    EXPECT_FALSE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));
    EXPECT_EQ(openNew, 1);
}

TEST_F(FileMenuTest, InstallMobileMessages) {
    int starts = 0;
    // Counts the starts and reports failure, so it serves both the case that must not reach it and
    // the case where starting fails.
    const auto failing = [&](const QString&) {
        ++starts;
        return false;
    };
    kvr::FileMenu::InstallMobile(failing);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral(
                                       "Installation file for KVR-E Mobile was not found.\rPlease contact Orvane support.")});
    EXPECT_EQ(starts, 0);

    // An empty file is enough, since the callbacks never run it; its presence alone moves the
    // command on from the first message to the second.
    QFile installer(kvr::FileMenu::MobileInstallerPath());
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();
    script().clear();
    kvr::FileMenu::InstallMobile(failing);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral(
                                       "Could not execute the Mobile install program.\rPlease contact Orvane support.")});
    script().clear();
    kvr::FileMenu::InstallMobile([](const QString&) { return true; });
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(FileMenuTest, UpdateCheckAfterAReportAsksToExitAndNeverInstalls) {
    int exits = 0;
    // Answers like an exit that was called off: the program goes on, and the update check must
    // still return false.
    const auto exitCancelled = [&] {
        ++exits;
        return false;
    };
    EXPECT_TRUE(kvr::FileMenu::UpdateCheck(workspace().session(), exitCancelled));
    EXPECT_TRUE(script().calls().isEmpty());

    workspace().session().gReportsChecked = true;
    // The flag stays set through both passes. No returns without calling the exit and Yes calls it
    // once, which gives the total of 1 below.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        script().clear();
        script().answer(answer);
        EXPECT_FALSE(kvr::FileMenu::UpdateCheck(workspace().session(), exitCancelled));
        EXPECT_EQ(script().last().text,
                  QStringLiteral("You must Exit and Restart KVR-E before Installing the Maintenance Update.\r"
                                 "Would you like to Exit KVR-E now ?"));
        EXPECT_EQ(script().last().style, kvr::mb::YesNo);
    }
    EXPECT_EQ(exits, 1);
}

// The ends of the program that skip the exit road: the main window, once the program has ended,
// closes as the application closes it, without a question and without a second shutdown.
class ProgramEndTest : public kvrtest::WindowTest {
protected:
    const QString kExitQuestion = QStringLiteral("Exit Orvane's KVR ENCORE?");

    void SetUp() override {
        kvrtest::WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        // As the program's start wires it: the end closes the application's windows.
        QObject::connect(&main(), &kvr::frmMDI::programEnded, qApp, [this] {
            // The connection is queued, so this runs from the event loop and not inside the
            // emitting code; the tests call settle() before they read the count. A second shutdown
            // would make it 2.
            ++m_ended;
            QApplication::closeAllWindows();
        }, Qt::QueuedConnection);
        script().clear();
    }
    // A missing folder is made and an old file is replaced. A failed ASSERT leaves only this
    // function, so the calling test runs on with the failure recorded.
    static void write(const QString& file, const QByteArray& data) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        // The marker tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The databases the system database records, with their dates.
    static QStringList recorded() {
        auto sys = kvr::db::Database::open(kvr::AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")),
                                           kvr::db::OpenMode::Shared);
        // Each row becomes "name|date" in name order, so two lists are equal only when the
        // databases and their dates are unchanged.
        QStringList rows;
        for (kvr::db::RowSet r = sys->openRowSet(QStringLiteral("SELECT FullName, Date FROM Settings ORDER BY FullName"));
             !r.eof(); r.moveNext())
            rows << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
        return rows;
    }
    int m_ended = 0;
};

TEST_F(ProgramEndTest, AnInstalledUpdateEndsTheProgramWithoutTheExitQuestion) {
    // The test's own maker signs the update and is the one the install checks.
    const kvr::update::SigningKey key = kvrtest::newSigningKey();
    const kvr::update::UpdateTargets targets{programFolder(), path(QStringLiteral("bin")), QStringLiteral("KVR-E"),
                                             key.publicKey};
    write(path(QStringLiteral("bin/KVR-E")), "old program");
    write(path(QStringLiteral("src/prog")), "new program");
    const QString zip = path(QStringLiteral("dl/KVR-EUP.zip"));
    QDir().mkpath(path(QStringLiteral("dl")));
    ASSERT_TRUE(kvr::update::BuildUpdateArchive(zip, {{path(QStringLiteral("src/prog")), kvr::update::kProgramMember}},
                                                QStringLiteral("2.2Aa"), QDate(2026, 12, 1), key)
                    .ok());
    // The scripted text gives the command its archive path. This answer, the targets and the
    // window handler must all be in place before the menu call that starts the install.
    script().answerText(zip);
    // The install goes to the test's folders, not beside the test program.
    installUpdatesInto(targets);
    onNextModal(
        [&](QWidget* window) {
            click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
        },
        QStringLiteral("frmRestore"));
    menu(QStringLiteral("mnuFile"), kvr::Menu::File::InstallUpdate);
    settle();
    EXPECT_TRUE(script().messages().contains(QStringLiteral("KVR-E 2.2Aa has been installed.\rStart KVR-E again to use it.")))
        << script().messages().join('|').toStdString();
    EXPECT_EQ(read(path(QStringLiteral("bin/KVR-E"))), "new program");
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(script().messages().contains(kExitQuestion));
    EXPECT_FALSE(main().isVisible());
}

TEST_F(ProgramEndTest, ConvertEndsAtOnceWithoutTheExitQuestionAndRecordsNothing) {
    // Takes the place of the real opener, so nothing is launched: one name resolves to the test's
    // file, other names to an empty path, and starts are listed and reported as successful.
    struct Converter : kvr::LinkOpener {
        QString program;
        QStringList started;
        bool open(const QUrl&) override { return true; }
        QString programPath(const QString& name) const override {
            return name == QLatin1String("KVR-ECONVERT") ? program : QString();
        }
        bool startProgram(const QString& file) override {
            started << file;
            return true;
        }
    } converter;
    converter.program = path(QStringLiteral("bin/KVR-ECONVERT"));
    write(converter.program, "#!/bin/sh\n");
    // A newly written file has no execute right on Unix, so the owner's is added to the rights it
    // already has.
    QFile::setPermissions(converter.program, QFile::permissions(converter.program) | QFileDevice::ExeOwner);
    openLinksWith(&converter);
    // Taken before the command, so the last check can show that this ending adds no database and
    // changes no date.
    const QStringList before = recorded();
    menu(QStringLiteral("mnuFile"), kvr::Menu::File::Convert);
    settle();
    // converter is a local of this test, so the opener is reset before it goes out of scope.
    openLinksWith(nullptr);
    EXPECT_EQ(converter.started, QStringList{converter.program});
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(script().messages().contains(kExitQuestion)) << script().messages().join('|').toStdString();
    EXPECT_FALSE(main().isVisible());
    EXPECT_EQ(recorded(), before);
}

} // namespace
