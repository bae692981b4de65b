/*
 * Creates tables, corrects field defaults on existing ones, and turns failures into results that
 * callers can test. A defaults rule works at two moments: createTable applies it to the definition
 * before the table exists, while runDefaultsPass applies it to a copy of the stored definition and
 * writes back only the differences. Creation and creator steps run under basErrors::guarded with a
 * source name from sourceOf; the defaults pass swallows its exceptions and answers false. The
 * require overloads stop work on a closed database with error 3420 before it is used.
 */
#include "core/schema/SchemaSupport.h"

#include "core/app/basErrors.h"

namespace kvr::schema {

void applyUserFieldDefaults(db::TableDef& def) {
    for (db::FieldDef& f : def.fields) {
        if (f.type == db::FieldType::Text) f.allowZeroLength = true;
        if (f.type == db::FieldType::Byte || f.type == db::FieldType::Integer) f.defaultValue = 0;
    }
}

void applyReportFieldDefaults(db::TableDef& def) {
    for (db::FieldDef& f : def.fields) {
        if (f.type == db::FieldType::Text) f.allowZeroLength = true;
        if (f.type == db::FieldType::Integer) f.defaultValue = 0;
    }
}

namespace {
// "CreateSysSettingsTable" becomes "basSetup.CreateSysSettingsTable", while
// "basUtil.CreateStandardsTable" already holds a point and is kept.
QString sourceOf(const QString& creator) {
    return creator.contains(QLatin1Char('.')) ? creator : QStringLiteral("basSetup.") + creator;
}
} // namespace

bool createTable(db::Database& db, db::TableDef def, const QString& creator, const DefaultsRule& rule) {
    if (rule) rule(def);
    // Read before the attempt, because creating a table that is already there can fail too, and
    // the cleanup below must then not drop the existing table with its rows.
    const bool existedBefore = db.tableExists(def.name);
    return basErrors::guarded(
        sourceOf(creator),
        [&] {
            db.createTable(def);
            return true;
        },
        [&] {
            // Leave nothing half-made behind, so the next check tries again.
            if (!existedBefore && db.tableExists(def.name)) {
                // An error while dropping is swallowed, so the caller still gets the plain false
                // of the first failure.
                try {
                    db.dropTable(def.name);
                } catch (const std::exception&) {
                }
            }
            return false;
        });
}

bool runDefaultsPass(db::Database& database, const QString& table, const DefaultsRule& rule) {
    try {
        const db::TableDef current = require(database).tableDef(table);
        db::TableDef wanted = current;
        rule(wanted);
        // Old and new fields are paired by position, so a rule may change fields but must not add,
        // remove or reorder them.
        for (qsizetype i = 0; i < current.fields.size(); ++i) {
            const db::FieldDef& was = current.fields.at(i);
            const db::FieldDef& now = wanted.fields.at(i);
            // A null default differs from 0, so an Integer field without a default is altered. Two
            // set defaults are compared as text, so a number 0 and a stored "0" count as equal and
            // the field is not altered needlessly.
            const bool sameDefault = was.defaultValue.isNull() || now.defaultValue.isNull()
                                         ? was.defaultValue.isNull() == now.defaultValue.isNull()
                                         : was.defaultValue.toString() == now.defaultValue.toString();
            if (was.allowZeroLength != now.allowZeroLength || !sameDefault) database.alterField(current.name, now);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool runCreatorStep(const QString& creator, const std::function<bool()>& body) {
    return basErrors::guarded(sourceOf(creator), body, [] { return false; });
}

db::Database& require(const std::shared_ptr<db::Database>& database) {
    if (!database || !database->isOpen()) throw Error(3420, QStringLiteral("Object invalid or no longer set."));
    return *database;
}

db::Database& require(db::Database& database) {
    if (!database.isOpen()) throw Error(3420, QStringLiteral("Object invalid or no longer set."));
    return database;
}

} // namespace kvr::schema

namespace kvr::basSetup {

bool TableExists(db::Database& database, const QString& name) {
    const QStringList names = schema::require(database).tableNames();
    for (const QString& stored : names)
        if (stored.toUpper() == name) return true;
    return false;
}

QSet<QString> UpperTableNames(db::Database& database) {
    QSet<QString> upper;
    for (const QString& stored : schema::require(database).tableNames()) upper.insert(stored.toUpper());
    return upper;
}

} // namespace kvr::basSetup
