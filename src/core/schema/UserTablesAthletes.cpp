// Swimmer tables (ATHLETE, ATHINFO, ATHRECR), the swim team (TEAM) and favourite web pages.
#include "core/schema/UserTables.h"

#include "core/schema/TableBuilders.h"

namespace kvr::schema {

using namespace build;

// Describes the swimmer, team and web page tables as data and creates each from its description.
// Every creator passes its TableDef to createIn, together with the defaults pass to apply, or to
// createInReports when the reports database is the target. ATHLETE numbers its rows itself;
// ATHINFO and ATHRECR carry that number as a plain long and use it as their key, so the ATHLETE
// row has to exist before its number can be copied. Some fields are read by position, so a new
// field belongs at the end of a list.
db::TableDef athleteTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("Athlete");
    t.fields = {
        autoLong("Athlete"), lng("Team1"),      text("Last", 20),    text("First", 20), text("Initial", 1),
        text("Sex", 1),      date("Birth"),     integer("Age"),      text("ID_NO", 17), text("Citizen", 3),
        boolean("Inactive"), text("Pref", 20),
        // Positions 12 to 29: the calendar's time defaults, read by position.
        date("StartTimeDay"), date("EndTimeDay"), date("StartSwim"), date("EndSwim"), date("StartDry"),
        date("EndDry"), date("StartMeet"), date("EndMeet"), date("StartGoal"), date("EndGoal"),
        date("StartMeeting"), date("EndMeeting"), date("StartNote"), date("EndNote"), date("StartHealth"),
        date("EndHealth"), date("StartVacation"), date("EndVacation"),
        integer("StartMonth"),
        // Its presence marks a database of this program.
        boolean("KVR2000"),
    };
    // The last two arguments of index say whether it is the primary key and whether it is unique.
    // Only Athlete is unique here: two swimmers may share a name or an ID_NO, so neither
    // identifies a row.
    t.indexes = {
        index("ZID", {"Athlete"}, true, true),
        index("ID_NO", {"ID_NO"}, false, false),
        index("LastName", {"Last", "First", "Initial"}, false, false),
    };
    return t;
}

// The key on Athlete allows one row per swimmer. Athlete is a plain long, not an autonumber, so
// whoever adds a row must set it to the swimmer's number. No relation is declared here, so the
// definition does not tie the row to ATHLETE.
db::TableDef athInfoTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("AthInfo");
    t.fields = {
        lng("Athlete"),
        text("Addr", 30),          text("City", 30),           text("ZIP", 10),           text("Cntry", 20),
        text("DayP1", 20),         text("EveP1", 20),          text("FaxP1", 20),         text("DayP2", 20),
        text("EveP2", 20),         text("FaxP2", 20),          text("MailTo", 40),        text("MedCondition", 120),
        text("Medication", 120),   text("DoctorName", 30),     text("DoctorPhone", 20),   text("EmerContact", 30),
        text("EmerPhone", 20),     text("MailTo2", 40),        text("Addr2", 30),         text("City2", 30),
        text("State2", 3),         text("ZIP2", 10),           text("Cntry2", 20),        text("EMail2", 36),
        text("SecAddr", 30),       text("SecAddr2", 30),       text("PrimaryLast", 20),   text("PrimaryFirst1", 20),
        text("PrimaryFirst2", 20), text("SecondaryLast", 20),  text("SecondaryFirst1", 20),
        text("SecondaryFirst2", 20), text("State", 3),         text("EMail", 36),         text("CellP1", 20),
        text("CellP2", 20),
    };
    t.indexes = {index("ZID", {"Athlete"}, true, true)};
    return t;
}

