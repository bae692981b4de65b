#pragma once

namespace kvr {
struct Session;
}
namespace kvr::db {
class TableCursor;
}

namespace kvr::results {

// The shared table cursor on RESULT (the session's gRsResult), opened on its gDB when no window has opened
// it yet. Its current index is whatever its last user set.
db::TableCursor& resultCursor(Session& session);

} // namespace kvr::results
