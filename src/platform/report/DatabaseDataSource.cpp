#include "platform/report/DatabaseDataSource.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/Statement.h"

namespace kvr::report {

namespace {

// Names come from our own templates; still, a name that could leave its quotes is refused.
QString quoted(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QChar(0)))
        throw kvr::Error(kvr::err::BadFileName, QStringLiteral("'%1' is not a usable name.").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

DatabaseDataSource::DatabaseDataSource(std::shared_ptr<db::Database> database) : m_db(std::move(database)) {}

ReportTable DatabaseDataSource::readTable(const QString& table, const QStringList& columns) {
    ReportTable out;
    out.columns = columns;
    readRows(table, columns, [&](const QVariantList& row) { out.rows.append(row); });
    return out;
}

void DatabaseDataSource::readRows(const QString& table, const QStringList& columns,
                                  const std::function<void(const QVariantList&)>& add) {
    if (!m_db || !m_db->isOpen())
        throw kvr::Error(kvr::err::GeneralDatabase, QStringLiteral("The database for table '%1' is not open.").arg(table));
    if (!m_db->tableExists(table))
        throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
    const db::TableDef def = m_db->tableDef(table);
    QStringList select;
    QVector<db::FieldType> types;
    for (const QString& c : columns) {
        if (!m_db->fieldExists(table, c))
            throw kvr::Error(kvr::err::ItemNotFound, QStringLiteral("Cannot find the field '%1.%2'.").arg(table, c));
        select.append(quoted(c));
        db::FieldType type = db::FieldType::Text;
        for (const db::FieldDef& f : def.fields)
            if (f.name.compare(c, Qt::CaseInsensitive) == 0) {
                type = f.type;
                break;
            }
        types.append(type);
    }
    // A table read for its row count alone still needs one column in the statement.
    const QString sql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(select.isEmpty() ? QStringLiteral("1") : select.join(QLatin1String(", ")), quoted(table));
    // Rows are stepped through as stored and typed by their fields, as a row set types them.
    db::Statement rows(*m_db, sql);
    QVariantList values;
    while (rows.next()) {
        values.resize(0);
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values.append(db::detail::typedValue(rows.value(i), types.at(i)));
        add(values);
    }
}

} // namespace kvr::report
