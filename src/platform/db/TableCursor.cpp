/*
 * Walks, searches and edits one table row by row over SQLite without keeping a result set open. A
 * current row is a rowid plus its key values; moves and seeks turn that key into short SELECTs
 * with LIMIT 1, and a hit goes through load(), which resets values, key and change stamp together.
 * Edits collect in a buffer between addNew() or edit() and update(), which writes them and leaves
 * the written row current but unread. Reads take the buffer while an edit is open, otherwise the
 * stored values, which are read again once the database's change stamp has moved.
 */
#include "platform/db/TableCursor.h"

#include "platform/db/DatabaseImpl.h"

namespace kvr::db {

using detail::fail;
using detail::quoteId;
using detail::Stmt;

// The cursor keeps its place as the key values and rowid of the current row, and every move asks
// the table again for the next row in index order from there: rows changed by other statements
// are seen, and each step is one or a few index lookups (equal on a prefix of the key, a range on
// the next field, LIMIT 1).
struct TableCursor::Impl {
    enum class Mode { None, Add, Edit };

    // Shared ownership: the Database object lives at least as long as the cursor, so the
    // destructor below finalizes the insert statement before this reference is released.
    std::shared_ptr<Database> db;
    std::shared_ptr<const detail::TableInfo> info;
    QString indexName;
    QString indexedBy;      // " INDEXED BY ..." or empty for stored order
    QVector<int> keyFields;  // ordinals of the current order; -1 = rowid (always last)
    QVector<bool> keyDesc;
    QStringList keyColumns; // quoted names of the key columns
    QStringList orderCache; // ORDER BY texts by (from, direction)
    QString selectHead;

    bool onRow = false;
    bool deleted = false; // the current row was deleted by this cursor: place kept, no values
    bool eof = true;
    qint64 rowid = 0;
    QVector<QVariant> stored;
    QVector<QVariant> key; // stored values of the key columns of the current row
    // Change stamp taken when stored was loaded; while it is still equal, refresh() trusts stored
    // without a query.
    quint64 stamp = 0;

    // Decides what buffer and dirty mean: in None both are empty, in Add they describe a row not
    // yet in the table, in Edit a copy of the current row.
    Mode mode = Mode::None;
    QVector<QVariant> buffer; // stored form
    QVector<bool> dirty;

    // The row this cursor has just written is read back only when one of its values (other than
    // the autonumber, which is known) or its place in the index is asked for.
    bool lazy = false;
    QVector<QVariant> written; // stored form, as written

    // The insert statement, prepared once for the fields an AddNew sets.
    sqlite3_stmt* insertStmt = nullptr;
    // The dirty pattern insertStmt was prepared for. An equal pattern means the same columns and
    // marks, so only the values need binding again.
    QVector<bool> insertFields;
    QString insertSql;
    int autoOrdinal = -1; // the table's autonumber field
    QString autoKey;
    // The stored form of each field's starting value for AddNew, made once.
    QVector<QVariant> addDefaults;
    bool addDefaultsMade = false;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { sqlite3_finalize(insertStmt); }

