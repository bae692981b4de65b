// Table, field, index and relation definitions: SQL generation, the hidden metadata tables and
// table rebuilds for the changes SQLite cannot make in place.

#include "platform/db/Database.h"

#include "platform/db/DatabaseImpl.h"
#include "platform/db/FieldTools.h"
#include "platform/db/IndexTools.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace kvr::db {

using detail::fail;
using detail::IndexInfo;
using detail::quoteId;
using detail::quoteText;
using detail::Stmt;
using detail::TableInfo;

namespace {

// A size of zero or less counts as 255. The declared VARCHAR length, the length CHECK and the size
// kept in _kvr_fields are taken from here, so the three agree for a field defined without a size.
int textSize(const FieldDef& f) { return f.size > 0 ? f.size : 255; }

// These names also set SQLite's column affinity and are what guessField reads back when a table
// has no metadata: TINYINT becomes Byte again and VARCHAR(50) becomes Text of 50. Memo is the
// exception, since a bare TEXT is guessed as Text of 255.
QString declaredType(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Byte: return QStringLiteral("TINYINT");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("FLOAT");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(textSize(f));
    case FieldType::LongBinary: return QStringLiteral("BLOB");
    case FieldType::Memo: return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

// The type of a column that has no metadata of ours (a table made by plain SQL).
FieldDef guessField(const QString& name, const QString& declared, bool notNull) {
    const QString t = declared.toUpper();
    FieldDef f{name, FieldType::Text, 0, false, notNull, true, {}};
    // The words are looked for anywhere in the upper-cased type and the first match wins, so the
    // order of the tests matters. TINYINT and SMALLINT must come before INT, which they contain;
    // otherwise both would be read as Long.
    const auto has = [&](const char* word) { return t.contains(QLatin1String(word)); };
    if (has("BOOL") || has("BIT")) f.type = FieldType::Boolean;
    else if (has("TINYINT") || has("BYTE")) f.type = FieldType::Byte;
    else if (has("SMALLINT") || has("SHORT")) f.type = FieldType::Integer;
    else if (has("INT") || has("COUNTER")) f.type = FieldType::Long;
    else if (has("CURRENCY") || has("MONEY")) f.type = FieldType::Currency;
    else if (has("SINGLE") || has("FLOAT")) f.type = FieldType::Single;
    else if (has("REAL") || has("DOUB") || has("NUM") || has("DEC")) f.type = FieldType::Double;
    else if (has("DATE") || has("TIME")) f.type = FieldType::Date;
    else if (has("BLOB") || has("BINARY")) f.type = FieldType::LongBinary;
    else if (has("MEMO") || has("LONGTEXT")) f.type = FieldType::Memo;
    else {
        f.type = FieldType::Text;
        // For VARCHAR(50) the text after the bracket is "50)", cut at the closing bracket to "50".
        // With no bracket, or with something that is not a number inside it, the size becomes 0
        // and then 255.
        const int open = t.indexOf(QLatin1Char('('));
        const int size = open >= 0 ? t.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt() : 0;
        f.size = size > 0 ? size : 255;
    }
    return f;
}

// Writes a storage value as SQL text for a DEFAULT clause, where a bound parameter cannot stand.
// Seventeen significant digits bring a double back exactly: 0.1 is written as 0.10000000000000001.
// Types outside the four listed, a null variant among them, come out as NULL.
QString literal(const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::LongLong: return QString::number(stored.toLongLong());
    case QMetaType::Double: return QString::number(stored.toDouble(), 'g', 17);
    case QMetaType::QString: return quoteText(stored.toString());
    case QMetaType::QByteArray: return QStringLiteral("X'%1'").arg(QString::fromLatin1(stored.toByteArray().toHex()));
    default: return QStringLiteral("NULL");
    }
}

// The constraint's name carries the error number and the field: number 3349 on a field Age gives
// kvr3349:Age. SQLite puts the name of a failed CHECK in its message, so both can be read from
// there; a change of the pattern changes that text.
QString check(int number, const QString& field, const QString& condition) {
    return QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(quoteId(QStringLiteral("kvr%1:%2").arg(number).arg(field)),
                                                            condition);
}

// One column with the rules of its type: size, ranges, zero-length text, required, default.
QString columnSql(const FieldDef& f, bool primary) {
    const QString col = quoteId(f.name);
    QString s = col + QLatin1Char(' ') + declaredType(f);
    const bool text = f.type == FieldType::Text || f.type == FieldType::Memo;
    // NOCASE makes comparisons, unique indexes and foreign keys on the column ignore the case of
    // ASCII letters, so 'abc' and 'ABC' collide in a unique index.
    if (text) s += QStringLiteral(" COLLATE NOCASE");
    // The default goes through the same conversion that writeFieldMeta uses, so the DEFAULT clause
    // and the dflt column of the metadata hold the same stored form.
    const QVariant dflt = detail::storageFor(f.defaultValue, f);
    if (f.type == FieldType::Boolean) {
        // Yes/No fields are never Null: a Null becomes the default (False unless given).
        s += QStringLiteral(" NOT NULL ON CONFLICT REPLACE DEFAULT ") + (dflt.isNull() ? QStringLiteral("0") : literal(dflt));
        return s;
    }
    // An autonumber column stays nullable and has no default even when the definition asks for
    // them. Its trigger fires after the insert and looks for a Null, so NOT NULL would refuse the
    // row first and a default would hide the Null from the trigger.
    if (f.required && !f.autoIncrement) s += QStringLiteral(" NOT NULL");
    if (!dflt.isNull() && !f.autoIncrement) s += QStringLiteral(" DEFAULT ") + literal(dflt);
    // A CHECK whose result is Null passes in SQLite, so the length, zero-length, type and range
    // rules below let Null through. Refusing Null is left to NOT NULL above and to the primary key
    // rule at the end.
    switch (f.type) {
    case FieldType::Text:
        s += check(err::FieldTooSmall, f.name, QStringLiteral("length(%1) <= %2").arg(col).arg(textSize(f)));
        [[fallthrough]];
    case FieldType::Memo:
        if (!f.allowZeroLength) s += check(err::ZeroLengthNotAllowed, f.name, col + QStringLiteral(" <> ''"));
        break;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        // The limits are inclusive: 0 to 255 for Byte, -32768 to 32767 for Integer, and the signed
        // 32-bit range for Long. SQLite's own integers hold 64 bits, so without the CHECK a value
        // such as 300 would be stored in a Byte column.
        const qint64 lo = f.type == FieldType::Byte ? 0 : f.type == FieldType::Integer ? -32768 : -2147483648LL;
        const qint64 hi = f.type == FieldType::Byte ? 255 : f.type == FieldType::Integer ? 32767 : 2147483647LL;
        // The type test stands before the range test so that text is reported as a conversion
        // error. SQLite sorts text and blobs above numbers, so 'abc' would also fail BETWEEN, but
        // with the range error.
        s += check(err::DataTypeConversion, f.name, QStringLiteral("typeof(%1) NOT IN ('text', 'blob')").arg(col));
        s += check(3349, f.name, QStringLiteral("%1 BETWEEN %2 AND %3").arg(col).arg(lo).arg(hi));
        break;
    }
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        s += check(err::DataTypeConversion, f.name, QStringLiteral("typeof(%1) NOT IN ('text', 'blob')").arg(col));
        break;
    default:
        break;
    }
    // The primary key is built as a UNIQUE index, and SQLite accepts several Nulls in one, so the
    // key's columns need this rule of their own. A required field already has NOT NULL, and an
    // autonumber is Null until its trigger has run.
    if (primary && !f.required && !f.autoIncrement) s += check(3058, f.name, col + QStringLiteral(" IS NOT NULL"));
    return s;
}

