/*
 * Checks how GetAthletesForReports fills the RATHINFO table of the reports database from the
 * ATHLETE and ATHINFO rows of the user's database. The fixture writes a small family, a test runs
 * the fill with one set of flags, and field() or a direct query reads the result back. The flags
 * pick contact data, capitals, the form of the name and medical data, and the parameterized test
 * runs the same family through three settings of case. The last test scripts its answers to a
 * message box before the fill, since the box comes up inside it.
 */
#include "ReportsTestSupport.h"

#include "core/app/basErrors.h"
#include "core/reports/engine/AthleteInfo.h"

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

class AthleteInfoTest : public ReportsTest {
protected:
    qint32 addAthlete(const QVariantMap& values) {
        return addRow(userDb(), QStringLiteral("ATHLETE"), values, QStringLiteral("Athlete")).toInt();
    }
    // The athlete's key is added to a copy of the values, so a caller passes just the contact
    // fields and the row is still tied to the athlete.
    void addInfo(qint32 athlete, QVariantMap values) {
        values.insert(QStringLiteral("Athlete"), athlete);
        addRow(userDb(), QStringLiteral("ATHINFO"), values);
    }
    // The RATHINFO row of an athlete by last and first name, field by field.
    QVariant field(const QString& first, const QString& name) {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // first name is bound. FIRST holds the first name and not the preferred one, so Robert is
        // found even when NAME shows Bob.
        return reportsDb().scalar(QStringLiteral("SELECT \"%1\" FROM RATHINFO WHERE FIRST = ?").arg(name),
                                  {first});
    }

    qint32 robert = 0, anna = 0;
    // Robert has a contact row and Anna has none. Her preferred name of blanks and the blanks
    // around Springfield are there for the checks of trimming.
    void addFamily() {
        robert = addAthlete({{"Last", "Smith"},
                             {"First", "Robert"},
                             {"Initial", "J"},
                             {"Pref", "Bob"},
                             {"Sex", "M"},
                             {"Birth", QDate(2010, 3, 15)},
                             {"ID_NO", "031510ROBJSMIT"}});
        anna = addAthlete({{"Last", "Smith"}, {"First", "Anna"}, {"Pref", "   "}, {"Sex", "F"}});
        addInfo(robert, {{"MailTo", "The Smith Family"},
                         {"Addr", "12 Elm St"},
                         {"City", " Springfield "},
                         {"State", "il"},
                         {"ZIP", "62701"},
                         {"Cntry", "USA"},
                         {"DayP1", "555-0100"},
                         {"EMail", "Bob@Example.com"},
                         {"MedCondition", "Asthma"},
                         {"EmerContact", "Jane"}});
    }
};

