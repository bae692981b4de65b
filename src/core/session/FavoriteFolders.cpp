/*
 * Reads and changes the folder columns of the OPTIONS row, with the area number as index into one
 * table that pairs each caption with its column. Loading and setting both open the row anew and
 * keep nothing in the session, so a changed folder shows at the next load. SetFavoriteFolder asks
 * its question before it opens the row, so a No touches no data.
 */
#include "core/session/FavoriteFolders.h"

#include "core/session/OptionsRow.h"
#include "core/app/basErrors.h"
#include "platform/prompt/Prompt.h"

namespace kvr::sessions {

namespace {

struct Area {
    const char* caption;
    const char* column;
};
// The position is the area number, so area 2 is BackupDir; LoadFavoriteFolders returns its list in
// this same order.
constexpr Area kAreas[kFavoriteFolderAreas] = {
    {"Import Directory", "ImportDir"},
    {"Export Directory", "ExportDir"},
    {"Backup/Restore Directory", "BackupDir"},
    {"Report Export Directory", "ReportDir"},
};

} // namespace

QString FavoriteFolderCaption(int area) {
    if (area < 0 || area >= kFavoriteFolderAreas) return {};
    return QString::fromLatin1(kAreas[area].caption);
}

std::optional<QStringList> LoadFavoriteFolders(Session& s) {
    return basErrors::guarded(
        QStringLiteral("frmDirectories.LoadFields"),
        [&]() -> std::optional<QStringList> {
            db::TableCursor row = OpenOptionsRow(s);
            QStringList folders;
            for (const Area& area : kAreas) folders << row.value(QString::fromLatin1(area.column)).toString();
            return folders;
        },
        []() -> std::optional<QStringList> { return std::nullopt; });
}

bool SetFavoriteFolder(Session& s, int area, const QString& path) {
    if (area < 0 || area >= kFavoriteFolderAreas) return false;
    // The length test comes before the question: 60 characters pass, 61 are refused.
    if (path.size() > kMaxFolderPath) {
        MsgBox(QStringLiteral("Total path length can not exceed 60 characters.  ") + QLatin1Char('\r') +
                   QStringLiteral("Please select a shorter path."),
               mb::OKOnly, kAppTitle);
        return false;
    }
    const QString question = QStringLiteral("Set ") + FavoriteFolderCaption(area) + QStringLiteral(" to: ") +
                             QLatin1Char('\r') + path;
    if (MsgBox(question, mb::YesNo, kAppTitle) != MsgResult::Yes) return false;
    // A row that cannot be written goes to the error handler and keeps the stored folder.
    return basErrors::guarded(
        QStringLiteral("frmDirectories.cmdDirectory_Click"),
        [&] {
            db::TableCursor row = OpenOptionsRow(s);
            row.edit();
            try {
                row.setValue(QString::fromLatin1(kAreas[area].column), path);
                row.update();
            } catch (...) {
                // Only an edit still pending is cancelled; the rethrow then takes the failure on
                // to the false result.
                if (row.editing()) row.cancelUpdate();
                throw;
            }
            return true;
        },
        [] { return false; });
}

} // namespace kvr::sessions
