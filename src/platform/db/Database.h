#pragma once

#include "platform/base/Error.h"
#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

namespace kvr::db {

class TableCursor;
class RowSet;

enum class OpenMode { Exclusive, Shared };

// Positional values for the "?" marks of a statement. QDate/QDateTime, bool, numbers, QString and
// a null QVariant (SQL NULL) are accepted. Dates are stored as "yyyy-MM-dd" (with " HH:mm:ss" when
// there is a time part), Booleans as 0/1. Values read back are typed by the field they come from:
// Byte/Integer/Long int, Single float, Double/Currency double, Date QDate (QDateTime with a time),
// Boolean bool, Text/Memo QString; a Null is an invalid QVariant.
using Params = QVariantList;

// A database file on SQLite with the behaviour the program expects of its old engine:
// typed fields with sizes and defaults kept in creation order, named indexes, case-insensitive
// text, relations, table cursors with Seek, row sets, transactions and compaction.
// Errors are thrown as kvr::Error with the old engine's numbers.
class Database : public std::enable_shared_from_this<Database> {
public:
    struct Impl;

    // A new empty database; error 3204 when the file exists.
    static std::shared_ptr<Database> create(const QString& path);
    // An existing database. Exclusive: another process holding it gives 3045 (this process may
    // open it again). Missing file 3024; not a database of ours or damaged 3049.
    static std::shared_ptr<Database> open(const QString& path, OpenMode mode = OpenMode::Exclusive);
    // An existing database of ours, opened exclusively as open() does, that its caller knows this
    // program found complete and that has not changed since: nothing of it is read until its first
    // use, when its tables are read as at any open.
    static std::shared_ptr<Database> openKnown(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void close(); // cursors and row sets opened on it become unusable (3420 when used)
    bool isOpen() const;
    QString path() const;

    // --- SQL (SQLite dialect, every value from outside bound as a parameter) ---
    // Rows affected. Several statements separated by ";" take the parameters in order. The field
    // rules (sizes, ranges, required, zero length, autonumbers, relations) hold for plain SQL too.
    int execute(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {}); // first column of first row, or null
    RowSet openRowSet(const QString& sql, const Params& params = {});
    TableCursor openTable(const QString& table); // 3078 when no such table

    // --- Definitions ---
    void createTable(const TableDef& def);       // 3010 when it exists
    void dropTable(const QString& table);
    bool tableExists(const QString& table) const; // name compared without regard to case
    QStringList tableNames() const;               // stored names
    TableDef tableDef(const QString& table) const; // fields in creation order, indexes; 3265 when missing
    QStringList fieldNames(const QString& table) const;
    bool fieldExists(const QString& table, const QString& field) const;
    // Appended after the last field; existing rows take its default (a new autonumber numbers them).
    void addField(const QString& table, const FieldDef& field);
    // New default, allowZeroLength and required for an existing field; existing rows must satisfy
    // them. Like createRelation and a primary index on an existing table it rebuilds the table
    // (rows, indexes, relations and autonumber counters kept), which is refused inside a
    // transaction (3211).
    void alterField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index); // 3284 name taken, 3022 duplicates
    void createRelation(const RelationDef& relation); // existing rows must satisfy it (3201 otherwise)
    bool relationExists(const QString& name) const;
    QList<RelationDef> relations() const;

    // --- Transactions (nest by count; rollback undoes to the outermost begin) ---
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const;
    // Changes as a pair of counters that move whenever the data may have changed: the rows this
    // connection changed and the file's change counter of its last commit. Read without a statement.
    std::pair<qint64, qint64> changeStamp() const;
    // Told, at each commit of this connection that changed rows, which tables they were in (names as
    // stored, the layer's own tables left out; a whole-table delete counts too). It runs inside the
    // commit: it must not use this database. An empty listener stops the telling.
    using CommitListener = std::function<void(const QStringList& tables)>;
    void setCommitListener(CommitListener listener);
    // Has make run before the first statement that inserts or changes rows of one of tables (names as
    // stored, in any case), and again before the next one after a rollback undid what it made. make
    // prepares no statement that writes those tables. An empty make stops the guarding.
    void guardWrites(const QStringList& tables, std::function<void()> make);

    // --- Maintenance ---
    // Copies source into a new compacted file at destination (which must not exist: 3204).
    static void compact(const QString& source, const QString& destination);
    // True when the file passes the engine's integrity and relation checks; report gets the problems.
    bool integrityCheck(QString* report = nullptr);

    Impl& impl() const { return *m_impl; }

private:
    explicit Database(std::unique_ptr<Impl> impl);
    static std::shared_ptr<Database> openFile(const QString& path, OpenMode mode, bool known);
    std::unique_ptr<Impl> m_impl;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginTrans(); }
    ~Transaction() {
        if (!m_done) try {
                m_db.rollback();
            } catch (...) {
            }
    }
    void commit() {
        m_db.commitTrans();
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace kvr::db