    // Writes the dirty fields of buffer as a new row and returns its rowid. Fields that are not
    // dirty are left out of the column list, so SQLite fills them from the table's own defaults.
    // With no dirty field at all the statement becomes DEFAULT VALUES, since an empty column list
    // is not valid SQL.
    qint64 insert(Database::Impl& d) {
        if (!insertStmt || insertFields != dirty) {
            sqlite3_finalize(std::exchange(insertStmt, nullptr));
            QStringList cols, marks;
            for (int i = 0; i < info->fields.size(); ++i)
                if (dirty[i]) {
                    cols << info->quotedField(i);
                    marks << QStringLiteral("?");
                }
            insertSql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(info->quotedName)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(info->quotedName, cols.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", ")));
            d.beforeOtherStatement();
            const QByteArray utf8 = insertSql.toUtf8();
            const auto prepareOnce = [&] {
                return sqlite3_prepare_v3(d.db, utf8.constData(), static_cast<int>(utf8.size()),
                                          SQLITE_PREPARE_PERSISTENT, &insertStmt, nullptr);
            };
            int rc = prepareOnce();
            if (d.madeGuardFor(rc)) rc = prepareOnce();
            if (rc != SQLITE_OK) {
                sqlite3_finalize(std::exchange(insertStmt, nullptr));
                d.raise(rc, insertSql);
            }
            // Recorded only after a successful prepare; after a failed one insertStmt is null,
            // which by itself forces a new prepare next time.
            insertFields = dirty;
        }
        // Marks are numbered over the dirty fields alone: with fields 0 and 2 dirty, buffer[0]
        // goes to mark 1 and buffer[2] to mark 2. The loop must visit fields in the same order as
        // the one that built the column list.
        int n = 1;
        for (int i = 0; i < info->fields.size(); ++i)
            if (dirty[i]) detail::bindStored(insertStmt, n++, buffer[i]);
        if (autoOrdinal >= 0 && d.ownInsertRun >= d.suspendAfter) d.suspendAutoNumberTriggers(info->name);
        if (autoOrdinal >= 0)
            d.stepOwnInsert(insertStmt, insertSql, autoKey, buffer[autoOrdinal].toLongLong());
        else
            d.stepOwnInsert(insertStmt, insertSql);
        return sqlite3_last_insert_rowid(d.db);
    }

    // The row written last, read now that it is needed.
    void materialize() {
        if (!lazy) return;
        lazy = false;
        QVector<QVariant> values;
        if (!d().readRow(*info, rowid, &values)) {
            onRow = false;
            deleted = true;
            fail(3167, QStringLiteral("Record is deleted."));
        }
        // Besides the values, this rebuilds key, which until now still described the row as it was
        // before the write.
        load(rowid, values);
    }

    // Goes through ensureOpen() on each use, which is why public methods call it first even when
    // they ignore the result.
    Database::Impl& d() const {
        Database::Impl& impl = db->impl();
        impl.ensureOpen();
        return impl;
    }

    const QString& column(int k) const { return keyColumns[k]; }

    // Switches to the given index, or to rowid order for null, and rebuilds the SQL pieces that
    // depend on the order. It leaves key alone, so the caller must load a row or call first()
    // before the next move.
    void setOrder(const detail::IndexInfo* index) {
        keyFields.clear();
        keyDesc.clear();
        indexedBy.clear();
        indexName.clear();
        if (index) {
            indexName = index->def.name;
            // INDEXED BY makes SQLite refuse the statement if it cannot use this index, instead of
            // quietly choosing a slower plan.
            indexedBy = QStringLiteral(" INDEXED BY ") + quoteId(index->sqlName);
            for (int i = 0; i < index->def.fields.size(); ++i) {
                keyFields << index->ordinals[i];
                keyDesc << index->def.fields[i].descending;
            }
        }
        // The rowid as last key column tells rows with equal index values apart; without it a step
        // from one duplicate would skip the others.
        keyFields << -1;
        keyDesc << false;
        keyColumns.clear();
        for (int k : std::as_const(keyFields))
            keyColumns << (k < 0 ? QStringLiteral("rowid") : quoteId(info->fields[k].name));
        // Two slots for each starting column, backward then forward: from = 1 going forward is
        // slot 3. Replacing the list drops texts made for the previous order.
        orderCache = QStringList(keyFields.size() * 2);
        QStringList cols{QStringLiteral("rowid")};
        for (const FieldDef& f : info->fields) cols << quoteId(f.name);
        // The rowid is result column 0, so field i is read from column i + 1 in query().
        selectHead = QStringLiteral("SELECT %1 FROM %2%3").arg(cols.join(QStringLiteral(", ")), quoteId(info->name), indexedBy);
    }

    void load(qint64 id, const QVector<QVariant>& values) {
        lazy = false;
        rowid = id;
        stored = values;
        key.resize(keyFields.size());
        for (int k = 0; k < keyFields.size(); ++k) key[k] = keyFields[k] < 0 ? QVariant(rowid) : stored[keyFields[k]];
        onRow = true;
        deleted = false;
        eof = false;
        stamp = d().changeStamp();
    }

    // Orders by the key columns from the given one on; the columns before it are pinned by
    // equality in the conditions and need no sorting. DESC is written when the column's own
    // direction and the travel direction differ in effect: a descending column gets it going
    // forward and loses it going backward.
    const QString& orderBy(int from, bool forward) {
        QString& cached = orderCache[from * 2 + (forward ? 1 : 0)];
        if (cached.isEmpty()) {
            QStringList parts;
            for (int k = from; k < keyFields.size(); ++k)
                parts << column(k) + ((keyDesc[k] != !forward) ? QStringLiteral(" DESC") : QString());
            cached = parts.join(QStringLiteral(", "));
        }
        return cached;
    }

    // One lookup: the first row in the given direction that meets the conditions.
    // conditions: joined with " AND " already, or empty.
    bool query(const QString& conditions, const QVariantList& params, int from, bool forward) {
        QString sql;
        sql.reserve(selectHead.size() + conditions.size() + 200);
        sql += selectHead;
        if (!conditions.isEmpty()) {
            sql += QLatin1String(" WHERE ");
            sql += conditions;
        }
        sql += QLatin1String(" ORDER BY ");
        sql += orderBy(from, forward);
        sql += QLatin1String(" LIMIT 1");
        Stmt s(d(), sql);
        for (int i = 0; i < params.size(); ++i) s.bind(i + 1, params[i]);
        if (!s.step()) return false;
        QVector<QVariant> values(info->fields.size());
        for (int i = 0; i < values.size(); ++i) values[i] = s.value(i + 1);
        load(s.integer(0), values);
        return true;
    }

    static void addCondition(QString* conditions, const QString& column, QLatin1String test) {
        if (!conditions->isEmpty()) *conditions += QLatin1String(" AND ");
        *conditions += column;
        *conditions += test;
    }

    // A null needs its own test, because "= NULL" is never true in SQL and would lose rows with
    // empty key fields.
    void equalTo(int k, const QVariant& value, QString* conditions, QVariantList* params) const {
        if (value.isNull()) {
            addCondition(conditions, column(k), QLatin1String(" IS NULL"));
        } else {
            addCondition(conditions, column(k), QLatin1String(" = ?"));
            *params << value;
        }
    }

    // Ways to be strictly beyond value in column k, in the order they are met going forward or
    // backward. Nulls come first in an ascending column and last in a descending one.
    QList<std::pair<QString, bool>> beyond(int k, const QVariant& value, bool forward) const {
        const bool after = forward != keyDesc[k]; // in terms of ascending values
        const QString col = column(k);
        if (value.isNull()) {
            // Going towards larger values from null, each non-null value lies beyond; going the
            // other way nothing does, so the list is empty and locate() moves to a shorter prefix.
            if (after) return {{col + QStringLiteral(" IS NOT NULL"), false}};
            return {};
        }
        if (after) return {{col + QStringLiteral(" > ?"), true}};
        return {{col + QStringLiteral(" < ?"), true}, {col + QStringLiteral(" IS NULL"), false}};
    }

    // The first row at (inclusive) or strictly beyond the position given by keys (values of the
    // first keys.size() key columns), going forward or backward in index order.
    bool locate(const QVector<QVariant>& keys, bool forward, bool inclusive, bool equalOnly = false) {
        const int n = keys.size();
        if (inclusive) {
            QString conditions;
            QVariantList params;
            params.reserve(n);
            for (int k = 0; k < n; ++k) equalTo(k, keys[k], &conditions, &params);
            if (query(conditions, params, n, forward)) return true;
            if (equalOnly) return false;
        }
        // Tries the longest shared prefix first, since those rows lie nearest. From the ascending
        // key (3, 7, rowid 12) going forward it asks for a = 3 AND b = 7 AND rowid > 12, then a =
        // 3 AND b > 7, then a > 3. The first hit is the next row in index order.
        for (int j = n - 1; j >= 0; --j) {
            for (const auto& [condition, bound] : beyond(j, keys[j], forward)) {
                QString conditions;
                QVariantList params;
                params.reserve(j + 1);
                for (int k = 0; k < j; ++k) equalTo(k, keys[k], &conditions, &params);
                if (!conditions.isEmpty()) conditions += QLatin1String(" AND ");
                conditions += condition;
                if (bound) params << keys[j];
                if (query(conditions, params, j, forward)) return true;
            }
        }
        return false;
    }

    void endEdit() {
        mode = Mode::None;
        buffer.clear();
        dirty.clear();
    }

    void atEnd(bool atEof) {
        lazy = false;
        onRow = false;
        deleted = false;
        eof = atEof;
    }

    void first() {
        endEdit();
        if (!query({}, {}, 0, true)) {
            lazy = false;
            onRow = deleted = false;
            eof = true;
        }
    }

    // Current values, read again when the file changed since they were read.
    void refresh() {
        // Fails when there is no row to show, after a missed seek as well as at the end of the
        // table.
        if (!onRow) detail::failNoCurrentRecord();
        if (lazy) {
            materialize();
            return;
        }
        if (d().changeStamp() == stamp) return;
        QVector<QVariant> values;
        if (!d().readRow(*info, rowid, &values)) {
            // The key is kept although the row is gone, so moveNext() can still go on from where
            // it stood.
            onRow = false;
            deleted = true;
            fail(3167, QStringLiteral("Record is deleted."));
        }
        load(rowid, values);
    }

    int ordinal(const QString& field) const {
        const int ord = info->ordinal(field);
        if (ord < 0) detail::failUnknownField(field);
        return ord;
    }

    QVariant valueAt(int ord) {
        if (ord < 0 || ord >= info->fields.size()) detail::failUnknownField(QString::number(ord));
        // An open edit is answered from the buffer, so values already set, defaults and a new
        // autonumber are visible before update().
        if (mode != Mode::None) return detail::typedValue(buffer[ord], info->fields[ord].type);
        // The autonumber of a row just written is known from the buffer it was written from, so
        // asking for it costs no read.
        if (lazy && onRow && ord == autoOrdinal) return detail::typedValue(written[ord], info->fields[ord].type);
        refresh();
        return detail::typedValue(stored[ord], info->fields[ord].type);
    }
};

