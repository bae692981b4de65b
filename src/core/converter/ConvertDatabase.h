#pragma once

#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The converter's new database (KVRTEMP.MDB in its work folder): its tables, the conversion
// fields that carry the old numbers while the data are converted, and the operations the
// conversion steps share.
namespace kvr::converter {

class ConvertProgress;

// The tables of the new database in creation order, upper case as they are looked for.
const QStringList& convertTableNames();

// The converter's own layouts: the user database's with the conversion fields and without the
// indexes that the conversion adds after the copy.
db::TableDef convertMeetTableDef();
db::TableDef convertResultTableDef();
db::TableDef convertSplitsTableDef();
db::TableDef convertOptionsTableDef();
db::TableDef convertTblEventsTableDef();
db::TableDef convertTblCommentsTableDef();
db::TableDef convertTblHealthTableDef();

// Creators of the converter's own layouts; errors go to the error handler ("basSetup." + name).
bool CreateMeetTable(db::Database& database);
bool CreateOptionsTable(db::Database& database);
bool CreatetblComments(db::Database& database);
bool CreatetblEvents(db::Database& database);
bool CreatetblHealth(db::Database& database);
bool CreateResultTable(db::Database& database);
bool CreateSplitsTable(db::Database& database);
// The three meet types of a converted database; a row that fails is reported and skipped.
bool PopulateCodeTable(db::Database& database);

// Creates (or opens) the file at path and every missing table in order. A creator that fails
// has reported its error; "Didn't create Database" is shown once and the answer is nullptr.
std::shared_ptr<db::Database> CreateConvertDatabase(const QString& path);

// The new database a conversion writes in the work folder (KVRTEMP.MDB).
QString NewKVRFilePath(const QString& workFolder);

// Deletes a KVRTEMP.MDB left in the work folder (a failure goes to the error handler, whose
// answer decides: retry, or give up) and creates the file with its tables. nullptr when there is
// no new database.
std::shared_ptr<db::Database> OpenNewKVRFile(const QString& workFolder, QString* newPath);

// Removes what a conversion that failed or was killed left in the work folder: the new database
// KVRTEMP.MDB and the old databases' work copies, with their journals. The files of a restored
// first-edition backup stay.
void RemoveConversionLeftovers(const QString& workFolder);

// Run at the converter's start: RemoveConversionLeftovers, then the compaction's scratch file in the
// program folder and a half-made copy of a converted database in the data folder.
void RemoveConverterLeftoversAtStart(const QString& workFolder);

// The end of a conversion: copies the finished work copy (KVRTEMP.MDB) over target whole, then
// removes the work copy from the work folder whether or not the copy succeeded. False (with why)
// when target could not be written; target is then as it was.
bool PlaceConvertedDatabase(const QString& workCopy, const QString& target, QString* why);

// Adds a field (type: the engine's number, 10 Text, 4 Long) to a table of an old database's work
// copy unless it has one of that name in any letter case. A failure is shown and gives false.
bool AddConversionField(db::Database& old, const QString& table, int fieldType, const QString& field, int size);

// Deletes the results whose meet does not exist and the splits whose result does not exist.
bool CleanupSplits(db::Database& database, ConvertProgress* progress);
// CleanupSplits, then the relation ResultsSplits (cascade delete of a result's splits). False when
// either failed.
bool AddSplitRelationship(db::Database& database, ConvertProgress* progress);

// Writes the converter's status line when text is not empty.
void ShowConvertStatus(ConvertProgress* progress, const QString& text, const QString& table);

} // namespace kvr::converter
