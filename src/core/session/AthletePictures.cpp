#include "core/session/AthletePictures.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"

#include <QFileInfo>

namespace kvr::athletes {

QString AthletePicturePath(const Session& s, qint32 key) {
    const QString folder = s.gDataDir.isEmpty() ? AppPaths::dataFolder() : s.gDataDir;
    // One picture folder per database: swimmer keys are only unique within their database.
    QString base = QFileInfo(s.gDBPath).completeBaseName();
    base = basUtil::RemoveBadCharacters(base).trimmed();
    if (base.isEmpty()) base = QStringLiteral("KVR-E");
    return folder + QStringLiteral("/Pictures/") + base + QStringLiteral("/Athlete") + QString::number(key) +
           QStringLiteral(".bmp");
}

} // namespace kvr::athletes