TableCursor::TableCursor(std::shared_ptr<Database> db, const QString& table) : m_impl(std::make_unique<Impl>()) {
    m_impl->db = std::move(db);
    m_impl->info = m_impl->d().table(table);
    // Stops at the first autonumber field. Its key is the lower-case table and field names joined
    // by a newline: Orders and ID give "orders", newline, "id".
    for (int i = 0; i < m_impl->info->fields.size() && m_impl->autoOrdinal < 0; ++i)
        if (m_impl->info->fields[i].autoIncrement) {
            m_impl->autoOrdinal = i;
            m_impl->autoKey = m_impl->info->name.toLower() + QLatin1Char('\n') + m_impl->info->fields[i].name.toLower();
        }
    m_impl->setOrder(nullptr);
    m_impl->first();
}

TableCursor::~TableCursor() = default;
// Moving hands over the Impl pointer, so a moved-from cursor may only be destroyed or assigned to.
TableCursor::TableCursor(TableCursor&&) noexcept = default;
TableCursor& TableCursor::operator=(TableCursor&&) noexcept = default;

QString TableCursor::table() const { return m_impl->info->name; }

void TableCursor::setIndex(const QString& index) {
    Impl& c = *m_impl;
    c.d();
    const detail::IndexInfo* info = nullptr;
    if (!index.isEmpty()) {
        // Looked up before anything changes: an unknown name leaves the order, the row and an open
        // edit as they were.
        info = c.info->index(index);
        if (!info) fail(3015, QStringLiteral("'%1' isn't an index in this table.").arg(index));
    }
    c.endEdit();
    c.setOrder(info);
    // The rowid does not depend on the order, so the same row stays current if it still exists,
    // and load() computes its key for the new index. Otherwise the cursor starts at the first row.
    if (c.onRow) {
        QVector<QVariant> values;
        if (c.d().readRow(*c.info, c.rowid, &values)) {
            c.load(c.rowid, values);
            return;
        }
    }
    c.first();
}

