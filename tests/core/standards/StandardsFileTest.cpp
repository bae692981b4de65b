/*
 * Checks the fixed-length record form of a time standard, byte by byte and through round trips.
 * write() and read() carry a definition and its rows to bytes and back and fail the test when a
 * call is refused, while readFails() expects the refusal and hands back its reason. Expected bytes
 * are cut out with record() and at(): record 1 is the header, and the row at list index i is
 * record i + 2. Std records take 260 bytes and have room for 10 designators, St2 records take 320
 * and have room for 12. Further tests cover the number forms of times, file names, age texts and
 * the import preview.
 */
#include "StandardsTestSupport.h"

#include "platform/mbf/Mbf.h"

#include <gtest/gtest.h>

using namespace kvr::standards;
using standardstest::definition;
using standardstest::row;

namespace {

// Positions count from 1.
QByteArray at(const QByteArray& record, int from, int to) { return record.mid(from - 1, to - from + 1); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }
// n counts from 1 and the header is record 1, so the first row is record 2: in a Std file, the 260
// bytes from offset 260. A record past the end of the file comes back empty, which then fails the
// comparison made with it.
QByteArray record(const QByteArray& file, int n, FileVariant v) {
    const int length = layoutOf(v).recordLength;
    return file.mid(static_cast<qsizetype>(n - 1) * length, length);
}

// The date is fixed so that the header can be compared byte for byte. EXPECT does not stop the
// test, so after a refusal the caller goes on with whatever bytes holds.
QByteArray write(const StandardDefinition& d, const QList<StandardRow>& rows, FileVariant v) {
    QByteArray bytes;
    QString reason;
    EXPECT_TRUE(writeStandardsFile(d, rows, v, QDate(2024, 3, 7), bytes, reason)) << reason.toStdString();
    return bytes;
}

// The reason is returned so that callers compare the whole message, not just the fact of a
// refusal. Most damaged files differ only in which check stops them.
QString readFails(const QByteArray& bytes, FileVariant v = FileVariant::Std) {
    StandardsFileContent content;
    QString reason;
    EXPECT_FALSE(readStandardsFile(bytes, v, content, reason));
    return reason;
}

// For files that must be accepted. A refusal is reported with its reason, but the caller still
// receives the content, so a size check with ASSERT belongs before rows are indexed.
StandardsFileContent read(const QByteArray& bytes, FileVariant v) {
    StandardsFileContent content;
    QString reason;
    EXPECT_TRUE(readStandardsFile(bytes, v, content, reason)) << reason.toStdString();
    return content;
}

// Pins the header columns: mark, count, date, codes of 4 columns from 21, texts of 20 columns from
// 61. Readers find the fields by position alone, so a shift of one column breaks files already
// written.
TEST(StandardsFile, HeaderOfThreeDesignatorsInAStdFile) {
    const QByteArray file = write(definition("AG", 3), {row("F", 1, 50, 0, 99)}, FileVariant::Std);
    ASSERT_EQ(file.size(), 2 * 260);
    const QByteArray h = record(file, 1, FileVariant::Std);
    EXPECT_EQ(at(h, 1, 3), "STD");
    // The count is right-aligned in 4 columns and counts rows, not records: one row here, though
    // the file has two records.
    EXPECT_EQ(at(h, 4, 7), "   1");
    EXPECT_EQ(at(h, 8, 13), "030724");
    EXPECT_EQ(at(h, 14, 20), blanks(7));
    EXPECT_EQ(at(h, 21, 32), "D1  D2  D3  ");
    EXPECT_EQ(at(h, 33, 60), blanks(28));
    // A text field is the year in 4 columns, a blank, then 15 columns of text. Field 3 therefore
    // starts at 61 + 2 x 20 = 101.
    EXPECT_EQ(at(h, 61, 80), "2024 Level 1        ");
    EXPECT_EQ(at(h, 101, 120), "2024 Level 3        ");
    EXPECT_EQ(at(h, 121, 260), blanks(140));
}

// With 12 codes the texts start at 21 + 12 x 4 = 69 instead of 61, so text 12 starts at 69 + 11 x
// 20 = 289 and ends at 308.
TEST(StandardsFile, TwelveDesignatorsInAnSt2File) {
    StandardRow r = row("M", 2, 100, 11, 12);
    // A row has 12 slots for each of three courses, whatever the file variant. Slot 35 is the last
    // one: third course, designator 11.
    r.faster[35] = 6532;
    r.slower[35] = 7000;
    const QByteArray file = write(definition("AG", 12), {r, row("F", 1, 50, 0, 99)}, FileVariant::St2);
    ASSERT_EQ(file.size(), 3 * 320);
    const QByteArray h = record(file, 1, FileVariant::St2);
    EXPECT_EQ(at(h, 65, 68), "D12 ");
    EXPECT_EQ(at(h, 289, 308), "2024 Level 12       ");
    // 36 slower and 36 faster times of 4 bytes end at 20 + 288 = 308, so the last 12 columns stay
    // blank in the header and the rows alike.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(at(record(file, n, FileVariant::St2), 309, 320), blanks(12)) << n;
    // Yards, designator 11: k = 2 x 12 + 11 = 35.
    const QByteArray first = record(file, 2, FileVariant::St2);
    // The slower times fill columns 21 to 164 and the faster ones 165 to 308, so k = 35 lies at
    // 305 to 308. The four bytes are the single for 65.32 seconds, from 6532 hundredths.
    EXPECT_EQ(at(first, 165 + 4 * 35, 168 + 4 * 35).toHex(), "d7a30287");
    EXPECT_NE(at(first, 21 + 4 * 35, 24 + 4 * 35), blanks(4));
}

// In a Std file the slots close up from 12 to 10 for each course: k = 10 x course + designator,
// against 12 x course + designator in the row. Slot 12 of the row therefore becomes k = 10 in the
// file.
TEST(StandardsFile, TimesAsMbfSingles) {
    StandardRow free = row("F", 1, 100, 0, 99);
    free.faster[0] = 6532;   // short-course metres, designator 0
    free.slower[12] = 6600;  // long-course metres, designator 0: k = 10 in a .STD file
    StandardRow relay = row("F", 6, 200, 0, 99, "R");
    relay.faster[0] = 10532; // 1:45.32
    const QByteArray file = write(definition("AG", 1), {free, relay}, FileVariant::Std);
    const QByteArray r1 = record(file, 2, FileVariant::Std);
    EXPECT_EQ(at(r1, 141, 144).toHex(), "d7a30287");
    EXPECT_EQ(at(r1, 21 + 40, 24 + 40), kvr::mbf::MKSMBF(66.0f));
    // A time of 0 is written as four blanks, not as a single of value 0. The 29 other faster times
    // take 29 x 4 = 116 columns.
    EXPECT_EQ(at(r1, 145, 260), blanks(116)); // no other faster time
    EXPECT_EQ(at(r1, 21, 60), blanks(40));
    // Stroke 6 holds minutes x 100 + seconds, so 1:45.32 is stored as 145.32, where strokes such
    // as 1 would store 105.32.
    EXPECT_EQ(at(record(file, 3, FileVariant::Std), 141, 144).toHex(), "ec511188");
    // Read back, the relay's minutes x 100 + seconds is its time again.
    StandardsFileContent content;
    QString reason;
    ASSERT_TRUE(readStandardsFile(file, FileVariant::Std, content, reason)) << reason.toStdString();
    EXPECT_EQ(content.rows[0].faster[0], 6532);
    EXPECT_EQ(content.rows[1].faster[0], 10532);
    // Zero and negative times both become 0, the number for no time.
    EXPECT_EQ(fileNumberOf(0, 1), 0.0f);
    EXPECT_EQ(fileNumberOf(-5, 1), 0.0f);
}

TEST(StandardsFile, RowFields) {
    struct Case {
        StandardRow r;
        QByteArray first11;
    };
    // The columns are sex digit, stroke, distance left-aligned in 4, low age and high age in 2
    // each, and kind. The sex digit is 2 for F, 1 for M and 0 for X. Low age 0 and high age 99
    // mean no limit and are left blank, so ages 13 to 99 give "13" and two blanks.
    const Case cases[] = {
        {row("F", 1, 50, 0, 99), "2150      I"},
        {row("M", 3, 1650, 9, 10), "131650 910I"},
        {row("X", 5, 200, 13, 99, "R"), "05200 13  R"},
    };
    for (const Case& c : cases) {
        const QByteArray file = write(definition("AG", 1), {c.r}, FileVariant::Std);
        EXPECT_EQ(at(record(file, 2, FileVariant::Std), 1, 20), c.first11 + blanks(9));
    }
}

// A code longer than its 4 columns is cut, as ABCDEF to ABCD, so that it cannot run into the next
// one.
TEST(StandardsFile, CountsCodesAndYear) {
    StandardDefinition d = definition("AG", 2, "04");
    d.codes[0] = QStringLiteral("ABCDEF");
    d.codes[1] = QStringLiteral("AA");
    QList<StandardRow> rows(57, row("F", 1, 50, 0, 99));
    const QByteArray file = write(d, rows, FileVariant::Std);
    const QByteArray h = record(file, 1, FileVariant::Std);
    EXPECT_EQ(at(h, 4, 7), "  57");
    EXPECT_EQ(at(h, 21, 28), "ABCDAA  ");
    // A short year is padded, so the text stays where a reader looks for it.
    EXPECT_EQ(at(h, 61, 80), "04   Level 1        ");

    // Four digits fill the count field completely. That is why the writer stops at 9999 rows: a
    // fifth digit would run into the date.
    rows = QList<StandardRow>(1234, row("F", 1, 50, 0, 99));
    EXPECT_EQ(at(write(d, rows, FileVariant::Std), 4, 7), "1234");

    QByteArray bytes;
    QString reason;
    rows = QList<StandardRow>(10000, row("F", 1, 50, 0, 99));
    EXPECT_FALSE(writeStandardsFile(d, rows, FileVariant::Std, QDate(2024, 1, 1), bytes, reason));
    EXPECT_EQ(reason, QStringLiteral("A standards file holds at most 9999 standards; this standard has 10000."));
}

// Builds the file by hand, so the reader is tested without help from the writer. The offsets here
// count from 0: the rows start at 260, 520 and 780, and the first faster time lies 140 bytes into
// its record.
TEST(StandardsFile, ReadingAHeaderAndAges) {
    QByteArray file(260 * 4, ' ');
    file.replace(0, 7, "STD   3");
    file.replace(20, 8, "AAAA BB ");
    file.replace(60, 20, "2004 Age Group AAAA ");
    file.replace(80, 20, "2004 Bronze         ");
    file.replace(260, 2, "11");
    file.replace(262, 2, "50");
    file.replace(270, 1, "I");
    file.replace(520, 11, "02100 15  I");
    file.replace(780, 11, "22200   10I");
    file.replace(780 + 140, 4, kvr::mbf::MKSMBF(65.43f));
    const StandardsFileContent c = read(file, FileVariant::Std);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.year, QStringLiteral("2004"));
    EXPECT_EQ(c.description, QStringLiteral("Age Group AAAA"));
    EXPECT_EQ(c.codes[0], QStringLiteral("AAAA"));
    // Blanks after a code are dropped but those before it are kept, so the field " BB " reads as "
    // BB".
    EXPECT_EQ(c.codes[1], QStringLiteral(" BB"));
    EXPECT_EQ(c.codes[2], QString());
    EXPECT_EQ(c.texts[0], QStringLiteral("Age Group AAAA"));
    EXPECT_EQ(c.texts[1], QStringLiteral("Bronze"));
    ASSERT_EQ(c.rows.size(), 3);
    EXPECT_EQ(c.rows[0].sex, QStringLiteral("M"));
    // Blank ages read as the open limits, 0 below and 99 above. The next two rows leave one side
    // blank each.
    EXPECT_EQ(c.rows[0].loAge, 0);
    EXPECT_EQ(c.rows[0].hiAge, 99);
    EXPECT_EQ(c.rows[0].distance, 50);
    EXPECT_EQ(c.rows[1].sex, QStringLiteral("X")); // sex digit 0
    EXPECT_EQ(c.rows[1].loAge, 15);
    EXPECT_EQ(c.rows[1].hiAge, 99);
    EXPECT_EQ(c.rows[2].sex, QStringLiteral("F"));
    EXPECT_EQ(c.rows[2].loAge, 0);
    EXPECT_EQ(c.rows[2].hiAge, 10);
    EXPECT_EQ(c.rows[2].faster[0], 6543);
}

