#include "platform/archive/ZipReader.h"
#include "support/OverlappingArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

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

// An end record that states 65,535 members (0xffff) without a Zip64 record is no reason to skip the
// check: the central directory itself decides. 65,535 members over one packed stream of 4,000
// bytes (3.7 MB that would unpack to 262 MB) are refused; 65,535 members of their own, or an
// archive whose comment holds a false end record, open as usual.
TEST(ArchiveOverlap, TheDirectoryDecidesWhateverCountTheEndRecordStates) {
    QTemporaryDir dir;
    struct Case {
        const char* label;
        std::function<bool(const QString&)> write;
        bool refused;
        int members;
    };
    const QList<Case> cases = {
        {"65,535 members sharing one stream", [](const QString& p) { return kvrtest::writeOverlappingArchive(p, 65535, 4000, 5); },
         true, 0},
        {"65,535 members of their own", [](const QString& p) { return kvrtest::writePackedZerosArchive(p, 65535, 1, 5); },
         false, 65535},
        {"a false end record in the comment",
         [](const QString& p) {
             if (!kvrtest::writeOverlappingArchive(p, 1, 100)) return false;
             QFile f(p);
             if (!f.open(QIODevice::ReadWrite)) return false;
             QByteArray zip = f.readAll();
             const QByteArray comment("KVRE PK\x05\x06 and more text after it to fill a record");
             qToLittleEndian<quint16>(quint16(comment.size()), zip.data() + zip.size() - 2);
             f.seek(0);
             return f.write(zip + comment) == zip.size() + comment.size();
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString zip = dir.filePath(QStringLiteral("case.zip"));
        ASSERT_TRUE(c.write(zip));
        ASSERT_LT(QFileInfo(zip).size(), 8 << 20);
        ZipReader reader(zip);
        const ArchiveResult opened = reader.open();
        if (c.refused) {
            EXPECT_EQ(opened.code, code::BadArchive);
            EXPECT_TRUE(opened.text.contains(QStringLiteral("share their packed data"))) << opened.text.toStdString();
            const QString folder = dir.filePath(QStringLiteral("out"));
            EXPECT_EQ(ZipReader(zip).extract(folder).code, code::BadArchive);
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        } else {
            EXPECT_TRUE(opened.ok()) << opened.text.toStdString();
            EXPECT_EQ(reader.count(), c.members);
        }
    }
}

// Members under 1 MB are bound together: 400 members of 1,000,000 zero bytes in a 432 KB archive
// (392 MB unpacked) are refused before anything is written, as are 8 of them in 9 KB; a single
// such member, under the size from which packing ratios count, is extracted.
TEST(ArchiveOverlap, TheWholeArchiveIsBoundByItsSize) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    for (const int members : {400, 8}) {
        SCOPED_TRACE(members);
        const QString zip = dir.filePath(QStringLiteral("zeros.zip"));
        ASSERT_TRUE(kvrtest::writePackedZerosArchive(zip, members));
        ASSERT_LT(QFileInfo(zip).size(), members * 1100);
        const ArchiveResult result = ZipReader(zip).extract(folder);
        EXPECT_EQ(result.code, code::TooLarge);
        EXPECT_TRUE(result.text.contains(QStringLiteral("times its size"))) << result.text.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Also when only some of the members are asked for.
        EXPECT_EQ(ZipReader(zip).extract(folder, {QStringLiteral("B001.PX2")}).code, code::TooLarge);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    const QString one = dir.filePath(QStringLiteral("one.zip"));
    ASSERT_TRUE(kvrtest::writePackedZerosArchive(one, 1));
    EXPECT_TRUE(ZipReader(one).extract(folder).ok());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/B000.PX2")).size(), 1000000);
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
