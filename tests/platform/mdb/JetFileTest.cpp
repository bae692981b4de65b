// First-edition files written by the fixture writer, read back by the mdbtools command-line tools
// (an outside check of the writer) and by JetFile and CopyJetToDatabase; damaged files are refused.
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/mdb/JetFile.h"
#include "support/JetWriter.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvr;
using db::FieldType;
using kvr::test::JetFixtureTable;
using kvr::test::JetVersion;

namespace {

// 2500 + 7 + 6000 = 8507 characters. Even at one byte each this is more than two 4 KB pages, so
// the memo has to be stored in pieces and joined again on reading. The ü in the middle shows an
// error in the text conversion between the two long plain runs.
const QString kLongMemo = QString(2500, QLatin1Char('m')) + QStringLiteral(" Ende ü") + QString(6000, QLatin1Char('z'));

// Every type the first edition uses, with Nulls, empty texts, accents, old dates, times and memos
// kept in the row and on long-value pages.
JetFixtureTable athletes() {
    // Values stand in the order of the fields, and the tests address rows by position, so a new
    // row belongs at the end. The row count also appears as a number in the export and copy tests.
    JetFixtureTable t;
    t.def.name = QStringLiteral("ATHLETE");
    t.def.fields = {db::field(QStringLiteral("AthleteID"), FieldType::Long),
                    db::textField(QStringLiteral("Last"), 20),
                    db::field(QStringLiteral("Age"), FieldType::Byte),
                    db::field(QStringLiteral("Points"), FieldType::Integer),
                    db::field(QStringLiteral("Born"), FieldType::Date),
                    db::field(QStringLiteral("Active"), FieldType::Boolean),
                    db::field(QStringLiteral("Note"), FieldType::Memo)};
    // The numbers touch the limits of their types: 0 and 255 for Byte, -32768 and 32767 for
    // Integer, and a Long one above its minimum. 29 December 1899 lies before the day zero of Jet
    // dates, 30 December 1899, so it is stored as a negative number: 06:00 on that day is -1.25,
    // with the fraction still counting forward in the day.
    t.rows = {
        {1, QStringLiteral("Smith"), 12, 300, QDateTime(QDate(1990, 3, 15), QTime(0, 0)), true, QStringLiteral("fast")},
        {2, QStringLiteral("Müller é"), 255, -32768, QDateTime(QDate(1962, 5, 4), QTime(13, 30, 15)), false, kLongMemo},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {4, QString(""), 0, 32767, QDateTime(QDate(1899, 12, 29), QTime(6, 0)), true, QString("")},
        {-2147483647, QStringLiteral("Ünal ß"), 1, 1, QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59)), true,
         QString(900, QChar(0x00E9))},
        // Jet 4 text switching between one-byte and UCS-2 runs, and text that cannot be compressed.
        {6, QStringLiteral("€uro – ok ‰"), 2, 2, QVariant(), false, QStringLiteral("€ Ā")},
        {7, QStringLiteral("Ā Ġ"), 3, 3, QVariant(), true, QVariant()},
    };
    return t;
}

// Every value follows from the index, so a test can work out any row without storing it: row 1234
// has SplitNum 34 and SplitTime "12.34", row 5 has "0.05". The two numbers and the date take 4 + 2
// + 8 = 14 bytes a row, so 3000 rows need at least 42,000 bytes and spread over many data pages.
JetFixtureTable manyRows(int count) {
    JetFixtureTable t;
    t.def.name = QStringLiteral("SPLITS");
    t.def.fields = {db::field(QStringLiteral("ResultID"), FieldType::Long), db::field(QStringLiteral("SplitNum"), FieldType::Integer),
                    db::textField(QStringLiteral("SplitTime"), 10), db::field(QStringLiteral("Done"), FieldType::Date)};
    for (int i = 0; i < count; ++i)
        t.rows.append({i, i % 40, QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0')),
                       QDateTime(QDate(1975, 1, 1).addDays(i), QTime(i % 24, i % 60))});
    return t;
}