// The flags in primary run parallel to fields, and value(i) reads false past their end. Foreign
// keys are written into the table that holds the referring columns, so asForeign must list the
// relations in which this table is the foreign one.
QString createTableSql(const QString& name, const QList<FieldDef>& fields, const QVector<bool>& primary,
                       const QList<RelationDef>& asForeign) {
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) parts << columnSql(fields[i], primary.value(i));
    for (const RelationDef& r : asForeign) {
        QStringList mine, theirs;
        // A pair holds the referenced field first and the referring field second. For a relation
        // from Customers to Orders with the pair Id, CustomerId, the result is a foreign key on
        // CustomerId that references Id in Customers.
        for (const auto& pair : r.fields) {
            theirs << quoteId(pair.first);
            mine << quoteId(pair.second);
        }
        QString fk = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                         .arg(quoteId(r.name), mine.join(QStringLiteral(", ")), quoteId(r.table),
                              theirs.join(QStringLiteral(", ")));
        if (r.cascadeDelete) fk += QStringLiteral(" ON DELETE CASCADE");
        if (r.cascadeUpdate) fk += QStringLiteral(" ON UPDATE CASCADE");
        parts << fk;
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoteId(name), parts.join(QStringLiteral(",\n  ")));
}

// A primary index becomes an ordinary UNIQUE index, not a PRIMARY KEY clause, so the rowid stays
// separate from the fields and rows can still be addressed by it. SQLite's index names are unique
// across the whole database, not per table, so the name is derived from table and index together.
QString createIndexSql(const QString& table, const IndexDef& index) {
    QStringList cols;
    for (const IndexField& f : index.fields)
        cols << quoteId(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
             quoteId(detail::sqlIndexName(table, index.name)), quoteId(table), cols.join(QStringLiteral(", ")));
}

// Autonumber: assigned from the table's counter when an insert leaves the field Null, and the
// counter follows a larger value given explicitly, so numbers are never reused.
QStringList autoNumberTriggers(const QString& table, const QString& field) {
    const QString t = quoteId(table);
    const QString f = quoteId(field);
    // Table and field go in as quoted text because SQLite does not allow bound parameters in a
    // trigger body.
    const QString where = QStringLiteral("tbl = %1 AND fld = %2").arg(quoteText(table), quoteText(field));
    // With the counter at 7, an insert that leaves the field Null gets 8; an explicit 20 then
    // moves the counter to 20, and an explicit 5 leaves it there, so the next number is 21.
    // suspendAutoNumberTriggers finds these triggers by the prefixes _kvr_an_ and _kvr_ab_, so the
    // names must change in both places.
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                       "UPDATE _kvr_autonum SET last = last + 1 WHERE %4; "
                       "UPDATE %2 SET %3 = (SELECT last FROM _kvr_autonum WHERE %4) WHERE rowid = NEW.rowid; END")
            .arg(quoteId(QStringLiteral("_kvr_an_%1_%2").arg(table, field)), t, f, where),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NOT NULL BEGIN "
                       "UPDATE _kvr_autonum SET last = NEW.%3 WHERE %4 AND last < NEW.%3; END")
            .arg(quoteId(QStringLiteral("_kvr_ab_%1_%2").arg(table, field)), t, f, where),
    };
}

