#include "core/session/BackgroundPicture.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/session/AthletePictures.h"

#include <QFileInfo>

namespace kvr::BackgroundPicture {

namespace {

QString existing(const QString& file) { return QFileInfo(file).isFile() ? file : QString(); }

} // namespace

QString programPicture() {
    return existing(AppPaths::findNoCase(AppPaths::programFolder(), QStringLiteral("KVR-E.png")));
}

QString forSwimmer(const Session& s, qint32 athlete, const QString& firstName) {
    // The swimmer's own picture, kept under the swimmer's key.
    if (athlete != 0) {
        const QString own = existing(athletes::AthletePicturePath(s, athlete));
        if (!own.isEmpty()) return own;
    }
    // A picture named by the first name: the name comes from what the user typed, so without
    // separators and points it stays a plain file name in the program folder.
    const QString first = basUtil::RemoveBadCharacters(firstName);
    if (!first.trimmed().isEmpty()) {
        const QString named = existing(AppPaths::findNoCase(AppPaths::programFolder(), first + QStringLiteral(".bmp")));
        if (!named.isEmpty()) return named;
    }
    return programPicture();
}

} // namespace kvr::BackgroundPicture