QString TableCursor::index() const { return m_impl->indexName; }

// Keys may cover just the leading fields of the index. The operators follow index order, not value
// order: on a descending field ">" looks for smaller values. "<=" and "<" search backward and so
// land on the last matching row.
bool TableCursor::seek(const QString& op, const QVariantList& keys) {
    Impl& c = *m_impl;
    c.d();
    if (c.indexName.isEmpty()) fail(3019, QStringLiteral("Operation invalid without a current index."));
    // The trailing rowid is not a field the caller can give a key for.
    const int fields = c.keyFields.size() - 1;
    if (keys.isEmpty() || keys.size() > fields) fail(3001, QStringLiteral("Invalid argument."));
    QVector<QVariant> values(keys.size());
    // Converted to the stored form so that the comparison in SQL sees the same representation as
    // the column holds.
    for (int k = 0; k < keys.size(); ++k) values[k] = detail::storageFor(keys[k], c.info->fields[c.keyFields[k]]);
    c.endEdit();
    const QString o = op.trimmed();
    bool found = false;
    if (o == u"=")
        found = c.locate(values, true, true, true);
    else if (o == u">=")
        found = c.locate(values, true, true);
    else if (o == u">")
        found = c.locate(values, true, false);
    else if (o == u"<=")
        found = c.locate(values, false, true);
    else if (o == u"<")
        found = c.locate(values, false, false);
    else
        fail(3001, QStringLiteral("Invalid argument."));
    // A miss leaves no current row and eof set, so moveNext() fails until a seek hits or
    // moveFirst() finds a row.
    if (!found) c.atEnd(true);
    return found;
}

void TableCursor::moveFirst() { m_impl->first(); }