// Replaces the table's whole set of rows, so the caller has to pass the complete field list, not
// just the changed field. The delete and the inserts are separate statements; the callers run them
// inside a savepoint or a transaction so that no half-written set remains.
void writeFieldMeta(Database::Impl& d, const QString& table, const QList<FieldDef>& fields) {
    {
        Stmt s(d, QStringLiteral("DELETE FROM _kvr_fields WHERE tbl = ?"));
        s.bind(1, table).step();
    }
    for (const FieldDef& f : fields) {
        Stmt s(d, QStringLiteral("INSERT INTO _kvr_fields (tbl, fld, type, size, autoinc, required, azl, dflt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        s.bind(1, table).bind(2, f.name).bind(3, static_cast<int>(f.type));
        // A Text field is recorded with its effective size, so a definition with size 0 reads back
        // as 255, the length its CHECK enforces.
        s.bind(4, f.type == FieldType::Text ? textSize(f) : f.size).bind(5, f.autoIncrement).bind(6, f.required);
        s.bind(7, f.allowZeroLength).bind(8, detail::storageFor(f.defaultValue, f));
        s.step();
    }
}

// With replaceAll the list stands for the table's complete set of indexes; without it the entries
// are added to those already recorded, as createIndex needs. The sqlname column is what loadTable
// uses to match a row to an index reported by SQLite.
void writeIndexMeta(Database::Impl& d, const QString& table, const QList<IndexDef>& indexes, bool replaceAll) {
    if (replaceAll) {
        Stmt s(d, QStringLiteral("DELETE FROM _kvr_indexes WHERE tbl = ?"));
        s.bind(1, table).step();
    }
    for (const IndexDef& i : indexes) {
        Stmt s(d, QStringLiteral("INSERT INTO _kvr_indexes (tbl, name, sqlname, isprimary, ignorenulls) "
                                 "VALUES (?, ?, ?, ?, ?)"));
        s.bind(1, table).bind(2, i.name).bind(3, detail::sqlIndexName(table, i.name));
        s.bind(4, i.primary).bind(5, i.ignoreNulls).step();
    }
}

// A new table starts its counter at 0, replacing a row left under the same name. A rebuild passes
// false and keeps the existing row: a counter at 41 goes on with 42 after the rebuild, even if the
// record with number 41 has been deleted.
void createAutoNumber(Database::Impl& d, const QString& table, const QString& field, bool resetCounter) {
    Stmt s(d, resetCounter ? QStringLiteral("INSERT OR REPLACE INTO _kvr_autonum (tbl, fld, last) VALUES (?, ?, 0)")
                           : QStringLiteral("INSERT OR IGNORE INTO _kvr_autonum (tbl, fld, last) VALUES (?, ?, 0)"));
    s.bind(1, table).bind(2, field).step();
    for (const QString& sql : autoNumberTriggers(table, field)) d.exec(sql);
}

// Each pair is written as the referenced field, a tab and the referring field, with a newline
// between pairs. loadRelations splits the text the same way, so the two must change together.
QString relationFieldsText(const RelationDef& r) {
    QStringList pairs;
    for (const auto& p : r.fields) pairs << p.first + QLatin1Char('\t') + p.second;
    return pairs.join(QLatin1Char('\n'));
}

// Runs body inside a savepoint: all of it or nothing.
template <typename Body> void atomically(Database::Impl& d, Body body) {
    // A savepoint works both inside an open transaction and outside one, where it starts its own.
    // Changes made through here can therefore be part of a caller's transaction, which
    // rebuildTable refuses.
    d.exec(QStringLiteral("SAVEPOINT kvr_ddl"));
    const quint64 guardsBefore = d.guardsMade;
    try {
        body();
        // The release stands inside the try because outside a transaction it is the commit and can
        // fail too; the work is then undone like any other failure.
        d.exec(QStringLiteral("RELEASE kvr_ddl"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it must be released as
        // well. The result is not looked at, so the exception that reaches the caller is the one
        // from the body.
        sqlite3_exec(d.db, "ROLLBACK TO kvr_ddl; RELEASE kvr_ddl;", nullptr, nullptr, nullptr);
        // A guard made inside went with the savepoint.
        using Guard = Database::Impl::Guard;
        if (d.guardsMade != guardsBefore && d.guard == Guard::Made) d.guard = Guard::Waiting;
        // Table descriptions cached during the body may show a structure that has just been
        // undone, so the cache is dropped on this path as well as after success.
        d.invalidateInfo();
        throw;
    }
    d.invalidateInfo();
}

// The index names come from t and the fields from a separate list, because createTable calls this
// with a TableInfo that has no fields yet. Field names are compared without case, and the first
// rule broken throws, before anything has been written.
void validateIndex(const TableInfo& t, const IndexDef& index, const QList<FieldDef>& fields) {
    if (index.name.isEmpty() || index.fields.isEmpty())
        fail(3264, QStringLiteral("No field defined--cannot append TableDef or Index."));
    for (const IndexField& f : index.fields) {
        bool found = false;
        for (const FieldDef& def : fields) found = found || def.name.compare(f.name, Qt::CaseInsensitive) == 0;
        if (!found) detail::failUnknownField(f.name);
    }
    if (t.index(index.name)) fail(3284, QStringLiteral("Index already exists."));
    if (index.primary)
        for (const IndexInfo& i : t.indexes)
            if (i.def.primary) fail(3283, QStringLiteral("Primary key already exists."));
}

// Returns one flag per field, in field order, for the columns of the primary index. columnSql
// turns a set flag into the rule that refuses Null, so a table created without these flags would
// accept Null in its key.
QVector<bool> primaryOf(const QList<FieldDef>& fields, const QList<IndexDef>& indexes) {
    QVector<bool> primary(fields.size(), false);
    for (const IndexDef& i : indexes)
        if (i.primary)
            for (const IndexField& f : i.fields)
                for (int k = 0; k < fields.size(); ++k)
                    if (fields[k].name.compare(f.name, Qt::CaseInsensitive) == 0) primary[k] = true;
    return primary;
}

} // namespace

// --- Metadata ---

TableInfo Database::Impl::loadTable(const QString& stored) {
    // SQLite's own listing decides which columns and indexes exist and in what order the columns
    // stand; the hidden tables add what SQLite does not keep, such as the exact type or the index
    // name shown to callers. A metadata row without a matching column or index has no effect.
    TableInfo t;
    t.name = stored;
    QHash<QString, FieldDef> meta;
    {
        Stmt s(*this, QStringLiteral("SELECT fld, type, size, autoinc, required, azl, dflt FROM _kvr_fields WHERE tbl = ?"));
        s.bind(1, stored);
        while (s.step()) {
            FieldDef f;
            f.name = s.value(0).toString();
            f.type = static_cast<FieldType>(s.integer(1));
            f.size = static_cast<int>(s.integer(2));
            f.autoIncrement = s.integer(3) != 0;
            f.required = s.integer(4) != 0;
            f.allowZeroLength = s.integer(5) != 0;
            f.defaultValue = detail::typedValue(s.value(6), f.type);
            meta.insert(f.name.toLower(), f);
        }
    }
    {
        // Ordering by cid makes a field's position in t.fields its column position. insertRow,
        // updateRow and readRow rely on these positions to pair values with fields.
        Stmt s(*this, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
        s.bind(1, stored);
        while (s.step()) {
            const QString name = s.value(0).toString();
            auto it = meta.constFind(name.toLower());
            if (it != meta.constEnd()) {
                FieldDef f = *it;
                // The spelling in the table itself wins over the one in the metadata, which was
                // matched without case.
                f.name = name;
                t.fields << f;
            } else {
                t.fields << guessField(name, s.value(1).toString(), s.integer(2) != 0);
            }
        }
    }
    struct IndexMeta {
        QString name;
        bool primary;
        bool ignoreNulls;
        int order;
    };
    QHash<QString, IndexMeta> imeta;
    {
        Stmt s(*this, QStringLiteral("SELECT name, sqlname, isprimary, ignorenulls FROM _kvr_indexes WHERE tbl = ? "
                                     "ORDER BY rowid"));
        s.bind(1, stored);
        int order = 0;
        // The key is the index's name inside SQLite, lower-cased. The running number keeps the
        // order in which the rows were written, which the sort further down restores.
        while (s.step())
            imeta.insert(s.value(1).toString().toLower(),
                         {s.value(0).toString(), s.integer(2) != 0, s.integer(3) != 0, order++});
    }
    QList<std::pair<int, IndexInfo>> found;
    {
        Stmt s(*this, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"));
        s.bind(1, stored);
        QList<std::tuple<QString, bool, QString>> list;
        while (s.step()) list.append({s.value(0).toString(), s.integer(1) != 0, s.value(2).toString()});
        // Indexes with metadata are numbered from 0 in the order they were recorded; others keep a
        // number from 1000 up. After the sort the recorded indexes come first and the rest follow
        // in SQLite's order, as long as fewer than 1000 are recorded.
        int extra = 1000;
        for (const auto& [sqlName, unique, origin] : list) {
            IndexInfo info;
            info.sqlName = sqlName;
            info.def.unique = unique;
            int order = extra++;
            auto it = imeta.constFind(sqlName.toLower());
            if (it != imeta.constEnd()) {
                info.def.name = it->name;
                info.def.primary = it->primary;
                info.def.ignoreNulls = it->ignoreNulls;
                order = it->order;
            } else if (origin == u"pk") {
                info.def.name = QStringLiteral("PrimaryKey");
                info.def.primary = true;
            } else {
                // An index without metadata loses the table prefix if it has one: on a table
                // Orders, Orders$ByDate is shown as ByDate. Another name is shown unchanged.
                const QString prefix = stored + QLatin1Char('$');
                info.def.name = sqlName.startsWith(prefix, Qt::CaseInsensitive) ? sqlName.mid(prefix.size()) : sqlName;
            }
            // The extended listing also reports the rowid that SQLite appends to an index. The
            // condition on key keeps just the columns the index was defined on, and seqno keeps
            // their order.
            Stmt x(*this, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE \"key\" = 1 "
                                         "ORDER BY seqno"));
            x.bind(1, sqlName);
            while (x.step()) {
                if (x.value(0).isNull()) continue; // expression or rowid
                info.def.fields << IndexField{x.value(0).toString(), x.integer(1) != 0};
            }
            found.append({order, info});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : found) t.indexes << f.second;
    // The lookup is built last, once the fields and indexes it covers are complete.
    t.buildLookup();
    return t;
}

// The condition is SQL text written by the calling code, with its values passed separately as
// parameters; an empty condition returns the whole list. Ordering by rowid gives the relations in
// the order they were stored.
QList<RelationDef> Database::Impl::loadRelations(const QString& where, const QVariantList& params) {
    QList<RelationDef> result;
    Stmt s(*this, QStringLiteral("SELECT name, tbl, ftbl, fields, cascade_delete, cascade_update FROM _kvr_relations") +
                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QStringLiteral(" ORDER BY rowid"));
    s.bindAll(params);
    while (s.step()) {
        RelationDef r;
        r.name = s.value(0).toString();
        r.table = s.value(1).toString();
        r.foreignTable = s.value(2).toString();
        const QStringList pairs = s.value(3).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& p : pairs) r.fields.append({p.section(QLatin1Char('\t'), 0, 0), p.section(QLatin1Char('\t'), 1)});
        r.cascadeDelete = s.integer(4) != 0;
        r.cascadeUpdate = s.integer(5) != 0;
        result << r;
    }
    return result;
}

// The rebuild SQLite recommends for changes ALTER TABLE cannot make: a new table, the rows copied
// with their rowids, the old table dropped and the new one renamed, then indexes, triggers and
// metadata made again. Foreign keys are off meanwhile, so dropping the old table deletes nothing
// elsewhere; they are checked before the commit.
void Database::Impl::rebuildTable(const TableInfo& old, const QList<FieldDef>& fields, const QList<IndexDef>& indexes,
                                  const std::function<void()>& before) {
    if (transDepth > 0)
        fail(3211, QStringLiteral("The database engine could not lock table '%1' because it is already in use by "
                                  "another person or process.")
                       .arg(old.name));
    const QString tmp = QStringLiteral("_kvr_new");
    // This connection's own triggers may name the table, which is missing for a moment: they are set
    // aside and made again after.
    QStringList ownTriggers, triggerNames;
    {
        Stmt s(*this, QStringLiteral("SELECT name, sql FROM sqlite_temp_master WHERE type = 'trigger'"));
        while (s.step()) {
            triggerNames << s.value(0).toString();
            ownTriggers << s.value(1).toString();
        }
    }
    for (const QString& name : triggerNames) exec(QStringLiteral("DROP TRIGGER temp.") + quoteId(name));
    const auto restoreTriggers = [&] {
        // The stored text has no TEMP: made again as this connection's own.
        static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (QString sql : ownTriggers) {
            sql.replace(create, QStringLiteral("CREATE TEMP TRIGGER"));
            // The result is ignored, so a trigger that cannot be made again does not replace the
            // exception being passed on when this runs from the catch block.
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    };
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        // IMMEDIATE takes the write lock at once, so no other connection can change the table
        // between the reads and the copy.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        // The caller's extra step runs inside the transaction and before the relations are read.
        // createRelation depends on this order: it stores its row here, and the query below picks
        // it up and turns it into a foreign key of the new table.
        if (before) before();
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoteId(tmp));
        const QList<RelationDef> asForeign = loadRelations(QStringLiteral("ftbl = ?"), {old.name});
        exec(createTableSql(tmp, fields, primaryOf(fields, indexes), asForeign));
        QStringList cols;
        // Just the columns present in both versions are copied. With fields A and B in common the
        // statement copies rowid, A and B; a new field takes its default and a removed one is left
        // behind. The copy passes through the new constraints, so a stored row that breaks one
        // stops the rebuild.
        for (const FieldDef& f : fields)
            if (old.ordinal(f.name) >= 0) cols << quoteId(f.name);
        const QString list = cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(QStringLiteral(", "));
        exec(QStringLiteral("INSERT INTO %1 (rowid%2) SELECT rowid%2 FROM %3").arg(quoteId(tmp), list, quoteId(old.name)));
        // Dropping the old table also removes its indexes and triggers. Their names are reused
        // just below, so those steps cannot come earlier.
        exec(QStringLiteral("DROP TABLE ") + quoteId(old.name));
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(tmp), quoteId(old.name)));
        for (const IndexDef& i : indexes) exec(createIndexSql(old.name, i));
        // The autonumber triggers are made after the copy, so the copied rows do not run them, and
        // the false keeps the counter where it was.
        for (const FieldDef& f : fields)
            if (f.autoIncrement) createAutoNumber(*this, old.name, f.name, false);
        writeFieldMeta(*this, old.name, fields);
        writeIndexMeta(*this, old.name, indexes, true);
        {
            // Enforcement was off during the copy, so a row without its related record would have
            // gone through unnoticed. This looks at the rebuilt table's own foreign keys; a single
            // hit is enough to fail, and the catch block rolls the rebuild back.
            Stmt s(*this, QStringLiteral("SELECT parent FROM pragma_foreign_key_check(?) LIMIT 1"));
            s.bind(1, old.name);
            if (s.step())
                fail(err::IntegrityViolation, QStringLiteral("You cannot add or change a record because a related "
                                                             "record is required in table '%1'.")
                                                  .arg(s.value(0).toString()));
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        restoreTriggers();
        invalidateInfo();
        throw;
    }
    // Enforcement comes back after the commit for the same reason; placed before it, the
    // connection would go on without foreign keys.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    restoreTriggers();
    invalidateInfo();
}

// --- Rows ---

qint64 Database::Impl::nextAutoNumber(const QString& table, const QString& field) {
    // The key is the lower-cased table, a newline and the lower-cased field.
    // restoreAutoNumberTriggers takes keys apart by this form, so a caller that passes its own key
    // has to build it the same way.
    return nextAutoNumber(table, field, table.toLower() + QLatin1Char('\n') + field.toLower());
}

qint64 Database::Impl::nextAutoNumber(const QString& table, const QString& field, const QString& key) {
    const bool inTransaction = db && !sqlite3_get_autocommit(db);
    // The counters held in memory are good for this transaction and as long as the connection has
    // changed no row since the stamp, because another write may have moved a stored counter. While
    // both hold, a number costs no SQL at all.
    if (inTransaction && heldSerial == transactionSerial && heldStamp == sqlite3_total_changes64(db)) {
        auto it = heldCounters.find(key);
        if (it != heldCounters.end()) {
            // With a stored counter of 10, the first call writes 11 and holds it. The second call
            // returns 12 from memory and records 12 as pending, leaving 11 in the table until
            // flushPendingNumbers or the insert's own trigger catches up.
            const qint64 number = ++*it;
            // A run of inserts moves the pending number along in place.
            auto pending = pendingNumbers.find(key);
            if (pending != pendingNumbers.end())
                pending->second = number;
            else
                pendingNumbers.insert(key, {{table, field}, number});
            return number;
        }
    } else {
        heldCounters.clear();
    }
    qint64 number = 0;
    if (inTransaction) {
        // Inside a transaction the write lock taken by the UPDATE keeps the counter ours until the
        // SELECT; a plain UPDATE needs no statement journal, which RETURNING would open every time.
        bool changed = false;
        {
            Stmt s(*this, QStringLiteral("UPDATE _kvr_autonum SET last = last + 1 WHERE tbl = ? AND fld = ?"));
            s.bind(1, table).bind(2, field).step();
            changed = sqlite3_changes(db) > 0;
        }
        if (changed) {
            Stmt s(*this, QStringLiteral("SELECT last FROM _kvr_autonum WHERE tbl = ? AND fld = ?"));
            s.bind(1, table).bind(2, field);
            if (s.step()) number = s.integer(0);
        }
    } else {
        // Outside a transaction another connection could write between two statements, so the
        // increment and the read have to be one statement here.
        Stmt s(*this, QStringLiteral("UPDATE _kvr_autonum SET last = last + 1 WHERE tbl = ? AND fld = ? RETURNING last"));
        s.bind(1, table).bind(2, field);
        if (s.step()) number = s.integer(0);
    }
    // Zero means that no row was updated, as for a field whose counter has not been set up. The
    // counter is then created at 1, and 1 is handed out.
    if (number == 0) {
        Stmt s(*this, QStringLiteral("INSERT INTO _kvr_autonum (tbl, fld, last) VALUES (?, ?, 1)"));
        s.bind(1, table).bind(2, field).step();
        number = 1;
    }
    if (inTransaction) {
        // This call has changed exactly one row, by the UPDATE or the INSERT, hence the minus one.
        // With the stamp at 40 and the total now 41, nothing else was written and the other held
        // counters stay good; at 42 something else was, and they are dropped.
        if (heldSerial != transactionSerial || heldStamp != sqlite3_total_changes64(db) - 1) heldCounters.clear();
        heldCounters.insert(key, number);
        heldSerial = transactionSerial;
        heldStamp = sqlite3_total_changes64(db);
    }
    return number;
}

void Database::Impl::flushPendingNumbers() {
    // The map is emptied before anything is written, so a call that arrives in the middle finds
    // nothing left to do. The statements below use SQLite directly instead of Stmt.
    const auto pending = std::exchange(pendingNumbers, {});
    // The last condition lets a counter move up but not back. If an explicit larger number has
    // already raised it, the update changes nothing and still counts as done.
    static const char* const sql = "UPDATE _kvr_autonum SET last = ?3 WHERE tbl = ?1 AND fld = ?2 AND last < ?3";
    for (const auto& [names, number] : pending) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray table = names.value(0).toUtf8(), field = names.value(1).toUtf8();
            sqlite3_bind_text(stmt, 1, table.constData(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, field.constData(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 3, number);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) raise(rc, QString::fromLatin1(sql));
    }
}

void Database::Impl::stepOwnInsert(sqlite3_stmt* stmt, const QString& sql, const QString& key, qint64 number) {
    // Whether the held counters were good has to be noted before the step, because the insert and
    // its triggers change the total. If they were, the stamp is moved on afterwards, so a run of
    // these inserts goes on taking numbers from memory.
    const bool held = heldStamp == sqlite3_total_changes64(db);
    int rc = sqlite3_step(stmt);
    // When madeGuardFor returns true the insert is reset and tried once more; a second failure is
    // raised. The statement is reset on each way out and not finalized, so it stays with the
    // caller for the next row.
    if (madeGuardFor(rc)) {
        sqlite3_reset(stmt);
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        sqlite3_reset(stmt);
        raise(rc, sql);
    }
    sqlite3_reset(stmt);
    ++ownInsertRun;
    if (held) heldStamp = sqlite3_total_changes64(db);
    // The autonumber trigger has moved the stored counter to the number (or, while it is off,
    // putting it back will).
    if (!key.isEmpty()) {
        auto it = pendingNumbers.find(key);
        // A pending number above this one stays, since it belongs to a number handed out later
        // whose row has not been inserted yet.
        if (it != pendingNumbers.end() && it->second <= number) pendingNumbers.erase(it);
    }
}

namespace {
// A statement run with SQLite alone: the hooks before other statements must not run again.
int rawExec(sqlite3* db, const QByteArray& sql, const QList<QByteArray>& texts = {}, qint64 number = 0) {
    // The texts are bound to ?1 onward and the number to the place after them: two texts and 57
    // put 57 in ?3. A number of 0 is not bound. Result rows are stepped over, and success is
    // reported as SQLITE_OK instead of SQLITE_DONE.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        for (int i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(stmt, i + 1, texts[i].constData(), static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
        if (number) sqlite3_bind_int64(stmt, static_cast<int>(texts.size()) + 1, number);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}
} // namespace

void Database::Impl::suspendAutoNumberTriggers(const QString& table) {
    const QString key = table.toLower();
    // Triggers are set aside just inside an open transaction. Dropping them is then part of that
    // transaction, so a rollback brings them back together with the data.
    if (suspendedTriggers.contains(key) || sqlite3_get_autocommit(db)) return;
    // Only while the held counters are right: then every number comes from them.
    if (heldSerial != transactionSerial || heldStamp != sqlite3_total_changes64(db)) return;
    QStringList names, texts;
    {
        sqlite3_stmt* stmt = nullptr;
        // The underscore is a wildcard in LIKE, so it is escaped to match the two name prefixes
        // literally. The table name is compared exactly as given, unlike the lower-cased key.
        const char* sql = "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                          "AND (name LIKE '\\_kvr\\_an\\_%' ESCAPE '\\' OR name LIKE '\\_kvr\\_ab\\_%' ESCAPE '\\')";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return;
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    if (names.isEmpty()) {
        // Half of the smallest int is far below zero but leaves room, so that the counting in
        // stepOwnInsert starts from a valid number.
        ownInsertRun = std::numeric_limits<int>::min() / 2; // not asked again in this run
        return;
    }
    QStringList dropped;
    for (int i = 0; i < names.size(); ++i) {
        // If a drop fails the loop ends, but the triggers already dropped are still recorded
        // below, so restoreAutoNumberTriggers can make them again.
        if (rawExec(db, (QStringLiteral("DROP TRIGGER ") + quoteId(names[i])).toUtf8()) != SQLITE_OK) break;
        dropped << texts[i];
    }
    if (dropped.isEmpty()) return;
    suspendedTriggers.insert(key, dropped);
    // The key is lower-cased, so the table's given spelling is kept beside it for the update of
    // _kvr_autonum.
    suspendedNames.insert(key, table);
}

void Database::Impl::restoreAutoNumberTriggers() {
    // Both maps are emptied first, so a call that arrives while the triggers are being made again
    // finds nothing suspended.
    const auto suspended = std::exchange(suspendedTriggers, {});
    const auto names = std::exchange(suspendedNames, {});
    // The value doubles with each call and stops at 16777216, so the doubling cannot overflow.
    suspendAfter = std::min(suspendAfter * 2, 1 << 24);
    for (auto it = suspended.cbegin(); it != suspended.cend(); ++it) {
        const QString table = names.value(it.key());
        // The stored counters catch up with the numbers handed out meanwhile.
        const QString prefix = it.key() + QLatin1Char('\n');
        // The newline at the end of the prefix keeps tables apart whose names begin alike:
        // "orders" with the newline does not match a key of "orders2". The counters are written
        // before the triggers return, because from then on the triggers number rows from the
        // stored value.
        for (auto h = heldCounters.cbegin(); h != heldCounters.cend(); ++h) {
            if (!h.key().startsWith(prefix)) continue;
            const int rc = rawExec(db, "UPDATE _kvr_autonum SET last = ?3 WHERE tbl = ?1 AND fld = ?2 AND last < ?3",
                                   {table.toUtf8(), h.key().mid(prefix.size()).toUtf8()}, *h);
            if (rc != SQLITE_OK) raise(rc, QStringLiteral("UPDATE _kvr_autonum"));
        }
        for (const QString& sql : *it) {
            const int rc = rawExec(db, sql.toUtf8());
            if (rc != SQLITE_OK) raise(rc, sql);
        }
    }
}

// Values and flags are indexed by field position. A field whose flag is not set is left out of the
// statement, so it takes its column default, and an autonumber left out is filled by its trigger.
// With no flag set the row is made from DEFAULT VALUES.
qint64 Database::Impl::insertRow(const TableInfo& t, const QVector<QVariant>& values, const QVector<bool>& set) {
    // The quoted names prepared in the TableInfo are used when they cover its current fields.
    // Otherwise the names are quoted here, which gives the same statement with more work.
    const bool built = !t.quotedName.isEmpty() && t.quotedFields.size() == t.fields.size();
    QString cols;
    QString marks;
    for (int i = 0; i < t.fields.size(); ++i)
        if (set.value(i)) {
            if (!marks.isEmpty()) {
                cols += QLatin1String(", ");
                marks += QLatin1String(", ");
            }
            cols += built ? t.quotedField(i) : quoteId(t.fields[i].name);
            marks += QLatin1Char('?');
        }
    const QString table = built ? t.quotedName : quoteId(t.name);
    const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols, marks);
    Stmt s(*this, sql);
    int n = 1;
    // The loop repeats the order of the one above, so the n-th question mark gets the n-th flagged
    // value.
    for (int i = 0; i < t.fields.size(); ++i)
        if (set.value(i)) s.bind(n++, values[i]);
    s.step();
    // SQLite restores this value when a trigger ends, so rows that triggers insert elsewhere do
    // not disturb it.
    return sqlite3_last_insert_rowid(db);
}

void Database::Impl::updateRow(const TableInfo& t, qint64 rowid, const QVector<QVariant>& values,
                               const QVector<bool>& set) {
    const bool built = !t.quotedName.isEmpty() && t.quotedFields.size() == t.fields.size();
    QString assignments;
    for (int i = 0; i < t.fields.size(); ++i)
        if (set.value(i)) {
            if (!assignments.isEmpty()) assignments += QLatin1String(", ");
            assignments += built ? t.quotedField(i) : quoteId(t.fields[i].name);
            assignments += QLatin1String(" = ?");
        }
    // With nothing to set the method returns without a statement, so it does not notice whether
    // the row still exists.
    if (assignments.isEmpty()) return;
    Stmt s(*this, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(built ? t.quotedName : quoteId(t.name), assignments));
    int n = 1;
    for (int i = 0; i < t.fields.size(); ++i)
        if (set.value(i)) s.bind(n++, values[i]);
    s.bind(n, rowid);
    s.step();
    // SQLite counts a matched row as changed even when the new values equal the old ones, so zero
    // means that no row has this rowid.
    if (sqlite3_changes(db) == 0) fail(3167, QStringLiteral("Record is deleted."));
}

void Database::Impl::deleteRow(const TableInfo& t, qint64 rowid) {
    const QString table = t.quotedName.isEmpty() ? quoteId(t.name) : t.quotedName;
    Stmt s(*this, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table));
    s.bind(1, rowid).step();
    // Rows deleted by a cascade are not part of this count, so it tells about the addressed row
    // itself.
    if (sqlite3_changes(db) == 0) fail(3167, QStringLiteral("Record is deleted."));
}

// Returns false and leaves the output untouched when the row is gone; otherwise the output is
// resized to one value per field, in field order. The values are in storage form, not converted to
// the field types.
bool Database::Impl::readRow(const TableInfo& t, qint64 rowid, QVector<QVariant>* stored) {
    QString sql = t.readRowSql;
    if (t.readRowSql.isEmpty() || t.quotedFields.size() != t.fields.size()) {
        QStringList cols;
        for (const FieldDef& f : t.fields) cols << quoteId(f.name);
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), quoteId(t.name));
    }
    Stmt s(*this, sql);
    s.bind(1, rowid);
    if (!s.step()) return false;
    stored->resize(t.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) (*stored)[i] = s.value(i);
    return true;
}

