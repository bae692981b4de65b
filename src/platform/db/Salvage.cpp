#include "platform/db/Salvage.h"

#include "platform/db/DatabaseImpl.h"
#include "platform/db/SalvagePages.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace kvr::db {

using detail::quoteId;
using detail::Stmt;

namespace {

constexpr qint64 kFirstKey = std::numeric_limits<qint64>::min();
constexpr qint64 kLastKey = std::numeric_limits<qint64>::max();

// An error of the new file, carried past the reader's handling of read errors.
struct WriteFailed {
    Error error;
};

// Errors by which the new file refuses a row's values; any other error of the new file stops the salvage.
bool isRefusal(int number) {
    switch (number) {
    case err::DuplicateKey:
    case err::RequiredField:
    case err::FieldTooSmall:
    case err::ZeroLengthNotAllowed:
    case err::DataTypeConversion:
    case err::IntegrityViolation:
    case 3058: // Null in an index key
    case 3349: // numeric field overflow
        return true;
    default:
        return false;
    }
}

// Reads the rows of one table of a damaged file by rowid: a forward read that, where the file
// cannot be read, looks for the first rowid after which reading works again, and asks the table's
// indexes which rows lay in between so that each of them is tried on its own and counted.
class TableReader {
public:
    TableReader(Database& source, const TableDef& def) : m_source(source.impl()), m_table(quoteId(def.name)) {
        QStringList columns;
        for (const FieldDef& f : def.fields) columns << quoteId(f.name);
        m_columns = columns.join(QStringLiteral(", "));
        m_count = int(columns.size());
        try {
            Stmt s(m_source, QStringLiteral("SELECT name FROM pragma_index_list(?)"));
            s.bind(1, def.name);
            while (s.step()) m_indexes << s.value(0).toString();
        } catch (const Error&) {
        }
    }

    // The rows listed by an index that could not be read.
    const QSet<qint64>& unreadKeys() const { return m_unread; }
    // An index that could be read whole (empty when none was), which can vouch for a row found elsewhere.
    const QString& wholeIndex() const { return m_wholeIndex; }

    // Every readable row goes to take; the loss counts go to loss.
    template <class Take>
    void read(const Take& take, TableLoss& loss) {
        // Where an index can be read whole, each row it lists is sought on its own: a damaged page
        // then costs only its own rows, and bytes on it that merely look like rows are never taken.
        if (const std::optional<QList<qint64>> keys = indexedKeys()) {
            for (const qint64 key : std::as_const(*keys)) tryRow(key, take, loss);
            return;
        }
        qint64 next = kFirstKey;
        for (;;) {
            try {
                Stmt s(m_source, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                                     .arg(m_columns, m_table));
                s.bind(1, next);
                while (s.step()) {
                    const qint64 key = s.integer(0);
                    take(key, rowValues(s, 1));
                    if (key == kLastKey) return;
                    next = key + 1;
                }
                return;
            } catch (const Error&) {
                // The rest of the table is not lost: the read goes on after the damaged stretch.
            }
            if (std::optional<std::optional<qint64>> key = firstKeyFrom(next)) {
                // The keys can be found from here: the row at hand is what cannot be read.
                if (!*key) return;
                tryRow(**key, take, loss);
                if (**key == kLastKey) return;
                next = **key + 1;
                continue;
            }
            const std::optional<qint64> resume = firstReadableAfter(next);
            recoverStretch(next, resume, take, loss);
            if (!resume) return;
            next = *resume;
        }
    }

private:
    QVariantList rowValues(const Stmt& s, int first) const {
        QVariantList values;
        values.reserve(m_count);
        for (int c = 0; c < m_count; ++c) values << s.value(first + c);
        return values;
    }

    // The rowids of the table as its indexes list them: every index that reads without an error adds
    // its rows. Nothing when the table has no index that can be read whole.
    std::optional<QList<qint64>> indexedKeys() {
        std::optional<QList<qint64>> keys;
        for (const QString& index : std::as_const(m_indexes)) {
            QList<qint64> listed;
            try {
                Stmt s(m_source, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(m_table, quoteId(index)));
                while (s.step()) listed << s.integer(0);
            } catch (const Error&) {
                continue;
            }
            if (m_wholeIndex.isEmpty()) m_wholeIndex = index;
            if (!keys) keys.emplace();
            *keys += listed;
        }
        if (keys) {
            std::sort(keys->begin(), keys->end());
            keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
        }
        return keys;
    }

