/*
 * Supplies the default row-by-row reading, which loads the whole table first, and the choice
 * between two data sources by table location.
 */
#include "platform/report/DataSource.h"

namespace kvr::report {

void DataSource::readRows(const QString& table, const QStringList& columns,
                          const std::function<void(const QVariantList&)>& add) {
    for (const QVariantList& row : readTable(table, columns).rows)
        add(row);
}

TableResolver resolveByLocation(std::shared_ptr<DataSource> reportsDatabase, std::shared_ptr<DataSource> userDatabase) {
    // The returned function shares ownership of both sources.
    return [reportsDatabase, userDatabase](const TableSpec& table) {
        return table.readsReportsDatabase() ? reportsDatabase : userDatabase;
    };
}

} // namespace kvr::report