// --- Database: definitions ---

void Database::createTable(const TableDef& def) {
    Impl& d = *m_impl;
    d.ensureOpen();
    if (def.name.isEmpty()) fail(3125, QStringLiteral("'' isn't a valid name."));
    if (d.findTable(def.name)) fail(err::TableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    if (def.fields.isEmpty()) fail(3264, QStringLiteral("No field defined--cannot append TableDef or Index."));
    QSet<QString> names;
    for (const FieldDef& f : def.fields) {
        if (f.name.isEmpty()) fail(3125, QStringLiteral("'' isn't a valid name."));
        if (names.contains(f.name.toLower())) fail(3191, QStringLiteral("Cannot define field more than once."));
        names.insert(f.name.toLower());
    }
    // The indexes are checked one at a time against those accepted before them, so two indexes of
    // the same name or two primary keys within one definition are caught before any SQL runs.
    TableInfo building;
    building.name = def.name;
    for (const IndexDef& i : def.indexes) {
        validateIndex(building, i, def.fields);
        IndexInfo info;
        info.def = i;
        building.indexes << info;
    }
    // The order matters: the indexes and the autonumber triggers need the table to exist. A
    // failure at a later step, such as writing the metadata, takes the new table away again.
    atomically(d, [&] {
        d.exec(createTableSql(def.name, def.fields, primaryOf(def.fields, def.indexes), {}));
        for (const IndexDef& i : def.indexes) d.exec(createIndexSql(def.name, i));
        writeFieldMeta(d, def.name, def.fields);
        writeIndexMeta(d, def.name, def.indexes, true);
        for (const FieldDef& f : def.fields)
            if (f.autoIncrement) createAutoNumber(d, def.name, f.name, true);
    });
}

void Database::dropTable(const QString& table) {
    Impl& d = *m_impl;
    const auto info = d.table(table, err::ItemNotFound);
    // A table that another table refers to cannot be dropped. A relation of the table to itself
    // does not block, and neither does one in which it is just the foreign side; those relation
    // rows are deleted below by their ftbl.
    for (const RelationDef& r : d.loadRelations(QStringLiteral("tbl = ? AND ftbl <> tbl"), {info->name}))
        fail(3303, QStringLiteral("Cannot delete this table. It participates in relationship '%1'.").arg(r.name));
    atomically(d, [&] {
        // SQLite removes the indexes and triggers along with the table, but the rows about it in
        // the hidden tables have to be deleted by hand. A leftover field row would otherwise
        // describe a later table of the same name.
        d.exec(QStringLiteral("DROP TABLE ") + quoteId(info->name));
        for (const char* sql : {"DELETE FROM _kvr_fields WHERE tbl = ?", "DELETE FROM _kvr_indexes WHERE tbl = ?",
                                "DELETE FROM _kvr_autonum WHERE tbl = ?", "DELETE FROM _kvr_relations WHERE ftbl = ?"}) {
            Stmt s(d, QString::fromLatin1(sql));
            s.bind(1, info->name).step();
        }
    });
}

bool Database::tableExists(const QString& table) const { return m_impl->findTable(table) != nullptr; }

QStringList Database::tableNames() const {
    Impl& d = *m_impl;
    d.ensureOpen();
    // Every change of the tables (also by another connection) moves the schema version on, so the
    // names read last hold while it stays: the start's checks ask for them dozens of times.
    int version = d.schemaVersion();
    if (version == d.namesSchemaVersion) return d.namesCache;
    // The names are read under one lock with the schema version they belong to.
    const Database::Impl::ReadScope reading(d);
    // The version was read before the lock was taken and could have moved since, so it is read
    // again when this scope began the read. Storing an outdated version with newer names would
    // cause a needless reread, and the reverse would keep stale names in use.
    if (reading.began()) version = d.storedSchemaVersion();
    QStringList names;
    // The underscores are escaped because LIKE would otherwise let them match any character, and a
    // user's table such as "sqlitedata" would disappear from the list.
    Stmt s(d, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '\\_kvr%' ESCAPE '\\' "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"));
    while (s.step()) names << s.value(0).toString();
    d.namesCache = names;
    d.namesSchemaVersion = version;
    return names;
}

