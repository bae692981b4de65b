#pragma once

#include "core/interchange/import/ImportState.h"

#include <QList>
#include <QString>

namespace kvr::db {
class Database;
}

// Rows of the work table RPTISDIN: the export/import file report and the import's exception report.
namespace kvr::import {

struct ReportRow {
    QString REASON, MEETNAME, MEETBEG, MEETEND, LSC, TEAMCODE, TEAMNAME, EVSEX, DIST, STROKE;
    int LO_HI = 0;
    QString P_TIME, P_CORS, F_TIME, F_CORS, AGE, SEX, BIRTH, LN, FN, MI, ID_NO;
    int IntSTROKE = 0, IntDIST = 0;
};

// A short date text, empty for the empty date and the blank-file date.
QString reportDate(const QDate& date);
// The import window's meet date as its file information shows dates; empty for the empty dates.
QString validDateText(const QDate& date);

// The row of the last D0 line (with its meet, team and D3 lines); false when the name does not split.
bool AddSDIFResultRow(ImportState& s, QList<ReportRow>& rows, bool entries, const QString& reason);
// The row of the last D1 line of a roster; false when the name does not split.
bool AddSDIFSwimmerRow(ImportState& s, QList<ReportRow>& rows);

// Empties RPTISDIN of the reports database and writes the rows in one transaction.
void writeReportRows(db::Database& reports, const QList<ReportRow>& rows);

} // namespace kvr::import
