#include "BackupTestSupport.h"
#include "core/services/BackupArchive.h"
#include "core/services/RestoreArchive.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UnzipArchive.h"
#include "core/interchange/import/ImportLines.h"
#include "support/OverlappingArchive.h"
#include "support/SmallDisk.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace kvr;
using namespace backuptest;

namespace {

using kvrtest::SmallDisk;

class ArchiveRefusalTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        makeDatabase(path(QStringLiteral("KVR-E-Data/Family.mdb")), QStringLiteral("open"));
        ASSERT_TRUE(workspace().openDatabase(path(QStringLiteral("KVR-E-Data/Family.mdb"))));
        kvrtest::script().clear();
    }
};

// A restore whose database does not fit the chosen disk says that the disk is full, and leaves the
// disk as it was. The disk fills part way through a block of the copy (a short write).
TEST_F(ArchiveRefusalTest, AFullDiskIsNamedAsTheCause) {
    const QString chosen = path(QStringLiteral("Small"));
    SmallDisk disk(chosen, 100 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "a small disk cannot be mounted here";

    // A sound database member of more than 400 KB (the restore checks the database before it copies it).
    const QString source = path(QStringLiteral("src/Kill.mdb"));
    makeDatabase(source, QStringLiteral("big"));
    {
        const auto d = db::Database::open(source);
        db::Transaction transaction(*d);
        for (int i = 0; i < 2000; ++i)
            d->execute(QStringLiteral("INSERT INTO JOURNAL (JDate, Subject, Comment) VALUES (?, ?, ?)"),
                       {QDate(2024, 1, 1), QStringLiteral("row %1").arg(i), QString(250, QLatin1Char('x'))});
        transaction.commit();
        d->close();
    }
    const QByteArray member = readFile(source);
    ASSERT_GT(member.size(), 400 * 1024);
    const QString zip = path(QStringLiteral("Backups/KVR-EBkupFamily-01.zip"));
    craftArchive(zip, {{"Kill.mdb", member}}, backup::BackupZipComment(QStringLiteral("weekly")).toUtf8());

    const backup::RestorePlan plan{zip, QStringLiteral("Kill.mdb"), backup::RestoreOption::ToSelectedFolder, chosen,
                                   QStringLiteral("Kill"), false};
    EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), plan));
    const QStringList messages = kvrtest::script().messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("There was an error restoring the database: Not enough space on disk: ") +
                                   chosen + QStringLiteral("/Kill.mdb\rRestore Canceled."));
    EXPECT_TRUE(QDir(chosen).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A backup into a folder that cannot be written says so in the backup's error text, before the
// database is closed; a full disk is named by the free-space check. Neither asks for a disk.
TEST_F(ArchiveRefusalTest, AReadOnlyFolderOrAFullDiskIsNamedAsTheCause) {
    const QString readOnly = path(QStringLiteral("ReadOnly"));
    SmallDisk locked(readOnly, 64 * 1024, true);
    QString reason = QStringLiteral("Read-only file system");
    if (!locked.mounted()) {
        if (::geteuid() == 0) GTEST_SKIP() << "a read-only disk cannot be mounted here";
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        reason = QStringLiteral("Permission denied");
    }
    kvrtest::script().answer(MsgResult::No);
    EXPECT_FALSE(backup::BackupRVDatabase(workspace(), readOnly, QStringLiteral("weekly")).done);
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("There was an error creating the backup file.  Error: The folder ") +
                           readOnly + QStringLiteral(" cannot be written (") + reason + QStringLiteral(").")}));
    EXPECT_TRUE(workspace().isOpen());

    const QString full = path(QStringLiteral("Full"));
    SmallDisk disk(full, 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "a small disk cannot be mounted here";
    {
        QFile filler(full + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes).answer(MsgResult::No);
    EXPECT_FALSE(backup::BackupRVDatabase(workspace(), full, QStringLiteral("weekly")).done);
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("Backup Family to:\r") + full,
                           QStringLiteral("Backup can not be executed as specified.  Not Enough disk space on: ") +
                               full,
                           QStringLiteral("Backup cancelled.")}));
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

