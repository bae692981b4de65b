/*
 * Unpacks the importable files of a zip archive into a folder and reads a single results file into
 * memory, both under size limits. Failures are reported through the optional problem text, with an
 * empty result.
 */
#include "core/interchange/import/ImportLines.h"

#include "platform/archive/ArchiveNames.h"
#include "platform/archive/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kvr::import {

// The folder should hold nothing else: the returned list names every file found there, not just
// those extracted, and a failed run deletes by name. An archive without matching files gives no
// problem text, so an empty list alone does not mean failure.
QStringList extractImportArchive(const QString& archivePath, const QString& folder, QString* problem,
                                 const archive::ExtractLimits& limits) {
    if (problem) problem->clear();
    archive::ZipReader reader(archivePath);
    // Only the files an import can read, each no larger than a results file may be.
    archive::ExtractLimits fitted = limits;
    // The smaller limit wins, so a caller can tighten the limits but not raise them.
    fitted.maxMemberBytes = std::min(fitted.maxMemberBytes, kMaxResultsFileBytes);
    fitted.maxTotalBytes = std::min(fitted.maxTotalBytes, kMaxImportArchiveBytes);
    reader.setLimits(fitted);
    const QStringList patterns{QStringLiteral("*.sd3"), QStringLiteral("*.px2"), QStringLiteral("*.ov3"),
                               QStringLiteral("*.txt")};
    QDir().mkpath(folder);
    const archive::ArchiveResult result = reader.extract(folder, patterns, false);
    // An archive with nothing to extract is no failure; refused names are passed over.
    if (!result.ok() && result.code != archive::code::NoMatch && result.code != archive::code::EntriesRefused) {
        for (const archive::ArchiveEntry& e : reader.entries()) {
            // The names are worked out with the same false flag as the extraction, so files
            // written before the failure are found and removed.
            const QString bare = archive::extractionPath(e.name, false);
            if (!bare.isEmpty()) QFile::remove(QDir(folder).filePath(bare));
        }
        if (problem) *problem = result.text;
        return {};
    }
    QStringList files;
    const auto found = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : found) files << info.absoluteFilePath();
    return files;
}

// An empty file also gives an empty array; the problem text tells it from a file that could not be
// opened or was too large.
QByteArray readResultsFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem) *problem = file.errorString();
        return {};
    }
    const auto tooLarge = [&](qint64 size) {
        if (problem)
            *problem = QStringLiteral("the file is %1, and no meet's results file is larger than %2.")
                           .arg(archive::sizeText(size), archive::sizeText(kMaxResultsFileBytes));
        return QByteArray();
    };
    const qint64 size = file.size();
    // A file of exactly the limit is still read.
    if (size > kMaxResultsFileBytes) return tooLarge(size);
    // What a file gains while it is read is not read.
    QByteArray data = file.read(size);
    if (problem) problem->clear();
    return data;
}

} // namespace kvr::import
