// Calendar entries, health records, the journal and result comments.
#include "core/schema/UserTables.h"

#include "core/schema/TableBuilders.h"

namespace kvr::schema {

using namespace build;

// Describes and creates the tables for the journal, calendar entries, result comments and health
// records. Each creator hands its definition to createIn with the user defaults pass. Rows are
// linked by copied numbers only: a comment carries the number of its result and a health record
// that of its calendar entry, so the row pointed to has to be written first.
db::TableDef journalTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("JOURNAL");
    t.fields = {date("JDate"), text("Subject", 20), text("Comment", 255)};
    return t;
}

// ID is an autonumber that a health record copies, so an entry must be saved before its number can
// be used there. The index on DATE is not unique, so one day can hold many entries.
db::TableDef tblEventsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("tblEvents");
    t.fields = {
        lng("Athlete"), date("DATE"), integer("Type"), date("StartTime"), date("EndTime"), text("Comment", 80),
        autoLong("ID"),
    };
    t.indexes = {index("BY_DATE", {"DATE"}, false, false)};
    return t;
}

// Because ResultID is unique, a changed comment has to update the existing row; adding a second
// row for the same result fails.
db::TableDef tblCommentsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("tblComments");
    t.fields = {lng("Athlete"), lng("ResultID"), text("Comment", 50)};
    // At most one comment per result.
    t.indexes = {index("ResultID", {"ResultID"}, false, true)};
    return t;
}

db::TableDef tblHealthTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("tblHealth");
    t.fields = {
        lng("Athlete"),      date("DATE"),       single("HR"),       single("SLEEP"),  single("WEIGHT"),
        integer("WELLNESS"), integer("CALORIES"), integer("BODYFAT"), integer("EXTRA1"), integer("EXTRA2"),
        // The key of the record's calendar entry, copied in (not an autonumber).
        lng("ID"),
    };
    // With ID as primary key, a calendar entry has at most one health record: if entry 57 has one,
    // a second record with ID 57 is refused. Several records may still share a DATE.
    t.indexes = {
        index("PrimaryKey", {"ID"}, true, true),
        index("BY_DATE", {"DATE"}, false, false),
    };
    return t;
}

} // namespace kvr::schema

namespace kvr::basSetup {

using schema::build::createIn;

bool CreateJournalTable(db::Database& database) {
    return createIn(database, schema::journalTableDef(), QStringLiteral("CreateJournalTable"),
                    schema::applyUserFieldDefaults);
}

bool CreatetblEvents(db::Database& database) {
    return createIn(database, schema::tblEventsTableDef(), QStringLiteral("CreatetblEvents"),
                    schema::applyUserFieldDefaults);
}

bool CreatetblComments(db::Database& database) {
    return createIn(database, schema::tblCommentsTableDef(), QStringLiteral("CreatetblComments"),
                    schema::applyUserFieldDefaults);
}

bool CreatetblHealth(db::Database& database) {
    return createIn(database, schema::tblHealthTableDef(), QStringLiteral("CreatetblHealth"),
                    schema::applyUserFieldDefaults);
}

} // namespace kvr::basSetup
