#include "platform/report/DatabaseDataSource.h"

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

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
    if (!m_db || !m_db->isOpen())
        throw kvr::Error(kvr::err::GeneralDatabase, QStringLiteral("The database for table '%1' is not open.").arg(table));
    if (!m_db->tableExists(table))
        throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
    QStringList select;
    for (const QString& c : columns) {
        if (!m_db->fieldExists(table, c))
            throw kvr::Error(kvr::err::ItemNotFound, QStringLiteral("Cannot find the field '%1.%2'.").arg(table, c));
        select.append(quoted(c));
    }
    ReportTable out;
    out.columns = columns;
    // A table read for its row count alone still needs one column in the statement.
    const QString sql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(select.isEmpty() ? QStringLiteral("1") : select.join(QLatin1String(", ")), quoted(table));
    db::RowSet rows = m_db->openRowSet(sql);
    if (!(rows.bof() && rows.eof()))
        rows.moveFirst();
    while (!rows.eof()) {
        QVariantList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values.append(rows.value(i));
        out.rows.append(values);
        rows.moveNext();
    }
    return out;
}

} // namespace kvr::report
