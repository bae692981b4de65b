/*
 * Lays down the workout part of the user database: table layouts, a creator for each, the group
 * index on ATHLETE and the check that brings them together. CheckDKTables goes through its steps
 * in order, skips tables that exist, creates the others and at once fills new code tables through
 * the default routines. The layouts are shared knowledge: those routines address fields and the
 * energy index by name, so a rename here must be made there too. The ATHLETE index comes last and
 * does not affect the result.
 */
#include "core/schema/WorkoutTables.h"

#include "core/schema/SchemaSupport.h"
#include "core/schema/TableBuilders.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>

namespace kvr::basDKUtil {

using namespace schema::build;

namespace {

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Creates one workout table in the open user database under its creator's error source.
bool createWorkoutTable(db::Database& database, const db::TableDef& def, const char* creator) {
    // The creator's name only builds the error source, such as "basDKUtil.CreateEnergyTable"; the
    // table's own name comes from def.
    return createIn(database, def, QStringLiteral("basDKUtil.") + s(creator),
                    schema::applyUserFieldDefaults);
}

} // namespace

// --- Layouts ---

db::TableDef wkParamTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("WkParam");
    // The database numbers wk_ptr here, while Workout declares its wk_ptr as a plain long, so
    // whoever writes Workout rows must supply the value.
    t.fields = {
        autoLong("wk_ptr"),     lng("wk_num"),         date("wk_date"),          lng("start_time"),
        integer("rest_period"), text("group_abbr", 5), text("subgroup_abbr", 3), text("course_yls", 1),
        lng("tot_yards"),       lng("tot_stress"),     boolean("ck_selected"),
    };
    // The indexes wkdate and wkgroup hold the same four fields in a different order: the first
    // keeps all groups of one day together, the second all days of one group and subgroup.
    t.indexes = {
        index("wkparameter", {"wk_ptr"}, true, true),
        index("wkdate", {"wk_date", "group_abbr", "subgroup_abbr", "start_time"}, false, false),
        index("wkgroup", {"group_abbr", "subgroup_abbr", "wk_date", "start_time"}, false, false),
        index("wktotyards", {"tot_yards"}, false, false),
        index("wknum", {"wk_num"}, false, false),
    };
    return t;
}

db::TableDef workoutTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("Workout");
    t.fields = {
        lng("wk_ptr"),          integer("wk_line"),          text("wk_type", 1),   integer("circuit_line"),
        integer("circuit_tot"), integer("circuit_reps"),     lng("set_reps"),      lng("set_dist"),
        lng("set_interval"),    text("set_desc", 30),        text("set_note", 55), integer("set_energyno"),
        text("set_type", 4),    text("set_categoryabbr", 3), lng("tot_yards"),     lng("set_starttime"),
        lng("set_finishtime"),
    };
    t.indexes = {index("wkptrline", {"wk_ptr", "wk_line"}, false, false)};
    return t;
}

db::TableDef energyTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("Energy");
    // The widths bound the default rows: "Anaerobic Threshold" takes 19 of the 20 characters of
    // energy_name.
    t.fields = {integer("energy_no"), text("energy_abbr", 3), text("energy_name", 20),
                integer("stress_index")};
    // AddEnergyDefaults selects this index by name to find the levels already stored.
    t.indexes = {index("energyno", {"energy_no"}, true, true)};
    return t;
}

db::TableDef strokeCategoryTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("StrokeCategory");
    // The three characters of stroke_abbr match set_categoryabbr in Workout, MemSets and
    // MemCirSets.
    t.fields = {text("stroke_abbr", 3), text("stroke_name", 20)};
    t.indexes = {index("strokeabbr", {"stroke_abbr"}, true, true)};
    return t;
}

// The kinds of work use the field names of the stroke categories, with one-letter codes.
db::TableDef workCategoryTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("WorkCategory");
    t.fields = {text("stroke_abbr", 1), text("stroke_name", 20)};
    t.indexes = {index("workabbr", {"stroke_abbr"}, true, true)};
    return t;
}

db::TableDef setDescriptionsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("SetDescriptions");
    // As wide as set_desc in Workout, MemSets and MemCirSets, so a description from this list fits
    // there uncut; change the widths together.
    t.fields = {text("set_name", 30)};
    t.indexes = {index("setname", {"set_name"}, true, true)};
    return t;
}

db::TableDef memSetsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("MemSets");
    // Apart from set_no, these fields have the names, types and widths they have in Workout, so a
    // set can be carried over without conversion.
    t.fields = {
        autoLong("set_no"),   lng("set_reps"),         lng("set_dist"),     lng("set_interval"),
        text("set_desc", 30), integer("set_energyno"), text("set_type", 4), text("set_categoryabbr", 3),
    };
    // The energy level leads in memsetorder: a set of 200 at level 2 sorts before a set of 50 at
    // level 3, and distance decides only within a level.
    t.indexes = {
        index("memsetorder", {"set_energyno", "set_dist", "set_reps", "set_interval", "set_desc"}, false,
              false),
        index("setno", {"set_no"}, false, false),
    };
    return t;
}

db::TableDef memCirSetsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("MemCirSets");
    // Here cir_no is a plain long, unlike the self-numbering one in MemCirName; the index below
    // keeps a circuit's lines together in circuit_line order.
    t.fields = {
        lng("cir_no"),           integer("circuit_line"), lng("set_reps"),
        lng("set_dist"),         lng("set_interval"),     text("set_desc", 30),
        integer("set_energyno"), text("set_type", 4),     text("set_categoryabbr", 3),
    };
    t.indexes = {index("memcirsetorder", {"cir_no", "circuit_line"}, false, false)};
    return t;
}

