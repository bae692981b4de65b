#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kvr::archive {

// Result codes of the archive operations; 0 is success. Callers show the number in their messages
// and test single codes (11: no member matched the file pattern).
namespace code {
constexpr int Ok = 0;
constexpr int EntriesRefused = 1;   // some matching entries were refused; the others are extracted
constexpr int BadArchive = 3;       // not a ZIP archive, or damaged
constexpr int ArchiveNotFound = 9;  // no file at the archive path
constexpr int BadArguments = 10;    // missing archive path, unknown action, comment too long
constexpr int NoMatch = 11;         // no member matched the file pattern (or the walk ended)
constexpr int NothingToDo = 12;     // none of the files to be added exists
constexpr int WriteFailed = 14;     // a file could not be written (archive or extracted file)
constexpr int CannotCreate = 15;    // the archive or its temporary file could not be created
constexpr int ReadFailed = 18;      // a file to be added, or the archive, could not be read
constexpr int DiskFull = 50;
constexpr int NoRoom = 51;          // the free disk space is less than what the members unpack to
constexpr int TooLarge = 52;        // the members unpack to more than any sane archive (ratio or total)
constexpr int Cancelled = 80;       // a progress handler asked to stop
constexpr int NoLibrary = 90;       // the ZIP library could not be loaded
} // namespace code

// The fixed text of a result code.
QString errorText(int code);

// The outcome of an archive operation: a code, its text in words with the file concerned, and the
// entry names that an extraction refused. Messages show the text, never the bare code.
struct ArchiveResult {
    int code = code::Ok;
    QString text;
    QStringList refused;

    bool ok() const { return code == code::Ok; }
    static ArchiveResult success() { return {}; }
    static ArchiveResult failure(int code, const QString& detail = QString());
};

// Progress of a long operation. Major progress follows the whole operation, minor progress the
// current item; item is the entry's name, percent runs from 0 to 100. A handler that sets cancel
// to a value other than 0 stops the operation, which then ends with code::Cancelled.
enum class ProgressLevel { Major, Minor };
using ProgressHandler =
    std::function<void(ProgressLevel level, const QString& item, int percent, int& cancel)>;

} // namespace kvr::archive