// Like ATHINFO, this holds at most one row per swimmer, keyed by the copied Athlete number. The
// text lengths are limits for whatever fills the table: PicFile takes 11 characters, Picture 60
// and Comments 255.
db::TableDef athRecrTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("ATHRECR");
    t.fields = {
        lng("Athlete"),        integer("Grad"),      text("PicFile", 11),   text("HS_Name", 30),
        text("HS_Phone", 20),  text("HS_Addr", 30),  text("HS_City", 20),   text("HS_State", 3),
        text("HS_ZIP", 10),    text("HS_Coach", 30), text("Oth_Team", 30),  text("Oth_Coach", 30),
        text("HS_Study", 20),  integer("HS_Rank"),   integer("HS_Num"),     single("HS_GPA"),
        text("Activities", 50), text("Awards", 20),  text("Add_Info", 50),  text("Camps", 50),
        integer("T1Score"),    text("Remarks", 50),  integer("T3Score1"),   integer("T2Score"),
        integer("Height"),     integer("Weight"),    text("Oth_Phone", 20), text("Picture", 60),
        boolean("Video"),      text("Comments", 255), text("T1Name", 8),    text("T2Name", 8),
        text("T3Name", 8),     text("T3SName1", 8),  text("T3SName2", 8),   integer("T3Score2"),
    };
    t.indexes = {index("ZID", {"Athlete"}, true, true)};
    return t;
}

// The table has neither key nor index, so nothing in the definition stops a second row or a
// repeated TCode.
db::TableDef teamTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("TEAM");
    t.fields = {
        text("TCode", 5),  text("TName", 30), text("LSC", 3),  text("MailTo", 40), text("TAddr", 30),
        text("TCity", 30), text("TState", 3), text("TZip", 10), text("Day", 20),   text("Eve", 20),
        text("Fax", 20),   text("EMail", 36),
    };
    return t;
}

// Comment is marked with allowingEmpty here because CreateWebPagesTable runs no defaults pass that
// could change the field afterwards.
db::TableDef webPagesTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("tblWebPages");
    // The address is the key and must not be empty; the comment may be.
    t.fields = {text("URL", 100), allowingEmpty(text("Comment", 50))};
    // URL is the whole key, so an address can be stored once, with a single comment, and has to
    // fit in 100 characters.
    t.indexes = {index("PrimaryKey", {"URL"}, true, true)};
    return t;
}

} // namespace kvr::schema

namespace kvr::basSetup {

using schema::build::createIn;
using schema::build::createInReports;

// CreateNewDatabase calls SetFieldDefaults on the table once more after this has succeeded;
// CheckUserTables uses the creator alone.
bool CreateAthleteTable(db::Database& database) {
    return createIn(database, schema::athleteTableDef(), QStringLiteral("CreateAthleteTable"),
                    schema::applyUserFieldDefaults);
}

bool CreateAthInfoTable(db::Database& database) {
    return createIn(database, schema::athInfoTableDef(), QStringLiteral("CreateAthInfoTable"),
                    schema::applyUserFieldDefaults);
}

// Both branches build the same layout; they differ in the helper, and only the user database gets
// applyUserFieldDefaults. A change to athRecrTableDef therefore reaches the reports database as
// well.
bool CreateAthRecrTable(db::Database& database, bool inReportsDB) {
    if (inReportsDB)
        return createInReports(database, schema::athRecrTableDef(), QStringLiteral("CreateAthRecrTable"));
    return createIn(database, schema::athRecrTableDef(), QStringLiteral("CreateAthRecrTable"),
                    schema::applyUserFieldDefaults);
}

// CreateNewDatabase does not call this, so in a new user database TEAM first appears when
// CheckUserTables finds it missing. The flag chooses between the two helpers as in
// CreateAthRecrTable.
bool CreateTeamTable(db::Database& database, bool inReportsDB) {
    if (inReportsDB)
        return createInReports(database, schema::teamTableDef(), QStringLiteral("CreateTeamTable"));
    return createIn(database, schema::teamTableDef(), QStringLiteral("CreateTeamTable"),
                    schema::applyUserFieldDefaults);
}

// The empty last argument stands where the other creators of the user database pass
// applyUserFieldDefaults. Passing that here would undo the difference between URL and Comment set
// up in webPagesTableDef.
bool CreateWebPagesTable(db::Database& database) {
    // No defaults pass: the address keeps refusing the empty string.
    return createIn(database, schema::webPagesTableDef(), QStringLiteral("CreateWebPagesTable"), {});
}

} // namespace kvr::basSetup
