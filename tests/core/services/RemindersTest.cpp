/*
 * Tests the backup and the update reminder with a fixed date passed in as today. The backup tests
 * open a database through the workspace, set Options.LastBackup and gBackupCheck, and look at the
 * archive, the messages, the busy calls and the stored date that follow. The update tests work on
 * the Reminders table of the system database and count how often the update page is shown. Both
 * reminders fall due only when more days have passed than the session's check value, so the tests
 * sit on both sides of that border.
 */
#include "core/session/DatabaseSession.h"
#include "support/SessionDatabase.h"
#include "core/services/Reminders.h"
#include "core/services/SampleDatabase.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/UserTables.h"
#include "platform/archive/ZipReader.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace kvr;

namespace {

const QDate kToday(2024, 3, 15);

// --- Backup reminder ---

class BackupReminderTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        // The folder has to exist before the database file can be created in it.
        QDir().mkpath(dataDir());
        // A new database opened through the workspace as the program opens it at start.
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), dbPath()));
        sessions::LoadDatabaseSettings(session());
        // Set after LoadDatabaseSettings(), which would otherwise replace it with the stored
        // value.
        session().gBackupCheck = 7;
        kvrtest::script().clear();
    }
    QString dataDir() const { return path(QStringLiteral("KVR-E-Data")); }
    QString dbPath() const { return dataDir() + QStringLiteral("/Family.mdb"); }
    QString firstArchive() const { return dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip"); }

    void setLastBackup(const QVariant& value) {
        // An empty QVariant is stored as null, which is how the tests make a missing date.
        session().gDB->execute(QStringLiteral("UPDATE Options SET LastBackup = ?"), {value});
    }
    QVariant lastBackup() { return session().gDB->scalar(QStringLiteral("SELECT LastBackup FROM Options")); }

    // Runs the reminder, recording the main window's busy calls.
    bool run() {
        reminders::BackupReminderHooks hooks;
        // The list keeps the order of the calls as well as their number, so a busy state that was
        // not ended would show.
        hooks.setBusy = [this](bool busy) { busyCalls << busy; };
        hooks.database.owner = &workspace();
        return reminders::CheckBackupReminder(session(), hooks, kToday);
    }

    QList<bool> busyCalls;
};

TEST_F(BackupReminderTest, SevenDaysWithACheckOfSevenDoesNothing) {
    // A gap equal to the check is not yet due: 7 days against 7. The next test adds the one day
    // that makes the difference.
    setLastBackup(kToday.addDays(-7));
    EXPECT_TRUE(run());
    EXPECT_FALSE(QFile::exists(firstArchive()));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_TRUE(busyCalls.isEmpty());
    EXPECT_EQ(lastBackup().toDate(), kToday.addDays(-7));
}

TEST_F(BackupReminderTest, EightDaysArchivesReopensAndStoresToday) {
    setLastBackup(kToday.addDays(-8));
    EXPECT_TRUE(run());

    archive::ZipReader reader(firstArchive());
    ASSERT_TRUE(reader.open().ok());
    // "KVRESilent Backup" is 17 characters long; whatever follows it in the archive comment is not
    // compared.
    EXPECT_EQ(reader.comment().left(17), QStringLiteral("KVRESilent Backup"));
    EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Automatic Backup Complete")}));
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));

    // Busy around the archive, and the database open again afterwards through the session.
    EXPECT_EQ(busyCalls, QList<bool>({true, false}));
    // Ends the test if the database was not opened again, because lastBackup() below reads through
    // gDB.
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, dbPath());
    EXPECT_EQ(lastBackup().toDate(), kToday);
    EXPECT_EQ(session().gBackupCheck, 7); // settings loaded again from the row
}

TEST_F(BackupReminderTest, AnEmptyLastBackupBecomesTodayWithoutAnArchive) {
    setLastBackup(QVariant());
    // With no date to count from the call returns false, whereas a backup that is not yet due and
    // one that was made both return true.
    EXPECT_FALSE(run());
    EXPECT_FALSE(QFile::exists(firstArchive()));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(lastBackup().toDate(), kToday);
}

