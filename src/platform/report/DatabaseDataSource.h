#pragma once

#include "platform/report/DataSource.h"

#include <memory>

namespace kvr::db {
class Database;
}

namespace kvr::report {

// Report tables read from an open database of the database layer.
class DatabaseDataSource : public DataSource {
public:
    explicit DatabaseDataSource(std::shared_ptr<db::Database> database);
    ReportTable readTable(const QString& table, const QStringList& columns) override;
    void readRows(const QString& table, const QStringList& columns,
                  const std::function<void(const QVariantList&)>& add) override;

private:
    std::shared_ptr<db::Database> m_db;
};

} // namespace kvr::report
