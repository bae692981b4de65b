/*
 * Runs a query once, keeps all its rows in memory and moves a cursor over them; when the columns
 * come from one table, changes are written to that table by rowid. The constructor runs the query
 * and stands on the first row. Edits go through a buffer: addNew or edit fills it, setValue
 * changes it, update writes it, and a successful move or bookmark jump drops it. Rows are appended
 * or marked deleted but not erased, so an index into the row vector serves as a bookmark.
 */
#include "platform/db/RowSet.h"

#include "platform/db/DatabaseImpl.h"

#include <string>

namespace kvr::db {

using detail::fail;
using detail::Stmt;

// The rows of the query are read in full when it runs.
// A query over one table also reads each row's rowid, so its rows can be edited and deleted.
struct RowSet::Impl {
    struct Row {
        // Key used to read, change and delete the row in its table; 0 when the query ran without
        // the added rowid column.
        qint64 rowid = 0;
        QVector<QVariant> values;
        // A mark instead of an erase, so that the indexes of the rows behind it do not shift.
        bool deleted = false;
    };

    std::shared_ptr<Database> db;
    QString sql;
    QVariantList params;
    QStringList names;
    QHash<QString, int> ordinalOf; // lower-case column name
    std::shared_ptr<const detail::TableInfo> table; // set when the rows can be edited
    QVector<int> columnField; // column -> ordinal of the table field it shows, or -1
    std::vector<Row> rows;
    // Rows not marked deleted; rows.size() counts the deleted ones too.
    qint64 live = 0;

    Database::Impl& d() const {
        Database::Impl& impl = db->impl();
        impl.ensureOpen();
        return impl;
    }

    // A plain SELECT of one table: no DISTINCT, grouping, aggregates or compound parts. Scanned by
    // hand: a regular expression is compiled at its first use, a good part of a start's reading.
    static bool maybeEditable(const QString& sql) {
        // -1 also turns away text that begins with WITH or a comment; such queries stay read only.
        const qsizetype at = selectHeadEnd(sql);
        // DISTINCT is looked for only right after SELECT; inside count(DISTINCT x) the aggregate
        // check below finds it.
        if (at < 0 || sameWord(sql, at, u"DISTINCT")) return false;
        const qsizetype n = sql.size();
        // Strings and quoted names are scanned like the rest, so a word such as UNION in a literal
        // also makes the query read only.
        for (qsizetype i = 0; i < n; ++i) {
            // Each word is looked at from its first character.
            if (!isWordChar(sql[i]) || (i > 0 && isWordChar(sql[i - 1]))) continue;
            qsizetype end = i;
            while (end < n && isWordChar(sql[end])) ++end;
            // Compared as prefixes, so a column named exception_id also makes the query read only.
            for (const char16_t* head : {u"UNION", u"INTERSECT", u"EXCEPT", u"HAVING"})
                if (startsWithAscii(sql, i, head)) return false;
            if (sameWord(sql, i, u"GROUP")) {
                // White space and BY must follow. GROUP_CONCAT does not get here, since the
                // underscore belongs to the word.
                const qsizetype next = skipSpace(sql, end);
                if (next > end && startsWithAscii(sql, next, u"BY")) return false;
            }
            for (const char16_t* aggregate : {u"COUNT", u"SUM", u"AVG", u"MIN", u"MAX", u"TOTAL", u"GROUP_CONCAT"}) {
                if (!sameWord(sql, i, aggregate)) continue;
                const qsizetype next = skipSpace(sql, end);
                // The parenthesis tells a call from a name: a column named total passes, while
                // "max (x)" does not.
                if (next < n && sql[next] == QLatin1Char('(')) return false;
            }
            i = end - 1;
        }
        return true;
    }

