#include "core/results/Ranking.h"

#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/prompt/Prompt.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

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

// --- The passes, worked out in memory ---
// One plain read of the selected rows (no sort by SQL), the places worked out here by the same
// rules as the statements above, and only the places that change written, in row order. Values
// the in-memory rules do not cover (a fraction or text in a number field, a long course) send the
// pass to the statement above, which gives the same places.

// A course letter folded as the text collation folds it (ASCII letters only) and packed with its
// length; false when it does not fit.
bool packText(QByteArrayView text, quint64* packed) {
    if (text.size() > 7) return false;
    quint64 v = quint64(text.size()) << 56;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        v |= quint64(quint8(c)) << (8 * i);
    }
    *packed = v;
    return true;
}

struct Swim {
    qint64 rowid = 0;
    // The run key; a Null counts as equal to another Null (nulls: one bit per field).
    qint64 athlete = 0, distance = 0, stroke = 0;
    quint64 course = 0;
    quint8 nulls = 0;
    quint8 kind = 0; // 'I' or 'L' when the kinds are placed apart, else 0
    bool timed = false;
    qint64 status = 0; // COALESCE(NT, 0)
    qint64 score = 0, result = 0;
    bool scoreNull = false, resultNull = false;
    int place = 0;
    bool rankKnown = false; // the stored place is a number ...
    double rank = 0;        // ... of this value
};

bool sameRun(const Swim& a, const Swim& b) {
    return a.nulls == b.nulls && a.athlete == b.athlete && a.kind == b.kind && a.distance == b.distance &&
           a.stroke == b.stroke && a.course == b.course;
}

bool runBefore(const Swim& a, const Swim& b) {
    return std::tie(a.nulls, a.athlete, a.kind, a.distance, a.stroke, a.course) <
           std::tie(b.nulls, b.athlete, b.kind, b.distance, b.stroke, b.course);
}

enum class PassKind { Times, Legs };

// Reads the rows; false when a value needs the statement.
bool readSwims(db::Database& database, PassKind pass, bool useLeadOff, const QString& where,
               const db::Params& params, std::vector<Swim>* swims) {
    using T = db::Statement::Type;
    // The key (RESULT) decides only between relay legs.
    db::Statement read(database, QStringLiteral("SELECT rowid, ATHLETE, I_R, DISTANCE, STROKE, COURSE, SCORE, NT, "
                                                "%1, \"RANK\" FROM RESULT WHERE %2%3")
                                     .arg(pass == PassKind::Times ? QStringLiteral("NULL") : QStringLiteral("RESULT"),
                                          pass == PassKind::Times ? QStringLiteral("I_R IN ('I', 'L')")
                                                                  : QStringLiteral("I_R = 'N'"),
                                          where));
    read.bindAll(params);
    const auto number = [&](int column, qint64* value, quint8* nulls, quint8 bit) {
        const T t = read.type(column);
        if (t == T::Null) {
            *value = 0;
            *nulls |= bit;
            return true;
        }
        if (t != T::Integer) return false;
        *value = read.integer(column);
        return true;
    };
    while (read.next()) {
        Swim s;
        s.rowid = read.integer(0);
        quint8 scratch = 0;
        qint64 nt = 0;
        if (!number(1, &s.athlete, &s.nulls, 1) || !number(3, &s.distance, &s.nulls, 2) ||
            !number(4, &s.stroke, &s.nulls, 4) || !number(7, &nt, &scratch, 1))
            return false;
        if (read.type(5) == T::Null) {
            s.nulls |= 8;
        } else if (read.type(5) != T::Text || !packText(read.text(5), &s.course)) {
            return false;
        }
        quint8 scoreNull = 0, resultNull = 0;
        if (!number(6, &s.score, &scoreNull, 1) || !number(8, &s.result, &resultNull, 1)) return false;
        s.scoreNull = scoreNull;
        s.resultNull = resultNull;
        s.status = nt;
        s.timed = nt <= 0 && s.score != 0;
        if (pass == PassKind::Times && !useLeadOff) {
            const QByteArrayView kind = read.text(2);
            if (kind.size() != 1) return false;
            s.kind = quint8(kind[0] == 'i' ? 'I' : kind[0] == 'l' ? 'L' : kind[0]);
        }
        switch (read.type(9)) {
        case T::Integer:
            s.rankKnown = true;
            s.rank = double(read.integer(9));
            break;
        case T::Real:
            s.rankKnown = true;
            s.rank = read.real(9);
            break;
        default:
            break;
        }
        swims->push_back(s);
    }
    read.reset();
    return true;
}

