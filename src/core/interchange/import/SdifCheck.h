#pragma once

#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"

#include <QStringList>

namespace kvr::import {

// Loads and tests the header line of an SDIF or PX2 file (px2: the reader found check values);
// false with gImportProblem set when the file is refused.
bool AcceptSdifHeader(ImportState& s, const QStringList& lines, bool px2, bool forReports);

// Certifies the lines of an SDIF or PX2 file (header at index 0, already loaded and validated):
// every line up to the Z0 (or the end of the file) is loaded and, in a plain SDIF file, tested
// field by field; the record kinds are counted; an .SD3 file needs a D3 before its second D0;
// in import mode the file must hold a D0 of the swimmer (or a family member). True when the caller
// may go on; otherwise the user has been told why (the text is also in gImportProblem's message).
bool SDIFCheck(ImportState& s, const QStringList& lines, bool forReports, ImportWindow& window);

// Tells the user that the file holds no results of the chosen swimmer, and names the other swimmers of
// that last name the file holds.
void TellNoResults(const ImportState& s);

// The message of a line that stops a pass: its number, its two halves and the problem.
QString problemLineText(const QString& lead, const QString& lineLabel, int lineNumber, const QString& line,
                        const QString& problem);

// Sets the report title from the maker's sub-code; true for an entries file (sub-code "41").
bool SetReportTitles(ImportState& s);

} // namespace kvr::import