    // Letters, digits and the underscore of ASCII: the characters of an SQL word.
    static bool isWordChar(QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    }
    static bool isSpace(QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    }
    static qsizetype skipSpace(const QString& sql, qsizetype at) {
        while (at < sql.size() && isSpace(sql[at])) ++at;
        return at;
    }
    // The text at `at` begins with `word` (upper case ASCII), compared without regard to case.
    static bool startsWithAscii(const QString& sql, qsizetype at, const char16_t* word) {
        for (; *word; ++word, ++at) {
            if (at >= sql.size()) return false;
            char16_t c = sql[at].unicode();
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
            if (c != *word) return false;
        }
        return true;
    }
    // The whole word at `at` is `word`.
    static bool sameWord(const QString& sql, qsizetype at, const char16_t* word) {
        if (!startsWithAscii(sql, at, word)) return false;
        const qsizetype end = at + static_cast<qsizetype>(std::char_traits<char16_t>::length(word));
        // Only the character after the word is checked, so the caller must pass the start of a
        // word.
        return end >= sql.size() || !isWordChar(sql[end]);
    }
    // Where the query's columns begin after its leading SELECT and the white space after it; -1
    // when the text does not begin so.
    static qsizetype selectHeadEnd(const QString& sql) {
        const qsizetype start = skipSpace(sql, 0);
        if (!startsWithAscii(sql, start, u"SELECT")) return -1;
        const qsizetype end = skipSpace(sql, start + 6);
        // At least one white space must follow: "SELECT a" gives 7, "SELECT*" gives -1.
        return end > start + 6 ? end : -1;
    }

    // Works in three steps: choose the SQL with or without a rowid column, map each column to the
    // table field it shows, then read all rows with the types found.
    void run() {
        Database::Impl& impl = d();
        rows.clear();
        names.clear();
        ordinalOf.clear();
        columnField.clear();
        table.reset();
        live = 0;

        QString runSql = sql;
        bool withRowid = false;
        if (maybeEditable(sql)) {
            const qsizetype at = selectHeadEnd(sql);
            // "SELECT a FROM t" becomes "SELECT rowid AS _kvr_rowid, a FROM t". The rowid goes
            // first, so the query's own columns all shift by one.
            const QString candidate = sql.left(at) + QStringLiteral("rowid AS _kvr_rowid, ") + sql.mid(at);
            try {
                bool owned = false;
                // Preparing compiles the text without running it, which shows whether rowid can be
                // resolved. Where it cannot, as in a join of two tables or a WITHOUT ROWID table,
                // the query runs unchanged and read only.
                sqlite3_stmt* probe = impl.prepare(candidate, &owned);
                if (owned) sqlite3_finalize(probe);
                runSql = candidate;
                withRowid = true;
            } catch (const kvr::Error&) {
                // Not a single-table query: read only.
            }
        }

        Stmt s(impl, runSql);
        s.bindAll(params);
        // Offset from the query's own column numbers to those of the statement.
        const int first = withRowid ? 1 : 0;
        const int count = s.columnCount() - first;

        // Which table the columns come from: editable only when every column that comes from a
        // table comes from the same one.
        QString source;
        bool single = withRowid;
        QVector<std::pair<QString, QString>> origins(count);
        for (int c = 0; c < count; ++c) {
            names << QString::fromUtf8(sqlite3_column_name(s.handle(), c + first));
            const char* t = sqlite3_column_table_name(s.handle(), c + first);
            const char* o = sqlite3_column_origin_name(s.handle(), c + first);
            // SQLite gives no table or origin name for an expression, so such a column neither
            // sets nor breaks the single source.
            if (t && o) {
                origins[c] = {QString::fromUtf8(t), QString::fromUtf8(o)};
                if (source.isEmpty())
                    source = origins[c].first;
                else if (source.compare(origins[c].first, Qt::CaseInsensitive) != 0)
                    single = false;
            }
        }
        // Goes from last to first because insert replaces an equal key: of two columns with the
        // same name, the leftmost is found by name.
        for (int c = count - 1; c >= 0; --c) ordinalOf.insert(names[c].toLower(), c);

        // Column types from the fields they show.
        QVector<int> types(count, -1);
        QHash<QString, std::shared_ptr<const detail::TableInfo>> infos;
        columnField = QVector<int>(count, -1);
        for (int c = 0; c < count; ++c) {
            if (origins[c].first.isEmpty()) continue;
            const QString key = origins[c].first.toLower();
            // A table that was not found is kept as a null entry too, so each name is looked up
            // once.
            if (!infos.contains(key)) infos.insert(key, impl.findTable(origins[c].first));
            const auto& info = infos.value(key);
            if (!info) continue;
            const int ord = info->ordinal(origins[c].second);
            if (ord < 0) continue;
            // Types are applied to read-only queries too, joins included.
            types[c] = static_cast<int>(info->fields[ord].type);
            columnField[c] = ord;
        }
        // A query whose columns are all expressions has no source and stays read only, even though
        // it took the rowid.
        if (single && !source.isEmpty()) table = infos.value(source.toLower());
        // The ordinals index table->fields, so without a table they must not be used.
        if (!table) columnField = QVector<int>(count, -1);

        while (s.step()) {
            Row row;
            row.rowid = withRowid ? s.integer(0) : 0;
            row.values.resize(count);
            for (int c = 0; c < count; ++c) {
                const QVariant stored = s.value(c + first);
                // A column without a known field has no declared type to go by, so its type is
                // left to typedColumn.
                row.values[c] = types[c] >= 0 ? detail::typedValue(stored, static_cast<FieldType>(types[c]))
                                              : impl.typedColumn(s.handle(), c + first, stored);
            }
            rows.push_back(std::move(row));
        }
        live = static_cast<qint64>(rows.size());
    }

