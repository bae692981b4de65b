#pragma once

#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "core/interchange/import/SdifImport.h"

#include <QStringList>

namespace kvr::import {

// The OV3 header line: file type, producer; false with gImportProblem set when the file is refused.
bool CheckOV3Header(ImportState& s, const QString& header, bool forReports);

// Loaders of OV3 lines (false with gImportProblem set when a field cannot be read).
bool LoadOV3B1Rec(ImportState& s, const QString& line, const QDate& ageUpFallback);
bool LoadOV3B2Rec(ImportState& s, const QString& line);
bool LoadOv3C1Rec(ImportState& s, const QString& line);
// A D1 line: fills OV3SwimmerRec and matches the swimmer (whole names and sex); other codes: nothing.
bool LoadOV3AthleteRec(ImportState& s, const QString& line);
bool LoadOV3EventRec(ImportState& s, const QString& line);
bool LoadOV3RelayRec(ImportState& s, const QString& line);
int StrokeFromOV3Code(const QString& letter, int& distance);
int OV3AgeCodeToLoHi(const QString& code);

// True when a D1 line of the file is the current swimmer (or, in family mode, a family member).
bool OV3AthleteCheck(ImportState& s, const QStringList& lines, db::Database& database, ImportWindow& window,
                     const ImportOptions& options);

// Imports the swims of the file's matched swimmers (and, with the option, their splits) in one
// transaction, then ranks them; a failing line or a cancel leaves the database as it was.
ImportOutcome OV3Import(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                        ImportWindow& window, const ImportOptions& options);

} // namespace kvr::import
