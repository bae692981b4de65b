// Meets and their events (MEET, MTEVENT, MTEVENTE), entries, results, splits and the relation
// between results and splits.
#include "core/schema/UserTables.h"

#include "core/app/basErrors.h"
#include "core/schema/TableBuilders.h"
#include "platform/prompt/Prompt.h"

namespace kvr::schema {

using namespace build;

// Describes and creates the tables of meets, their events, entries, results and splits, and ties
// splits to results. MEET, MTEVENT and MTEVENTE, ENTRY and RESULT number their own rows, and the
// tables below them store those numbers as plain longs, so parent rows are written first. Besides
// its key, most of these tables have a unique index that keeps the same fact from being stored
// twice. AddResultsSplitsRelation comes last, since it needs RESULT and SPLITS to exist.
db::TableDef meetTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("MEET");
    t.fields = {
        autoLong("Meet"),     text("MName", 45),    date("Start"),      date("End"),        date("AgeUp"),
        date("Since"),        text("Course", 2),    text("Location", 45), text("Remarks", 50), text("Type", 3),
    };
    // Meet is the key other tables refer to. The unique index Name lets a meet of the same name
    // return on another Start date, but not twice on one date.
    t.indexes = {
        index("ZID", {"Meet"}, true, true),
        index("Name", {"MName", "Start"}, false, true),
        index("Start", {"Start"}, false, false),
    };
    return t;
}

namespace {
// MTEVENT and MTEVENTE share their layout.
db::TableDef meetEventTableDef(const QString& name) {
    db::TableDef t;
    t.name = name;
    t.fields = {
        lng("Meet"),        integer("MtEv"),     text("MtEvX", 1),    integer("Lo_Hi"), text("Course", 1),
        autoLong("MtEvent"), integer("Distance"), integer("Stroke"),  text("Sex", 1),   text("I_R", 1),
    };
    // MtEvent identifies the row, while the second index keeps numbering unique within a meet. In
    // meet 7, MtEv 12 can occur once with MtEvX A and once with B; another 12 with A is refused,
    // though meet 8 may use it.
    t.indexes = {
        index("ZID", {"MtEvent"}, true, true),
        index("MtEv", {"Meet", "MtEv", "MtEvX"}, false, true),
    };
    return t;
}
} // namespace

// Each of the two tables has an autonumber MtEvent of its own, so the same number can occur in
// both and means something only together with its table.
db::TableDef mtEventTableDef() { return meetEventTableDef(QStringLiteral("MTEVENT")); }
db::TableDef mtEventETableDef() { return meetEventTableDef(QStringLiteral("MTEVENTE")); }

db::TableDef entryTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("ENTRY");
    t.fields = {
        lng("Meet"), lng("Athlete"), text("I_R", 1),   text("Course", 2), lng("Score"),
        text("Ex", 1), lng("MtEvent"), text("Misc", 1), autoLong("Entry"),
    };
    // Athlete and Meet cover the same four fields in different order, one for finding the entries
    // of a swimmer, the other for those of a meet and event. Both enforce one rule: a swimmer is
    // entered once per meet, event and I_R value. A change to the fields of one has to be made in
    // the other.
    t.indexes = {
        index("ZID", {"Entry"}, true, true),
        index("Athlete", {"Athlete", "Meet", "MtEvent", "I_R"}, false, true),
        index("Meet", {"Meet", "MtEvent", "Athlete", "I_R"}, false, true),
        index("MtEvent", {"MtEvent"}, false, false),
    };
    return t;
}

db::TableDef resultTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("RESULT");
    t.fields = {
        lng("MEET"),       lng("ATHLETE"),     text("I_R", 1),     lng("SCORE"),     text("F_P", 1),
        lng("SPLIT"),      text("EX", 1),      text("ORIGIN", 4),  byteField("NT"),  autoLong("RESULT"),
        text("MISC", 1),   integer("AGE"),     integer("DISTANCE"), integer("STROKE"), lng("MTEVENT"),
        integer("PLACE"),  integer("RANK"),    integer("TRANK"),   text("COURSE", 1),
    };
    // Fast puts the fields in the order swimmer, kind, distance, stroke, course, rank, so a search
    // that fixes the first ones finds its rows together. It is not unique, because a swimmer swims
    // the same event at many meets.
    t.indexes = {
        index("ZID", {"Result"}, true, true),
        index("Athlete", {"Athlete"}, false, false),
        index("Fast", {"Athlete", "I_R", "Distance", "Stroke", "Course", "Rank"}, false, false),
        // One swim of a swimmer per meet, kind, event and round.
        index("Meet", {"Meet", "Athlete", "I_R", "MtEvent", "F_P"}, false, true),
    };
    return t;
}

