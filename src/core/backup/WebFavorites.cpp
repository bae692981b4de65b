#include "core/backup/WebFavorites.h"

#include "core/app/Session.h"
#include "core/backup/UpdatePackage.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::web {

const QStringList& OrvanePages() {
    static const QStringList pages = {update::kMakerUpdatePage,
                                      QStringLiteral("https://www.swimming-federation.example/"),
                                      QStringLiteral("https://www.swim-news.example/"),
                                      QStringLiteral("https://www.orvane.example/")};
    return pages;
}

QList<Favorite> LoadFavorites(db::Database& database) {
    QList<Favorite> list;
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT URL, Comment FROM tblWebPages ORDER BY URL"));
    for (; !rows.eof(); rows.moveNext()) list.append({rows.value(0).toString(), rows.value(1).toString()});
    return list;
}

namespace {
bool isFavorite(db::Database& database, const QString& url) {
    return database.scalar(QStringLiteral("SELECT COUNT(*) FROM tblWebPages WHERE URL = ? COLLATE NOCASE"), {url}).toInt() > 0;
}
} // namespace

bool IsKnownPage(db::Database& database, const QString& address, const QString& programFolder) {
    if (!programFolder.isEmpty() && address.contains(programFolder, Qt::CaseInsensitive)) return true;
    const QString trimmed = address.trimmed();
    for (const QString& page : OrvanePages())
        if (page.trimmed() == trimmed) return true;
    return isFavorite(database, address);
}

bool AddFavorite(db::Database& database, const QString& currentAddress, const QString& addressText,
                 const QString& title, const QString& programFolder) {
    if (IsKnownPage(database, currentAddress, programFolder)) {
        MsgBox(QStringLiteral("This site is already available on a toolbar button."), mb::OKOnly);
        return false;
    }
    const QString url = addressText.left(100);
    if (url.trimmed().isEmpty()) return false;
    if (isFavorite(database, url)) {
        MsgBox(QStringLiteral("This site is already one of your favorites."), mb::OKOnly);
        return false;
    }
    database.execute(QStringLiteral("INSERT INTO tblWebPages (URL, Comment) VALUES (?, ?)"), {url, title.left(50)});
    return true;
}

bool DeleteFavorite(db::Database& database, const Favorite& favorite) {
    const QString question =
        QStringLiteral("Delete ") + favorite.comment + QStringLiteral(" at ") + favorite.url + QStringLiteral("?");
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2, QStringLiteral("Orvane's Velloran")) != MsgResult::Yes)
        return false;
    return database.execute(QStringLiteral("DELETE FROM tblWebPages WHERE URL = ?"), {favorite.url}) > 0;
}

QString PagesOwnerText(const QString& firstName) {
    return firstName.trimmed().isEmpty() ? QString() : firstName + QStringLiteral("'s");
}

QString CaptionAfterBrowser(const QString& athleteName) {
    return athleteName.isEmpty() ? QString() : QStringLiteral("KVR-E for ") + athleteName;
}

} // namespace kvr::web
