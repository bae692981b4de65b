#include "core/app/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kvr::AppPaths {

QString programFolder() {
    QString folder = qEnvironmentVariable("KVR_E_HOME");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
        folder = base + QStringLiteral("/KVR-E");
    }
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QString dataFolder() { return QDir::homePath() + QStringLiteral("/KVR-E-Data"); }

QString writeRefusal(const QString& path) {
    if (path.isEmpty()) return {};
    const QByteArray name = QFile::encodeName(path);
    // A folder is written by making entries in it, which also needs it searchable.
    const int mode = QFileInfo(path).isDir() ? W_OK | X_OK : W_OK;
    if (::access(name.constData(), mode) == 0 || errno == ENOENT) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return ca.isEmpty() || cb.isEmpty() ? a == b : ca == cb;
}

QString findNoCase(const QString& folder, const QString& name) {
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact)) return exact;
    const QDir dir(folder);
    const auto entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
    return exact;
}

namespace {

// The file at `relative` under `folder`, each part of the path matched without regard to case.
QString fileUnder(QString folder, const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path that is there as written needs no search of its folders.
    if (const QString exact = folder + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        !parts.isEmpty() && QFileInfo::exists(exact))
        return exact;
    for (const QString& part : parts) folder = findNoCase(folder, part);
    return folder;
}

} // namespace

QString programFile(const QString& relative) { return fileUnder(programFolder(), relative); }

QString shippedFile(const QString& relative) {
    const QString installed = programFile(relative);
    return QFileInfo::exists(installed) ? installed : QStringLiteral(":/program/") + relative;
}

namespace {

// Gives an installed file the time of the shipped file it was copied from, so that the next start
// knows it unchanged without reading it. A file that cannot be opened keeps its time (and is
// compared byte for byte at the next start).
void stampInstalled(const QString& file, const QDateTime& shipped) {
    if (!shipped.isValid()) return;
    QFile installed(file);
    if (installed.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        installed.setFileTime(shipped, QFileDevice::FileModificationTime);
}

// The size and modification time (milliseconds since the epoch) of the file at path, from one
// status read; false when there is none.
bool fileStatus(const QString& path, qint64* size, qint64* modified) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return false;
    *size = status.st_size;
    *modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return true;
}

} // namespace

bool installProgramFiles() {
    const QString root = QStringLiteral(":/program");
    const QString target = programFolder();
    bool ok = true;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = source.mid(root.size() + 1);
        // The file as written needs no search of its folders; one status read tells whether it is
        // there, its size and its time.
        QString dest = target + QLatin1Char('/') + relative;
        qint64 size = 0, modified = 0;
        bool there = fileStatus(dest, &size, &modified);
        if (!there) {
            dest = fileUnder(target, relative);
            there = fileStatus(dest, &size, &modified);
        }
        const QFileInfo shippedInfo = it.fileInfo();
        const QDateTime shipped = shippedInfo.lastModified();
        QFile in(source);
        if (there && size == shippedInfo.size()) {
            // Installed from this file and not changed since: its size and the shipped file's time.
            if (shipped.isValid() && modified == shipped.toMSecsSinceEpoch()) continue;
            // Same size: only replace when the shipped bytes differ.
            QFile current(dest);
            if (current.open(QIODevice::ReadOnly) && in.open(QIODevice::ReadOnly) &&
                current.readAll() == in.readAll()) {
                current.close();
                stampInstalled(dest, shipped);
                continue;
            }
            in.close();
        }
        QDir().mkpath(QFileInfo(dest).absolutePath());
        QSaveFile out(dest);
        if (!in.isOpen() && !in.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        in.seek(0);
        if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
            ok = false;
            continue;
        }
        stampInstalled(dest, shipped);
    }
    return ok;
}

} // namespace kvr::AppPaths
