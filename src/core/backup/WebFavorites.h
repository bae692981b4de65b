#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvr::db {
class Database;
}
namespace kvr {
struct Session;
}

// The browser's favourite pages, kept per database in tblWebPages, and the pages it knows.
namespace kvr::web {

// The four pages of the browser's buttons: 0 the product page (start page and update button),
// 1 a national swimming body, 2 swimming news, 3 the maker's home page (logo).
const QStringList& OrvanePages();

struct Favorite {
    QString url;
    QString comment;
};

// The favourites of the database, in address order.
QList<Favorite> LoadFavorites(db::Database& database);

// True when address is one of the four pages (blanks trimmed), lies under programFolder, or is
// a saved favourite (letter case ignored).
bool IsKnownPage(db::Database& database, const QString& address, const QString& programFolder);

// "Add": refuses a known page ("This site is already available on a toolbar button.") and an
// address box text whose first 100 characters are a saved favourite ("This site is already one of
// your favorites."); otherwise saves the first 100 characters of the address box with the first 50
// of the page's title. True when a favourite was added.
bool AddFavorite(db::Database& database, const QString& currentAddress, const QString& addressText,
                 const QString& title, const QString& programFolder);

// "Delete": asks "Delete <comment> at <url>?" and deletes the row on Yes. True when deleted.
bool DeleteFavorite(db::Database& database, const Favorite& favorite);

// The favourites panel's second heading: the swimmer's first name and "'s", or empty.
QString PagesOwnerText(const QString& firstName);

// The caption when the browser closes: "KVR-E for " and the swimmer's name, or empty.
QString CaptionAfterBrowser(const QString& athleteName);

} // namespace kvr::web
