#include "BackupTestSupport.h"
#include "core/services/RestoreArchive.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UnzipArchive.h"
#include "support/OverlappingArchive.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

using namespace kvr;
using namespace backuptest;

namespace {

// A small disk of its own (a tmpfs), where the machine lets the test mount one.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : m_folder(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::geteuid() == 0 &&
                    ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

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

    // A database member of 400 KB: the header the restore checks, then data.
    QByteArray member("SQLite format 3\0", 16);
    member += QByteArray(400 * 1024, 'x');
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

// An archive whose members share one packed stream is refused by Unzip and by Restore before
// anything is written.
TEST_F(ArchiveRefusalTest, MembersSharingTheirDataAreRefusedByUnzipAndRestore) {
    const QString zip = path(QStringLiteral("Backups/shared.zip"));
    QDir().mkpath(path(QStringLiteral("Backups")));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 40));

    const QString unzipped = path(QStringLiteral("ZIPTemp"));
    EXPECT_FALSE(backup::UnZIPFile(zip, zip, unzipped));
    ASSERT_FALSE(kvrtest::script().messages().isEmpty());
    EXPECT_TRUE(kvrtest::script().messages().last().startsWith(QStringLiteral("There was an error Unzipping the file.  Error: ")));
    EXPECT_TRUE(kvrtest::script().messages().last().contains(QStringLiteral("share their packed data")));
    EXPECT_TRUE(QDir(unzipped).entryList(QDir::Files | QDir::Hidden).isEmpty());

    kvrtest::script().clear();
    EXPECT_FALSE(backup::GetZipComments(zip).has_value());
    const backup::RestorePlan plan{zip, QStringLiteral("A00.PX2"), backup::RestoreOption::ToSelectedFolder,
                                   path(QStringLiteral("Chosen")), QStringLiteral("A00"), false};
    EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), plan));
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/KVR-ETemp/restore")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Chosen/A00.PX2"))));
}

} // namespace
