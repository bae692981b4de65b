#pragma once

#include "platform/db/Database.h"
#include "platform/db/DatabaseImpl.h"

#include <QStringList>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace kvrtest {

// Counts the statements a database runs while it lives.
class StatementCount {
public:
    explicit StatementCount(kvr::db::Database& database) : m_db(database.impl().db) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCount::counted, this);
    }
    ~StatementCount() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    int count = 0;
    QStringList texts; // the statements run, for a failure's message
    // The statements run with their values in place (those a trigger runs are part of its statement's).
    std::vector<std::string> withValues;

private:
    static int counted(unsigned, void* self, void* statement, void* sql) {
        auto* me = static_cast<StatementCount*>(self);
        ++me->count;
        me->texts << QString::fromUtf8(static_cast<const char*>(sql));
        if (std::strncmp(static_cast<const char*>(sql), "--", 2) != 0) {
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            me->withValues.emplace_back(expanded ? expanded : static_cast<const char*>(sql));
            sqlite3_free(expanded);
        }
        return 0;
    }
    sqlite3* m_db;
};

} // namespace kvrtest
