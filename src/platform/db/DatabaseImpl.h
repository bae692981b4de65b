#pragma once

// Internals shared by Database, TableCursor and RowSet: the SQLite connection, statement cache,
// value conversion, error mapping and the table metadata kept in the hidden "_kvr" tables.

#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <sqlite3.h>

namespace kvr::db {

namespace detail {

// Marker in the file header that says the file is one of ours ("KVRE").
constexpr int ApplicationId = 0x4B565245;

[[noreturn]] void fail(int number, const QString& text);
[[noreturn]] void failNoCurrentRecord();
[[noreturn]] void failUnknownField(const QString& field);
[[noreturn]] void failClosed();

QString quoteId(const QString& name);
QString quoteText(const QString& text);

// SQLite index name of a table's index: index names are global in SQLite, per table in ours.
QString sqlIndexName(const QString& table, const QString& index);

// --- Values ---
// Date text as stored: "yyyy-MM-dd", with " HH:mm:ss" when there is a time part.
QString dateText(const QDateTime& value);
// A value of any supported type to what SQLite stores (text, integer, real, blob or null).
QVariant storageOf(const QVariant& value);
// A value assigned to a field, converted for its type (3421 when it cannot be).
QVariant storageFor(const QVariant& value, const FieldDef& field);
// A stored value read back typed by the field's type.
QVariant typedValue(const QVariant& stored, FieldType type);
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// A value already in stored form (storageFor/storageOf) bound as it is.
void bindStored(sqlite3_stmt* stmt, int index, const QVariant& stored);
QVariant columnValue(sqlite3_stmt* stmt, int column); // as stored
// Equal for a find: text without regard to case, numbers by value, dates by value.
bool sameValue(const QVariant& a, const QVariant& b);

struct IndexInfo {
    IndexDef def;
    QString sqlName;
    QVector<int> ordinals; // of the index fields in TableInfo::fields
};

struct TableInfo {
    QString name; // as stored
    QList<FieldDef> fields;
    QList<IndexInfo> indexes;
    QHash<QString, int> ordinalOf; // lower-case field name -> ordinal
    // Filled by buildLookup so the row statements are not rebuilt for every row.
    QHash<QString, int> exactOrdinalOf; // field name as stored -> ordinal
    QString quotedName;
    QStringList quotedFields;
    QString readRowSql;

    int ordinal(const QString& field) const; // -1 when unknown
    const IndexInfo* index(const QString& name) const;
    TableDef toDef() const;
    void buildLookup();
    const QString& quotedField(int ordinal) const { return quotedFields[ordinal]; }
};

} // namespace detail

struct Database::Impl {
    sqlite3* db = nullptr;
    QString path;
    QString lockKey;
    int headerFd = -1; // the file lock's descriptor, for reading the header; -1 when none
    // The connection's settings wait for its first statement (a file opened by openKnown).
    bool setupPending = false;
    void completeSetup();
    OpenMode mode = OpenMode::Exclusive;
    int transDepth = 0;
    QHash<QString, sqlite3_stmt*> cache;
    QHash<QString, std::shared_ptr<const detail::TableInfo>> infoCache; // lower-case table name
    int infoSchemaVersion = -1;
    // The stored table names as last read, kept while the schema version stays the same.
    QStringList namesCache;
    int namesSchemaVersion = -1;

    ~Impl();
    void closeConnection();
    void ensureOpen() const;

    // A prepared statement from the cache (owned = false) or a fresh one when the cached one is busy.
    // With multi set, a text of several statements gives nullptr and *multi = true instead of an error.
    sqlite3_stmt* prepare(const QString& sql, bool* owned, bool* multi = nullptr);
    // Throws the engine error for the last failure of the connection; sql tells the statement.
    [[noreturn]] void raise(int rc, const QString& sql);
    void exec(const QString& sql); // statements without parameters

    // The schema version: from the file's header outside a transaction, else from the engine.
    int schemaVersion();
    int storedSchemaVersion(); // by a statement
    // A read transaction over the statements of its lifetime when none is open: the file is locked
    // once for all of them. Only for reads, and not around a caller's beginTrans.
    class ReadScope {
    public:
        explicit ReadScope(Impl& impl);
        ~ReadScope();
        bool began() const { return m_began; }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        Impl& m_impl;
        bool m_began;
    };
    // Table metadata; nullptr when there is no such table.
    std::shared_ptr<const detail::TableInfo> findTable(const QString& table);
    std::shared_ptr<const detail::TableInfo> table(const QString& table, int missingError = err::TableNotFound);
    void invalidateInfo();
    // Typed value of a result column: by the field it comes from, else as stored.
    QVariant typedColumn(sqlite3_stmt* stmt, int column, const QVariant& stored);