// The header counts one row and the size fits that count, yet the record is blank. It is passed
// over rather than refused for its missing sex code.
TEST(StandardsFile, BlankRecordsAreSkipped) {
    QByteArray file(260 * 2, ' ');
    file.replace(0, 7, "STD   1");
    EXPECT_TRUE(read(file, FileVariant::Std).rows.isEmpty());
}

// The size must be exactly (count + 1) records, neither less nor more: for two rows 3 x 260 = 780
// bytes in Std and 3 x 320 = 960 in St2.
TEST(StandardsFile, UnsoundFilesAreRefusedWithTheirReason) {
    QByteArray good = write(definition("AG", 1), {row("F", 1, 50, 0, 99), row("M", 1, 50, 0, 99)}, FileVariant::Std);
    EXPECT_EQ(readFails({}), QStringLiteral("The file is empty: it holds no standard."));
    EXPECT_EQ(readFails(good.left(100)),
              QStringLiteral("The file is too short for a standards file: 100 bytes, where one record is 260."));
    EXPECT_EQ(readFails(good.left(520)), QStringLiteral("The file's header counts 2 standards, which take 780 bytes, "
                                                        "but the file has 520 bytes: it is truncated or damaged."));
    EXPECT_EQ(readFails(good + "x"), QStringLiteral("The file's header counts 2 standards, which take 780 bytes, but "
                                                     "the file has 781 bytes: it is truncated or damaged."));
    // An .STD file read as .ST2 does not fit its records.
    EXPECT_EQ(readFails(good, FileVariant::St2), QStringLiteral("The file's header counts 2 standards, which take 960 "
                                                                 "bytes, but the file has 780 bytes: it is truncated "
                                                                 "or damaged."));

    struct Damage {
        int offset;
        QByteArray bytes;
        QString reason;
    };
    // Offsets count from 0, so 260 starts record 2 and 520 starts record 3. The fields of a row
    // begin at 0 for sex, 1 for stroke, 2 for distance, 6 and 8 for the ages, and 10 for kind. The
    // entry with empty bytes stands for tooLong, which is made at run time.
    const Damage damages[] = {
        {0, "XYZ", "The file does not begin with \"STD\": it is not a standards file."},
        {3, "  x2", "The file's header holds no valid count of standards."},
        {20, QByteArray(1, '\x01'), "The file's header holds characters that are not text: it is damaged."},
        {260, "5", "Record 2 of the file has no valid sex code."},
        {261, "x", "Record 2 of the file has no valid stroke."},
        {262, "5x  ", "Record 2 of the file has no valid distance."},
        {262, "    ", "Record 2 of the file has no valid distance."},
        {266, "1a", "Record 2 of the file has no valid age range."},
        {266, "15 9", "Record 2 of the file has a low age above its high age."},
        {270, "Q", "Record 2 of the file is neither an individual nor a relay standard."},
        {520 + 140, QByteArray("\xff\xff\x7f\xff", 4), "Record 3 of the file holds a time that cannot be read: it is "
                                                      "damaged."},
        {520 + 140, QByteArray(), "Record 3 of the file holds a time that cannot be read: it is damaged."},
    };
    const QByteArray tooLong = kvr::mbf::MKSMBF(60000.0f); // 1000 minutes
    for (const Damage& d : damages) {
        // Each case starts from the sound file and overwrites as many bytes as it puts in. The
        // size stays 780, so the size check cannot hide the reason under test.
        QByteArray bad = good;
        const QByteArray bytes = d.bytes.isEmpty() ? tooLong : d.bytes;
        bad.replace(d.offset, bytes.size(), bytes);
        EXPECT_EQ(readFails(bad), d.reason) << d.offset;
    }
}

