#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

namespace kvr::converter {

// Where the conversion reads and writes.
struct ConvertJob {
    QString firstEditionFolder; // holds KVR1.MDB, KVR2.MDB ... (ignored when fromRestoredBackup)
    QString workFolder;         // the converter's work folder: restored files, work copies, the new database
    bool fromRestoredBackup = false; // old databases are the files restored into the work folder
    QList<int> databases;       // old databases to convert: n for KVR<n>.MDB, paired with the family list's row n

    // Fills the empty work copy with the tables of old database n (KVR<n>.MDB in sourceFolder);
    // false and a readable *error when it cannot. Empty: the first-edition reader copies the file.
    std::function<bool(int n, const QString& sourceFolder, db::Database& workCopy, QString* error)> openOldDatabase;
    // The rows of the family list (TBLNAMES) in table order, field names in upper case; false and
    // *error when it cannot be read. Empty: DRELLAN.MDB of the source folder is read.
    std::function<bool(QList<QVariantMap>* rows, QString* error)> readFamilyList;
    // The folder of the compaction's scratch file; the program folder when empty.
    QString programFolder;
    // Free bytes at a folder for the compaction's space test; the file system's figure when empty.
    std::function<qint32(const QString& folder)> freeDiskSpace;
};

// What the converter window shows while a conversion runs.
class ConvertProgress {
public:
    virtual ~ConvertProgress() = default;
    virtual void status(const QString& text, const QString& table) = 0; // message and "Current Table: "
    virtual void copyStarted() = 0;  // progress shown at 0 %, Start Conversion hidden
    virtual void percent(int value) = 0;
    virtual void copyFinished() = 0; // progress hidden
};

// Builds the new database (KVRTEMP in the work folder) from the old databases, post-processes,
// ranks and compacts it. True when it is complete; its path in *newDatabasePath. A step that failed
// lets the run go on as the error box was answered, but the run then ends false, says so and
// removes the new database. Old files are never written.
bool ConvertFromKVR_I(Session& session, const ConvertJob& job, ConvertProgress& progress,
                      QString* newDatabasePath);

} // namespace kvr::converter
