#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}

namespace kvr::basReport {

// Empties RATHINFO and writes one row per athlete: the report name and its parts, sex, birth date,
// age today, ID and citizenship; with withInfo the addresses, phones and e-mail addresses of
// ATHINFO (with upperCase also a capitals copy of the name and address parts, with withMedical the
// medical and emergency fields). theAthlete 1 or more picks that athlete, 0 or less every athlete;
// orderBy is appended to the athlete query. True when RATHINFO holds a row afterwards; a database
// error goes to the error exit "basReport.GetAthletesForReports".
bool GetAthletesForReports(Session& session, bool withInfo, bool upperCase, qint32 theAthlete, const QString& orderBy,
                           bool firstNameOnly, bool withMedical);

} // namespace kvr::basReport
