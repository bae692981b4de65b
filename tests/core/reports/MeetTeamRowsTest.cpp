/*
 * Checks the two calls that bring a meet and the team from the user database into the reports
 * database. Each test writes source rows with addRow, runs the copy through the session, then
 * reads the MEET or TEAM table on the reports side. CopyMeetToReports also hands key facts about
 * the meet back in a ReportMeetInfo. Both tables hold one row at a time here: a later copy
 * replaces the earlier one, and a copy that finds no source row, or throws, leaves it alone.
 */
#include "ReportsTestSupport.h"

#include "core/reports/engine/MeetTeamRows.h"

using namespace kvr;
using reportstest::ReportsTest;

namespace {

class MeetTeamRowsTest : public ReportsTest {
protected:
    // The last argument names the key column, so addRow gives back the new row's Meet key for use
    // in the copy call.
    qint32 addMeet(const QVariantMap& values) {
        return addRow(userDb(), QStringLiteral("MEET"), values, QStringLiteral("Meet")).toInt();
    }
    // There is no WHERE clause, so the answer means something only while MEET holds a single row.
    // The quotes let SQL keywords such as End serve as column names.
    QVariant reportsMeet(const QString& field) {
        return reportsDb().scalar(QStringLiteral("SELECT \"%1\" FROM MEET").arg(field));
    }
    QVariant reportsTeam(const QString& field) {
        return reportsDb().scalar(QStringLiteral("SELECT \"%1\" FROM TEAM").arg(field));
    }
};

TEST_F(MeetTeamRowsTest, TheCurrentMeetIsCopiedWithItsKeyAndDates) {
    // A second meet with another name and course shows that the key picks the row; a copy of the
    // first row found would give Y instead of LO.
    addMeet({{"MName", "Filler"}, {"Start", QDate(2023, 1, 1)}, {"Course", "Y"}});
    const qint32 key = addMeet({{"MName", "Spring Open"},
                                {"Start", QDate(2024, 4, 5)},
                                {"End", QDate(2024, 4, 7)},
                                {"Since", QDate(2023, 9, 1)},
                                {"Course", "LO"},
                                {"Location", "Aquatic Center"},
                                {"Remarks", "Finals at 5"},
                                {"Type", "AG"}});
    basReport::ReportMeetInfo info;
    ASSERT_TRUE(basReport::CopyMeetToReports(session(), key, info));
    EXPECT_EQ(info.Meet, key);
    EXPECT_EQ(info.Course, QStringLiteral("LO"));
    EXPECT_EQ(info.Type, QStringLiteral("AG"));
    EXPECT_EQ(info.AgeUp, QDate(1900, 1, 1)); // no age-up date
    EXPECT_EQ(info.Since, QDate(2023, 9, 1));

    // Twice in a row: one row, holding the meet's own key and dates for the templates' joins.
    ASSERT_TRUE(basReport::CopyMeetToReports(session(), key, info));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("MEET")), 1);
    EXPECT_EQ(reportsMeet("Meet").toInt(), key);
    EXPECT_EQ(reportsMeet("MName").toString(), QStringLiteral("Spring Open"));
    EXPECT_EQ(reportsMeet("Start").toDate(), QDate(2024, 4, 5));
    EXPECT_EQ(reportsMeet("End").toDate(), QDate(2024, 4, 7));
    EXPECT_EQ(reportsMeet("Since").toDate(), QDate(2023, 9, 1));
    // The missing date stays null in the copied row, while the info struct gives it as 1 January
    // 1900.
    EXPECT_TRUE(reportsMeet("AgeUp").isNull());
    EXPECT_EQ(reportsMeet("Location").toString(), QStringLiteral("Aquatic Center"));
    EXPECT_EQ(reportsMeet("Remarks").toString(), QStringLiteral("Finals at 5"));
    EXPECT_EQ(reportsMeet("Type").toString(), QStringLiteral("AG"));
}

TEST_F(MeetTeamRowsTest, AnUnknownMeetChangesNothing) {
    const qint32 kept = addMeet({{"MName", "Kept"}, {"Start", QDate(2024, 1, 1)}, {"Course", "S"}});
    basReport::ReportMeetInfo info;
    ASSERT_TRUE(basReport::CopyMeetToReports(session(), kept, info));
    // Filled with odd values beforehand, so a failed call that reset or partly filled the struct
    // would show.
    basReport::ReportMeetInfo untouched;
    untouched.Meet = 99;
    untouched.Course = QStringLiteral("Z");
    EXPECT_FALSE(basReport::CopyMeetToReports(session(), 4711, untouched));
    EXPECT_EQ(untouched.Meet, 99);
    EXPECT_EQ(untouched.Course, QStringLiteral("Z"));
    EXPECT_EQ(reportsMeet("MName").toString(), QStringLiteral("Kept"));
}

