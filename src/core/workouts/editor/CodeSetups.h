#pragma once

#include <QString>
#include <vector>

namespace kvr::db {
class Database;
}

// The planner's code lists kept by the user: the nine energy levels, the stroke and work-type
// categories and the set descriptions. A changed category code is carried into the workout lines
// (and the model workout lines when that table exists) in the same transaction; a deleted one is
// cleared from them. Every value is bound.
namespace kvr::workouts {

struct SetupOutcome {
    enum Field { None, Code, Name };
    Field field = None;
    QString message; // empty when stored
};

// ---- Energy levels ----
struct EnergyLevel {
    int level = 0;
    QString abbr = QStringLiteral(" ");
    QString name = QStringLiteral(" ");
    int stress = 0;
};
std::vector<EnergyLevel> ReadEnergyLevels(db::Database& db); // always levels 1..9
// Checks and stores level's code, name and stress (the number the stress text begins with).
SetupOutcome SaveEnergyLevel(db::Database& db, int level, const QString& oldAbbr, const QString& abbrText,
                             const QString& nameText, const QString& stressText);
// Blanks the level's code, name and stress; lines keep the level number.
bool ClearEnergyLevel(db::Database& db, int level);

// ---- Categories and set descriptions ----
enum class CodeList { Stroke, Work, SetDescription }; // CatType "C", "T", "D"
CodeList CodeListOf(const QString& catType);
struct CodeEntry {
    QString code; // " " for set descriptions
    QString name;
};
std::vector<CodeEntry> ReadCodeList(db::Database& db, CodeList list); // in index order
QString CodeSortKey(const QString& code); // upper case, exactly 3 characters
QString NameSortKey(const QString& name); // upper case, exactly 16 characters

// Adds (oldCode empty) or changes an entry. For categories: the code upper-cased, letters and digits
// only, no other entry's; a changed code is carried into Workout and MODEL. For set descriptions the
// name is the description, which must be new.
SetupOutcome SaveCodeEntry(db::Database& db, CodeList list, const QString& oldCode, const QString& oldName,
                           const QString& codeText, const QString& nameText);
// Deletes an entry (by code, or by description); a category's code is cleared from the workout lines
// (a work type's letter taken out of every line's work types, " " when none remain).
bool DeleteCodeEntry(db::Database& db, CodeList list, const QString& key);

} // namespace kvr::workouts
