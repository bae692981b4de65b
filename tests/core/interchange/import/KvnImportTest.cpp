/*
 * Feeds hand-built fixed-width lines through the import and checks the rows it leaves in the test
 * database. Three builders make the header, result and split lines; the fixture's helper passes
 * them through the line reader, prepares the import state, runs the import and keeps window and
 * outcome for the assertions. Line order matters, since a split line belongs to the result line
 * before it. Rows stay between two imports in one test, which is how importing the same file again
 * is checked.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/KvnImport.h"

using namespace kvr;
using namespace kvr::import;
using namespace importtest;
using kvrtest::script;

namespace {

// Fills all 81 columns, because RightSwimmer reports a header cut to 80 as corrupted. The "A" in
// column 61 comes back as the middle initial in its messages, as in JIM A SMITH.
QString kvnHeader(const char* first = "JOHN", const char* last = "SMITH", const char* pref = "",
                  const char* maker = "Orvane, Ltd") {
    return Line("", 81).put(1, first).put(21, last).put(41, pref).put(61, "A").put(62, maker);
}
// A result line: stroke, distance, time in hundredths, course, round, dates, meet name, place.
QString kvnResult(int stroke, int distance, int time, const char* course = "Y", const char* round = "F",
                  const char* start = "06/14/2024", const char* end = "06/16/2024", const char* meet = "CITY CHAMPS",
                  int place = 3) {
    // Numbers are right-justified: a 100 in 62.34 seconds puts " 100" in columns 2-5 and "
    // 6234" in 6-13. The place ends in column 81, so cutting the line short loses it first.
    return Line("", 81).put(1, QString::number(stroke)).right(2, 4, QString::number(distance))
        .right(6, 8, QString::number(time)).put(15, course).put(16, round).put(18, start).put(29, end).put(40, meet)
        .put(77, "01").right(79, 3, QString::number(place));
}
// The leading number counts the splits that come before this line. The stored index is four times
// (before + position + 1): with 0 the first two times get 4 and 8, with 8 the first gets 36.
QString kvnSplits(int before, const QList<int>& times) {
    Line l("", 81);
    l.right(1, 2, QString::number(before));
    for (int i = 0; i < times.size(); ++i) l.right(8 * i + 3, 6, QString::number(times[i]));
    return l;
}

class KvnImportTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        john = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}},
                      QStringLiteral("Athlete"));
    }
    // Returns only the ok flag; message and counters stay in outcome and window. The database is
    // not emptied, so a second call in the same test meets the rows of the first.
    bool importKvn(const QStringList& lines, int cancelAfter = -1, const QDate& birth = QDate()) {
        const LineRead read = readKvnLines(crlf(lines));
        EXPECT_TRUE(read.ok());
        // The qualifier is needed: inside the class, plain john is the member with the athlete's
        // key and hides the function.
        CurrentSwimmer swimmer = importtest::john(john);
        swimmer.Birth = birth;
        BeginImportFile(state, swimmer, false, {}, QStringLiteral("john.kvn"));
        window = RecordingWindow{};
        window.cancelAfter = cancelAfter;
        outcome = ImportKVNFile(state, read.lines, userDb(), session(), window);
        return outcome.ok;
    }
    qint64 rows(const char* sql) { return userDb().scalar(QString::fromLatin1(sql)).toLongLong(); }
    QStringList column(const QString& sql) {
        QStringList out;
        db::RowSet r = userDb().openRowSet(sql);
        while (!r.eof()) {
            out << r.value(0).toString();
            r.moveNext();
        }
        return out;
    }

    qint32 john = 0;
    ImportState state;
    RecordingWindow window;
    ImportOutcome outcome;
};

// Ninety characters are cut to 81, three are padded, and the empty last line gives no entry.
// Padding the header would hide a truncated one from RightSwimmer.
TEST_F(KvnImportTest, ReaderPadsEveryLaterLineTo81AndKeepsTheHeaderWhole) {
    const LineRead read = readKvnLines(QByteArray("short header\r\n") + QByteArray(90, 'x') + "\r\nabc\r\n\r\n");
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_EQ(read.lines[0], "short header");
    EXPECT_EQ(read.lines[1], QString(81, QLatin1Char('x')));
    EXPECT_EQ(read.lines[2], QStringLiteral("abc").leftJustified(81));
}

// A wrong length, maker or last name is refused outright; a differing first name is left to the
// user, who answers No here. Jonathan passes without a question because his preferred name John
// matches, and case does not count.
TEST_F(KvnImportTest, RightSwimmerChecksTheHeader) {
    const CurrentSwimmer swimmer = importtest::john(john);
    struct Case {
        QString header;
        QString message;
        bool asks;
        bool accepted;
    };
    const QString start = QStringLiteral("This file import is for: JIM A SMITH\n\n");
    const QList<Case> cases{
        {kvnHeader().left(80), "Error in import file.  The file is corrupted or was not produced by Orvane's ROSTAVEL",
         false, false},
        {kvnHeader("JOHN", "SMITH", "", "Someone"), "This import file was not produced by  Orvane's ROSTAVEL", false,
         false},
        {kvnHeader("JOHN", "DOE"),
         "This file import is for: JOHN A DOE\n\nYour KVR database is for last name of SMITH.\n\nImport of results "
         "is only allowed when the last name match.",
         false, false},
        {kvnHeader("Jonathan", "Smith", "John"), "", false, true},
        {kvnHeader("JIM"),
         start + "Warning: The first name in the import file does not match\rthe first name of the current KVR "
                 "swimmer.\r\rCurrent KVR swimmer: JOHN SMITH\r\rDo you want to continue?",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        script().clear();
        if (c.asks) script().answer(MsgResult::No);
        EXPECT_EQ(RightSwimmer(c.header, swimmer), c.accepted);
        EXPECT_EQ(script().messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// Four result lines give three results: the one with distance 0 creates its meet but stores no
// swim. Both CITY CHAMPS lines share one meet, so MEET holds three rows too.
TEST_F(KvnImportTest, ImportsMeetsCalendarResultsAndSplits) {
    const QStringList lines{kvnHeader(),
                            kvnSplits(0, {1500}), // before any result: skipped
                            kvnResult(1, 100, 6234, "L"),
                            kvnSplits(0, {3010, 6234}),
                            kvnSplits(8, {9999}),
                            kvnResult(5, 200, 14512, "Y", "R", "07/01/2024", "", "RELAY DAY"),
                            kvnResult(2, 0, 3000, "Y", "F", "08/01/2024", "", "NO SWIM MEET"),
                            kvnSplits(0, {1234}), // after a line that stored nothing: skipped
                            kvnResult(1, 50, 2800).left(78)};
    ASSERT_TRUE(importKvn(lines)) << outcome.message.toStdString();
    EXPECT_EQ(script().messages(), QStringList({"Results processed: 3"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEET"), 3);
    // CITY CHAMPS runs from 14 to 16 June and gets three calendar rows; the other two meets have a
    // blank end date and get one each.
    EXPECT_EQ(column("SELECT COUNT(*) FROM tblEvents WHERE Type = 2 GROUP BY Athlete ORDER BY Athlete"),
              QStringList({"3", "1", "1"}));
    EXPECT_EQ(column("SELECT substr(\"End\", 1, 10) FROM MEET WHERE mName = 'RELAY DAY'"), QStringList({"2024-07-01"}));
    EXPECT_EQ(column("SELECT I_R || F_P || Stroke || '/' || Score || '/' || Place || Course FROM RESULT ORDER BY Result"),
              QStringList({"IF1/6234/3L", "LF2/14512/3Y", "IF1/2800/0Y"}));
    EXPECT_EQ(column("SELECT SplitIndex || '=' || Split FROM SPLITS ORDER BY SplitIndex"),
              QStringList({"4=3010", "8=6234", "36=9999"}));
    EXPECT_EQ(window.imported[2], 3);
    EXPECT_EQ(window.imported[4], 3);

    // A second import updates the same swims.
    script().clear();
    ASSERT_TRUE(importKvn(lines));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RESULT"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SPLITS"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEET"), 3);
}

// A start date that is no date gives the meet the stand-in 01/01/2003; the swim's age is the age on
// that stored date, as it is for a line with a date.
TEST_F(KvnImportTest, TheAgeIsTheAgeOnTheMeetDateStored) {
    const QStringList lines{kvnHeader(), kvnResult(1, 100, 6234, "Y", "F", "06/14/2024", "", "CITY CHAMPS"),
                            kvnResult(1, 200, 13000, "Y", "F", "SOMEDAY   ", "", "NO DATE MEET")};
    ASSERT_TRUE(importKvn(lines, -1, QDate(1990, 7, 1))) << outcome.message.toStdString();
    EXPECT_EQ(column("SELECT MName || ' ' || substr(Start, 1, 10) FROM MEET ORDER BY MName"),
              QStringList({"CITY CHAMPS 2024-06-14", "NO DATE MEET 2003-01-01"}));
    // Born on 1 July 1990, the swimmer is still 33 on 14 June 2024 and 12 on 1 January 2003.
    EXPECT_EQ(column("SELECT r.Age FROM RESULT r INNER JOIN MEET m ON m.Meet = r.Meet ORDER BY m.MName"),
              QStringList({"33", "12"}));
}

TEST_F(KvnImportTest, CancelLeavesNothing) {
    QStringList lines{kvnHeader()};
    for (int i = 0; i < 20; ++i) lines << kvnResult(1 + i % 5, 50 * (1 + i / 5), 3000 + i);
    // The window lets five calls pass and refuses the sixth, so the import stops midway and
    // everything stored until then has to be undone, meets included.
    EXPECT_FALSE(importKvn(lines, 5));
    EXPECT_EQ(outcome.message, "Import aborted by user.\r\n");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RESULT"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEET"), 0);
    EXPECT_EQ(window.imported[2], 0);
}

} // namespace
