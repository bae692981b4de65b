#include "platform/db/Statement.h"

#include "platform/db/DatabaseImpl.h"

#include <QThread>

#include <algorithm>
#include <charconv>
#include <string>

namespace kvr::db {

Statement::Statement(Database& database, const QString& sql) : m_db(database.shared_from_this()), m_sql(sql) {
    // Taken out of the connection's statement cache while in use, and given back afterwards: a pass
    // run again does not prepare its text again, and no cache clean-up finalizes it meanwhile.
    Database::Impl& d = m_db->impl();
    d.ensureOpen();
    auto it = d.cache.find(sql);
    if (it != d.cache.end() && !sqlite3_stmt_busy(*it)) {
        m_stmt = *it;
        d.cache.erase(it);
        return;
    }
    bool owned = false;
    m_stmt = d.prepare(sql, &owned);
    if (!owned) d.cache.remove(sql);
}

Statement::~Statement() {
    Database::Impl& d = m_db->impl();
    if (!d.db) { // a closed connection waits for its last statement before it lets go of the file
        sqlite3_finalize(m_stmt);
        return;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (d.cache.contains(m_sql))
        sqlite3_finalize(m_stmt);
    else
        d.cache.insert(m_sql, m_stmt);
}

Statement& Statement::bind(int index, const QVariant& value) {
    detail::bindValue(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bindText(int index, QByteArrayView utf8) {
    sqlite3_bind_text(m_stmt, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    return *this;
}

Statement& Statement::bindAll(const Params& values) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() != expected) detail::fail(3061, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    for (int i = 0; i < expected; ++i) detail::bindValue(m_stmt, i + 1, values[i]);
    return *this;
}

bool Statement::next() {
    // A closed database leaves the statement behind: using it is refused as for a cursor.
    if (!m_db->isOpen()) detail::failClosed();
    m_db->impl().beforeOtherStatement();
    int rc = sqlite3_step(m_stmt);
    if (m_db->impl().madeGuardFor(rc)) {
        sqlite3_reset(m_stmt);
        rc = sqlite3_step(m_stmt);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(m_stmt);
    m_db->impl().raise(rc, m_sql);
}

void Statement::reset() { sqlite3_reset(m_stmt); }

int Statement::run() {
    sqlite3_reset(m_stmt);
    while (next()) {
    }
    const int changes = sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_changes(m_db->impl().db);
    sqlite3_reset(m_stmt);
    return changes;
}

QVariant Statement::value(int column) const { return detail::columnValue(m_stmt, column); }

namespace {

// The values of updateByRowid, looked up from the SQL functions of the statement. The statement
// visits the rows in row order, so the next row asked for is found by stepping on from the last
// one; any other order falls back to a binary search.
struct RowValues {
    const std::vector<std::pair<qint64, qint64>>* values;
    size_t next = 0; // where the last look-up ended
    const std::pair<qint64, qint64>* find(qint64 rowid) {
        const auto& v = *values;
        if (next > v.size() || (next > 0 && v[next - 1].first >= rowid)) next = 0;
        if (next < v.size() && v[next].first < rowid) {
            if (next + 1 < v.size() && v[next + 1].first >= rowid)
                ++next;
            else
                next = size_t(std::lower_bound(v.begin() + qsizetype(next), v.end(), rowid,
                                               [](const std::pair<qint64, qint64>& p, qint64 r) { return p.first < r; }) -
                              v.begin());
        }
        return next < v.size() && v[next].first == rowid ? &v[next] : nullptr;
    }
};

void rowHasValue(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* rows = static_cast<RowValues*>(sqlite3_user_data(context));
    sqlite3_result_int(context, rows->find(sqlite3_value_int64(argv[0])) != nullptr);
}

void rowValue(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* rows = static_cast<RowValues*>(sqlite3_user_data(context));
    if (const auto* p = rows->find(sqlite3_value_int64(argv[0])))
        sqlite3_result_int64(context, p->second);
    else
        sqlite3_result_null(context);
}

} // namespace

int updateByRowid(Database& database, const QString& table, const QString& column,
                  const std::vector<std::pair<qint64, qint64>>& values, RowsVisited visit) {
    Database::Impl& d = database.impl();
    d.ensureOpen();
    d.beforeOtherStatement();
    if (values.empty()) return 0;
    RowValues rows{&values};
    sqlite3_create_function(d.db, "kvr_row_has", 1, SQLITE_UTF8, &rows, rowHasValue, nullptr, nullptr);
    sqlite3_create_function(d.db, "kvr_row_value", 1, SQLITE_UTF8, &rows, rowValue, nullptr, nullptr);
    // Sought: the rowids as one JSON array, each row found by its key.
    std::string keys;
    if (visit == RowsVisited::Sought) {
        keys.reserve(values.size() * 8 + 2);
        keys += '[';
        char digits[24];
        for (const auto& [rowid, value] : values) {
            keys.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, rowid).ptr - digits));
            keys += ',';
        }
        keys.back() = ']';
    }
    const QString visited = visit == RowsVisited::Sought ? QStringLiteral("rowid IN (SELECT value FROM json_each(?))")
                                                         : QStringLiteral("kvr_row_has(rowid)");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = kvr_row_value(rowid) WHERE %3")
                            .arg(detail::quoteId(table), detail::quoteId(column), visited);
    const auto unregister = [&] {
        sqlite3_create_function(d.db, "kvr_row_has", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
        sqlite3_create_function(d.db, "kvr_row_value", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
    };
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const auto prepareOnce = [&] {
        return sqlite3_prepare_v2(d.db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    };
    int rc = prepareOnce();
    if (d.madeGuardFor(rc)) rc = prepareOnce();
    if (rc == SQLITE_OK && visit == RowsVisited::Sought)
        rc = sqlite3_bind_text(stmt, 1, keys.data(), int(keys.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    const int changes = rc == SQLITE_DONE ? sqlite3_changes(d.db) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        try {
            d.raise(rc, sql); // while the connection still holds the error
        } catch (...) {
            unregister();
            throw;
        }
    }
    unregister();
    return changes;
}

namespace {
// Enough for the passes over the largest tables of a user database (allocated only as used).
constexpr qint64 kBulkCacheKiB = 64 * 1024;
} // namespace

BulkChange::BulkChange(Database& database, const QString& table, const QString& column) : m_db(database) {
    Database::Impl& d = m_db.impl();
    d.ensureOpen();
    if (sqlite3_get_autocommit(d.db)) return; // only inside a transaction: all or nothing
    {
        detail::Stmt s(d, QStringLiteral("PRAGMA cache_size"));
        if (s.step()) m_cacheSize = s.integer(0);
    }
    d.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kBulkCacheKiB));
    m_cacheRaised = true;
    // A running statement keeps SQLite from dropping a b-tree.
    for (sqlite3_stmt* s = sqlite3_next_stmt(d.db, nullptr); s; s = sqlite3_next_stmt(d.db, s))
        if (sqlite3_stmt_busy(s)) return;
    QList<std::pair<QString, QString>> found;
    {
        detail::Stmt s(d, QStringLiteral("SELECT m.name, m.sql FROM pragma_index_list(?) AS il "
                                         "JOIN sqlite_master AS m ON m.type = 'index' AND m.name = il.name "
                                         "WHERE il.\"unique\" = 0 AND m.sql IS NOT NULL AND EXISTS ("
                                         "SELECT 1 FROM pragma_index_info(il.name) AS ii WHERE ii.name = ? COLLATE NOCASE)"));
        s.bind(1, table).bind(2, column);
        while (s.step()) found.append({s.value(0).toString(), s.value(1).toString()});
    }
    for (const auto& [name, sql] : std::as_const(found)) {
        d.exec(QStringLiteral("DROP INDEX ") + detail::quoteId(name));
        m_definitions << sql;
    }
}

namespace {
qint64 pragmaValue(Database::Impl& d, const QString& name) {
    detail::Stmt s(d, QStringLiteral("PRAGMA ") + name);
    return s.step() ? s.integer(0) : 0;
}
} // namespace

LargePass::LargePass(Database& database) : m_db(database) {
    Database::Impl& d = m_db.impl();
    d.ensureOpen();
    m_cacheSize = pragmaValue(d, QStringLiteral("cache_size"));
    d.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kBulkCacheKiB));
    m_raised = true;
}

LargePass::~LargePass() {
    if (!m_raised) return;
    try {
        m_db.impl().exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_cacheSize));
    } catch (...) {
    }
}