TEST_F(AthleteInfoTest, AllAthletesOrOneAndAnEmptyFilter) {
    addFamily();
    EXPECT_TRUE(
        basReport::GetAthletesForReports(session(), false, false, 0, QStringLiteral(" ORDER BY First"), false, false));
    EXPECT_EQ(column(reportsDb(), QStringLiteral("RATHINFO"), QStringLiteral("NAME")),
              (QStringList{"Smith, Anna", "Smith, Bob"}));
    // A second fill starts from an empty table.
    EXPECT_TRUE(basReport::GetAthletesForReports(session(), false, false, robert, QString(), false, false));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RATHINFO")), 1);
    // No athlete has the key 4711: the fill answers false and leaves the table empty, but shows no
    // message.
    EXPECT_FALSE(basReport::GetAthletesForReports(session(), false, false, 4711, QString(), false, false));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RATHINFO")), 0);
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(AthleteInfoTest, NamesAgeAndMissingValues) {
    addFamily();
    // With the sixth argument true, the name is made of first name and initial; with false, the
    // preferred name Bob takes their place.
    ASSERT_TRUE(basReport::GetAthletesForReports(session(), false, false, 0, QString(), true, false));
    EXPECT_EQ(field("Robert", "NAME").toString(), QStringLiteral("Smith, Robert J"));
    // A preferred name of blanks counts as none.
    ASSERT_TRUE(basReport::GetAthletesForReports(session(), false, false, 0, QString(), false, false));
    EXPECT_EQ(field("Anna", "NAME").toString(), QStringLiteral("Smith, Anna"));
    EXPECT_EQ(field("Anna", "AGE").toInt(), 0);
    EXPECT_EQ(field("Anna", "ID_NO").toString(), QString()); // missing as empty, not Null
    EXPECT_FALSE(field("Anna", "ID_NO").isNull());
    EXPECT_FALSE(field("Anna", "CITIZEN").isNull());
    EXPECT_TRUE(field("Anna", "INITIAL").isNull()); // as stored
    const QDate today = QDate::currentDate();
    // The difference of the years, less one until the birthday comes: for a birth on 15 March
    // 2010, 14 March 2025 gives 14 and 15 March 2025 gives 15.
    const int expectedAge = today.year() - 2010 - (today < QDate(today.year(), 3, 15) ? 1 : 0);
    EXPECT_EQ(field("Robert", "AGE").toInt(), expectedAge);
    // Without the contact option no address is written.
    EXPECT_EQ(field("Robert", "ADDR").toString(), QString());
}

TEST_F(AthleteInfoTest, BirthdayTodayCountsTheNewYear) {
    const QDate today = QDate::currentDate();
    // On a 29 February addYears falls back to the 28th, so the birthday has been reached on that
    // day too and 9 still holds.
    addAthlete({{"Last", "Smith"}, {"First", "Tess"}, {"Birth", today.addYears(-9)}});
    addAthlete({{"Last", "Smith"}, {"First", "Ned"}, {"Birth", QDate(1900, 1, 1)}});
    ASSERT_TRUE(basReport::GetAthletesForReports(session(), false, false, 0, QString(), false, false));
    EXPECT_EQ(field("Tess", "AGE").toInt(), 9);
    // A birth date of 1 January 1900 yields age 0, just as a missing one does.
    EXPECT_EQ(field("Ned", "AGE").toInt(), 0);
}

struct CaseOptions {
    bool reportUpper, capitalsPass;
    const char *name, *mailTo, *addr, *cityLine, *last, *country, *email, *city, *state;
};

class AthleteInfoCaseTest : public AthleteInfoTest, public ::testing::WithParamInterface<CaseOptions> {};

TEST_P(AthleteInfoCaseTest, ContactInformationInTheCaseTheOptionsAsk) {
    const CaseOptions& c = GetParam();
    addFamily();
    session().gRptUcase = c.reportUpper;
    ASSERT_TRUE(basReport::GetAthletesForReports(session(), true, c.capitalsPass, 0, QString(), false, false));
    EXPECT_EQ(field("Robert", "NAME").toString(), QLatin1String(c.name));
    EXPECT_EQ(field("Robert", "MAILTO").toString(), QLatin1String(c.mailTo));
    EXPECT_EQ(field("Robert", "ADDR").toString(), QLatin1String(c.addr));
    EXPECT_EQ(field("Robert", "CITYSTZIP").toString(), QLatin1String(c.cityLine));
    // In the second case NAME is SMITH, BOB, so this pattern must match without regard to case for
    // the row to be found.
    EXPECT_EQ(
        reportsDb().scalar(QStringLiteral("SELECT LAST FROM RATHINFO WHERE NAME LIKE '%Bob'")).toString(),
        QLatin1String(c.last));
    EXPECT_EQ(field("Robert", "CNTRY").toString(), QLatin1String(c.country));
    EXPECT_EQ(field("Robert", "EMAIL").toString(), QLatin1String(c.email));
    EXPECT_EQ(field("Robert", "DAYP1").toString(), QStringLiteral("555-0100"));
    EXPECT_EQ(
        reportsDb().scalar(QStringLiteral("SELECT CITY FROM RATHINFO WHERE NAME LIKE '%Bob'")).toString(),
        QLatin1String(c.city));
    EXPECT_EQ(
        reportsDb().scalar(QStringLiteral("SELECT STATE FROM RATHINFO WHERE NAME LIKE '%Bob'")).toString(),
        QLatin1String(c.state));
    // No medical data unless asked; the athlete without a contact row has group A only, in stored case.
    EXPECT_EQ(field("Robert", "MEDCONDITION").toString(), QString());
    EXPECT_EQ(
        reportsDb().scalar(QStringLiteral("SELECT LAST FROM RATHINFO WHERE NAME LIKE '%Anna'")).toString(),
        QStringLiteral("Smith"));
    EXPECT_EQ(reportsDb()
                  .scalar(QStringLiteral("SELECT CITYSTZIP FROM RATHINFO WHERE NAME LIKE '%Anna'"))
                  .toString(),
              QString());
    session().gRptUcase = false;
}

// The first case keeps the stored case and trims the city in the joined line. The second puts
// name, mail name, address and city line in capitals but leaves LAST and EMAIL as stored. The
// third capitalizes ADDR, LAST, CITY and STATE instead, and CITY keeps its blanks; in the first
// two, CITY and STATE come out empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, AthleteInfoCaseTest,
    ::testing::Values(CaseOptions{false, false, "Smith, Bob", "The Smith Family", "12 Elm St",
                                  "Springfield, il 62701", "Smith", "USA", "Bob@Example.com", "", ""},
                      CaseOptions{true, false, "SMITH, BOB", "THE SMITH FAMILY", "12 ELM ST",
                                  "SPRINGFIELD, IL 62701", "Smith", "USA", "Bob@Example.com", "", ""},
                      CaseOptions{false, true, "Smith, Bob", "The Smith Family", "12 ELM ST",
                                  "Springfield, il 62701", "SMITH", "USA", "Bob@Example.com", " SPRINGFIELD ",
                                  "IL"}));

