#pragma once

#include "platform/db/TableCursor.h"

namespace kvr {
struct Session;
}

// The one OPTIONS row of the open user database, for the option windows that edit it.
namespace kvr::sessions {

// A table cursor on OPTIONS at its first row. An empty table first gets the row of defaults
// (GetOptions). Throws 91 without an open database, 3021 when no row could be written.
db::TableCursor OpenOptionsRow(Session& s);

// What saving an option window's values did: written; refused or not written (the window stays
// open with the user's entries); or the user chose to leave at an error (the window closes).
enum class OptionsSave { Saved, Refused, Left };

} // namespace kvr::sessions