BulkChange::~BulkChange() {
    try {
        finish();
    } catch (...) {
    }
}

namespace {

// While the indexes are built again: the engine's sorter hands its runs of keys to worker threads
// and merges them, instead of sorting every key on the connection's thread. The sorter cuts its
// runs at the connection's cache size, so the cache is made small for the build, and its spilling
// is turned off so that the pages the change has dirtied stay in memory until the commit. All
// three settings come back afterwards.
class ParallelIndexBuild {
public:
    explicit ParallelIndexBuild(Database::Impl& d) : m_d(d) {
        const int workers = std::min(kMaxSorterWorkers, QThread::idealThreadCount() - 1);
        if (workers < 1) return;
        // With spilling off every page the transaction dirties stays in memory: only for a file the
        // bulk cache could hold whole anyway.
        const qint64 fileKiB =
            pragmaValue(d, QStringLiteral("page_count")) * pragmaValue(d, QStringLiteral("page_size")) / 1024;
        if (fileKiB > kBulkCacheKiB) return;
        m_threads = pragmaValue(d, QStringLiteral("threads"));
        m_cacheSize = pragmaValue(d, QStringLiteral("cache_size"));
        m_spill = pragmaValue(d, QStringLiteral("cache_spill")) != 0;
        m_active = true;
        d.exec(QStringLiteral("PRAGMA cache_spill = OFF; PRAGMA cache_size = -%1; PRAGMA threads = %2")
                   .arg(kRunKiB)
                   .arg(workers));
    }
    ~ParallelIndexBuild() {
        if (!m_active) return;
        try {
            m_d.exec(QStringLiteral("PRAGMA threads = %1; PRAGMA cache_size = %2; PRAGMA cache_spill = %3")
                         .arg(m_threads)
                         .arg(m_cacheSize)
                         .arg(m_spill ? QStringLiteral("ON") : QStringLiteral("OFF")));
        } catch (...) {
        }
    }
    ParallelIndexBuild(const ParallelIndexBuild&) = delete;
    ParallelIndexBuild& operator=(const ParallelIndexBuild&) = delete;

private:
    static constexpr int kMaxSorterWorkers = 4;
    static constexpr int kRunKiB = 1024; // the sorter's smallest run (250 pages) is no smaller
    Database::Impl& m_d;
    qint64 m_threads = 0, m_cacheSize = 0;
    bool m_spill = true, m_active = false;
};

} // namespace

void BulkChange::finish() {
    Database::Impl& d = m_db.impl();
    const QStringList definitions = std::exchange(m_definitions, {});
    if (!definitions.isEmpty()) {
        const ParallelIndexBuild parallel(d);
        for (const QString& sql : definitions) d.exec(sql);
    }
    if (std::exchange(m_cacheRaised, false)) d.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_cacheSize));
}
} // namespace kvr::db
