// Creation of a new user database and the completion of every opened one.
#include "core/schema/UserTables.h"

#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/StandardsTables.h"
#include "core/schema/WorkoutTables.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace kvr::basSetup {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Removes a table of gDB whose default rows could not be written, so that the next open
// creates it again with them.
void dropQuietly(const QString& table) {
    try {
        const auto& database = session().gDB;
        if (database && database->tableExists(table)) database->dropTable(table);
    } catch (const std::exception&) {
    }
}

bool createCodeTableWith(const std::function<bool()>& writeRows) {
    if (!CreateCodeTable(false)) return false;
    if (writeRows()) return true;
    dropQuietly(QStringLiteral("CODE"));
    return false;
}

} // namespace

bool CreateNewDatabase(const QString& path) {
    Session& s = session();
    s.gDBPath = path;
    s.gDB = db::Database::create(path);

    struct Step {
        const char* name; // as the failure message names the table
        std::function<bool()> run;
    };
    const Step steps[] = {
        {"Age Group Table", CreateCustomAgeGroupTable},
        {"Athlete Information", CreateAthInfoTable},
        {"Athlete",
         [] {
             if (!CreateAthleteTable()) return false;
             basUtil::SetFieldDefaults(QStringLiteral("Athlete"), false);
             return true;
         }},
        {"Athlete Recruiting", [] { return CreateAthRecrTable(false); }},
        {"Code", [] { return createCodeTableWith(PopulateCodeTable); }},
        {"Entry", CreateEntryTable},
        {"Journal", CreateJournalTable},
        {"Meet", [] { return CreateMeetTable(false); }},
        {"Meet Event", CreateMtEventTable},
        {"Meet Event E", CreateMtEventETable},
        {"Options", CreateOptionsTable},
        {"Result", CreateResultTable},
        {"Splits", CreateSplitsTable},
        {"Standard Name", CreateStdNameTable},
        {"Favorites", CreateFavoritesTable},
    };
    for (const Step& step : steps) {
        if (!step.run()) {
            // The creator has reported its error already, so no description follows.
            MsgBox(QStringLiteral("Problem Creating the ") + QString::fromLatin1(step.name) + QStringLiteral(" Table") +
                       CRLF,
                   mb::OKOnly, kAppTitle);
            return false;
        }
    }
    return true;
}

bool CheckUserTables() {
    QCoreApplication::processEvents();
    Session& s = session();
    if (!QFile::exists(s.gDBPath))
        s.gDB = db::Database::create(s.gDBPath);
    else
        s.gDB = db::Database::open(s.gDBPath, db::OpenMode::Exclusive);

    struct Check {
        const char* table; // upper case, as the existence test compares
        std::function<bool()> create;
    };
    const Check checks[] = {
        {"ATHINFO", CreateAthInfoTable},
        {"ATHLETE", CreateAthleteTable},
        {"ATHRECR", [] { return CreateAthRecrTable(false); }},
        {"CODE", [] { return createCodeTableWith(InsertDefaultCodeRows); }},
        {"CUSTOMAGEGROUP", CreateCustomAgeGroupTable},
        {"ENTRY", CreateEntryTable},
        {"JOURNAL", CreateJournalTable},
        {"MEET", [] { return CreateMeetTable(false); }},
        {"MTEVENT", CreateMtEventTable},
        {"MTEVENTE", CreateMtEventETable},
        {"OPTIONS", CreateOptionsTable},
        {"FAVORITES", CreateFavoritesTable},
        {"TEAM", [] { return CreateTeamTable(false); }},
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
        if (!TableExistsUser(QString::fromLatin1(check.table)) && !check.create()) {
            ok = false;
            break;
        }
    }
    ok = ok && AddResultsSplitsRelation() && basDKUtil::CheckDKTables();
    if (!ok) {
        // Reported once: the failing step has shown its own error.
        MsgBox(QStringLiteral("Didn't create Database"), mb::OKOnly, kAppTitle);
        return false;
    }
    return true;
}

bool AddFieldIfMissing(int kind, const QString& table, int type, const QString& field, int size) {
    try {
        if (kind != 0 && kind != 1) throw Error(5, QStringLiteral("Invalid procedure call or argument"));
        db::Database& database = schema::require(kind == 0 ? session().gDB : session().gReportsDB);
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