// SplitID holds the number of the RESULT row and SplitIndex the place within it, so result 40 has
// rows (40, 1), (40, 2) and so on, each pair once. SplitIndex is a byte, which ends the numbering
// at 255.
db::TableDef splitsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("SPLITS");
    t.fields = {lng("SplitID"), byteField("SplitIndex"), lng("Split")};
    t.indexes = {index("PrimaryKey", {"SplitID", "SplitIndex"}, true, true)};
    return t;
}

db::RelationDef resultsSplitsRelation() {
    db::RelationDef r;
    r.name = QStringLiteral("ResultsSplits");
    r.table = QStringLiteral("Result");
    r.foreignTable = QStringLiteral("Splits");
    r.fields = {{QStringLiteral("Result"), QStringLiteral("SplitID")}};
    // Deleting a result removes its splits as well, so code that deletes results has no need to
    // clear SPLITS first.
    r.cascadeDelete = true;
    return r;
}

} // namespace kvr::schema

namespace kvr::basSetup {

using schema::build::createIn;
using schema::build::createInReports;

// Only the user database gets the defaults pass; the layout is the same in the reports database.
bool CreateMeetTable(db::Database& database, bool inReportsDB) {
    if (inReportsDB)
        return createInReports(database, schema::meetTableDef(), QStringLiteral("CreateMeetTable"));
    return createIn(database, schema::meetTableDef(), QStringLiteral("CreateMeetTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateMtEventTable(db::Database& database) {
    return createIn(database, schema::mtEventTableDef(), QStringLiteral("CreateMtEventTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateMtEventETable(db::Database& database) {
    return createIn(database, schema::mtEventETableDef(), QStringLiteral("CreateMtEventETable"),
                    schema::applyUserFieldDefaults);
}

bool CreateEntryTable(db::Database& database) {
    return createIn(database, schema::entryTableDef(), QStringLiteral("CreateEntryTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateResultTable(db::Database& database) {
    return createIn(database, schema::resultTableDef(), QStringLiteral("CreateResultTable"),
                    schema::applyUserFieldDefaults);
}

// Fields left unset in a new splits row get no default from this creator, unlike those of RESULT
// or ENTRY.
bool CreateSplitsTable(db::Database& database) {
    // No defaults pass on SPLITS.
    return createIn(database, schema::splitsTableDef(), QStringLiteral("CreateSplitsTable"), {});
}

// Gives true at once when the relation exists, so orphans are deleted only before it is first
// added. The two NULL tests are both needed: a NULL SplitID makes NOT IN neither true nor false,
// and a single NULL in the inner list would do so for every unmatched row. With result 10 and
// SplitIDs 10, 11 and NULL, the rows with 11 and NULL go.
bool AddResultsSplitsRelation(db::Database& database) {
    const QString name = QStringLiteral("ResultsSplits");
    try {
        if (!database.isOpen()) throw Error(3420, QStringLiteral("Object invalid or no longer set."));
        const QList<db::RelationDef> relations = database.relations();
        for (const db::RelationDef& r : relations)
            if (r.name == name) return true;
        // Splits whose result is gone belong to nothing; they would keep the relation from being added.
        database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID IS NULL OR SplitID NOT IN "
                                        "(SELECT RESULT FROM RESULT WHERE RESULT IS NOT NULL)"));
        // This has to follow the delete, since a split without its result would violate the
        // relation.
        database.createRelation(schema::resultsSplitsRelation());
        return true;
    } catch (const std::exception& e) {
        const Error error = basErrors::toError(e);
        basErrors::LogError(QStringLiteral("basSetup.AddResultsSplitsRelation"), error); // logged only; the box below tells the user
        MsgBox(error.description(), mb::OKOnly, kAppTitle);
        return false;
    }
}

} // namespace kvr::basSetup
