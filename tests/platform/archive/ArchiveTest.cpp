/*
 * Runs the archive classes against real files in a temporary folder: what ZipWriter and
 * ZipComponent pack is read back through ZipReader and UnzipComponent, and the folder is then
 * compared with an exact list of files. Archives that need odd names, links or false sizes are
 * made with libzip directly and, for the sizes, patched afterwards. Many checks concern failure:
 * the result code must be the right one, and old archives and target folders must be left without
 * half-written files. One test changes folder rights, a process limit and a signal handler, and
 * has to put them back before it checks anything.
 */
#include "support/QtPrint.h"
#include "platform/archive/UnzipComponent.h"
#include "platform/archive/ZipComponent.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace kvr::archive;

// Readable texts in failure messages.

namespace {

// Creates missing parent folders and replaces an existing file. A failed ASSERT leaves this helper
// but not the calling test, which goes on without the file.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The marker makes a missing file differ from an empty one and shows up in the failure message.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and link under folder, hidden ones included, as sorted relative paths.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    // Links to folders are not followed, so files behind a planted link are not counted as lying
    // under it. A folder that does not exist gives an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting is by character code, so "Family-DKNotes.txt" comes
    // before "Family.mdb" ('-' before '.'), and expected lists must be written that way.
    found.sort();
    return found;
}

// One member for craftArchive. With symLink set, data is the path the link points to.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool symLink = false;
};

// An archive written with libzip itself, entry names stored exactly as given.
void craftArchive(const QString& path, const QList<RawEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& e : entries) {
        // libzip does not copy the buffer and reads it at zip_close, so entries must stay alive
        // and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.symLink)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The file is written here; until this call the members are merely queued.
    ASSERT_EQ(zip_close(za), 0);
}

} // namespace

class ArchiveTest : public kvrtest::TempHomeTest {};

TEST_F(ArchiveTest, RoundTripKeepsCommentFoldersAndContents) {
    QByteArray binary;
    // The counter is 64 bits wide because 299,999 * 7919 is about 2.4 billion, past the range of
    // an int. The bytes run through 0 to 250, so zeros, line ends and values above 127 all take
    // part.
    for (qint64 i = 0; i < 300000; ++i) binary.append(char((i * 7919) % 251));
    writeFile(path("src/top.txt"), "top");
    writeFile(path("src/sub/a.txt"), "alpha\r\n");
    writeFile(path("src/sub/deeper/b.bin"), binary);
    QDir().mkpath(path("out"));

    // The accented letter and the trailing blank would show a lost encoding or a trimmed comment.
    const QString comment = QStringLiteral("KVRE Round trip \u00e9 ");
    ZipWriter writer(path("out/r.zip"));
    writer.setComment(comment);
    // Without a second argument the member gets the bare file name, "top.txt"; the next two state
    // the name to store.
    writer.addFile(path("src/top.txt"));
    writer.addFile(path("src/sub/a.txt"), QStringLiteral("sub/a.txt"));
    writer.addFile(path("src/sub/deeper/b.bin"), QStringLiteral("sub/deeper/b.bin"));
    QList<int> major;
    writer.setProgressHandler([&](ProgressLevel level, const QString&, int percent, int&) {
        if (level == ProgressLevel::Major) major << percent;
    });
    ASSERT_TRUE(writer.write().ok());
    ASSERT_FALSE(major.isEmpty());
    // Percentages may repeat but must not fall, and the last one has to be 100.
    EXPECT_TRUE(std::is_sorted(major.begin(), major.end()));
    EXPECT_EQ(major.last(), 100);

    ZipReader reader(path("out/r.zip"));
    EXPECT_EQ(reader.comment(), comment);
    const QList<ArchiveEntry> entries = reader.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].name, QStringLiteral("top.txt"));
    EXPECT_EQ(entries[1].name, QStringLiteral("sub/a.txt"));
    EXPECT_EQ(entries[2].name, QStringLiteral("sub/deeper/b.bin"));
    // Positions count from 1, so the entry at index 2 has position 3. Entries come in the order
    // they were added.
    EXPECT_EQ(entries[2].position, 3);
    EXPECT_EQ(entries[2].size, binary.size());

    ASSERT_TRUE(reader.extract(path("withFolders"), {}, true).ok());
    EXPECT_EQ(filesUnder(path("withFolders")),
              (QStringList{"sub/a.txt", "sub/deeper/b.bin", "top.txt"}));
    EXPECT_EQ(readFile(path("withFolders/sub/a.txt")), QByteArray("alpha\r\n"));
    EXPECT_EQ(readFile(path("withFolders/sub/deeper/b.bin")), binary);

    // The same reader extracts a second time, now with the folder names dropped.
    ASSERT_TRUE(reader.extract(path("bare")).ok());
    EXPECT_EQ(filesUnder(path("bare")), (QStringList{"a.txt", "b.bin", "top.txt"}));
}

