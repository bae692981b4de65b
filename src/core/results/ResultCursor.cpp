/*
 * Opens the session's RESULT cursor on first use and hands the same one to later callers.
 */
#include "core/results/ResultCursor.h"

#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"

namespace kvr::results {

db::TableCursor& resultCursor(Session& s) {
    // A cursor already held is returned without looking at gDB.
    if (!s.gRsResult)
        s.gRsResult =
            std::make_shared<db::TableCursor>(schema::require(s.gDB).openTable(QStringLiteral("RESULT")));
    return *s.gRsResult;
}

} // namespace kvr::results
