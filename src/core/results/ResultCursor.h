#pragma once

namespace kvr::db {
class TableCursor;
}

namespace kvr::results {

// The shared table cursor on RESULT (session gRsResult), opened on gDB when no window has opened
// it yet. Its current index is whatever its last user set.
db::TableCursor& resultCursor();

} // namespace kvr::results
