#pragma once

#include <QString>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// Maintenance of the workouts: a program-folder file copied elsewhere, and every workout purged.
namespace kvr::workouts {

// Copies source into folder under name: written to a temporary name first and put in place only
// when complete, so a failed copy never leaves a broken or missing target. False with error set.
bool CopyFileInto(const QString& source, const QString& folder, const QString& name, QString& error);

// Deletes every workout header and line in one transaction, then the workout notes file.
// Memorised sets and circuits and the code lists stay. False (nothing deleted) when the database
// refused; notesGone tells whether the notes file is gone (false: it is there and could not be removed).
bool PurgeWorkouts(db::Database& db, const Session& s, bool& notesGone);

// The message after a purge: the plain one only when the notes went with the workouts.
QString purgedMessage(const Session& s, bool notesGone);

} // namespace kvr::workouts