// Ten designators need the St2 variant here. The rows use strokes 1 to 5 only, and the ages
// include the open limits that are stored as blanks.
TEST(StandardsFile, RoundTripOfRowsTimesAndTexts) {
    StandardDefinition d = definition("AG", 10, "04");
    // 15 characters fill the text field to its last column.
    d.texts[0] = QStringLiteral("Fifteen chars!!");
    d.codes[1] = QStringLiteral(" B");
    QList<StandardRow> rows;
    qint32 t = 800;
    for (int i = 0; i < 40; ++i) {
        StandardRow r = row(i % 3 == 0 ? "F" : i % 3 == 1 ? "M" : "X", 1 + i % 5, 50 * (1 + i), i % 20, 99 - i % 7);
        for (int n = 0; n < kTimeSlots; ++n) {
            // t goes on rising by 1237 through all slots and rows, so no two faster times are
            // equal and a swapped slot or row shows up. Every fourth slower time is 0, to check
            // that gaps stay gaps.
            r.faster[n] = t += 1237;
            r.slower[n] = n % 4 == 0 ? 0 : t + 99;
        }
        rows << r;
    }
    const StandardsFileContent c = read(write(d, rows, FileVariant::St2), FileVariant::St2);
    EXPECT_EQ(c.year, QStringLiteral("04"));
    // The description read back is the first designator's text, since the header has no field of
    // its own for it.
    EXPECT_EQ(c.description, QStringLiteral("Fifteen chars!!"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c.codes[i], d.codes[i]);
        EXPECT_EQ(c.texts[i], d.texts[i]);
    }
    ASSERT_EQ(c.rows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StandardRow& a = rows.at(i);
        const StandardRow& b = c.rows.at(i);
        EXPECT_EQ(b.sex, a.sex);
        EXPECT_EQ(b.stroke, a.stroke);
        EXPECT_EQ(b.distance, a.distance);
        EXPECT_EQ(b.loAge, a.loAge);
        EXPECT_EQ(b.hiAge, a.hiAge);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.faster, a.faster);
        EXPECT_EQ(b.slower, a.slower);
    }
}

