#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The one order of day, month and year in which a person types and reads numeric dates: the
// user's, from the locale's short date form. Dates written into files, queries and records keep
// their own fixed forms; formats with the month's name are not reordered.
namespace kvr::dates {

// 0 month first, 1 day first, 2 year first: the first of day, month and year in the locale's
// short date form.
int orderOf(const QLocale& locale);

// The order every numeric date is typed and shown in: the program's setting when one is made,
// else the default locale's.
int userOrder();
// Sets the order for the program (0-2); any other value follows the default locale again.
void setUserOrder(int order);

// A numeric date pattern ("MM/dd/yy", "M/d/yyyy hh:mm") with its day, month and year fields put in
// the order, separators and the rest kept where they stand ("dd/MM/yy" day first). A pattern that
// names the month or the day ("MMM", "dddd") is returned unchanged.
QString numericPattern(const QString& pattern, int order = userOrder());

// The date as two-digit day and month and four-digit year in the order ("15/12/2026" day first);
// empty for an invalid date.
QString numericText(const QDate& date, int order = userOrder());

// The date shown in a pattern of Qt's date letters: month and day names in English, numeric day,
// month and year fields in the order (numericPattern), every run of blanks made one. Empty for an
// invalid date.
QString displayText(const QDate& date, const QString& pattern, int order = userOrder());

// The date with the month's short name as the date boxes show dates: "Mar 05, 2024".
QString boxText(const QDate& date);

} // namespace kvr::dates
