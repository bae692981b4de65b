/*
 * Fills the code tables with their default rows from constant arrays in this source. Energy rows
 * are matched by number first, so AddEnergyDefaults can run on a partly filled table; the other
 * three routines append without looking and belong on a newly created, empty table. Every routine
 * opens its own transaction, writes through one cursor and commits last. An exception on the way
 * therefore skips the commit and passes to the caller.
 */
#include "core/schema/SchemaSupport.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/TableCursor.h"

namespace kvr::basDKUtil {

namespace {

struct EnergyRow {
    int number;
    const char* abbr;
    const char* name;
    int stress;
};

// Energy levels with their stress weights; levels 8 and 9 are left for the user to name.
constexpr EnergyRow kEnergy[] = {
    {1, "REC", "Warm-up/Recovery", 0},
    {2, "EN1", "Aerobic Base", 1},
    {3, "EN2", "Anaerobic Threshold", 2},
    {4, "EN3", "MaxVO2", 6},
    {5, "SP1", "Lactate Tolerance", 8},
    {6, "SP2", "Lactate Peak", 10},
    {7, "SP3", "Alactate", 4},
    {8, " ", " ", 0},
    {9, " ", " ", 0},
};

struct CodeRow {
    const char* abbr;
    const char* name;
};

// Abbreviations must fit the three characters of stroke_abbr and names the twenty of stroke_name;
// "FLY" already uses the full width.
constexpr CodeRow kStrokeCategories[] = {
    {"FR", "Freestyle"}, {"BK", "Backstroke"},   {"BR", "Breaststroke"},     {"FLY", "Butterfly"},
    {"IM", "IM"},        {"STK", "Your Stroke"}, {"FRM", "Free-medley"},     {"PAD", "Paddles"},
    {"FIN", "Fins"},     {"DRY", "Dry-land"},    {"SUR", "Surgical Tubing"}, {"WTS", "Weight-Lifting"},
};

// One letter each, because WorkCategory declares its stroke_abbr with a width of 1.
constexpr CodeRow kWorkCategories[] = {
    {"S", "Swim"}, {"K", "Kick"}, {"P", "Pull"}, {"D", "Drill"}, {"L", "Dryland"}, {"M", "Meeting"},
};

constexpr const char* kSetDescriptions[] = {
    "Freestyle",        "Backstroke",           "Breaststroke",
    "Butterfly",        "Individual Medley",    "Your Stroke",
    "Free-medley",      "Free breathe 3-5-7-9", "Descend 1-3 stroke",
    "Swim-kick-pull",   "Rt-lft-double arm",    "Surgical tubing",
    "Kick your stroke", "Kick side-bk-stomach", "Sprint no breath",
    "Warm-up",          "Recovery / swim-down",
};

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Serves both category tables because they share the field names stroke_abbr and stroke_name;
// renaming a field in one layout breaks this routine for that table.
template <class Rows> void addCodeRows(db::Database& database, const char* table, const Rows& rows) {
    schema::require(database);
    db::Transaction transaction(database);
    {
        // The cursor lives in an inner block so that it is destroyed before the transaction
        // commits.
        db::TableCursor cursor = database.openTable(s(table));
        for (const CodeRow& row : rows) {
            cursor.addNew();
            cursor.setValue(QStringLiteral("stroke_abbr"), s(row.abbr));
            cursor.setValue(QStringLiteral("stroke_name"), s(row.name));
            cursor.update();
        }
    }
    transaction.commit();
}

} // namespace

void AddEnergyDefaults(db::Database& database) {
    schema::require(database);
    db::Transaction transaction(database);
    {
        db::TableCursor cursor = database.openTable(QStringLiteral("Energy"));
        // The seek below compares against this index, so its name must stay the one energyTableDef
        // declares.
        cursor.setIndex(QStringLiteral("energyno"));
        for (const EnergyRow& row : kEnergy) {
            // A level already present is skipped whole, which keeps names the user has changed: a
            // table holding 1 to 7 gains just 8 and 9.
            if (cursor.seek(QStringLiteral("="), {row.number})) continue;
            cursor.addNew();
            cursor.setValue(QStringLiteral("energy_no"), row.number);
            cursor.setValue(QStringLiteral("energy_abbr"), s(row.abbr));
            cursor.setValue(QStringLiteral("energy_name"), s(row.name));
            cursor.setValue(QStringLiteral("stress_index"), row.stress);
            cursor.update();
        }
    }
    transaction.commit();
}

void AddStrokeCategoryDefaults(db::Database& database) {
    addCodeRows(database, "StrokeCategory", kStrokeCategories);
}

void AddWorkCategoryDefaults(db::Database& database) {
    addCodeRows(database, "WorkCategory", kWorkCategories);
}

void AddSetDescriptionsDefaults(db::Database& database) {
    schema::require(database);
    db::Transaction transaction(database);
    {
        db::TableCursor cursor = database.openTable(QStringLiteral("SetDescriptions"));
        for (const char* name : kSetDescriptions) {
            cursor.addNew();
            cursor.setValue(QStringLiteral("set_name"), s(name));
            cursor.update();
        }
    }
    // Reached only when no row threw, so the list is stored complete or not committed.
    transaction.commit();
}

} // namespace kvr::basDKUtil