TableDef Database::tableDef(const QString& table) const { return m_impl->table(table, err::ItemNotFound)->toDef(); }

QStringList Database::fieldNames(const QString& table) const {
    QStringList names;
    for (const FieldDef& f : m_impl->table(table, err::ItemNotFound)->fields) names << f.name;
    return names;
}

bool Database::fieldExists(const QString& table, const QString& field) const {
    // An unknown table gives false here, where fieldNames and tableDef fail with an error.
    const auto info = m_impl->findTable(table);
    return info && info->ordinal(field) >= 0;
}

void Database::addField(const QString& table, const FieldDef& field) {
    Impl& d = *m_impl;
    const auto info = d.table(table, err::ItemNotFound);
    if (field.name.isEmpty()) fail(3125, QStringLiteral("'' isn't a valid name."));
    if (info->ordinal(field.name) >= 0) fail(3191, QStringLiteral("Cannot define field more than once."));
    // ALTER TABLE cannot add a NOT NULL column without a default. Boolean columns carry a default
    // in any case and autonumber columns are not declared NOT NULL, so neither needs a rebuild. If
    // the table already has rows, the rebuild's copy fails on the missing value and is rolled
    // back.
    const bool needsRebuild = field.required && !field.autoIncrement && field.type != FieldType::Boolean &&
                              !field.defaultValue.isValid();
    if (needsRebuild) {
        QList<FieldDef> fields = info->fields;
        fields << field;
        d.rebuildTable(*info, fields, info->toDef().indexes);
        return;
    }
    // Existing rows take the new field's default; a new autonumber numbers them in stored order.
    atomically(d, [&] {
        d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(info->name), columnSql(field, false)));
        QList<FieldDef> fields = info->fields;
        fields << field;
        writeFieldMeta(d, info->name, fields);
        if (field.autoIncrement) {
            // Rows with the rowids 3, 7 and 9 get the numbers 1, 2 and 3. The counter is then set
            // to the row count, 3, so the next insert gets 4. The triggers react to inserts, not
            // to this update, so nothing is counted twice.
            d.exec(QStringLiteral("UPDATE %1 SET %2 = n.rn FROM (SELECT rowid AS rid, row_number() OVER (ORDER BY rowid) "
                                  "AS rn FROM %1) AS n WHERE %1.rowid = n.rid")
                       .arg(quoteId(info->name), quoteId(field.name)));
            Stmt s(d, QStringLiteral("INSERT OR REPLACE INTO _kvr_autonum (tbl, fld, last) VALUES (?, ?, "
                                     "(SELECT COUNT(*) FROM %1))")
                          .arg(quoteId(info->name)));
            s.bind(1, info->name).bind(2, field.name).step();
            for (const QString& sql : autoNumberTriggers(info->name, field.name)) d.exec(sql);
        }
    });
}