    // The row set's columns from the stored values of its table's row.
    void fillRow(Row& row, const QVector<QVariant>& stored) const {
        // A column without a field keeps what the row holds: the value from when the query ran, or
        // an invalid one in a row just added.
        for (int c = 0; c < columnField.size(); ++c)
            if (columnField[c] >= 0)
                row.values[c] = detail::typedValue(stored[columnField[c]], table->fields[columnField[c]].type);
    }

    int column(const QString& field) const {
        auto it = ordinalOf.constFind(field.toLower());
        if (it == ordinalOf.constEnd()) detail::failUnknownField(field);
        return *it;
    }

    void requireEditable() const {
        if (!table) fail(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    }
};

struct RowSet::Position {
    enum class Mode { None, Add, Edit };
    // Place in Impl::rows; -1 when no live row was found, rows.size() after moveNext ran off the
    // end.
    qint64 index = -1;
    bool bof = false;
    bool eof = false;
    // None means the buffer is ignored, even if it still holds values from a dropped edit.
    Mode mode = Mode::None;
    QVector<QVariant> buffer; // stored form, by table field
    QVector<bool> dirty;
    // Row last written by update. Moves and finds leave it alone; once that row is deleted,
    // setBookmark refuses it.
    qint64 lastModified = -1;
};

namespace {

// The step is 1 or -1. The result is -1 when the walk runs off either end, which covers an empty
// set, where moveLast starts at -1.
qint64 firstLive(const std::vector<RowSet::Impl::Row>& rows, qint64 from, int step) {
    for (qint64 i = from; i >= 0 && i < static_cast<qint64>(rows.size()); i += step)
        if (!rows[static_cast<size_t>(i)].deleted) return i;
    return -1;
}

} // namespace

RowSet::RowSet(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params)
    : m_data(std::make_unique<Impl>()), m_pos(std::make_unique<Position>()) {
    m_data->db = std::move(db);
    m_data->sql = sql;
    m_data->params = params;
    m_data->run();
    moveFirst();
}

RowSet::~RowSet() = default;
// A moved-from row set holds null pointers: it may only be destroyed or assigned to.
RowSet::RowSet(RowSet&&) noexcept = default;
RowSet& RowSet::operator=(RowSet&&) noexcept = default;

QStringList RowSet::fieldNames() const { return m_data->names; }
qint64 RowSet::recordCount() const { return m_data->live; }

bool RowSet::eof() const {
    return m_pos->eof;
}

bool RowSet::bof() const {
    return m_pos->bof;
}

void RowSet::moveFirst() {
    Position& p = *m_pos;
    p.mode = Position::Mode::None;
    p.index = firstLive(m_data->rows, 0, 1);
    // Both flags together mean that no live row is left.
    p.bof = p.eof = p.index < 0;
}

void RowSet::moveLast() {
    Position& p = *m_pos;
    p.mode = Position::Mode::None;
    p.index = firstLive(m_data->rows, static_cast<qint64>(m_data->rows.size()) - 1, -1);
    p.bof = p.eof = p.index < 0;
}

void RowSet::moveNext() {
    Position& p = *m_pos;
    if (p.eof) detail::failNoCurrentRecord();
    p.mode = Position::Mode::None;
    // Works right after deleteRow too, which leaves the index on the deleted row: with row 1 of 0
    // to 2 deleted, the search starts at 2.
    p.index = firstLive(m_data->rows, p.index + 1, 1);
    if (p.index < 0) {
        p.eof = true;
        // Deletions may have emptied the set since the last move; then both ends are reported.
        p.bof = m_data->live == 0;
        p.index = static_cast<qint64>(m_data->rows.size());
    } else {
        p.bof = false;
    }
}

void RowSet::setBookmark(Bookmark mark) {
    // The same index means the same row for the life of the row set, until that row is deleted.
    if (mark < 0 || mark >= static_cast<qint64>(m_data->rows.size()) || m_data->rows[static_cast<size_t>(mark)].deleted)
        fail(3159, QStringLiteral("Not a valid bookmark."));
    Position& p = *m_pos;
    p.mode = Position::Mode::None;
    p.index = mark;
    p.bof = p.eof = false;
}

QVariant RowSet::value(const QString& field) const { return value(m_data->column(field)); }

QVariant RowSet::value(int ordinal) const {
    const Impl& data = *m_data;
    const Position& p = *m_pos;
    if (ordinal < 0 || ordinal >= data.names.size()) detail::failUnknownField(QString::number(ordinal));
    // While adding or editing, values set but not yet written are read from the buffer.
    if (p.mode != Position::Mode::None && data.columnField[ordinal] >= 0) {
        const int f = data.columnField[ordinal];
        return detail::typedValue(p.buffer[f], data.table->fields[f].type);
    }
    // A column without a field has no value in a row not yet written; during an edit it falls
    // through to the kept row.
    if (p.mode == Position::Mode::Add) return {};
    if (p.index < 0 || p.index >= static_cast<qint64>(data.rows.size()) || data.rows[static_cast<size_t>(p.index)].deleted)
        detail::failNoCurrentRecord();
    return data.rows[static_cast<size_t>(p.index)].values[ordinal];
}

namespace {

// Walks the rows from start in steps of step and stops at the first that matches; the position
// is left on it, or where it was when none does.
template <typename Match>
bool findFrom(RowSet& rs, RowSet::Position& p, const std::vector<RowSet::Impl::Row>& rows, qint64 start, int step,
              Match match) {
    const RowSet::Position saved = p;
    // Cleared before matching, so that value() called by match reads the row at hand and not the
    // edit buffer.
    p.mode = RowSet::Position::Mode::None;
    p.bof = p.eof = false;
    for (qint64 i = start; i >= 0 && i < static_cast<qint64>(rows.size()); i += step) {
        if (rows[static_cast<size_t>(i)].deleted) continue;
        p.index = i;
        bool hit = false;
        try {
            hit = match(rs, i);
        } catch (...) {
            // An exception brings back the whole position, a pending edit included.
            p = saved;
            throw;
        }
        if (hit) {
            return true;
        }
    }
    p = saved;
    // A search without a hit returns to its old place but still drops a pending edit.
    p.mode = RowSet::Position::Mode::None;
    return false;
}

} // namespace

bool RowSet::findFirst(const std::function<bool(const RowSet&)>& match) {
    return findFrom(*this, *m_pos, m_data->rows, 0, 1, [&](const RowSet& rs, qint64) { return match(rs); });
}

bool RowSet::findFirst(const QString& field, const QVariant& value) {
    // Resolved before the walk, so an unknown field fails even when there are no rows.
    const int c = m_data->column(field);
    const auto& rows = m_data->rows;
    return findFrom(*this, *m_pos, rows, 0, 1, [&](const RowSet&, qint64 i) {
        return detail::sameValue(rows[static_cast<size_t>(i)].values[c], value);
    });
}

RowSet::Bookmark RowSet::lastModified() const {
    if (m_pos->lastModified < 0) detail::failNoCurrentRecord();
    return m_pos->lastModified;
}

void RowSet::addNew() {
    Impl& data = *m_data;
    data.d();
    data.requireEditable();
    Position& p = *m_pos;
    const auto& fields = data.table->fields;
    // One entry for each field of the table, also those the query does not show, so they get their
    // defaults and numbers too.
    p.buffer = QVector<QVariant>(fields.size());
    p.dirty = QVector<bool>(fields.size(), false);
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.autoIncrement) {
            // Drawn now and not at update, so a column showing the field can be read before the
            // row is written. It is marked dirty; the defaults below are not.
            p.buffer[i] = data.d().nextAutoNumber(data.table->name, f.name);
            p.dirty[i] = true;
        } else if (f.defaultValue.isValid()) {
            p.buffer[i] = detail::storageFor(f.defaultValue, f);
        } else if (f.type == FieldType::Boolean) {
            // A Boolean without a default starts as false; other fields without one stay invalid.
            p.buffer[i] = qint64(0);
        }
    }
    // The index stays on the old row, so leaving the add without update returns to it.
    p.mode = Position::Mode::Add;
}

