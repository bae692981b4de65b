/*
 * Reads the tables of a report template into memory, joins them to the main table's rows, sorts
 * the result and then answers requests for values, texts and totals. The constructor works in an
 * order that matters: columns to read, tables, join indexes, table rows per main row, keys,
 * sorting, group spans; later steps read the members that earlier ones filled. The tables stay as
 * they were read, and only the lists of row numbers and group keys are put in printing order.
 * Afterwards a Scope picks the row, and a placeholder leads to a field, a formula or an
 * expression, which comes back for its operands through ScopeContext.
 */
#include "platform/report/ReportData.h"

#include "platform/report/FieldFormat.h"

#include <algorithm>
#include <numeric>

namespace kvr::report {

namespace {

// The text two join keys are matched on: numbers by value, texts ignoring case.
QString joinKey(const QVariant& v) {
    // An empty result means "no key": the callers skip it, so a blank never joins to another
    // blank.
    if (v.isNull() || !v.isValid())
        return QString();
    // Blanks at the ends are dropped as well, so a key text of "AB " meets "ab".
    return valueText(v).trimmed().toLower();
}

} // namespace

// Rebuilds the m_rows values stored so far as variants and drops the compact form. Invalid cells
// stay invalid, and a null text comes back as a null text. It must run before append adds the
// current row's value, as m_rows does not count that row yet.
void ReportData::ColumnStore::toAny(Column& c) {
    std::vector<QVariant> values;
    // One place more than the rows held, for the value append pushes next.
    values.reserve(size_t(m_rows) + 1);
    for (qsizetype r = 0; r < m_rows; ++r) {
        QVariant v;
        if (c.kind == Column::Kind::Any)
            v = c.any[size_t(r)];
        else if (c.valid[size_t(r)]) {
            const qint64 w = c.words[size_t(r)];
            switch (c.kind) {
            case Column::Kind::Int: v = int(w); break;
            case Column::Kind::Date: v = QDate::fromJulianDay(w); break;
            case Column::Kind::Text: v = w < 0 ? QString() : c.texts.at(w); break;
            default: break;
            }
        }
        values.push_back(v);
    }
    c = Column();
    c.kind = Column::Kind::Any;
    c.any = std::move(values);
}

// Adds one value to each column. A column is compact while its valid values share one type among
// int, date and text; the first value of another type turns it into variants for good. A column
// holding 5 and 7 that then gets a date becomes Any with the ints 5 and 7 kept ahead of it.
void ReportData::ColumnStore::append(const QVariantList& row) {
    // A longer row adds columns that start Unset; a shorter one leaves the rest to get invalid
    // values, as row.value(i) is invalid past the end.
    if (m_columns.size() < row.size())
        m_columns.resize(row.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        const QVariant v = row.value(i);
        Column::Kind kind = Column::Kind::Any;
        // An invalid value fits any kind, so it takes the column's own and never causes a
        // conversion.
        if (!v.isValid())
            kind = c.kind;
        else if (v.typeId() == QMetaType::Int)
            kind = Column::Kind::Int;
        else if (v.typeId() == QMetaType::QDate)
            kind = Column::Kind::Date;
        else if (v.typeId() == QMetaType::QString)
            kind = Column::Kind::Text;
        if (c.kind == Column::Kind::Unset && kind != Column::Kind::Unset) {
            // The column's kind is its first value's; the rows before were all invalid.
            c.kind = kind;
            // Fills up the earlier rows, which stored nothing while the column was Unset, so that
            // an index into the vectors is the row number again.
            if (kind == Column::Kind::Any)
                c.any.resize(size_t(m_rows));
            else {
                c.words.resize(size_t(m_rows));
                c.valid.resize(size_t(m_rows));
            }
        } else if (kind != c.kind && c.kind != Column::Kind::Any) {
            toAny(c);
        }
        switch (c.kind) {
        // Nothing is stored yet; the row is made up for when the first valid value comes.
        case Column::Kind::Unset: break;
        case Column::Kind::Any: c.any.push_back(v); break;
        default: {
            qint64 w = 0;
            if (v.isValid()) {
                if (c.kind == Column::Kind::Int)
                    w = v.toInt();
                else if (c.kind == Column::Kind::Date)
                    w = v.toDate().toJulianDay();
                else {
                    const QString text = v.toString();
                    // A null text has the number -1 and an empty one is stored like any other
                    // text, so the two can be told apart when read back.
                    if (text.isNull())
                        w = -1;
                    else {
                        // Repeated texts share one entry: "A", "B", "A" gives texts {A, B} and
                        // words 0, 1, 0.
                        auto it = c.textNumbers.constFind(text);
                        if (it == c.textNumbers.constEnd()) {
                            it = c.textNumbers.insert(text, c.texts.size());
                            c.texts.append(text);
                        }
                        w = it.value();
                    }
                }
            }
            // Both vectors grow together, also for an invalid value, whose word 0 is only a filler
            // that value() does not look at.
            c.words.push_back(w);
            c.valid.push_back(v.isValid());
        }
        }
    }
    // Counted last, because the filling up and toAny above need the number of rows before this
    // one.
    ++m_rows;
}

QVariant ReportData::ColumnStore::value(qsizetype row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size())
        return QVariant();
    const Column& c = m_columns.at(column);
    switch (c.kind) {
    case Column::Kind::Unset: return QVariant();
    case Column::Kind::Any: return c.any[size_t(row)];
    default: break;
    }
    // The flag has to be checked first: the word of an invalid value is 0, which would read as a
    // real number, date or text.
    if (!c.valid[size_t(row)])
        return QVariant();
    const qint64 w = c.words[size_t(row)];
    switch (c.kind) {
    case Column::Kind::Int: return int(w);
    case Column::Kind::Date: return QDate::fromJulianDay(w);
    case Column::Kind::Text: return w < 0 ? QString() : c.texts.at(w);
    default: return QVariant();
    }
}

