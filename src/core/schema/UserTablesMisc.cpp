// Codes (CODE and its default rows), options, favourite filters, the standards catalogue, custom
// age groups and memorised reports.
#include "core/schema/UserTables.h"

#include "core/app/basErrors.h"
#include "core/schema/TableBuilders.h"
#include "platform/db/TableCursor.h"

namespace kvr::schema {

using namespace build;

// Describes and creates the remaining tables, from codes and options to memorised reports, and
// writes the default CODE rows. Each creator joins a definition to createIn, and CreateCodeTable
// can also aim at the reports database. The default rows are a separate step: PopulateCodeTable
// serves a new database and InsertDefaultCodeRows one whose CODE table was missing, and both go
// through writeCodeRows, which needs the table to exist.
db::TableDef codeTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("CODE");
    t.fields = {text("ABBR", 3), text("DESC", 30), autoLong("CODE"), byteField("TYPE")};
    // An abbreviation is unique within its code set.
    t.indexes = {index("ZID", {"ABBR", "TYPE"}, true, true)};
    return t;
}

// There is no key, so the definition itself does not limit the table to one row. Three fields
// state their default here: Course is Y, RptUCase false and UseLeadOff true.
db::TableDef optionsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("OPTIONS");
    t.fields = {
        text("Standard", 8),
        withDefault(text("Course", 1), QStringLiteral("Y")),
        text("Line1", 40),
        text("Line2", 40),
        withDefault(boolean("RptUCase"), false),
        date("SysAgeUp"),
        integer("MtAgeUp"),
        date("MtDate"),
        dbl("CvtFactor"),
        byteField("CvtType"),
        dbl("Cvt500"),
        dbl("Cvt1650"),
        dbl("FreeTurn"),
        dbl("BackTurn"),
        dbl("BreastTurn"),
        dbl("FlyTurn"),
        dbl("IMTurn"),
        dbl("Straight"),
        boolean("Y2L"),
        text("Favorite", 8),
        byteField("PaperSize"),
        withDefault(boolean("UseLeadOff"), true),
        text("ImportDir", 60),
        text("ExportDir", 60),
        text("BackupDir", 60),
        text("ReportDir", 60),
        byteField("NoAge"),
        text("PalmImportDir", 60),
        byteField("FavSex"),
        byteField("BackupCheck"),
        byteField("UpdateCheck"),
        date("LastBackup"),
        text("DbVersion", 5),
    };
    return t;
}

// Without a key or index, the same FavName can be stored more than once; uniqueness is left to the
// code that writes the rows.
db::TableDef favoritesTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("FAVORITES");
    t.fields = {text("FavName", 8), text("FavMeetType", 3), text("FavCourse", 5)};
    return t;
}

db::TableDef stdNameTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("STDNAME");
    t.fields = {text("StdFile", 8), text("Year", 4), text("Descript", 25)};
    // Designator codes D1-D12 at positions 3 to 14, their texts D1Des-D12Des at 15 to 26.
    for (int k = 1; k <= 12; ++k) t.fields.append(text(QStringLiteral("D%1").arg(k), 4));
    // A loop of its own keeps all codes ahead of all texts, as readers by position expect: Dk is
    // at k + 2 and its text at k + 14, so D5 is field 7 and D5Des field 19. Merging the loops
    // would interleave them and shift nearly every position.
    for (int k = 1; k <= 12; ++k) t.fields.append(text(QStringLiteral("D%1Des").arg(k), 15));
    return t;
}

// EventNum is not part of the key, so each combination of Lo_Hi, Stroke and Distance has exactly
// one number. Giving it another means changing the row, not adding one.
db::TableDef customAgeGroupTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("CUSTOMAGEGROUP");
    t.fields = {integer("Lo_Hi"), integer("EventNum"), integer("Stroke"), integer("Distance")};
    t.indexes = {index("Lo_Hi", {"Lo_Hi", "Stroke", "Distance"}, true, true)};
    return t;
}

