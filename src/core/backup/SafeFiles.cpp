#include "core/backup/SafeFiles.h"

#include "core/app/AppPaths.h"
#include "core/backup/SilentArchive.h"
#include "core/session/WorkFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr::backup {

bool looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool renameOver(const QString& source, const QString& target, QString* why) {
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return true;
    if (why) *why = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + target;
    return false;
}

namespace {

// The permission bits of a file (0 when it cannot be read).
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool copyWith(const QString& source, const QString& target, mode_t mode, QString* why) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (why) *why = in.errorString() + QStringLiteral(": ") + source;
        return false;
    }
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    if (!out.open()) {
        if (why) *why = out.errorString() + QStringLiteral(": ") + target;
        return false;
    }
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
            if (why) *why = (n < 0 ? in.errorString() : out.errorString()) + QStringLiteral(": ") + target;
            return false;
        }
        if (n == 0) break;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        if (why) *why = out.errorString() + QStringLiteral(": ") + target;
        return false;
    }
    if (mode != 0) ::fchmod(out.handle(), mode);
    if (!renameOver(out.fileName(), target, why)) return false;
    out.setAutoRemove(false);
    return true;
}

} // namespace

bool copyWhole(const QString& source, const QString& target, QString* why) {
    return copyWith(source, target, modeOf(source), why);
}

bool replaceFileFrom(const QString& source, const QString& target, QString* why) {
    // A replaced file keeps its permissions (a read-only database stays read-only).
    const mode_t old = modeOf(target);
    return copyWith(source, target, old != 0 ? old : modeOf(source), why);
}

void RemoveLeftoversAtStart(const QStringList& archiveFolders) {
    const QDir work(QDir(AppPaths::programFolder()).filePath(basUtil::kTempFolder));
    for (const QString& name : {QStringLiteral("restore"), QStringLiteral("update"), QStringLiteral("check"),
                                QStringLiteral("build")})
        if (work.exists(name)) QDir(work.filePath(name)).removeRecursively();
    for (const QString& folder : archiveFolders) RemoveArchiveLeftovers(folder);
}

QByteArray fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return hash.result().toHex();
}

} // namespace kvr::backup
