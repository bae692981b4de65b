#pragma once

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QString>

namespace kvrtest {

// Gives the offscreen platform one screen of 800x600, the smallest the program is made for; call it
// before the application starts (a real display stays as it is). False where nothing was changed.
inline bool useSmallScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return false;
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("kvr-screen-800x600.json"));
    // Written aside and renamed into place: the test processes that run side by side each write it,
    // and one that reads it meanwhile must find it whole.
    QSaveFile config(file);
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 600,)"
                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    if (!config.commit()) return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
    return true;
}

} // namespace kvrtest
