#pragma once

#include "core/meets/MeetsCommon.h"

#include <QString>

namespace kvr {
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The copy of another meet's events (and entries) into the current meet.
namespace kvr::meets {

struct CopyEventsOptions {
    int events = 0;  // 0 "Entry Events", 1 "Results Events", 2 "Both"
    int kinds = 0;   // 0 "All Events", 1 "Individual Events Only", 2 "Relay Events Only"
    bool includeEntries = false; // "Also Copy Entries " (entry events only)
};

// What a copy did: ok with the counts to show (-1 where nothing of that kind was copied), or the
// refusal message (empty after a declined question or an error already reported).
struct CopyEventsResult {
    bool ok = false;
    QString message;
    int entryEventsCopied = -1;
    int entriesCopied = -1;
    int resultEventsCopied = -1;
};

// Copies the events of meet `source` into meet `current`. Every check (the meets, the existing
// entries and results, the source's events) is made before anything is deleted; replacing
// existing events asks first; the deletions and copies run in one transaction, so a failure
// (reported through the error handler) leaves the meet as it was. "Both" copies the entry events
// and then those into result events, with the same checks as a copy of result events.
CopyEventsResult CopyEvents(db::Database& database, Prompt& prompt, qint32 current, qint32 source,
                            const CopyEventsOptions& options);

} // namespace kvr::meets