// Name has no unique index, so two reports may carry the same name. chkImprove and chkBest are
// integers while the other chk fields are booleans, so they can hold more than two states and
// should not be treated as flags.
db::TableDef customRptsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("CUSTOMRPTS");
    t.fields = {
        text("Name", 30),         integer("Type"),        integer("SortBy"),     integer("Sex"),
        integer("Prelim"),        integer("Splits"),      integer("Stroke"),     integer("Distance"),
        boolean("chkIncRelayLO"), boolean("chkStandards"), boolean("chkSince"),  date("SinceDate"),
        integer("chkImprove"),    boolean("chkUntil"),    date("UntilDate"),     integer("Grouping"),
        text("MeetType", 3),      integer("TopN"),        integer("Course"),     boolean("chkChronological"),
        integer("Orientation"),   boolean("chkActual"),   boolean("chkNoTimes"), integer("chkBest"),
        text("StdName", 8),       boolean("chkComments"), boolean("chkGoals"),
    };
    return t;
}

} // namespace kvr::schema

namespace kvr::basSetup {

using schema::build::createIn;
using schema::build::createInReports;

namespace {

// The texts must fit the CODE fields, 3 characters for abbr and 30 for desc, and type has to fit a
// byte, 0 to 255.
struct CodeRow {
    int type;
    const char* abbr;
    const char* desc;
};

// Writes the rows into CODE of the database in one transaction: all of them or none.
void writeCodeRows(db::Database& database, std::initializer_list<CodeRow> rows) {
    // Opened before the cursor, the transaction also outlives it, as locals are destroyed in
    // reverse order. An exception in the loop leaves without the commit, so no row stays.
    db::Transaction trans(database);
    db::TableCursor code = database.openTable(QStringLiteral("CODE"));
    for (const CodeRow& row : rows) {
        // Each row runs from addNew to update. The field CODE is not set because it is an
        // autonumber.
        code.addNew();
        code.setValue(QStringLiteral("TYPE"), row.type);
        code.setValue(QStringLiteral("ABBR"), QString::fromLatin1(row.abbr));
        code.setValue(QStringLiteral("DESC"), QString::fromLatin1(row.desc));
        code.update();
    }
    trans.commit();
}

} // namespace

// Creates the table without rows in either database; in this document's user database paths,
// createCodeTableWith adds them right afterwards.
bool CreateCodeTable(db::Database& database, bool inReportsDB) {
    if (inReportsDB)
        return createInReports(database, schema::codeTableDef(), QStringLiteral("CreateCodeTable"));
    return createIn(database, schema::codeTableDef(), QStringLiteral("CreateCodeTable"),
                    schema::applyUserFieldDefaults);
}

// Meant for a table that is still empty. A second run would repeat the key HS with type 3, fail on
// the first row and write nothing. The last lambda supplies the false that makes
// createCodeTableWith drop the table.
bool PopulateCodeTable(db::Database& database) {
    return basErrors::guarded(
        QStringLiteral("basSetup.PopulateCodeTable"),
        [&] {
            writeCodeRows(database, {{3, "HS", "High School"},
                           {3, "AG", "Age Group"},
                           {4, "JV", "Junior Varsity"},
                           {4, "VR", "Varsity"}});
            return true;
        },
        [] { return false; });
}

// HS may appear twice because the key joins ABBR and TYPE, and the types are 0 and 3. The
// exception is neither logged nor shown here, unlike in AddResultsSplitsRelation; the false makes
// createCodeTableWith drop the table and CheckUserTables show its message.
bool InsertDefaultCodeRows(db::Database& database) {
    try {
        writeCodeRows(database, {{0, "HS", "High School"}, {3, "HS", "High School"}});
        return true;
    } catch (const std::exception&) {
        // The caller reports the failure.
        return false;
    }
}

bool CreateOptionsTable(db::Database& database) {
    return createIn(database, schema::optionsTableDef(), QStringLiteral("CreateOptionsTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateFavoritesTable(db::Database& database) {
    return createIn(database, schema::favoritesTableDef(), QStringLiteral("CreateFavoritesTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateStdNameTable(db::Database& database) {
    return createIn(database, schema::stdNameTableDef(), QStringLiteral("CreateStdNameTable"),
                    schema::applyUserFieldDefaults);
}

// A reader of this table has to expect Null in EventNum, the one field outside the key.
bool CreateCustomAgeGroupTable(db::Database& database) {
    // No defaults pass: unwritten values stay Null.
    return createIn(database, schema::customAgeGroupTableDef(), QStringLiteral("CreateCustomAgeGroupTable"), {});
}

// CreateNewDatabase does not call this, so the table first appears through CheckUserTables.
bool CreateCustomRptsTable(db::Database& database) {
    return createIn(database, schema::customRptsTableDef(), QStringLiteral("CreateCustomRptsTable"),
                    schema::applyUserFieldDefaults);
}

} // namespace kvr::basSetup
