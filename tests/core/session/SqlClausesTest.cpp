/*
 * Checks the lists and SQL text built from a user database: meet lists, meet type and course
 * choices, and the joins behind result and entry queries. Each test starts from a newly created
 * Family.mdb, adds its own rows, and then compares a finished list or runs the generated SQL and
 * counts the rows. A meet list pairs display entries with ids, and the offset between the two
 * depends on whether an "All Meets" line comes first. MeetLists additionally keeps what it has
 * read until the data changes, which is tested by counting statements.
 */
#include "SessionTestSupport.h"

#include "core/session/SqlClauses.h"
#include "platform/db/RowSet.h"
#include "support/StatementCount.h"

#include <QLocale>

using namespace kvr;
using kvrtest::script;

namespace {

class SqlClausesTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        // Expected entries contain English month names such as "Mar". The default locale is shared
        // by the whole process, so TearDown has to put the system's back for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        openNew(QStringLiteral("Family.mdb"));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        sessiontest::SessionTest::TearDown();
    }
    // Returns the autonumber of the new row, which tests compare with the ids of a list. The type
    // defaults to an ordinary meet; goals meets pass "G".
    qint32 addMeet(const QString& name, const QDate& start, const char* course, const char* type = "AG") {
        return qint32(addRow(QStringLiteral("MEET"),
                             {{"MName", name}, {"Start", start}, {"Course", course}, {"Type", type}},
                             QStringLiteral("Meet")));
    }
    // Running the statement also proves that joined and appended clauses form valid SQL. The
    // parameters fill its question marks.
    qint64 count(const QString& sql, const db::Params& params = {}) {
        db::RowSet rows = userDb().openRowSet(sql, params);
        return rows.recordCount();
    }
};

TEST_F(SqlClausesTest, NoMeets) {
    // "All Meets" is asked for here, yet with nothing to list the placeholder takes its place and
    // ids holds a single 0.
    const sessions::MeetList list = sessions::LoadMeetArray(session(), true, true, 0);
    EXPECT_EQ(list.entries, QStringList{QStringLiteral("No Meets Available")});
    EXPECT_EQ(list.ids, QList<qint32>{0});
}

TEST_F(SqlClausesTest, MeetsNewestFirst) {
    // Rows are added out of date order, so the expected order must come from sorting by start and
    // not from the autonumber.
    const qint32 older = addMeet(QStringLiteral("Winter Invitational"), QDate(2023, 12, 2), "Y");
    const qint32 newest = addMeet(QStringLiteral("Spring Championships of the Northern Region"), QDate(2024, 3, 5), "S");
    const qint32 oldest = addMeet(QStringLiteral("New Year Splash"), QDate(1990, 1, 1), "L"); // a real date
    addMeet(QStringLiteral("Undated"), QDate(1900, 1, 1), "Y");                               // the empty date
    const qint32 goals = addMeet(QStringLiteral("Goals"), QDate(2024, 1, 1), "S", "G");

    const sessions::MeetList all = sessions::LoadMeetArray(session(), false, true, 0);
    EXPECT_TRUE(all.allCourses);
    // The long name is cut to 29 characters, ending in the "N" of "Northern". The goals meet and
    // the undated one are left out when all courses are listed.
    EXPECT_EQ(all.entries, QStringList({"All Meets", "05-Mar-24 Spring Championships of the N",
                                        "02-Dec-23 Winter Invitational", "01-Jan-90 New Year Splash"}));
    // ids has a closing 0 after the meets, so the comparison takes just the first four. With "All
    // Meets" shown, entry i belongs to ids[i].
    ASSERT_GE(all.ids.size(), 4);
    EXPECT_EQ(all.ids.mid(0, 4), QList<qint32>({0, newest, older, oldest}));

    // One course, goals meets included; without "All Meets" the first entry is a meet.
    const sessions::MeetList shortCourse = sessions::LoadMeetArray(session(), false, false, 2);
    EXPECT_FALSE(shortCourse.allCourses);
    EXPECT_EQ(shortCourse.entries, QStringList({"05-Mar-24 Spring Championships of the N", "01-Jan-24 Goals"}));
    ASSERT_GE(shortCourse.ids.size(), 3);
    EXPECT_EQ(shortCourse.ids.mid(1, 2), QList<qint32>({newest, goals})); // entry i is the meet ids[i + 1]
    EXPECT_EQ(script().messages(), QStringList());
}