void RowSet::edit() {
    Impl& data = *m_data;
    data.d();
    data.requireEditable();
    Position& p = *m_pos;
    p.mode = Position::Mode::None;
    if (p.index < 0 || p.index >= static_cast<qint64>(data.rows.size()) || data.rows[static_cast<size_t>(p.index)].deleted)
        detail::failNoCurrentRecord();
    QVector<QVariant> stored;
    // Read anew because the buffer needs the stored form of every table field, and the row may
    // have been deleted since the query ran.
    if (!data.d().readRow(*data.table, data.rows[static_cast<size_t>(p.index)].rowid, &stored))
        fail(3167, QStringLiteral("Record is deleted."));
    p.buffer = stored;
    p.dirty = QVector<bool>(stored.size(), false);
    p.mode = Position::Mode::Edit;
}

void RowSet::setValue(const QString& field, const QVariant& value) {
    Impl& data = *m_data;
    Position& p = *m_pos;
    data.d();
    if (p.mode == Position::Mode::None)
        fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int c = data.column(field);
    const int f = data.columnField[c];
    // -1 is a column that shows no table field, such as an expression.
    if (f < 0 || data.table->fields[f].autoIncrement) fail(3164, QStringLiteral("Field cannot be updated."));
    p.buffer[f] = detail::storageFor(value, data.table->fields[f]);
    p.dirty[f] = true;
}

