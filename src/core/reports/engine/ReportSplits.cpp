/*
 * Copies the split times of one result from SPLITS in the user database into one row of the
 * caller's work table, as time texts. AddSplitsToReport walks the splits in index order, picks the
 * column through splitColumn, and in legal mode asks IsLegalSplit which ones to keep. Database
 * work runs inside steps of the error exit, and a row that was begun is either stored or cancelled
 * before the function returns.
 */
#include "core/reports/engine/ReportSplits.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportFill.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <optional>

namespace kvr::basReport {

namespace {

constexpr int kSplitColumns = 66;

// The name of the split column at position p (1 to 66).
QString splitColumn(int p) {
    // Position 1 is F(0), 33 is F(32), 34 is SR(0) and 66 is SR(32). A position past 66 throws, so
    // a very long swim cannot write outside the columns.
    if (p >= 1 && p <= 33) return QStringLiteral("F(%1)").arg(p - 1);
    if (p >= 34 && p <= kSplitColumns) return QStringLiteral("SR(%1)").arg(p - 34);
    throw kvr::Error(kvr::err::ItemNotFound, QStringLiteral("Item not found in this collection."));
}

} // namespace

bool IsLegalSplit(int row, int splitDistance, const QString& course, int stroke, int eventDistance) {
    const bool yards = course == QLatin1String("Y");
    const bool medley = stroke == 5;
    // Splits of a long-course swim taken every 100 (or of unknown distance) have their own marks.
    const bool everyHundred = course == QLatin1String("L") && (splitDistance == 0 || splitDistance >= 100);
    // With splits every 50, row 4 gives mark 200. For long course with distance 0 the step is 100,
    // so row 2 gives the same mark.
    const int step = splitDistance > 0 ? splitDistance : (everyHundred ? 100 : 50);
    const int mark = row * step;
    if (everyHundred) {
        if (medley) return false;
        return mark == 200 || mark == 400 || mark == 800 || mark == 1500;
    }
    switch (mark) {
    case 50:
        return true;
    case 100:
        // At 100 only the 200 medley is refused; a 400 medley keeps this mark.
        return !(medley && eventDistance == 200);
    case 200:
        return !medley;
    case 400:
    case 800:
        return !yards && !medley;
    case 500:
    case 1000:
        return yards;
    default:
        return false;
    }
}

void AddSplitsToReport(Session& s, db::TableCursor& rsSplits, qint32 resultKey, int splitDistance, const QString& course,
                       int stroke, int eventDistance, int mode) {
    basErrors::ErrorExit exit(QStringLiteral("basReport.AddSplitsToReport"));
    try {
        std::optional<db::RowSet> splits;
        std::optional<fill::FieldSizes> sizes;
        exit.step([&] {
            splits.emplace(schema::require(s.gDB).openRowSet(
                QStringLiteral("SELECT * FROM SPLITS WHERE SPLITID = ? ORDER BY SPLITINDEX"), {resultKey}));
        });
        // A step may come back without having done its work, so the optional is tested before it
        // is used.
        if (!splits || (splits->bof() && splits->eof())) return;

        // One row per result: a result listed twice in one fill keeps its first row.
        bool listed = false;
        exit.step([&] {
            rsSplits.setIndex(QStringLiteral("SPLITID"));
            listed = rsSplits.seek(QStringLiteral("="), {resultKey});
        });
        // Looking for the row before addNew means that a repeated result leaves no edit open.
        if (listed) return;

        exit.step([&] { sizes.emplace(schema::require(s.gReportsDB), rsSplits.table()); });
        if (!sizes) return;
        exit.step([&] {
            rsSplits.addNew();
            rsSplits.setValue(QStringLiteral("SPLITID"), resultKey);
        });
        // The variable n counts the splits read and column the splits printed. In a 500 yards
        // freestyle split every 50, rows 1, 2, 4 and 10 are legal and fill positions 1 to 4
        // without gaps.
        qint32 previous = 0;
        int column = 1;
        int n = 1;
        splits->moveFirst();
        while (!splits->eof()) {
            exit.step([&] {
                const QVariant value = splits->value(QStringLiteral("Split"));
                if (value.isNull()) throw kvr::Error(94, QStringLiteral("Invalid use of Null"));
                const qint32 split = value.toInt();
                // Splits of 3000 and 6200 give 3000 and then 3200, because previous starts at 0
                // and moves on after each stretch is written.
                if (mode == SplitsSubtractive) {
                    sizes->set(rsSplits, splitColumn(n), basUtil::ScoreToTime(split - previous, true));
                    previous = split;
                } else if (mode == SplitsLegal) {
                    if (IsLegalSplit(n, splitDistance, course, stroke, eventDistance)) {
                        sizes->set(rsSplits, splitColumn(column), basUtil::ScoreToTime(split, true));
                        ++column;
                    }
                } else {
                    sizes->set(rsSplits, splitColumn(n), basUtil::ScoreToTime(split, true));
                    previous = split;
                }
            });
            // Counting outside the step keeps later splits at their own positions when one split
            // could not be written.
            ++n;
            splits->moveNext();
        }
        // A failed update leaves the cursor in edit mode, and the caller goes on using that
        // cursor, so the row is dropped here.
        if (!exit.step([&] { rsSplits.update(); }) && rsSplits.editing()) rsSplits.cancelUpdate();
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        // A row that was started and not stored is not stored.
        if (rsSplits.editing()) rsSplits.cancelUpdate();
    }
}

} // namespace kvr::basReport
