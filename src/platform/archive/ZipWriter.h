#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QList>
#include <QString>

namespace kvr::archive {

// Writes a new ZIP archive from files. The archive is built in a temporary file beside the target
// and renamed over it only when complete, so a failed write leaves an existing archive unchanged.
// Files that do not exist when the archive is written are passed over; when none exists the
// write ends with code::NothingToDo and nothing is touched.
class ZipWriter {
public:
    explicit ZipWriter(const QString& archivePath);

    // The archive comment, stored as UTF-8 (at most 65535 bytes) and read back character for
    // character, trailing blanks included.
    void setComment(const QString& comment);
    // 0 stores the files, 1 to 9 compress them (deflate level); 5 unless set.
    void setCompressionFactor(int factor);
    // With folder names in the entries: also store each folder as an entry of its own.
    void setDirectoryEntries(bool on);
    void setProgressHandler(ProgressHandler handler);

    // One file under entryName ("/" separates folders); an empty entryName stores the bare file name.
    void addFile(const QString& sourcePath, const QString& entryName = QString());
    // The files that a path names, or that the wildcard pattern in its last part matches (letter
    // case ignored, hidden files left out). Entries carry the bare file name, or with
    // withFolderNames the path without its leading "/" and without "." or ".." parts.
    void addItem(const QString& pathOrPattern, bool withFolderNames = false);

    // Writes the archive. Entry names repeat only once: the first file under a name is kept.
    ArchiveResult write();

private:
    struct Item {
        QString path;
        QString entryName;
        bool isPattern = false;
        bool withFolderNames = false;
    };

    QString m_archivePath;
    QString m_comment;
    int m_compressionFactor = 5;
    bool m_directoryEntries = false;
    ProgressHandler m_progress;
    QList<Item> m_items;
};

} // namespace kvr::archive