// An archive whose members share one packed stream is refused by Unzip and by Restore before
// anything is written.
TEST_F(ArchiveRefusalTest, MembersSharingTheirDataAreRefusedByUnzipAndRestore) {
    const QString zip = path(QStringLiteral("Backups/shared.zip"));
    QDir().mkpath(path(QStringLiteral("Backups")));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 40));

    const QString unzipped = path(QStringLiteral("ZIPTemp"));
    EXPECT_FALSE(backup::UnZIPFile(zip, zip, unzipped));
    ASSERT_FALSE(kvrtest::script().messages().isEmpty());
    EXPECT_TRUE(kvrtest::script().messages().last().startsWith(
        QStringLiteral("There was an error Unzipping the file.  Error: ")));
    EXPECT_TRUE(kvrtest::script().messages().last().contains(QStringLiteral("share their packed data")));
    EXPECT_TRUE(QDir(unzipped).entryList(QDir::Files | QDir::Hidden).isEmpty());

    kvrtest::script().clear();
    EXPECT_FALSE(backup::GetZipComments(zip).has_value());
    const backup::RestorePlan plan{zip, QStringLiteral("A00.PX2"), backup::RestoreOption::ToSelectedFolder,
                                   path(QStringLiteral("Chosen")), QStringLiteral("A00"), false};
    EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), plan));
    EXPECT_TRUE(
        QDir(programFolder() + QStringLiteral("/KVR-ETemp/restore")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Chosen/A00.PX2"))));
}

// Archives made to fill the disk are refused by Unzip File, the results import and Restore before
// anything is written: 65,535 members over one packed stream whose end record states 0xffff without
// a Zip64 record, and 400 members of 1,000,000 packed zero bytes (432 KB that unpack to 400 MB).
TEST_F(ArchiveRefusalTest, ArchivesMadeToFillTheDiskAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* label;
        std::function<bool(const QString&)> write;
        QString member; // the member a restore asks for
        QString inText;
    };
    const QList<Case> cases = {
        {"65,535 members over one stream",
         [](const QString& p) { return kvrtest::writeOverlappingArchive(p, 65535, 400, 5); },
         QStringLiteral("A00000.PX2"), QStringLiteral("share their packed data")},
        {"400 members of packed zeros", [](const QString& p) { return kvrtest::writePackedZerosArchive(p, 400); },
         QStringLiteral("B000.PX2"), QStringLiteral("made to fill the disk")},
    };
    const auto nothingIn = [](const QString& folder) {
        return QDir(folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::AllDirs | QDir::NoDotAndDotDot)
            .isEmpty();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString zip = path(QStringLiteral("Backups/fill.zip"));
        QDir().mkpath(path(QStringLiteral("Backups")));
        ASSERT_TRUE(c.write(zip));
        kvrtest::script().clear();

        // Unzip File into its emptied folder.
        const QString unzipped = path(QStringLiteral("ZIPTemp"));
        QDir().mkpath(unzipped);
        EXPECT_FALSE(backup::UnZIPFile(zip, zip, unzipped));
        const QString message = kvrtest::script().messages().value(0);
        EXPECT_TRUE(message.startsWith(QStringLiteral("There was an error Unzipping the file.  Error: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.inText)) << message.toStdString();
        EXPECT_TRUE(nothingIn(unzipped));

        // The results import of an archive.
        const QString work = path(QStringLiteral("ImportWork"));
        QString problem;
        EXPECT_TRUE(import::extractImportArchive(zip, work, &problem).isEmpty());
        EXPECT_TRUE(problem.contains(c.inText)) << problem.toStdString();
        EXPECT_TRUE(nothingIn(work));

        // Restore into a chosen folder.
        kvrtest::script().clear();
        const backup::RestorePlan plan{zip,
                                       c.member,
                                       backup::RestoreOption::ToSelectedFolder,
                                       path(QStringLiteral("Chosen")),
                                       QStringLiteral("Filled"),
                                       false};
        EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), plan));
        const QString restore = kvrtest::script().messages().value(0);
        EXPECT_TRUE(restore.startsWith(QStringLiteral("There was an error extracting the backup file.  Error: ")))
            << restore.toStdString();
        EXPECT_TRUE(restore.contains(c.inText)) << restore.toStdString();
        EXPECT_TRUE(nothingIn(programFolder() + QStringLiteral("/KVR-ETemp/restore")));
        EXPECT_TRUE(nothingIn(path(QStringLiteral("Chosen"))));
    }
}

} // namespace
