#pragma once

#include "platform/report/Template.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace kvr::report {

// The rows of one table as a report reads them: the asked columns in the asked order.
struct ReportTable {
    QStringList columns;
    QList<QVariantList> rows;
};

// Where a report's tables come from. Table and column names compare without regard to case.
class DataSource {
public:
    virtual ~DataSource() = default;
    // All rows of the table with the given columns, in the table's order.
    // Throws kvr::Error: 3078 when the table is missing, 3265 when a column is.
    virtual ReportTable readTable(const QString& table, const QStringList& columns) = 0;
    // The same rows handed over one at a time, so that a large table is never held twice; the
    // errors are readTable's, raised before the first row.
    virtual void readRows(const QString& table, const QStringList& columns,
                          const std::function<void(const QVariantList&)>& add);
};

// Chooses the data source of each template table; may return null when none is open.
using TableResolver = std::function<std::shared_ptr<DataSource>(const TableSpec&)>;

// Tables whose location lies in a folder named PROG come from the reports database, the others
// from the open user database.
TableResolver resolveByLocation(std::shared_ptr<DataSource> reportsDatabase, std::shared_ptr<DataSource> userDatabase);

} // namespace kvr::report
