#pragma once

#include <QString>

namespace kvr {

struct Session;

// The main window's background picture file.
namespace BackgroundPicture {

// The program's own picture in the program folder, when it is there; else empty.
QString programPicture();

// The swimmer's own picture (athlete 0: none), else the picture named by the swimmer's first name
// with ".bmp" in the program folder, else the program's own; empty when none of them exists.
QString forSwimmer(const Session& s, qint32 athlete, const QString& firstName);

} // namespace BackgroundPicture

} // namespace kvr
