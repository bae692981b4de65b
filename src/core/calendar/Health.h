#pragma once

#include "core/calendar/Calendar.h"
#include "core/reports/engine/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// The health log: health events (tblEvents type 6) with their tblHealth rows of the same ID.
namespace kvr::health {

// One record of the log, the two rows joined on the ID.
struct HealthRow {
    qint32 id = 0;  // tblEvents.ID = tblHealth.ID
    QDate date;     // tblEvents.DATE
    QDate healthDate; // tblHealth.DATE
    std::optional<QTime> start, end;
    calendar::HealthValues values; // heart rate, sleep, weight, wellness (Null allowed)
    QString comment;
};

// The swimmer's records dated since..until (an invalid bound leaves that side open), by date and
// start time.
QList<HealthRow> healthRows(db::Database& database, qint32 athlete, const QDate& since = {}, const QDate& until = {});
std::optional<HealthRow> healthRow(db::Database& database, qint32 id);

// The question before a record is deleted.
QString deleteQuestion(const HealthRow& row);
// Deletes the record's tblHealth row, then its tblEvents row, in one transaction.
void deleteHealth(db::Database& database, qint32 id);

inline const QString kNoGraphValue = QStringLiteral("You mush select at least one Health item to graph.");
inline const QString kEmptyLog = QStringLiteral("There are no Health Records to work with.");
inline const QString kNoReportRows = QStringLiteral("No Health Records for current selection criteria.");

// What the graph window is given for a health graph.
struct GraphRequest {
    QDate SinceDate, EndDate; // null: no bound
    int GraphType = 99;
    bool Hr = false, Sleep = false, Weight = false, Wellness = false;
};

// The health report's selection: sort order 1 date descending, 2 ascending; optional bounds
// (inclusive) with the texts shown in the title.
struct ReportSelection {
    int sortOrder = 1;
    QDate since, until;
    QString sinceText, untilText;
};
// The report's title: "Health (by Dates Descending)" or "Health (by  Date Ascending)" with
// "  Since: " and "  Until: " parts.
QString reportTitle(const ReportSelection& selection);
// Fills HEALTH of the reports database with the swimmer's records (in the selection's order) and
// returns how many; with none nothing in the reports database changes. progress gets percentages.
int fillHealthTable(db::Database& user, db::Database& reports, qint32 athlete, const QString& athleteName,
                    const ReportSelection& selection, const std::function<void(int)>& progress = {});
// The whole report of the swimmer: fills HEALTH, the header record and runs "Reports/KVRHealth.RPT" sorted by
// the date; gReportFormulas is empty afterwards. Without records it says
// "No Health Records for current selection criteria." and runs nothing. True when it ran.
bool HealthReport(db::Database& user, Session& session, const basReport::ReportRunner& run, qint32 athlete,
                  const QString& athleteName,
                  const ReportSelection& selection, const std::function<void(int)>& progress = {});

} // namespace kvr::health
