#pragma once

#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"

#include <QString>

namespace kvr::db {
class Database;
}

// What a picked file is (its producer, version, date and contents) and the per-file state.
namespace kvr::import {

inline const QString kNoValidForImport = QStringLiteral("No Valid for Import");

// Clears everything one file leaves behind (buffers, counts, roster mark, matching state) and
// sets the swimmer and, in family mode, the family the file's lines are compared with.
void BeginImportFile(ImportState& s, const CurrentSwimmer& swimmer, bool familyMode,
                     const QList<FamilyMember>& family, const QString& fileName);

// The swimmers of the database for family matching (names trimmed and upper-cased).
QList<FamilyMember> LoadFamily(db::Database& database);

// The producer line and the description of an SDIF or PX2 file from A0Rec; returns the
// description ("No Valid for Import" refuses the file before its check pass).
QString ShowSDIFFileInfo(ImportState& s, ImportWindow& window);
// The producer line and description of an OV3 header line; a type "03" file is a team roster.
QString ShowOV3FileInfo(ImportState& s, ImportWindow& window, const QString& header);
// The meet name and date of an OV3 meet line (line 1).
void ShowOV3MeetInfo(ImportWindow& window, const QString& line);
// The first meet of a checked SDIF or PX2 file, as the OV3 copy of the same meets names it; an
// import run then names each meet as it reaches it.
void ShowSDIFMeetInfo(ImportState& s, ImportWindow& window, const QStringList& lines);
// The OV3 file type of a header line (columns 3-4).
QString ov3FileType(const QString& header);

// "mmddyyyy..." as a short date text with "/" in the system's order; the rest stays behind.
QString SDIFDateText(const QString& text);

} // namespace kvr::import
