#include "platform/db/Database.h"

#include "platform/db/DatabaseImpl.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvr::db {

using detail::fail;
using detail::quoteId;
using detail::Stmt;

namespace {

// --- Locks between processes ---
// One lock descriptor per file and process: flock() on the database file itself, shared or exclusive.
// This process may open the file any number of times; another process is kept out while one of
// our handles holds it exclusively. The descriptor is closed only after the last of our SQLite
// connections to the file has closed, so SQLite's own record locks are never dropped by it.
struct LockEntry {
    int fd = -1;
    int exclusive = 0;
    int shared = 0;
};

// Both are never destroyed: a database closed during static clean-up (by an object destroyed after
// them) still finds its lock.
QMutex& lockMutex() {
    static QMutex* m = new QMutex;
    return *m;
}

QHash<QString, LockEntry>& lockRegistry() {
    static auto* r = new QHash<QString, LockEntry>;
    return *r;
}

[[noreturn]] void failInUse(const QString& path) {
    fail(err::CannotOpenExclusive, QStringLiteral("Could not use '%1'; file already in use.").arg(path));
}

[[noreturn]] void failNotFound(const QString& path) {
    fail(3024, QStringLiteral("Could not find file '%1'.").arg(path));
}

[[noreturn]] void failUnrecognised(const QString& path) {
    fail(err::UnrecognisedDatabase,
         QStringLiteral("Cannot open database '%1'. It may not be a database that your application recognizes, or "
                        "the file may be corrupt.")
             .arg(path));
}

[[noreturn]] void failNoPermission(const QString& path) {
    fail(3051,
         QStringLiteral("The database engine cannot open the file '%1'. It is already opened exclusively by another "
                        "user, or you need permission to view its data.")
             .arg(path));
}

// fd: a descriptor just created for a new file (taken over), or -1 to open one. Returns the lock's
// descriptor, open until the last of this process's handles to the file lets go of it.
int acquireLock(const QString& key, const QString& path, OpenMode mode, int fd = -1) {
    QMutexLocker locker(&lockMutex());
    auto& registry = lockRegistry();
    auto it = registry.find(key);
    if (it == registry.end()) {
        if (fd < 0) fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) failNotFound(path);
            failNoPermission(path);
        }
        if (::flock(fd, (mode == OpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            failInUse(path);
        }
        it = registry.insert(key, LockEntry{fd, 0, 0});
    } else {
        if (fd >= 0) ::close(fd);
        if (mode == OpenMode::Exclusive && it->exclusive == 0) {
            if (::flock(it->fd, LOCK_EX | LOCK_NB) != 0) {
                // A failed conversion may drop the shared lock: take it again.
                ::flock(it->fd, LOCK_SH | LOCK_NB);
                failInUse(path);
            }
        }
    }
    if (mode == OpenMode::Exclusive)
        ++it->exclusive;
    else
        ++it->shared;
    return it->fd;
}

void releaseLock(const QString& key, OpenMode mode) {
    QMutexLocker locker(&lockMutex());
    auto& registry = lockRegistry();
    auto it = registry.find(key);
    if (it == registry.end()) return;
    if (mode == OpenMode::Exclusive) {
        --it->exclusive;
        if (it->exclusive == 0 && it->shared > 0) ::flock(it->fd, LOCK_SH | LOCK_NB);
    } else {
        --it->shared;
    }
    if (it->exclusive <= 0 && it->shared <= 0) {
        ::close(it->fd);
        registry.erase(it);
    }
}

// The table a statement writes to: INSERT INTO t, UPDATE t, DELETE FROM t.
QString targetTable(const QString& sql, QString* verb) {
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*(INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM|DROP\s+TABLE(?:\s+IF\s+EXISTS)?)\s+(?:"((?:[^"]|"")+)"|\[([^\]]+)\]|`([^`]+)`|([\w$]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch()) {
        if (verb) *verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        return {};
    }
    if (verb) *verb = m.captured(1).section(QLatin1Char(' '), 0, 0).toUpper();
    for (int i = 2; i <= 5; ++i)
        if (m.capturedStart(i) >= 0) {
            QString name = m.captured(i);
            if (i == 2) name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            return name;
        }
    return {};
}