struct RunKeyHash {
    size_t operator()(const Swim& s) const {
        quint64 h = quint64(s.athlete) * 0x9E3779B97F4A7C15ULL;
        for (quint64 v : {quint64(s.distance), quint64(s.stroke), s.course, quint64(s.kind) << 8 | s.nulls})
            h = (h ^ v) * 0x100000001B3ULL + (h >> 29);
        return size_t(h);
    }
};

struct SameRun {
    bool operator()(const Swim& a, const Swim& b) const { return sameRun(a, b); }
};

// Places of individual swims and lead-off legs: the standard competition rank of each timed swim
// in its run by time (1, 2, 2, 4), 999 for the others. The runs are numbered first, so the sort
// compares plain numbers: run, untimed after timed, time, then the order read (row order).
void placeTimes(std::vector<Swim>& swims) {
    struct Key {
        quint64 run; // run number * 2 + untimed
        qint64 score;
        quint32 at;  // index in swims
    };
    std::unordered_map<Swim, quint32, RunKeyHash, SameRun> runs;
    std::vector<Key> keys;
    keys.reserve(swims.size());
    for (size_t i = 0; i < swims.size(); ++i) {
        const Swim& s = swims[i];
        const quint64 run = runs.try_emplace(s, quint32(runs.size())).first->second;
        keys.push_back({run * 2 + (s.timed ? 0 : 1), s.timed ? s.score : 0, quint32(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.run != b.run) return a.run < b.run;
        if (a.score != b.score) return a.score < b.score;
        return a.at < b.at;
    });
    int done = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        Swim& s = swims[keys[k].at];
        if (!s.timed) {
            s.place = 999;
            continue;
        }
        const bool runStarts = k == 0 || keys[k - 1].run != keys[k].run;
        if (runStarts) done = 0;
        ++done;
        s.place = !runStarts && keys[k - 1].score == keys[k].score ? swims[keys[k - 1].at].place : done;
    }
}

// Positions of other relay legs in their run: timed legs first, then by status, time and key.
void placeLegs(std::vector<Swim>& swims) {
    std::sort(swims.begin(), swims.end(), [](const Swim& a, const Swim& b) {
        if (!sameRun(a, b)) return runBefore(a, b);
        // A Null sorts before every number.
        return std::make_tuple(!a.timed, a.status, !a.scoreNull, a.score, !a.resultNull, a.result, a.rowid) <
               std::make_tuple(!b.timed, b.status, !b.scoreNull, b.score, !b.resultNull, b.result, b.rowid);
    });
    for (size_t i = 0; i < swims.size();) {
        size_t end = i;
        for (int n = 1; end < swims.size() && sameRun(swims[end], swims[i]); ++end, ++n) swims[end].place = n;
        i = end;
    }
}

// A pass that writes a large share of the table's places (all of them cleared, say) builds the index
// that holds the place once afterwards instead of updating it row by row: the build costs what the
// table holds, the updates what they change, so the choice follows the share of the table changed.
constexpr size_t kRebuildIndexShare = 4; // at least one row in four
// Places are written by one statement that walks the whole table when they are a sizeable share of
// it (the walk costs what the table holds), otherwise by one statement that seeks each by its key
// (a seek per place): a pass over a few runs of a large table then costs what it changes.
constexpr size_t kWalkTableShare = 16; // at least one row in sixteen
constexpr size_t kOneStatementFrom = 512;