    // The first rowid at or after from (none at the end of the table); nothing when the file cannot
    // be read there.
    std::optional<std::optional<qint64>> firstKeyFrom(qint64 from) {
        try {
            Stmt s(m_source,
                   QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(m_table));
            s.bind(1, from);
            if (s.step()) return std::optional<qint64>(s.integer(0));
            return std::optional<qint64>();
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    // The least rowid after bad (where the keys cannot be found) from which they can be found again:
    // steps doubling in length, then halving back. None when no such rowid was found.
    std::optional<qint64> firstReadableAfter(qint64 bad) {
        std::optional<qint64> good;
        for (qint64 step = 1;; step *= 2) {
            const qint64 at = bad > kLastKey - step ? kLastKey : bad + step;
            if (firstKeyFrom(at)) {
                good = at;
                break;
            }
            if (at == kLastKey) return std::nullopt;
            bad = at;
            if (step > kLastKey / 2) step = kLastKey / 2;
        }
        // The distance may pass the largest signed number.
        while (quint64(*good) - quint64(bad) > 1) {
            const qint64 middle = bad + qint64((quint64(*good) - quint64(bad)) / 2);
            if (firstKeyFrom(middle))
                good = middle;
            else
                bad = middle;
        }
        return good;
    }

    // The rows from `from` up to before `to` (to the end when none), which the forward read could not
    // reach: their rowids come from an index of the table, and each row is tried on its own.
    template <class Take>
    void recoverStretch(qint64 from, std::optional<qint64> to, const Take& take, TableLoss& loss) {
        const qint64 end = to ? *to - 1 : kLastKey;
        for (const QString& index : std::as_const(m_indexes)) {
            QList<qint64> keys;
            try {
                Stmt s(m_source, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2 WHERE rowid BETWEEN ? AND ?")
                                     .arg(m_table, quoteId(index)));
                s.bind(1, from).bind(2, end);
                while (s.step()) keys << s.integer(0);
            } catch (const Error&) {
                continue;
            }
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const qint64 key : std::as_const(keys)) tryRow(key, take, loss);
            return;
        }
        // No index could be read: how many rows the stretch held is not known.
        loss.uncounted = true;
    }

    template <class Take>
    void tryRow(qint64 key, const Take& take, TableLoss& loss) {
        QVariantList values;
        try {
            Stmt s(m_source, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_columns, m_table));
            s.bind(1, key);
            // A row an index lists but the table no longer holds was on a damaged page.
            if (!s.step()) {
                unread(key, loss);
                return;
            }
            values = rowValues(s, 0);
        } catch (const Error&) {
            unread(key, loss);
            return;
        }
        take(key, values);
    }

    void unread(qint64 key, TableLoss& loss) {
        if (m_unread.contains(key)) return;
        m_unread.insert(key);
        ++loss.unread;
    }

