/*
 * Feeds hand-built SDIF lines through the import and compares the rows, counters, message boxes
 * and status texts that come out. Most tests go through importLines, which reads the lines,
 * prepares the shared ImportState, checks the header, runs SDIFCheck and then SDIFImport; the
 * steps must come in that order, since each works on what the one before left in the state.
 * Expected rows are read back as joined strings, and whole-database snapshots show that a refused,
 * cancelled or killed run stored nothing. A few tests bypass the helper to call SDIFImport or
 * ImportStore directly, and one starts this same program as a child process that kills itself
 * halfway through an import.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/ImportStore.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

// Adds a small family to the results fixture, plus the state, window and outcome of the latest
// import. A test may call importLines several times: the database carries over from call to call,
// while the window starts afresh once the header is accepted.
class ImportRunTest : public resultstest::ResultsTest {
protected:
    // The base SetUp goes first because addRow writes to the database it prepares. John is added
    // before Mary, and the kill test relies on his key being 1. Both share a surname, so matching
    // has to look at first name and sex as well.
    void SetUp() override {
        ResultsTest::SetUp();
        john = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}},
                      QStringLiteral("Athlete"));
        mary = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Mary"}, {"Sex", "F"}},
                      QStringLiteral("Athlete"));
        // John gets an empty contact row here; ContactDataOfTheSwimmer expects the import to fill
        // this row and not to add a second one.
        addRow(QStringLiteral("ATHINFO"), {{"Athlete", john}});
    }

    // Checks and imports the lines as the import window does; false when either refuses.
    bool importLines(const QStringList& lines, ImportOptions options = {}, int cancelAfter = -1,
                     const QString& fileName = QStringLiteral("meet.px2")) {
        // Lines meant for a .px2 name are passed through marked() first; lines for other names
        // stay as built. The file name therefore decides both how the lines are prepared and,
        // through kindFromName, how they are read.
        QStringList marked = lines;
        if (fileName.endsWith(QLatin1String(".px2")))
            for (QString& l : marked) l = importtest::marked(l);
        const LineRead read = readImportData(crlf(marked), kindFromName(fileName));
        EXPECT_TRUE(read.ok()) << read.problem.toStdString();
        // A test that sets who.Athlete imports for that swimmer, otherwise John is taken. The
        // function needs its namespace in front because the member john hides it here.
        CurrentSwimmer swimmer = who.Athlete ? who : importtest::john(john);
        BeginImportFile(state, swimmer, options.familyMode,
                        options.familyMode ? LoadFamily(userDb()) : QList<FamilyMember>{}, fileName);
        // A false from here or from SDIFCheck returns before outcome is assigned, so outcome still
        // holds the result of an earlier call. Tests that look at outcome first assert that the
        // import succeeded.
        if (!AcceptSdifHeader(state, read.lines, read.kind == FileKind::PX2, false)) return false;
        // A new window drops the counts and status texts of the previous import, so the assertions
        // after a second importLines see that run alone.
        window = RecordingWindow{};
        if (!SDIFCheck(state, read.lines, false, window)) return false;
        // Set after the check, and with the line count back at zero, so that cancelAfter counts
        // lines of the import itself and cannot stop the check before it.
        window.cancelAfter = cancelAfter;
        window.linesSeen = 0;
        outcome = SDIFImport(state, read.lines, userDb(), session(), window, options);
        return outcome.ok;
    }

    // One swim with a prelim of 1:03.50 and finals that the caller may change. Importing it twice
    // with different finals gives the same swim with another time, which is what the overlay test
    // needs.
    static QStringList basic(const char* finals = "1:02.34") {
        return {a0(), b1(), c1(), d0("SMITH, JOHN", "M", 100, "1", 12, "1:03.50", finals), z0()};
    }

    // Gives one string per row with the columns joined by '|', in the order of the SELECT. A NULL
    // and an empty text both come out as nothing between the bars, so "12||100" does not tell them
    // apart. Queries that can return several rows need an ORDER BY for a stable comparison.
    QStringList rows(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        db::RowSet r = userDb().openRowSet(sql, params);
        const int columns = r.fieldNames().size();
        for (; !r.eof(); r.moveNext()) {
            QStringList v;
            for (int i = 0; i < columns; ++i) v << r.value(i).toString();
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }

    // Keys of the two ATHLETE rows, set again by SetUp for each test.
    qint32 john = 0, mary = 0;
    CurrentSwimmer who; // the swimmer of the import when not John
    // Kept between imports of one test; BeginImportFile prepares it again for each file.
    // FamilyModeAndOtherSwimmers reads it after the run to see which swimmer is current.
    ImportState state;
    RecordingWindow window;
    ImportOutcome outcome;
};


TEST_F(ImportRunTest, ImportsTheSwimmersResultsAndRanksThem) {
    ASSERT_TRUE(importLines(basic()));
    // Index 2 counts the swim line and not its rows: the single D0 gives a prelim row and a final
    // row, yet the count is 1.
    EXPECT_EQ(window.imported[0], 1);
    EXPECT_EQ(window.imported[1], 1);
    EXPECT_EQ(window.imported[2], 1);
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Successful "));
    // Times are stored in hundredths: 1:02.34 is 62.34 seconds, so 6234, and 1:03.50 is 6350. Both
    // rows are ranked together, so the faster final gets rank 1 and the prelim rank 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_P, SCORE, COURSE, PLACE, AGE, NT, I_R, DISTANCE, STROKE, ATHLETE, RANK FROM "
                                  "RESULT ORDER BY F_P")),
              QStringList({QStringLiteral("F|6234|Y|2|14|0|I|100|1|%1|1").arg(john),
                           QStringLiteral("P|6350|Y|3|14|0|I|100|1|%1|2").arg(john)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MName, Start, End, Course, Location FROM MEET")),
              QStringList{QStringLiteral("SPRING INVITATIONAL|2024-06-14|2024-06-15|Y|AUSTIN TX 78701 USA")});
    EXPECT_EQ(count(QStringLiteral("tblEvents WHERE Type = 2")), 2); // one calendar row per meet day
    // Prelim and final share one event row. Number 12 has no letter, hence the empty second
    // column, and 1314 is the age range 13-14 written as one number.
    EXPECT_EQ(rows(QStringLiteral("SELECT MtEv, MtEvX, Distance, Stroke, Sex, Lo_Hi, I_R, Course FROM MTEVENT")),
              QStringList{QStringLiteral("12||100|1|M|1314|I|Y")});
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(ImportRunTest, SecondImportChangesNothingOverlayRewrites) {
    // The program's files, from which the exception rows make the reports database they go to.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    ASSERT_TRUE(importLines(basic()));
    const QStringList before = snapshot();
    // The answer has to be queued before the import runs, because the question about the exception
    // report is asked during it.
    kvrtest::script().answer(MsgResult::No);
    ASSERT_TRUE(importLines(basic("1:01.00")));
    EXPECT_EQ(snapshot(), before);
    // value() gives 0 for a count that was not reported, which is the same as nothing imported
    // here.
    EXPECT_EQ(window.imported.value(2), 0);
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList{QStringLiteral("Not all data was imported.  Do you want to view the exception report?")});
    // The changed final of 1:01.00 is refused because the swim is already stored, and it is
    // reported as one exception row instead of overwriting 6234.
    ASSERT_EQ(outcome.exceptionRows.size(), 1);
    EXPECT_EQ(outcome.exceptionRows[0].REASON, QStringLiteral("1"));
    EXPECT_EQ(outcome.exceptionRows[0].LN, QStringLiteral("SMITH"));

    kvrtest::script().clear();
    ImportOptions overlay;
    overlay.overlayResults = true;
    ASSERT_TRUE(importLines(basic("1:01.00"), overlay));
    EXPECT_EQ(window.imported[2], 1);
    // Overlay replaces the score in place: 1:01.00 becomes 6100, while the row counts stay at two
    // results and one meet. A second pair of rows or a second meet would mean that the swim was
    // added anew.
    EXPECT_EQ(rows(QStringLiteral("SELECT SCORE FROM RESULT WHERE F_P = 'F'")), QStringList{QStringLiteral("6100")});
    EXPECT_EQ(count(QStringLiteral("RESULT")), 2);
    EXPECT_EQ(count(QStringLiteral("MEET")), 1);
}

TEST_F(ImportRunTest, CancelAndFailuresLeaveTheDatabaseAsItWas) {
    // An earlier meet is stored first so that the snapshots compare real content. On an empty
    // database, a rollback that removed too much would go unnoticed.
    ASSERT_TRUE(importLines({a0(), b1("EARLIER MEET", "05012024", "05012024"), d0("SMITH, JOHN"), z0()}));
    const QStringList before = snapshot();
    // The run is stopped in the midst of its lines by cancelAfter 3, with swims still to come. The
    // meet that was under way must be gone too, which the equal snapshot shows.
    EXPECT_FALSE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"), d0("SMITH, JOHN", "M", 200), z0()}, {}, 3));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(kvrtest::script().messages().last(), QStringLiteral("Import aborted by user.\r\nNo records were imported."));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Incomplete "));

    // A line the run cannot take, after lines it stored.
    kvrtest::script().clear();
    // SDIFCheck is left out on purpose in this sequence, so that the X1 line reaches SDIFImport
    // itself and fails there, after the meet and the swim ahead of it were handled.
    BeginImportFile(state, importtest::john(john), false, {}, QStringLiteral("bad.sd3"));
    const QStringList lines{a0(), b1(), d0("SMITH, JOHN"), Line("X1"), z0()};
    ASSERT_TRUE(AcceptSdifHeader(state, lines, false, false));
    window = RecordingWindow{};
    outcome = SDIFImport(state, lines, userDb(), session(), window, {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(kvrtest::script().messages().last().startsWith(
        QStringLiteral("File processing error for file: bad.sd3\rThe error is on line: 3\r")))
        << kvrtest::script().messages().last().toStdString();

    // A swim before any meet line has no meet to be filed under: neither it nor an event is stored.
    kvrtest::script().clear();
    EXPECT_FALSE(importLines({a0(), c1(), d0("SMITH, JOHN"), z0()}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(kvrtest::script().messages().last(),
              QStringLiteral("File processing error for file: meet.px2\rNo current record.\r\n"
                             "No records were imported."));
}

TEST_F(ImportRunTest, RelayLeadOffLegs) {
    ImportOptions options;
    options.saveLeadOff = true;
    // Two legs carry John's name, the first and the third. Only leg 1 is a lead-off, so one row is
    // expected even though "SMITH, JOHN Q" swims later in the same relay.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"), e0(200, "7", 20, "", "1:50.00"),
                             f0("SMITH, JOHN", "M", "1", "29.50"), f0("DOE, JIM", "M", "2", "30.00"),
                             f0("SMITH, JOHN Q", "M", "3", "28.00"), z0()},
                            options));
    EXPECT_EQ(window.imported[3], 1);
    // The 200 relay is divided by its four legs, giving 50. Relay stroke code 7 is the medley,
    // whose first leg is backstroke, so the row has stroke 2. The leg time 29.50 is stored as
    // 2950, and the leg has no place of its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTANCE, STROKE, I_R, PLACE, SCORE, F_P FROM RESULT WHERE I_R = 'L'")),
              QStringList{QStringLiteral("50|2|L|0|2950|F")});
    // The leg is filed under its own relay event, which swims four times its distance.
    EXPECT_EQ(rows(QStringLiteral("SELECT MtEv, MtEvX, Distance FROM MTEVENT WHERE I_R = 'R' ORDER BY MtEvent")),
              QStringList({QStringLiteral("20||200")}));

    // Without the option relay lines change nothing.
    const QStringList before = snapshot();
    // The repeated individual swim is already stored and brings up the question about the
    // exception report, so an answer must be waiting.
    kvrtest::script().answer(MsgResult::No);
    // This relay has another distance, stroke code and event number than the one above. If relay
    // lines were handled in spite of the option, a new event or result would change the snapshot.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"), e0(400, "6", 21, "", "4:00.00"),
                             f0("SMITH, JOHN", "M", "1", "59.00"), z0()}));
    EXPECT_EQ(window.imported.value(3), 0);
    EXPECT_EQ(snapshot(), before);
}

// The import places only the runs it wrote into; the places it leaves are those of a pass over the
// whole table: ties with stored swims, untimed swims (999), lead-off legs placed with or apart from
// the individual swims, other relay legs of the same run, another swimmer and another course.
TEST_F(ImportRunTest, PlacesAfterAnImportAreThoseOfAWholeTablePass) {
    for (const bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff ? "lead-off legs placed with the swims" : "lead-off legs placed apart");
        // The swims and events of the round before go; the stored swims below take events of their own.
        userDb().execute(QStringLiteral("DELETE FROM RESULT"));
        userDb().execute(QStringLiteral("DELETE FROM MTEVENT"));
        // The session setting is what the import goes by when it places lead-off legs, and the
        // same value is handed to AddRank below. The two have to agree, or the comparison would
        // set two different rankings side by side.
        session().gUseLeadOff = leadOff;
        // The stored swims surround what the import will add. The stored 6234 ties with the
        // imported final of 1:02.34, and the rows ending in 2, 50 are of the same kind as the
        // imported lead-off of 2950, which ties with a stored one as well.
        const resultstest::Swim stored[] = {
            {john, "I", "Y", 6000}, {john, "I", "Y", 6234}, {john, "I", "Y", 6300}, {john, "I", "Y", 7000},
            {john, "I", "Y", 6100, 5}, {john, "I", "Y", 0},  {john, "L", "Y", 6200}, {john, "L", "Y", 6400},
            {john, "N", "Y", 6150}, {john, "N", "Y", 6600}, {john, "N", "Y", 0},    {mary, "I", "Y", 6000},
            {john, "I", "L", 6100}, {john, "I", "Y", 2900, 0, 2, 50}, {john, "L", "Y", 2950, 0, 2, 50},
            {john, "L", "Y", 3100, 0, 2, 50}, {john, "N", "Y", 2800, 0, 2, 50},
        };
        for (const resultstest::Swim& s : stored) addResult(s);
        // The table is ranked as a whole before the import because the import leaves runs it did
        // not write into alone. Without this pass those rows would have no proper places and the
        // final comparison would fail for them.
        results::AddRank(userDb(), leadOff, nullptr);
        results::AddRankIndividualRelayLeg(userDb(), nullptr);
        const QString places = QStringLiteral("SELECT RESULT, RANK FROM RESULT ORDER BY RESULT");
        const QStringList before = rows(places);

        ImportOptions options;
        options.saveLeadOff = true;
        ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN", "M", 100, "1", 12, "1:03.50", "1:02.34"),
                                 e0(200, "7", 20, "", "1:50.00"), f0("SMITH, JOHN", "M", "1", "29.50"), z0()},
                                options));
        // Three rows are new: the prelim, the final and the lead-off leg.
        ASSERT_EQ(count(QStringLiteral("RESULT")), qint64(std::size(stored)) + 3);
        const QStringList imported = rows(places);
        int moved = 0; // stored swims whose place the import changed
        // Each string is a row key with its rank, so a stored row counts as moved when that exact
        // pair is no longer found. For example, the imported 6350 comes in ahead of the stored
        // 7000 and pushes it down.
        for (const QString& place : before) moved += imported.contains(place) ? 0 : 1;
        // Makes sure the test has something to prove: if no stored place had changed, the
        // comparison below would also pass for an import that ranked just its own rows.
        EXPECT_GE(moved, 3);
        // Ranks the whole table again. If the import placed its runs correctly, this pass changes
        // nothing and the two lists are equal.
        results::AddRank(userDb(), leadOff, nullptr);
        results::AddRankIndividualRelayLeg(userDb(), nullptr);
        EXPECT_EQ(imported, rows(places));
    }
}

TEST_F(ImportRunTest, SplitsOfIndividualSwims) {
    // The arguments after the name are the line's sequence number, the number of splits in the
    // swim and the split distance: 4 times 50 makes 200, and 33 times 50 makes 1650. "C" lines
    // carry cumulative times and "I" lines the time of each interval.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN", "M", 200, "1", 3, "", "2:00.00"),
                             g0("SMITH, JOHN", 1, 4, 50, "C", "F", {"28.00", "58.00", "1:29.00", "2:00.00"}),
                             d0("SMITH, JOHN", "M", 1650, "1", 5, "", "17:00.00"),
                             g0("SMITH, JOHN", 1, 33, 50, "I", "F", {"30.00", "30.00", "30.00", "30.00", "30.00",
                                                                      "30.00", "30.00", "30.00", "30.00", "30.00"}),
                             g0("SMITH, JOHN", 2, 33, 50, "I", "F", {"31.00", "0", "31.00"}),
                             g0("SMITH, JOHN", 3, 33, 50, "C", "F", {"0", "0"}),
                             d0("DOE, JIM", "M", 200, "1", 3, "", "2:10.00"),
                             g0("DOE, JIM", 1, 4, 50, "C", "F", {"30.00", "1:00.00", "1:35.00", "2:10.00"}), z0()}));
    const qint32 r200 = userDb().scalar(QStringLiteral("SELECT RESULT FROM RESULT WHERE DISTANCE = 200")).toInt();
    // The index counts lengths of 25, so a split at 50 is filed under 2, at 100 under 4 and at 200
    // under 8. Cumulative times are stored as they stand: 1:29.00 becomes 8900.
    EXPECT_EQ(rows(QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? ORDER BY SplitIndex"), {r200}),
              QStringList({"2|2800", "4|5800", "6|8900", "8|12000"}));
    const qint32 r1650 = userDb().scalar(QStringLiteral("SELECT RESULT FROM RESULT WHERE DISTANCE = 1650")).toInt();
    const QStringList splits =
        rows(QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? ORDER BY SplitIndex"), {r1650});
    // Ten rows come from the first line and two from the second, whose middle value is zero. The
    // third line holds zeros alone and adds no row.
    ASSERT_EQ(splits.size(), 12);
    EXPECT_EQ(splits.first(), QStringLiteral("2|3000"));
    // Ten intervals of 30.00 add up to 300.00 seconds, so 30000, at 500, which is index 20. The
    // second line continues from there: 30000 + 3100 = 33100 at index 22, and after the empty slot
    // 33100 + 3100 = 36200 at index 26.
    EXPECT_EQ(splits[9], QStringLiteral("20|30000"));
    EXPECT_EQ(splits[10], QStringLiteral("22|33100")); // interval splits made cumulative on later lines
    EXPECT_EQ(splits[11], QStringLiteral("26|36200")); // slot 2 empty: no row at 24
    EXPECT_EQ(window.imported[4], 4);                  // the all-zero line counts, the other swimmer's not
    // Four rows of the 200 plus twelve of the 1650; the splits under the other swimmer's name add
    // none.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 16);
}

TEST_F(ImportRunTest, EventNumbers) {
    // The "3" put in column 76, right behind event number 12, is a digit and not a letter, so it
    // joins the number: 12 and 3 give 123 with no letter.
    ASSERT_TRUE(importLines({a0(), b1(), d0("SMITH, JOHN", "M", 100, "1", 12, "", "1:00.00").put(76, "3"), z0()}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MtEv, MtEvX FROM MTEVENT")), QStringList{QStringLiteral("123|")});

    // Numbers taken by other events of the meet lead to substitutes, never to event 0.
    const qint32 meet = userDb().scalar(QStringLiteral("SELECT Meet FROM MEET")).toInt();
    // Numbers 7 and 22D now belong to 50 fly events, so a 100 back that asks for 7 cannot be filed
    // under that event.
    addEvent(QStringLiteral("MTEVENT"), meet, 7, QStringLiteral(""), 50, 4);
    addEvent(QStringLiteral("MTEVENT"), meet, 22, QStringLiteral("D"), 50, 4);
    ASSERT_TRUE(importLines({a0(), b1(), d0("SMITH, JOHN", "M", 100, "2", 7, "", "1:10.00"),
                             d0("SMITH, JOHN", "M", 100, "2", 7, "", "1:10.00").put(77, "UNOV").put(76, "Q"), z0()}));
    // The first swim finds 7 taken by another kind of swim and goes to 22 with letter A, next to
    // the existing 22D. The second asks for 7 with letter Q, a pair that is still free, and keeps
    // it. Number and letter together identify an event.
    EXPECT_EQ(rows(QStringLiteral("SELECT MtEv, MtEvX, Distance, Stroke FROM MTEVENT WHERE Stroke = 2 ORDER BY "
                                  "MtEvent")),
              QStringList({QStringLiteral("22|A|100|2"), QStringLiteral("7|Q|100|2")}));
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE MTEVENT = 0 OR MTEVENT IS NULL")), 0);
}

TEST_F(ImportRunTest, Meets) {
    // Two answers, one for each unnamed meet in the file.
    kvrtest::script().answer(MsgResult::OK).answer(MsgResult::OK);
    ASSERT_TRUE(importLines({a0(), b1(""), d0("SMITH, JOHN"), b1("", "07012024", ""), d0("SMITH, JOHN", "M", 50),
                             z0()},
                            {}, -1, QStringLiteral("a.px2")));
    // Unnamed meets are numbered on from the program's start: the first number is the one shown.
    ASSERT_FALSE(kvrtest::script().messages().isEmpty());
    bool numbered = false;
    // Takes what follows the last "MEET" in the message. The conversion fails if anything but a
    // number is there, so this also checks that the message ends in the generated name. The number
    // cannot be written into the test because earlier imports in the same process may have used
    // some up.
    const int first = kvrtest::script().messages().first().section(QStringLiteral("MEET"), -1).toInt(&numbered);
    ASSERT_TRUE(numbered) << kvrtest::script().messages().first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT MName FROM MEET ORDER BY Meet")),
              QStringList({QStringLiteral("MEET%1").arg(first), QStringLiteral("MEET%1").arg(first + 1)}));
    EXPECT_EQ(kvrtest::script().messages().first(),
              QStringLiteral("There is no name for one of the meets you are trying to import.\nIt will be given the "
                             "name MEET%1")
                  .arg(first));

    // A meet without a start date: three 80-byte notes.
    kvrtest::script().clear();
    ASSERT_TRUE(importLines({a0(), b1("A MEET NAME OF THIRTY COLUMNS!", "00000000"), d0("SMITH, JOHN"), z0()}, {}, -1,
                            QStringLiteral("b.px2")));
    EXPECT_EQ(count(QStringLiteral("MEET WHERE Start = '2003-01-01'")), 1);
    QFile log(QDir(AppPaths::programFolder()).filePath(QStringLiteral("IMPERR.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    // Three notes of 78 characters, each followed by CR and LF, make 3 * 80 = 240 bytes. An
    // additional or shorter note would change the size.
    ASSERT_EQ(bytes.size(), 240);
    // The text takes 39 characters and the name 30, so 69 in all, and nine spaces fill it up to
    // 78. The second note is exactly 78 long and needs no filling; the third is blank.
    EXPECT_EQ(bytes.left(78), QByteArray("There is no start date found for meet: A MEET NAME OF THIRTY COLUMNS!")
                                  .leftJustified(78, ' '));
    EXPECT_EQ(bytes.mid(78, 2), QByteArray("\r\n"));
    EXPECT_EQ(bytes.mid(80, 78),
              QByteArray("It will be given the date of 01/01/2003. You will need to edit the start date."));
    EXPECT_EQ(bytes.mid(160, 78), QByteArray(78, ' '));
}

TEST_F(ImportRunTest, ExistingMeetsKeepTheirLocation) {
    const qint32 meet = addMeet(QStringLiteral("SPRING INVITATIONAL"), QDate(2024, 6, 14));
    // The location is set to a text that the file does not contain, so any overwriting by the B1
    // or B2 line would show.
    userDb().execute(QStringLiteral("UPDATE MEET SET Location = 'Our pool' WHERE Meet = ?"), {meet});
    ASSERT_TRUE(importLines({a0(), b1(), Line("B2").put(12, "HOST").put(86, "ELSEWHERE"), d0("SMITH, JOHN"), z0()}));
    // Name and start date match the stored meet, so its key is used again and the swim is filed
    // under it. The B2 line's "ELSEWHERE" must not replace the location already there.
    EXPECT_EQ(rows(QStringLiteral("SELECT Meet, Location FROM MEET")), QStringList{QStringLiteral("%1|Our pool").arg(meet)});
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE MEET = ?"), {meet}), 1);

    // A meet on the same day under another name: the user chooses.
    kvrtest::script().answer(MsgResult::No);
    ASSERT_TRUE(importLines({a0(), b1("SUMMER SPLASH"), Line("B2").put(12, "HOST").put(86, "ELSEWHERE"),
                             d0("SMITH, JOHN"), z0()}));
    // Reading the first message also shows that the import above, where name and day both matched,
    // asked nothing.
    EXPECT_TRUE(kvrtest::script().messages().first().endsWith(
        QStringLiteral("Would you like to treat this meet, SUMMER SPLASH and SPRING INVITATIONAL as the same meet?")));
    // After the answer No a second meet is created. It takes its location from the B2 line, which
    // is used here because the meet is new.
    EXPECT_EQ(rows(QStringLiteral("SELECT MName, Location FROM MEET ORDER BY Meet")),
              QStringList({QStringLiteral("SPRING INVITATIONAL|Our pool"), QStringLiteral("SUMMER SPLASH|ELSEWHERE")}));
}

TEST_F(ImportRunTest, CourseCodesAndDiving) {
    ASSERT_TRUE(importLines({a0(), b1("LONG COURSE MEET", "06142024", "06152024", "3"),
                             d0("SMITH, JOHN", "M", 100, "1", 1, "", "1:05.00", "3"),
                             d0("SMITH, JOHN", "M", 1, "H", 2, "", "245.50", "3").put(150, "6"), z0()}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Course FROM MEET")), QStringList{QStringLiteral("L")});
    // Course code 3 is stored as L. Stroke code H, the dive, becomes stroke 6, and its 245.50
    // points become -24550. With the minus sign a higher total is the smaller number, just as a
    // faster time is.
    EXPECT_EQ(rows(QStringLiteral("SELECT STROKE, SCORE, COURSE FROM RESULT ORDER BY RESULT")),
              QStringList({QStringLiteral("1|6500|L"), QStringLiteral("6|-24550|L")}));
}

// Diving points in the prelim and finals columns of a plain SDIF file pass the field tests and are
// stored as from a PX2 file: the points times 100, negative.
TEST_F(ImportRunTest, APlainFileImportsDivingPointsAsAPx2FileDoes) {
    for (const char* name : {"meet.px2", "meet.sd3"}) {
        SCOPED_TRACE(name);
        // The tables are emptied between the two file kinds. Otherwise the second round would find
        // the swims already stored and report exceptions, and the rows compared would be those of
        // the first round.
        for (const char* table : {"RESULT", "MTEVENT", "MEET"}) userDb().execute(QStringLiteral("DELETE FROM ") + table);
        kvrtest::script().clear();
        ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN", "M", 1, "H", 2, "201.25", "245.50").put(150, "6"),
                                 d3(), z0()},
                                {}, -1, QString::fromLatin1(name)))
            << kvrtest::script().messages().join('|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT STROKE, F_P, SCORE, COURSE FROM RESULT ORDER BY F_P")),
                  QStringList({QStringLiteral("6|F|-24550|Y"), QStringLiteral("6|P|-20125|Y")}));
    }
}

TEST_F(ImportRunTest, FamilyModeAndOtherSwimmers) {
    ImportOptions options;
    options.familyMode = true;
    // "MARY ANN" still matches Mary, as a further name after a space is accepted, but "JOHNNY"
    // does not match John. The G0 line after JOHNNY must be dropped along with his swim and not
    // attached to Mary's, the last one stored.
    ASSERT_TRUE(importLines({a0(), b1(), d0("SMITH, MARY ANN", "F"), d0("SMITH, JOHNNY", "M", 200),
                             g0("SMITH, JOHNNY", 1, 4, 50, "C", "F", {"30.00"}), d0("SMITH, JOHN", "M", 50), z0()},
                            options));
    EXPECT_EQ(rows(QStringLiteral("SELECT ATHLETE, DISTANCE FROM RESULT ORDER BY RESULT")),
              QStringList({QStringLiteral("%1|100").arg(mary), QStringLiteral("%1|50").arg(john)}));
    // The run switches between family members as it goes, so the swimmer current beforehand has to
    // be put back at the end.
    EXPECT_EQ(state.gAthlete, john); // the swimmer of before the run
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 0);
}

TEST_F(ImportRunTest, ContactDataOfTheSwimmer) {
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"),
                             Line("D1").put(19, "SMITH, JOHN").put(61, "USA").put(74, "M").put(125, "555-0101"),
                             Line("D2").put(19, "SMITH, JOHN").put(77, "1 MAIN ST").put(107, "AUSTIN").put(127, "TX")
                                 .put(141, "78701"),
                             d0("DOE, JIM"), Line("D1").put(19, "DOE, JIM").put(125, "555-0202"), z0()}));
    // One row gathers data from two lines: the phone from D1 and the address, city, state and ZIP
    // from D2. Cntry stays empty even though D1 carries "USA" in column 61, and the other
    // swimmer's phone is not taken.
    EXPECT_EQ(rows(QStringLiteral("SELECT Athlete, Cntry, DayP1, Addr, City, State, ZIP FROM ATHINFO")),
              QStringList{QStringLiteral("%1||555-0101|1 MAIN ST|AUSTIN|TX|78701").arg(john)});
}

// --- A process killed in the middle of an import ---

const char* const kKillEnv = "KVR_IMPORT_KILL_CHILD_DB";
const char* const kKillMarker = "killed while importing";

// Stops the process for good after a number of lines.
struct KillingWindow : RecordingWindow {
    int killAfter = 0;
    bool letEventsThrough() override {
        if (++linesSeen > killAfter) {
            std::fputs(kKillMarker, stdout);
            // The marker would be lost in the output buffer without this flush, since a process
            // ended by SIGKILL does not write out its buffers.
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
        return true;
    }
};

// Builds 84 lines: three at the start, 40 swims with one split line each, and the end line.
// Distance and event number differ from swim to swim (50 to 2000, 1 to 40), so none is taken for a
// repeat of another.
QStringList bigFile() {
    QStringList lines{a0(), b1(), c1()};
    for (int i = 1; i <= 40; ++i)
        lines << d0("SMITH, JOHN", "M", 50 * i, "1", i, "", "1:00.00")
              << g0("SMITH, JOHN", 1, 2, 50, "C", "F", {"29.00", "1:00.00"});
    lines << z0();
    return lines;
}

// Runs only as the child of the test below.
TEST(ImportKillChild, ImportUntilKilled) {
    const QString path = qEnvironmentVariable(kKillEnv);
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of ImportRunTest.KilledMidImport";
    auto database = db::Database::open(path);
    QStringList lines = bigFile();
    for (QString& l : lines) l = importtest::marked(l);
    ImportState s;
    // The swimmer's key is fixed at 1 because the child cannot see the parent's fixture; the
    // parent asserts that John has this key before it starts the child.
    BeginImportFile(s, importtest::john(1), false, {}, QStringLiteral("meet.px2"));
    ASSERT_TRUE(AcceptSdifHeader(s, lines, true, false));
    // The check gets a window of its own that does not kill, so the lines counted by the killing
    // window are those of the import.
    RecordingWindow quiet;
    ASSERT_TRUE(SDIFCheck(s, lines, false, quiet));
    KillingWindow w;
    // With 84 lines in the file, stopping after 50 falls among the swims: about half of them have
    // been handled and the end line has not been reached.
    w.killAfter = 50;
    session().gUseLeadOff = true;
    SDIFImport(s, lines, *database, session(), w, {});
    // Reached only if the kill did not happen. The child then ends normally, and the parent sees a
    // normal exit where it expects a crash.
    FAIL() << "the import ran to its end";
}

TEST_F(ImportRunTest, KilledMidImportLeavesTheDatabaseAsBefore) {
    ASSERT_EQ(john, 1);
    // Path and snapshot are taken before closing, as both need the open database. It is closed so
    // that the child process has the file to itself.
    const QString path = session().gDB->path();
    const QStringList before = snapshot();
    workspace().closeDatabase();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKillEnv), path);
    child.setProcessEnvironment(env);
    // Starts this same test program with a filter that selects the child test alone.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ImportKillChild.ImportUntilKilled")});
    // -1 means no time limit: the parent waits for as long as the child takes.
    ASSERT_TRUE(child.waitForStarted(-1));
    ASSERT_TRUE(child.waitForFinished(-1));
    // Being ended by a signal counts as a crash exit. The marker checked next tells the intended
    // kill from a crash somewhere else, such as one while opening the database.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(child.readAllStandardOutput().contains(kKillMarker));

    ASSERT_TRUE(workspace().openDatabase(path));
    // Opening the file again is where anything left half-written has to be undone. The integrity
    // check covers the structure of the file, the snapshot its contents.
    EXPECT_TRUE(userDb().integrityCheck());
    EXPECT_EQ(snapshot(), before);
    // And the same import runs to its end afterwards.
    ASSERT_TRUE(importLines(bigFile()));
    // 40 swims with finals only give 40 rows, and two splits each give 80. Had part of the killed
    // run stayed behind, those swims would be refused as repeats or counted twice.
    EXPECT_EQ(count(QStringLiteral("RESULT")), 40);
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 80);
}

// Calls the store directly, without lines or a file, so that the choice of event numbers can be
// tested on exact inputs. ProcessMeetRec has to come first, since it sets the current meet under
// which the events are filed.
TEST_F(ImportRunTest, MeetEventNumbersTable) {
    ImportStore store(userDb(), state);
    store.ProcessMeetRec(QStringLiteral("EVENT MEET"), QDate(2024, 3, 1), QDate(2024, 3, 1), kNoDate,
                         QStringLiteral("Y"), QString());
    const qint32 meet = store.currentMeet();
    // Taken numbers: 22 (a 50 fly) and 26 (a 100 breast).
    addEvent(QStringLiteral("MTEVENT"), meet, 22, QStringLiteral(""), 50, 4);
    addEvent(QStringLiteral("MTEVENT"), meet, 26, QStringLiteral("X"), 100, 3);
    struct Case {
        int number;
        const char* letter;
        int distance, stroke, loHi;
        int expectedNumber;
        const char* expectedLetter;
    } cases[] = {
        {12, "3", 100, 1, 1314, 123, ""},  // the letter is the number's last digit
        {1, "0", 100, 1, 1314, 10, ""},
        {12, "A", 100, 1, 1314, 12, "A"},
        {22, "", 100, 2, 1112, 22, "C"},    // taken: the substitute of a 100 back of 11-12
        {26, "X", 200, 1, 99, 26, "A"},     // an open 200 free keeps "X", which is taken: next letter
        {22, "", 50, 4, 0, 22, ""},         // the same event is found again
    };
    for (const auto& c : cases) {
        const qint32 event = store.GetMeetEvent(c.distance, c.stroke, c.loHi, QStringLiteral("M"), c.number,
                                                QString::fromLatin1(c.letter), QStringLiteral("Y"), QStringLiteral("I"));
        // 0 would mean that no event was found or made.
        ASSERT_NE(event, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT MtEv, MtEvX FROM MTEVENT WHERE MtEvent = ?"), {event}),
                  QStringList{QStringLiteral("%1|%2").arg(c.expectedNumber).arg(QString::fromLatin1(c.expectedLetter))})
            << c.number << c.letter;
    }
    // Without a number the event is found by its kind of swim, or numbered after the last.
    const qint32 a = store.GetMeetEvent(400, 5, 99, QStringLiteral("F"), 0, QString(), QStringLiteral("Y"),
                                        QStringLiteral("I"));
    // The same arguments must lead to the same event, not to a new one with the next number.
    EXPECT_EQ(store.GetMeetEvent(400, 5, 99, QStringLiteral("F"), 0, QString(), QStringLiteral("Y"),
                                 QStringLiteral("I")),
              a);
    // The highest number in the meet is 123, from the first case, so the new event gets 124.
    EXPECT_EQ(rows(QStringLiteral("SELECT MtEv FROM MTEVENT WHERE MtEvent = ?"), {a}), QStringList{"124"});
}

TEST_F(ImportRunTest, StatusTexts) {
    struct Case {
        const char* text;
        int nt;
    } cases[] = {{"DQ", 5}, {"scr", 1}, {"NS", 2}, {"DNS", 2}, {"DNF", 3}, {"NT", 4}, {"1:02.34", 0}};
    // The codes do not depend on upper or lower case, NS and DNS share code 2, and an ordinary
    // time gives 0, meaning a swim with a time.
    for (const auto& c : cases) EXPECT_EQ(NTFromStatusText(QString::fromLatin1(c.text)), c.nt) << c.text;
}

TEST_F(ImportRunTest, ALeadOffKeepsOnlyItsOwnSplits) {
    ImportOptions options;
    options.saveLeadOff = true;
    // Both G0 lines carry the times of the whole relay. Only the first value, 29.50 at 50, lies
    // within the lead-off's own leg; 57.00 and later belong to the legs after it.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"), e0(200, "6", 20, "", "1:50.00"),
                             f0("SMITH, JOHN", "M", "1", "29.50"),
                             g0("SMITH, JOHN", 1, 4, 50, "C", "F", {"29.50", "57.00", "1:24.00", "1:50.00"}),
                             f0("DOE, JIM", "M", "2", "27.50"),
                             g0("DOE, JIM", 1, 4, 50, "C", "F", {"29.50", "57.00", "1:24.00", "1:50.00"}), z0()},
                            options));
    const qint32 leadOff = userDb().scalar(QStringLiteral("SELECT RESULT FROM RESULT WHERE I_R = 'L'")).toInt();
    ASSERT_NE(leadOff, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ?"), {leadOff}),
              QStringList{QStringLiteral("2|2950")});
    EXPECT_EQ(window.imported[4], 1); // the lead-off's line; the other leg's stored nothing
}

TEST_F(ImportRunTest, LongNamesMatchTheSwimmer) {
    const qint32 maxi = addRow(QStringLiteral("ATHLETE"),
                               {{"Last", "Worthington-Smythe"}, {"First", "Maximilian"}, {"Sex", "M"}},
                               QStringLiteral("Athlete"));
    const qint32 sister = addRow(QStringLiteral("ATHLETE"),
                                 {{"Last", "Worthington-Smythe"}, {"First", "Mary"}, {"Sex", "F"}},
                                 QStringLiteral("Athlete"));
    // Fills who, which importLines then uses in place of John. The setting stays until the next
    // call, so each import below is preceded by its own.
    auto swimmer = [&](qint32 athlete, const char* first, const char* sex) {
        who.Athlete = athlete;
        who.Last = QStringLiteral("WORTHINGTON-SMYTHE");
        who.First = QString::fromLatin1(first);
        who.Sex = QString::fromLatin1(sex);
    };
    // A D0 name cut at its 28 columns by the writer (the program's own export cuts so).
    swimmer(maxi, "MAXIMILIAN", "M");
    // "WORTHINGTON-SMYTHE, " takes 20 columns, leaving 8 of the 28 for "MAXIMILI". The cut first
    // name has to match the full MAXIMILIAN, but must not be mixed up with the sister, whose name
    // also begins with MA.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("WORTHINGTON-SMYTHE, MAXIMILI"), z0()}));
    EXPECT_EQ(rows(QStringLiteral("SELECT I_R, Score FROM RESULT WHERE Athlete = ?"), {maxi}),
              QStringList{QStringLiteral("I|6234")});

    // A leg name longer than 23 characters, in the published 28 columns of the F0 record.
    swimmer(sister, "MARY", "F");
    ImportOptions options;
    options.saveLeadOff = true;
    // This name is 24 characters long, one more than 23: a leg name read from too narrow a field
    // would lose its last letter and might not match.
    ASSERT_TRUE(importLines({a0(), b1(), c1(), d0("WORTHINGTON-SMYTHE, MARY", "F"), e0(200, "6", 20, "", "1:50.00"),
                             f0("WORTHINGTON-SMYTHE, MARY", "F", "1", "29.50"), z0()},
                            options));
    EXPECT_EQ(rows(QStringLiteral("SELECT I_R, Score FROM RESULT WHERE Athlete = ? ORDER BY I_R"), {sister}),
              QStringList({QStringLiteral("I|6234"), QStringLiteral("L|2950")}));
}

// A lead-off gets the splits of its own leg whether the relay's G0 lines follow the lead-off's F0
// line or all four legs; the other legs' swimmers are not ours.
TEST_F(ImportRunTest, ALeadOffGetsItsSplitsInBothRelayLayouts) {
    const Line relay = e0(200, "6", 20, "", "1:50.00");
    const Line splits = g0("SMITH, JOHN", 1, 4, 50, "C", "F", {"29.50", "57.00", "1:24.00", "1:50.00"});
    const Line legs[] = {f0("SMITH, JOHN", "M", "1", "29.50"), f0("DOE, JIM", "M", "2", "27.50"),
                         f0("ROE, TIM", "M", "3", "27.00"), f0("POE, KIM", "M", "4", "26.00")};
    struct Case {
        const char* name;
        QStringList lines;
    };
    // In the second layout the line just before the splits is the fourth swimmer's, so the splits
    // cannot simply go to the latest leg; they have to find their way back to the lead-off.
    const QList<Case> cases{
        {"G0 after the first F0",
         {a0(), b1(), c1(), d0("SMITH, JOHN"), relay, legs[0], splits, legs[1], legs[2], legs[3], z0()}},
        {"G0 after the last F0",
         {a0(), b1(), c1(), d0("SMITH, JOHN"), relay, legs[0], legs[1], legs[2], legs[3], splits, z0()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second layout would meet the swims of the first and not store them
        // again, and the rows checked would not be its own.
        userDb().execute(QStringLiteral("DELETE FROM RESULT"));
        ImportOptions options;
        options.saveLeadOff = true;
        options.importSplits = true;
        ASSERT_TRUE(importLines(c.lines, options)) << kvrtest::script().messages().join('|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT Athlete, DISTANCE, I_R, SCORE FROM RESULT WHERE I_R = 'L'")),
                  QStringList{QStringLiteral("%1|50|L|2950").arg(john)});
        const qint32 leadOff = userDb().scalar(QStringLiteral("SELECT RESULT FROM RESULT WHERE I_R = 'L'")).toInt();
        EXPECT_EQ(rows(QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ?"), {leadOff}),
                  QStringList{QStringLiteral("2|2950")});
        EXPECT_EQ(window.imported[4], 1);
    }
}

// A cancelled import committed nothing: one box says so, and no count of the run stands.
TEST_F(ImportRunTest, ACancelledImportSaysNothingWasImportedAndClearsItsCounts) {
    kvrtest::script().clear();
    // Stopping after four lines means that the first swim has been passed, so there are counts to
    // clear.
    EXPECT_FALSE(importLines({a0(), b1(), c1(), d0("SMITH, JOHN"), d0("SMITH, JOHN", "M", 200), z0()}, {}, 4));
    // Compares the complete list of messages, so a second box, for instance about exceptions,
    // would fail the test.
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList{QStringLiteral("Import aborted by user.\r\nNo records were imported.")});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window.imported.value(i), 0) << i;
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import Incomplete "));
}

} // namespace
