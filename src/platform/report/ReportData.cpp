#include "platform/report/ReportData.h"

#include "platform/report/FieldFormat.h"

#include <algorithm>
#include <numeric>

namespace kvr::report {

namespace {

// The text two join keys are matched on: numbers by value, texts ignoring case.
QString joinKey(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QString();
    return valueText(v).trimmed().toLower();
}

} // namespace

ReportData::ReportData(Template tpl, const TableResolver& resolver, const QMap<QString, QString>& formulaValues)
    : m_tpl(std::move(tpl)) {
    for (auto it = formulaValues.cbegin(); it != formulaValues.cend(); ++it)
        m_formulaValues.insert(it.key().toLower(), it.value());

    // The columns each table is read with: those the template uses.
    QList<QStringList> columns(m_tpl.tables.size());
    auto use = [&](const FieldRef& f) {
        const int t = m_tpl.tableIndex(f.table);
        if (t < 0)
            return;
        for (const QString& c : columns.at(t))
            if (c.compare(f.field, Qt::CaseInsensitive) == 0)
                return;
        columns[t].append(f.field);
    };
    auto useText = [&](const TextTemplate& text) {
        for (const TextTemplate::Segment& s : text.segments())
            if (s.placeholder && s.placeholder->kind == Placeholder::Kind::Field)
                use(s.placeholder->field);
    };
    for (const Band& b : m_tpl.bands)
        for (const Item& item : b.items)
            useText(item.text);
    for (const Formula& f : m_tpl.formulas)
        useText(f.value);
    for (const SortField& s : m_tpl.sort)
        if (s.key.kind == Placeholder::Kind::Field)
            use(s.key.field);
    for (const Group& g : m_tpl.groups)
        if (g.key && g.key->kind == Placeholder::Kind::Field)
            use(g.key->field);
    for (const TableSpec& t : m_tpl.tables)
        if (t.join == TableSpec::Join::Lookup) {
            use(t.key);
            use(t.other);
        }

    for (int i = 0; i < m_tpl.tables.size(); ++i) {
        const TableSpec& spec = m_tpl.tables.at(i);
        std::shared_ptr<DataSource> source = resolver ? resolver(spec) : nullptr;
        if (!source)
            throw kvr::Error(kvr::err::GeneralDatabase,
                             QStringLiteral("No database is open for the table '%1'.").arg(spec.name));
        const ReportTable read = source->readTable(spec.name, columns.at(i));
        Loaded loaded;
        for (int c = 0; c < read.columns.size(); ++c)
            loaded.columns.insert(read.columns.at(c).toLower(), c);
        loaded.rows = read.rows;
        m_tables.append(loaded);
    }

    // Lookup joins: the first row of the joined table whose key equals the other table's column.
    QList<QHash<QString, int>> lookups(m_tpl.tables.size());
    for (int i = 0; i < m_tpl.tables.size(); ++i) {
        const TableSpec& spec = m_tpl.tables.at(i);
        if (spec.join != TableSpec::Join::Lookup)
            continue;
        const int col = m_tables.at(i).columns.value(spec.key.field.toLower());
        for (int r = 0; r < m_tables.at(i).rows.size(); ++r) {
            const QString key = joinKey(m_tables.at(i).rows.at(r).value(col));
            if (!key.isEmpty() && !lookups.at(i).contains(key))
                lookups[i].insert(key, r);
        }
    }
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
            case TableSpec::Join::Lookup: {
                const int other = m_tpl.tableIndex(spec.other.table);
                const int otherRow = rows.at(other);
                if (otherRow < 0)
                    break;
                const int col = m_tables.at(other).columns.value(spec.other.field.toLower());
                const QString key = joinKey(m_tables.at(other).rows.at(otherRow).value(col));
                rows[i] = key.isEmpty() ? -1 : lookups.at(i).value(key, -1);
                break;
            }
            }
        }
        return rows;
    };
    m_noRow = joinRows(-1);
    const int main = m_tpl.mainTable();
    if (main < 0)
        return;
    const int count = int(m_tables.at(main).rows.size());
    m_rows.reserve(count);
    for (int r = 0; r < count; ++r)
        m_rows.append(joinRows(r));

    // Keys in table order: the group keys (a group in original order sorts by its run of rows),
    // then the sort fields.
    const int levels = int(m_tpl.groups.size());
    m_groupKeys.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList keys;
        for (const Group& g : m_tpl.groups)
            keys.append(g.key ? keyValue(r, *g.key) : QVariant());
        m_groupKeys.append(keys);
    }
    QList<QVariantList> sortKeys(count);
    QList<bool> descending;
    QVector<qint64> run(levels, 0);
    for (int r = 0; r < count; ++r) {
        bool changed = false;
        for (int l = 0; l < levels; ++l) {
            const Group& g = m_tpl.groups.at(l);
            changed = changed || (r > 0 && compareValues(m_groupKeys.at(r).at(l), m_groupKeys.at(r - 1).at(l)) != 0);
            if (g.order == Group::Order::Original) {
                if (changed)
                    ++run[l];
                sortKeys[r].append(run.at(l));
            } else {
                sortKeys[r].append(m_groupKeys.at(r).at(l));
            }
        }
        for (const SortField& s : m_tpl.sort)
            sortKeys[r].append(keyValue(r, s.key));
    }
    for (const Group& g : m_tpl.groups)
        descending.append(g.order == Group::Order::Descending);
    for (const SortField& s : m_tpl.sort)
        descending.append(s.descending);

    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < descending.size(); ++k) {
            int c = compareValues(sortKeys.at(a).at(k), sortKeys.at(b).at(k));
            if (descending.at(k))
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    QList<QVector<int>> rows;
    QList<QVariantList> groupKeys;
    rows.reserve(count);
    groupKeys.reserve(count);
    for (int i : order) {
        rows.append(m_rows.at(i));
        groupKeys.append(m_groupKeys.at(i));
    }
    m_rows = rows;
    m_groupKeys = groupKeys;
}

