#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File steps of the restore and the update install that never leave a half-written file behind.
namespace kvr::backup {

// True when the file begins as a database file of this program does.
bool looksLikeDatabase(const QString& path);

// Copies source into a temporary file beside target, flushes it to disk and renames it over
// target in one step: target is the old file or the new one, never a part. The new file keeps the
// permissions of the file it replaces (those of source when there was none). False (with why) when
// any step failed; target is then as it was. The temporary file is target's name, tag (when given)
// and six characters, held locked while it is written.
bool replaceFileFrom(const QString& source, const QString& target, QString* why, const QString& tag = QString());

// The tag of the converter's temporary copy of a converted database beside its target.
inline const QString kConvertedCopyTag = QStringLiteral(".KVR-ECONVERT-");

// Copies source to target (a new file, replacing one of that name) the same way, keeping the
// permissions of source. systemError (when given) takes the system's error number of a failed write.
bool copyWhole(const QString& source, const QString& target, QString* why, int* systemError = nullptr);

// Renames source over target in one step (same file system). False with why on failure.
bool renameOver(const QString& source, const QString& target, QString* why);

// Run at each start, once this copy of the program holds the program folder: removes what file
// work killed part way left behind, the restore's extracted copies, the update's staged files and
// a conversion's work copy of the family (KVRTEMP.MDB) in the program folder's KVR-ETemp with the
// converter's other leftovers (RemoveConverterLeftovers), the results files an import unzipped
// (CFILE01.PX2, HFILE001.OV3) there, the repair's copy KVRNEW.MDB and the reports database's
// KVRNEWRPT.MDB, and the temporary files of archives in archiveFolders, in the program folder and
// in the folder an ArchiveWriteRecord names.
void RemoveLeftoversAtStart(const QStringList& archiveFolders);

// Kept while an archive is written into a folder the start may not look in (Create Update's, a
// backup's): the folder is recorded in the program folder's KVR-ETemp, so that the next start
// removes what the writer left there when the program was killed while it wrote.
class ArchiveWriteRecord {
public:
    explicit ArchiveWriteRecord(const QString& folder);
    ~ArchiveWriteRecord();
    ArchiveWriteRecord(const ArchiveWriteRecord&) = delete;
    ArchiveWriteRecord& operator=(const ArchiveWriteRecord&) = delete;
};

// Removes the database files of folder whose names match one of patterns, with their journals;
// a database that a running program holds locked is left alone.
void RemoveUnlockedDatabases(const QString& folder, const QStringList& patterns);

// Removes what a killed converter left outside its work folder: the compaction's REPAIR.MDB with
// its journals in programFolder (unless a conversion is running, its KVRTEMP.MDB in workFolder
// held open) and the temporary copy of a converted database (kConvertedCopyTag) in dataFolder.
void RemoveConverterLeftovers(const QString& programFolder, const QString& workFolder, const QString& dataFolder);

// The SHA-256 sum of a file as 64 lower-case hex digits; empty when it cannot be read.
QByteArray fileSha256(const QString& path);

} // namespace kvr::backup
