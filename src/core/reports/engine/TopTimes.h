#pragma once

#include <QString>

namespace kvr {
struct Session;
}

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

// Thins RMEETI to the N fastest converted times of each group, with the rows that tie with the N-th:
// a group is one event of one swimmer, or with byGroup one event of one sex and age group. Rows
// without a time come after the timed rows of their group, so they never push a time out. N 0
// means 9999 and is written back. With byGroup, resort and a converting course option (above 2)
// the rows are then put in stroke, distance, sex and time order; RMEETI is replaced only when the
// whole reorder succeeded. A failure goes to the error exit "basReport.RemoveExtraTimes".
void RemoveExtraTimes(Session& session, FilterPanels& window, bool byGroup, bool resort, int courseOption, int& N);

} // namespace kvr::basReport
