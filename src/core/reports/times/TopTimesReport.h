#pragma once

#include "core/app/SwimmerValues.h"
#include "core/results/WindowRank.h"
#include "core/standards/CurrentStandard.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kvr {
struct Session;
}
namespace kvr::basReport {
class FilterPanels;
}

// The top-times report of one swimmer: its selection, the work table RMEETI (and RSPLITS)
// and the header texts, from the options of the top-times window.
namespace kvr::times {

class RmeetiRows;

// The options of the top-times window as values.
struct TopTimesOptions {
    basUtil::SwimmerValues swimmer; // the swimmer of the report (key, name and age are read)
    qint32 meet = 0;     // 0: all meets, else the one meet of the report
    int Course = -1;     // course option 0-8 (see CourseOptionCaptions); -1 none chosen
    int Prelim = 0;      // 0 all rounds, 1 finals, 2 prelims
    int Splits = 0;      // 0 none, 1 cumulative, 2 subtractive, 3 legal
    int SortBy = 0;      // 0 standards by age at meet, 1 by current age
    int Stroke = 0;      // stroke list index (0 all)
    int Distance = 0;    // distance list index (0 all, 11-13 diving)
    QString MeetType;    // meet type code, empty for all
    bool chkSince = false;
    QDate SinceDate;
    bool chkUntil = false;
    QDate UntilDate;
    bool chkChronological = false;
    int optImprove = -1; // 0 seasonal (each meet), 1 meet to meet, 2 seasonal (best); -1 none
    bool chkImprove = false; // baseline: best time before the since date
    int TopN = 1;        // 0 all times
    bool chkNT = false;  // include swims with a status code or without a time
    bool chkGoals = false;
    bool chkComments = false;
    bool chkStandards = false;
    standards::CurrentStandard standard; // the standard the times are judged by (none: no levels)
};

// The captions of the nine course options; the first letter is the target course, the second "O"
// (that course only), the target again (converted, shown converted) or "A" (converted, actual).
QStringList CourseOptionCaptions();
// The round options' captions: "All", "Finals Only", "Prelims Only".
QStringList RoundOptionCaptions();

// The course option's words in the misc line ("Show Yards Only", "Convert To: SC  Print: Actual").
QString GetCourseCaption(int index);

// A query and its bound values.
struct Query {
    QString sql;
    db::Params params;
};

// Whether the report runs on the window rank TRank (a date window, a meet type or one round) and
// so needs it computed first.
bool usesWindowRank(const TopTimesOptions& o);

// The settings of the window ranking for a build: the since date unless not ticked, the until date,
// the meet type and the round letter; every swimmer.
results::WindowRankSettings windowRankSettings(const Session& session, const TopTimesOptions& o);

// The selection of the swimmer's swims for the report, every value bound.
Query GetTopTimes(const Session& session, const TopTimesOptions& o);

// The template, titles and date line of a build.
struct TopTimesTitles {
    QString reportFile;  // file name in the Reports folder
    QString reportTitle; // the preview's title
    QString titleLine;   // the header record's title
    QString dateLine;    // "Times since: ..." and "Times until: ..."
};
TopTimesTitles GetTTReportTitles(const TopTimesOptions& o);

// "Number of Top Times: 3  " (left out for 1), the course caption, the round and the meet type; at
// most 78 characters. topN is the count the build used (0 or 9999: "All").
QString GetMiscLine(const TopTimesOptions& o, int topN);

// The report option code, e.g. "NSL003YO".
QString TopTimesOptionCode(const Session& session, const TopTimesOptions& o);

// Recreates the index CONVERT of RMEETI (stroke, distance, start descending when chronological,
// converted time).
void AddIndexToReportTable(db::Database& reports, bool chronological);

// The distance a converted time is listed under in the target course: 500/1000/1650 yards become
// 400/800/1500 in metres; in yards 400 free becomes 500 and 800/1500 become 1000/1650.
int RenameLongEvent(int distance, int stroke, const QString& course);

// What a fill reports as it goes; cancelled() is asked after each swim. The thinning of a
// converted top-times listing shows its caption and progress on filter when there is one.
struct FillProgress {
    std::function<void(int percent)> progress;
    std::function<bool()> cancelled;
    basReport::FilterPanels* filter = nullptr;
};

enum class FillResult { Done, Cancelled, IndexMissing };

// Empties RMEETI and RSPLITS and writes one row per swim of the selection (and its splits): name
// forms, meet, event, time or status, converted time, standard level, comment, age group, event
// number and, in chronological improvement mode, the improvement against the group's baseline.
// Converted reports keep the topN fastest converted times per stroke, distance and swimmer (ties
// with the last stay) by basReport::KeepFastestTimes; unless chronological, the rows are written in
// stroke, distance, sex and time order.
// The index CONVERT must exist on RMEETI (IndexMissing otherwise, nothing written). With kept, the
// rows written are also kept there for the report run.
FillResult LoadReportTableTopTimes(db::Database& user, db::Database& reports, Session& session,
                                   const TopTimesOptions& o, const Query& selection, const FillProgress& progress,
                                   int* rowsWritten = nullptr, RmeetiRows* kept = nullptr);

// The outcome of a whole build, up to the report run.
struct TopTimesBuild {
    enum Status { Ready, NoCourse, NoSinceDate, NoUntilDate, NoResults, FillFailed } status = Ready;
    QString message;      // the message to show for a status other than Ready
    QString followUp;     // a second message after it (a failed fill)
    TopTimesTitles titles;
    QString optionCode;
    QString miscLine;
    std::shared_ptr<RmeetiRows> rows; // the rows written to RMEETI, for the report run (Ready)
};

// Checks the options, ranks the window when the options need it, selects and fills the work
// tables. The header record and the run are the caller's (they need the report engine). With
// tableLater the report runs from the kept rows and RMEETI is written by rows->writeTable().
TopTimesBuild BuildTopTimes(db::Database& user, db::Database& reports, Session& session,
                            const TopTimesOptions& o, const FillProgress& progress, bool tableLater = false);

} // namespace kvr::times
