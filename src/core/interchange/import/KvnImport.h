#pragma once

#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "core/interchange/import/SdifImport.h"

#include <QByteArray>
#include <QStringList>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The per-swimmer results file (.KVN): a header naming the swimmer and the producer, then result
// lines of 81 characters, each followed by lines of its split times.
namespace kvr::import {

inline constexpr int kKvnLineWidth = 81;

// The header line whole, every later line blank-padded (or cut) to 81 characters so that every
// field can be read; blank lines at the end are dropped.
LineRead readKvnLines(const QByteArray& data);

// True when the header is a well-formed KVN header for the swimmer (or the user agrees to import
// a file whose first name differs); otherwise the user has been told why.
bool RightSwimmer(const QString& header, const CurrentSwimmer& swimmer);

// Imports the result and split lines for the current swimmer in one transaction: meets with their
// calendar rows, meet events, results (the same meet, event and round updated on a second import)
// and splits, then ranks. Cancel or an error leaves the database as it was.
ImportOutcome ImportKVNFile(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                            ImportWindow& window);

} // namespace kvr::import
