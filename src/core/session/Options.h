#pragma once

#include <QString>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The options of the open user database (its OPTIONS row) as session values, the stroke-name list
// and the default favourite filter.
namespace kvr::sessions {

// Loads the OPTIONS row of the session's open database into gConvert, gY2L, gFavorite, gRptUcase, gUseLeadOff, gBackupCheck and
// gUpdateCheck, writing a row of defaults first when the table is empty; then LoadStrokeArray.
void GetOptions(Session& session);

// gStrokes by stroke code: "", "Free", "Back", "Breast", "Fly", "IM", "", "".
void LoadStrokeArray(Session& session);

// gFavMeetType and gFavCourse from the FAVORITES row named gFavorite; emptied when there is none.
void GetFavorites(Session& session);

// Empties gFavMeetType and gFavCourse.
void ClearFavorites(Session& session);

// Replaces a meet-type code (code type 3) in MEET and FAVORITES, both or neither; an empty new code
// removes it. Other code types change nothing. False when its error exit ended it (said there); a
// caller's transaction is then rolled back whole.
bool UpdateCodes(db::Database& database, int codeType, const QString& oldCode, const QString& newCode);

} // namespace kvr::sessions
