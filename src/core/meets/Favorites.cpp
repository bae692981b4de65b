/*
 * Keeps the list of favourites and the choice of a default one, which lives in two places: the
 * OPTIONS table and three session values. Functions that change the default have to keep both in
 * step. Storing and deleting write the tables in one transaction and touch the session only after
 * it has succeeded, while SetFavorite fills the session first and then has SaveFavorite write the
 * name from it. Names are looked up through favoriteId, which turns a name into a rowid that the
 * statements then use.
 */
#include "core/meets/Favorites.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::meets {

QList<FavoriteRow> GetFavoriteRows(db::Database& database) {
    QList<FavoriteRow> out;
    db::RowSet rows =
        database.openRowSet(QStringLiteral("SELECT FavName, FavMeetType, FavCourse FROM FAVORITES ORDER BY FavName"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()});
    return out;
}

namespace {
// rowid of the first favourite with that name (trimmed, case ignored); 0 when none.
qint64 favoriteId(db::Database& database, const QString& name, qint64 except = 0) {
    // The excluded rowid lets a favourite keep its own name when edited without being taken for
    // its own duplicate. The default of 0 excludes nothing, since SQLite's automatic rowids start
    // at 1; for the same reason 0 can stand for "not found".
    return database
        .scalar(QStringLiteral("SELECT rowid FROM FAVORITES WHERE upper(trim(FavName)) = upper(?) AND rowid <> ?"
                               " ORDER BY rowid LIMIT 1"),
                {name.trimmed(), except})
        .toLongLong();
}

void writeOptionsFavorite(db::Database& database, const QString& name) {
    // An UPDATE on an empty table changes nothing and reports no error, so the first default has
    // to be inserted. The UPDATE has no WHERE because the table is treated as a single row of
    // settings.
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toLongLong() == 0)
        database.execute(QStringLiteral("INSERT INTO OPTIONS (Favorite) VALUES (?)"), {name});
    else
        database.execute(QStringLiteral("UPDATE OPTIONS SET Favorite = ?"), {name});
}
} // namespace

Outcome StoreFavorite(db::Database& database, Session& session, const QString& originalName, const QString& name,
                      const QString& meetType, const QString& course) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return Outcome::refused(QStringLiteral("You must enter a name for this Favorite"));
    if (trimmed.contains(QLatin1Char('\'')) || trimmed.contains(QLatin1Char('"')))
        return Outcome::refused(QStringLiteral("No quote marks are allowed in the Favorite Name"));
    const bool editing = !originalName.isEmpty();
    // This stays 0 when adding, and also when the original name is no longer in the table; in both
    // cases the save below inserts a new row.
    const qint64 own = editing ? favoriteId(database, originalName) : 0;
    // A second favourite of the same name could never be told apart from the first.
    if (favoriteId(database, trimmed, own) != 0)
        return Outcome::refused(QStringLiteral("This Filter name already exists.  Please choose another."));
    // The comparison uses the name before the edit, because the session still holds that one.
    // Renaming the default "Sprint" to "Sprint 50" is recognised here and carried over to OPTIONS
    // and the session.
    const bool wasDefault = editing && !session.gFavorite.isEmpty() &&
                            originalName.trimmed().toUpper() == session.gFavorite.toUpper();
    const bool ok = basErrors::guarded(
        QStringLiteral("frmFav.SaveFavorite"),
        [&] {
            db::Transaction transaction(database);
            if (own != 0)
                database.execute(
                    QStringLiteral("UPDATE FAVORITES SET FavName = ?, FavMeetType = ?, FavCourse = ? WHERE rowid = ?"),
                    {trimmed, meetType.trimmed(), course.trimmed(), own});
            else
                database.execute(QStringLiteral("INSERT INTO FAVORITES (FavName, FavMeetType, FavCourse) VALUES (?, ?, ?)"),
                                 {trimmed, meetType.trimmed(), course.trimmed()});
            // Written in the same transaction as the favourite, so OPTIONS can't be left naming a
            // favourite whose rename failed.
            if (wasDefault) writeOptionsFavorite(database, trimmed);
            transaction.commit();
            return true;
        },
        [] { return false; });
    if (!ok) return Outcome::declined();
    // The session follows only after the commit, so a failed save leaves it agreeing with what is
    // stored.
    if (wasDefault) {
        session.gFavorite = trimmed;
        session.gFavMeetType = meetType.trimmed();
        session.gFavCourse = course.trimmed();
    }
    return Outcome::success();
}

// Nothing is returned, so a caller can't tell from here whether the write succeeded; the session
// values stay as they are either way.
void SaveFavorite(db::Database& database, const Session& session) {
    basErrors::guarded(
        QStringLiteral("frmFav.SaveFavorite"), [&] { writeOptionsFavorite(database, session.gFavorite); }, [] {});
}

bool SetFavorite(db::Database& database, Session& session, const QString& name) {
    if (name.isEmpty()) {
        // Without a default there is nothing to clear, and the write to OPTIONS is skipped.
        if (session.gFavorite.isEmpty()) return true;
        session.gFavorite.clear();
        session.gFavMeetType.clear();
        session.gFavCourse.clear();
        SaveFavorite(database, session);
        return true;
    }
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT FavName, FavMeetType, FavCourse FROM FAVORITES WHERE rowid = ?"), {favoriteId(database, name)});
    // An unknown name gives rowid 0, which selects no row. The function leaves before touching the
    // session, so the previous default stays in force.
    if (rows.recordCount() == 0) return false;
    rows.moveFirst();
    // The name is taken from the row, not from the argument, so the session holds the stored
    // spelling even if the caller's differs in case or blanks.
    session.gFavorite = rows.value(0).toString();
    session.gFavMeetType = rows.value(1).toString();
    session.gFavCourse = rows.value(2).toString();
    SaveFavorite(database, session);
    return true;
}

QString deleteFavoriteQuestion() {
    return QStringLiteral("Warning: This action will remove the selected favorite.Do you still want to remove it?");
}

bool DeleteOneFavorite(db::Database& database, Session& session, const QString& name) {
    // Decided before the deletion, while the session still names the default. The test for an
    // empty session name keeps an empty argument from matching when there is no default.
    const bool wasDefault = !session.gFavorite.isEmpty() && name.trimmed().toUpper() == session.gFavorite.toUpper();
    const bool ok = basErrors::guarded(
        QStringLiteral("frmFav.DeleteOneFavorite"),
        [&] {
            db::Transaction transaction(database);
            database.execute(QStringLiteral("DELETE FROM FAVORITES WHERE rowid = ?"), {favoriteId(database, name)});
            // A deleted default is no default any more.
            if (wasDefault) writeOptionsFavorite(database, QString());
            transaction.commit();
            return true;
        },
        [] { return false; });
    // Cleared only after a successful commit; if the deletion fails, the favourite and its role as
    // default both remain.
    if (ok && wasDefault) {
        session.gFavorite.clear();
        session.gFavMeetType.clear();
        session.gFavCourse.clear();
    }
    return ok;
}

bool needsClosingQuestion(db::Database& database, const Session& session) {
    return session.gFavorite.isEmpty() &&
           database.scalar(QStringLiteral("SELECT COUNT(*) FROM FAVORITES")).toLongLong() > 0;
}

QString closingQuestion() {
    return QStringLiteral("You have not set a Default Favorite Filter.\r\r"
                          "To set the Default Filter, select a Filter from the list and click on the Heart\r"
                          "at the top of the form.\r\r"
                          "Do you wish to set a Favorite Default Filter before leaving ? ");
}

} // namespace kvr::meets