// A definition without rows, for the path where a table exists but has nothing to read.
// WriterRefusesWhatItCannotWrite also starts from it and adds bad rows.
JetFixtureTable emptyTable() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("CALENDAR");
    t.def.fields = {db::field(QStringLiteral("EventID"), FieldType::Long), db::textField(QStringLiteral("Title"), 50)};
    return t;
}

// The callback returns true to ask for the next row. A failed read is recorded as a test failure
// but the rows gathered so far are still returned, so callers check the size before they index.
QList<QVariantList> readAll(const mdb::JetFile& jet, const QString& table) {
    QList<QVariantList> rows;
    QString error;
    EXPECT_TRUE(jet.readRows(table, [&](const QVariantList& r) {
        rows.append(r);
        return true;
    }, &error)) << error.toStdString();
    return rows;
}

// Fixture values as the reader gives them back: a Null Boolean is false, dates are date-times, and
// Jet 3 text is Windows-1252 (the test's characters beyond Latin-1 that it has are € – ‰).
QVariant expected(const db::FieldDef& f, const QVariant& v, JetVersion version) {
    if (f.type == FieldType::Boolean) return v.isValid() && v.toBool();
    if (version == JetVersion::Jet3 && v.isValid() && (f.type == FieldType::Text || f.type == FieldType::Memo)) {
        QString text = v.toString();
        // Characters below 0x100 stay as they are, so ü is kept. For Jet 3 "Ā Ġ" is expected as "?
        // ?" and "€ Ā" as "€ ?". The list of exceptions covers just the fixture's own characters;
        // a new one from Windows-1252 beyond Latin-1 must be added here, or it would be expected
        // as a question mark.
        for (QChar& c : text)
            if (c.unicode() >= 0x100 && !QStringLiteral("€–‰").contains(c)) c = QLatin1Char('?');
        return text;
    }
    return v;
}

class JetFileTest : public kvrtest::TempHomeTest {
protected:
    // The file name is fixed, so a test that calls this twice would write to the same path both
    // times.
    QString write(const QList<JetFixtureTable>& tables, JetVersion version = JetVersion::Jet4) {
        const QString file = path(QStringLiteral("KVR1.MDB"));
        kvr::test::WriteJetFile(file, tables, version);
        return file;
    }