    Database::Impl& m_source;
    QString m_table;
    QString m_columns;
    int m_count = 0;
    QStringList m_indexes;
    QSet<qint64> m_unread;
    QString m_wholeIndex;
};

// Writes rows of one table into the new file under their own rowids, so that rows found later on
// the file's pages take their places among the others; a row whose values the new file refuses is
// counted, any other error of the new file stops the salvage.
class RowWriter {
public:
    RowWriter(Database& target, const TableDef& def) : m_target(target) {
        QStringList columns{QStringLiteral("rowid")};
        QStringList marks{QStringLiteral("?")};
        for (const FieldDef& f : def.fields) {
            columns << quoteId(f.name);
            marks << QStringLiteral("?");
        }
        m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoteId(def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }

    void write(qint64 key, const QVariantList& values, TableLoss& loss) {
        QVariantList params;
        params.reserve(values.size() + 1);
        params << key << values;
        try {
            m_target.execute(m_insert, params);
        } catch (const Error& e) {
            if (!isRefusal(e.number())) throw WriteFailed{e};
            if (loss.refused++ == 0) loss.refusal = e.description();
        }
    }

private:
    Database& m_target;
    QString m_insert;
};

// A table as its copy left it: the rows copied and, where its tree could not give every row, what
// a read of the file's pages needs to find the others.
struct CopiedTable {
    TableDef def;
    qsizetype loss = 0;        // its entry in the losses
    QSet<qint64> taken;        // the rowids copied
    QSet<qint64> unread;       // rowids an index lists whose rows could not be read
    QString wholeIndex;        // an index read whole: a row found on a page must be listed there
    QStringList indexColumns;  // that index's columns
};

// The columns of a plain index (none when one of them is an expression).
QStringList indexColumns(Database& source, const QString& index) {
    QStringList columns;
    try {
        Stmt s(source.impl(), QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        s.bind(1, index);
        while (s.step()) {
            const QVariant name = s.value(0);
            if (name.isNull()) return {};
            columns << name.toString();
        }
    } catch (const Error&) {
        return {};
    }
    return columns;
}

// Copies the rows of one table that its tree gives into its new table.
CopiedTable copyRows(Database& source, Database& target, const TableDef& def, TableLoss& loss) {
    CopiedTable copied;
    copied.def = def;
    if (def.fields.isEmpty()) return copied;
    Transaction transaction(target);
    RowWriter writer(target, def);
    TableReader reader(source, def);
    reader.read(
        [&](qint64 key, const QVariantList& values) {
            copied.taken.insert(key);
            writer.write(key, values, loss);
        },
        loss);
    transaction.commit();
    copied.unread = reader.unreadKeys();
    copied.wholeIndex = reader.wholeIndex();
    if (!copied.wholeIndex.isEmpty()) {
        copied.indexColumns = indexColumns(source, copied.wholeIndex);
        if (copied.indexColumns.isEmpty()) copied.wholeIndex.clear();
    }
    return copied;
}

// --- Rows found on the file's pages ---

// Text as stored dates are: "yyyy-MM-dd", with " HH:mm:ss" when there is a time part.
bool storedDateText(const QString& text) {
    static const QString kPattern = QStringLiteral("9999-99-99 99:99:99");
    if (text.size() != 10 && text.size() != 19) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = kPattern[i] == QLatin1Char('9');
        if (digit ? !text[i].isDigit() || text[i].unicode() > '9' : text[i] != kPattern[i]) return false;
    }
    return true;
}

qint64 characters(const QString& text) {
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate()) ++n;
    return n;
}

// True when a stored value is one the field can hold in a file of ours.
bool fitsField(const FieldDef& f, const QVariant& value) {
    const int id = value.typeId();
    if (value.isNull() || !value.isValid()) return f.type != FieldType::Boolean && (!f.required || f.autoIncrement);
    const bool whole = id == QMetaType::LongLong;
    const bool number = whole || id == QMetaType::Double;
    const auto within = [&](double lo, double hi) {
        const double v = whole ? double(value.toLongLong()) : value.toDouble();
        return v >= lo && v <= hi;
    };
    const auto text = [&] {
        if (id != QMetaType::QString) return false;
        const QString s = value.toString();
        if (s.isEmpty()) return f.allowZeroLength;
        return f.type != FieldType::Text || characters(s) <= (f.size > 0 ? f.size : 255);
    };
    switch (f.type) {
    case FieldType::Boolean: return whole && (value.toLongLong() == 0 || value.toLongLong() == 1);
    case FieldType::Byte: return number && within(0, 255);
    case FieldType::Integer: return number && within(-32768, 32767);
    case FieldType::Long: return number && within(-2147483648.0, 2147483647.0);
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return number;
    case FieldType::Date: return id == QMetaType::QString && storedDateText(value.toString());
    case FieldType::Text:
    case FieldType::Memo: return text();
    case FieldType::LongBinary: return id == QMetaType::QByteArray;
    }
    return false;
}

// The values of a row found on a page, completed to the table's fields (a row stored before a field
// was added lacks it and reads as its default); nothing when they do not fit the fields.
std::optional<QVariantList> fittedValues(const TableDef& def, const QVariantList& stored) {
    if (stored.size() > def.fields.size()) return std::nullopt;
    QVariantList values = stored;
    for (qsizetype i = stored.size(); i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        QVariant missing;
        try {
            missing = detail::storageFor(f.defaultValue, f);
        } catch (const Error&) {
        }
        if (f.type == FieldType::Boolean && missing.isNull()) missing = qint64(0);
        values << missing;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!fitsField(def.fields[i], values[i])) return std::nullopt;
    return values;
}

// Adds the rows of the tables whose trees did not give them all from the table leaf pages of the
// file that their trees, or no tree at all, still reach (a damaged interior page leaves its leaves
// unreached). A lost leaf is the table's whose fields its rows fit; a row is taken when its table
// has no copy of its rowid and, where an index of the table could be read whole, that index lists
// it with the same values: rows deleted long ago, or bytes that only look like rows, are not.
void addRowsFromPages(const QString& file, Database& source, Database& target, QList<CopiedTable>& tables,
                      QList<TableLoss>& losses) {
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly)) return;
    const pages::PageFile pageFile(device);
    if (!pageFile.isValid()) return;

    QList<QPair<QString, quint32>> roots;
    try {
        Stmt s(source.impl(), QStringLiteral("SELECT name, rootpage FROM sqlite_schema "
                                             "WHERE type = 'table' AND rootpage > 0"));
        while (s.step()) roots.append({s.value(0).toString(), quint32(qBound<qint64>(0, s.integer(1), 0xffffffff))});
    } catch (const Error&) {
        return;
    }
    const auto unfinished = [&](const QString& name) -> qsizetype {
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (tables[i].def.name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // The trees of the whole tables and the free list first: none of their pages is looked at.
    std::vector<pages::Mark> marks;
    pageFile.walkTable(1, marks);
    for (const auto& [name, root] : std::as_const(roots))
        if (unfinished(name) < 0) pageFile.walkTable(root, marks);
    pageFile.markFreeList(marks);
    QHash<quint32, qsizetype> reachedBy;
    for (const auto& [name, root] : std::as_const(roots)) {
        const qsizetype table = unfinished(name);
        if (table < 0) continue;
        QList<quint32> leaves;
        pageFile.walkTable(root, marks, &leaves);
        for (const quint32 leaf : std::as_const(leaves)) reachedBy.insert(leaf, table);
    }

    std::vector<RowWriter> writers;
    writers.reserve(size_t(tables.size()));
    for (const CopiedTable& table : std::as_const(tables)) writers.emplace_back(target, table.def);
    const auto vouched = [&](const CopiedTable& table, qint64 key, const QVariantList& values) {
        if (table.wholeIndex.isEmpty()) return true;
        QStringList terms;
        QVariantList params;
        for (const QString& column : table.indexColumns) {
            qsizetype at = 0;
            while (at < table.def.fields.size() && table.def.fields[at].name.compare(column, Qt::CaseInsensitive) != 0)
                ++at;
            if (at == table.def.fields.size()) return false;
            terms << quoteId(column) + QStringLiteral(" IS ?");
            params << values[at];
        }
        terms << QStringLiteral("rowid = ?");
        params << key;
        try {
            Stmt s(source.impl(), QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3")
                                      .arg(quoteId(table.def.name), quoteId(table.wholeIndex),
                                           terms.join(QStringLiteral(" AND "))));
            s.bindAll(params);
            return s.step();
        } catch (const Error&) {
            return false;
        }
    };

    Transaction transaction(target);
    for (quint32 number = 2; number <= pageFile.pageCount(); ++number) {
        const auto reached = reachedBy.constFind(number);
        if (reached == reachedBy.constEnd() && marks[number] != pages::Mark::Unknown) continue;
        const QByteArray page = pageFile.page(number);
        const QList<pages::StoredRow> rows = pageFile.leafRows(page, number);
        if (rows.isEmpty()) continue;
        // The page's table: the one whose tree reaches it, else the one most of its rows fit (and whose
        // index lists the most of them); none when that is not one table.
        qsizetype owner = reached != reachedBy.constEnd() ? *reached : -1;
        if (owner < 0) {
            std::pair<qsizetype, qsizetype> best{0, 0};
            bool alone = false;
            for (qsizetype t = 0; t < tables.size(); ++t) {
                std::pair<qsizetype, qsizetype> score{0, 0};
                for (const pages::StoredRow& row : rows)
                    if (fittedValues(tables[t].def, row.values)) {
                        ++score.second;
                        if (tables[t].unread.contains(row.rowid)) ++score.first;
                    }
                if (score.second * 2 < rows.size() || score < best) continue;
                alone = score != best;
                if (alone) {
                    best = score;
                    owner = t;
                }
            }
            if (!alone) continue;
        }
        CopiedTable& table = tables[owner];
        TableLoss& loss = losses[table.loss];
        for (const pages::StoredRow& row : rows) {
            if (table.taken.contains(row.rowid)) continue;
            const std::optional<QVariantList> values = fittedValues(table.def, row.values);
            if (!values || !vouched(table, row.rowid, *values)) continue;
            table.taken.insert(row.rowid);
            if (table.unread.remove(row.rowid)) --loss.unread;
            writers[size_t(owner)].write(row.rowid, *values, loss);
        }
    }
    transaction.commit();
}

// Makes the relation hold in the new file: rows of its foreign table whose related row was not
// copied are left out (counted in their table's loss), then the relation is added.
void addRelation(Database& target, const RelationDef& relation,
                 const std::function<TableLoss&(const QString&)>& lossOf) {
    try {
        target.createRelation(relation);
        return;
    } catch (const Error& e) {
        if (e.number() != err::IntegrityViolation) return;
    }
    QStringList present, match;
    for (const auto& pair : relation.fields) {
        present << QStringLiteral("c.%1 IS NOT NULL").arg(quoteId(pair.second));
        match << QStringLiteral("p.%1 = c.%2").arg(quoteId(pair.first), quoteId(pair.second));
    }
    const QString orphans = QStringLiteral("FROM %1 AS c WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 AS p WHERE %4)")
                                .arg(quoteId(relation.foreignTable), present.join(QStringLiteral(" AND ")),
                                     quoteId(relation.table), match.join(QStringLiteral(" AND ")));
    const QString foreignRows = QStringLiteral("rowid IN (SELECT c.rowid ") + orphans + QLatin1Char(')');
    Transaction transaction(target);
    const qint64 left = target.execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(quoteId(relation.foreignTable)) +
                                       foreignRows);
    transaction.commit();
    if (left > 0) {
        TableLoss& loss = lossOf(relation.foreignTable);
        loss.orphaned += left;
        loss.parentTable = target.tableDef(relation.table).name;
    }
    try {
        target.createRelation(relation);
    } catch (const Error&) {
        // Left without the relation: the open of the database offers to mend it.
    }
}

} // namespace