const char* const MetadataSql = R"(
CREATE TABLE _kvr_fields(tbl TEXT NOT NULL COLLATE NOCASE, fld TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL,
  size INTEGER NOT NULL DEFAULT 0, autoinc INTEGER NOT NULL DEFAULT 0, required INTEGER NOT NULL DEFAULT 0,
  azl INTEGER NOT NULL DEFAULT 0, dflt, PRIMARY KEY(tbl, fld));
CREATE TABLE _kvr_indexes(tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, sqlname TEXT NOT NULL,
  isprimary INTEGER NOT NULL DEFAULT 0, ignorenulls INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(tbl, name));
CREATE TABLE _kvr_autonum(tbl TEXT NOT NULL COLLATE NOCASE, fld TEXT NOT NULL COLLATE NOCASE,
  last INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(tbl, fld));
CREATE TABLE _kvr_relations(name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT NULL COLLATE NOCASE,
  ftbl TEXT NOT NULL COLLATE NOCASE, fields TEXT NOT NULL, cascade_delete INTEGER NOT NULL DEFAULT 0,
  cascade_update INTEGER NOT NULL DEFAULT 0);
)";

constexpr int kConnectionCacheKiB = 32 * 1024;

// Connects to the file and checks that it is one of ours; the lock is already held.
// known: a file this program found complete before and unchanged since, which is not read here:
// its tables are read, and its settings made, before its first statement.
void connect(Database::Impl& d, bool create, bool known = false) {
    // The engine keeps no allocation statistics (nothing reads them): each allocation then takes
    // no lock. Its page cache takes memory page by page as pages are read, not twenty pages' worth
    // at each connection's first read. Only possible before the library's first use; later it is
    // refused and harmless.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    Q_UNUSED(configured);
    // A connection is used by one thread at a time (its Database object's): no lock per call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(d.path).constData(), &d.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (rc == SQLITE_CANTOPEN) failNoPermission(d.path);
        failUnrecognised(d.path);
    }
    sqlite3_extended_result_codes(d.db, 1);
    // Every end of a transaction lets go of the autonumber counters held inside it.
    sqlite3_commit_hook(
        d.db,
        [](void* impl) {
            auto* i = static_cast<Database::Impl*>(impl);
            ++i->transactionSerial;
            i->suspendAfter = 256;
            i->guardInTransaction = false;
            i->committed();
            return 0;
        },
        &d);
    sqlite3_rollback_hook(
        d.db,
        [](void* impl) {
            auto* i = static_cast<Database::Impl*>(impl);
            ++i->transactionSerial;
            i->changedTables.clear();
            i->lastChanged.clear();
            i->pendingNumbers.clear();
            i->suspendedTriggers.clear(); // the rollback has put them back
            i->suspendedNames.clear();
            i->suspendAfter = 256;
            // The schema version goes back with the rollback and may be reached again by other tables.
            i->namesSchemaVersion = -1;
            i->infoSchemaVersion = -1;
            // A guard made inside the transaction went with it: the next write makes it again.
            using Guard = Database::Impl::Guard;
            if (i->guard == Guard::Made && i->guardInTransaction) i->guard = Guard::Waiting;
            i->guardInTransaction = false;
        },
        &d);
    sqlite3_busy_timeout(d.db, 3000);
    if (create) {
        d.exec(QStringLiteral("PRAGMA application_id = %1;").arg(detail::ApplicationId));
        d.exec(QStringLiteral("BEGIN;") + QString::fromLatin1(MetadataSql) + QStringLiteral("COMMIT;"));
    } else if (!known) {
        try {
            Stmt s(d, QStringLiteral("PRAGMA application_id"));
            if (!s.step() || s.integer(0) != detail::ApplicationId) failUnrecognised(d.path);
        } catch (const kvr::Error& e) {
            if (e.number() == err::UnrecognisedDatabase) throw;
            failUnrecognised(d.path);
        }
        try {
            Stmt s(d, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '\\_kvr\\_%' ESCAPE '\\'"));
            if (!s.step() || s.integer(0) < 4) failUnrecognised(d.path);
        } catch (const kvr::Error&) {
            failUnrecognised(d.path);
        }
    }
    // A page cache that holds a family's whole results table (pages are allocated only as used):
    // the swims of one run lie scattered over the table, and each page read again from the file
    // costs a system call.
    d.setupPending = true;
    if (!known) d.completeSetup();
}

} // namespace

