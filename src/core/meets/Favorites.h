#pragma once

#include "core/meets/MeetsCommon.h"

#include <QList>
#include <QString>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// Favourite filters (FAVORITES) and the default one (OPTIONS Favorite and the session values
// gFavorite, gFavMeetType, gFavCourse).
namespace kvr::meets {

struct FavoriteRow {
    QString FavName, FavMeetType, FavCourse;
};

// Every favourite by name.
QList<FavoriteRow> GetFavoriteRows(db::Database& database);

// Stores a favourite from the edit frame: added (originalName empty) or the favourite named
// originalName changed. Names are trimmed, quote marks and names of other favourites (case and
// blanks ignored) refused. When the changed favourite is the default, the session values and
// OPTIONS follow it.
Outcome StoreFavorite(db::Database& database, Session& session, const QString& originalName, const QString& name,
                      const QString& meetType, const QString& course);

// Writes gFavorite into OPTIONS Favorite (adding the OPTIONS row when there is none).
void SaveFavorite(db::Database& database, const Session& session);

// Makes the favourite `name` the default (the session values from its row), or with an empty name
// clears the default; then SaveFavorite. Clearing without a default changes nothing. False when
// there is no favourite of that name.
bool SetFavorite(db::Database& database, Session& session, const QString& name);

// The question titled "Remove Favorite".
QString deleteFavoriteQuestion();

// Deletes the favourite; when it was the default, the default is cleared (session and OPTIONS).
bool DeleteOneFavorite(db::Database& database, Session& session, const QString& name);

// The question on closing: asked when there are favourites and no default.
bool needsClosingQuestion(db::Database& database, const Session& session);
QString closingQuestion();

} // namespace kvr::meets