// One pass: false when the values need the statement instead.
bool placeInMemory(db::Database& database, PassKind pass, bool useLeadOff, const QString& where,
                   const db::Params& params) {
    std::vector<Swim> swims;
    if (!readSwims(database, pass, useLeadOff, where, params, &swims)) return false;
    if (pass == PassKind::Times)
        placeTimes(swims);
    else
        placeLegs(swims);
    std::vector<std::pair<qint64, qint64>> changes;
    for (const Swim& s : swims)
        if (!s.rankKnown || s.rank != double(s.place)) changes.emplace_back(s.rowid, s.place);
    if (changes.empty()) return true;
    std::sort(changes.begin(), changes.end());
    std::optional<db::BulkChange> suspended;
    bool walk = false;
    if (changes.size() >= kOneStatementFrom) {
        const size_t tableRows =
            size_t(database.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM RESULT")).toLongLong());
        walk = changes.size() * kWalkTableShare >= tableRows;
        if (changes.size() * kRebuildIndexShare >= tableRows)
            suspended.emplace(database, QStringLiteral("RESULT"), QStringLiteral("RANK"));
    }
    // One statement, walking the table for a large share of it, else seeking each row by its key
    // (the runs an import or a typed time touched).
    db::updateByRowid(database, QStringLiteral("RESULT"), QStringLiteral("RANK"), changes,
                      walk ? db::RowsVisited::Walked : db::RowsVisited::Sought);
    if (suspended) suspended->finish();
    return true;
}

void runTimes(db::Database& database, bool useLeadOff, const QString& where, const db::Params& params) {
    if (!placeInMemory(database, PassKind::Times, useLeadOff, where, params))
        database.execute(timesSql(useLeadOff, where), params);
}

void runLegs(db::Database& database, const QString& where, const db::Params& params) {
    if (!placeInMemory(database, PassKind::Legs, false, where, params)) database.execute(legsSql(where), params);
}

void inTransaction(db::Database& database, const std::function<void()>& work) {
    db::Transaction transaction(database);
    work();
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
    runTimes(database, useLeadOff, kOneSwimmer, {athlete});
    runLegs(database, kOneSwimmer, {athlete});
}

void rankRun(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course, bool useLeadOff) {
    runTimes(database, useLeadOff, kOneRun, runParams(athlete, stroke, distance, course));
}

void rankLegRun(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course) {
    runLegs(database, kOneRun, runParams(athlete, stroke, distance, course));
}

void rankRuns(db::Database& database, const std::vector<RunKey>& runs, bool useLeadOff) {
    // The rows of the runs are found through the index that holds the run and the place (no row of
    // the table is read), then read and written in row order: the runs' rows lie scattered over the
    // table, and in row order each page is visited once, not once per run.
    std::vector<qint64> rowids;
    {
        db::Statement find(database, QStringLiteral("SELECT rowid FROM RESULT WHERE I_R IN ('I', 'L')") + kOneRun);
        for (const RunKey& run : runs) {
            find.bindAll(runParams(run.athlete, run.stroke, run.distance, run.course));
            while (find.next()) rowids.push_back(find.integer(0));
            find.reset();
        }
    }
    if (rowids.empty()) return;
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
    QByteArray list = "[";
    for (const qint64 rowid : rowids) list.append(QByteArray::number(rowid)).append(',');
    list.back() = ']';
    runTimes(database, useLeadOff, QStringLiteral(" AND rowid IN (SELECT value FROM json_each(?))"),
             {QString::fromLatin1(list)});
}

void rankRunOf(db::Database& database, const QString& kind, qint32 athlete, int stroke, int distance,
               const QString& course, bool useLeadOff) {
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("I") || k == QLatin1String("L"))
        AddRankForOne(database, useLeadOff, athlete, stroke, distance, course);
    else if (k == QLatin1String("N"))
        AddRankForOneRelayLeg(database, athlete, stroke, distance, course);
}

} // namespace kvr::results

namespace kvr::results {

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

void AddRank(db::Database& database, bool useLeadOff, ProgressPanel* SSPProgress) {
    results::runPass(QStringLiteral("basUtil.AddRank"), kRepairWhole, [&] {
        schema::require(database);
        if (hasRows(database, QStringLiteral("'I', 'L'"))) {
            startPanel(SSPProgress);
            const db::LargePass large(database);
            inTransaction(database, [&] { results::runTimes(database, useLeadOff, QString(), {}); });
            fillPanel(SSPProgress);
        }
    });
    if (SSPProgress) SSPProgress->setVisible(false);
}

void AddRankIndividualRelayLeg(db::Database& database, ProgressPanel* SSPProgress) {
    results::runPass(QStringLiteral("basUtil.AddRankIndividualRelayLeg"), kRepairWhole, [&] {
        schema::require(database);
        if (!hasRows(database, QStringLiteral("'N'"))) return;
        // The panel stays up: the caller closes its window right after this pass.
        startPanel(SSPProgress);
        const db::LargePass large(database);
        inTransaction(database, [&] { results::runLegs(database, QString(), {}); });
        fillPanel(SSPProgress);
    });
}

// Inside a caller's transaction (a result written or deleted, a relay leg saved) the places are
// written with the caller's rows, and the caller's error exit answers for them.
void AddRankForOne(db::Database& database, bool useLeadOff, qint32 athlete, int stroke, int distance,
                   const QString& course) {
    if (database.inTransaction()) return rankRun(database, athlete, stroke, distance, course, useLeadOff);
    results::runPass(QStringLiteral("basUtil.AddRankForOne"), kRepairOne, [&] {
        schema::require(database);
        inTransaction(database, [&] {
            results::runTimes(database, useLeadOff, results::kOneRun, results::runParams(athlete, stroke, distance, course));
        });
    });
}

void AddRankForOneRelayLeg(db::Database& database, qint32 athlete, int stroke, int distance, const QString& course) {
    if (database.inTransaction()) return rankLegRun(database, athlete, stroke, distance, course);
    results::runPass(QStringLiteral("basUtil.AddRankForOneRelayLeg"), kRepairOne, [&] {
        schema::require(database);
        inTransaction(database, [&] {
            results::runLegs(database, results::kOneRun, results::runParams(athlete, stroke, distance, course));
        });
    });
}

} // namespace kvr::results
