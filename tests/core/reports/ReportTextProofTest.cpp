/*
 * Checks the texts that reports print around their data: the meet heading line, names and
 * addresses, the report option code and the proof time of an entry. The meet line and proof time
 * tests run on the databases of ReportsTest; the small helpers need just the session, whose
 * gRptUcase flag they switch and put back. For proof times the fixture passes in its own lookup,
 * which answers from swims and logs each query in asked, so a test can check both the printed time
 * and what was searched for. Tables of cases hold the expected texts, spaces included.
 */
#include "ReportsTestSupport.h"

#include "core/results/CourseConversion.h"
#include "core/reports/engine/ProofTime.h"
#include "core/reports/engine/ReportText.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QLocale>
#include <QMap>

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

// --- Meet heading line ---

struct MeetLineCase {
    const char* name;
    const char* course;
    // An invalid end or age-up date is stored as Null. Both that and 1 January 1900 must print as
    // no date.
    QDate start, end, ageUp;
    QString expected; // "%A" stands for the age-up date, month first
};

class MeetLineTest : public ReportsTest, public ::testing::WithParamInterface<MeetLineCase> {};

TEST_P(MeetLineTest, LineOfTheCurrentMeet) {
    const MeetLineCase& c = GetParam();
    const QVariant key = addRow(userDb(), QStringLiteral("MEET"),
                                {{"MName", QString::fromLatin1(c.name)},
                                 {"Course", QString::fromLatin1(c.course)},
                                 {"Start", c.start},
                                 {"End", c.end.isValid() ? QVariant(c.end) : QVariant()},
                                 {"AgeUp", c.ageUp.isValid() ? QVariant(c.ageUp) : QVariant()}},
                                QStringLiteral("Meet"));
    QString expected = c.expected;
    expected.replace(QStringLiteral("%A"), c.ageUp.toString(QStringLiteral("MM/dd/yyyy")));
    // Order 0 prints the age-up date month first, to match the text put in for %A; the other dates
    // carry a month name and do not depend on it. The comparison is an EXPECT, so a mismatch still
    // reaches the call below that ends this choice.
    kvrtest::useDateOrder(0);
    EXPECT_EQ(basReport::GetMeetHeaderLine(session(), key.toInt()), expected);
    kvrtest::useDateOrder(-1);
}

// kNoDate is a valid QDate, so it is written to the table as a real value and the heading code
// itself has to treat it as empty.
const QDate kApr5(2003, 4, 5), kApr6(2003, 4, 6), kMar1(2003, 3, 1), kNoDate(1900, 1, 1);

// The cases fix when a part is left out: the end date when it equals the start, the age-up date
// when it equals the start, the course text when the course is unknown. In the long case the name,
// two spaces and the dates make 45 + 2 + 22 = 69 characters; " LC Meters " would bring that to 80,
// so the cut at 78 drops the final "s" and space.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeetLineTest,
    ::testing::Values(
        MeetLineCase{"  Spring Open ", "L", kApr5, kApr6, kApr5,
                     "Spring Open  05-Apr-03 to 06-Apr-03 LC Meters "},
        MeetLineCase{"One Day", "S", kApr5, kApr5, QDate(), "One Day  05-Apr-03 SC Meters "},
        MeetLineCase{"No End", "Y", kApr5, kNoDate, kNoDate, "No End  05-Apr-03 Yards "},
        MeetLineCase{"Own Course", "YO", kApr5, QDate(), kMar1, "Own Course  05-Apr-03 [Ageup: %A] Yards "},
        MeetLineCase{"Other Course", "X", kApr5, kApr6, QDate(), "Other Course  05-Apr-03 to 06-Apr-03"},
        // A 45-character name: the dates fill the line past 61, so no age-up part; the whole is cut at 78.
        MeetLineCase{"Northern Regional Long Course Championships 2", "LO", kApr5, kApr6, kMar1,
                     "Northern Regional Long Course Championships 2  05-Apr-03 to 06-Apr-03 LC Meter"}));

// Key 0 and a key with no MEET row both give an empty line.
TEST_F(ReportsTest, NoMeetLineWithoutACurrentMeet) {
    EXPECT_EQ(basReport::GetMeetHeaderLine(session(), 0), QString());
    EXPECT_EQ(basReport::GetMeetHeaderLine(session(), 4711), QString());
}

// --- Small text helpers ---

