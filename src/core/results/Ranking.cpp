#include "core/results/Ranking.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <functional>

namespace kvr::results {

namespace {

// A swim counts as timed when it has no status code and a time (a negative time holds diving
// points, which rank highest first since times sort ascending).
const QString kTimed = QStringLiteral("(COALESCE(NT, 0) <= 0 AND COALESCE(SCORE, 0) <> 0)");

const QString kOneRun = QStringLiteral(" AND ATHLETE = ? AND STROKE = ? AND DISTANCE = ? AND COURSE = ?");
const QString kOneSwimmer = QStringLiteral(" AND ATHLETE = ?");

// Places of individual swims and lead-off legs: the standard competition rank of each timed swim
// within its run, 999 for the others. Only rows whose place changes are written, in row order
// (text columns compare without regard to case through their collation).
QString timesSql(bool useLeadOff, const QString& where) {
    const QString kind = useLeadOff ? QString() : QStringLiteral("I_R, ");
    return QStringLiteral("UPDATE RESULT SET \"RANK\" = p.place FROM ("
                          "SELECT rid, CASE WHEN timed THEN RANK() OVER ("
                          "PARTITION BY ATHLETE, %2DISTANCE, STROKE, COURSE, timed ORDER BY SCORE) "
                          "ELSE 999 END AS place FROM ("
                          "SELECT rowid AS rid, ATHLETE, I_R, DISTANCE, STROKE, COURSE, SCORE, %1 AS timed "
                          "FROM RESULT WHERE I_R IN ('I', 'L')%3) ORDER BY rid) AS p "
                          "WHERE RESULT.rowid = p.rid AND RESULT.\"RANK\" IS NOT p.place")
        .arg(kTimed, kind, where);
}

// Positions of other relay legs in their run: timed legs by time, then the legs with a status code
// or without a time; no ties (the key decides between equal times).
QString legsSql(const QString& where) {
    return QStringLiteral(
               "UPDATE RESULT SET \"RANK\" = p.place FROM ("
               "SELECT rid, ROW_NUMBER() OVER ("
               "PARTITION BY ATHLETE, DISTANCE, STROKE, COURSE "
               "ORDER BY NOT timed, status, SCORE, RESULT) AS place FROM ("
               "SELECT rowid AS rid, ATHLETE, DISTANCE, STROKE, COURSE, COALESCE(NT, 0) AS status, "
               "SCORE, RESULT, %1 AS timed FROM RESULT WHERE I_R = 'N'%2) ORDER BY rid) AS p "
               "WHERE RESULT.rowid = p.rid AND RESULT.\"RANK\" IS NOT p.place")
        .arg(kTimed, where);
}

void inTransaction(db::Database& database, const QString& sql, const db::Params& params) {
    db::Transaction transaction(database);
    database.execute(sql, params);
    transaction.commit();
}

// One pass under its error exit: a retry runs it again; leaving tells the user to repair.
void runPass(const QString& source, const QString& leaveMessage, const std::function<void()>& pass) {
    basErrors::ErrorExit exit(source);
    try {
        exit.step(pass);
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        MsgBox(leaveMessage, mb::OKOnly);
    }
}

db::Params runParams(qint32 athlete, int stroke, int distance, const QString& course) {
    return {athlete, stroke, distance, course};
}

} // namespace

void rankSwimmer(db::Database& database, qint32 athlete, bool useLeadOff) {
    database.execute(timesSql(useLeadOff, kOneSwimmer), {athlete});
    database.execute(legsSql(kOneSwimmer), {athlete});
}

} // namespace kvr::results

namespace kvr::basUtil {

using results::inTransaction;

namespace {

const QString kRepairWhole = QStringLiteral("You fastest times may not be correct.  Run Repair.");
const QString kRepairOne = QStringLiteral("Your fastest times may not be correct.  Run Repair.");

bool hasRows(db::Database& database, const QString& kinds) {
    return database
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RESULT WHERE I_R IN (%1))").arg(kinds))
        .toBool();
}

// The pass is one statement: the panel shows it starting and done.
void startPanel(ProgressPanel* panel) {
    if (!panel) return;
    panel->setVisible(true);
    panel->setFloodPercent(0);
}

void fillPanel(ProgressPanel* panel) {
    if (panel) panel->setFloodPercent(100);
}

} // namespace

void AddRank(ProgressPanel* SSPProgress) {
    results::runPass(QStringLiteral("basUtil.AddRank"), kRepairWhole, [&] {
        db::Database& database = schema::require(session().gDB);
        if (hasRows(database, QStringLiteral("'I', 'L'"))) {
            startPanel(SSPProgress);
            inTransaction(database, results::timesSql(session().gUseLeadOff, QString()), {});
            fillPanel(SSPProgress);
        }
    });
    if (SSPProgress) SSPProgress->setVisible(false);
}

void AddRankIndividualRelayLeg(ProgressPanel* SSPProgress) {
    results::runPass(QStringLiteral("basUtil.AddRankIndividualRelayLeg"), kRepairWhole, [&] {
        db::Database& database = schema::require(session().gDB);
        if (!hasRows(database, QStringLiteral("'N'"))) return;
        // The panel stays up: the caller closes its window right after this pass.
        startPanel(SSPProgress);
        inTransaction(database, results::legsSql(QString()), {});
        fillPanel(SSPProgress);
    });
}

void AddRankForOne(qint32 athlete, int stroke, int distance, const QString& course) {
    results::runPass(QStringLiteral("basUtil.AddRankForOne"), kRepairOne, [&] {
        db::Database& database = schema::require(session().gDB);
        inTransaction(database, results::timesSql(session().gUseLeadOff, results::kOneRun),
                      results::runParams(athlete, stroke, distance, course));
    });
}

void AddRankForOneRelayLeg(qint32 athlete, int stroke, int distance, const QString& course) {
    results::runPass(QStringLiteral("basUtil.AddRankForOneRelayLeg"), kRepairOne, [&] {
        db::Database& database = schema::require(session().gDB);
        inTransaction(database, results::legsSql(results::kOneRun),
                      results::runParams(athlete, stroke, distance, course));
    });
}

} // namespace kvr::basUtil
