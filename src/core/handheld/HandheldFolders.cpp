/*
 * Places the export and import folders under the program folder and tells whether each can be
 * used, creating it when it is absent.
 */
#include "core/handheld/HandheldFolders.h"

#include "core/app/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace kvr::handheld {

QString ExportFolder() { return QDir(AppPaths::programFolder()).filePath(QStringLiteral("OrvaneHandHeld")); }
QString ImportFolder() { return QDir(AppPaths::programFolder()).filePath(QStringLiteral("OrvaneHandHeldImport")); }

} // namespace kvr::handheld

namespace kvr::handheld {

namespace {
// Creates the folder as a side effect; mkpath also succeeds when it already exists.
bool usableFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    return QFileInfo(folder).isWritable();
}
} // namespace

bool HasPdbDev() { return usableFolder(handheld::ExportFolder()); }
bool HasPdbImport() { return usableFolder(handheld::ImportFolder()); }

} // namespace kvr::handheld
