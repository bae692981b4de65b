#include "ui/app/LinkOpener.h"

#include <QDesktopServices>

namespace kvr {

bool DesktopLinkOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

QUrl updatePageUrl() { return QUrl(QStringLiteral("https://www.orvane.example/kvr-e/updates")); }

} // namespace kvr
