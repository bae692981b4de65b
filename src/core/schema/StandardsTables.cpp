/*
 * Defines the layout of a standards table, creates such tables and keeps their entries in STDNAME.
 * CreateStandardsTable hands the definition to the shared creator with the user defaults rule, and
 * SetFieldDefaults applies that same rule to a table that already exists. AddstandardDefinitionr
 * is independent of both: it writes only the STDNAME row, so a new standard needs its table
 * created separately.
 */
#include "core/schema/StandardsTables.h"

#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/TableBuilders.h"
#include "platform/db/RowSet.h"

namespace kvr::schema {

using namespace build;

db::TableDef standardsTableDef(const QString& name) {
    db::TableDef t;
    t.name = name;
    t.fields = {autoLong("Std"), integer("Lo_Age"), integer("Hi_age")};
    // Three fields come first, so F(0) to F(35) take positions 3 to 38 and S(0) to S(35) positions
    // 39 to 74. Course block 1 with designator 2 is number 14: F(14) at position 17 and S(14) at
    // position 53.
    for (int i = 0; i <= 35; ++i) t.fields.append(lng(QStringLiteral("F(%1)").arg(i)));
    for (int i = 0; i <= 35; ++i) t.fields.append(lng(QStringLiteral("S(%1)").arg(i)));
    t.fields.append({integer("Distance"), integer("Stroke"), text("Sex", 1), text("I_R", 1)});

    // One row per distance, stroke, sex, kind and age range; ages run from the highest lower bound.
    db::IndexDef ages = index("Hi_Age", {"Distance", "Stroke", "Sex", "I_R", "Hi_age", "Lo_Age"}, false, true);
    // The builder makes every field ascending, so Lo_Age, the last one, is turned here. Of the
    // ranges 11 to 12 and 0 to 12, which share Hi_age 12, the narrower 11 to 12 then comes first.
    ages.fields.last().descending = true;
    t.indexes = {index("ZID", {"Std"}, true, true), ages};
    return t;
}

} // namespace kvr::schema

namespace kvr::schema {

namespace {

// The designator code of column k in row 0 of a standard's designator table.
QString designatorCode(const QStringList& desig, int k) {
    // A list with fewer than twelve codes gives empty text for the rest, which clears old codes
    // when an existing row is updated.
    return k < desig.size() ? desig.at(k) : QString();
}

// The text without leading and trailing blanks.
QString trimBlanks(const QString& s) {
    // Only the space character is cut; tabs and line ends stay, unlike with QString::trimmed. For
    // a text of blanks alone first meets last, and the result is empty.
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' ')) --last;
    return s.mid(first, last - first);
}

} // namespace

bool SetFieldDefaults(db::Database& database, const QString& table) {
    return runDefaultsPass(database, table, applyUserFieldDefaults);
}

bool CreateStandardsTable(db::Database& database, const QString& name) {
    return schema::build::createIn(database, schema::standardsTableDef(name),
                                   QStringLiteral("basUtil.CreateStandardsTable"), schema::applyUserFieldDefaults);
}

void AddstandardDefinitionr(db::Database& database, const QStringList& designators, const QString& name,
                            const QString& year, const QString& description) {
    basErrors::guarded(
        QStringLiteral("basUtil.AddstandardDefinitionr"),
        [&] {
            db::RowSet rows = schema::require(database).openRowSet(QStringLiteral("SELECT * FROM STDNAME"));
            if (rows.findFirst(QStringLiteral("StdFile"), name)) {
                rows.edit();
            } else {
                rows.addNew();
                rows.setValue(QStringLiteral("StdFile"), name);
            }
            // D1 to D12 stand at positions 3 to 14.
            const QStringList fields = rows.fieldNames();
            // The fields are reached by position in SELECT *, so a column placed ahead of D1 in
            // STDNAME would shift the codes into the wrong fields.
            for (int k = 0; k <= 11; ++k) rows.setValue(fields.at(3 + k), designatorCode(designators, k));
            rows.setValue(QStringLiteral("Year"), trimBlanks(year));
            rows.setValue(QStringLiteral("Descript"), trimBlanks(description));
            rows.update();
        },
        [] {});
}

} // namespace kvr::schema