// --- Impl ---

Database::Impl::~Impl() { closeConnection(); }

void Database::Impl::closeConnection() {
    if (db) {
        for (sqlite3_stmt* s : std::as_const(cache)) sqlite3_finalize(s);
        cache.clear();
        infoCache.clear();
        namesCache.clear();
        namesSchemaVersion = -1;
        sqlite3_close_v2(db);
        db = nullptr;
    }
    headerFd = -1;
    if (!lockKey.isEmpty()) {
        releaseLock(lockKey, mode);
        lockKey.clear();
    }
    transDepth = 0;
}

void Database::Impl::ensureOpen() const {
    if (!db) detail::failClosed();
}

sqlite3_stmt* Database::Impl::prepare(const QString& sql, bool* owned, bool* multi) {
    ensureOpen();
    beforeOtherStatement();
    auto it = cache.constFind(sql);
    if (it != cache.constEnd() && !sqlite3_stmt_busy(*it)) {
        *owned = false;
        return *it;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const auto prepareOnce = [&] {
        return sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                  &stmt, &tail);
    };
    int rc = prepareOnce();
    if (madeGuardFor(rc)) {
        rc = prepareOnce();
        it = cache.constFind(sql); // the making used the cache
    }
    if (rc != SQLITE_OK) raise(rc, sql);
    const bool trailing = tail && !QByteArray(tail).trimmed().isEmpty();
    if (!stmt || trailing) {
        sqlite3_finalize(stmt);
        if (multi && trailing) {
            *multi = true;
            return nullptr;
        }
        fail(err::SyntaxError, QStringLiteral("Syntax error in query expression '%1'.").arg(sql));
    }
    if (it == cache.constEnd()) {
        if (cache.size() >= 400) {
            for (auto c = cache.begin(); c != cache.end();) {
                if (!sqlite3_stmt_busy(*c)) {
                    sqlite3_finalize(*c);
                    c = cache.erase(c);
                } else {
                    ++c;
                }
            }
        }
        cache.insert(sql, stmt);
        *owned = false;
    } else {
        *owned = true;
    }
    return stmt;
}