// The meets are read once for every course and form of the list, and again once the data changed.
TEST_F(SqlClausesTest, MeetListsReadTheMeetsOncePerChange) {
    const qint32 yards = addMeet(QStringLiteral("Winter Invitational"), QDate(2023, 12, 2), "Y");
    // The lower-case course here and the lower-case type of the goals meet below must be treated
    // like "S" and "G".
    const qint32 shortCourse = addMeet(QStringLiteral("Spring Championships of the Northern Region"), QDate(2024, 3, 5), "s");
    const qint32 goals = addMeet(QStringLiteral("Goals"), QDate(2024, 1, 1), "S", "g");
    addMeet(QStringLiteral("Undated"), QDate(1900, 1, 1), "Y");
    sessions::MeetLists lists;
    const QDate noDate = session().gNoDate;
    // This first call does the reading, so the counted block further down can expect no statements
    // at all.
    EXPECT_EQ(lists.list(userDb(), noDate, true, true, 0).ids.mid(0, 3), QList<qint32>({0, shortCourse, yards}));
    struct Case {
        bool allCourses, withAllMeets;
        int course;
        QStringList entries;
        QList<qint32> ids; // from ids[0]
        // Entry indexes from the longest text to the shortest. With "All Meets" (9 characters),
        // the Spring meet (39) and the Winter meet (29), the order is 1, 2, 0.
        QList<int> widest;
    };
    // No long-course meet exists yet, so the course 3 case gives the placeholder with one id and
    // no closing 0, although "All Meets" was asked for.
    const QList<Case> cases = {
        {true, false, 0, {"05-Mar-24 Spring Championships of the N", "02-Dec-23 Winter Invitational"}, {0, shortCourse, yards, 0}, {0, 1}},
        {false, true, 0, {"All Meets", "05-Mar-24 Spring Championships of the N", "02-Dec-23 Winter Invitational"}, {0, shortCourse, yards, 0}, {1, 2, 0}},
        {false, true, 2, {"All Meets", "05-Mar-24 Spring Championships of the N", "01-Jan-24 Goals"}, {0, shortCourse, goals, 0}, {1, 2, 0}},
        {false, false, 1, {"02-Dec-23 Winter Invitational"}, {0, yards, 0}, {0}},
        {false, true, 3, {"No Meets Available"}, {0}, {0}},
    };
    {
        // Limited to this block, so the counter does not see the meet added afterwards.
        kvrtest::StatementCount statements(userDb());
        for (const Case& c : cases) {
            const sessions::MeetList list = lists.list(userDb(), noDate, c.allCourses, c.withAllMeets, c.course);
            EXPECT_EQ(list.entries, c.entries) << c.course;
            EXPECT_EQ(list.ids, c.ids) << c.course;
            EXPECT_EQ(list.widest, c.widest) << c.course;
            // Asking for course 0 counts as all courses even when the flag passed in is false.
            EXPECT_EQ(list.allCourses, c.allCourses || c.course == 0);
        }
        EXPECT_EQ(statements.count, 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
    // A meet added is listed at the next ask, and the list is read once more only.
    const qint32 added = addMeet(QStringLiteral("Long Course Open"), QDate(2024, 6, 1), "L");
    // Created after the insert, so that the insert itself is not counted. The two asks below
    // differ in course and form but share one read.
    kvrtest::StatementCount statements(userDb());
    EXPECT_EQ(lists.list(userDb(), noDate, false, false, 3).ids, QList<qint32>({0, added, 0}));
    EXPECT_EQ(lists.list(userDb(), noDate, true, true, 0).ids.mid(0, 2), QList<qint32>({0, added}));
    EXPECT_EQ(statements.count, 1) << statements.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script().messages(), QStringList());
}

// Each entry's date is the date text of the stored start, whatever form the start was stored in.
TEST_F(SqlClausesTest, MeetEntriesShowTheStartAsItsDateText) {
    // Ordering must follow the full date, not the text shown: by two-digit years, 1901 ("01")
    // would come before 2000 ("00"). The last start also has a time of day, which must not appear.
    const QList<QVariant> starts = {QDate(2000, 1, 9), QDate(1999, 12, 31), QDate(2024, 2, 29), QDate(1901, 10, 1),
                                    QDateTime(QDate(2026, 12, 16), QTime(9, 30))};
    for (const QVariant& start : starts)
        addRow(QStringLiteral("MEET"), {{"MName", "Meet"}, {"Start", start}, {"Course", "Y"}}, QStringLiteral("Meet"));
    // A start stored as text the database's date() still reads, but not in the usual form.
    userDb().execute(
        QStringLiteral("INSERT INTO MEET (MName, Start, Course) VALUES ('Meet', '2011-07-04T08:00', 'Y')"));
    // Written out newest first by hand, while the text comes from MeetDateText, so the list and
    // the single-date function are held to the same format.
    QStringList expected;
    for (const QDate& d : {QDate(2026, 12, 16), QDate(2024, 2, 29), QDate(2011, 7, 4), QDate(2000, 1, 9),
                           QDate(1999, 12, 31), QDate(1901, 10, 1)})
        expected << sessions::MeetDateText(d) + QStringLiteral(" Meet");
    EXPECT_EQ(sessions::LoadMeetArray(session(), true, false, 0).entries, expected);
}

TEST_F(SqlClausesTest, MeetTypesAndCourses) {
    const std::optional<QStringList> types = sessions::LoadMeetTypeCombo(kvr::userDatabase(session()));
    ASSERT_TRUE(types);
    // The first line is a blank code and a blank text, which lets the user choose no type.
    EXPECT_EQ(*types, QStringList({";", "AG;Age Group", "HS;High School"}));
    // Without these code rows the result is an empty optional, not a list holding just the blank
    // line; callers must test it before use.
    userDb().execute(QStringLiteral("DELETE FROM CODE WHERE Type = 3"));
    EXPECT_FALSE(sessions::LoadMeetTypeCombo(kvr::userDatabase(session())));

    // The position in the list is the course number used elsewhere: 1 yards, 2 short course, 3
    // long course, with a blank at 0.
    session().gCourses = QStringList{QString(), QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
    EXPECT_EQ(sessions::LoadCourseCombo(session()), QStringList({"", "Yards", "SCM", "LCM"}));
}

TEST_F(SqlClausesTest, ResultQueriesJoinAndFilterByCourse) {
    // Course 0 means no filter, and the empty text can be appended to a query unchanged.
    EXPECT_EQ(sessions::CourseFilterSQL(0), QString());
    const QString longCourse = sessions::CourseFilterSQL(3);
    // The leading " AND" requires a query that already ends in a condition, as the result join
    // does.
    EXPECT_TRUE(longCourse.startsWith(QStringLiteral(" AND ((Result.Course = 'L'")));

    const qint32 athlete = qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Ann"}, {"Sex", "F"}},
                                         QStringLiteral("Athlete")));
    const qint32 other = qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Bo"}, {"Sex", "M"}},
                                       QStringLiteral("Athlete")));
    const qint32 meet = addMeet(QStringLiteral("Open"), QDate(2024, 5, 1), "L");
    struct Swim {
        const char* course;
        int nt;
        int stroke;
        qint32 athlete;
    };
    // Results without a course pass a course filter when they have a status code or are diving,
    // but not with a plain time. The chosen athlete's long-course count is therefore rows 1, 3 and
    // 4, and the yards count is rows 2, 3 and 4.
    const Swim swims[] = {
        {"L", 0, 1, athlete}, // the chosen course
        {"Y", 0, 1, athlete}, // another course
        {"", 2, 1, athlete},  // no course, a status code
        {"", 0, 6, athlete},  // no course, diving
        {"", 0, 1, athlete},  // no course, a plain time
        {"L", 0, 1, other},   // another swimmer
    };
    int event = 0;
    for (const Swim& w : swims) {
        ++event;
        // Each result gets its own meet event, because the join drops a result that has no
        // matching event.
        const qint64 mtEvent = addRow(QStringLiteral("MTEVENT"),
                                      {{"Meet", meet}, {"MtEv", event}, {"Distance", 100}, {"Stroke", w.stroke}},
                                      QStringLiteral("MtEvent"));
        addRow(QStringLiteral("RESULT"), {{"MEET", meet}, {"ATHLETE", w.athlete}, {"I_R", "I"}, {"F_P", "F"},
                                          {"SCORE", 6000}, {"NT", w.nt}, {"STROKE", w.stroke}, {"DISTANCE", 100},
                                          {"MTEVENT", mtEvent}, {"COURSE", w.course}});
    }
    // A result whose meet event is gone (deleted after the result was stored) is no row of the join.
    const qint64 goneEvent = addRow(QStringLiteral("MTEVENT"), {{"Meet", meet}, {"MtEv", 99}, {"Distance", 100},
                                                                {"Stroke", 1}},
                                    QStringLiteral("MtEvent"));
    addRow(QStringLiteral("RESULT"), {{"MEET", meet}, {"ATHLETE", athlete}, {"I_R", "I"}, {"F_P", "F"},
                                      {"SCORE", 6000}, {"STROKE", 1}, {"DISTANCE", 100}, {"MTEVENT", goneEvent},
                                      {"COURSE", "L"}});
    // The result was stored first and then loses its event. Were it still joined, the athlete's
    // total below would be 6 instead of 5 and the long-course count 4 instead of 3.
    userDb().execute(QStringLiteral("DELETE FROM MTEVENT WHERE MtEvent = ?"), {goneEvent});
    const QString ofAthlete = sessions::ResultJoinSQL();
    EXPECT_EQ(count(ofAthlete, {athlete}), 5);
    // Sorting goes after the filter, so this also shows that the course clause closes its
    // parentheses.
    EXPECT_EQ(count(ofAthlete + longCourse + QStringLiteral(" ORDER BY MEET.Start"), {athlete}), 3);
    EXPECT_EQ(count(ofAthlete + sessions::CourseFilterSQL(1), {athlete}), 3);
    // A custom column list changes what is selected but not which rows join: the other swimmer
    // still has one result.
    EXPECT_EQ(count(sessions::ResultJoinSQL(QStringLiteral("RESULT.Result, MEET.MName")), {other}), 1);

    // Entries join their entry events, swimmers and meets.
    const qint64 entryEvent = addRow(QStringLiteral("MTEVENTE"), {{"Meet", meet}, {"MtEv", 1}, {"Distance", 50}},
                                     QStringLiteral("MtEvent"));
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", athlete}, {"I_R", "I"}, {"MtEvent", entryEvent}});
    EXPECT_EQ(count(sessions::EntryJoinSQL()), 1);
    // The single entry belongs to the first athlete, so the added condition must leave nothing for
    // the other one.
    EXPECT_EQ(count(sessions::EntryJoinSQL(QStringLiteral("ENTRY.Entry")) + QStringLiteral(" AND ENTRY.Athlete = ?"),
                    {other}),
              0);
}

} // namespace
