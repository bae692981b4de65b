/*
 * Unpacks a chosen archive into a work folder and tells the user how it went. The name check, the
 * emptying of the folder and the extraction are separate steps that share no state, so the caller
 * sets their order. Extraction does not empty the folder itself; a caller that wants only the new
 * files there clears it first.
 */
#include "core/backup/UnzipArchive.h"

#include "core/session/WorkFolders.h"
#include "platform/archive/ZipReader.h"
#include "platform/prompt/Prompt.h"

#include <QDir>

namespace kvr::backup {

namespace {
const QString CR = QStringLiteral("\r");
}

QString UnzipFolder() { return sessions::WorkFolder(sessions::kZipTempFolder, false); }

QString UnzipInfoText(const QString& folder) {
    return QStringLiteral("The selected ZIP file will be unzipped into the ") + folder + QStringLiteral(" directory.") +
           CR + CR + QStringLiteral("This feature is specifically for users of Orvane's DOS Ledgerine and Drillkeeper programs.  ") +
           QStringLiteral("It allows them to unzip KVR-E Best Time exports for use in those programs.") + CR +
           QStringLiteral("This feature is not designed to be used for Unzipping Meet Entries or any other KVR-E ZIP file that is not ") +
           QStringLiteral("specifically targetted for Ledgerine or Drillkeeper.");
}

QString CheckZipFileName(const QString& path) {
    const QString upper = path.toUpper();
    if (!upper.endsWith(QStringLiteral("ZIP"))) {
        MsgBox(QStringLiteral("Not a valid filename") + upper, mb::OKOnly);
        return {};
    }
    return upper;
}

void ClearZipDirectory(const QString& folder) {
    // Qt takes an empty path as the current directory, so without this test an empty name would
    // delete the files there.
    if (folder.isEmpty()) return;
    QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(file);
}

// zipPath is the file that is opened and displayPath is only shown, so the message may use another
// spelling of the name.
bool UnZIPFile(const QString& zipPath, const QString& displayPath, const QString& folder,
               const archive::ProgressHandler& progress, const archive::ExtractLimits& limits) {
    archive::ZipReader reader(zipPath);
    if (progress) reader.setProgressHandler(progress);
    reader.setLimits(limits);
    // An empty folder name means that the folder could not be made. It becomes an ordinary failure
    // result, so it reaches the same message as a failed extraction and the reader is not run.
    const archive::ArchiveResult result =
        folder.isEmpty()
            ? archive::ArchiveResult::failure(archive::code::WriteFailed, QStringLiteral("The unzip folder cannot be made."))
            : reader.extract(folder);
    if (!result.ok()) {
        MsgBox(QStringLiteral("There was an error Unzipping the file.  Error: ") + result.text + CR, mb::OKOnly);
        return false;
    }
    MsgBox(displayPath + CR + CR + QStringLiteral("Successfully Unzipped to ") + folder + QStringLiteral("."), mb::OKOnly);
    return true;
}

} // namespace kvr::backup