QVariant ReportData::value(int row, const FieldRef& field) const {
    const int t = m_tpl.tableIndex(field.table);
    if (t < 0)
        return QVariant();
    const int r = row < 0 || row >= m_rows.size() ? m_noRow.at(t) : m_rows.at(row).at(t);
    if (r < 0)
        return QVariant();
    const int c = m_tables.at(t).columns.value(field.field.toLower(), -1);
    return c < 0 ? QVariant() : m_tables.at(t).rows.at(r).value(c);
}

QString ReportData::formulaText(const QString& name, int row, const PageInfo& page) const {
    const QString key = name.toLower();
    auto it = m_formulaValues.constFind(key);
    if (it != m_formulaValues.constEnd())
        return it.value();
    const Formula* f = m_tpl.formula(name);
    return f ? text(f->value, row, page) : QString();
}

QVariant ReportData::keyValue(int row, const KeyRef& key) const {
    return placeholderValue(key, row, PageInfo());
}

QVariant ReportData::placeholderValue(const Placeholder& p, int row, const PageInfo& page) const {
    switch (p.kind) {
    case Placeholder::Kind::Field: return value(row, p.field);
    case Placeholder::Kind::Formula: return formulaText(p.formula, row, page);
    case Placeholder::Kind::PageNumber: return page.number;
    case Placeholder::Kind::PageCount: return page.count;
    case Placeholder::Kind::PrintDate: return page.printDate.isValid() ? page.printDate : QDate::currentDate();
    }
    return QVariant();
}

QString ReportData::placeholderText(const Placeholder& p, int row, const PageInfo& page) const {
    return formatValue(placeholderValue(p, row, page), p.formats);
}

QString ReportData::text(const TextTemplate& text, int row, const PageInfo& page) const {
    QString out;
    for (const TextTemplate::Segment& s : text.segments())
        out += s.placeholder ? placeholderText(*s.placeholder, row, page) : s.literal;
    return out;
}

bool ReportData::isBlank(const TextTemplate& text, int row) const {
    bool hasData = false;
    for (const TextTemplate::Segment& s : text.segments()) {
        if (!s.placeholder || !s.placeholder->isData())
            continue;
        hasData = true;
        if (!placeholderText(*s.placeholder, row, PageInfo()).trimmed().isEmpty())
            return false;
    }
    return hasData;
}

bool ReportData::sameGroup(int level, int a, int b) const {
    if (a < 0 || b < 0 || a >= m_groupKeys.size() || b >= m_groupKeys.size())
        return false;
    for (int l = 0; l < level && l < m_tpl.groups.size(); ++l)
        if (compareValues(m_groupKeys.at(a).at(l), m_groupKeys.at(b).at(l)) != 0)
            return false;
    return true;
}

} // namespace kvr::report