TEST(ReportTextTest, AthleteFilter) {
    // Zero and negative numbers both select all athletes but number 0. The leading space lets the
    // text follow a table name directly.
    EXPECT_EQ(basReport::GetAthleteWhere(7), QStringLiteral(" where Athlete=7"));
    EXPECT_EQ(basReport::GetAthleteWhere(0), QStringLiteral(" where Athlete<>0"));
    EXPECT_EQ(basReport::GetAthleteWhere(-3), QStringLiteral(" where Athlete<>0"));
}

struct NameCase {
    const char *last, *first, *initial, *pref;
    bool firstOnly, upper;
    const char* expected;
};

TEST(ReportTextTest, ReportNames) {
    // A preferred name replaces the first name and drops the initial, unless firstOnly is set or
    // the preferred name is empty. The comma stays even when the last name is empty.
    const NameCase cases[] = {
        {"Smith", "Robert", "J", "Bob", false, false, "Smith, Bob"},
        {"Smith", "Robert", "J", "Bob", true, false, "Smith, Robert J"},
        {"Smith", "Robert", "J", "", false, false, "Smith, Robert J"},
        {"Smith", "Robert", "", "", false, false, "Smith, Robert"},
        {"", "Robert", "", "", false, false, ", Robert"},
        {"Smith", "Robert", "J", "Bob", false, true, "SMITH, BOB"},
    };
    for (const NameCase& c : cases) {
        session().gRptUcase = c.upper;
        EXPECT_EQ(basReport::FormatReportName(kvr::session(), QString::fromLatin1(c.last), QString::fromLatin1(c.first),
                                              QString::fromLatin1(c.initial), QString::fromLatin1(c.pref),
                                              c.firstOnly),
                  QLatin1String(c.expected));
    }
    // The flag lives in the session, which outlasts the test, and a plain TEST has no TearDown to
    // reset it.
    session().gRptUcase = false;
}

// The comma needs both a city and a state, but a zip code brings its space along even when it
// stands alone, hence " 62701". Upper case applies to all three parts.
TEST(ReportTextTest, CityStateZipLines) {
    const struct {
        const char *city, *state, *zip;
        bool upper;
        const char* expected;
    } cases[] = {
        {"Springfield", "IL", "62701", false, "Springfield, IL 62701"},
        {"", "IL", "62701", false, "IL 62701"},
        {"Springfield", "", "62701", false, "Springfield 62701"},
        {"Springfield", "IL", "", false, "Springfield, IL"},
        {"", "", "62701", false, " 62701"},
        {"", "IL", "", false, "IL"},
        {"", "", "", false, ""},
        {"Springfield", "il", "k1a 0b1", true, "SPRINGFIELD, IL K1A 0B1"},
    };
    for (const auto& c : cases) {
        session().gRptUcase = c.upper;
        EXPECT_EQ(basReport::FormatCityStateZip(kvr::session(), QString::fromLatin1(c.city),
                                                QString::fromLatin1(c.state), QString::fromLatin1(c.zip)),
                  QLatin1String(c.expected));
    }
    session().gRptUcase = false;
    EXPECT_EQ(basReport::ReportCase(kvr::session(), QStringLiteral("Mixed")), QStringLiteral("Mixed"));
}

// --- Report option code ---

TEST(ReportOptionCodeTest, Codes) {
    // The code is read by position: Y or N for upper case, T or S for t, then C, M or L, where c
    // wins over m and L means neither, then three digits of the count and the suffix. A count of 0
    // becomes 999, 5 is padded to 005, and 1234 keeps its last three digits, so different counts
    // can share a code.
    const struct {
        bool t, m, c, upper;
        int count;
        const char *suffix, *expected;
    } cases[] = {
        {false, false, false, false, 999, "", "NSL999"},  {false, false, false, true, 999, "", "YSL999"},
        {false, false, false, false, 0, "", "NSL999"},    {false, false, false, false, 5, "Ya", "NSL005Ya"},
        {false, false, false, false, 1234, "", "NSL234"}, {true, true, false, false, 10, "LC", "NTM010LC"},
        {false, true, true, true, 3, "SC", "YSC003SC"},
    };
    for (const auto& c : cases) {
        session().gRptUcase = c.upper;
        EXPECT_EQ(
            basReport::BuildReportOptionCode(kvr::session(), c.t, c.m, c.c, c.count, QString::fromLatin1(c.suffix)),
            QLatin1String(c.expected));
    }
    session().gRptUcase = false;
}

// --- Entry proof time ---

class ProofTimeTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Fixed factors, so that expected conversions do not depend on stored options. The 49.01
        // yards expected further down rest on the 1.11 here; change one and the other must follow.
        session().gConvert = {1.11, 0.8, 0.6, 1, 0.7, 0.8, 0, 0.875, 1.006, 2, 0};
        session().gUseLeadOff = false;
        // A course missing from swims answers a default FastestSwim, which the proof time must
        // treat as no swim. The lambda holds this fixture, so it may not be used beyond the test.
        lookup = [this](const results::FastestQuery& q) {
            asked << q;
            return swims.value(q.course);
        };
        // Needs the database that the base SetUp opens. The start date and the type AG decide
        // whether swims at this meet pass the since date and meet type filters tested below.
        meetKey =
            addRow(userDb(), QStringLiteral("MEET"),
                   {{"MName", "Old Meet"}, {"Course", "L"}, {"Start", QDate(2024, 1, 10)}, {"Type", "AG"}},
                   QStringLiteral("Meet"))
                .toInt();
    }
    // A long-course 100 free of swimmer 1 that the ranking placed first.
    void addLongCourseBest(qint32 score) {
        addRow(userDb(), QStringLiteral("RESULT"),
               {{"Athlete", 1},
                {"I_R", "I"},
                {"Course", "L"},
                {"Score", score},
                {"Stroke", 1},
                {"Distance", 100},
                {"Meet", meetKey},
                {"MtEvent", 1},
                {"F_P", "F"},
                {"Rank", 1},
                {"NT", 0}});
    }
    // With score 0 the proof time has to come from earlier swims; any other score is the entry's
    // own time. The since date of 1900 stands for no limit.
    static basReport::EntryProofRow entry(const char* meetCourse, qint32 score = 0, const char* misc = "") {
        basReport::EntryProofRow r;
        r.Misc = QString::fromLatin1(misc);
        r.Score = score;
        r.EntryCourse = QStringLiteral("Y");
        r.EntryAthlete = 1;
        r.EventKind = QStringLiteral("I");
        r.Stroke = 1;
        r.Distance = 100;
        r.MeetCourse = QString::fromLatin1(meetCourse);
        r.Since = QDate(1900, 1, 1);
        return r;
    }

    QMap<QString, results::FastestSwim> swims;
    QList<results::FastestQuery> asked;
    results::FastestLookup lookup; // the fastest swims the proof times are given
    qint32 meetKey = 0;
};

TEST_F(ProofTimeTest, EntryTimesAndNoTimeMark) {
    results::BestTimeRec best;
    // A leftover value, to show that the call clears the record when it prints NT. The N in Misc
    // wins although the entry has a time of 5432.
    best.CvtScore = 777;
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("Y", 5432, "N"), best, false, QString(), lookup),
              QStringLiteral("NT"));
    EXPECT_EQ(best.CvtScore, 0);

    // An entry's own time carries the entry's course, Y, although the meet is L, and is not
    // converted.
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("L", 6543), best, true, QString(), lookup),
              QStringLiteral(" 1:05.43Y"));
    EXPECT_EQ(best.CvtScore, 6543);

    basReport::EntryProofRow diving = entry("Y", 25050);
    // Stroke 6 prints as points, 25050 as 250.50, without a course letter.
    diving.Stroke = 6;
    EXPECT_EQ(basReport::GetEntryProofTime(session(), diving, best, false, QString(), lookup),
              QStringLiteral("250.50"));
    EXPECT_TRUE(script().messages().isEmpty());
    // None of the three entries needed a best time, so no query was made.
    EXPECT_TRUE(asked.isEmpty());
}

// 99 hundredths raise the "Bad Score" message, yet the time is still printed and not replaced by
// NT.
TEST_F(ProofTimeTest, AnEntryTimeUnderOneSecondIsReportedAndPrinted) {
    results::BestTimeRec best;
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("Y", 99), best, false, QString(), lookup),
              QStringLiteral("   00.99Y"));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Bad Score"));
}

