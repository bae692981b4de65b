/*
 * Starts other programs and opens web addresses through Qt's desktop services.
 */
#include "ui/app/LinkOpener.h"

#include "core/backup/UpdatePackage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace kvr {

QString LinkOpener::programPath(const QString& name) const {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// The path is handed over apart from the empty argument list, so spaces in it do no harm.
bool LinkOpener::startProgram(const QString& path) { return QProcess::startDetached(path, {}); }

bool DesktopLinkOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

QUrl updatePageUrl() { return QUrl(update::kMakerUpdatePage); }

} // namespace kvr
