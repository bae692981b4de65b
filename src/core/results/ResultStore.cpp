/*
 * Answers whether MEET has rows with an EXISTS query, which can stop at the first.
 */
#include "core/results/ResultStore.h"

#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"

namespace kvr::results {

bool HasMeets(db::Database& database) {
    schema::require(database);
    return database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM MEET)")).toBool();
}

} // namespace kvr::results
