#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace kvr {
struct Session;
}

// The thinning of a listing to each group's fastest times: on the work table RMEETI, and on the
// rows a report fill holds before it writes them.
namespace kvr::basReport {

// The progress panels of the report window that asked for the thinning (SSPWait and SSPInfo).
class FilterPanels {
public:
    virtual ~FilterPanels() = default;
    virtual void setFloodPercent(int percent) = 0; // SSPWait, 0 to 100
    virtual void refreshWait() = 0;
    virtual void setInfoCaption(const QString& caption) = 0; // SSPInfo
    virtual void refreshInfo() = 0;
};

// The rows a thinning walks, in walk order: a group's rows together, its timed rows fastest first,
// then its rows without a time, equal times of the earliest meet first.
struct ThinningWalk {
    qsizetype count = 0;
    std::function<bool(qsizetype, qsizetype)> sameGroup; // rows a and b are of one group
    std::function<qint64(qsizetype)> time;               // a row's converted time; 0 for none
    std::function<void(qsizetype)> drop;                  // the row goes
};

// Keeps the N fastest rows of each group of the walk, with every further row that ties with the
// N-th, and drops the rest; rows without a time never push a time out. Shows "Filtering Times.
// Please Wait..." and the progress on the panels, ending at 100. N 0 means 9999 and is written
// back; N below 1 keeps every row.
void KeepFastestTimes(FilterPanels& panels, const ThinningWalk& walk, bool byGroup, int& N);

// Thins RMEETI of the session's reports database by KeepFastestTimes: a group is one event of one
// swimmer, or with byGroup one event of one sex and age group. With byGroup, resort and a
// converting course option (above 2) the rows are then put in stroke, distance, sex and time
// order; RMEETI is replaced only when the whole reorder succeeded. A failure goes to the error
// exit "basReport.RemoveExtraTimes".
void RemoveExtraTimes(Session& session, FilterPanels& window, bool byGroup, bool resort, int courseOption, int& N);

} // namespace kvr::basReport