TEST_F(AthleteInfoTest, MedicalFieldsOnlyWhenAsked) {
    addFamily();
    ASSERT_TRUE(basReport::GetAthletesForReports(session(), true, false, robert, QString(), false, true));
    EXPECT_EQ(field("Robert", "MEDCONDITION").toString(), QStringLiteral("Asthma"));
    EXPECT_EQ(field("Robert", "EMERCONTACT").toString(), QStringLiteral("Jane"));
    EXPECT_EQ(field("Robert", "DOCTORNAME").toString(), QString());
}

TEST_F(AthleteInfoTest, ANameTooLongForItsFieldIsRefusedAndTheRestIsWritten) {
    // Last name, comma, blank and first name alone make 20 + 2 + 20 = 42 characters, more than
    // NAME takes.
    addAthlete({{"Last", QString(20, QLatin1Char('L'))},
                {"First", QString(20, QLatin1Char('F'))},
                {"Initial", "I"}});
    addAthlete({{"Last", "Smith"}, {"First", "Anna"}});
    // Go on after the box: the row is written without its name.
    script().answer(MsgResult::Ignore);
    EXPECT_TRUE(basReport::GetAthletesForReports(session(), false, false, 0, QString(), false, false));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basReport.GetAthletesForReports")));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RATHINFO")), 2);
    // The row has no NAME to search by, so it is found by its last name.
    EXPECT_TRUE(
        reportsDb().scalar(QStringLiteral("SELECT NAME FROM RATHINFO WHERE LAST LIKE 'LLL%'")).isNull());

    // Leave: the fill ends at once and answers False.
    script().clear();
    script().answer(MsgResult::Abort);
    EXPECT_FALSE(basReport::GetAthletesForReports(session(), false, false, 0, QString(), false, false));
}

} // namespace
