/*
 * Replaces a file in a folder by way of temporary names, and empties the workout tables together
 * with their notes file. The copy steps depend on their order: the new file is complete before the
 * old one is moved aside, and the old one is deleted last. In the purge, the database commits
 * before the notes file is touched.
 */
#include "core/workouts/editor/WorkoutMaintenance.h"

#include "core/app/Session.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvr::workouts {

bool CopyFileInto(const QString& source, const QString& folder, const QString& name, QString& error) {
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("File not found: ") + source;
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("Path not found: ") + folder;
        return false;
    }
    const QString target = QDir(folder).filePath(name);
    const QString temporary = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover from an interrupted copy would make this one
    // fail.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary) || QFileInfo(temporary).size() != QFileInfo(source).size()) {
        QFile::remove(temporary);
        error = QStringLiteral("The file could not be written to ") + folder;
        return false;
    }
    // The old target goes only once the new copy is complete.
    const QString old = target + QStringLiteral(".old");
    // QFile::rename also refuses an existing name, so a stale ".old" file has to go first.
    QFile::remove(old);
    const bool hadTarget = QFile::exists(target);
    if (hadTarget && !QFile::rename(target, old)) {
        QFile::remove(temporary);
        error = QStringLiteral("The file could not be replaced in ") + folder;
        return false;
    }
    if (!QFile::rename(temporary, target)) {
        // Puts the previous file back under its name when the new one cannot take its place.
        if (hadTarget) QFile::rename(old, target);
        QFile::remove(temporary);
        error = QStringLiteral("The file could not be replaced in ") + folder;
        return false;
    }
    QFile::remove(old);
    return true;
}

bool PurgeWorkouts(db::Database& db, const Session& s, bool& notesGone) {
    notesGone = false;
    {
        db::Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM Workout"));
        db.execute(QStringLiteral("DELETE FROM WkParam"));
        tx.commit();
    }
    const QString notes = basDKUtil::NotesFileName(s, QStringLiteral("W"));
    // A notes file that never existed counts as gone, so purgedMessage then gives the plain text.
    notesGone = !QFile::exists(notes) || QFile::remove(notes);
    return true;
}

QString purgedMessage(const Session& s, bool notesGone) {
    if (notesGone) return QStringLiteral("ALL workouts have been deleted.");
    return QStringLiteral("ALL workouts have been deleted, but the workout notes file could not be removed:\r") +
           QDir::toNativeSeparators(basDKUtil::NotesFileName(s, QStringLiteral("W")));
}

} // namespace kvr::workouts
