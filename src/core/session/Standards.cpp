/*
 * Finds which designator of a time standard a swim earns. OpenStandards supplies the loaded
 * standard; GetStandard moves that standard's own row cursor to the narrowest age range of the
 * event, walks the time columns of one course and turns the column reached into a code through
 * StdDesig. The cursor belongs to the standard, so a lookup changes its index and position even
 * though the standard is passed as const.
 */
#include "core/session/Standards.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

namespace kvr::sessions {

namespace {

constexpr int kDesigColumns = 13;
constexpr int kDesigRows = 3;
constexpr int kDesignators = 12;
// Field positions of a standards table's F and S times.
constexpr int kLowerLimitAt = 3;
// Both groups hold three course blocks of twelve columns, so they lie 36 apart. For course "L"
// (block 1) and k = 2, n is 14: the lower limit is field 17 and the time field 53.
constexpr int kTimeAt = 39;

// A time column's value; Null and 0 both mean no time.
double timeOf(const QVariant& value) { return value.isNull() ? 0 : value.toDouble(); }

// Null counts as different from every wanted value, so a row with an empty key field ends the scan
// in GetStandard.
bool differs(const QVariant& stored, int wanted) { return stored.isNull() || stored.toInt() != wanted; }
bool differs(const QVariant& stored, const QString& wanted) { return stored.isNull() || stored.toString() != wanted; }

// The course block of the time columns: short-course metres, long-course metres, yards.
int courseBlock(const QString& course) {
    if (course.isEmpty()) return -1;
    switch (course.at(0).toUpper().unicode()) {
    case 'S': return 0;
    case 'L': return 1;
    case 'Y': return 2;
    default: return -1;
    }
}

} // namespace

// The table is stored flat, row after row, 13 entries wide: row 1, column 2 is entry 15. The
// bounds check keeps a column past the end from reading into the next row.
QString StdDesig(const standards::CurrentStandard& standard, int row, int column) {
    if (row < 0 || row >= kDesigRows || column < 0 || column >= kDesigColumns) return {};
    return standard.desig.value(row * kDesigColumns + column);
}

standards::CurrentStandard OpenStandards(db::Database& db, const QString& name) {
    return basErrors::guarded(
        QStringLiteral("basUtil.OpenStandards"),
        [&] {
            if (vb::Trim(name).isEmpty() || !db.isOpen()) return standards::noCurrent();
            return standards::loadCurrent(db, name);
        },
        [] { return standards::noCurrent(); });
}

QString GetStandard(const standards::CurrentStandard& standard, int& designator, qint32 time, const QString& sex,
                    int distance, int stroke, int age, const QString& course, bool relay) {
    if (time == 0) return {};
    return basErrors::guarded(
        QStringLiteral("basUtil.GetStandard"),
        [&]() -> QString {
            if (!standard.rows) throw Error(91, QStringLiteral("Object variable or With block variable not set"));
            db::TableCursor& rs = *standard.rows;
            const QString kind = relay ? QStringLiteral("R") : QStringLiteral("I");
            rs.setIndex(QStringLiteral("Hi_Age"));

            // Within one event the index runs by ascending upper age, then descending lower age,
            // so the first row whose range holds the age is the narrowest from above.
            bool found = false;
            // The seek may stop on a later event when this one has no rows, so the loop compares
            // all four key fields again on each row.
            if (rs.seek(QStringLiteral(">="), {distance, stroke, sex, kind})) {
                while (!rs.eof()) {
                    if (differs(rs.value(QStringLiteral("Stroke")), stroke) ||
                        differs(rs.value(QStringLiteral("Distance")), distance) ||
                        differs(rs.value(QStringLiteral("Sex")), sex) || differs(rs.value(QStringLiteral("I_R")), kind))
                        break;
                    const QVariant low = rs.value(QStringLiteral("Lo_Age"));
                    const QVariant high = rs.value(QStringLiteral("Hi_age"));
                    // A row with a missing age bound is passed over. For age 12, a row 11-12 is
                    // reached before 0-12.
                    if (!low.isNull() && !high.isNull() && age >= low.toInt() && age <= high.toInt()) {
                        found = true;
                        break;
                    }
                    rs.moveNext();
                }
            }
            const int block = courseBlock(course);
            if (!found || block < 0) {
                designator = 0;
                return {};
            }

            QString result = QStringLiteral("    ");
            for (int k = 0; k < kDesignators; ++k) {
                const int n = kDesignators * block + k;
                const double lower = timeOf(rs.value(kLowerLimitAt + n));
                const double upper = timeOf(rs.value(kTimeAt + n));
                // A lower limit alone gives its code provisionally; a later column whose time is
                // exceeded puts the blanks back.
                if (lower != 0 && time >= lower) result = StdDesig(standard, 0, k);
                if (upper == 0) continue;
                // With times 2800 and 3100 and no lower limits, 3000 fails the first column and
                // meets the second, giving designator 2. If the second had a lower limit of 3050,
                // the search would end there without a code.
                if (time <= upper) {
                    if (lower == 0 || time >= lower) {
                        designator = k + 1;
                        return StdDesig(standard, 0, k);
                    }
                    designator = 0;
                    return {};
                }
                result = QStringLiteral("    ");
                designator = 0;
            }
            return result;
        },
        [] { return QString(); });
}

} // namespace kvr::sessions
