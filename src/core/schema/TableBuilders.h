#pragma once

#include "core/schema/ReportTables.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/TableDef.h"

#include <QStringList>
#include <memory>

// Short builders for the table definitions kept as data, and the creator step shared by the
// table creators of the user, reports and system databases.
namespace kvr::schema::build {

inline db::FieldDef text(const QString& name, int size) { return db::textField(name, size); }
inline db::FieldDef lng(const QString& name) { return db::field(name, db::FieldType::Long); }
inline db::FieldDef autoLong(const QString& name) { return db::autoField(name); }
inline db::FieldDef integer(const QString& name) { return db::field(name, db::FieldType::Integer); }
inline db::FieldDef byteField(const QString& name) { return db::field(name, db::FieldType::Byte); }
inline db::FieldDef single(const QString& name) { return db::field(name, db::FieldType::Single); }
inline db::FieldDef dbl(const QString& name) { return db::field(name, db::FieldType::Double); }
inline db::FieldDef date(const QString& name) { return db::field(name, db::FieldType::Date); }
inline db::FieldDef boolean(const QString& name) { return db::field(name, db::FieldType::Boolean); }

inline db::FieldDef withDefault(db::FieldDef f, const QVariant& value) {
    f.defaultValue = value;
    return f;
}
inline db::FieldDef allowingEmpty(db::FieldDef f) {
    f.allowZeroLength = true;
    return f;
}

// An index over fields in order, all ascending.
inline db::IndexDef index(const QString& name, const QStringList& fields, bool primary, bool unique) {
    db::IndexDef def;
    def.name = name;
    def.primary = primary;
    def.unique = unique;
    for (const QString& f : fields) def.fields.append({f, false});
    return def;
}

// Creates def in the database. A database that is not open is reported through the creator's
// error exit like any other failure.
inline bool createIn(db::Database& database, const db::TableDef& def, const QString& creator,
                     const DefaultsRule& rule) {
    if (!runCreatorStep(creator, [&] {
            require(database);
            return true;
        }))
        return false;
    return createTable(database, def, creator, rule);
}

// Creates def in the reports database as its creators do: appended with the reports defaults rule
// applied to the definition, then the defaults pass run on the new table, which so finds nothing
// to change (a change would rebuild the table).
inline bool createInReports(db::Database& reports, const db::TableDef& def, const QString& creator) {
    return createIn(reports, def, creator, applyReportFieldDefaults) &&
           basSetup::FixReportFieldDefaults(reports, def.name);
}

} // namespace kvr::schema::build