void ReportData::ColumnStore::squeeze() {
    for (Column& c : m_columns) {
        // Only append looks texts up by content; reading goes by number through texts. Appending
        // after this would still read back correctly, but would store a text again that is already
        // held.
        c.textNumbers = {};
        c.words.shrink_to_fit();
        c.valid.shrink_to_fit();
        c.any.shrink_to_fit();
    }
}

ReportData::ReportData(Template tpl, const TableResolver& resolver, const QMap<QString, QString>& formulaValues)
    : m_tpl(std::move(tpl)) {
    // Lower-case keys let formulaValue find a name in any case; of two names differing only in
    // case, the one later in the map's order wins.
    for (auto it = formulaValues.cbegin(); it != formulaValues.cend(); ++it)
        m_formulaValues.insert(it.key().toLower(), it.value());

    // The columns each table is read with: those the template uses.
    QList<QStringList> columns(m_tpl.tables.size());
    // Adds a field to its table's list once, ignoring case, with the spelling met first. Fields of
    // tables the template does not know are passed over here and read as invalid in value().
    auto use = [&](const FieldRef& f) {
        const int t = m_tpl.tableIndex(f.table);
        if (t < 0)
            return;
        for (const QString& c : columns.at(t))
            if (c.compare(f.field, Qt::CaseInsensitive) == 0)
                return;
        columns[t].append(f.field);
    };
    m_tpl.visitReferences([&](const Placeholder& p, int) {
        if (p.kind == Placeholder::Kind::Field)
            use(p.field);
    });
    for (const SortField& s : m_tpl.sort)
        if (s.key.kind == Placeholder::Kind::Field)
            use(s.key.field);
    for (const Group& g : m_tpl.groups)
        if (g.key && g.key->kind == Placeholder::Kind::Field)
            use(g.key->field);
    // The joins need their key columns on both sides even when no text prints them.
    for (const TableSpec& t : m_tpl.tables)
        if (t.join == TableSpec::Join::Lookup || t.join == TableSpec::Join::Many) {
            use(t.key);
            use(t.other);
        }

    for (int i = 0; i < m_tpl.tables.size(); ++i) {
        const TableSpec& spec = m_tpl.tables.at(i);
        std::shared_ptr<DataSource> source = resolver ? resolver(spec) : nullptr;
        if (!source)
            throw kvr::Error(kvr::err::GeneralDatabase,
                             QStringLiteral("No database is open for the table '%1'.").arg(spec.name));
        Loaded loaded;
        try {
            loaded.rows = ColumnStore();
            // The position of a name in this list is taken as its column number in the store, so
            // the list must not change after the read.
            source->readRows(spec.name, columns.at(i), [&](const QVariantList& row) { loaded.rows.append(row); });
        } catch (const kvr::Error& e) {
            // Only a missing item is looked into further; other errors go to the caller as they
            // are.
            if (e.number() != kvr::err::ItemNotFound)
                throw;
            // Name the column the template asks for and where.
            for (const QString& c : columns.at(i)) {
                // Reads the columns one at a time, since the failed read of them all does not tell
                // here which one is missing. If each can be read alone, the first error is thrown
                // on below.
                try {
                    source->readTable(spec.name, {c});
                } catch (const kvr::Error& one) {
                    if (one.number() != kvr::err::ItemNotFound)
                        throw;
                    const FieldRef f{spec.name, c};
                    const int line = m_tpl.lineUsing(f);
                    const QString where = m_tpl.file.isEmpty() ? QStringLiteral("the template") : m_tpl.file;
                    throw kvr::Error(kvr::err::ItemNotFound,
                                     line > 0 ? QStringLiteral("Cannot find the field '%1' (%2 uses it on line %3).")
                                                    .arg(f.toString(), where)
                                                    .arg(line)
                                              : QStringLiteral("Cannot find the field '%1' (%2 uses it).").arg(f.toString(), where));
                }
            }
            throw;
        }
        loaded.rows.squeeze();
        // Lower-case names serve the join code; Loaded::column searches the names list instead.
        for (int c = 0; c < columns.at(i).size(); ++c)
            loaded.columns.insert(columns.at(i).at(c).toLower(), c);
        loaded.names = columns.at(i);
        m_tables.append(std::move(loaded));
    }

    // Lookup joins: the first row of the joined table whose key equals the other table's column.
    // One-to-many tables also keep all their rows by key, for the bands that list them.
    QList<QHash<QString, int>> lookups(m_tpl.tables.size());
    m_many.resize(m_tpl.tables.size());
    for (int i = 0; i < m_tpl.tables.size(); ++i) {
        const TableSpec& spec = m_tpl.tables.at(i);
        if (spec.join != TableSpec::Join::Lookup && spec.join != TableSpec::Join::Many)
            continue;
        const int col = m_tables.at(i).columns.value(spec.key.field.toLower());
        for (int r = 0; r < m_tables.at(i).rows.size(); ++r) {
            const QString key = joinKey(m_tables.at(i).rows.value(r, col));
            if (key.isEmpty())
                continue;
            // The first row with a key wins, while m_many keeps them all in table order. Keys "A",
            // "B", "a" give the lookup a to 0 and b to 1, and the list a to {0, 2}.
            if (!lookups.at(i).contains(key))
                lookups[i].insert(key, r);
            if (spec.join == TableSpec::Join::Many)
                m_many[i][key].append(r);
        }
    }
    // Finds the row of every table for one main row, -1 where there is none. Tables are filled in
    // template order and a join reads the row of its other table from the same list, so that table
    // must stand earlier; otherwise its entry is still -1 and the join finds nothing.
    auto joinRows = [&](int mainRow) {
        QVector<int> rows(m_tpl.tables.size(), -1);
        for (int i = 0; i < m_tpl.tables.size(); ++i) {
            const TableSpec& spec = m_tpl.tables.at(i);
            switch (spec.join) {
            case TableSpec::Join::Main:
                rows[i] = mainRow;
                break;
            case TableSpec::Join::OneRow:
                rows[i] = m_tables.at(i).rows.isEmpty() ? -1 : 0;
                break;
            case TableSpec::Join::Lookup:
            case TableSpec::Join::Many: {
                const int other = m_tpl.tableIndex(spec.other.table);
                const int otherRow = rows.at(other);
                // No row on the other side means no row here, so a failed join carries on through
                // a chain of joins.
                if (otherRow < 0)
                    break;
                const int col = m_tables.at(other).columns.value(spec.other.field.toLower());
                const QString key = joinKey(m_tables.at(other).rows.value(otherRow, col));
                rows[i] = key.isEmpty() ? -1 : lookups.at(i).value(key, -1);
                break;
            }
            }
        }
        return rows;
    };
    // Without a main row the one-row tables still have their row 0, and so do the joins that hang
    // on them. This is kept before the return below, so a report with no main table can still
    // print those values.
    m_noRow = joinRows(-1);
    const int main = m_tpl.mainTable();
    if (main < 0)
        return;
    const int count = int(m_tables.at(main).rows.size());
    m_tableCount = int(m_tpl.tables.size());
    m_rows.reserve(qsizetype(count) * m_tableCount);
    // One flat list, a main row after the other: with 3 tables, the entry of row 2 for table 1 is
    // at 2 * 3 + 1 = 7.
    for (int r = 0; r < count; ++r)
        m_rows += joinRows(r);
    // Must be set before the keys are worked out: value() treats rows at or past m_rowCount as "no
    // row".
    m_rowCount = count;

    // Keys in table order: the group keys (a group in original order sorts by its run of rows),
    // then the sort fields.
    const int levels = int(m_tpl.groups.size());
    m_groupKeys.reserve(qsizetype(count) * levels);
    for (int r = 0; r < count; ++r) {
        for (int l = 0; l < levels; ++l) {
            const Group& g = m_tpl.groups.at(l);
            // Until the rows are reordered below, a row number is a position in the main table as
            // read. A group without a key gets an invalid value for each row.
            QVariant key = g.key ? keyValue(r, *g.key) : QVariant();
            // A key equal to the row before's shares its value: rows of a group hold it once.
            if (r > 0) {
                const QVariant& before = groupKey(r - 1, l);
                // The types must match too, so that a value is not replaced by an equal one of
                // another type.
                if (before.typeId() == key.typeId() && before == key)
                    key = before;
            }
            m_groupKeys.append(key);
        }
    }
    QList<QVariantList> sortKeys(count);
    QList<bool> descending;
    QVector<qint64> run(levels, 0);
    for (int r = 0; r < count; ++r) {
        bool changed = false;
        for (int l = 0; l < levels; ++l) {
            const Group& g = m_tpl.groups.at(l);
            // A change at an outer level counts as one at the levels inside it, so an inner run
            // does not go on across two outer groups.
            changed = changed || (r > 0 && compareValues(groupKey(r, l), groupKey(r - 1, l)) != 0);
            if (g.order == Group::Order::Original) {
                if (changed)
                    ++run[l];
                // The run number takes the key's place in the sort. Keys A, A, B, A give runs 0,
                // 0, 1, 2, so the last A stays behind B as a group of its own.
                sortKeys[r].append(run.at(l));
            } else {
                sortKeys[r].append(groupKey(r, l));
            }
        }
        for (const SortField& s : m_tpl.sort)
            sortKeys[r].append(keyValue(r, s.key));
    }
    // Filled in the order of the sort keys, groups first and then sort fields, since the
    // comparison goes through both lists with one index.
    for (const Group& g : m_tpl.groups)
        descending.append(g.order == Group::Order::Descending);
    for (const SortField& s : m_tpl.sort)
        descending.append(s.descending);

    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // The first key that differs decides. Equal rows give false both ways, which the standard sort
    // needs, and its stable form then leaves them in the order read.
    const auto before = [&](int a, int b) {
        for (int k = 0; k < descending.size(); ++k) {
            int c = compareValues(sortKeys.at(a).at(k), sortKeys.at(b).at(k));
            if (descending.at(k))
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    // Rows a builder wrote in printing order (groups in their original order) are left as they are.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    // Frees the keys before the reordered copies are built.
    sortKeys = {};
    QVector<int> rows;
    QVariantList groupKeys;
    rows.reserve(m_rows.size());
    groupKeys.reserve(m_groupKeys.size());
    // Table rows and group keys are moved by the same order, into new lists because tableRow and
    // groupKey still read the old ones. From here on a row number is a printing position.
    for (int i : order) {
        for (int t = 0; t < m_tableCount; ++t)
            rows.append(tableRow(i, t));
        for (int l = 0; l < levels; ++l)
            groupKeys.append(groupKey(i, l));
    }
    m_rows = std::move(rows);
    m_groupKeys = std::move(groupKeys);

    // The rows each group spans, for totals.
    for (int l = 1; l <= levels; ++l) {
        // Needs the reordered keys, as it compares neighbouring rows. Group keys A, A, B give
        // first 0, 0, 2 and last 1, 1, 2, so a row finds its group's span without a search.
        QVector<int> first(count), last(count);
        int start = 0;
        for (int r = 0; r < count; ++r) {
            if (r > 0 && !sameGroup(l, r - 1, r)) {
                for (int k = start; k < r; ++k)
                    last[k] = r - 1;
                start = r;
            }
            first[r] = start;
        }
        // The last group has no following row to close it.
        for (int k = start; k < count; ++k)
            last[k] = count - 1;
        m_groupFirst.append(first);
        m_groupLast.append(last);
    }
}

// Tries the exact spelling first, which is the cheaper comparison, and only then ignores case.
int ReportData::Loaded::column(const QString& name) const {
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) == name)
            return i;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Evaluates expressions for one scope.
class ScopeContext : public ExpressionContext {
public:
    // Keeps references only, so the data and the scope must outlive the context; it is made as a
    // temporary for the length of one evaluation.
    ScopeContext(const ReportData& data, const Scope& scope) : m_data(data), m_scope(scope) {}
    QVariant field(const FieldRef& field) const override { return m_data.value(m_scope, field); }
    QVariant formula(const QString& name) const override { return m_data.formulaValue(name, m_scope); }
    // The number is a Placeholder::Kind, so page numbers, dates and the title come out as they do
    // in texts.
    QVariant builtin(int kind) const override {
        Placeholder p;
        p.kind = Placeholder::Kind(kind);
        return m_data.placeholderValue(p, m_scope);
    }
    // Goes over the rows of the scope's group and evaluates the argument anew for each. Blank
    // values are left out, so values "3", "x" and "" give Count 2 and Sum 3. With nothing to work
    // on, Count is 0 and the others are invalid rather than 0.
    QVariant aggregate(Aggregate kind, const RowFunction& argument) const override {
        if (m_data.rowCount() == 0 || m_scope.row < 0 || m_scope.row >= m_data.rowCount())
            return kind == Aggregate::Count ? QVariant(0.0) : QVariant();
        const QPair<int, int> rows = m_data.groupRows(m_scope.level, m_scope.row);
        double count = 0;
        double sum = 0;
        bool any = false;
        QVariant best;
        for (int r = rows.first; r <= rows.second; ++r) {
            Scope s = m_scope;
            s.row = r;
            // The totals run over printed rows, so a listed row must not stand in for the joined
            // row of its table.
            s.listTable = s.listRow = -1;
            // Without an argument the rows themselves are counted, blank or not.
            if (!argument) {
                ++count;
                continue;
            }
            const QVariant v = argument(ScopeContext(m_data, s));
            if (v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                continue;
            ++count;
            switch (kind) {
            case Aggregate::Count: break;
            case Aggregate::Sum: {
                bool ok = false;
                const double d = v.toDouble(&ok);
                // A value that is no number does not spoil the sum; any records whether there was
                // a number at all, which tells a sum of 0 from no sum.
                if (ok) {
                    sum += d;
                    any = true;
                }
                break;
            }
            case Aggregate::Min:
            case Aggregate::Max: {
                const int c = best.isValid() ? compareValues(v, best) : 0;
                // Only a strictly better value replaces the best, so the first of equal ones is
                // kept.
                if (!best.isValid() || (kind == Aggregate::Min ? c < 0 : c > 0))
                    best = v;
                break;
            }
            }
        }
        switch (kind) {
        case Aggregate::Count: return count;
        case Aggregate::Sum: return any ? QVariant(sum) : QVariant();
        default: return best;
        }
    }

private:
    const ReportData& m_data;
    const Scope& m_scope;
};

QVariant ReportData::value(int row, const FieldRef& field) const {
    Scope s;
    s.row = row;
    return value(s, field);
}

QVariant ReportData::value(const Scope& scope, const FieldRef& field) const {
    const int t = m_tpl.tableIndex(field.table);
    if (t < 0)
        return QVariant();
    const int row = scope.row;
    int r;
    // Inside a band that lists a table, its fields come from the listed row; fields of other
    // tables still go with the printed row.
    if (t == scope.listTable && scope.listRow >= 0)
        r = scope.listRow;
    else
        r = row < 0 || row >= m_rowCount ? m_noRow.at(t) : tableRow(row, t);
    if (r < 0)
        return QVariant();
    const int c = m_tables.at(t).column(field.field);
    return c < 0 ? QVariant() : m_tables.at(t).rows.value(r, c);
}

// A value handed to the constructor goes before the template's formula, even when it is empty.
// Otherwise an expression gives a value with its own type and a formula without one gives its text
// filled in for the same scope.
QVariant ReportData::formulaValue(const QString& name, const Scope& scope) const {
    const QString key = name.toLower();
    auto it = m_formulaValues.constFind(key);
    if (it != m_formulaValues.constEnd())
        return it.value();
    const Formula* f = m_tpl.formula(name);
    if (!f)
        return QVariant();
    if (f->expression)
        return evaluate(*f->expression, scope);
    return text(f->value, scope);
}

// The constructor also calls this before sorting, when row still counts in the order read. The
// scope has no page and level 0, so a total in a key covers all rows.
QVariant ReportData::keyValue(int row, const KeyRef& key) const {
    Scope s;
    s.row = row;
    return placeholderValue(key, s);
}

QVariant ReportData::evaluate(const Expression& expression, const Scope& scope) const {
    return expression.evaluate(ScopeContext(*this, scope));
}

bool ReportData::shows(const ExpressionPtr& condition, const Scope& scope) const {
    return !condition || Expression::truth(evaluate(*condition, scope));
}

QVariant ReportData::placeholderValue(const Placeholder& p, const Scope& scope) const {
    const PageInfo& page = scope.page;
    switch (p.kind) {
    case Placeholder::Kind::Field: return value(scope, p.field);
    case Placeholder::Kind::Formula: return formulaValue(p.formula, scope);
    case Placeholder::Kind::PageNumber: return page.number;
    case Placeholder::Kind::PageCount: return page.count;
    // Without a date in the scope this is the clock at the moment of the call; a page that carries
    // one prints the same date throughout. The time below works alike.
    case Placeholder::Kind::PrintDate: return page.printDate.isValid() ? page.printDate : QDate::currentDate();
    case Placeholder::Kind::PrintTime: return page.printTime.isValid() ? page.printTime : QTime::currentTime();
    case Placeholder::Kind::Title: return m_tpl.name;
    case Placeholder::Kind::Expression: return p.expression ? evaluate(*p.expression, scope) : QVariant();
    }
    return QVariant();
}

QString ReportData::placeholderText(const Placeholder& p, const Scope& scope) const {
    return formatValue(placeholderValue(p, scope), p.formats);
}

QString ReportData::text(const TextTemplate& text, int row, const PageInfo& page) const {
    Scope s;
    s.row = row;
    s.page = page;
    // The parameter hides the method's name, hence this.
    return this->text(text, s);
}

QString ReportData::text(const TextTemplate& text, const Scope& scope) const {
    const QList<TextTemplate::Segment>& segments = text.segments();
    if (segments.size() == 1) // a field alone: its text as it is
        return segments.first().placeholder ? placeholderText(*segments.first().placeholder, scope) : segments.first().literal;
    QString out;
    for (const TextTemplate::Segment& s : text.segments())
        out += s.placeholder ? placeholderText(*s.placeholder, scope) : s.literal;
    return out;
}

// Looks only at the placeholders that hold data, not at the words around them: "Tel: " followed by
// an empty field is blank though "Tel: " would print. A text of words alone is not blank.
bool ReportData::isBlank(const TextTemplate& text, const Scope& scope) const {
    bool hasData = false;
    for (const TextTemplate::Segment& s : text.segments()) {
        if (!s.placeholder || !s.placeholder->isData())
            continue;
        hasData = true;
        if (!placeholderText(*s.placeholder, scope).trimmed().isEmpty())
            return false;
    }
    return hasData;
}

QPair<int, int> ReportData::groupRows(int level, int row) const {
    // A span that ends before it starts, so a loop from first to last does nothing.
    if (row < 0 || row >= rowCount())
        return {0, -1};
    if (level <= 0 || level > m_groupFirst.size())
        return {0, rowCount() - 1};
    return {m_groupFirst.at(level - 1).at(row), m_groupLast.at(level - 1).at(row)};
}

// Builds the key as the constructor did for m_many, from the row the printed row has in the other
// table. The numbers returned are rows of the listed table itself, fit for Scope::listRow, not
// printing positions.
QVector<int> ReportData::listRows(int row, int table) const {
    if (row < 0 || row >= rowCount() || table < 0 || table >= m_tpl.tables.size())
        return {};
    const TableSpec& spec = m_tpl.tables.at(table);
    if (spec.join != TableSpec::Join::Many)
        return {};
    const int other = m_tpl.tableIndex(spec.other.table);
    const int otherRow = tableRow(row, other);
    if (otherRow < 0)
        return {};
    const int col = m_tables.at(other).columns.value(spec.other.field.toLower());
    const QString key = joinKey(m_tables.at(other).rows.value(otherRow, col));
    return key.isEmpty() ? QVector<int>() : m_many.at(table).value(key);
}

// Compares all keys from the outermost level down, so rows (A, X) and (B, X) share no group at
// level 2 despite the same X. At level 0 any two existing rows belong together.
bool ReportData::sameGroup(int level, int a, int b) const {
    if (a < 0 || b < 0 || a >= m_rowCount || b >= m_rowCount)
        return false;
    for (int l = 0; l < level && l < m_tpl.groups.size(); ++l)
        if (compareValues(groupKey(a, l), groupKey(b, l)) != 0)
            return false;
    return true;
}

} // namespace kvr::report
