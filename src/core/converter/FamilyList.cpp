/*
 * Turns the TBLNAMES table of a family database into the list of swimmers and old databases to
 * convert. ReadFamilyTable collects the rows as maps keyed by capitalised field name, readNames
 * reduces them to the NAME values, and BuildFamilyList pairs each name with a database number. Row
 * order must survive the whole path, because a row's position is the only link to its database.
 */
#include "core/converter/FamilyList.h"

#include "core/converter/ConverterFolders.h"
#include "platform/mdb/JetFile.h"

#include <QVariant>

namespace kvr::converter {

bool ReadFamilyTable(const QString& path, QStringList* fields, QList<QVariantMap>* rows, QString* error) {
    const std::unique_ptr<mdb::JetFile> file = mdb::JetFile::open(path, error);
    if (!file) return false;
    QString table;
    // The name is kept as the file spells it, since the later calls look the table up by it.
    for (const QString& name : file->tableNames())
        if (name.compare(QStringLiteral("TBLNAMES"), Qt::CaseInsensitive) == 0) table = name;
    const std::optional<db::TableDef> def = table.isEmpty() ? std::nullopt : file->tableDef(table);
    if (!def) {
        if (error) *error = QStringLiteral("The family database has no table TBLNAMES.");
        return false;
    }
    fields->clear();
    for (const db::FieldDef& field : def->fields) *fields << field.name.toUpper();
    // Rows are appended without clearing the list, so the caller passes an empty one; after a
    // failure it may hold the rows read so far.
    return file->readRows(
        table,
        [&](const QVariantList& values) {
            QVariantMap row;
            for (int i = 0; i < fields->size() && i < values.size(); ++i) row.insert(fields->at(i), values[i]);
            rows->append(row);
            return true;
        },
        error);
}

bool JetFamilySource::readNames(const QString& path, QStringList* names, QString* error) {
    names->clear();
    QStringList fields;
    QList<QVariantMap> rows;
    if (!ReadFamilyTable(path, &fields, &rows, error)) return false;
    // Without this check a missing field would give one empty name per row instead of an error.
    if (!fields.contains(QStringLiteral("NAME"))) {
        if (error) *error = QStringLiteral("The table TBLNAMES of the family database has no field Name.");
        return false;
    }
    for (const QVariantMap& row : rows) *names << row.value(QStringLiteral("NAME")).toString();
    return true;
}

FamilyList BuildFamilyList(const QStringList& rows) {
    FamilyList list;
    list.rows = rows;
    if (rows.isEmpty()) return list;
    list.familyName = rows.first();
    // The swimmer of row r + 1 is the one of KVR<r>.MDB; a blank row is a swimmer no longer kept,
    // and every swimmer after it is still converted from the database of their own row.
    for (int i = 1; i < rows.size(); ++i) {
        // The names "Family", "Ann", "", "Bob" give the swimmers Ann and Bob with databases 1 and
        // 3.
        if (rows.at(i).trimmed().isEmpty()) continue;
        list.swimmers << rows.at(i);
        list.databases << i;
    }
    return list;
}

QString FamilyDatabasePath(const QString& folder) { return FindFileNoCase(folder, kFamilyDatabase); }

} // namespace kvr::converter
