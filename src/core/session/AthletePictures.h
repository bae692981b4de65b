#pragma once

#include <QString>

namespace kvr {
struct Session;
}

// The place of a swimmer's picture, below the swimmer store: merging swimmers and the main window's
// background find the picture without the store.
namespace kvr::athletes {

// Where the swimmer's picture is kept: a file named by the swimmer's key in a folder of the data
// folder that belongs to the session's open database.
QString AthletePicturePath(const Session& session, qint32 key);

} // namespace kvr::athletes