    // Table definitions
    void rebuildTable(const detail::TableInfo& old, const QList<FieldDef>& fields, const QList<IndexDef>& indexes,
                      const std::function<void()>& before = {});
    QList<RelationDef> loadRelations(const QString& where, const QVariantList& params);

    // Row work shared by the table cursor and the row set.
    // Inside a transaction the counters are held here after their first use: the next number
    // needs no statement while nothing but inserts of ours (whose autonumber trigger moves the
    // stored counter along) has changed the file since, and the transaction is the same.
    qint64 nextAutoNumber(const QString& table, const QString& field);
    // The same with the counter key ("table\nfield" in lower case) already made by the caller.
    qint64 nextAutoNumber(const QString& table, const QString& field, const QString& key);
    QHash<QString, qint64> heldCounters; // "table\nfield" in lower case -> last number handed out
    quint64 heldSerial = 0;
    qint64 heldStamp = -1;       // total changes of the connection when the held counters were right
    quint64 transactionSerial = 0; // moved on by every commit and rollback
    // Numbers handed out from a held counter and not stored yet (key -> highest): written to the
    // stored counter before any other statement runs, so plain SQL never takes them.
    QHash<QString, std::pair<QStringList, qint64>> pendingNumbers;
    void flushPendingNumbers();
    // A long run of inserts of ours into one table inside a transaction takes the table's
    // autonumber triggers off (they cost as much as the insert itself, and ours give every number
    // themselves); they are put back, with the stored counter moved on to the held one, before any
    // other statement runs and before the commit. A rollback brings them back by itself.
    QHash<QString, QStringList> suspendedTriggers; // table in lower case -> CREATE TRIGGER texts
    QHash<QString, QString> suspendedNames;        // table in lower case -> table name as stored
    int ownInsertRun = 0;     // inserts of ours since the last other statement
    int suspendAfter = 256;   // doubled whenever a run is broken while its triggers are off
    void suspendAutoNumberTriggers(const QString& table);
    void restoreAutoNumberTriggers();
    // Before a statement that is not an insert of ours: pending numbers stored, triggers put back.
    void beforeOtherStatement() {
        if (setupPending) completeSetup();
        ownInsertRun = 0;
        if (!pendingNumbers.isEmpty()) flushPendingNumbers();
        if (!suspendedTriggers.isEmpty()) restoreAutoNumberTriggers();
    }
    // Steps an insert of ours that stores number for the counter key (empty when none): the held
    // counters stay right when they were right before it.
    void stepOwnInsert(sqlite3_stmt* stmt, const QString& sql, const QString& key = {}, qint64 number = 0);
    qint64 insertRow(const detail::TableInfo& t, const QVector<QVariant>& values, const QVector<bool>& set);
    void updateRow(const detail::TableInfo& t, qint64 rowid, const QVector<QVariant>& values, const QVector<bool>& set);
    void deleteRow(const detail::TableInfo& t, qint64 rowid);
    // Stored values of one row in field order; false when the row is gone.
    bool readRow(const detail::TableInfo& t, qint64 rowid, QVector<QVariant>* stored);
    // Changes whenever this or another connection changes the file.
    quint64 changeStamp();

    // The tables whose rows changed since the last commit or rollback, for the commit listener.
    Database::CommitListener commitListener;
    QSet<QString> changedTables;
    QByteArray lastChanged; // the table of the last row seen changed, to skip the set for runs of rows
    QByteArray droppedTable; // the table a statement being prepared drops
    void tableChanged(const char* table);
    void committed();

    // The write guard (Database::guardWrites): made when a statement that inserts or changes rows of
    // one of its tables is refused for want of it, and again after a rollback took it back.
    enum class Guard { None, Waiting, Making, Made };
    Guard guard = Guard::None;
    QSet<QByteArray> guardTables; // lower case
    std::function<void()> makeGuard;
    bool guardWanted = false;        // a statement was refused for want of the guard
    bool guardInTransaction = false; // made inside a transaction not committed yet
    quint64 guardsMade = 0;          // moved on by every making
    // True when rc is the refusal of a statement for want of the guard, which is made now: the
    // caller prepares or steps the statement again (a refused one has not run).
    bool madeGuardFor(int rc);
    // The authoriser the guard and the commit listener need, or none.
    void installAuthorizer();

private:
    detail::TableInfo loadTable(const QString& stored);
};

namespace detail {

// A cached statement in use: bound, stepped, and reset when it goes out of scope.
class Stmt {
public:
    Stmt(Database::Impl& impl, const QString& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int index, const QVariant& value); // 1-based
    Stmt& bindAll(const QVariantList& values);     // refuses a count that does not match the "?" marks
    bool step();                                   // true when a row is ready
    int columnCount() const;
    QVariant value(int column) const; // as stored
    qint64 integer(int column) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    Database::Impl& m_impl;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_owned = false;
};

} // namespace detail

} // namespace kvr::db
