#pragma once

#include <QDir>
#include <QSaveFile>
#include <QSize>
#include <QString>

namespace kvrtest {

// Gives the offscreen platform a screen of that size before the application starts (a real display
// stays as it is); true when it did. Called from a namespace-scope initializer of the test program.
inline bool useOffscreenScreen(const QSize& size) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return false;
    const QString file =
        QDir(QDir::tempPath()).filePath(QStringLiteral("kvr-screen-%1x%2.json").arg(size.width()).arg(size.height()));
    // Written aside and renamed into place: the test processes that run side by side each write it,
    // and one that reads it meanwhile must find it whole.
    QSaveFile config(file);
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toLatin1());
    if (!config.commit()) return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
    return true;
}

} // namespace kvrtest
