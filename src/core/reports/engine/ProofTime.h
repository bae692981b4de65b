#pragma once

#include "core/results/CourseConversion.h"
#include "core/results/Fastest.h"

#include <QString>
#include <QVariant>

namespace kvr {
struct Session;
}

namespace kvr::db {
class RowSet;
}

namespace kvr::basReport {

// The values of one row of the meet entries query that the proof time reads, under the names the
// query gives them ("Entry.Course", "MTEVENTE.I_R", "Relay.stroke", ...).
struct EntryProofRow {
    QString Misc;            // "N": print "NT"
    qint32 Score = 0;        // the entry time
    QString EntryCourse;     // Entry.Course
    qint32 EntryAthlete = 0; // Entry.Athlete
    QString EventKind;       // MTEVENTE.I_R
    int Stroke = 0;
    int Distance = 0;
    QString MeetCourse;    // Meet.Course: Y, S, L, or YO, SO, LO for a meet of one course's times
    QVariant Since;        // the meet's since date
    int RelayStroke = 0;   // Relay.stroke
    int RelayDistance = 0; // Relay.Distance
    qint32 Athlete = 0;    // the relay swimmer
};

// Reads those values from the current row of the entries query; the relay fields only for a relay
// entry. A missing field is thrown (3265).
EntryProofRow EntryProofRowOf(const db::RowSet& row);

// The time the entries report prints beside an entry: its own entry time with its course, or else
// the swimmer's best time that proves it (the meet's own course only for a meet that takes its own
// course's times, else the best of the three courses converted, marked with an apostrophe when
// converted and ShowConversion is set), or "NT". best carries the time reported in CvtScore. An
// entry time under one second shows "Bad Score" and is printed all the same. fastest answers the
// swimmer's fastest swim of each course for the best of the three (none: the session's results).
QString GetEntryProofTime(Session& session, const EntryProofRow& row, results::BestTimeRec& best, bool ShowConversion,
                          const QString& MeetType, const results::FastestLookup& fastest = {});
// The same read from a row set positioned on an entry row, by the field names above; the entries
// report, which reads its query by position, fills the row itself and calls the first form.
QString GetEntryProofTime(Session& session, const db::RowSet& row, results::BestTimeRec& best, bool ShowConversion,
                          const QString& MeetType);

// The top-times report's option code: "NSL999" with "Y" first when reports print in capitals, "T"
// second for FlagT, "C" (or else "M" for FlagM) third, the count in three digits unless 0 or 999,
// followed by Suffix.
QString BuildReportOptionCode(const Session& session, bool FlagT, bool FlagM, bool FlagC, int Count, const QString& Suffix);

} // namespace kvr::basReport
