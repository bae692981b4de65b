#include "platform/report/FieldFormat.h"
#include "platform/report/Template.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvr::report;

namespace {

// True when a date pattern is one of the words forms the windows show dates in or a numeric pattern
// (which takes the user's order).
bool isShownPattern(const QString& pattern) {
    namespace dates = kvr::dates;
    for (const char* words : {dates::kMediumPattern, dates::kBoxPattern, dates::kLongPattern, dates::kListPattern,
                              dates::kMonthPattern, dates::kWeekdayPattern})
        if (pattern == QLatin1String(words)) return true;
    // Numeric: day, month and year numbers and separators only, which the user's order moves.
    static const QRegularExpression numeric(QStringLiteral("^(?:d{1,2}|M{1,2}|yy|yyyy|[/.-])+$"));
    if (!numeric.match(pattern).hasMatch()) return false;
    for (int order = 0; order <= 2; ++order)
        if (dates::numericPattern(pattern, order) != pattern) return true;
    return false;
}

// Dates printed again and again in one report still follow the user's order when it changes
// between two prints, for each pattern on its own.
TEST(ReportDateText, RepeatedDatesFollowTheUsersOrderWhenItChanges) {
    struct Restore {
        ~Restore() { kvrtest::useDateOrder(-1); }
    } restore;
    auto fmt = [](const QVariant& v, const char* formats) {
        return formatValue(v, TextTemplate::parse(QStringLiteral("{A.X|") + QString::fromUtf8(formats) + QStringLiteral("}"))
                                  .segments()
                                  .first()
                                  .placeholder->formats);
    };
    struct Case {
        int order;
        const char* formats;
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {0, "date:MM/dd/yy", QDate(2003, 4, 5), "04/05/03"},   {0, "date", QDate(2003, 4, 5), "04/05/2003"},
        {1, "date:MM/dd/yy", QDate(2003, 4, 5), "05/04/03"},   {1, "date", QDate(2003, 4, 5), "05/04/2003"},
        {2, "date:MM/dd/yy", QDate(2003, 4, 5), "03/04/05"},   {0, "date:MM/dd/yy", QDate(2003, 4, 5), "04/05/03"},
        {0, "date:MM/dd/yy", QDate(2003, 4, 6), "04/06/03"},   {1, "date:MMMM d, yyyy", QDate(2003, 4, 5), "April 5, 2003"},
        {1, "date:MM/dd/yy", QDate(1900, 1, 1), ""},
    };
    for (int round = 0; round < 2; ++round) // the second time round, every text has been printed before
        for (const Case& c : cases) {
            kvrtest::useDateOrder(c.order);
            EXPECT_EQ(fmt(c.date, c.formats), QString::fromUtf8(c.text)) << c.formats << " in order " << c.order;
        }
}

// A date in words prints with single blanks whatever blanks its pattern holds.
TEST(ReportDateText, WordsPrintWithSingleBlanks) {
    const auto fmt = [](const char* format) {
        return formatValue(QDate(2026, 12, 16), {parseFormat(QString::fromLatin1(format))});
    };
    EXPECT_EQ(fmt("date:dddd, dd MMMM  yyyy"), QStringLiteral("Wednesday, 16 December 2026"));
    EXPECT_EQ(fmt("date:MMMM   yyyy"), QStringLiteral("December 2026"));
}

// Every date a program report prints is in one of the shown forms: words as the windows show
// them, numbers in the user's order. Times ("h:mm ap") are not dates.
TEST(ReportDateText, EveryTemplatePrintsDatesInTheShownForms) {
    static const QRegularExpression dateFormat(
        QStringLiteral(R"re(\|date:([^}]*)\}|format="date:([^"]*)"|format=date:(\S+))re"));
    static const QRegularExpression dateLetters(QStringLiteral("[dMy]"));
    int templates = 0, dates = 0;
    for (QDirIterator it(QStringLiteral(":/program/Reports")); it.hasNext();) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++templates;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = dateFormat.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const QString pattern = match.captured(1) + match.captured(2) + match.captured(3);
            if (!pattern.contains(dateLetters)) continue;
            ++dates;
            EXPECT_TRUE(isShownPattern(pattern)) << path.toStdString() << ": " << pattern.toStdString();
        }
    }
    EXPECT_GE(templates, 20);
    EXPECT_GE(dates, 30);
}

} // namespace