SalvageReport salvage(const QString& source, const QString& destination) {
    std::shared_ptr<Database> from = Database::open(source, OpenMode::Shared);
    std::shared_ptr<Database> to = Database::create(destination);
    QList<TableLoss> losses;
    QList<CopiedTable> unfinished;
    for (const QString& table : from->tableNames()) {
        TableLoss loss;
        loss.table = table;
        TableDef def;
        try {
            def = from->tableDef(table);
        } catch (const Error&) {
            loss.wholeTable = true;
            losses.append(loss);
            continue;
        }
        to->createTable(def);
        CopiedTable copied;
        try {
            copied = copyRows(*from, *to, def, loss);
        } catch (const WriteFailed& failed) {
            throw failed.error;
        }
        losses.append(loss);
        if (loss.unread || loss.uncounted) {
            copied.loss = losses.size() - 1;
            unfinished.append(std::move(copied));
        }
    }
    // What the tables' trees did not give may still be on the file's pages.
    if (!unfinished.isEmpty()) {
        try {
            addRowsFromPages(source, *from, *to, unfinished, losses);
        } catch (const WriteFailed& failed) {
            throw failed.error;
        }
    }
    SalvageReport report;
    for (const TableLoss& loss : std::as_const(losses))
        if (loss.wholeTable || loss.unread || loss.uncounted || loss.refused) report.append(loss);
    const auto lossOf = [&report, &to](const QString& table) -> TableLoss& {
        for (TableLoss& loss : report)
            if (loss.table.compare(table, Qt::CaseInsensitive) == 0) return loss;
        TableLoss loss;
        loss.table = to->tableDef(table).name;
        report.append(loss);
        return report.last();
    };
    QList<RelationDef> relations;
    try {
        relations = from->relations();
    } catch (const Error&) {
    }
    for (const RelationDef& relation : std::as_const(relations)) addRelation(*to, relation, lossOf);
    to->close();
    from->close();
    return report;
}

} // namespace kvr::db
