#pragma once

#include "core/standards/CurrentStandard.h"
#include "core/standards/StandardsFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace kvr::db {
class Database;
class TableCursor;
} // namespace kvr::db

// The time standards of a user database: the catalogue STDNAME and one table per standard. Every
// change runs in one transaction; names are checked before they reach a table definition.
namespace kvr::standards {

// What an operation did: ok, the message for the user (empty when there is none), the control to
// focus after a refusal (-1 none), a count (rows written or copied) and the standard that should
// become current (empty: none; unset: the current one stays).
struct Outcome {
    bool ok = false;
    QString message;
    int focus = -1;
    int count = 0;
    QString path; // the file written by an export
    std::optional<QString> current;
};

// --- Names -----------------------------------------------------------------------------------

// Why name cannot be a standard's name, or the empty text when it can: it must be what
// ValidTableName leaves of it (no blanks, ".", "!", "'", "[" or "]", upper case), 1 to 8
// printable characters, and not one of the database's own reserved names.
QString nameProblem(const QString& name);

// Whether a table of that name is catalogued in STDNAME (letter case ignored).
bool isCatalogued(db::Database& db, const QString& name);

// The stored name of the table called name (letter case ignored), or the empty text.
QString tableNamed(db::Database& db, const QString& name);

// --- Catalogue and rows ------------------------------------------------------------------------

// The catalogue rows in stored order.
QList<StandardDefinition> catalogue(db::Database& db);
// The catalogue row of name; false when there is none.
bool readDefinition(db::Database& db, const QString& name, StandardDefinition& definition);

// The rows of a standard in the order of its index Hi_Age: distance, stroke, sex, kind, high age,
// then low age descending.
QList<StandardRow> rowsInIndexOrder(db::Database& db, const QString& table);

// Rows of a standard with a condition and order of the caller's (built from fixed texts; values
// bound as parameters).
QList<StandardRow> selectRows(db::Database& db, const QString& table, const QString& where, const QVariantList& params,
                              const QString& orderBy);

// --- The current standard ----------------------------------------------------------------------

// The standard that name names (letter case ignored) read for being current; none when no table
// has that name.
CurrentStandard loadCurrent(db::Database& db, const QString& name);
// No current standard: no name, no cursor, no designators.
CurrentStandard noCurrent();

// --- Creating, copying, editing and removing --------------------------------------------------

// The designator check of the definition window: the first code must be given, and no code may
// follow a blank one. focus is the code box to go to.
Outcome GoodDesigs(const std::array<QString, kDesignators>& codes);

// Whether name (trimmed, upper case) can be a new standard's name: "You must supply a name for
// the standard.", the name rule, or name + " already exists." when any table has it.
Outcome checkNewStandardName(db::Database& db, const QString& name);

// Creates a standard from typed designators: its catalogue row and its empty table, together.
// The definition's name is taken trimmed and in upper case. It should become the current standard.
Outcome createStandard(db::Database& db, StandardDefinition definition);

// Creates a standard as a copy of source: its designators and every row (keys included), with
// the definition's name, year and description. A source without rows makes nothing ("No
// standards available to copy in selected file."). Success says count + " standards copied."
// The copy should become the current standard.
Outcome copyStandard(db::Database& db, const QString& source, StandardDefinition definition);

// Saves the definition of the standard named standard: name, year, description and designators
// (each code right-aligned in four characters). A new name renames the standard's table; it must
// follow the name rule and belong to no other table. The saved standard should become current.
Outcome saveDefinition(db::Database& db, const QString& standard, StandardDefinition definition);

// Removes the standard: its catalogue row and its table together. A table that is not laid out
// as a standards table is never dropped. No standard should be current afterwards.
Outcome removeStandard(db::Database& db, const QString& name);

// --- Rows -----------------------------------------------------------------------------------

// The key values of a row that the row editor sets.
struct RowValues {
    int loAge = 0;
    int hiAge = 99;
    int distance = 0;
    int stroke = 0;
    QString sex;
    QString kind = QStringLiteral("I");
};

// Writes a row's key values: a new row when ownKey is 0, else the row ownKey. Another row with
// the same values gives "That times standard already exists." with count = that row's key. On
// success count is the written row's key. The row's times are left as they are.
Outcome saveStandardRow(db::Database& db, const QString& table, const RowValues& values, qint32 ownKey);

// Deletes one row by its key.
void deleteStandardRow(db::Database& db, const QString& table, qint32 key);

// Sets one time of a row: faster (S) or slower (F) column of slot 0-35; 0 or less clears it.
void setStandardTime(db::Database& db, const QString& table, qint32 key, bool faster, int slot, qint32 time);

// --- Files ------------------------------------------------------------------------------------

// The folder an OPTIONS field names ("ImportDir", "ExportDir"), or the empty text when it is empty
// or names no folder.
QString optionsFolder(db::Database& db, const QString& field);

// The folder the import's file chooser opens in: the import folder of the options when it names a
// folder, else the program folder, which holds the standards file the program ships.
QString importStartFolder(db::Database& db);

// How a name may be used for an import: free, a standard (may be overwritten after asking),
// another table (refused) or not a valid name (refused).
enum class ImportName { Free, Standard, OtherTable, Invalid };
ImportName importNameStatus(db::Database& db, const QString& name, QString& reason);

// Imports a checked file as the standard name: its catalogue row (designators of the file, year
// and description given), its table and every individual row (relay rows are not imported; a row
// repeating an earlier one is skipped). An existing standard of that name is replaced only with
// overwrite. All in one transaction. Success says "A Total of " + 3 x rows + " standards were
// imported." and names the standard to make current; count is the number of rows added.
Outcome importStandard(db::Database& db, const QString& name, const StandardsFileContent& content,
                       const QString& year, const QString& description, bool overwrite);

// Writes the standard name into folder as NAME.STD or NAME.ST2 (by its designators); the chosen
// standard should become current, written or not. Refuses a standard without designators ("No Designators for selected
// file.") or without rows; a file that cannot be written is not left behind. Success says count +
// " standards exported.".
Outcome exportStandard(db::Database& db, const QString& name, const QString& folder, const QDate& today);

} // namespace kvr::standards
