#include "platform/report/DataSource.h"

namespace kvr::report {

void DataSource::readRows(const QString& table, const QStringList& columns,
                          const std::function<void(const QVariantList&)>& add) {
    for (const QVariantList& row : readTable(table, columns).rows)
        add(row);
}

void MemoryDataSource::addTable(const QString& name, const QStringList& columns, const QList<QVariantList>& rows) {
    ReportTable t;
    t.columns = columns;
    t.rows = rows;
    m_tables.insert(name.toLower(), t);
}

void MemoryDataSource::addRow(const QString& table, const QVariantList& row) {
    auto it = m_tables.find(table.toLower());
    if (it == m_tables.end())
        throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
    it->rows.append(row);
}

ReportTable MemoryDataSource::readTable(const QString& table, const QStringList& columns) {
    auto it = m_tables.constFind(table.toLower());
    if (it == m_tables.constEnd())
        throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
    QList<int> index;
    for (const QString& c : columns) {
        int found = -1;
        for (int i = 0; i < it->columns.size(); ++i)
            if (it->columns.at(i).compare(c, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        if (found < 0)
            throw kvr::Error(kvr::err::ItemNotFound, QStringLiteral("Cannot find the field '%1.%2'.").arg(table, c));
        index.append(found);
    }
    ReportTable out;
    out.columns = columns;
    out.rows.reserve(it->rows.size());
    for (const QVariantList& row : it->rows) {
        QVariantList values;
        values.reserve(index.size());
        for (int i : index)
            values.append(i < row.size() ? row.at(i) : QVariant());
        out.rows.append(values);
    }
    return out;
}

TableResolver resolveByLocation(std::shared_ptr<DataSource> reportsDatabase, std::shared_ptr<DataSource> userDatabase) {
    return [reportsDatabase, userDatabase](const TableSpec& table) {
        return table.readsReportsDatabase() ? reportsDatabase : userDatabase;
    };
}

} // namespace kvr::report
