#include "core/reports/engine/TopTimes.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QDate>
#include <vector>

namespace kvr::basReport {

namespace {

int percentOf(qint64 part, qint64 total) {
    return total > 0 ? int(part * 100 / total) : 100;
}

// One row of RMEETI as the thinning walks it.
struct ListedRow {
    qint64 rowid = 0;
    QString sex;
    qint64 stroke = 0, distance = 0, athlete = 0, loHi = 0;
    qint64 time = 0; // 0: no time
};

// RMEETI's rows in the walk of the mode: timed rows fastest first, then the rows without a time,
// equal times earliest meet first.
std::vector<ListedRow> readWalk(db::Database& reports, bool byGroup) {
    const QString order = byGroup ? QStringLiteral("UPPER(COALESCE(SEX, '')), INTSTROKE, INTDIST, LO_HI")
                                  : QStringLiteral("INTSTROKE, INTDIST, ATHLETE");
    const QString sql = QStringLiteral("SELECT rowid, UPPER(COALESCE(SEX, '')), INTSTROKE, INTDIST, ATHLETE, LO_HI,"
                                       " CASE WHEN CONVT > 0 THEN CONVT ELSE 0 END FROM RMEETI ORDER BY ") +
                        order + QStringLiteral(", CASE WHEN CONVT > 0 THEN 0 ELSE 1 END, CONVT, MEETSTART");
    db::Statement walk(reports, sql);
    std::vector<ListedRow> rows;
    while (walk.next())
        rows.push_back({walk.value(0).toLongLong(), walk.value(1).toString(), walk.value(2).toLongLong(),
                        walk.value(3).toLongLong(), walk.value(4).toLongLong(), walk.value(5).toLongLong(),
                        walk.value(6).toLongLong()});
    return rows;
}

// Puts RMEETI's rows in stroke, distance, sex and time order through the scratch table TEMP, all in
// one transaction, so that RMEETI keeps its rows when any step fails.
void resortRmeeti(db::Database& reports) {
    db::Transaction tx(reports);
    db::TableDef temp = reports.tableDef(QStringLiteral("RMEETI"));
    temp.name = QStringLiteral("TEMP");
    temp.indexes.clear();
    reports.createTable(temp);
    reports.execute(
        QStringLiteral("INSERT INTO TEMP SELECT * FROM RMEETI ORDER BY INTSTROKE, INTDIST, SEX, CONVT"));
    reports.execute(QStringLiteral("DELETE FROM RMEETI"));
    reports.execute(QStringLiteral("INSERT INTO RMEETI SELECT * FROM TEMP ORDER BY rowid"));
    reports.dropTable(QStringLiteral("TEMP"));
    tx.commit();
}

} // namespace

void KeepFastestTimes(FilterPanels& panels, const ThinningWalk& walk, bool byGroup, int& N) {
    panels.setFloodPercent(0);
    panels.setInfoCaption(QStringLiteral("Filtering Times.  Please Wait..."));
    panels.refreshInfo();
    if (N == 0) N = 9999;
    const qsizetype total = walk.count;
    qsizetype at = 0;
    qint64 passed = 0; // rows passed in the discard phases
    while (N >= 1 && at < total) {
        // A new group: its first N rows stay.
        const qsizetype first = at;
        qsizetype kept = at;
        for (int i = 0; i < N && at < total && walk.sameGroup(first, at); ++i) {
            kept = at++;
            if (at < total) panels.setFloodPercent(percentOf(at, total));
        }
        // The rest of the group goes, except the rows that tie with the N-th.
        const qint64 keptTime = walk.time(kept);
        while (at < total && walk.sameGroup(first, at)) {
            if (walk.time(at) != keptTime) walk.drop(at);
            ++at;
            ++passed;
            if (at < total) panels.setFloodPercent(byGroup ? percentOf(at, total) : percentOf(passed, total));
        }
    }
    panels.setFloodPercent(100);
    panels.refreshWait();
    QCoreApplication::processEvents();
}

void RemoveExtraTimes(Session& s, FilterPanels& window, bool byGroup, bool resort, int courseOption, int& N) {
    basErrors::ErrorExit exit(QStringLiteral("basReport.RemoveExtraTimes"));
    try {
        std::vector<ListedRow> rows;
        db::Database* reports = nullptr;
        exit.step([&] {
            reports = &schema::require(s.gReportsDB);
            rows = readWalk(*reports, byGroup);
        });
        std::vector<qint64> gone;
        ThinningWalk walk;
        walk.count = qsizetype(rows.size());
        walk.sameGroup = [&](qsizetype a, qsizetype b) {
            const ListedRow& x = rows[size_t(a)];
            const ListedRow& y = rows[size_t(b)];
            if (x.stroke != y.stroke || x.distance != y.distance) return false;
            return byGroup ? x.sex == y.sex && x.loHi == y.loHi : x.athlete == y.athlete;
        };
        walk.time = [&](qsizetype i) { return rows[size_t(i)].time; };
        walk.drop = [&](qsizetype i) { gone.push_back(rows[size_t(i)].rowid); };
        KeepFastestTimes(window, walk, byGroup, N);
        if (reports && !gone.empty()) {
            exit.step([&] {
                db::Transaction tx(*reports);
                db::Statement remove(*reports, QStringLiteral("DELETE FROM RMEETI WHERE rowid = ?"));
                for (qint64 rowid : gone) remove.bind(1, rowid).run();
                tx.commit();
            });
        }
        if (reports && byGroup && resort && courseOption > 2) {
            // A scratch table left over from an earlier run does not stop the reorder.
            try {
                reports->dropTable(QStringLiteral("TEMP"));
            } catch (const std::exception&) {
            }
            exit.step([&] { resortRmeeti(*reports); });
        }
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
    }
}

} // namespace kvr::basReport