void TableCursor::moveNext() {
    Impl& c = *m_impl;
    c.d();
    if (c.eof) detail::failNoCurrentRecord();
    c.endEdit();
    // The key must be that of the row as written: if the edit changed an index field, stepping
    // from the old key would go on from the old place.
    if (c.lazy) c.materialize();
    if (!c.onRow && !c.deleted) {
        c.first();
        return;
    }
    if (!c.locate(c.key, true, false)) c.atEnd(true);
}

bool TableCursor::eof() const { return m_impl->eof; }

qint64 TableCursor::recordCount() const {
    Stmt s(m_impl->d(), QStringLiteral("SELECT COUNT(*) FROM ") + quoteId(m_impl->info->name));
    return s.step() ? s.integer(0) : 0;
}

QVariant TableCursor::value(const QString& field) const {
    m_impl->d();
    return m_impl->valueAt(m_impl->ordinal(field));
}

QVariant TableCursor::value(int ordinal) const {
    m_impl->d();
    return m_impl->valueAt(ordinal);
}

// Prepares a new row in the buffer without touching the current position, so cancelUpdate()
// returns to the row that was current before.
void TableCursor::addNew() {
    Impl& c = *m_impl;
    c.d();
    const auto& fields = c.info->fields;
    if (!c.addDefaultsMade) {
        c.addDefaults = QVector<QVariant>(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            if (f.autoIncrement)
                continue;
            else if (f.defaultValue.isValid())
                c.addDefaults[i] = detail::storageFor(f.defaultValue, f);
            else if (f.type == FieldType::Boolean)
                c.addDefaults[i] = qint64(0);
        }
        c.addDefaultsMade = true;
    }
    c.buffer.resize(fields.size());
    // Defaults are copied without being marked dirty: they serve reads of the new row, while
    // insert() leaves those columns to the table.
    for (int i = 0; i < fields.size(); ++i) c.buffer[i] = c.addDefaults[i];
    c.dirty.fill(false, fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (!f.autoIncrement) continue;
        c.buffer[i] = i == c.autoOrdinal ? c.d().nextAutoNumber(c.info->name, f.name, c.autoKey)
                                         : c.d().nextAutoNumber(c.info->name, f.name);
        // Marked dirty so that the number shown to the caller is also the one written.
        c.dirty[i] = true;
    }
    c.mode = Impl::Mode::Add;
}

void TableCursor::edit() {
    Impl& c = *m_impl;
    c.d();
    c.endEdit();
    // Brings the values up to date first, or fails with no edit open if there is no row.
    c.refresh();
    c.buffer = c.stored;
    // Starts with nothing marked; setValue() marks the fields it sets, and updateRow() receives
    // the marks with the buffer.
    c.dirty = QVector<bool>(c.stored.size(), false);
    c.mode = Impl::Mode::Edit;
}

void TableCursor::setValue(const QString& field, const QVariant& value) {
    Impl& c = *m_impl;
    c.d();
    if (c.mode == Impl::Mode::None)
        fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int ord = c.ordinal(field);
    const FieldDef& f = c.info->fields[ord];
    if (f.autoIncrement) fail(3164, QStringLiteral("Field cannot be updated."));
    // Converted before the mark is set, so a value the conversion rejects leaves the field as it
    // was.
    c.buffer[ord] = detail::storageFor(value, f);
    c.dirty[ord] = true;
}

void TableCursor::update() {
    Impl& c = *m_impl;
    Database::Impl& d = c.d();
    if (c.mode == Impl::Mode::None)
        fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // If the write below throws, the mode and buffer are still in place: the caller can correct a
    // value and call update() again, or cancel.
    qint64 id = c.rowid;
    if (c.mode == Impl::Mode::Add)
        id = c.insert(d);
    else
        d.updateRow(*c.info, c.rowid, c.buffer, c.dirty);
    // The buffers trade places, so the next AddNew reuses their storage.
    std::swap(c.written, c.buffer);
    // Must follow the swap, since it clears buffer, and the values just written are still needed
    // in written.
    c.endEdit();
    // The written row becomes current; its values are read back when first asked for.
    c.rowid = id;
    c.onRow = true;
    c.deleted = false;
    c.eof = false;
    c.lazy = true;
}

void TableCursor::cancelUpdate() {
    Impl& c = *m_impl;
    if (c.mode == Impl::Mode::None)
        fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    c.endEdit();
}

bool TableCursor::editing() const { return m_impl->mode != Impl::Mode::None; }

} // namespace kvr::db
