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

// The order every numeric date is typed and shown in: the default locale's.
int userOrder();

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

// The few forms a date is shown in words. Every window and report takes its words form from here,
// so that one date reads the same wherever it is shown; none holds a double blank.
inline constexpr const char* kMediumPattern = "dd-MMM-yy";           // "16-Dec-26"
inline constexpr const char* kBoxPattern = "MMM dd, yyyy";           // "Dec 16, 2026"
inline constexpr const char* kLongPattern = "dddd, dd MMMM yyyy";    // "Wednesday, 16 December 2026"
inline constexpr const char* kListPattern = "ddd dd MMM yyyy";       // "Wed 16 Dec 2026"
inline constexpr const char* kMonthPattern = "MMMM yyyy";            // "December 2026"
inline constexpr const char* kWeekdayPattern = "dddd";               // "Wednesday"

// The medium form of the meet lists and grids: day, the month's short name, two-digit year.
QString mediumText(const QDate& date);
// The long form: the weekday, the day, the month's name and the year.
QString longText(const QDate& date);
// The form of the workouts list: short weekday and month names.
QString listText(const QDate& date);
// The month and year a calendar page shows.
QString monthText(const QDate& date);
// The weekday's name.
QString weekdayText(const QDate& date);

} // namespace kvr::dates
