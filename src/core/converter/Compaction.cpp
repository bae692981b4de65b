#include "core/converter/Compaction.h"

#include "core/converter/ConverterFolders.h"
#include "core/services/Repair.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QDir>

namespace kvr::converter {

namespace {

const QString CRLF = QStringLiteral("\r\n");

void showRepairError(const Error& error) {
    MsgBox(QStringLiteral("RepairDB: ") + error.description() + QStringLiteral(" Error Number: ") +
               QString::number(error.number()),
           mb::OKOnly, kConverterTitle);
}

} // namespace

bool RepairCompactNewDatabase(const QString& path, const QString& scratchFolder, const FreeSpaceFn& freeSpace) {
    const qint32 freeBytes = freeSpace ? freeSpace(scratchFolder) : services::FreeDiskSpace(scratchFolder);
    // Without room the conversion goes on with the database as it is, once it has checked out.
    const bool room = services::RoomForCopy(path, scratchFolder, freeBytes, CRLF, kConverterTitle);

    // The file is never changed in place: a damaged file is refused, a sound one is replaced
    // only by a compacted copy that has proved itself.
    try {
        QString report;
        if (!services::DatabaseFileChecksOut(path, &report)) {
            showRepairError(Error(err::UnrecognisedDatabase, QStringLiteral("The database is damaged. ") + report));
            return false;
        }
    } catch (const Error& e) {
        showRepairError(e);
        return false;
    }
    if (!room) return true;
    const QString scratch = QDir(scratchFolder).filePath(QStringLiteral("REPAIR.MDB"));
    try {
        services::RemoveFileQuietly(scratch);
        db::Database::compact(path, scratch);
        QString report;
        if (!services::DatabaseFileChecksOut(scratch, &report))
            throw Error(err::UnrecognisedDatabase,
                        QStringLiteral("The compacted copy of the database is damaged. ") + report);
        services::ReplaceWithCopy(scratch, path);
    } catch (const Error& e) {
        // A scratch file of an earlier run in the way, a full disk, a failed check: the original stays.
        services::RemoveFileQuietly(scratch);
        showRepairError(services::CopyError(e, QDir(scratchFolder).absolutePath()));
    }
    return true;
}

} // namespace kvr::converter