TEST_F(MeetTeamRowsTest, AMeetWithoutACourseFailsAndTheCopyStays) {
    const qint32 kept = addMeet({{"MName", "Kept"}, {"Start", QDate(2024, 1, 1)}, {"Course", "S"}});
    basReport::ReportMeetInfo info;
    ASSERT_TRUE(basReport::CopyMeetToReports(session(), kept, info));
    const qint32 noCourse = addMeet({{"MName", "No Course"}, {"Start", QDate(2024, 2, 1)}});
    // A missing course is an error, not the plain false of an unknown key. The row from the first
    // copy must still be there after the throw.
    EXPECT_THROW(basReport::CopyMeetToReports(session(), noCourse, info), Error);
    EXPECT_EQ(reportsMeet("MName").toString(), QStringLiteral("Kept"));
}

// Holds the value for gRptUcase and the texts then expected in the reports database.
struct TeamCase {
    bool upper;
    const char *name, *code, *city, *lsc, *day, *email;
};

class TeamRowTest : public MeetTeamRowsTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(TeamRowTest, TheTeamRowIsCopiedInReportCase) {
    const TeamCase& c = GetParam();
    addRow(userDb(), QStringLiteral("TEAM"),
           {{"TCode", "nsc"},
            {"TName", "Northside Sharks"},
            {"LSC", "il"},
            {"MailTo", "Coach"},
            {"TAddr", "1 Pool Rd"},
            {"TCity", "Springfield"},
            {"TState", "il"},
            {"TZip", "k1a"},
            {"Day", "555-0100 ext"},
            {"Eve", "555-0101"},
            {"Fax", "555-0102"},
            {"EMail", "Coach@Sharks.org"}});
    session().gRptUcase = c.upper;
    ASSERT_TRUE(basReport::CopyTeamToReports(session()));
    // The second copy must replace the first, which the row count of one confirms.
    ASSERT_TRUE(basReport::CopyTeamToReports(session()));
    // The flag sits in the session and is no argument of the copy, so it is switched back before
    // the checks.
    session().gRptUcase = false;
    EXPECT_EQ(count(reportsDb(), QStringLiteral("TEAM")), 1);
    EXPECT_EQ(reportsTeam("TName").toString(), QLatin1String(c.name));
    EXPECT_EQ(reportsTeam("TCode").toString(), QLatin1String(c.code));
    EXPECT_EQ(reportsTeam("TCity").toString(), QLatin1String(c.city));
    EXPECT_EQ(reportsTeam("LSC").toString(), QLatin1String(c.lsc));
    EXPECT_EQ(reportsTeam("Day").toString(), QLatin1String(c.day));
    EXPECT_EQ(reportsTeam("EMail").toString(), QLatin1String(c.email));
    // Null and empty text both pass, as toString turns a null value into an empty string.
    for (const char* notCopied : {"MailTo", "Eve", "Fax"})
        EXPECT_TRUE(reportsTeam(QLatin1String(notCopied)).toString().isEmpty()) << notCopied;
}

// Upper case reaches name, code and city only: "nsc" becomes "NSC", while LSC stays "il" and the
// phone and mail texts keep their letters.
INSTANTIATE_TEST_SUITE_P(Cases, TeamRowTest,
                         ::testing::Values(TeamCase{false, "Northside Sharks", "nsc", "Springfield", "il",
                                                    "555-0100 ext", "Coach@Sharks.org"},
                                           TeamCase{true, "NORTHSIDE SHARKS", "NSC", "SPRINGFIELD", "il",
                                                    "555-0100 ext", "Coach@Sharks.org"}));

TEST_F(MeetTeamRowsTest, NoTeamRowKeepsTheCopy) {
    EXPECT_FALSE(basReport::CopyTeamToReports(session()));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("TEAM")), 0);
    addRow(userDb(), QStringLiteral("TEAM"), {{"TName", "Sharks"}});
    ASSERT_TRUE(basReport::CopyTeamToReports(session()));
    // With the source row gone, the copy must answer false before it empties the target, or Sharks
    // would be lost.
    userDb().execute(QStringLiteral("DELETE FROM TEAM"));
    EXPECT_FALSE(basReport::CopyTeamToReports(session()));
    EXPECT_EQ(reportsTeam("TName").toString(), QStringLiteral("Sharks"));
}

} // namespace
