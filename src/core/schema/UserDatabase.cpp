// Creation of a new user database and the completion of every opened one.
#include "core/schema/UserTables.h"

#include "core/schema/SchemaSupport.h"
#include "core/schema/StandardsTables.h"
#include "core/schema/WorkoutTables.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <functional>

namespace kvr::basSetup {

namespace {

// Builds a new user database from an ordered list of table creators and brings an opened one up to
// the full set of tables. Both paths walk a local array that pairs a table name with a function
// pointer and stop at the first creator that gives false. CreateNewDatabase makes the fifteen core
// tables; the other six, such as TEAM and tblHealth, the relation ResultsSplits and the
// CheckDKTables step belong to CheckUserTables, so a new file is complete only after that has run
// too. AddFieldIfMissing stands apart and extends a table that already exists.
const QString CRLF = QStringLiteral("\r\n");

// Removes a table whose default rows could not be written, so that the next open creates it
// again with them.
void dropQuietly(db::Database& database, const QString& table) {
    // This runs after a failure that is already known, so an exception from the drop is swallowed
    // and the caller still gives its own false.
    try {
        if (database.isOpen() && database.tableExists(table)) database.dropTable(table);
    } catch (const std::exception&) {
    }
}

// Lets the table and its rows succeed or fail together. A CODE table left without rows would pass
// the existence test in CheckUserTables and never be filled, hence the drop when writeRows gives
// false.
bool createCodeTableWith(db::Database& database, bool (*writeRows)(db::Database&)) {
    if (!CreateCodeTable(database, false)) return false;
    if (writeRows(database)) return true;
    dropQuietly(database, QStringLiteral("CODE"));
    return false;
}

} // namespace

// Runs the steps in order and gives the open database back only when all have succeeded. After a
// failure the file stays on disk with the tables made so far, so a second try at the same path
// meets an existing file and create throws.
std::shared_ptr<db::Database> CreateNewDatabase(const QString& path) {
    const std::shared_ptr<db::Database> created = db::Database::create(path);
    // Closed on any way out but the one that gives it back.
    auto closeCreated = qScopeGuard([&created] {
        // The guard may run while another exception is unwinding, and an exception leaving its
        // destructor would end the program, so everything is caught here.
        try {
            created->close();
        } catch (...) {
        }
    });
    db::Database& database = *created;

    struct Step {
        const char* name; // as the failure message names the table
        bool (*run)(db::Database&);
    };
    // Creators that take inReportsDB are wrapped in lambdas without captures, which convert to the
    // plain function pointer and fix the argument to false. If Entry fails, the file already holds
    // the five tables listed before it.
    const Step steps[] = {
        {"Age Group Table", CreateCustomAgeGroupTable},
        {"Athlete Information", CreateAthInfoTable},
        {"Athlete",
         [](db::Database& d) {
             if (!CreateAthleteTable(d)) return false;
             schema::SetFieldDefaults(d, QStringLiteral("Athlete"));
             return true;
         }},
        {"Athlete Recruiting", [](db::Database& d) { return CreateAthRecrTable(d, false); }},
        {"Code", [](db::Database& d) { return createCodeTableWith(d, PopulateCodeTable); }},
        {"Entry", CreateEntryTable},
        {"Journal", CreateJournalTable},
        {"Meet", [](db::Database& d) { return CreateMeetTable(d, false); }},
        {"Meet Event", CreateMtEventTable},
        {"Meet Event E", CreateMtEventETable},
        {"Options", CreateOptionsTable},
        {"Result", CreateResultTable},
        {"Splits", CreateSplitsTable},
        {"Standard Name", CreateStdNameTable},
        {"Favorites", CreateFavoritesTable},
    };
    for (const Step& step : steps) {
        if (!step.run(database)) {
            // The creator has reported its error already, so no description follows.
            MsgBox(QStringLiteral("Problem Creating the ") + QString::fromLatin1(step.name) + QStringLiteral(" Table") +
                       CRLF,
                   mb::OKOnly, kAppTitle);
            return nullptr;
        }
    }
    // From here the caller owns an open database; without this call the guard would close it on
    // return.
    closeCreated.dismiss();
    return created;
}

// Existing tables are left as they are, whatever their fields; only absent ones are created.
// Tables made before a failing step remain, so a later call goes on from the first one still
// missing.
bool CheckUserTables(db::Database& database) {
    QCoreApplication::processEvents();

    struct Check {
        const char* table; // upper case, as the existence test compares
        bool (*create)(db::Database&);
    };
    const Check checks[] = {
        {"ATHINFO", CreateAthInfoTable},
        {"ATHLETE", CreateAthleteTable},
        {"ATHRECR", [](db::Database& d) { return CreateAthRecrTable(d, false); }},
        {"CODE", [](db::Database& d) { return createCodeTableWith(d, InsertDefaultCodeRows); }},
        {"CUSTOMAGEGROUP", CreateCustomAgeGroupTable},
        {"ENTRY", CreateEntryTable},
        {"JOURNAL", CreateJournalTable},
        {"MEET", [](db::Database& d) { return CreateMeetTable(d, false); }},
        {"MTEVENT", CreateMtEventTable},
        {"MTEVENTE", CreateMtEventETable},
        {"OPTIONS", CreateOptionsTable},
        {"FAVORITES", CreateFavoritesTable},
        {"TEAM", [](db::Database& d) { return CreateTeamTable(d, false); }},
        {"TBLCOMMENTS", CreatetblComments},
        {"TBLEVENTS", CreatetblEvents},
        {"TBLHEALTH", CreatetblHealth},
        {"RESULT", CreateResultTable},
        {"SPLITS", CreateSplitsTable},
        {"STDNAME", CreateStdNameTable},
        {"CUSTOMRPTS", CreateCustomRptsTable},
        {"TBLWEBPAGES", CreateWebPagesTable},
    };
    bool ok = true;
    for (const Check& check : checks) {
        // The creator runs only when the table is absent, and a false from it ends the loop.
        if (!TableExists(database, QString::fromLatin1(check.table)) && !check.create(database)) {
            ok = false;
            break;
        }
    }
    // The relation needs both RESULT and SPLITS, so it comes after the loop. The chain stops at
    // its first false, so the workout tables are not checked when the relation could not be added.
    ok = ok && AddResultsSplitsRelation(database) && basDKUtil::CheckDKTables(database);
    if (!ok) {
        // Reported once: the failing step has shown its own error.
        MsgBox(QStringLiteral("Didn't create Database"), mb::OKOnly, kAppTitle);
        return false;
    }
    return true;
}

// An existing field gives true before type and size are looked at, so a field of another type or
// length under that name is accepted unchanged. For a missing field, type 10 with size 30 adds a
// text field of 30 characters, while a type number outside the cases below adds nothing.
bool AddFieldIfMissing(db::Database& database, const QString& table, int type, const QString& field, int size) {
    try {
        schema::require(database);
        const db::TableDef def = database.tableDef(table);
        for (const db::FieldDef& f : def.fields)
            if (f.name.toUpper() == field.toUpper()) return true;

        db::FieldDef added;
        switch (static_cast<db::FieldType>(type)) {
        case db::FieldType::Text:
            added = db::textField(field, size, true);
            break;
        case db::FieldType::Boolean:
        case db::FieldType::Byte:
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
        case db::FieldType::Date:
        case db::FieldType::LongBinary:
        case db::FieldType::Memo:
            // The engine's size for the type; the size passed is not used.
            added = db::field(field, static_cast<db::FieldType>(type));
            break;
        default:
            throw Error(3259, QStringLiteral("Invalid field data type."));
        }
        database.addField(def.name, added);
        return true;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Problem adding Field: ") + field + QStringLiteral(" to Table: ") + table +
                   QStringLiteral("."),
               mb::OKOnly, kAppTitle);
        return false;
    }
}

} // namespace kvr::basSetup
