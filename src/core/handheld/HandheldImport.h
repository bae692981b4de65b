#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr::db {
class Database;
}

// The import of swims timed on the handheld: finding the handheld's backup files, converting them,
// checking their origin, gathering them into the import database, and saving the marked swims as
// results with splits.
namespace kvr::handheld {

// The handheld's backup files, in conversion order, and the databases they become.
const QStringList& HandheldFileNames();  // "ZRB051700_KVRMEET.pdb" ...
const QStringList& ConvertedFileNames(); // "MEET.MDB" ...
inline QString MarkerFileName() { return QStringLiteral("ZRB051700_KVRTIMES.PDB"); }
inline QString ControlFileName() { return QStringLiteral("ZRB051700_KVRCONTROL.PDB"); }
inline QString ImportDatabaseName() { return QStringLiteral("PalmImport.mdb"); }
// The 32-character text the handheld program writes into its control file's COPYRIGHT.
QString OriginText();

// The path of name in folder, the name's letter case ignored; empty when there is none.
QString FindNoCase(const QString& folder, const QString& name);
// The first folder (in name order) under root whose Backup subfolder holds the marker file:
// root/<folder>/Backup/, or empty.
QString FindBackupFolder(const QString& root);

// The saved backup folder (OPTIONS.PalmImportDir), empty when none.
QString GetSavedPalmDirectory(db::Database& database);
// Saves folder (with a closing separator) as the backup folder. False when the text with its
// separator would not fit the 60-character field.
bool SavePalmDirectory(db::Database& database, const QString& folder);
// A folder's path with its closing separator.
QString WithSeparator(const QString& folder);

// Removes the .pdb files of work, then copies the backup folder's ZRB051700_KVR*.pdb files there.
bool CopyPalmFilesToRVDirectory(const QString& backupFolder, const QString& work);
// Converts the seven files in order; stops at the first that fails. -1 when all passed, else the
// index of the failed file (why holds the reason).
int ConvertToMDB(const QString& work, QString* why = nullptr);
// The whole-number part of VERSIONNUM in ADMIN.MDB; 0 without a row.
int GetQuellinVersion(const QString& work);
// COPYRIGHT of CONTROLD.MDB holds the origin text (case counts).
bool GetCopyRight(const QString& work);
// Builds work/PalmImport.mdb (deleted first) from the converted databases: distinct swimmers,
// events, timed swims (SWIMTIME not blank) and splits, in one transaction.
void BuildImportDatabase(const QString& work);
// Deletes every .mdb and .pdb file of work.
void CleanUpMDBs(const QString& work);

// The handheld's meet as the open database has it.
struct MeetInfo {
    qint32 meet = 0;
    QString name, dateText, courseWord; // as the handheld wrote them; "Yards", "SCM", "LCM" or ""
    QDate ageUp;
};
// The meet of MEET.MDB when the open database holds it with the same start date.
std::optional<MeetInfo> GetMeetInfo(db::Database& database, const QString& work);

// The import grid's columns.
enum PalmColumn {
    colMark, colName, colSex, colEvent, colAgeGroup, colDistance, colStroke, colRound, colTime, colDQ, colStatus,
    colStrokeCode, colResultId, colAge, colPoints, colPlace, colCourse, colAthlete, kPalmColumns
};
struct PalmRow {
    bool mark = true;
    QStringList values; // kPalmColumns texts (colMark unused)
};
// The timed swims of the import database joined with their swimmer and event, by shown name.
QList<PalmRow> GetPalmResults(const QString& work);

// The Lo_Hi code of an age-group text: "Open" 99, "9-10" 910, "15&O" 1599, "10&U" 10, other 99.
int GetLoHi(const QString& text);
// The number that a text's beginning spells after blanks; 0 when none.
int LeadingNumber(const QString& text);

// Saves the marked rows as results of the meet with their splits, in one transaction, writing
// each row's status. Gives the meet result events from its entry events when it has none, first.
// True when at least one row was saved.
bool ImportRows(db::Database& database, const MeetInfo& meet, QList<PalmRow>& rows, bool overwrite, bool withSplits,
                const QString& work);

// Recomputes the places of every swimmer's individual swims and lead-off legs, in one transaction.
void RankImportedRecords(db::Database& database, bool useLeadOff);

} // namespace kvr::handheld