    // Output of an mdbtools command, or a skip when the tools are missing.
    QString tool(const QString& program, const QStringList& args) {
        // Callers ask haveTools first, since a program that cannot start shows up here as a failed
        // expectation. The wait is limited to 60 seconds, and the output is taken as UTF-8, which
        // the comparisons with accented text depend on.
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Looks for mdb-export alone and takes it as a sign that mdb-ver, mdb-tables and mdb-schema
    // are installed too.
    bool haveTools() const { return !QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty(); }
};

// Both file versions: Jet 4 (UCS-2 text, 4 KB pages) and Jet 3 (Windows-1252 text, 2 KB pages).
class JetVersionTest : public JetFileTest, public ::testing::WithParamInterface<JetVersion> {};
// The lambda gives the test names a readable ending, Jet4 or Jet3, in place of an index. A further
// version would need its own name here, as everything other than Jet4 is now called Jet3.
INSTANTIATE_TEST_SUITE_P(Versions, JetVersionTest, ::testing::Values(JetVersion::Jet4, JetVersion::Jet3),
                         [](const auto& info) { return info.param == JetVersion::Jet4 ? "Jet4" : "Jet3"; });

TEST_P(JetVersionTest, CommandLineToolsReadTheWrittenFile) {
    if (!haveTools()) GTEST_SKIP() << "mdbtools are not installed";
    const QString file = write({athletes(), manyRows(3000), emptyTable()}, GetParam());
    EXPECT_EQ(tool(QStringLiteral("mdb-ver"), {file}).trimmed(), GetParam() == JetVersion::Jet4 ? "JET4" : "JET3");
    // With -1 the tool prints one table name per line. The names must come in the order in which
    // the tables were handed to the writer.
    EXPECT_EQ(tool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("ATHLETE"), QStringLiteral("SPLITS"), QStringLiteral("CALENDAR")}));
    // The tabs are part of the expected text, so these lines depend on the layout that mdb-schema
    // prints for the access dialect. Text sizes are in characters, the same for both versions.
    const QString schema = tool(QStringLiteral("mdb-schema"), {file, QStringLiteral("access")});
    for (const char* line : {"[AthleteID]\t\t\tLong Integer", "[Last]\t\t\tText (20)", "[Age]\t\t\tByte", "[Points]\t\t\tInteger",
                             "[Born]\t\t\tDateTime", "[Active]\t\t\tBoolean", "[Note]\t\t\tMemo/Hyperlink", "[SplitTime]\t\t\tText (10)"})
        EXPECT_TRUE(schema.contains(QString::fromUtf8(line))) << line << "\n" << schema.toStdString();

    // The date format is set explicitly so that the exported dates do not depend on the tool's
    // default.
    const QStringList lines = tool(QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file,
                                                                   QStringLiteral("ATHLETE")})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line and seven rows. The index of a line is therefore the position of its row
    // counted from 1.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(0), QStringLiteral("AthleteID,Last,Age,Points,Born,Active,Note"));
    EXPECT_EQ(lines.at(1), QStringLiteral("1,\"Smith\",12,300,\"1990-03-15 00:00:00\",1,\"fast\""));
    EXPECT_EQ(lines.at(2), QStringLiteral("2,\"Müller é\",255,-32768,\"1962-05-04 13:30:15\",0,\"%1\"").arg(kLongMemo));
    // Null fields are exported as nothing between the commas, but the Null Boolean comes out as 0.
    EXPECT_EQ(lines.at(3), QStringLiteral("3,,,,,0,"));
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("4,,0,32767,"))) << lines.at(4).toStdString(); // empty text
    // This text has characters beyond Latin-1 that Windows-1252 still has, so the same line is
    // right for both versions. The next row, with Ā and Ġ, is left out because Jet 3 cannot keep
    // it.
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("6,\"€uro – ok ‰\",2,2,,0,"))) << lines.at(6).toStdString();

    const QStringList splits = tool(QStringLiteral("mdb-export"), {file, QStringLiteral("SPLITS")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The heading plus 3000 rows. The last index is 2999, which gives 2999 % 40 = 39 and the text
    // "29.99".
    ASSERT_EQ(splits.size(), 3001);
    EXPECT_TRUE(splits.at(3000).startsWith(QStringLiteral("2999,39,\"29.99\","))) << splits.at(3000).toStdString();
    EXPECT_EQ(tool(QStringLiteral("mdb-export"), {file, QStringLiteral("CALENDAR")}).trimmed(), QStringLiteral("EventID,Title"));
}

TEST_P(JetVersionTest, ReadsTablesFieldsAndEveryValue) {
    const JetFixtureTable fixture = athletes();
    const QString file = write({fixture, manyRows(3000), emptyTable()}, GetParam());
    QString error;
    const auto jet = mdb::JetFile::open(file, &error);
    ASSERT_TRUE(jet) << error.toStdString();
    EXPECT_EQ(jet->tableNames(), QStringList({QStringLiteral("ATHLETE"), QStringLiteral("SPLITS"), QStringLiteral("CALENDAR")}));
    EXPECT_FALSE(jet->tableDef(QStringLiteral("NOPE")));

    // The name is given in lower case on purpose: table lookup must ignore case.
    const auto def = jet->tableDef(QStringLiteral("athlete"));
    ASSERT_TRUE(def);
    // A fatal check, because the loop below uses the same index in both lists.
    ASSERT_EQ(def->fields.size(), fixture.def.fields.size());
    for (int i = 0; i < def->fields.size(); ++i) {
        EXPECT_EQ(def->fields.at(i).name, fixture.def.fields.at(i).name);
        EXPECT_EQ(def->fields.at(i).type, fixture.def.fields.at(i).type) << i;
    }
    // The size is in characters, so 20 is right for Jet 4 as well, whose text is UCS-2.
    EXPECT_EQ(def->fields.at(1).size, 20);
    EXPECT_EQ(jet->tableDef(QStringLiteral("SPLITS"))->fields.at(2).size, 10);

    const QList<QVariantList> rows = readAll(*jet, QStringLiteral("ATHLETE"));
    // Fatal for the same reason: the loops and the checks after them index both row lists.
    ASSERT_EQ(rows.size(), fixture.rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fixture.def.fields.size(); ++c)
            EXPECT_EQ(rows[r][c], expected(fixture.def.fields[c], fixture.rows[r][c], GetParam())) << "row " << r << " field " << c;
    // Null and empty text stay apart; dates keep their times and their types.
    EXPECT_FALSE(rows[2][1].isValid());
    EXPECT_TRUE(rows[3][1].isValid());
    EXPECT_EQ(rows[3][1].toString(), QString());
    // The types are checked on their own because QVariant can find two numeric values of different
    // types equal, so the value comparison above would not be enough to tell a Boolean from a
    // number.
    EXPECT_EQ(rows[1][4].typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rows[1][5].typeId(), QMetaType::Bool);

    const QList<QVariantList> splits = readAll(*jet, QStringLiteral("SPLITS"));
    ASSERT_EQ(splits.size(), 3000);
    // Compares a whole row far into the table, which is right only if the reader follows all data
    // pages in order and loses no row.
    EXPECT_EQ(splits[2999], manyRows(3000).rows[2999]);
    EXPECT_EQ(jet->rowCount(QStringLiteral("SPLITS")), 3000);
    EXPECT_TRUE(readAll(*jet, QStringLiteral("CALENDAR")).isEmpty());

    // The callback returns false at the tenth row, as 10 < 10 does not hold. Reading must stop at
    // once, yet readRows still returns true: stopping early is the caller's choice and no error.
    int seen = 0;
    EXPECT_TRUE(jet->readRows(QStringLiteral("SPLITS"), [&](const QVariantList&) { return ++seen < 10; }, &error));
    EXPECT_EQ(seen, 10);
    // An unknown table, in contrast, is an error, unlike CALENDAR above, which exists and simply
    // gives no rows.
    EXPECT_FALSE(jet->readRows(QStringLiteral("NOPE"), [](const QVariantList&) { return true; }, &error));
}

TEST_P(JetVersionTest, CopiesEveryTableIntoTheDatabase) {
    const JetFixtureTable fixture = athletes();
    const QString file = write({fixture, manyRows(3000), emptyTable()}, GetParam());
    auto target = db::Database::create(path(QStringLiteral("KVR1-work.db")));
    QList<int> steps;
    QString error;
    // The callback receives the progress in percent. It must start at 0, end at 100 and never go
    // back; is_sorted allows the same value twice in a row.
    ASSERT_TRUE(mdb::CopyJetToDatabase(file, *target, &error, [&](int p) { steps.append(p); })) << error.toStdString();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 100);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

    for (const char* name : {"ATHLETE", "SPLITS", "CALENDAR"}) EXPECT_TRUE(target->tableExists(QString::fromLatin1(name)));
    // The definition is read back from the new database, so names, types and text sizes must
    // survive the copy and not just the values.
    const db::TableDef def = target->tableDef(QStringLiteral("ATHLETE"));
    ASSERT_EQ(def.fields.size(), 7);
    EXPECT_EQ(def.fields.at(1).type, FieldType::Text);
    EXPECT_EQ(def.fields.at(1).size, 20);
    EXPECT_EQ(def.fields.at(6).type, FieldType::Memo);
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS")).toInt(), 3000);
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT SplitTime FROM SPLITS WHERE ResultID = ?"), {1234}).toString(), QStringLiteral("12.34"));
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT COUNT(*) FROM CALENDAR")).toInt(), 0);

    // The count must be right on a freshly opened row set, before any move through its rows.
    db::RowSet rs = target->openRowSet(QStringLiteral("SELECT * FROM ATHLETE ORDER BY Points"));
    EXPECT_EQ(rs.recordCount(), 7);
    rs = target->openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE AthleteID = 2"));
    // Fatal, because the values below are read from the current row and there is none at the end
    // of the set.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("Last")).toString(), QStringLiteral("Müller é"));
    EXPECT_EQ(rs.value(QStringLiteral("Note")).toString(), kLongMemo);
    EXPECT_EQ(rs.value(QStringLiteral("Born")).toDateTime(), QDateTime(QDate(1962, 5, 4), QTime(13, 30, 15)));
    EXPECT_EQ(rs.value(QStringLiteral("Active")).toBool(), false);
    // Row 3 was written with Nulls and row 4 with an empty text. Both read as an empty string, so
    // only isValid tells whether the copy kept them apart.
    rs = target->openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE AthleteID = 3"));
    EXPECT_FALSE(rs.value(QStringLiteral("Last")).isValid());
    EXPECT_FALSE(rs.value(QStringLiteral("Born")).isValid());
    rs = target->openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE AthleteID = 4"));
    EXPECT_TRUE(rs.value(QStringLiteral("Last")).isValid());
    EXPECT_EQ(rs.value(QStringLiteral("Last")).toString(), QString());

    // A second copy into the same database is refused and changes nothing.
    EXPECT_FALSE(mdb::CopyJetToDatabase(file, *target, &error));
    EXPECT_EQ(error, QStringLiteral("Table 'ATHLETE' already exists."));
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS")).toInt(), 3000);
}

