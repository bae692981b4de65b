#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Numbered archive names and the ZIP packaging that end every export.
namespace kvr::basExp {

// The first numbered name folder/stemNNN.ext (001 to 999) that no file holds. When all are used,
// asks whether to overwrite number 001: Yes gives its path, No the empty text.
QString GetFileName(const QString& folder, const QString& stem, const QString& extension);

// The folder of the exports' work files CFILE01.PX2, HFILE001.OV3 and KVRE_001.TXT: the program
// folder (created when missing), where they stay after the export; empty when it cannot be created.
QString ExportWorkFolder();

// Checks once that folder is given, exists and can be written; otherwise says so (kNoExportFolderText
// for an empty folder) and gives false.
bool CheckExportFolder(const QString& folder);
extern const QString kNoExportFolderText;

// Whether an archive of archiveBytes fits where freeBytes are free: both rounded to whole KB, the
// free KB must exceed the archive's by more than 100.
bool EnoughSpaceForArchive(qint64 archiveBytes, qint64 freeBytes);

// Packs the existing files among `files` (by their bare names) into a work archive in workFolder,
// then, when the target folder has room (more than 100 KB beyond the archive), copies it to a
// temporary name beside archivePath and renames it into place. Every failure is shown and gives
// false; the work archive is deleted in every case. freeBytesOverride (tests) replaces the free
// space asked of the system when it is 0 or more.
bool ZipExportFiles(const QString& archivePath, const QStringList& files, const QString& workFolder,
                    qint64 freeBytesOverride = -1);

} // namespace kvr::basExp
