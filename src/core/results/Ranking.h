#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace kvr::db {
class Database;
}

namespace kvr {

// The flood-bar panel of the window that runs a long pass (its SSPProgress): shown while the pass
// runs, filled from 0 to 100.
class ProgressPanel {
public:
    virtual ~ProgressPanel() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setFloodPercent(int percent) = 0;
};

} // namespace kvr

// The places of each swimmer's swims (RESULT.Rank). Individual swims and lead-off legs ("I", "L")
// of one swimmer, distance, stroke and course are placed by time: equal times share a place and
// the next place skips (1, 2, 2, 4); a swim with a status code or without a time gets 999. With
// the lead-off option on both kinds are placed together, otherwise each kind on its own. Other
// relay legs ("N") are numbered 1, 2, 3 by time, timed legs first. Goals and relay results are
// never touched. Each pass runs in one transaction and writes only the places that change; errors go
// to the error handler.
namespace kvr::results {

// Every swimmer's individual swims and lead-off legs (useLeadOff: the lead-off option).
// SSPProgress may be null.
void AddRank(db::Database& database, bool useLeadOff, ProgressPanel* SSPProgress);
// Every swimmer's other relay legs.
void AddRankIndividualRelayLeg(db::Database& database, ProgressPanel* SSPProgress);
// One swimmer's individual swims and lead-off legs of one stroke, distance and course. Inside a
// caller's transaction (a result written, deleted or a relay leg saved) the places are written with
// the caller's rows and its error exit answers for them.
void AddRankForOne(db::Database& database, bool useLeadOff, qint32 athlete, int stroke, int distance,
                   const QString& course);
// One swimmer's other relay legs of one stroke, distance and course; in a caller's transaction as above.
void AddRankForOneRelayLeg(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course);

} // namespace kvr::results

namespace kvr::results {

// All places of one swimmer (both kinds of passes), for code that already runs inside its own
// transaction and error exit; engine errors are thrown.
void rankSwimmer(db::Database& database, qint32 athlete, bool useLeadOff);
// The places of one swimmer's individual swims and lead-off legs of one stroke, distance and course,
// and of the other relay legs of one run, inside the caller's transaction; engine errors are thrown.
void rankRun(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course, bool useLeadOff);
void rankLegRun(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course);

// A swimmer's run of one stroke, distance and course.
struct RunKey {
    qint32 athlete = 0;
    int stroke = 0, distance = 0;
    QString course;
};
// The places of the individual swims and lead-off legs of several runs in one pass, as rankRun of
// each gives them, inside the caller's transaction; engine errors are thrown.
void rankRuns(db::Database& database, const std::vector<RunKey>& runs, bool useLeadOff);

// The places of one swimmer's run of one stroke, distance and course after a swim of kind `kind`
// changed or went: individual swims and lead-off legs ("I", "L") or other relay legs ("N"); other
// kinds have no places. For code inside its own transaction; engine errors are thrown.
void rankRunOf(db::Database& database, const QString& kind, qint32 athlete, int stroke, int distance,
               const QString& course, bool useLeadOff);

} // namespace kvr::results