// Packs through the item list and reads back through the walk. The empty quotes and the missing
// log add nothing, and *.rpt takes A.RPT as well as b.rpt but not c.txt, which leaves four
// members.
TEST_F(ArchiveTest, AddStoresExistingItemsUnderBareNamesAndTheWalkListsThem) {
    writeFile(path("data/Family.mdb"), QByteArray(5000, 'd'));
    writeFile(path("data/Family-DKNotes.txt"), "notes");
    writeFile(path("prog/Reports/A.RPT"), "a");
    writeFile(path("prog/Reports/b.rpt"), "bb");
    writeFile(path("prog/Reports/c.txt"), "c");

    ZipComponent zip;
    zip.ZIPFile = path("Backups/KVR-EBkupFamily-01.zip");
    QDir().mkpath(path("Backups"));
    // A leading blank and an empty pair of quotes, as the exports pass them, and a missing log.
    zip.ItemList = QStringLiteral(" \"\" \"%1\" \"%2\" \"%3\" \"%4\"")
                       .arg(path("data/Family.mdb"), path("prog/KVRERROR.LOG"), path("data/Family-DKNotes.txt"),
                            path("prog/Reports/*.rpt"));
    ASSERT_EQ(zip.ActionDZ(zipAction::Add), 0);

    UnzipComponent unzip;
    unzip.ZIPFile = zip.ZIPFile;
    ASSERT_EQ(unzip.ActionDZ(unzipAction::Count), 0);
    EXPECT_EQ(unzip.count, 4);
    ASSERT_EQ(unzip.ActionDZ(unzipAction::StartWalk), 0);
    QStringList walked;
    while (unzip.ActionDZ(unzipAction::NextMember) == 0)
        walked << QStringLiteral("%1 %2 %3").arg(unzip.memberPosition).arg(unzip.memberName).arg(unzip.memberSize);
    // The loop ends on any code but 0, so this tells the ordinary end of the walk from an error
    // part way.
    EXPECT_EQ(unzip.ErrorCode, code::NoMatch);
    EXPECT_EQ(walked, (QStringList{"1 Family.mdb 5000", "2 Family-DKNotes.txt 5", "3 A.RPT 1", "4 b.rpt 2"}));
}

TEST_F(ArchiveTest, CommentOf160CharactersIsKeptExactly) {
    writeFile(path("db/Family.mdb"), "x");
    // "KVRE", a description cut at 150 characters, six blanks; trailing blanks must survive.
    QString comment = QStringLiteral("KVRE") + QStringLiteral("Before the meet \u00e0 Qu\u00e9bec").leftJustified(150, QLatin1Char(' '));
    comment += QString(6, QLatin1Char(' '));
    // 4 + 150 + 6 characters. The two accented letters would take two bytes each in UTF-8, so a
    // limit counted in bytes would cut this comment short.
    ASSERT_EQ(comment.size(), 160);

    ZipComponent zip;
    zip.ZIPFile = path("db/KVR-EArchive-Family-01.zip");
    zip.Comment = comment;
    zip.ItemList = QLatin1Char('"') + path("db/Family.mdb") + QLatin1Char('"');
    ASSERT_EQ(zip.ActionDZ(zipAction::Add), 0);

    UnzipComponent unzip;
    unzip.ZIPFile = zip.ZIPFile;
    ASSERT_EQ(unzip.ActionDZ(unzipAction::ReadComment), 0);
    EXPECT_EQ(unzip.comment.size(), 160);
    EXPECT_EQ(unzip.comment, comment);
}

