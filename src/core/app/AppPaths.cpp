#include "core/app/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

QString programFile(const QString& relative) {
    QString path = programFolder();
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) path = findNoCase(path, part);
    return path;
}

QString shippedFile(const QString& relative) {
    const QString installed = programFile(relative);
    return QFileInfo::exists(installed) ? installed : QStringLiteral(":/program/") + relative;
}

bool installProgramFiles() {
    const QString root = QStringLiteral(":/program");
    const QString target = programFolder();
    bool ok = true;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = source.mid(root.size() + 1);
        const QString dest = programFile(relative);
        const QFileInfo destInfo(dest);
        QFile in(source);
        if (destInfo.exists() && destInfo.size() == in.size()) {
            // Same size: only replace when the shipped bytes differ.
            QFile current(dest);
            if (current.open(QIODevice::ReadOnly) && in.open(QIODevice::ReadOnly) &&
                current.readAll() == in.readAll())
                continue;
            in.close();
        }
        QDir().mkpath(QFileInfo(dest).absolutePath());
        QSaveFile out(dest);
        if (!in.isOpen() && !in.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        in.seek(0);
        if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) ok = false;
    }
    return ok;
}

} // namespace kvr::AppPaths
