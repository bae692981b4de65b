/*
 * Checks how the program's own database file is created, completed, reopened and refused by
 * OpenSystemDB. A successful open leaves the database in the session's gSysDB, which the tests
 * read through sysDb(), so that helper may be used only after the open has succeeded. Several
 * tests prepare the file in the program folder beforehand, to show what an existing file keeps and
 * what is added to it. File locks are probed from a second open of the same file.
 */
#include "core/schema/SchemaSupport.h"
#include "core/schema/SystemDatabase.h"

#include "SchemaTestSupport.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kvr;
using namespace schematest;

namespace {

class SystemDatabaseTest : public kvrtest::TempHomeTest {
protected:
    QString sysFile() const { return programFolder() + QStringLiteral("/KVR-Esys.mdb"); }
    QStringList programEntries() const { return QDir(programFolder()).entryList(QDir::Files); }
    db::Database& sysDb() { return *session().gSysDB; }
    // Whether another open of the file (as another process makes) gets a lock of that kind now.
    static bool lockable(const QString& path, int kind) {
        // A flock lock belongs to one open of a file and not to the process, so a fresh descriptor
        // conflicts with the program's own lock just as another process would.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // LOCK_NB makes a refused lock return at once; without it the probe would wait for a lock
        // that this same thread holds.
        const bool got = fd >= 0 && ::flock(fd, kind | LOCK_NB) == 0;
        // Closing the descriptor also drops a lock the probe was given, so one probe cannot
        // disturb the next.
        if (fd >= 0) ::close(fd);
        return got;
    }
};

TEST_F(SystemDatabaseTest, TheFirstStartCreatesTheFileWithBothTablesEmpty) {
    // The same date is expected further down as the default of LastUpdate in Reminders.
    session().gNoDate = QDate(1899, 12, 30); // no user database opened yet
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    ASSERT_TRUE(session().gSysDB && session().gSysDB->isOpen());
    // Another copy of the program may open it too: this one's lock on the file is a shared one.
    EXPECT_TRUE(lockable(sysFile(), LOCK_SH));
    // The two probes together identify a shared lock: with no lock both would succeed, and with an
    // exclusive one neither would.
    EXPECT_FALSE(lockable(sysFile(), LOCK_EX));
    // The filter matches part of a name, so a side file named after the database would show up
    // here as well.
    EXPECT_EQ(programEntries().filter(QStringLiteral("KVR-Esys"), Qt::CaseInsensitive),
              QStringList({"KVR-Esys.mdb"}));

    EXPECT_EQ(layoutOf(sysDb(), QStringLiteral("Settings")),
              tokens("FullName:T80 ShortName:T20 StandardFile:T8 Date:DT"));
    EXPECT_EQ(layoutOf(sysDb(), QStringLiteral("Reminders")), tokens("LastUpdate:DT"));
    EXPECT_EQ(layoutOf(sysDb(), QStringLiteral("Installation")), tokens("UserName:T45"));
    EXPECT_EQ(rowCount(sysDb(), QStringLiteral("Installation")), 0);
    for (const db::FieldDef& f : sysDb().tableDef(QStringLiteral("Settings")).fields)
        if (f.type == db::FieldType::Text) {
            EXPECT_TRUE(f.allowZeroLength) << f.name.toStdString();
        }
    EXPECT_EQ(sysDb().tableDef(QStringLiteral("Reminders")).fields.at(0).defaultValue.toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(rowCount(sysDb(), QStringLiteral("Settings")), 0);
    EXPECT_EQ(rowCount(sysDb(), QStringLiteral("Reminders")), 0);

    // TableExists wants the name in upper case. The stored spelling "Settings" is not found,
    // although the table is there.
    EXPECT_TRUE(basSetup::TableExists(*session().gSysDB, QStringLiteral("SETTINGS")));
    EXPECT_FALSE(basSetup::TableExists(*session().gSysDB, QStringLiteral("Settings")));
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(SystemDatabaseTest, AFileLackingRemindersGetsOnlyThat) {
    {
        // The file gets another letter case and only the Settings table, so the open has to find
        // it by a caseless match and then add what is missing.
        auto file = db::Database::create(programFolder() + QStringLiteral("/kvr-esys.MDB"));
        file->createTable(schema::settingsTableDef());
        addRow(*file, QStringLiteral("Settings"), {{"FullName", "/data/Smith.mdb"}, {"ShortName", "Smith"}});
        file->close();
    }
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    // The file on disk is used whatever its letter case; no second one appears.
    EXPECT_EQ(programEntries().filter(QStringLiteral("KVR-Esys"), Qt::CaseInsensitive), QStringList({"kvr-esys.MDB"}));
    EXPECT_TRUE(sysDb().tableExists(QStringLiteral("Reminders")));
    // The row written before the open is still there, so Settings was not rebuilt along with the
    // missing table.
    EXPECT_EQ(rowCount(sysDb(), QStringLiteral("Settings")), 1);
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(SystemDatabaseTest, AnExistingCompleteFileIsOpenedAsItIs) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    addRow(sysDb(), QStringLiteral("Reminders"), {{"LastUpdate", QDate(2024, 1, 2)}});
    // Dropping the session's handle makes the second call open the file again, so the row counted
    // below comes from disk.
    session().gSysDB.reset();
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    EXPECT_EQ(upperNames(sysDb().tableNames()), upperNames({"Settings", "Reminders", "Installation"}));
    EXPECT_EQ(rowCount(sysDb(), QStringLiteral("Reminders")), 1);
}

TEST_F(SystemDatabaseTest, SettingsFieldWidthsAreKept) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    // The widths are tested just past the limit, 81 characters for 80 and 9 for 8. The last case
    // then shows that exactly 80 characters and empty texts are accepted.
    EXPECT_EQ(errorOf([&] { addRow(sysDb(), QStringLiteral("Settings"), {{"FullName", QString(81, 'p')}}); }),
              err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { addRow(sysDb(), QStringLiteral("Settings"), {{"StandardFile", QString(9, 's')}}); }),
              err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] {
                  addRow(sysDb(), QStringLiteral("Settings"),
                         {{"FullName", QString(80, 'p')}, {"ShortName", ""}, {"StandardFile", ""}});
              }),
              0);
}

TEST_F(SystemDatabaseTest, AnUnreadableFileIsReportedAndReleased) {
    QFile file(sysFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is not a database, so the open fails on a file that does exist and cannot take
    // the path that creates a new one.
    file.write(QByteArray(4096, 'x'));
    file.close();

    EXPECT_FALSE(basSetup::OpenSystemDB(session()));
    // After a failed open the session must hold no database, so that a later test of gSysDB does
    // not take it for usable.
    EXPECT_FALSE(session().gSysDB);
    ASSERT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_FALSE(kvrtest::script().last().text.isEmpty());
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
}

} // namespace
