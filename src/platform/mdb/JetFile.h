#pragma once

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace kvr::mdb {

// A first-edition (Jet) database opened read-only. The file is never written.
class JetFile {
public:
    // nullptr and a message the user can read when the file is missing, damaged or not a Jet file.
    static std::unique_ptr<JetFile> open(const QString& path, QString* error);
    ~JetFile();

    QStringList tableNames() const; // user tables, in the file's order
    std::optional<db::TableDef> tableDef(const QString& table) const; // fields with their types and sizes
    // Calls row() for each row, values in field order (Null as an invalid QVariant); false from row() stops.
    bool readRows(const QString& table, const std::function<bool(const QVariantList&)>& row,
                  QString* error) const;

private:
    struct Impl;
    explicit JetFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Copies every user table of a Jet file (fields, types, sizes and rows) into `target`, in one
// transaction: on any failure nothing is left in `target` and `error` says what was wrong.
// `progress` gets 0-100 while the rows are copied.
bool CopyJetToDatabase(const QString& jetPath, db::Database& target, QString* error,
                       const std::function<void(int)>& progress = {});

} // namespace kvr::mdb
