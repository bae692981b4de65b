/*
 * Builds OV3 files line by line in fixed columns, imports them for the swimmer John Smith and
 * checks the stored rows, the message boxes and what the import window was told. The small builder
 * functions each make one record type, and file() joins them into a complete sample. importOv3()
 * runs the steps in the order they depend on: begin the file, check the header, look for the
 * athlete, then import. These steps share the fixture's ImportState and RecordingWindow, which the
 * tests inspect afterwards. Other tests call the header check, the code readers or OV3Import
 * directly, to see what each does without the steps before it.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

QString ov3(Line l) { return l.ov3(); }

// The file type goes into columns 3 and 4. CheckOV3Header decides by it and by the maker in column
// 30 whether the file is taken, so the default "09" gives an accepted results file.
QString a1(const char* type = "09") {
    return ov3(Line("A1", 130).put(3, type).put(5, "Exported Results").put(30, "Orvane, Ltd").put(45, "KVR-E  2.1Da")
                   .put(59, "06152024 14:07"));
}
QString ob1() {
    return ov3(Line("B1", 130).put(3, "CITY CHAMPIONSHIPS").put(48, "CITY POOL").put(93, "06142024").put(101, "06152024"));
}
QString ob2(const char* course = "L") { return ov3(Line("B2", 130).put(99, course)); }
// Last name and first name have fields of their own, from columns 9 and 29, so JOHN and JOHNNY
// differ only in the second one.
QString od1(const char* last, const char* first, const char* sex) {
    return ov3(Line("D1", 130).put(3, sex).put(4, "    1").put(9, last).put(29, first).put(89, "03152010").put(97, " 14"));
}
// The distance is right-aligned in columns 16 to 21 and the event number in 39 to 41. The text "
// 13 14" holds two ages of three columns each, which are read as 1314.
QString oe1(int distance, const char* stroke, int event) {
    return ov3(Line("E1", 130).put(3, "M").put(4, "    1").put(9, "SMITH").put(14, "M").put(15, "M")
                   .right(16, 6, QString::number(distance)).put(22, stroke).put(23, " 13 14")
                   .right(39, 3, QString::number(event)).put(86, " 14").put(89, " 14"));
}
// One E2 line can carry two swims of the same event. The first has its round in column 3 and its
// time in 4 to 11, the second has them in 64 and 65 to 72.
QString oe2(const char* round, const char* time, const char* status = " ", const char* round2 = " ",
            const char* time2 = "") {
    Line l("E2", 130);
    l.put(3, round).right(4, 8, time).put(12, "L").put(13, status).right(30, 4, "2");
    // The second block is written only when there is a second time; otherwise columns 64 to 73
    // stay as the line was created, and the record holds one swim.
    if (*time2) l.put(64, round2).right(65, 8, time2).put(73, "L");
    return ov3(l);
}
// Each split takes 11 columns: one for the round, two for the split number and eight for the time.
// The first group starts at column 3, the second at 14, the third at 25.
QString og1(const QList<std::tuple<const char*, int, const char*>>& groups) {
    Line l("G1", 130);
    int c = 3;
    for (const auto& [round, number, time] : groups) {
        l.put(c, round).right(c + 1, 2, QString::number(number)).right(c + 3, 8, time);
        c += 11;
    }
    return ov3(l);
}

class Ov3ImportTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        john = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}},
                      QStringLiteral("Athlete"));
    }
    // Returns false as soon as a step refuses, so a test that expects false must look at the
    // messages to learn which step it was. A cancelAfter of -1 is the default for runs that are
    // not to be cancelled.
    bool importOv3(const QStringList& lines, ImportOptions options = {}, int cancelAfter = -1) {
        BeginImportFile(state, importtest::john(john), options.familyMode, {}, QStringLiteral("results.ov3"));
        if (!CheckOV3Header(state, lines.first(), false)) return false;
        // A fresh window per run keeps counts and status texts of an earlier import out of the
        // checks. It is replaced only after the header is accepted, so a refused header leaves the
        // previous window in place.
        window = RecordingWindow{};
        if (!OV3AthleteCheck(state, lines, userDb(), window, options)) return false;
        // Set only after the athlete check, with the line counter back at zero, so that lines seen
        // during that check don't count towards the cancel.
        window.cancelAfter = cancelAfter;
        window.linesSeen = 0;
        outcome = OV3Import(state, lines, userDb(), session(), window, options);
        return outcome.ok;
    }
    // The sample has three swims for JOHN SMITH: P and F in the 200, and a disqualified F in the
    // 100. JOHNNY SMITH's 50 is there to be left out, and the X group of the G1 line names a round
    // that was not swum.
    QStringList file() {
        return {a1(), ob1(), ob2(), ov3(Line("C1", 130).put(3, "ABC").put(8, "AQUA BEARS")),
                ov3(Line("C2", 130)), od1("SMITH", "JOHN", "M"), ov3(Line("D2", 130)),
                oe1(200, "A", 7), oe2("P", "125.50", " ", "F", "124.00"),
                og1({{"P", 1, "30.15"}, {"P", 2, "62.40"}, {"F", 2, "61.00"}, {"X", 3, "90.00"}}),
                oe1(100, "B", 9), oe2("F", "65.43", "Q"), od1("SMITH", "JOHNNY", "M"), oe1(50, "A", 3),
                oe2("F", "27.00")};
    }
    qint32 john = 0;
    ImportState state;
    RecordingWindow window;
    ImportOutcome outcome;
};

TEST_F(Ov3ImportTest, ImportsTheSwimsAndSplitsOfTheSwimmer) {
    ImportOptions options;
    options.importSplits = true;
    ASSERT_TRUE(importOv3(file(), options));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Successful "));
    EXPECT_EQ(window.imported[0], 1);
    EXPECT_EQ(window.imported[1], 1);
    // This counter is not the number of rows: it ends at 2, while three RESULT rows are expected
    // below.
    EXPECT_EQ(window.imported[2], 2);
    EXPECT_EQ(window.imported[4], 1);
    EXPECT_EQ(count(QStringLiteral("MEET WHERE MName = 'CITY CHAMPIONSHIPS' AND Course = 'L'")), 1);
    QStringList rows;
    kvr::db::RowSet r = userDb().openRowSet(
        QStringLiteral("SELECT DISTANCE, STROKE, F_P, SCORE, NT, COURSE, ATHLETE FROM RESULT ORDER BY RESULT"));
    for (; !r.eof(); r.moveNext())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toString())
                    .arg(r.value(3).toInt()).arg(r.value(4).toInt()).arg(r.value(5).toString()).arg(r.value(6).toInt());
    // Times are stored in hundredths, so 125.50 becomes 12550. The disqualified swim keeps its
    // time, 6543, and carries the status 5 in NT beside it. JOHNNY's 50 is missing from the list.
    EXPECT_EQ(rows, QStringList({QStringLiteral("200|1|P|12550|0|L|%1").arg(john),
                                 QStringLiteral("200|1|F|12400|0|L|%1").arg(john),
                                 QStringLiteral("100|2|F|6543|5|L|%1").arg(john)}));
    // Of the four groups in the G1 line, P 1, P 2 and F 2 find their swim by round. The X group
    // finds none and is dropped.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 3);
    // The second split is stored as it stands in the file, 62.40 as 6240, not as the difference
    // from the first one.
    EXPECT_EQ(userDb().scalar(QStringLiteral("SELECT Split FROM SPLITS WHERE SplitIndex = 2 AND SplitID = (SELECT "
                                             "RESULT FROM RESULT WHERE F_P = 'P')")).toInt(),
              6240);

    // The same file again changes nothing.
    const QStringList before = snapshot();
    ASSERT_TRUE(importOv3(file(), options));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window.imported.value(2), 0);
}

TEST_F(Ov3ImportTest, ScrambledCopyImportsLikeTheOV3File) {
    QStringList rvo;
    const QStringList lines = file();
    // The lines take the five keys in turn, and the key number is passed along with the key. With
    // 15 lines in the sample each key is used three times, so the reader has to pick the right key
    // for every line.
    for (int i = 0; i < lines.size(); ++i)
        rvo << interchange::ScrambleOV3Line(lines[i], interchange::RVOKeyTable()[i % 5], i % 5);
    const LineRead read = readImportData(crlf(rvo), FileKind::RVOText);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(importOv3(read.lines));
    EXPECT_EQ(count(QStringLiteral("RESULT")), 3);
}

TEST_F(Ov3ImportTest, MisplacedLinesAndCancelLeaveNothing) {
    const QStringList before = snapshot();
    QStringList lines = file();
    // Index 6 is straight after the D1 line, so this E2 comes before any E1 and has no event to
    // belong to.
    lines.insert(6, oe2("F", "10.00"));
    EXPECT_FALSE(importOv3(lines));
    EXPECT_EQ(snapshot(), before);
    const QStringList boxes = kvrtest::script().messages();
    ASSERT_GE(boxes.size(), 2);
    EXPECT_EQ(boxes[boxes.size() - 2], QStringLiteral("Processing error on Event Records."));
    // The line number in the message counts from 0: the stray record is the seventh line of the
    // file and is reported as 6.
    EXPECT_TRUE(boxes.last().startsWith(
        QStringLiteral("File processing error for file: results.ov3\rThe error is on line: 6\r")));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Incomplete "));

    kvrtest::script().clear();
    // The sample itself is good here; only the cancel stops it. The unchanged snapshot shows that
    // a run given up halfway stores neither swims nor the meet.
    EXPECT_FALSE(importOv3(file(), {}, 4));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(kvrtest::script().messages().last(), QStringLiteral("Import aborted by user.\r\nNo records were imported."));
}

TEST_F(Ov3ImportTest, OtherSwimmersOnly) {
    // JOHNNY has the right last name but the wrong first name. That is not accepted as a match,
    // but the athlete check lists him in a second box so that the user can spot a misspelled name.
    EXPECT_FALSE(importOv3({a1(), ob1(), od1("SMITH", "JOHNNY", "M"), oe1(50, "A", 3), oe2("F", "27.00")}));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("This file did not contain any results for JOHN SMITH\r\rPlease run the "
                                          "Import/Export Files Report to determine if this swimmer's name was "
                                          "spelled correctly by the meet host."),
                           QStringLiteral("The file did contain the following athlete(s) with the last name of "
                                          "SMITH\rJOHNNY SMITH\r")}));
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
}

TEST(Ov3Readers, CodesAndHeader) {
    // The distance is passed by reference because code H can change it: 11 comes back as 9992 with
    // stroke 7, whereas a distance that is already 9992 stays as it is and gives stroke 0.
    int distance = 100;
    EXPECT_EQ(StrokeFromOV3Code(QStringLiteral("B"), distance), 2);
    distance = 9992;
    EXPECT_EQ(StrokeFromOV3Code(QStringLiteral("H"), distance), 0);
    EXPECT_EQ(distance, 9992);
    distance = 11;
    EXPECT_EQ(StrokeFromOV3Code(QStringLiteral("H"), distance), 7);
    EXPECT_EQ(distance, 9992);
    // The low age is 1 and the high age 109, which is stored as the open range 99. With 9 and 10
    // the result is 910, whether or not the leading blanks are there.
    EXPECT_EQ(OV3AgeCodeToLoHi(QStringLiteral("  1109")), 99);
    EXPECT_EQ(OV3AgeCodeToLoHi(QStringLiteral("  9 10")), 910);
    EXPECT_EQ(OV3AgeCodeToLoHi(QStringLiteral("9 10")), 910);
    ImportState s;
    EXPECT_TRUE(CheckOV3Header(s, a1("09"), false));
    EXPECT_EQ(s.gOV3Producer, QStringLiteral("RV"));
    EXPECT_TRUE(CheckOV3Header(s, a1("07"), false));
    EXPECT_EQ(s.gOV3Producer, QStringLiteral("HW"));
    EXPECT_FALSE(CheckOV3Header(s, a1("05"), false));
    // The file type is 09, which is accepted above, so it is the maker's name that gets this line
    // refused.
    EXPECT_FALSE(CheckOV3Header(s, Line("A109", 130).put(30, "Someone Else").ov3(), false));
    ImportState e;
    // E1 and E2 fill the same record, one after the other: the age range comes from the first
    // line, the time and status from the second.
    ASSERT_TRUE(LoadOV3EventRec(e, oe1(100, "B", 9)));
    ASSERT_TRUE(LoadOV3EventRec(e, oe2("F", "65.43", "Q")));
    // Status Q replaces the text of the time, but Score still holds the swum 65.43 as 6543.
    EXPECT_EQ(e.OV3EventRec.TimeText, QStringLiteral("DQ"));
    EXPECT_EQ(e.OV3EventRec.Score, 6543);
    EXPECT_EQ(e.OV3EventRec.LoHi, 1314);
}

TEST_F(Ov3ImportTest, RunChecksOfTheFileItself) {
    // A run without a matching swimmer stores nothing (not even the meet), says so and is no success.
    BeginImportFile(state, importtest::john(john), false, {}, QStringLiteral("results.ov3"));
    const QStringList lines{a1(), ob1(), od1("SMITH", "JON", "M"), oe1(50, "A", 3), oe2("F", "27.00")};
    ASSERT_TRUE(CheckOV3Header(state, lines.first(), false));
    // Calls the import without OV3AthleteCheck, which would have stopped at the name JON. This
    // shows that OV3Import itself also refuses to create a meet when no swim belongs to the chosen
    // athlete.
    outcome = OV3Import(state, lines, userDb(), session(), window, {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.nothingToImport) << outcome.message.toStdString() << "|"
                                         << kvrtest::script().messages().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(count(QStringLiteral("MEET")), 0);
    EXPECT_EQ(kvrtest::script().messages().first(), QStringLiteral("This file did not contain any results for JOHN SMITH"));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Incomplete "));

    // A C1 followed by C3 and C2: the C2 is misplaced.
    kvrtest::script().clear();
    ImportOptions splits;
    splits.importSplits = true;
    // The sample in file() has C2 right after C1 and is accepted, so it is the C3 in between that
    // makes this order an error.
    EXPECT_FALSE(importOv3({a1(), ob1(), ov3(Line("C1", 130)), ov3(Line("C3", 130)), ov3(Line("C2", 130)),
                            od1("SMITH", "JOHN", "M"), oe1(50, "A", 3), oe2("F", "27.00")},
                           splits));
    EXPECT_TRUE(kvrtest::script().messages().contains(QStringLiteral("Processing error on Team/Coaches Records.")));

    // An E1 with two E2 lines stores both; the G1 after them follows the second.
    kvrtest::script().clear();
    ASSERT_TRUE(importOv3({a1(), ob1(), od1("SMITH", "JOHN", "M"), oe1(100, "A", 3), oe2("P", "60.00"),
                           oe2("F", "59.00"), og1({{"P", 1, "29.00"}, {"F", 1, "28.50"}})},
                          splits));
    // The failed run before this one stored nothing, so both rows come from the two E2 lines of
    // this file.
    EXPECT_EQ(count(QStringLiteral("RESULT")), 2);
    // The G1 line has a split for P and one for F, but it is matched only with the last E2, which
    // is the F swim. The P split therefore finds no swim and is dropped.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 1);
    EXPECT_EQ(userDb().scalar(QStringLiteral("SELECT F_P FROM RESULT WHERE RESULT = (SELECT SplitID FROM SPLITS)"))
                  .toString(),
              QStringLiteral("F"));
}

// The OV3 file types: accepted or refused (with the text) in import and report mode, producer and
// entries flag.
TEST(Ov3Header, FileTypesInImportAndReportMode) {
    struct Case {
        const char* type;
        bool forReports;
        const char* problem; // "" when accepted
        const char* producer;
        bool entries;
    };
    // The same type can be refused for import and accepted for a report, as 01 is. Type 02 is
    // accepted for import although it holds entries. For refused types the entries flag is
    // expected to be false.
    const QList<Case> cases{
        {"01", false, "This file contains Meet Entries and is not a candidate for import.", "", false},
        {"01", true, "", "RV", true},
        {"08", true, "", "RV", true},
        {"02", false, "", "RV", true},
        {"03", false, "", "RV", false},
        {"05", true, "This file contains HEATWISE specific Merge Results  and is not a candidate for import.", "", false},
        {"07", false, "", "HW", false},
        {"09", false, "", "RV", false},
        {"11", false, "This file contains ROSTAVEL Proof of Time for HEATWISE  and is not a candidate for import.", "",
         false},
        {"11", true,
         "This file contains ROSTAVEL Proof of Time for HEATWISE and is not a candidate for Reporting.\rUse HEATWISE "
         "for Windows to review this data.",
         "", false},
        {"12", false, "", "WB", false},
        {"10", false, "This file contains UNKNOWN contents  and is not a candidate for import.", "", false},
        {"XX", true, "This file contains UNKNOWN contents  and is not a candidate for import.", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.forReports ? " report" : " import"));
        // A new state for each case, so that a producer, problem text or entries flag set by one
        // type can't pass for the result of the next.
        ImportState s;
        const bool accepted = CheckOV3Header(s, a1(c.type), c.forReports);
        // An empty problem text stands for an accepted file, so the same field gives both the
        // expected answer and the expected message.
        EXPECT_EQ(accepted, !*c.problem);
        EXPECT_EQ(s.gImportProblem, QString::fromLatin1(c.problem));
        if (accepted) {
            EXPECT_EQ(s.gOV3Producer, QString::fromLatin1(c.producer));
        }
        EXPECT_EQ(s.gEntriesFile, c.entries);
    }
    // The maker field is columns 30-44.
    ImportState s;
    // The maker's name is compared without regard to case, so the upper-case spelling is accepted
    // too.
    EXPECT_TRUE(CheckOV3Header(s, ov3(Line("A109", 130).put(30, "ORVANE, LTD")), false));
    EXPECT_FALSE(CheckOV3Header(s, ov3(Line("A109", 130).put(15, "Orvane, Ltd")), false));
    EXPECT_EQ(s.gImportProblem, QStringLiteral("Not a Orvane created .OV3 file !"));
}


// A swim with a status letter and no time is stored as its status, as the PX2 file keeps it; a
// letter that names no status leaves nothing to store.
TEST_F(Ov3ImportTest, ASwimWithOnlyAStatusIsStoredAsItsStatus) {
    // Apart from the first swim, each event here has a time of 0.00 and a different status letter,
    // so the stored row shows which NT value belongs to which letter.
    ASSERT_TRUE(importOv3({a1(), ob1(), ob2(), od1("SMITH", "JOHN", "M"), oe1(200, "A", 7), oe2("F", "124.00"),
                           oe1(100, "B", 9), oe2("F", "0.00", "Q"), oe1(50, "A", 1), oe2("F", "0.00", "R"),
                           oe1(100, "A", 3), oe2("F", "0.00", "S"), oe1(400, "A", 5), oe2("F", "0.00", "D"),
                           oe1(100, "C", 11), oe2("F", "0.00", "X")}));
    QStringList stored;
    kvr::db::RowSet r =
        userDb().openRowSet(QStringLiteral("SELECT Distance, Stroke, Score, NT FROM RESULT ORDER BY Distance, Stroke"));
    for (; !r.eof(); r.moveNext())
        stored << QStringLiteral("%1|%2|%3|%4").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toInt())
                      .arg(r.value(3).toInt());
    // In NT, S gives 1, R gives 2, D gives 3 and Q gives 5, each with a score of 0. The 100 of
    // stroke C with letter X has no row, and the counter below stays at 5 for six events.
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("50|1|0|2"), QStringLiteral("100|1|0|1"), QStringLiteral("100|2|0|5"),
                           QStringLiteral("200|1|12400|0"), QStringLiteral("400|1|0|3")}));
    EXPECT_EQ(window.imported[2], 5);
}

TEST_F(Ov3ImportTest, AFileWithoutSwimsWritesNothingAndIsNoSuccess) {
    // An entries file: its events have no swims.
    const QStringList entries{ov3(Line("A1", 130).put(3, "02").put(30, "Orvane, Ltd").put(45, "KVR-E  2.1Da")), ob1(),
                              ob2(), ov3(Line("C1", 130).put(3, "ABC").put(8, "AQUA BEARS")),
                              od1("SMITH", "JOHN", "M"), oe1(200, "A", 7)};
    const QStringList before = snapshot();
    EXPECT_FALSE(importOv3(entries));
    EXPECT_EQ(snapshot(), before); // no meet left behind
    // The counts shown are what was stored: nothing.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window.imported.value(i, -1), 0) << i;
    EXPECT_EQ(kvrtest::script().messages().value(0), QStringLiteral("This file did not contain any results for JOHN SMITH"));
    EXPECT_FALSE(window.status.contains(QStringLiteral(" Import Successful ")));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Incomplete "));
}

TEST_F(Ov3ImportTest, TheMeetLabelShowsEachMeetWithItsOwnDate) {
    const QString second = ov3(Line("B1", 130).put(3, "SUMMER SPLASH").put(93, "07202024").put(101, "07202024"));
    ASSERT_TRUE(importOv3({a1(), ob1(), ob2(), od1("SMITH", "JOHN", "M"), oe1(200, "A", 7), oe2("F", "124.00"), second,
                           ob2(), od1("SMITH", "JOHN", "M"), oe1(100, "A", 8), oe2("F", "58.00")}));
    // The label must follow the second B1 line in both name and date; a date kept from the first
    // meet would show June 14 beside the later name.
    EXPECT_EQ(window.info[2], QStringLiteral("SUMMER SPLASH"));
    EXPECT_EQ(window.info[3], SDIFDateText(QStringLiteral("07202024")));
}

} // namespace