TEST_F(ArchiveTest, ExtractsTheMatchingMembersUnderBareNamesReplacingFiles) {
    craftArchive(path("b.zip"), {{"db/Family.mdb", "new database"},
                                 {"db/Family-DKNotes.txt", "notes"},
                                 {"other.txt", "other"},
                                 {"Reports\\X.RPT", "template"}});
    writeFile(path("work/Family.mdb"), "old database");

    UnzipComponent unzip;
    unzip.ZIPFile = path("b.zip");
    unzip.destination = path("work");
    // Member names as the walk gives them; the model notes are missing and passed over.
    unzip.fileSpec = QStringLiteral("\"db/Family.mdb\" \"db/Family-DKNotes.txt\" \"db/Family-DKmodelNotes.txt\"");
    ASSERT_EQ(unzip.ActionDZ(unzipAction::Extract), 0);
    EXPECT_EQ(filesUnder(path("work")), (QStringList{"Family-DKNotes.txt", "Family.mdb"}));
    EXPECT_EQ(readFile(path("work/Family.mdb")), QByteArray("new database"));

    unzip.fileSpec = QStringLiteral("*.rpt");
    ASSERT_EQ(unzip.ActionDZ(unzipAction::Extract), 0);
    EXPECT_EQ(readFile(path("work/X.RPT")), QByteArray("template"));

    unzip.fileSpec = QStringLiteral("*.px2 *.ov3 *.sd3");
    // A missing name is passed over while others match; when nothing matches, the result is
    // NoMatch and the folder stays as it was.
    EXPECT_EQ(unzip.ActionDZ(unzipAction::Extract), code::NoMatch);
    EXPECT_EQ(filesUnder(path("work")), (QStringList{"Family-DKNotes.txt", "Family.mdb", "X.RPT"}));
}

TEST_F(ArchiveTest, RefusesEntriesThatWouldLeaveTheFolder) {
    // If this file existed beforehand, the last check of the test would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/etc/x")));
    // The ways out of the folder: a parent step, an absolute path, a climb hidden behind a
    // subfolder, a drive letter and a parent step with a backslash. "sub\in.txt" below shows that
    // a backslash alone is no reason to refuse.
    const QList<QByteArray> escaping = {"../x", "/etc/x", "a/../../x", "C:\\x", "..\\x"};
    QList<RawEntry> entries = {{"ok.txt", "fine"}, {"sub\\in.txt", "inside"}, {"linkdir/evil.txt", "evil"}};
    for (const QByteArray& name : escaping) entries.append({name, "escaped"});
    entries.append({"link", "/etc/passwd", true});
    craftArchive(path("evil.zip"), entries);

    struct Case {
        // Decides the fate of linkdir/evil.txt. Without folder names it is plain evil.txt in the
        // target and is written; with them its path leads through the planted link to the outside
        // folder, and it is refused.
        bool withFolderNames;
        QStringList extracted;
        QString extraRefused; // through the link to a folder outside, only when folders are kept
    } cases[] = {
        {false, {"evil.txt", "in.txt", "ok.txt"}, QString()},
        {true, {"ok.txt", "sub/in.txt"}, QStringLiteral("linkdir/evil.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withFolderNames);
        const QString root = path(c.withFolderNames ? "t1" : "t2");
        // The target lies three folders below root, so a member that climbed out by one step would
        // land in root/a/b and show up in the list of files under root.
        const QString dest = root + QStringLiteral("/a/b/dest");
        writeFile(root + QStringLiteral("/outside/victim.txt"), "victim");
        QDir().mkpath(dest);
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), dest + QStringLiteral("/linkdir")));
        // A link planted where a member lands is replaced, not written through.
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside/victim.txt"), dest + QStringLiteral("/ok.txt")));

        ZipReader reader(path("evil.zip"));
        const ArchiveResult r = reader.extract(dest, {}, c.withFolderNames);
        // Refused members do not stop the others: the rest is extracted and the code says that
        // some were left out.
        EXPECT_EQ(r.code, code::EntriesRefused);
        QStringList expectedRefused;
        for (const QByteArray& name : escaping) expectedRefused << QString::fromLatin1(name);
        expectedRefused << QStringLiteral("link");
        if (!c.extraRefused.isEmpty()) expectedRefused << c.extraRefused;
        QStringList refused = r.refused;
        // Both lists are sorted because refusals need not come in the order in which the expected
        // names are put together here.
        refused.sort();
        expectedRefused.sort();
        EXPECT_EQ(refused, expectedRefused);

        QStringList expectedFiles = {"outside/victim.txt"};
        for (const QString& f : c.extracted) expectedFiles << QStringLiteral("a/b/dest/") + f;
        expectedFiles.sort();
        EXPECT_EQ(filesUnder(root), expectedFiles);
        EXPECT_EQ(readFile(root + QStringLiteral("/outside/victim.txt")), QByteArray("victim"));
        EXPECT_FALSE(QFileInfo(dest + QStringLiteral("/ok.txt")).isSymLink());
        EXPECT_EQ(readFile(dest + QStringLiteral("/ok.txt")), QByteArray("fine"));
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/x")));
}

