#include "platform/db/Salvage.h"

#include "platform/db/DatabaseImpl.h"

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

    // Every readable row goes to take; the loss counts go to loss.
    template <class Take>
    void read(const Take& take, TableLoss& loss) {
        // Where an index can be read whole, each row it lists is sought on its own: a damaged page
        // then costs only its own rows, and bytes on it that merely look like rows are never taken.
        if (const std::optional<QList<qint64>> keys = indexedKeys()) {
            for (const qint64 key : *keys) tryRow(key, take, loss);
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
                    take(rowValues(s, 1));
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
                ++loss.unread;
                return;
            }
            values = rowValues(s, 0);
        } catch (const Error&) {
            ++loss.unread;
            return;
        }
        take(values);
    }

    Database::Impl& m_source;
    QString m_table;
    QString m_columns;
    int m_count = 0;
    QStringList m_indexes;
};

// Copies the readable rows of one table into its new table.
void copyRows(Database& source, Database& target, const TableDef& def, TableLoss& loss) {
    if (def.fields.isEmpty()) return;
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : def.fields) {
        columns << quoteId(f.name);
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteId(def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Transaction transaction(target);
    TableReader reader(source, def);
    reader.read(
        [&](const QVariantList& values) {
            try {
                target.execute(insert, values);
            } catch (const Error& e) {
                if (!isRefusal(e.number())) throw WriteFailed{e};
                if (loss.refused++ == 0) loss.refusal = e.description();
            }
        },
        loss);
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
    SalvageReport report;
    const auto lossOf = [&report, &to](const QString& table) -> TableLoss& {
        for (TableLoss& loss : report)
            if (loss.table.compare(table, Qt::CaseInsensitive) == 0) return loss;
        TableLoss loss;
        loss.table = to->tableDef(table).name;
        report.append(loss);
        return report.last();
    };
    for (const QString& table : from->tableNames()) {
        TableLoss loss;
        loss.table = table;
        TableDef def;
        try {
            def = from->tableDef(table);
        } catch (const Error&) {
            loss.wholeTable = true;
            report.append(loss);
            continue;
        }
        to->createTable(def);
        try {
            copyRows(*from, *to, def, loss);
        } catch (const WriteFailed& failed) {
            throw failed.error;
        }
        if (loss.unread || loss.uncounted || loss.refused) report.append(loss);
    }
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
