// The Palm record-database writer and reader, and the table kept in one.
#include "platform/pdb/PdbFile.h"
#include "platform/pdb/PdbTable.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>

using namespace kvr::pdb;

namespace {

// The second record is empty, so it shares its offset with the third. The third has a zero byte
// inside, which needs the explicit length 3, as the text would otherwise end after "x". The header
// test below counts on these exact lengths.
File sampleFile() {
    File f;
    f.name = "KVRATHLT";
    f.version = 2;
    f.creationDate = 0x01020304;
    f.modificationDate = 0x05060708;
    f.type = "DATA";
    f.creator = "KVRM";
    f.appInfo = "APPINFO";
    f.records = {{0x40, 0x000001, "first"}, {0x00, 0xABCDEF, QByteArray()}, {0x00, 3, QByteArray("x\0y", 3)}};
    return f;
}

// A column is given as name, yes/no flag and width; yes/no columns have width 0. Their values are
// "1", "0" or empty, and the rows use all three.
Table sampleTable() {
    Table t;
    t.columns = {{"ATHLETEID", false, 6}, {"SHOWNAME", false, 30}, {"CHOSEN", true, 0}};
    t.rows = {{"12", "Smith, Ann", "1"}, {"", QString::fromLatin1("M\xfcller, J\xfcrgen"), ""}, {"7", "", "0"}};
    return t;
}

// Overwrites bytes in place, most significant first as in the file, so the length stays the same
// and the position must lie inside the array.
void set32(QByteArray& b, int at, quint32 v) { qToBigEndian(v, b.data() + at); }
void set16(QByteArray& b, int at, quint16 v) { qToBigEndian(v, b.data() + at); }

} // namespace

TEST(PdbFile, HeaderBytesAreTheRecordDatabaseLayout) {
    const QByteArray bytes = Write(sampleFile());
    // Header 78, three list entries of 8, a gap of 2, app info 7 and records of 5, 0 and 3 bytes:
    // 119 in all. App info therefore starts at 78 + 24 + 2 = 104 (0x68), the first record at 104 +
    // 7 = 111 (0x6F), the other two both at 111 + 5 = 116 (0x74).
    ASSERT_EQ(bytes.size(), 78 + 3 * 8 + 2 + 7 + 5 + 0 + 3);
    EXPECT_EQ(bytes.left(9), QByteArray("KVRATHLT\0", 9));
    // The name field is 32 bytes long, and what the name leaves free must be zero, not leftover
    // memory.
    EXPECT_EQ(bytes.mid(8, 24), QByteArray(24, '\0'));
    EXPECT_EQ(bytes.mid(32, 4).toHex(), "00000002");             // attributes, version
    EXPECT_EQ(bytes.mid(36, 8).toHex(), "0102030405060708");     // creation, modification
    EXPECT_EQ(bytes.mid(52, 4).toHex(), "00000068");             // app info right after the list gap
    EXPECT_EQ(bytes.mid(60, 8), QByteArray("DATAKVRM"));
    EXPECT_EQ(bytes.mid(72, 6).toHex(), "000000000003");         // no next list, three records
    EXPECT_EQ(bytes.mid(78, 8).toHex(), "0000006f40000001");     // offset 111, attributes, id
    EXPECT_EQ(bytes.mid(86, 8).toHex(), "0000007400abcdef");
    EXPECT_EQ(bytes.mid(94, 8).toHex(), "0000007400000003");
    EXPECT_EQ(bytes.mid(102, 2).toHex(), "0000");
    EXPECT_EQ(bytes.mid(104, 7), QByteArray("APPINFO"));
    EXPECT_EQ(bytes.mid(111), QByteArray("firstx\0y", 8));
}

TEST(PdbFile, RoundTripKeepsEveryField) {
    const File f = sampleFile();
    QString why;
    const auto back = Read(Write(f), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->name, f.name);
    EXPECT_EQ(back->version, 2);
    EXPECT_EQ(back->creationDate, f.creationDate);
    EXPECT_EQ(back->modificationDate, f.modificationDate);
    EXPECT_EQ(back->type, f.type);
    EXPECT_EQ(back->creator, f.creator);
    EXPECT_EQ(back->appInfo, f.appInfo);
    ASSERT_EQ(back->records.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->records[i].data, f.records[i].data);
        EXPECT_EQ(back->records[i].uniqueId, f.records[i].uniqueId);
        EXPECT_EQ(back->records[i].attributes, f.records[i].attributes);
    }
}

