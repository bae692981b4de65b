#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {
struct Session;
}

// The folder each file-handling area starts in (import, export, backup/restore, report export),
// kept in the OPTIONS row. The longest folder path the row can hold.
namespace kvr::sessions {

constexpr int kFavoriteFolderAreas = 4;
constexpr int kMaxFolderPath = 60;

// The caption of area 0-3: "Import Directory", "Export Directory", "Backup/Restore Directory",
// "Report Export Directory".
QString FavoriteFolderCaption(int area);

// LoadFields: the four stored folders (a missing one as the empty text). Empty on a database error.
std::optional<QStringList> LoadFavoriteFolders(Session& s);

// "Set Directory" of an area: a path over 60 characters is refused with its message; otherwise the
// user is asked to confirm and, on Yes, the path is written to the area's column. True when it was
// written.
bool SetFavoriteFolder(Session& s, int area, const QString& path);

} // namespace kvr::sessions