// Designator texts are in the Windows code page both ways: a curly apostrophe is written as its
// byte 0x92 and a file's bytes 0x80 to 0x9F read as their punctuation, not as control characters.
TEST(StandardsFile, DesignatorTextsInTheWindowsCodePage) {
    StandardDefinition d = definition("AG", 3);
    // The text is 13 characters long, and each of them must take one byte so that two blanks
    // complete the 15 columns.
    d.texts[0] = QStringLiteral("Champ\u2019s \u2013 \u201CA\u201D");
    // A line break becomes a blank, and the figure dash, which has no byte in the code page,
    // becomes a plain hyphen. This text therefore comes back changed.
    d.texts[1] = QStringLiteral("Two\nlines \u2012 x");
    const QByteArray file = write(d, {row("F", 1, 50, 0, 99)}, FileVariant::Std);
    const QByteArray h = record(file, 1, FileVariant::Std);
    // The literal is split before the A because A is a hex digit and would otherwise be read as
    // part of the escape \x93.
    EXPECT_EQ(at(h, 66, 80), QByteArray("Champ\x92s \x96 \x93" "A\x94  "));
    EXPECT_EQ(at(h, 86, 100), QByteArray("Two lines - x  "));
    const StandardsFileContent c = read(file, FileVariant::Std);
    EXPECT_EQ(c.texts[0], d.texts[0]);
    EXPECT_EQ(c.texts[1], QStringLiteral("Two lines - x"));
    for (const QChar ch : c.description) EXPECT_FALSE(ch.category() == QChar::Other_Control) << c.description.toStdString();
}

