#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}

// Text builders that the report builders use for work tables and header lines.
namespace kvr::basReport {

// The meet's heading line: its name, the start date ("05-Apr-03"), " to " and the end date
// when the meet lasts more than a day, " [Ageup: date]" when the age-up day is not the first day and
// the line is still short, and the course words; at most 78 characters. Empty for meet 0
// or a meet not in the database. A failure reading the meet is thrown.
QString GetMeetHeaderLine(const Session& session, qint32 meet);

// The athlete filter of the report queries: " where Athlete=" and the number for a swimmer, or
// " where Athlete<>0" (every swimmer) for 0 or less.
QString GetAthleteWhere(qint32 athlete);

// The text in capitals when the options print reports in upper case, else unchanged.
QString ReportCase(const Session& session, const QString& text);

// "Last, Pref", or "Last, First I" when the first-name flag is set or there is no preferred name;
// through ReportCase.
QString FormatReportName(const Session& session, const QString& last, const QString& first, const QString& initial,
                         const QString& pref, bool firstNameOnly);

// "City, ST ZIP" with the missing parts left out, as typed (what a record stores).
QString CityStateZipLine(const QString& city, const QString& state, const QString& zip);
// The same line in capitals when reports print in upper case.
QString FormatCityStateZip(const Session& session, const QString& city, const QString& state, const QString& zip);

} // namespace kvr::basReport
