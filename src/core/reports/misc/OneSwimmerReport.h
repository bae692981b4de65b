#pragma once

#include "core/standards/CurrentStandard.h"
#include "core/reports/engine/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kvr {
class Session;
}
namespace kvr::db {
class Database;
}

// The one-swimmer report: the swims a results list shows, one line each, with the time in its own
// course and, when the list shows converted times, in all three courses.
namespace kvr::basReport {

// One swim of the results list with the fields the report prints.
struct ListedSwim {
    QString pref, last, first, initial;
    int nt = 0;
    QDate birth;
    int athleteAge = 0;
    QString meetName;
    QDate start;
    QString ex, fp, ir;
    int stroke = 0;
    int distance = 0;
    QString course;
    qint32 score = 0;
    int resultAge = 0;
    QString sex;
    qint32 result = 0;
    int split = 0;
};

// The swims of the given results, in the order given (the results list's order).
QList<ListedSwim> listedSwims(db::Database& user, const QList<qint32>& resultKeys);

// The report's choices and what it reads of the results list's settings.
struct OneSwimmerOptions {
    int splits = 0;          // 0 none, 1 cumulative, 2 subtractive, 3 legal
    bool includeDQs = false; // "Include DQs and NSs"
    bool fastestOnly = false;
    bool showStandards = false;
    standards::CurrentStandard standard; // the standard the list judges times by
    bool standardsByCurrentAge = false;
    int currentAge = 0;
    bool showConversion = false;
};

// Whether "Show Fastest Only" is offered: the list shows the single fastest swim per event over all
// courses with converted times.
bool offerFastestOnly(const QString& courseFilter, bool fastest, int fastestCount, bool showConversion);

// "Top Times Report for " and the swimmer's name from the first swim (the preferred name and last
// name, or first name, initial and last name).
QString oneSwimmerTitle(const Session& session, const ListedSwim& first);

// Fills RTT4ONE (and RSPLITS when splits are asked for) of the reports database from the swims and
// answers the report title; an empty list answers an empty title and fills nothing.
QString LoadOneSwimmerTable(Session& session, db::Database& reports, const QList<ListedSwim>& swims, const OneSwimmerOptions& options);

// Keeps in RTT4ONE only the fastest row (smallest long-course time; rows without one last) of
// each stroke and distance.
void RemoveExtras(db::Database& reports);

// Builds and prints the report. An empty list shows "No Results Available" and prints nothing.
// True when the report was printed or shown.
bool OneSwimmerReport(Session& session, const basReport::ReportRunner& run, db::Database& reports,
                      const QList<ListedSwim>& swims, const OneSwimmerOptions& options);

} // namespace kvr::basReport