// The name selects the field, and just the required flag, the zero-length rule and the default are
// taken over. A different type, size or autonumber setting in the argument is ignored.
void Database::alterField(const QString& table, const FieldDef& field) {
    Impl& d = *m_impl;
    const auto info = d.table(table, err::ItemNotFound);
    const int ord = info->ordinal(field.name);
    if (ord < 0) detail::failUnknownField(field.name);
    QList<FieldDef> fields = info->fields;
    FieldDef& f = fields[ord];
    // Defaults are compared in storage form, so one given as another variant type but stored alike
    // counts as unchanged. Leaving early here avoids the rebuild, which copies the whole table and
    // is refused inside a transaction.
    const bool same = f.required == field.required && f.allowZeroLength == field.allowZeroLength &&
                      detail::storageFor(f.defaultValue, f) == detail::storageFor(field.defaultValue, f);
    if (same) return;
    f.required = field.required;
    f.allowZeroLength = field.allowZeroLength;
    f.defaultValue = field.defaultValue;
    d.rebuildTable(*info, fields, info->toDef().indexes);
}

void Database::createIndex(const QString& table, const IndexDef& index) {
    Impl& d = *m_impl;
    const auto info = d.table(table, err::ItemNotFound);
    validateIndex(*info, index, info->fields);
    // A primary key also adds a rule against Null to its columns, and SQLite cannot add a CHECK to
    // an existing column, so the table is rebuilt. Another index needs just CREATE INDEX and one
    // metadata row.
    if (index.primary) {
        QList<IndexDef> indexes = info->toDef().indexes;
        indexes << index;
        d.rebuildTable(*info, info->fields, indexes);
        return;
    }
    atomically(d, [&] {
        d.exec(createIndexSql(info->name, index));
        writeIndexMeta(d, info->name, {index}, false);
    });
}