// Every time that can be typed (up to 99:99.99) is read back as the hundredths written.
TEST(StandardsFile, EveryTypedTimeComesBack) {
    // 603999 is 99 x 6000 + 9999, that is 99 minutes and 99.99 seconds. ASSERT ends the loop at
    // the first time that fails instead of reporting thousands.
    for (qint32 t = 1; t <= 603999; ++t) {
        const float v = fileNumberOf(t, 1);
        ASSERT_EQ(hundredthsOf(kvr::mbf::CVSMBF(kvr::mbf::MKSMBF(v))), t) << t;
    }
}

// Whatever the writer accepts the reader gives back to the hundredth, in every stroke (strokes 6 and
// 7 keep their minutes x 100 + seconds form); what it could not give back the writer refuses.
TEST(StandardsFile, WriterAndReaderAgreeOnEveryTime) {
    struct Case {
        int stroke;
        qint32 time;
        bool written;
    };
    // At 999:59.99 the packed form is 99959.99. Singles of that size lie 1/128 apart, less than a
    // hundredth, so rounding still finds the right time.
    const Case cases[] = {
        {1, kMaxFileTime, true},      {6, 3600000, true},           {7, 3600000, true}, // 600:00.00
        {6, kMaxFileTime, true},      {6, 10532, true},             {1, kMaxFileTime + 1, false},
        {6, kMaxFileTime + 1, false}, {7, 2000000000, false},
    };
    for (const Case& c : cases) {
        StandardRow r = row("F", c.stroke, 400, 0, 99, c.stroke >= 6 ? "R" : "I");
        r.faster[0] = c.time;
        // Slot 13 is the second course, designator 1, which a Std file keeps at k = 11. The case
        // therefore checks the change of slot numbers as well as the time.
        r.slower[13] = c.time;
        QByteArray bytes;
        QString reason;
        ASSERT_EQ(writeStandardsFile(definition("AG", 2), {r}, FileVariant::Std, QDate(2024, 1, 1), bytes, reason),
                  c.written)
            << c.stroke << " " << c.time;
        if (!c.written) {
            EXPECT_EQ(reason, QStringLiteral("The standard 400 %1 (ages 0-99) has the time %2, longer than the "
                                             "999:59.99 a standards file can hold.")
                                  .arg(c.stroke)
                                  .arg(c.time == kMaxFileTime + 1 ? QStringLiteral("1000:00.00")
                                                                  : QStringLiteral("333333:20.00")));
            continue;
        }
        const StandardsFileContent back = read(bytes, FileVariant::Std);
        ASSERT_EQ(back.rows.size(), 1);
        EXPECT_EQ(back.rows[0].faster[0], c.time) << c.stroke;
        EXPECT_EQ(back.rows[0].slower[13], c.time) << c.stroke;
    }
    // Every packed time comes back through its single.
    for (qint32 t = 1; t <= kMaxFileTime; t += 997) {
        bool valid = false;
        ASSERT_EQ(timeOfFileNumber(fileNumberOf(t, 6), 6, valid), t) << t;
        ASSERT_TRUE(valid);
    }
    // A packed form no writer makes (75 seconds) is not a time.
    bool valid = true;
    EXPECT_EQ(timeOfFileNumber(175.0f, 7, valid), 0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(timeOfFileNumber(-3.0f, 7, valid), 0);
    EXPECT_TRUE(valid);
}

// The packed integer is minutes x 10000 plus the hundredths below a minute: 6532 is 1 x 6000 + 532
// and gives 10532. Times under a minute, such as 599, stay the same.
TEST(StandardsFile, PackedTimes) {
    EXPECT_EQ(TimeToOrvane(6532), 10532);
    EXPECT_EQ(TimeToOrvane(599), 599);
    EXPECT_EQ(TimeToOrvane(60000), 100000);
    EXPECT_EQ(OrvaneToTime(10543), 6543);
    // 2147483647 hundredths are 357913 full minutes, and times 10000 that is beyond 32 bits. The
    // result is 0 instead of a wrapped number.
    EXPECT_EQ(TimeToOrvane(2147483647), 0); // does not fit: no time
    for (qint32 t = 0; t < 700000; t += 7) ASSERT_EQ(OrvaneToTime(TimeToOrvane(t)), t) << t;
    EXPECT_EQ(fileNumberOf(6532, 1), 60.0f + 5.32f);
    EXPECT_EQ(fileNumberOf(10532, 6), 145.32f);
}

TEST(StandardsFile, NamesExtensionsAndAgeTexts) {
    FileVariant v;
    QString name;
    ASSERT_TRUE(variantOfFileName(QStringLiteral("/data/STATE04.std"), v, name));
    EXPECT_EQ(v, FileVariant::Std);
    EXPECT_EQ(name, QStringLiteral("STATE04"));
    ASSERT_TRUE(variantOfFileName(QStringLiteral("/data/State04.ST2"), v, name));
    EXPECT_EQ(v, FileVariant::St2);
    EXPECT_EQ(name, QStringLiteral("STATE04"));
    // variantOfFileName cuts the name at its first point, while GetTableName below keeps
    // everything up to the last one: STATE here, STATE.2004 there.
    ASSERT_TRUE(variantOfFileName(QStringLiteral("/data/STATE.2004.STD"), v, name));
    EXPECT_EQ(name, QStringLiteral("STATE"));
    EXPECT_FALSE(variantOfFileName(QStringLiteral("/data/STATE04.TXT"), v, name));

    // The table name of a path: between its last folder mark and its last point.
    const struct {
        const char* path;
        const char* name;
    } tables[] = {
        {"/a/b/AG2024.STD", "AG2024"},   {"/a/STATE.2004.STD", "STATE.2004"}, {"C:\\KVR\\AG2024.ST2", "AG2024"},
        {"AG2024.STD", ""},             {"/a/b/AG2024", ""},                 {"/a.b/AG2024", ""},
        {"/a/.STD", ""},
    };
    // A path without a folder mark, or without a point after the last mark, gives an empty name.
    // The point in the folder /a.b does not count.
    for (const auto& t : tables) EXPECT_EQ(GetTableName(QString::fromLatin1(t.path)), QLatin1String(t.name)) << t.path;

    struct Ext {
        int designators;
        const char* ext;
        bool isStd;
    };
    for (const Ext& e : {Ext{0, "", true}, Ext{1, ".STD", true}, Ext{9, ".STD", true}, Ext{10, ".ST2", false},
                         Ext{12, ".ST2", false}}) {
        // Starts as the wrong answer, so GetExtension has to set it. Nine designators are the most
        // that go to .STD, even though its records have room for ten.
        bool isStd = !e.isStd;
        EXPECT_EQ(GetExtension(e.designators, isStd), QString::fromLatin1(e.ext));
        EXPECT_EQ(isStd, e.isStd);
    }
    StandardDefinition d = definition("AG", 5);
    // The count stops at the first empty code, so the codes still present in places 3 to 5 do not
    // count.
    d.codes[1].clear();
    EXPECT_EQ(d.designatorCount(), 1);

    EXPECT_EQ(GetAgeRange(0, 99), QStringLiteral("Open"));
    EXPECT_EQ(GetAgeRange(0, 10), QStringLiteral("10 and Under"));
    EXPECT_EQ(GetAgeRange(15, 99), QStringLiteral("15 and Over"));
    EXPECT_EQ(GetAgeRange(11, 12), QStringLiteral("11 - 12"));
    EXPECT_EQ(GetAgeRange(0, 0), QString());
}

} // namespace