// Damaged files: refused with a message, and the target database gets no table at all.
TEST_F(JetFileTest, DamagedFilesAreRefusedAndLeaveNothing) {
    // Written in the default version, Jet 4, which is why the page size below is 4096. The three
    // tables give the file enough pages for the damaged ones to hit different structures.
    const QString good = write({athletes(), manyRows(3000), emptyTable()});
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    constexpr int kPage = 4096;
    QByteArray randomPage(kPage, '\0');
    // The fixed seed gives the same page on every run, so a failing case can be repeated.
    QRandomGenerator random(29);
    for (char& c : randomPage) c = char(random.bounded(256));

    struct Case {
        const char* name;
        QByteArray content; // empty with missing = the file does not exist
        bool missing = false;
        const char* message;
    };
    // Works on a copy, so each case has exactly one damage. The new content must be a full page
    // long: replace would otherwise change the file's length, and the check for whole pages would
    // hide the one that is meant.
    const auto withPage = [&](int page, const QByteArray& content) {
        QByteArray b = bytes;
        b.replace(page * kPage, kPage, content);
        return b;
    };
    // Pages count from 0, so a file of 40 pages gives 39. This relies on the writer putting the
    // catalog's rows last.
    const int lastDataPage = int(bytes.size() / kPage) - 1; // the catalog's rows
    const auto withByte = [&](int at, char value) {
        QByteArray b = bytes;
        b[at] = char(b[at] ^ value); // the header block is masked: flipping a bit flips it in the value
        return b;
    };
    // The first case is cut at half the length plus 100 bytes, which can never be a multiple of
    // 4096. The text file is 16 x 500 = 8000 bytes, no whole number of pages either, yet must be
    // reported as not a first-edition database: what the file is gets checked before its length.
    // Cases with a damaged page expect only the common start of the message, as the detail depends
    // on which check meets the damage first.
    const QList<Case> cases = {
        {"truncated", bytes.left(bytes.size() / 2 + 100), false, "is not a readable database file: its length is not a whole number of pages."},
        {"truncated at a page", bytes.left(6 * kPage), false, "is not a readable database file"},
        {"zero-filled", QByteArray(bytes.size(), '\0'), false, "is not a readable database file: it is not a first-edition database."},
        {"random catalog page", withPage(2, randomPage), false, "is not a readable database file"},
        {"random data page", withPage(5, randomPage), false, "is not a readable database file"},
        {"random catalog rows", withPage(lastDataPage, randomPage), false, "is not a readable database file"},
        {"zeroed data page", withPage(6, QByteArray(kPage, '\0')), false, "is not a readable database file"},
        {"encrypted", withByte(0x3E, 0x01), false, "is not a readable database file: it is encrypted."},
        {"newer version", withByte(0x14, 0x02), false, "is not a readable database file: its database version is not supported."},
        {"not a Jet file", QByteArray("ID,Name\n1,Smith\n").repeated(500), false, "is not a readable database file: it is not a first-edition database."},
        {"empty file", QByteArray(), false, "is not a readable database file: it is not a first-edition database."},
        {"missing file", QByteArray(), true, "was not found."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file and its own database, so leftovers of one case cannot change
        // the result of the next.
        const QString file = path(QStringLiteral("bad%1.MDB").arg(++n));
        if (!c.missing) {
            // The file is closed at the end of this block, which writes out its buffer before the
            // copy opens it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        auto target = db::Database::create(path(QStringLiteral("work%1.db").arg(n)));
        QString error;
        EXPECT_FALSE(mdb::CopyJetToDatabase(file, *target, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("bad%1.MDB").arg(n))) << error.toStdString();
        // Damage in a data page may come to light only after other tables were read, so the copy
        // has to leave nothing behind even when it fails late.
        EXPECT_TRUE(target->tableNames().isEmpty()) << target->tableNames().join(QLatin1Char(' ')).toStdString();
    }
}

// Autonumbers keep their old values, and new rows number on after the highest.
TEST_F(JetFileTest, AutonumbersKeepTheirValues) {
    JetFixtureTable t;
    t.def.name = QStringLiteral("MEET");
    t.def.fields = {db::autoField(QStringLiteral("MeetID")), db::textField(QStringLiteral("MeetName"), 30)};
    // The highest number is neither the first nor the last, and there are three rows. Numbering on
    // from the last row would give 3 and from the row count 4; only the highest, 9, gives a number
    // above 9.
    t.rows = {{5, QStringLiteral("Spring")}, {9, QStringLiteral("Summer")}, {2, QStringLiteral("Winter")}};
    const QString file = write({t});
    QString error;
    const auto jet = mdb::JetFile::open(file, &error);
    ASSERT_TRUE(jet) << error.toStdString();
    EXPECT_TRUE(jet->tableDef(QStringLiteral("MEET"))->fields.at(0).autoIncrement);
    EXPECT_FALSE(jet->tableDef(QStringLiteral("MEET"))->fields.at(1).autoIncrement);

    auto target = db::Database::create(path(QStringLiteral("work.db")));
    ASSERT_TRUE(mdb::CopyJetToDatabase(file, *target, &error)) << error.toStdString();
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT MeetName FROM MEET WHERE MeetID = 9")).toString(), QStringLiteral("Summer"));
    // MeetID is left out so that the database chooses it. The check asks for more than 9 and not
    // for exactly 10, since gaps are allowed.
    target->execute(QStringLiteral("INSERT INTO MEET (MeetName) VALUES (?)"), {QStringLiteral("Autumn")});
    EXPECT_GT(target->scalar(QStringLiteral("SELECT MeetID FROM MEET WHERE MeetName = 'Autumn'")).toInt(), 9);
}

TEST_F(JetFileTest, WriterRefusesWhatItCannotWrite) {
    JetFixtureTable t = emptyTable();
    // One character more than the 50 that Title holds.
    t.rows.append({1, QString(51, QLatin1Char('x'))});
    EXPECT_THROW(kvr::test::WriteJetFile(path(QStringLiteral("x.mdb")), {t}), std::runtime_error);
    // One value for two fields. The assignment replaces the row with the long text, so that this
    // refusal can come only from the short row.
    t.rows = {{1}};
    EXPECT_THROW(kvr::test::WriteJetFile(path(QStringLiteral("x.mdb")), {t}), std::runtime_error);
}

} // namespace