void deleteIndex(Database& database, const QString& table, const QString& index) {
    Database::Impl& d = database.impl();
    const auto info = d.table(table, err::ItemNotFound);
    // The iterator found below points into this copy, which stays valid while the index is being
    // dropped.
    const TableDef def = info->toDef();
    const auto it = std::find_if(def.indexes.begin(), def.indexes.end(),
                                 [&](const IndexDef& i) { return i.name.compare(index, Qt::CaseInsensitive) == 0; });
    // A primary index gets the same error as a missing one. Dropping it alone would leave its
    // columns with the rule against Null that belongs to the key.
    if (it == def.indexes.end() || it->primary)
        fail(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    atomically(d, [&] {
        d.exec(QStringLiteral("DROP INDEX IF EXISTS ") + quoteId(detail::sqlIndexName(info->name, it->name)));
        Stmt s(d, QStringLiteral("DELETE FROM _kvr_indexes WHERE tbl = ? AND name = ?"));
        s.bind(1, info->name).bind(2, it->name).step();
    });
}

void deleteField(Database& database, const QString& table, const QString& field) {
    Database::Impl& d = database.impl();
    const auto info = d.table(table, err::ItemNotFound);
    const int ord = info->ordinal(field);
    if (ord < 0) detail::failUnknownField(field);
    // The field's stored spelling is used from here on, because the counter row is deleted by that
    // name.
    const QString stored = info->fields[ord].name;
    const TableDef def = info->toDef();
    for (const IndexDef& i : def.indexes)
        for (const IndexField& f : i.fields)
            if (f.name.compare(stored, Qt::CaseInsensitive) == 0)
                fail(3280, QStringLiteral("Can't delete a field that is part of an index or is needed by the system."));
    for (const RelationDef& r : d.loadRelations(QStringLiteral("tbl = ? OR ftbl = ?"), {info->name, info->name}))
        for (const auto& p : r.fields) {
            // The two sides are tested separately because a table can be related to itself; a
            // column then counts on the side where the pair names it. A relation of two other
            // columns of this table does not block the deletion.
            const bool asPrimary = r.table.compare(info->name, Qt::CaseInsensitive) == 0 &&
                                   p.first.compare(stored, Qt::CaseInsensitive) == 0;
            const bool asForeign = r.foreignTable.compare(info->name, Qt::CaseInsensitive) == 0 &&
                                   p.second.compare(stored, Qt::CaseInsensitive) == 0;
            if (asPrimary || asForeign)
                fail(3303, QStringLiteral("Cannot delete this field. It participates in relationship '%1'.").arg(r.name));
        }
    QList<FieldDef> fields = info->fields;
    fields.removeAt(ord);
    if (fields.isEmpty()) fail(3264, QStringLiteral("No field defined--cannot append TableDef or Index."));
    // The index list can go in unchanged, since none of the indexes uses the field. The counter
    // row is deleted in the rebuild's transaction, so it comes back if the rebuild fails.
    d.rebuildTable(*info, fields, def.indexes, [&] {
        Stmt s(d, QStringLiteral("DELETE FROM _kvr_autonum WHERE tbl = ? AND fld = ?"));
        s.bind(1, info->name).bind(2, stored).step();
    });
}

void Database::createRelation(const RelationDef& relation) {
    Impl& d = *m_impl;
    d.ensureOpen();
    if (relation.name.isEmpty()) fail(3125, QStringLiteral("'' isn't a valid name."));
    if (relationExists(relation.name)) fail(err::ObjectExists, QStringLiteral("Object '%1' already exists.").arg(relation.name));
    const auto primary = d.table(relation.table, err::ItemNotFound);
    const auto foreign = d.table(relation.foreignTable, err::ItemNotFound);
    if (relation.fields.isEmpty()) fail(3264, QStringLiteral("No field defined--cannot append Relation."));
    // The referenced fields are collected without case as a set, so their order in the relation
    // does not matter when they are compared with the indexes.
    QSet<QString> keyFields;
    for (const auto& p : relation.fields) {
        if (primary->ordinal(p.first) < 0) detail::failUnknownField(p.first);
        if (foreign->ordinal(p.second) < 0) detail::failUnknownField(p.second);
        keyFields.insert(p.first.toLower());
    }
    bool keyed = false;
    // SQLite needs a unique index on exactly the referenced columns. For a relation on Id and
    // Year, a unique index on Year and Id will do, but one on Id alone, or one with a third field,
    // will not.
    for (const IndexInfo& i : primary->indexes) {
        if (!(i.def.unique || i.def.primary) || i.def.fields.size() != keyFields.size()) continue;
        bool all = true;
        for (const IndexField& f : i.def.fields) all = all && keyFields.contains(f.name.toLower());
        keyed = keyed || all;
    }
    if (!keyed) fail(3173, QStringLiteral("No unique index found for the referenced field of the primary table."));
    // The tables are stored under the spelling the database has for them, since rebuildTable looks
    // for relations by comparing ftbl with that name.
    RelationDef stored = relation;
    stored.table = primary->name;
    stored.foreignTable = foreign->name;
    // SQLite cannot add a foreign key to an existing table, so the foreign table is rebuilt with
    // its fields and indexes unchanged. Existing rows without a related record make the check at
    // the end fail, and the relation row stored here is rolled back with the rest.
    d.rebuildTable(*foreign, foreign->fields, foreign->toDef().indexes, [&] {
        Stmt s(d, QStringLiteral("INSERT INTO _kvr_relations (name, tbl, ftbl, fields, cascade_delete, cascade_update) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        s.bind(1, stored.name).bind(2, stored.table).bind(3, stored.foreignTable).bind(4, relationFieldsText(stored));
        s.bind(5, stored.cascadeDelete).bind(6, stored.cascadeUpdate).step();
    });
}

bool Database::relationExists(const QString& name) const {
    return !m_impl->loadRelations(QStringLiteral("name = ?"), {name}).isEmpty();
}

QList<RelationDef> Database::relations() const { return m_impl->loadRelations({}, {}); }

} // namespace kvr::db