TEST_F(ProofTimeTest, OwnCourseMeetTakesTheFastestTimeOfThatCourseOnly) {
    results::BestTimeRec best;
    // No long-course time yet (a converted yards time does not count).
    swims[QStringLiteral("Y")] = {5000, QStringLiteral("Y"), 9};
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("LO"), best, true, QString(), lookup),
              QStringLiteral("NT"));
    addLongCourseBest(6001);
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("LO"), best, true, QString(), lookup),
              QStringLiteral(" 1:00.01L"));
    EXPECT_EQ(best.CvtScore, 6001);
    // A since date or a meet type asks the windowed lookup.
    basReport::EntryProofRow windowed = entry("LO");
    // The meet began on 10 January 2024, before this date, so its swim drops out and NT is
    // printed. The call after it has no since date but asks for type AG, which the meet has.
    windowed.Since = QDate(2024, 2, 1);
    EXPECT_EQ(basReport::GetEntryProofTime(session(), windowed, best, true, QString(), lookup), QStringLiteral("NT"));
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("LO"), best, true, QStringLiteral("AG"), lookup),
              QStringLiteral(" 1:00.01L"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ProofTimeTest, BestOfTheThreeCoursesIsMarkedWhenConverted) {
    results::BestTimeRec best;
    swims[QStringLiteral("L")] = {5600, QStringLiteral("L"), 13}; // (5600 - 160) / 1.11 = 49.01 yards
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("Y"), best, true, QString(), lookup),
              QStringLiteral("   49.01Y'"));
    // 5440 / 1.11 = 4900.9, rounded to 4901. The record keeps L as the course that was swum, while
    // the text shows the Y of the meet. The apostrophe marking a conversion appears only when the
    // flag before the meet type is true.
    EXPECT_EQ(best.CvtScore, 4901);
    EXPECT_EQ(best.Course, QStringLiteral("L"));
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("Y"), best, false, QString(), lookup),
              QStringLiteral("   49.01Y"));
    // The empty since date sets no window.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_FALSE(asked.last().window);

    // Now the lookup has no swim for any course, so there is nothing to convert.
    swims.clear();
    EXPECT_EQ(basReport::GetEntryProofTime(session(), entry("Y"), best, true, QString(), lookup), QStringLiteral("NT"));
}

TEST_F(ProofTimeTest, RelayEntriesTakeTheRelayEventAndSwimmer) {
    results::BestTimeRec best;
    basReport::EntryProofRow relay = entry("S");
    // For kind R the query must use Athlete and the relay stroke and distance; entry() left 1, 1
    // and 100 in the individual fields, so reading those by mistake shows in the checks below.
    relay.EventKind = QStringLiteral("R");
    relay.RelayStroke = 2;
    relay.RelayDistance = 50;
    relay.Athlete = 3;
    // Given as text to show that it is turned into a date for the query, where it also switches
    // the window on.
    relay.Since = QStringLiteral("2024-01-01");
    swims[QStringLiteral("S")] = {3210, QStringLiteral("S"), 5};
    EXPECT_EQ(basReport::GetEntryProofTime(session(), relay, best, true, QString(), lookup),
              QStringLiteral("   32.10S"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().athlete, 3);
    EXPECT_EQ(asked.first().stroke, 2);
    EXPECT_EQ(asked.first().distance, 50);
    EXPECT_TRUE(asked.first().window);
    EXPECT_EQ(asked.first().since, QDate(2024, 1, 1));
}

TEST_F(ProofTimeTest, TheEntriesQueryRowIsReadByItsFieldNames) {
    kvrtest::addNamedRows(userDb(), QStringLiteral("MTEVENTE"), 1, meetKey, 1);
    userDb().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, I_R, Course, Score, MtEvent, Misc) "
                                    "VALUES (?, 1, 'I', 'Y', 6543, 1, '')"),
                     {meetKey});
    // This overload finds its values by the column names of the query, so the aliases, dots
    // included, must match the names it reads. SetUp gives the meet no Since value.
    db::RowSet row = userDb().openRowSet(QStringLiteral(
        "SELECT ENTRY.Misc AS Misc, ENTRY.Score AS Score, ENTRY.Course AS \"Entry.Course\", "
        "ENTRY.Athlete AS \"Entry.Athlete\", 'I' AS \"MTEVENTE.I_R\", 1 AS Stroke, 100 AS Distance, "
        "MEET.Course AS \"Meet.Course\", MEET.Since AS Since FROM ENTRY INNER JOIN MEET ON ENTRY.Meet = "
        "MEET.Meet"));
    row.moveFirst();
    results::BestTimeRec best;
    // No lookup is passed: the entry has its own time of 6543, so no best time is needed.
    EXPECT_EQ(basReport::GetEntryProofTime(session(), row, best, false, QString()), QStringLiteral(" 1:05.43Y"));
}

} // namespace
