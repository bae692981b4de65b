#include "core/backup/SafeFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool copyWhole(const QString& source, const QString& target, QString* why) {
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
    out.setPermissions(QFileInfo(source).permissions());
    if (!renameOver(out.fileName(), target, why)) return false;
    out.setAutoRemove(false);
    return true;
}

bool replaceFileFrom(const QString& source, const QString& target, QString* why) {
    return copyWhole(source, target, why);
}

QByteArray fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return hash.result().toHex();
}

} // namespace kvr::backup
