#include "ui/app/LinkOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace kvr {

QString LinkOpener::programPath(const QString& name) const {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

bool LinkOpener::startProgram(const QString& path) { return QProcess::startDetached(path, {}); }

bool DesktopLinkOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

QUrl updatePageUrl() { return QUrl(QStringLiteral("https://www.orvane.example/kvr-e/updates")); }

} // namespace kvr