db::TableDef memCirNameTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("MemCirName");
    t.fields = {autoLong("cir_no"), text("cir_name", 30), integer("tot_lines"), lng("tot_dist"),
                lng("tot_seconds")};
    // In memcirname the number follows the name, which gives circuits of the same name a fixed
    // order.
    t.indexes = {
        index("memcirno", {"cir_no"}, false, false),
        index("memcirname", {"cir_name", "cir_no"}, false, false),
    };
    return t;
}

// --- Creators ---

bool CreateWkParamTable(db::Database& database) {
    return createWorkoutTable(database, wkParamTableDef(), "CreateWkParamTable");
}
bool CreateWorkoutTable(db::Database& database) {
    return createWorkoutTable(database, workoutTableDef(), "CreateWorkoutTable");
}
bool CreateEnergyTable(db::Database& database) {
    return createWorkoutTable(database, energyTableDef(), "CreateEnergyTable");
}
bool CreateStrokeCategoryTable(db::Database& database) {
    return createWorkoutTable(database, strokeCategoryTableDef(), "CreateStrokeCategoryTable");
}
bool CreateWorkCategoryTable(db::Database& database) {
    return createWorkoutTable(database, workCategoryTableDef(), "CreateWorkCategoryTable");
}
bool CreateSetDescriptionsTable(db::Database& database) {
    return createWorkoutTable(database, setDescriptionsTableDef(), "CreateSetDescriptionsTable");
}
bool CreateMemSetsTable(db::Database& database) {
    return createWorkoutTable(database, memSetsTableDef(), "CreateMemSetsTable");
}
bool CreateMemcirSetsTable(db::Database& database) {
    return createWorkoutTable(database, memCirSetsTableDef(), "CreateMemcirSetsTable");
}
bool CreateMemCirNameTable(db::Database& database) {
    return createWorkoutTable(database, memCirNameTableDef(), "CreateMemCirNameTable");
}

// --- Index on ATHLETE ---

bool CreateAthleteDKGroupIndex(db::Database& database) {
    static const char* const fields[] = {"DKgroup", "DKSubGr", "Last", "First", "Initial"};
    try {
        // The stored spelling of the table name is kept in table and used for the calls below;
        // capitals serve only the comparison.
        for (const QString& table : schema::require(database).tableNames()) {
            if (table.toUpper() != QLatin1String("ATHLETE")) continue;
            const db::TableDef def = database.tableDef(table);
            // An index is recognised by its name alone, in any case; its fields are not compared,
            // so an athDKgroup with other fields is left as it is.
            for (const db::IndexDef& existing : def.indexes)
                if (existing.name.compare(QLatin1String("athDKgroup"), Qt::CaseInsensitive) == 0) return true;
            // The index needs all five fields; an ATHLETE without them keeps its indexes.
            for (const char* f : fields)
                if (!database.fieldExists(table, s(f))) return false;
            database.createIndex(
                table, index("athDKgroup", {"DKgroup", "DKSubGr", "Last", "First", "Initial"}, false, false));
            return true;
        }
        // Reached when the loop ends without finding ATHLETE.
        return false;
    } catch (const std::exception&) {
        // A database error becomes a plain false, so it cannot stop the caller's check.
        return false;
    }
}

// --- The check ---

bool CheckDKTables(db::Database& database) {
    struct Step {
        const char* name;  // as tested, upper case
        const char* table; // as created
        bool (*creator)(db::Database&);
        void (*defaults)(db::Database&); // code tables only
    };
    // Each row needs the same name twice, in capitals for the test and as created for the drop; a
    // null in the last column marks a table without default rows.
    static const Step steps[] = {
        {"WKPARAM", "WkParam", CreateWkParamTable, nullptr},
        {"WORKOUT", "Workout", CreateWorkoutTable, nullptr},
        {"ENERGY", "Energy", CreateEnergyTable, AddEnergyDefaults},
        {"STROKECATEGORY", "StrokeCategory", CreateStrokeCategoryTable, AddStrokeCategoryDefaults},
        {"WORKCATEGORY", "WorkCategory", CreateWorkCategoryTable, AddWorkCategoryDefaults},
        {"SETDESCRIPTIONS", "SetDescriptions", CreateSetDescriptionsTable, AddSetDescriptionsDefaults},
        {"MEMSETS", "MemSets", CreateMemSetsTable, nullptr},
        {"MEMCIRSETS", "MemCirSets", CreateMemcirSetsTable, nullptr},
        {"MEMCIRNAME", "MemCirName", CreateMemCirNameTable, nullptr},
    };

    QCoreApplication::processEvents();
    for (const Step& step : steps) {
        const QString name = s(step.name);
        // An existing table is passed over together with its defaults, so codes the user has
        // deleted do not come back.
        if (basSetup::TableExists(database, name)) continue;
        if (!step.creator(database)) {
            MsgBox(QStringLiteral("Didn't create Database"), mb::OKOnly);
            // Tables made by earlier steps stay. If MemSets fails, the six before it are kept and
            // the next check skips them.
            return false;
        }
        if (!step.defaults) continue;
        try {
            step.defaults(database);
        } catch (...) {
            // A code table without its rows would never get them later: remove it so the next
            // open creates it again, and let the caller handle the error.
            try {
                // The rows' transaction began after the table was created, so abandoning it would
                // leave an empty table behind; hence the explicit drop. An error from the drop
                // itself is swallowed to let the first one through.
                database.dropTable(s(step.table));
            } catch (...) {
            }
            // Rethrows the error from the defaults, not one from the drop, whose handler has
            // already ended.
            throw;
        }
    }
    // The result is ignored on purpose of the flow: a missing index does not make the check fail,
    // and the next check tries again.
    CreateAthleteDKGroupIndex(database);
    return true;
}

} // namespace kvr::basDKUtil
