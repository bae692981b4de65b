#include "platform/archive/ZipReader.h"
#include "support/OverlappingArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

using namespace kvr::archive;

namespace {

// An archive of 64 KB whose 40 members share one packed stream would unpack to 2.6 MB: it is
// refused before anything is written, whatever the operation asks of it.
TEST(ArchiveOverlap, MembersThatShareTheirBytesAreRefusedBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("shared.zip"));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 40));
    ASSERT_LT(QFileInfo(zip).size(), 80 * 1024);

    ZipReader reader(zip);
    const ArchiveResult opened = reader.open();
    EXPECT_EQ(opened.code, code::BadArchive);
    EXPECT_TRUE(opened.text.contains(QStringLiteral("share their packed data"))) << opened.text.toStdString();

    const QString folder = dir.filePath(QStringLiteral("out"));
    ZipReader again(zip);
    EXPECT_EQ(again.extract(folder).code, code::BadArchive);
    QByteArray bytes;
    EXPECT_EQ(again.readMember(QStringLiteral("A01.PX2"), 1 << 20, bytes).code, code::BadArchive);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // One copy of the same member is an ordinary archive.
    const QString single = dir.filePath(QStringLiteral("single.zip"));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(single, 1));
    ZipReader one(single);
    EXPECT_TRUE(one.extract(folder).ok());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("A00.PX2")});
}

// A member over the operation's own cap is refused before anything is written, and an extraction
// that fails part way removes the files it had written.
TEST(ArchiveOverlap, EachOperationsCapAndNothingLeftAfterAFailure) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("one.zip"));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 1, 4096));
    const QString folder = dir.filePath(QStringLiteral("out"));
    ZipReader reader(zip);
    ExtractLimits small;
    small.maxMemberBytes = 4095;
    reader.setLimits(small);
    EXPECT_EQ(reader.extract(folder).code, code::TooLarge);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A cancel in the second member: the first one written is removed again.
    const QString two = dir.filePath(QStringLiteral("two.zip"));
    {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(two).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(za, nullptr);
        static const QByteArray data(8192, 'x');
        for (const char* name : {"first.px2", "second.px2"})
            ASSERT_GE(zip_file_add(za, name, zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0), 0), 0);
        ASSERT_EQ(zip_close(za), 0);
    }
    ZipReader cancelled(two);
    cancelled.setProgressHandler([&](ProgressLevel, const QString& item, int, int& cancel) {
        if (item == QLatin1String("second.px2")) cancel = 1;
    });
    EXPECT_EQ(cancelled.extract(folder).code, code::Cancelled);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
