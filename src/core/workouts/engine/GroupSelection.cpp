/*
 * Carries the ticks of a check list to and from a text file of codes. Loading works out the path
 * and hands it back, and saving takes that path. The list itself holds the state in between: rows
 * count from 1, and the flag in column 0 is what the range and lookup functions read or set.
 */
#include "core/workouts/engine/GroupSelection.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/workouts/engine/WorkoutFiles.h"

#include <QFile>

namespace kvr::basDKUtil {

namespace {

bool ticked(const XArrayObject& list, int row) {
    return list.value(row, 0).toBool();
}

int lastRow(const XArrayObject& list) {
    // An empty list gives 0, so loops from row 1 do not run.
    return list.isEmpty() ? 0 : list.upperBound(XArray::Rows);
}

} // namespace

QString GroupSelectionPath(const Session& s, int kind, const QString& suffix) {
    const QString name = kind == 6 ? QStringLiteral("-DK-SubgroupSel") : QStringLiteral("-DK-GroupSel");
    return files::dataFolder(s) + QLatin1Char('/') + s.gDBName + name + suffix + QStringLiteral(".txt");
}

void LoadGroupSelection(const Session& s, XArrayObject& list, QString& path, int kind, const QString& suffix) {
    path = GroupSelectionPath(s, kind, suffix);
    QStringList lines;
    if (!files::readSettingsFile(path, "The groups chosen for the workout reports", "No group is chosen", lines,
                                 1 << 20))
        return;
    const int last = lastRow(list);
    for (const QString& line : lines) {
        const QString code = vb::Trim(line);
        // The loop goes on after a match, so rows that share a code are all ticked.
        for (int i = 1; i <= last; ++i)
            if (list.value(i, 1).toString() == code) list.setValue(i, 0, true);
    }
}

bool SaveGroupSelection(const XArrayObject& list, const QString& path, QString* failure) {
    QStringList codes;
    for (int i = 1; i <= lastRow(list); ++i)
        if (ticked(list, i)) codes << list.value(i, 1).toString();
    if (codes.isEmpty()) {
        QFile file(path);
        // A file that does not exist already counts as success; noteFailure is reached when the
        // removal fails, and its result is returned.
        return !file.exists() || file.remove() || files::noteFailure("delete", path, file.errorString(), failure);
    }
    return files::writeAtomically(path, files::crlfText(codes), failure);
}

bool IsGroupSelected(const XArrayObject& list, const QString& code) {
    const QString wanted = vb::Trim(code);
    for (int i = 1; i <= lastRow(list); ++i)
        if (list.value(i, 1).toString() == wanted) return ticked(list, i);
    return false;
}

bool CheckGroupRange(XArrayObject& list, qint32 row) {
    const int last = lastRow(list);
    if (row < 1 || row > last) return false;
    // With rows 2 and 7 ticked and row 4 given, top becomes 2 and bottom 7, so rows 2 to 7 end up
    // ticked.
    int top = row;
    for (int i = 1; i <= row; ++i)
        if (ticked(list, i)) {
            top = i;
            break;
        }
    // Stays 0 when nothing from row down is ticked, which makes the second loop below do nothing;
    // the first one still ticks row itself.
    int bottom = 0;
    for (int i = last; i >= row; --i)
        if (ticked(list, i)) {
            bottom = i;
            break;
        }
    for (int i = top; i <= row; ++i)
        list.setValue(i, 0, true);
    for (int i = row; i <= bottom; ++i)
        list.setValue(i, 0, true);
    return true;
}

} // namespace kvr::basDKUtil