void Database::Impl::raise(int rc, const QString& sql) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (transDepth > 0 && db && sqlite3_get_autocommit(db)) transDepth = 0;

    QString verb;
    const QString target = targetTable(sql, &verb);
    const auto relatedTable = [&](const char* column, const char* by) -> QString {
        try {
            Stmt s(*this, QStringLiteral("SELECT %1 FROM _kvr_relations WHERE %2 = ? LIMIT 1")
                              .arg(QLatin1String(column), QLatin1String(by)));
            s.bind(1, target);
            if (s.step()) return s.value(0).toString();
        } catch (const kvr::Error&) {
        }
        return {};
    };

    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        fail(err::DuplicateKey,
             QStringLiteral("The changes you requested to the table were not successful because they would create "
                            "duplicate values in the index, primary key, or relationship. Change the data in the field "
                            "or fields that contain duplicate data, remove the index, or redefine the index to permit "
                            "duplicate entries and try again."));
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString field = msg.section(QStringLiteral(": "), 1);
        fail(err::RequiredField, QStringLiteral("The field '%1' cannot contain a Null value because the Required "
                                                "property for this field is set to True. Enter a value in this field.")
                                     .arg(field));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        static const QRegularExpression re(QStringLiteral(R"(kvr(\d+):(.*)$)"));
        const QRegularExpressionMatch m = re.match(msg);
        if (m.hasMatch()) {
            const int number = m.captured(1).toInt();
            const QString field = target.isEmpty() ? m.captured(2) : target + QLatin1Char('.') + m.captured(2);
            switch (number) {
            case err::FieldTooSmall:
                fail(number, QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                            "add. Try inserting or pasting less data."));
            case err::ZeroLengthNotAllowed:
                fail(number, QStringLiteral("Field '%1' cannot be a zero-length string.").arg(field));
            case 3349:
                fail(number, QStringLiteral("Numeric field overflow."));
            case err::DataTypeConversion:
                fail(number, QStringLiteral("Data type conversion error."));
            case 3058:
                fail(number, QStringLiteral("Index or primary key cannot contain a Null value."));
            default:
                fail(number, msg);
            }
        }
        fail(err::GeneralDatabase, msg);
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        bool childSide = verb == u"INSERT" || verb == u"REPLACE";
        if (verb == u"UPDATE") childSide = !relatedTable("tbl", "ftbl").isEmpty();
        if (childSide)
            fail(err::IntegrityViolation, QStringLiteral("You cannot add or change a record because a related record "
                                                         "is required in table '%1'.")
                                              .arg(relatedTable("tbl", "ftbl")));
        fail(3200, QStringLiteral("The record cannot be deleted or changed because table '%1' includes related "
                                  "records.")
                       .arg(relatedTable("ftbl", "tbl")));
    }
    case SQLITE_CONSTRAINT_TRIGGER: {
        // A trigger of ours refuses a row with "kvr<number>:<text>": that error and text.
        static const QRegularExpression own(QStringLiteral(R"(^kvr(\d+):(.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = own.match(msg);
        if (m.hasMatch()) fail(m.captured(1).toInt(), m.captured(2));
        break;
    }
    default:
        break;
    }

    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        fail(err::GeneralDatabase, msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(3218, QStringLiteral("Could not update; currently locked."));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        failUnrecognised(path);
    case SQLITE_READONLY:
        fail(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_FULL:
        fail(3026, QStringLiteral("Not enough space on disk."));
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table: "))) {
            QString name = msg.mid(15);
            if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
            fail(err::TableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                    "Make sure it exists and that its name is spelled correctly.")
                                         .arg(name));
        }
        if (msg.startsWith(QLatin1String("no such column: ")))
            fail(3061, QStringLiteral("Too few parameters. Expected 1. (%1)").arg(msg));
        if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("near \"")) ||
            msg.startsWith(QLatin1String("unrecognized token")) || msg.startsWith(QLatin1String("incomplete input")))
            fail(err::SyntaxError, QStringLiteral("Syntax error in query expression '%1'. (%2)").arg(sql, msg));
        fail(err::GeneralDatabase, msg);
    default:
        fail(err::GeneralDatabase, msg);
    }
}

void Database::Impl::exec(const QString& sql) {
    ensureOpen();
    beforeOtherStatement();
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
    // Only single statements write guarded rows here: the refused one is the first that ran.
    if (madeGuardFor(rc)) rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raise(rc, sql);
}