// Without records and app info there is nothing after the list, a case in which the offset checks
// have no first record to compare with.
TEST(PdbFile, EmptyDatabaseRoundTrips) {
    File f;
    f.name = "KVRAGEG";
    f.type = "DATA";
    f.creator = "KVRM";
    const auto back = Read(Write(f));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->records.isEmpty());
    EXPECT_TRUE(back->appInfo.isEmpty());
}

TEST(PdbFile, PalmTimeCountsFrom1904) {
    EXPECT_EQ(ToPalmTime(QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC)), 0u);
    // One day of 86400 seconds plus 1.
    EXPECT_EQ(ToPalmTime(QDateTime(QDate(1904, 1, 2), QTime(0, 0, 1), Qt::UTC)), 86401u);
}

TEST(PdbFile, WriterRefusesWhatItCannotWrite) {
    struct Case {
        const char* what;
        std::function<void(File&)> spoil;
    };
    // The 32-byte name field must keep room for the closing zero, so 31 characters are the most.
    // Type codes have exactly four characters. A refusal gives an empty array together with a
    // reason.
    const QList<Case> cases = {
        {"empty name", [](File& f) { f.name.clear(); }},
        {"long name", [](File& f) { f.name = QByteArray(32, 'A'); }},
        {"short type", [](File& f) { f.type = "DAT"; }},
        {"resource", [](File& f) { f.attributes = 1; }},
    };
    for (const Case& c : cases) {
        File f = sampleFile();
        c.spoil(f);
        QString why;
        EXPECT_TRUE(Write(f, &why).isEmpty()) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}

TEST(PdbFile, DamagedFilesAreRefused) {
    const QByteArray good = Write(sampleFile());
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> spoil;
    };
    // Positions follow the layout checked above: record offsets at 78, 86 and 94, app info at 52,
    // sort info at 56, record count at 76. "header cut" is one byte short of 78. "records out of
    // order" makes the offsets 116, 116, 111. App info at 0x70 = 112 lies behind the first record
    // at 111, while 10 and 20 point into the header, before the data begins at 104.
    const QList<Case> cases = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"header cut", [](QByteArray& b) { b.truncate(77); }},
        {"name without end", [](QByteArray& b) { b.replace(0, 32, QByteArray(32, 'N')); }},
        {"empty name", [](QByteArray& b) { b[0] = '\0'; }},
        {"resource flag", [](QByteArray& b) { set16(b, 32, 1); }},
        {"chained list", [](QByteArray& b) { set32(b, 72, 200); }},
        {"too many records", [](QByteArray& b) { set16(b, 76, 60000); }},
        {"record past end", [](QByteArray& b) { set32(b, 86, 5000); }},
        {"record inside list", [](QByteArray& b) { set32(b, 78, 20); }},
        {"records out of order", [](QByteArray& b) { set32(b, 94, 0x6f); set32(b, 86, 0x74); set32(b, 78, 0x74); }},
        {"app info past first record", [](QByteArray& b) { set32(b, 52, 0x70); }},
        {"app info inside list", [](QByteArray& b) { set32(b, 52, 10); }},
        {"sort info outside", [](QByteArray& b) { set32(b, 56, 0xFFFFFFF0u); }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.spoil(bytes);
        QString why;
        EXPECT_FALSE(Read(bytes, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}

TEST(PdbTable, RoundTripOfTextAndYesNoColumns) {
    File f;
    f.name = "KVRTIMES";
    f.type = "DATA";
    f.creator = "KVRM";
    QString why;
    // The encoder fills app info and records; name, type and creator are set beforehand, because
    // Write refuses a file without them.
    ASSERT_TRUE(EncodeTable(sampleTable(), f, &why)) << why.toStdString();
    const auto file = Read(Write(f));
    ASSERT_TRUE(file);
    const auto table = DecodeTable(*file, &why);
    ASSERT_TRUE(table) << why.toStdString();
    ASSERT_EQ(table->columns.size(), 3);
    EXPECT_EQ(table->columns[1].name, "SHOWNAME");
    EXPECT_EQ(table->columns[1].width, 30);
    EXPECT_TRUE(table->columns[2].yesNo);
    EXPECT_EQ(table->rows, sampleTable().rows);
}

TEST(PdbTable, EncoderRefusesValuesThatDoNotFit) {
    struct Case {
        const char* what;
        std::function<void(Table&)> spoil;
    };
    // "1234567" has seven characters for a width of 6. The last case clears the rows too, so that
    // the missing columns are the reason for the refusal and not rows of the wrong length.
    const QList<Case> cases = {
        {"too long", [](Table& t) { t.rows[0][0] = "1234567"; }},
        {"yes/no text", [](Table& t) { t.rows[0][2] = "Y"; }},
        {"short row", [](Table& t) { t.rows[0].removeLast(); }},
        {"bad column name", [](Table& t) { t.columns[0].name = "A ID"; }},
        {"no width", [](Table& t) { t.columns[0].width = 0; }},
        {"no columns", [](Table& t) { t.columns.clear(); t.rows.clear(); }},
    };
    for (const Case& c : cases) {
        Table t = sampleTable();
        c.spoil(t);
        File f;
        QString why;
        EXPECT_FALSE(EncodeTable(t, f, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}

// Values are Windows code page text: its punctuation travels, a line break becomes a blank and a
// character the code page lacks a plain stand-in; none of them stops the table.
TEST(PdbTable, ValuesInTheWindowsCodePage) {
    const struct {
        QString value;
        QString back;
    } cases[] = {
        {QStringLiteral("Two\nlines"), QStringLiteral("Two lines")},
        {QStringLiteral("\u20AC5 \u2013 O\u2019Neil"), QStringLiteral("\u20AC5 \u2013 O\u2019Neil")},
        {QStringLiteral("a\u2212b \u4E2D"), QStringLiteral("a-b ?")},
        {QStringLiteral("tab\tdel\x7F"), QStringLiteral("tab\tdel\x7F")}, // what a file may hold comes back
    };
    for (const auto& c : cases) {
        // The value goes into SHOWNAME, whose width of 30 is enough for every case, so only the
        // characters matter. Decoding straight from f leaves the file writer out of this test.
        Table t = sampleTable();
        t.rows[0][1] = c.value;
        File f;
        QString why;
        ASSERT_TRUE(EncodeTable(t, f, &why)) << why.toStdString();
        const auto table = DecodeTable(f, &why);
        ASSERT_TRUE(table) << why.toStdString();
        EXPECT_EQ(table->rows[0][1], c.back);
    }
}

TEST(PdbTable, DamagedTablesAreRefused) {
    File base;
    base.name = "KVRTIMES";
    base.type = "DATA";
    base.creator = "KVRM";
    ASSERT_TRUE(EncodeTable(sampleTable(), base));
    struct Case {
        const char* what;
        std::function<void(File&)> spoil;
    };
    // Byte 5 of the app info is the version, bytes 6 and 7 the number of columns. In a record each
    // value ends with a zero byte, so the three columns need three zeros: "12\0" holds one value,
    // and chopping the last byte leaves the third value open. The later cases keep the count right
    // and break one value only, such as seven characters in a width of 6 or a line break inside a
    // name.
    const QList<Case> cases = {
        {"no app info", [](File& f) { f.appInfo.clear(); }},
        {"other magic", [](File& f) { f.appInfo[0] = 'X'; }},
        {"other version", [](File& f) { f.appInfo[5] = 9; }},
        {"no columns", [](File& f) { f.appInfo[6] = 0; f.appInfo[7] = 0; }},
        {"column list cut", [](File& f) { f.appInfo.chop(3); }},
        {"trailing bytes", [](File& f) { f.appInfo.append('x'); }},
        {"duplicate column", [](File& f) {
             // Encodes a new table and then renames CD to ab inside the bytes. The length is
             // unchanged, so the column list itself stays well formed, and the name differs from
             // AB only in case: names that match without regard to case count as duplicates.
             Table t;
             t.columns = {{"AB", false, 2}, {"CD", false, 2}};
             EncodeTable(t, f);
             f.appInfo.replace("CD", "ab");
         }},
        {"record not ended", [](File& f) { f.records[0].data.chop(1); }},
        {"empty record", [](File& f) { f.records[0].data.clear(); }},
        {"too few values", [](File& f) { f.records[0].data = QByteArray("12\0", 3); }},
        {"too many values", [](File& f) { f.records[0].data.append(QByteArray("x\0", 2)); }},
        {"value too long", [](File& f) { f.records[0].data = QByteArray("1234567\0a\0\0", 11); }},
        {"bad yes/no", [](File& f) { f.records[0].data = QByteArray("1\0a\0Y\0", 6); }},
        {"control byte", [](File& f) { f.records[0].data = QByteArray("1\0a\nb\0\0", 7); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damage of one does not carry over to the next.
        File f = base;
        c.spoil(f);
        QString why;
        EXPECT_FALSE(DecodeTable(f, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}
