#include "core/reports/engine/TopTimes.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/RowSet.h"

#include <QCoreApplication>
#include <optional>

namespace kvr::basReport {

namespace {

// The walks: each group's rows fastest first, rows without a time last, equal times earliest first.
const QString kBySwimmer = QStringLiteral("SELECT * FROM RMEETI ORDER BY INTSTROKE, INTDIST, ATHLETE, "
                                          "CASE WHEN CONVT > 0 THEN 0 ELSE 1 END, CONVT, MEETSTART");
const QString kByGroup = QStringLiteral("SELECT * FROM RMEETI ORDER BY SEX, INTSTROKE, INTDIST, LO_HI, "
                                        "CASE WHEN CONVT > 0 THEN 0 ELSE 1 END, CONVT, MEETSTART");

QVariantList groupKey(const db::RowSet& row, bool byGroup) {
    if (byGroup)
        return {row.value(QStringLiteral("SEX")).toString().toUpper(), row.value(QStringLiteral("INTSTROKE")),
                row.value(QStringLiteral("INTDIST")), row.value(QStringLiteral("LO_HI"))};
    return {row.value(QStringLiteral("INTSTROKE")), row.value(QStringLiteral("INTDIST")),
            row.value(QStringLiteral("ATHLETE"))};
}

bool sameKey(const QVariantList& a, const QVariantList& b) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).isNull() != b.at(i).isNull()) return false;
        if (!a.at(i).isNull() && a.at(i).toString() != b.at(i).toString()) return false;
    }
    return true;
}

qint64 convertedTime(const db::RowSet& row) {
    return row.value(QStringLiteral("CONVT")).toLongLong();
}

int percentOf(qint64 part, qint64 total) {
    return total > 0 ? int(part * 100 / total) : 100;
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

void RemoveExtraTimes(Session& s, FilterPanels& window, bool byGroup, bool resort, int courseOption, int& N) {
    basErrors::ErrorExit exit(QStringLiteral("basReport.RemoveExtraTimes"));
    try {
        window.setFloodPercent(0);
        window.setInfoCaption(QStringLiteral("Filtering Times.  Please Wait..."));
        window.refreshInfo();

        std::optional<db::RowSet> walk;
        exit.step(
            [&] { walk.emplace(schema::require(s.gReportsDB).openRowSet(byGroup ? kByGroup : kBySwimmer)); });
        if (N == 0) N = 9999;
        if (N >= 1 && walk && !(walk->bof() && walk->eof())) {
            const qint64 total = walk->recordCount();
            qint64 position = 0; // rows passed, for the progress
            qint64 passed = 0;   // rows passed in the discard phases
            walk->moveFirst();
            while (!walk->eof()) {
                // A new group: keep its first N rows.
                const QVariantList key = groupKey(*walk, byGroup);
                qint64 kept = convertedTime(*walk);
                bool nextGroup = false;
                for (int i = 0; i < N; ++i) {
                    kept = convertedTime(*walk);
                    walk->moveNext();
                    ++position;
                    if (walk->eof()) break;
                    window.setFloodPercent(percentOf(position, total));
                    if (!sameKey(groupKey(*walk, byGroup), key)) {
                        nextGroup = true;
                        break;
                    }
                }
                if (walk->eof() || nextGroup) continue;
                // Discard the rest of the group, except the rows that tie with the N-th.
                while (!walk->eof() && sameKey(groupKey(*walk, byGroup), key)) {
                    if (convertedTime(*walk) != kept) exit.step([&] { walk->deleteRow(); });
                    walk->moveNext();
                    ++position;
                    ++passed;
                    if (walk->eof()) break;
                    window.setFloodPercent(byGroup ? percentOf(position, total) : percentOf(passed, total));
                }
            }
        }
        walk.reset();
        window.setFloodPercent(100);
        window.refreshWait();
        QCoreApplication::processEvents();

        if (byGroup && resort && courseOption > 2) {
            db::Database* reports = nullptr;
            exit.step([&] { reports = &schema::require(s.gReportsDB); });
            if (reports) {
                // A scratch table left over from an earlier run does not stop the reorder.
                try {
                    reports->dropTable(QStringLiteral("TEMP"));
                } catch (const std::exception&) {
                }
                exit.step([&] { resortRmeeti(*reports); });
            }
        }
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
    } catch (const std::exception& e) {
        // A failure while moving through the rows ends the thinning.
        basErrors::HandleAtExit(exit.source(), basErrors::toError(e), false);
    }
}

} // namespace kvr::basReport
