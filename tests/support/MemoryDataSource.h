#pragma once

#include "platform/base/Error.h"
#include "platform/report/DataSource.h"

#include <QHash>

namespace kvrtest {

// Report tables held in memory, for reports laid out without a database. Table and column names
// compare without regard to case; a missing table throws 3078, a missing column 3265.
class MemoryDataSource : public kvr::report::DataSource {
public:
    // Replaces a table of the same name.
    void addTable(const QString& name, const QStringList& columns, const QList<QVariantList>& rows = {}) {
        m_tables.insert(name.toLower(), kvr::report::ReportTable{columns, rows});
    }
    void addRow(const QString& table, const QVariantList& row) { find(table).rows.append(row); }

    kvr::report::ReportTable readTable(const QString& table, const QStringList& columns) override {
        const kvr::report::ReportTable& held = find(table);
        QList<int> index;
        for (const QString& c : columns) {
            int found = -1;
            for (int i = 0; found < 0 && i < held.columns.size(); ++i)
                if (held.columns.at(i).compare(c, Qt::CaseInsensitive) == 0) found = i;
            if (found < 0)
                throw kvr::Error(kvr::err::ItemNotFound,
                                 QStringLiteral("Cannot find the field '%1.%2'.").arg(table, c));
            index.append(found);
        }
        kvr::report::ReportTable out;
        out.columns = columns;
        out.rows.reserve(held.rows.size());
        for (const QVariantList& row : held.rows) {
            QVariantList values;
            values.reserve(index.size());
            for (int i : index) values.append(i < row.size() ? row.at(i) : QVariant());
            out.rows.append(values);
        }
        return out;
    }

private:
    kvr::report::ReportTable& find(const QString& table) {
        auto it = m_tables.find(table.toLower());
        if (it == m_tables.end())
            throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
        return *it;
    }

    QHash<QString, kvr::report::ReportTable> m_tables; // by lower-case name
};

} // namespace kvrtest
