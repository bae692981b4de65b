#pragma once

#include "core/app/Session.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small text-file helpers of the workout planner's files. The files (notes, start parameters, group
// selections) are shared with the first edition, so their text is in the Windows code page.
namespace kvr::basDKUtil::files {

// The lines of a text file (CR LF or LF endings; a last line without an ending counts); false when
// the file cannot be read. A file holding NUL bytes or larger than maxBytes counts as garbled:
// false, and garbled is set.
bool readLines(const QString& path, QStringList& lines, bool* garbled = nullptr, qint64 maxBytes = 64 << 20);

// Reads a settings file of the planner (the start parameters, a group selection): its lines, true; a
// missing file gives no lines, true. A file that is there but cannot be read (or is no text) is
// moved aside as "<file>.unreadable" (or .unreadable2 ...), so nothing of it is lost when the settings are saved again,
// and the user is told: what could not be read, the file and the reason, then what is used in its
// place (effect) and where the file is kept. False then, with no lines; also, noted in the error
// log only, for something at path that is no file (a folder), which is left where it is.
bool readSettingsFile(const QString& path, const char* what, const char* effect, QStringList& lines,
                      qint64 maxBytes);

// Writes bytes through a temporary file renamed into place; false (with a note in the error log)
// when that failed, leaving the old file as it was. failure, when given, gets the note: the file
// and the reason.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* failure = nullptr);
// Notes "Could not <doing> <path>: <reason>" in the error log and in failure (when given); false.
bool noteFailure(const char* doing, const QString& path, const QString& reason, QString* failure);
// What the user is told of a failed save: "<what> could not be saved." and, on a line of its own,
// the failure (the file and the reason).
QString notSavedMessage(const char* what, const QString& failure);

// The lines joined, each followed by CR LF.
QByteArray crlfText(const QStringList& lines);
// A text of CR LF (or LF) separated lines in the code page of the files, its line breaks kept as CR LF.
QByteArray fileText(const QString& text);

// The data folder of the session (the default data folder when none is set).
QString dataFolder(const Session& s);

} // namespace kvr::basDKUtil::files