TEST_F(BackupReminderTest, TheSampleDatabaseIsNeverArchivedNorWritten) {
    // The sample database opened from the menu in place of the family's, with its settings.
    ASSERT_TRUE(services::OpenDemoFromMenu(workspace(), {}));
    ASSERT_TRUE(session().gDemoOpen);
    sessions::LoadDatabaseSettings(session());
    session().gBackupCheck = 7;
    kvrtest::script().clear();
    // 30 days against a check of 7 is clearly overdue, so only the open sample database can
    // explain why nothing happens.
    setLastBackup(kToday.addDays(-30));
    EXPECT_TRUE(run());
    EXPECT_FALSE(QFile::exists(firstArchive()));
    // Nor beside the sample database, in the program folder.
    EXPECT_EQ(QDir(programFolder()).entryList({QStringLiteral("*.zip")}, QDir::Files), QStringList());
    EXPECT_EQ(lastBackup().toDate(), kToday.addDays(-30));

    // The missing date gives false as it does for a family database, but here it is not replaced
    // by today.
    setLastBackup(QVariant());
    EXPECT_FALSE(run());
    EXPECT_TRUE(lastBackup().isNull());
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(BackupReminderTest, AFailedArchiveIsReportedAndTheDateKept) {
    setLastBackup(kToday.addDays(-8));
    // A folder where the archive should go: the archive cannot be written.
    ASSERT_TRUE(QDir().mkpath(firstArchive()));

    // A failed archive still returns true, so the caller learns of it from the message and not
    // from the result.
    EXPECT_TRUE(run());

    const QStringList messages = kvrtest::script().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There was an error creating silent backup file.  Error: ")));
    EXPECT_FALSE(messages.contains(QStringLiteral("Automatic Backup Complete")));
    ASSERT_TRUE(session().gDBOpen);
    // The old date is what keeps the backup due: the gap is still eight days, so a later check
    // tries again.
    EXPECT_EQ(lastBackup().toDate(), kToday.addDays(-8));
}

// --- Update reminder ---

class UpdateReminderTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
        kvrtest::script().clear();
    }
    db::Database& sysDB() { return *session().gSysDB; }
    // Returns the dates of all rows, so a reminder that added a second row instead of replacing
    // the first would fail the comparisons.
    QList<QDate> lastUpdates() {
        QList<QDate> dates;
        db::RowSet rs = sysDB().openRowSet(QStringLiteral("SELECT LastUpdate FROM Reminders"));
        for (; !rs.eof(); rs.moveNext()) dates << rs.value(QStringLiteral("LastUpdate")).toDate();
        return dates;
    }
    void setLastUpdate(const QDate& day) {
        // Clearing the table first leaves exactly one row, whatever was stored before.
        sysDB().execute(QStringLiteral("DELETE FROM Reminders"));
        sysDB().execute(QStringLiteral("INSERT INTO Reminders (LastUpdate) VALUES (?)"), {day});
    }
    // Runs the reminder on the given day; counts the offers of the update page.
    bool run(const QDate& today) {
        return reminders::CheckUpdateReminder(session(), [this] { ++pagesShown; }, today);
    }
    int pagesShown = 0;
};

// The two parts are joined by a lone carriage return, without a line feed, and the test compares
// the whole text.
const QString kUpdateQuestion = QStringLiteral("Automatic Update Check") + QLatin1Char('\r') +
                                QStringLiteral("Do you want to check for new KVR-E Updates.");

TEST_F(UpdateReminderTest, ACheckOfZeroNeverAsksNorWrites) {
    session().gUpdateCheck = 0;
    // 400 days would be overdue under any other check value in these tests, so the zero alone
    // keeps the reminder quiet.
    setLastUpdate(kToday.addDays(-400));
    EXPECT_TRUE(run(kToday));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(lastUpdates(), QList<QDate>({kToday.addDays(-400)}));
}

TEST_F(UpdateReminderTest, AnEmptyTableGetsTodayWithoutAQuestion) {
    // Zero is tried as well because the first date is stored even when the reminder is switched
    // off.
    for (const quint8 check : {quint8(7), quint8(0)}) {
        sysDB().execute(QStringLiteral("DELETE FROM Reminders"));
        session().gUpdateCheck = check;
        EXPECT_TRUE(run(kToday));
        EXPECT_EQ(lastUpdates(), QList<QDate>({kToday})) << int(check);
    }
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(UpdateReminderTest, AnsweringNoStartsANewPeriod) {
    session().gUpdateCheck = 7;
    setLastUpdate(kToday.addDays(-10));
    // The answer is queued before the run, since the question is asked and answered inside it.
    kvrtest::script().answer(MsgResult::No);
    EXPECT_TRUE(run(kToday));
    EXPECT_EQ(kvrtest::script().messages(), QStringList({kUpdateQuestion}));
    EXPECT_EQ(kvrtest::script().last().style, mb::YesNo);
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(pagesShown, 0);
    // The date moves to today after a No as well, and the days below are counted from there.
    EXPECT_EQ(lastUpdates(), QList<QDate>({kToday}));

    // Seven days later nothing; eight days later the next offer.
    EXPECT_TRUE(run(kToday.addDays(7)));
    // This is still the question from the first run, as script() has not been cleared in between.
    EXPECT_EQ(kvrtest::script().messages().size(), 1);
    kvrtest::script().answer(MsgResult::Yes);
    EXPECT_TRUE(run(kToday.addDays(8)));
    EXPECT_EQ(kvrtest::script().messages().size(), 2);
    EXPECT_EQ(pagesShown, 1);
    EXPECT_EQ(lastUpdates(), QList<QDate>({kToday.addDays(8)}));
}

TEST_F(UpdateReminderTest, WithoutASystemDatabaseTheErrorReachesTheCaller) {
    // The database is closed and released before its file is removed, so that no open handle
    // stands in the way. With the file gone too, there is nothing left to open again.
    session().gSysDB->close();
    session().gSysDB.reset();
    ASSERT_TRUE(QFile::remove(programFolder() + QStringLiteral("/KVR-Esys.mdb")));
    session().gUpdateCheck = 7;
    // The failure has to arrive as an Error; a message to the user or a false result would not do.
    EXPECT_THROW(run(kToday), Error);
}

} // namespace