void RowSet::update() {
    Impl& data = *m_data;
    Position& p = *m_pos;
    Database::Impl& d = data.d();
    if (p.mode == Position::Mode::None)
        fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QVector<QVariant> stored;
    if (p.mode == Position::Mode::Add) {
        const qint64 rowid = d.insertRow(*data.table, p.buffer, p.dirty);
        Impl::Row row;
        row.rowid = rowid;
        row.values = QVector<QVariant>(data.names.size());
        // Read back so that the kept row shows what the table now holds, not what was passed in.
        if (d.readRow(*data.table, rowid, &stored)) data.fillRow(row, stored);
        // Goes to the end whatever the query's ORDER BY or WHERE says; a moveNext from here
        // reaches the end.
        data.rows.push_back(std::move(row));
        ++data.live;
        p.index = static_cast<qint64>(data.rows.size()) - 1;
    } else {
        // The index needs no check: edit() made it, and moves and deleteRow leave the Edit mode.
        Impl::Row& row = data.rows[static_cast<size_t>(p.index)];
        d.updateRow(*data.table, row.rowid, p.buffer, p.dirty);
        if (d.readRow(*data.table, row.rowid, &stored)) data.fillRow(row, stored);
    }
    // Reached only when the write succeeded; after an error the mode and buffer remain, so the
    // values can be corrected and update called again.
    p.mode = Position::Mode::None;
    p.buffer.clear();
    p.dirty.clear();
    p.bof = p.eof = false;
    p.lastModified = p.index;
}

void RowSet::deleteRow() {
    Impl& data = *m_data;
    Position& p = *m_pos;
    Database::Impl& d = data.d();
    data.requireEditable();
    // A pending add or edit is dropped; the delete applies to the row at the index.
    p.mode = Position::Mode::None;
    if (p.index < 0 || p.index >= static_cast<qint64>(data.rows.size()) || data.rows[static_cast<size_t>(p.index)].deleted)
        detail::failNoCurrentRecord();
    Impl::Row& row = data.rows[static_cast<size_t>(p.index)];
    d.deleteRow(*data.table, row.rowid);
    // Marked only after the table's row was deleted without an error. The cursor stays here, and
    // value() fails until it moves.
    row.deleted = true;
    --data.live;
}

} // namespace kvr::db