namespace {

// The table name proposed for an import is cut at the first point, loses its blanks, is put in
// capitals and is shortened to 8 characters.
TEST(StandardsFile, ChoosingAndPreviewingAnImportFile) {
    FileVariant v;
    QString name, message;
    ASSERT_TRUE(chooseImportFile(QStringLiteral("/in/my std.04.std"), v, name, message));
    EXPECT_EQ(name, QStringLiteral("MYSTD"));
    ASSERT_TRUE(chooseImportFile(QStringLiteral("/in/LongStandardName!.ST2"), v, name, message));
    EXPECT_EQ(name, QStringLiteral("LONGSTAN"));
    EXPECT_EQ(v, FileVariant::St2);
    EXPECT_FALSE(chooseImportFile(QStringLiteral("/in/STATE04.TXT"), v, name, message));
    EXPECT_EQ(message, QStringLiteral("Not a valid filename/in/STATE04.TXT"));

    StandardsFileContent c;
    EXPECT_EQ(previewCaption(c), QStringLiteral("First Standard"));
    StandardRow r = row("M", 1, 50, 0, 99);
    r.faster[0] = 6543;
    r.faster[35] = 3000;
    c.rows << r;
    EXPECT_EQ(previewCaption(c), QStringLiteral("Male 50 Free   Open"));
    const auto times = previewTimes(c);
    // A time is right-aligned in 8 columns and followed by its course letter: slot 0 gives S and
    // slot 35 gives Y. A slot without a time gives an empty text.
    EXPECT_EQ(times[0], QStringLiteral(" 1:05.43S"));
    EXPECT_EQ(times[35], QStringLiteral("   30.00Y"));
    EXPECT_EQ(times[1], QString());
    // A relay as the only row gives the same caption as no rows at all.
    c.rows.first().kind = "R";
    EXPECT_EQ(previewCaption(c), QStringLiteral("First Standard"));
    c.rows.first() = row("F", 2, 100, 11, 12);
    EXPECT_EQ(previewCaption(c), QStringLiteral("Female 100 Back   11 - 12"));
}

} // namespace
