/*
 * Checks how dates are written for the user: numeric dates follow an order of 0 (month first), 1
 * (day first) or 2 (year first), while dates with a month name keep their pattern and English
 * words. The tests go from rewriting a pattern, through the text made from it, to the values
 * printed in report fields. The order is either passed in or taken from the default locale, which
 * is state shared by the whole process, so each test that changes it must put it back.
 */
#include "platform/report/FieldFormat.h"
#include "platform/report/Template.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Runs a test under a default locale, and puts the previous one back after it.
class UserLocale {
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~UserLocale() { QLocale::setDefault(m_before); }

private:
    // Filled before the constructor's body runs: a default-made QLocale is a copy of the current
    // default, so this holds the previous locale by the time setDefault replaces it. Setting it in
    // the body after that call would save the new one instead.
    QLocale m_before;
};

const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kAmerican(QLocale::English, QLocale::UnitedStates);

// Only the day, month and year fields change places; their widths and the separators stay, so
// "M/d/yyyy" in order 1 becomes "d/M/yyyy". The lower-case mm of a time is minutes and does not
// move, quoted text is kept, and a pattern with MMM or MMMM comes back as it was.
TEST(DateOrder, NumericPatternsTakeTheOrderNamedPatternsStay) {
    struct Case {
        const char* pattern;
        int order;
        const char* expected;
    };
    const Case cases[] = {
        {"MM/dd/yy", 0, "MM/dd/yy"},
        {"MM/dd/yy", 1, "dd/MM/yy"},
        {"MM/dd/yy", 2, "yy/MM/dd"},
        {"M/d/yyyy", 1, "d/M/yyyy"},
        {"MM/dd/yyyy hh:mm", 1, "dd/MM/yyyy hh:mm"},
        {"MM-dd", 1, "dd-MM"},
        {"h:mm ap", 1, "h:mm ap"},
        {"'Due' MM/dd", 1, "'Due' dd/MM"},
        {"MMMM d, yyyy", 1, "MMMM d, yyyy"},
        {"dd-MMM-yy", 0, "dd-MMM-yy"},
        {"ddd MMM d", 1, "ddd MMM d"},
        {"MMMM yyyy", 1, "MMMM yyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates::numericPattern(QString::fromLatin1(c.pattern), c.order), QString::fromLatin1(c.expected))
            << c.pattern << " order " << c.order;
}

// Dates shown in words or numbers: English names whatever the locale, numeric fields in the order,
// single blanks only.
TEST(DateOrder, DisplayFormsTakeTheOrderAndSingleBlanks) {
    // German as the default shows that the names do not come from the locale, and that an order
    // passed in wins over the locale's own: order 0 still gives 12/16/2026. The object needs a
    // name, since a temporary would restore the old locale at the end of this line.
    const UserLocale german(kGerman);
    const QDate day(2026, 12, 16);
    struct Case {
        const char* pattern;
        int order;
        const char* expected;
    };
    // The first and last patterns hold two blanks before the year, and the expected text has one.
    const Case cases[] = {
        {"dddd, dd MMMM  yyyy", 1, "Wednesday, 16 December 2026"},
        {"dddd, dd MMMM yyyy", 0, "Wednesday, 16 December 2026"},
        {"MMM dd, yyyy", 1, "Dec 16, 2026"},
        {"MM/dd/yyyy", 0, "12/16/2026"},
        {"MM/dd/yyyy", 1, "16/12/2026"},
        {"MM/dd/yyyy", 2, "2026/12/16"},
        {"dd-MMM-yy", 0, "16-Dec-26"},
        {"MMMM  yyyy", 1, "December 2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates::displayText(day, QString::fromLatin1(c.pattern), c.order), QString::fromLatin1(c.expected))
            << c.pattern << " order " << c.order;
    EXPECT_EQ(dates::boxText(QDate(2024, 3, 5)), QStringLiteral("Mar 05, 2024"));
    // An invalid date gives empty text, not a pattern filled with zeros.
    EXPECT_TRUE(dates::displayText(QDate(), QStringLiteral("MMM dd, yyyy")).isEmpty());
}

// The words forms every window and report shows: English names whatever the locale, the same text
// in every order, a two-digit day, no double blank; the numeric form takes the order.
TEST(DateOrder, TheNamedFormsReadTheSameInEveryOrder) {
    // Locales of other languages, one for each order: month, day and year first.
    const QLocale locales[] = {QLocale(QLocale::Filipino, QLocale::Philippines), kGerman,
                               QLocale(QLocale::Swedish, QLocale::Sweden)};
    struct Case {
        const char* form;
        // Each row carries the function it tests, so one loop can run them all under each locale.
        QString (*text)(const QDate&);
        QDate date;
        const char* expected;
    };
    const Case cases[] = {
        {"long", dates::longText, QDate(2026, 12, 16), "Wednesday, 16 December 2026"},
        {"long", dates::longText, QDate(2026, 3, 5), "Thursday, 05 March 2026"},
        {"medium", dates::mediumText, QDate(2007, 3, 5), "05-Mar-07"},
        {"box", dates::boxText, QDate(2024, 3, 5), "Mar 05, 2024"},
        {"list", dates::listText, QDate(2026, 12, 12), "Sat 12 Dec 2026"},
        {"month", dates::monthText, QDate(2026, 5, 31), "May 2026"},
        {"weekday", dates::weekdayText, QDate(2026, 12, 16), "Wednesday"},
    };
    for (int order = 0; order <= 2; ++order) {
        const UserLocale user(locales[order]);
        // The index into locales must equal the order that locale gives; otherwise the checks
        // below would run under the wrong order and prove little. A failure here leaves the test
        // at once, and the destructor of user still restores the locale.
        ASSERT_EQ(dates::userOrder(), order) << locales[order].name().toStdString();
        for (const Case& c : cases) {
            EXPECT_EQ(c.text(c.date), QString::fromLatin1(c.expected)) << c.form << " in order " << order;
            EXPECT_TRUE(c.text(QDate()).isEmpty()) << c.form;
        }
    }
    // Indexed by order. With 5 March both numbers are possible months, so a swapped day and month
    // would still look like a date and only the exact text shows the mistake.
    const char* const numeric[] = {"03/05/2026", "05/03/2026", "2026/03/05"};
    for (int order = 0; order <= 2; ++order) {
        const UserLocale user(locales[order]);
        EXPECT_EQ(dates::numericText(QDate(2026, 3, 5)), QString::fromLatin1(numeric[order])) << order;
    }
}

// The user's order is the default locale's, and follows it when the locale changes.
TEST(DateOrder, TheUsersOrderFollowsTheLocale) {
    {
        // The inner block ends the British locale before the American one starts, so the second
        // half begins from the original default.
        UserLocale british(kBritish);
        EXPECT_EQ(dates::userOrder(), 1);
        EXPECT_EQ(dates::numericText(QDate(2026, 11, 7)), QStringLiteral("07/11/2026"));
        // A forced order wins over the locale: 7 November turns from 07/11/2026 to 11/07/2026
        // although the default is still British.
        kvrtest::useDateOrder(0);
        EXPECT_EQ(dates::numericText(QDate(2026, 11, 7)), QStringLiteral("11/07/2026"));
        // Lifts the forced order, which UserLocale does not restore. Left at 0, it would make the
        // day-first rows of the report test below fail.
        kvrtest::useDateOrder(-1);
    }
    UserLocale american(kAmerican);
    EXPECT_EQ(dates::userOrder(), 0);
    EXPECT_EQ(dates::numericText(QDate(2026, 11, 7)), QStringLiteral("11/07/2026"));
    EXPECT_TRUE(dates::numericText(QDate()).isEmpty());
}

// Report fields print numeric dates in the user's order: Top Times' "date:MM/dd/yy", the log
// book's print date, a plain date field; month names print as the template writes them.
TEST(DateOrder, ReportFormatsPrintTheUsersOrder) {
    // The expected texts for one locale: top, plain and stamp belong to 7 November 2026, logbook
    // to 15 December 2026.
    struct Case {
        QLocale locale;
        const char* top;
        const char* logbook;
        const char* plain;
        const char* stamp;
    };
    const Case cases[] = {
        {kBritish, "07/11/26", "15/12/2026", "07/11/2026", "07/11/2026 09:30"},
        {kGerman, "07/11/26", "15/12/2026", "07/11/2026", "07/11/2026 09:30"},
        {kAmerican, "11/07/26", "12/15/2026", "11/07/2026", "11/07/2026 09:30"},
    };
    const QDate swum(2026, 11, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Lives for one pass of the loop, so the next locale is set only after this one is undone.
        UserLocale user(c.locale);
        EXPECT_EQ(report::formatValue(swum, {report::parseFormat(QStringLiteral("date:MM/dd/yy"))}),
                  QString::fromLatin1(c.top));
        EXPECT_EQ(report::formatValue(QDate(2026, 12, 15), {report::parseFormat(QStringLiteral("date:MM/dd/yyyy"))}),
                  QString::fromLatin1(c.logbook));
        // A bare "date" prints the same as "date:MM/dd/yyyy", with two-digit day and month and a
        // four-digit year.
        EXPECT_EQ(report::formatValue(QDate(2026, 12, 15), {report::parseFormat(QStringLiteral("date"))}),
                  QString::fromLatin1(c.logbook));
        EXPECT_EQ(report::valueText(swum), QString::fromLatin1(c.plain));
        // Only the date part follows the order; the time comes after it on the 24-hour clock in
        // each locale.
        EXPECT_EQ(report::valueText(QDateTime(swum, QTime(9, 30))), QString::fromLatin1(c.stamp));
        EXPECT_EQ(report::formatValue(swum, {report::parseFormat(QStringLiteral("date:MMMM d, yyyy"))}),
                  QStringLiteral("November 7, 2026"));
        // A text value in year-month-day form is read as a date before it is formatted, so
        // "2026-11-07" prints as 07/11/26 under the British locale, just as the QDate does.
        EXPECT_EQ(report::formatValue(QStringLiteral("2026-11-07"), {report::parseFormat(QStringLiteral("date:MM/dd/yy"))}),
                  QString::fromLatin1(c.top));
    }
}

} // namespace