void Database::Impl::completeSetup() {
    setupPending = false;
    // The cache size reads the file's tables.
    exec(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA cache_size = -%1;").arg(kConnectionCacheKiB));
}

int Database::Impl::schemaVersion() {
    // Outside a transaction the file holds the committed schema version (at byte 40 of its header):
    // one read of it spares a statement that takes and lets go of the file lock. Inside one, the
    // statement also sees the transaction's own changes.
    if (headerFd >= 0 && sqlite3_get_autocommit(db)) {
        unsigned char bytes[4];
        if (::pread(headerFd, bytes, sizeof bytes, 40) == static_cast<ssize_t>(sizeof bytes))
            return static_cast<int>(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 |
                                    quint32(bytes[3]));
    }
    return storedSchemaVersion();
}

std::pair<qint64, qint64> Database::changeStamp() const {
    Impl& d = *m_impl;
    d.ensureOpen();
    const qint64 changes = sqlite3_total_changes64(d.db);
    // Outside a transaction the header's change counter (byte 24) moves at every commit of any
    // connection; inside one, the rows changed so far tell what this connection did.
    if (d.headerFd >= 0 && sqlite3_get_autocommit(d.db)) {
        unsigned char bytes[4];
        if (::pread(d.headerFd, bytes, sizeof bytes, 24) == static_cast<ssize_t>(sizeof bytes))
            return {changes, qint64(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 |
                                    quint32(bytes[3]))};
    }
    Stmt s(d, QStringLiteral("PRAGMA data_version"));
    return {changes, s.step() ? s.integer(0) : -1};
}

int Database::Impl::storedSchemaVersion() {
    Stmt s(*this, QStringLiteral("PRAGMA schema_version"));
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

Database::Impl::ReadScope::ReadScope(Impl& impl) : m_impl(impl), m_began(sqlite3_get_autocommit(impl.db) != 0) {
    if (m_began) m_impl.exec(QStringLiteral("BEGIN"));
}

Database::Impl::ReadScope::~ReadScope() {
    // Nothing was written: a commit only lets go of the lock, and leaves statements still being
    // stepped by the caller running.
    if (m_began && !sqlite3_get_autocommit(m_impl.db) &&
        sqlite3_exec(m_impl.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_impl.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Impl::invalidateInfo() {
    infoCache.clear();
    infoSchemaVersion = -1;
    namesCache.clear();
    namesSchemaVersion = -1;
}

std::shared_ptr<const detail::TableInfo> Database::Impl::findTable(const QString& table) {
    ensureOpen();
    const int version = schemaVersion();
    if (version != infoSchemaVersion) {
        infoCache.clear();
        infoSchemaVersion = version;
    }
    const QString key = table.toLower();
    auto it = infoCache.constFind(key);
    if (it != infoCache.constEnd()) return *it;
    // The table is read under one lock, with the schema version it belongs to.
    const ReadScope reading(*this);
    if (reading.began()) {
        const int current = storedSchemaVersion();
        if (current != infoSchemaVersion) {
            infoCache.clear();
            infoSchemaVersion = current;
        }
    }
    QString stored;
    {
        Stmt s(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        s.bind(1, table);
        if (!s.step()) return nullptr;
        stored = s.value(0).toString();
    }
    auto info = std::make_shared<const detail::TableInfo>(loadTable(stored));
    infoCache.insert(key, info);
    return info;
}

std::shared_ptr<const detail::TableInfo> Database::Impl::table(const QString& table, int missingError) {
    auto info = findTable(table);
    if (!info) {
        if (missingError == err::TableNotFound)
            fail(err::TableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                    "Make sure it exists and that its name is spelled correctly.")
                                         .arg(table));
        fail(missingError, QStringLiteral("Item not found in this collection."));
    }
    return info;
}

QVariant Database::Impl::typedColumn(sqlite3_stmt* stmt, int column, const QVariant& stored) {
    const char* table = sqlite3_column_table_name(stmt, column);
    const char* origin = sqlite3_column_origin_name(stmt, column);
    if (table && origin) {
        const QString name = QString::fromUtf8(table);
        if (!name.startsWith(QLatin1String("_kvr")) && !name.startsWith(QLatin1String("sqlite_"))) {
            if (auto info = findTable(name)) {
                const int ord = info->ordinal(QString::fromUtf8(origin));
                if (ord >= 0) return detail::typedValue(stored, info->fields[ord].type);
            }
        }
    }
    if (stored.typeId() == QMetaType::LongLong) {
        const qint64 v = stored.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    return stored;
}

void Database::Impl::tableChanged(const char* table) {
    // A run of rows of one table costs a compare each; the layer's own tables are not the caller's.
    if (lastChanged == table) return;
    lastChanged = table;
    if (std::strncmp(table, "_kvr_", 5) == 0 || std::strncmp(table, "sqlite_", 7) == 0) return;
    changedTables.insert(QString::fromUtf8(table));
}

void Database::Impl::committed() {
    lastChanged.clear();
    if (changedTables.isEmpty()) return;
    const QStringList tables(changedTables.cbegin(), changedTables.cend());
    changedTables.clear();
    if (commitListener) commitListener(tables);
}

void Database::setCommitListener(CommitListener listener) {
    Impl& d = *m_impl;
    d.ensureOpen();
    d.commitListener = std::move(listener);
    d.changedTables.clear();
    d.lastChanged.clear();
    d.installAuthorizer();
    if (!d.commitListener) {
        sqlite3_update_hook(d.db, nullptr, nullptr);
        return;
    }
    sqlite3_update_hook(
        d.db,
        [](void* impl, int, const char* database, const char* table, sqlite3_int64) {
            if (std::strcmp(database, "main") == 0) static_cast<Impl*>(impl)->tableChanged(table);
        },
        &d);
    // Statements prepared before were made without the authoriser (those in use read rows).
    for (auto c = d.cache.begin(); c != d.cache.end();) {
        if (sqlite3_stmt_busy(*c)) {
            ++c;
            continue;
        }
        sqlite3_finalize(*c);
        c = d.cache.erase(c);
    }
}

namespace {
int authorize(void* impl, int action, const char* table, const char*, const char* database, const char*) {
    auto* i = static_cast<Database::Impl*>(impl);
    // A write of a guarded table while the guard waits: refused, to be prepared again once it is made.
    if (i->guard == Database::Impl::Guard::Waiting && (action == SQLITE_INSERT || action == SQLITE_UPDATE) && table &&
        database && std::strcmp(database, "main") == 0 && i->guardTables.contains(QByteArray(table).toLower())) {
        i->guardWanted = true;
        return SQLITE_DENY;
    }
    if (!i->commitListener) return SQLITE_OK;
    // A delete of every row may empty the table at once, which tells no row: deleting them one by
    // one is what the engine does when its authoriser asks to ignore the delete.
    // The engine asks about deletes of its own tables (a dropped object's schema row) and of a table
    // being dropped too: those go on as asked.
    if (action == SQLITE_DROP_TABLE || action == SQLITE_DROP_VIEW) {
        i->droppedTable = table;
        return SQLITE_OK;
    }
    if (action != SQLITE_DELETE || !table || std::strncmp(table, "sqlite_", 7) == 0) return SQLITE_OK;
    if (i->droppedTable == table) {
        i->droppedTable.clear();
        return SQLITE_OK;
    }
    return SQLITE_IGNORE;
}
} // namespace

void Database::Impl::installAuthorizer() {
    // Setting it has the engine prepare every statement again before its next step.
    const bool wanted = commitListener || guard != Guard::None;
    sqlite3_set_authorizer(db, wanted ? authorize : nullptr, this);
}

bool Database::Impl::madeGuardFor(int rc) {
    if (rc != SQLITE_AUTH || !std::exchange(guardWanted, false) || guard != Guard::Waiting) return false;
    guard = Guard::Making;
    try {
        makeGuard();
    } catch (...) {
        guard = Guard::Waiting;
        throw;
    }
    guard = Guard::Made;
    ++guardsMade;
    guardInTransaction = !sqlite3_get_autocommit(db);
    return true;
}

void Database::guardWrites(const QStringList& tables, std::function<void()> make) {
    Impl& d = *m_impl;
    d.ensureOpen();
    d.guardTables.clear();
    for (const QString& table : tables) d.guardTables.insert(table.toLower().toUtf8());
    d.makeGuard = std::move(make);
    d.guard = d.makeGuard ? Impl::Guard::Waiting : Impl::Guard::None;
    d.guardWanted = false;
    d.guardInTransaction = false;
    d.installAuthorizer();
}

quint64 Database::Impl::changeStamp() {
    unsigned int version = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (static_cast<quint64>(version) << 40) ^ static_cast<quint64>(sqlite3_total_changes64(db));
}

// --- Stmt ---

namespace detail {

Stmt::Stmt(Database::Impl& impl, const QString& sql) : m_impl(impl), m_sql(sql) {
    m_stmt = impl.prepare(sql, &m_owned);
}

Stmt::~Stmt() {
    if (m_owned) {
        sqlite3_finalize(m_stmt);
    } else if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

Stmt& Stmt::bind(int index, const QVariant& value) {
    bindValue(m_stmt, index, value);
    return *this;
}

Stmt& Stmt::bindAll(const QVariantList& values) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() != expected)
        fail(3061, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    for (int i = 0; i < expected; ++i) bindValue(m_stmt, i + 1, values[i]);
    return *this;
}

bool Stmt::step() {
    int rc = sqlite3_step(m_stmt);
    if (m_impl.madeGuardFor(rc)) {
        sqlite3_reset(m_stmt);
        rc = sqlite3_step(m_stmt);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    m_impl.raise(rc, m_sql);
}

int Stmt::columnCount() const { return sqlite3_column_count(m_stmt); }
QVariant Stmt::value(int column) const { return columnValue(m_stmt, column); }
qint64 Stmt::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

} // namespace detail

// --- Database ---

Database::Database(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Database::~Database() {
    if (m_impl) {
        if (m_impl->db && m_impl->transDepth > 0) sqlite3_exec(m_impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_impl->closeConnection();
    }
}

std::shared_ptr<Database> Database::create(const QString& path) {
    if (path.isEmpty()) fail(3044, QStringLiteral("'%1' isn't a valid path.").arg(path));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) fail(3204, QStringLiteral("Database already exists."));
        if (errno == ENOENT || errno == ENOTDIR) fail(3044, QStringLiteral("'%1' isn't a valid path.").arg(path));
        failNoPermission(path);
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = OpenMode::Exclusive;
    impl->lockKey = QFileInfo(path).canonicalFilePath();
    try {
        impl->headerFd = acquireLock(impl->lockKey, path, OpenMode::Exclusive, fd);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    try {
        connect(*impl, true);
    } catch (...) {
        impl->closeConnection();
        QFile::remove(path);
        throw;
    }
    return std::shared_ptr<Database>(new Database(std::move(impl)));
}

std::shared_ptr<Database> Database::open(const QString& path, OpenMode mode) { return openFile(path, mode, false); }

std::shared_ptr<Database> Database::openKnown(const QString& path) {
    return openFile(path, OpenMode::Exclusive, true);
}

std::shared_ptr<Database> Database::openFile(const QString& path, OpenMode mode, bool known) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) failNotFound(path);
    if (!info.isFile()) failUnrecognised(path);
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = mode;
    const QString key = info.canonicalFilePath();
    impl->headerFd = acquireLock(key, path, mode);
    impl->lockKey = key;
    try {
        connect(*impl, false, known);
    } catch (...) {
        impl->closeConnection();
        throw;
    }
    return std::shared_ptr<Database>(new Database(std::move(impl)));
}

void Database::close() {
    if (m_impl->db && m_impl->transDepth > 0) sqlite3_exec(m_impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_impl->closeConnection();
}

bool Database::isOpen() const { return m_impl->db != nullptr; }
QString Database::path() const { return m_impl->path; }

int Database::execute(const QString& sql, const Params& params) {
    Impl& d = *m_impl;
    d.ensureOpen();
    bool owned = false;
    bool multi = false;
    sqlite3_stmt* first = d.prepare(sql, &owned, &multi);
    if (!multi) {
        if (owned) sqlite3_finalize(first);
        Stmt s(d, sql);
        s.bindAll(params);
        while (s.step()) {
        }
        return sqlite3_stmt_readonly(s.handle()) ? 0 : sqlite3_changes(d.db);
    }
    // Several statements: the parameters are taken in order.
    const QByteArray utf8 = sql.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    int next = 0;
    int changes = 0;
    while (p < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(d.db, p, static_cast<int>(end - p), &stmt, &tail);
        if (d.madeGuardFor(rc)) rc = sqlite3_prepare_v2(d.db, p, static_cast<int>(end - p), &stmt, &tail);
        const QString part = QString::fromUtf8(p, static_cast<int>((tail ? tail : end) - p));
        if (rc != SQLITE_OK) d.raise(rc, part);
        p = tail ? tail : end;
        if (!stmt) continue;
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        const int count = sqlite3_bind_parameter_count(stmt);
        if (next + count > params.size())
            fail(3061, QStringLiteral("Too few parameters. Expected %1.").arg(next + count - params.size()));
        for (int i = 0; i < count; ++i) detail::bindValue(stmt, i + 1, params[next + i]);
        next += count;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) d.raise(rc, part);
        if (!sqlite3_stmt_readonly(stmt)) changes += sqlite3_changes(d.db);
    }
    if (next != params.size()) fail(3061, QStringLiteral("Too many parameters for the statement."));
    return changes;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Impl& d = *m_impl;
    Stmt s(d, sql);
    s.bindAll(params);
    if (!s.step() || s.columnCount() == 0) return {};
    return d.typedColumn(s.handle(), 0, s.value(0));
}

RowSet Database::openRowSet(const QString& sql, const Params& params) {
    m_impl->ensureOpen();
    return RowSet(shared_from_this(), sql, params);
}

TableCursor Database::openTable(const QString& table) {
    m_impl->ensureOpen();
    return TableCursor(shared_from_this(), table);
}

// --- Transactions ---

void Database::beginTrans() {
    Impl& d = *m_impl;
    d.ensureOpen();
    if (d.transDepth == 0) d.exec(QStringLiteral("BEGIN"));
    ++d.transDepth;
}

void Database::commitTrans() {
    Impl& d = *m_impl;
    d.ensureOpen();
    if (d.transDepth == 0)
        fail(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a "
                                  "transaction."));
    if (d.transDepth == 1) d.exec(QStringLiteral("COMMIT"));
    --d.transDepth;
}

void Database::rollback() {
    Impl& d = *m_impl;
    d.ensureOpen();
    if (d.transDepth == 0)
        fail(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a "
                                  "transaction."));
    d.transDepth = 0;
    // Nothing to store or put back: the rollback undoes it all.
    d.pendingNumbers.clear();
    d.suspendedTriggers.clear();
    d.suspendedNames.clear();
    if (!sqlite3_get_autocommit(d.db)) d.exec(QStringLiteral("ROLLBACK"));
    d.invalidateInfo();
}

bool Database::inTransaction() const { return m_impl->transDepth > 0; }

// --- Maintenance ---

void Database::compact(const QString& source, const QString& destination) {
    if (QFileInfo::exists(destination)) fail(3204, QStringLiteral("Database already exists."));
    {
        auto src = open(source, OpenMode::Shared);
        try {
            Stmt s(*src->m_impl, QStringLiteral("VACUUM INTO ?"));
            s.bind(1, destination);
            s.step();
        } catch (...) {
            QFile::remove(destination);
            throw;
        }
        src->close();
    }
    try {
        auto copy = open(destination, OpenMode::Exclusive);
        copy->close();
    } catch (...) {
        QFile::remove(destination);
        throw;
    }
}

bool Database::integrityCheck(QString* report) {
    Impl& d = *m_impl;
    d.ensureOpen();
    QStringList problems;
    try {
        Stmt s(d, QStringLiteral("PRAGMA integrity_check"));
        while (s.step()) {
            const QString line = s.value(0).toString();
            if (line != u"ok") problems << line;
        }
        Stmt f(d, QStringLiteral("SELECT \"table\", rowid, parent FROM pragma_foreign_key_check"));
        while (f.step())
            problems << QStringLiteral("Row %1 of table '%2' has no related record in table '%3'.")
                            .arg(f.value(1).toString(), f.value(0).toString(), f.value(2).toString());
    } catch (const kvr::Error& e) {
        problems << e.description();
    }
    if (report) *report = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}

} // namespace kvr::db
