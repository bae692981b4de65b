#pragma once

#include "core/app/Session.h"

#include <QMap>
#include <QString>

namespace kvr::db {
class Database;
}

// Workout notes files: "<database>-DKNotes.txt" (workout notes) and "<database>-DKmodelNotes.txt"
// (model-workout notes) in the data folder. A file is a run of blocks: a stamp line
// "<#nnnnnnn#> date time" and the note's lines; the last block of a workout that has lines is its note.
namespace kvr::basDKUtil {

// The notes file's full path: the model-workout notes for kind "M", the workout notes otherwise.
QString NotesFileName(const Session& s, const QString& kind);

// The marker of a workout pointer: "<#0000123#>".
QString NotesMarker(qint32 pointer);

// True when characters 1-2 are "<#" and 10-11 are "#>".
bool IsNotesMarkerLine(const QString& line);

// Sets marker from pointer; fills notes with the last block of the workout that has lines (each
// line followed by CR LF) and stamp with the stamp line of its last block. A pointer without a
// block leaves notes empty and stamp as passed. False, with notes and stamp as passed, when the
// file cannot be read.
bool ReadWorkoutNotes(const Session& s, qint32 pointer, QString& notes, QString& marker, QString& stamp,
                      bool workoutFile);

// Appends a block: the stamp line (marker, the date and the time) and the notes. A note line that
// would read as a marker line is written with a blank before it. False (noted in the error log, and
// in failure when given: the file and the reason) when the file could not be read or written; the
// file is then as it was.
bool AppendWorkoutNotes(const Session& s, const QString& notes, const QString& marker, bool workoutFile,
                        QString* failure = nullptr);

// The characters of notes that the notes file's code page cannot hold, each with what is written in
// its place ("→ as ?"), one a line; empty when the file keeps every character.
QString NotesCharactersLost(const QString& notes);

// The last block with lines of each pointer of 1 or more: its stamp line and lines, each followed
// by CR LF. Lines before the first marker and the block of pointer 0 are dropped. False when the
// file cannot be read (why, in reason when given).
bool SplitNotesFile(const QString& path, QMap<qint32, QString>& blocks, QString* reason = nullptr);

// Rewrites the notes file so that it keeps, in descending pointer order, the note of each workout
// of the header table (WkParam; modelparam for model notes) without trailing empty lines; the old
// file is kept as "-DKNotesOld.txt" ("-DKmodelNotesOld.txt"). Nothing changes when the header
// table is missing or empty, the notes file is missing, or no workout has a note. False, the notes
// file as it was, when it could not be read or a file could not be written (failure, when given:
// the file and the reason).
bool CompactNotesFile(bool workoutFile, db::Database& db, const Session& s, QString* failure = nullptr);

// What the user is told when the notes could not be compacted: that, the failure, and that the
// notes file is as it was, on lines of their own.
QString NotesNotCompactedText(const QString& failure, const QString& lineBreak);

} // namespace kvr::basDKUtil
