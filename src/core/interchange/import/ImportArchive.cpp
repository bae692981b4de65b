#include "core/interchange/import/ImportLines.h"

#include "platform/archive/ZipReader.h"

#include <QDir>
#include <QFileInfo>

namespace kvr::import {

QStringList extractImportArchive(const QString& archivePath, const QString& folder, QString* problem) {
    archive::ZipReader reader(archivePath);
    const QStringList patterns{QStringLiteral("*.sd3"), QStringLiteral("*.px2"), QStringLiteral("*.ov3"),
                               QStringLiteral("*.txt")};
    QDir().mkpath(folder);
    archive::ArchiveResult result = reader.extract(folder, patterns, false);
    if (!result.ok() && result.code == archive::code::NoMatch) result = reader.extract(folder, {}, false);
    QStringList files;
    const auto found = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : found) files << info.absoluteFilePath();
    if (files.isEmpty() && problem) *problem = QStringLiteral("The archive holds no results file.");
    return files;
}

} // namespace kvr::import