TEST_F(ArchiveTest, FailedWriteLeavesTheOldArchive) {
    writeFile(path("src/big.bin"), QByteArray(1 << 20, 'b'));
    // This file goes into the first archive and is then deleted, so the folder holds a.zip alone
    // and any leftover of a failed write is seen.
    writeFile(path("out/a.txt"), "old");
    ZipWriter first(path("out/a.zip"));
    first.addFile(path("out/a.txt"));
    ASSERT_TRUE(first.write().ok());
    QFile::remove(path("out/a.txt"));
    const QByteArray before = readFile(path("out/a.zip"));
    const QByteArray outFolder = QFile::encodeName(path("out"));

    // The superuser writes into read-only folders, so that case runs only where it can fail.
    ASSERT_EQ(::chmod(outFolder.constData(), 0555), 0);
    const bool permissionsEnforced = ::access(outFolder.constData(), W_OK) != 0;
    ::chmod(outFolder.constData(), 0755);

    rlimit savedLimit{};
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    struct Case {
        const char* name;
        int expected;
        // Runs after the item list is set, so a case can replace the list, as "nothing to add"
        // does.
        std::function<void(ZipComponent&)> arrange;
        std::function<void()> restore;
    } cases[] = {
        {"read-only folder", code::CannotCreate,
         [&](ZipComponent&) { ::chmod(outFolder.constData(), 0555); },
         [&] { ::chmod(outFolder.constData(), 0755); }},
        {"file size limit", code::WriteFailed,
         [&](ZipComponent&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, a write past the limit fails with an error; by default the
             // signal would end the test process. Just the soft limit is lowered, since a process
             // without special rights may raise that again up to the hard one.
             rlimit small = savedLimit;
             // Even at deflate's best ratio, about 1,030 to 1, the 1 MB source packs to about
             // 1,000 bytes, so 512 is sure to be passed.
             small.rlim_cur = 512;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &savedLimit);
             ::signal(SIGXFSZ, SIG_DFL);
         }},
        {"stopped by the progress handler", code::Cancelled,
         [](ZipComponent& zip) {
             zip.MinorStatusFlag = true;
             zip.onMinorStatus = [](const QString&, int percent, int& third) {
                 // Cancels from the halfway point, when writing is under way, and not before it
                 // starts.
                 if (percent >= 50) third = 1;
             };
         },
         [] {}},
        {"nothing to add", code::NothingToDo,
         [&](ZipComponent& zip) { zip.ItemList = QLatin1Char('"') + path("src/missing.txt") + QLatin1Char('"'); },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected == code::CannotCreate && !permissionsEnforced) continue;
        ZipComponent zip;
        zip.ZIPFile = path("out/a.zip");
        zip.ItemList = QLatin1Char('"') + path("src/big.bin") + QLatin1Char('"');
        c.arrange(zip);
        const int result = zip.ActionDZ(zipAction::Add);
        // Restored before any check, since the limit and the folder rights would also affect what
        // follows. No ASSERT may come between arrange and here: it would leave the test with them
        // still changed.
        c.restore();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(readFile(path("out/a.zip")), before);
        EXPECT_EQ(filesUnder(path("out")), QStringList{"a.zip"});
    }
}

