#pragma once

#include "core/reports/times/TopTimesReport.h"

#include <QDate>
#include <QString>

namespace kvr {
struct Session;
}

// The two reports of one meet: its results (with improvement, standards and splits) and its
// entries (with entry times, proof of time, standards and age at the meet).
namespace kvr::times {

// The options of the meet report window as values.
struct MeetReportOptions {
    qint32 meet = 0;
    bool forEntry = false;        // entries report, else results report
    int SortBy = 0;               // 0 event number, 1 name one swimmer per page, 2 name
    int Prelim = 0;               // 0 all, 1 finals, 2 prelims, 4 best
    int Splits = 0;               // 0 none, 1 cumulative, 2 subtractive, 3 legal
    int Stroke = 0;               // stroke list index (0 all)
    int Distance = 0;             // distance list index (0 all, 11-13 diving)
    bool chkAllAthletes = false;  // every swimmer of the database, else the one below
    qint32 athlete = 0;           // the swimmer of the report unless every swimmer
    bool chkIncLeadOffs = true;   // results: lead-off legs count (with the lead-off option)
    bool chkSince = false;        // results: since date for improvements
    QDate SinceDate;
    bool chkImprove = false;      // results: converted times for improvement
    QString improveMeetType;      // results: meet type of the unconverted improvement
    bool forImprove = false;      // results: leave out swims without an earlier best time
    bool chkStandards = false;
    standards::CurrentStandard standard; // the standard the times are judged by (none: no levels)
    bool chkActual = false;       // entries: show times unconverted
    bool chkNoTimes = false;      // entries: include proof of time
    bool chkShowConversion = false; // entries: mark converted times
};

// The results query of the meet, every value bound.
Query GetMeetResults(const Session& session, const MeetReportOptions& o);

// The entries query of the meet, every value bound.
Query GetMeetEntries(const MeetReportOptions& o);

// Empties RMEETI and RSPLITS and writes one row per result of the query (and its splits). With
// round option "Best" only each swimmer's fastest swim of an event stays. With kept, the rows written
// are also kept there for the report run.
FillResult LoadReportTableIndResults(db::Database& user, db::Database& reports, Session& session,
                                     const MeetReportOptions& o, const Query& results, const FillProgress& progress,
                                     int* rowsWritten = nullptr, RmeetiRows* kept = nullptr);

// Empties RMEETI and writes one row per entry of the query with its entry or proof time (kept as
// LoadReportTableIndResults keeps them).
FillResult LoadReportTableEntries(db::Database& user, db::Database& reports, Session& session,
                                  const MeetReportOptions& o, const Query& entries, const FillProgress& progress,
                                  int* rowsWritten = nullptr, RmeetiRows* kept = nullptr);

// The template, titles and grouping of a meet report.
struct MeetReportTitles {
    QString reportFile;   // file name in the Reports folder
    QString reportTitle;  // the header record's title
    QString windowTitle;  // the preview's title
    int groupMode = 0;
    bool groupHeader = false;
};
MeetReportTitles GetResultTitles(const MeetReportOptions& o);
MeetReportTitles GetEntryTitles(const MeetReportOptions& o);

// The header record's sort code ("NSM   ", "Y" first in capitals, "I" sixth with converted
// improvement), misc line and date line.
QString MeetSortCode(const Session& session, const MeetReportOptions& o);
QString MeetMiscLine(const MeetReportOptions& o);
QString GetDateLine(const MeetReportOptions& o);

} // namespace kvr::times
