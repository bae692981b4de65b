#pragma once

#include "core/interchange/export/ExportRuns.h"

#include <QList>
#include <QString>

// What the export windows offer before a run: the team check, the starting folder and the meets
// to choose from.
namespace kvr::basExp {

enum class ExportKind { Entries, Results };

// True when ENTRY or RESULT holds rows to export; else false after "No entries available." or
// "No results available.".
bool CheckExportRows(db::Database& database, ExportKind kind);

// The folder an export starts in: the export folder of the settings, else the data folder.
QString ExportFolder(const Session& session);

// The meets results can be exported from: every meet but the goal meets, newest first.
QList<MeetChoice> GetMeetsForResults(db::Database& database);

// A meet's line in the meet lists: the start date in the short local format, a blank and the
// first 29 characters of the name.
QString MeetChoiceText(const MeetChoice& meet);

// The position of the meet in the list, or -1.
int IndexOfMeet(const QList<MeetChoice>& meets, qint32 meet);

// True when the meet's course code has two letters (like "YO", one course's times only): its
// entries export with their unconverted times.
bool ExportsActualTimesOnly(const MeetChoice& meet);

} // namespace kvr::basExp