TEST_F(ArchiveTest, FileThatIsNotAZipArchiveGivesTheRightError) {
    writeFile(path("text.zip"), "This is a plain text file, not an archive.\n");
    writeFile(path("empty.zip"), QByteArray());
    struct Case {
        const char* file;
        int expected;
    } cases[] = {{"text.zip", code::BadArchive}, {"empty.zip", code::BadArchive}, {"missing.zip", code::ArchiveNotFound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ZipReader reader(path(c.file));
        const ArchiveResult r = reader.open();
        EXPECT_EQ(r.code, c.expected);
        // The text starts with the general message for the code; details may follow it.
        EXPECT_TRUE(r.text.startsWith(errorText(c.expected))) << r.text.toStdString();

        UnzipComponent unzip;
        unzip.ZIPFile = path(c.file);
        EXPECT_EQ(unzip.ActionDZ(unzipAction::Count), c.expected);
        EXPECT_EQ(unzip.count, 0);
        EXPECT_EQ(unzip.ActionDZ(unzipAction::ReadComment), c.expected);
        unzip.destination = path("dest");
        unzip.fileSpec = QStringLiteral("*.*");
        EXPECT_EQ(unzip.ActionDZ(unzipAction::Extract), c.expected);
    }
    // An extraction that cannot open its archive must not even create the target folder.
    EXPECT_FALSE(QFileInfo::exists(path("dest")));
}

namespace {

// The archive at path with the unpacked size of its one member stated as size in both headers.
void stateSize(const QString& path, quint32 size) {
    // Changes the first header of each kind, so it suits archives of one member. The unpacked size
    // is a little-endian 32-bit number 22 bytes into the local header and 24 into the central one:
    // 1000 becomes E8 03 00 00. The data itself stays unchanged.
    QByteArray bytes = readFile(path);
    auto patch = [&](const QByteArray& signature, int offset) {
        const qsizetype at = bytes.indexOf(signature);
        ASSERT_GE(at, 0);
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = char((size >> (8 * i)) & 0xFF);
    };
    patch(QByteArray("PK\x03\x04", 4), 22);
    patch(QByteArray("PK\x01\x02", 4), 24);
    writeFile(path, bytes);
}

// A xorshift generator with a fixed start value, so each run gets the same bytes. They hardly
// compress, which keeps the packing ratio out of the tests that use them. The start value must not
// be 0, or every byte would be 0.
QByteArray noise(int size) {
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return data;
}

} // namespace

// Before anything is written the members' stated sizes are checked against the free space, a sane
// packing ratio and a total; while writing, no member passes its stated size.
TEST_F(ArchiveTest, ExtractionChecksSizesBeforeWritingAnything) {
    // Written empty just to create the "in" folder, which libzip would not do; the next line
    // replaces the file.
    writeFile(path("in/bomb.zip"), {});
    // 20 << 20 is 20,971,520 bytes, the 21.0 MB of the expected text. small.txt comes first and is
    // harmless, yet it must not be written either.
    craftArchive(path("in/bomb.zip"), {{"small.txt", "fine"}, {"zeros.bin", QByteArray(20 << 20, '\0')}});
    craftArchive(path("in/noise.zip"), {{"a.bin", noise(150000)}, {"b.bin", noise(150000)}});
    craftArchive(path("in/lying.zip"), {{"big.txt", QByteArray(300000, 'x')}});
    stateSize(path("in/lying.zip"), 1000);

    struct Case {
        const char* label;
        const char* archive;
        ExtractLimits limits;
        int expected;
        QString text;
    };
    ExtractLimits smallDisk;
    smallDisk.freeBytes = [](const QString&) { return qint64(1200000); }; // the spare 1 MB leaves 151 KB
    ExtractLimits smallTotal;
    // Each member of noise.zip, at 150,000 bytes, is under this total; the two together are not.
    smallTotal.maxTotalBytes = 200000;
    const QString dest = path("out");
    const Case cases[] = {
        {"bomb", "bomb.zip", {}, code::TooLarge,
         errorText(code::TooLarge) + QStringLiteral(" zeros.bin unpacks to 21.0 MB from ")},
        {"no room", "noise.zip", smallDisk, code::NoRoom,
         errorText(code::NoRoom) + QStringLiteral(" Its files unpack to 300 KB, and 1.2 MB are free in ") + dest + "."},
        {"total", "noise.zip", smallTotal, code::TooLarge,
         errorText(code::TooLarge) + QStringLiteral(" Its files unpack to more than 200 KB together.")},
        {"lying size", "lying.zip", {}, code::BadArchive,
         errorText(code::BadArchive) + QStringLiteral(" big.txt unpacks to more than the 1 KB the archive states.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(dest).removeRecursively();
        ZipReader reader(path("in/") + QLatin1String(c.archive));
        reader.setLimits(c.limits);
        const ArchiveResult r = reader.extract(dest);
        EXPECT_EQ(r.code, c.expected);
        EXPECT_TRUE(r.text.startsWith(c.text)) << r.text.toStdString();
        EXPECT_EQ(filesUnder(dest), QStringList());
    }
    // The same archive fits a disk with room for it.
    ExtractLimits roomy;
    // 1,400,000 less the spare 1,048,576 leaves 351,424 bytes, enough for the 300,000 to be
    // unpacked.
    roomy.freeBytes = [](const QString&) { return qint64(1400000); };
    ZipReader reader(path("in/noise.zip"));
    reader.setLimits(roomy);
    EXPECT_TRUE(reader.extract(dest).ok());
    EXPECT_EQ(filesUnder(dest), QStringList({"a.bin", "b.bin"}));
}

TEST_F(ArchiveTest, AKilledExtractionsFilesGoAtTheNextOneAndMembersReadIntoMemory) {
    QDir().mkpath(path("in"));
    craftArchive(path("in/a.zip"), {{"a.txt", "alpha"}, {"big.bin", noise(5000)}});
    // Stands for the partial file of an extraction that was killed. The next one into this folder
    // removes it but leaves keep.txt, which is not its own.
    writeFile(path("out/.kvr-unzip-0badf00d.part"), "half");
    writeFile(path("out/keep.txt"), "mine");
    ZipReader reader(path("in/a.zip"));
    ASSERT_TRUE(reader.extract(path("out"), {QStringLiteral("a.txt")}).ok());
    EXPECT_EQ(filesUnder(path("out")), QStringList({"a.txt", "keep.txt"}));

    QByteArray bytes;
    // Member names are matched without regard to case.
    EXPECT_TRUE(reader.readMember(QStringLiteral("A.TXT"), 100, bytes).ok());
    EXPECT_EQ(bytes, "alpha");
    // The cap is one byte below the member's 5,000. The buffer still held "alpha" and has to come
    // back empty.
    EXPECT_EQ(reader.readMember(QStringLiteral("big.bin"), 4999, bytes).code, code::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(reader.readMember(QStringLiteral("none.txt"), 100, bytes).code, code::NoMatch);
    craftArchive(path("in/lying.zip"), {{"big.txt", QByteArray(300000, 'x')}});
    stateSize(path("in/lying.zip"), 1000);
    ZipReader lying(path("in/lying.zip"));
    // The stated 1,000 bytes are within the cap of 5,000, so it is the data running past its
    // stated size that gives BadArchive here, not TooLarge.
    EXPECT_EQ(lying.readMember(QStringLiteral("big.txt"), 5000, bytes).code, code::BadArchive);
}
