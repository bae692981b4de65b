#include "core/interchange/import/ImportLines.h"
#include "platform/archive/ZipWriter.h"
#include "support/OverlappingArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// An archive whose members share one packed stream is refused, and nothing is left in the work
// folder.
TEST(ImportArchiveLimits, MembersSharingTheirDataAreRefusedAndNothingIsLeft) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("results.zip"));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 40));
    const QString work = dir.filePath(QStringLiteral("work"));
    QString problem;
    EXPECT_TRUE(import::extractImportArchive(zip, work, &problem).isEmpty());
    EXPECT_TRUE(problem.contains(QStringLiteral("share their packed data"))) << problem.toStdString();
    EXPECT_TRUE(QDir(work).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// An import takes only the files it can read: an archive without a results file writes nothing.
TEST(ImportArchiveLimits, OnlyTheFilesAnImportCanReadAreExtracted) {
    QTemporaryDir dir;
    QFile other(dir.filePath(QStringLiteral("notes.doc")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("notes");
    other.close();
    const QString zip = dir.filePath(QStringLiteral("other.zip"));
    archive::ZipWriter writer(zip);
    writer.addFile(other.fileName());
    ASSERT_TRUE(writer.write().ok());
    const QString work = dir.filePath(QStringLiteral("work"));
    QString problem;
    EXPECT_TRUE(import::extractImportArchive(zip, work, &problem).isEmpty());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(QDir(work).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
