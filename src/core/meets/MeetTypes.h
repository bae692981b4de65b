#pragma once

#include "core/meets/MeetsCommon.h"

#include <QList>
#include <QString>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// Meet-type codes (CODE rows of type 3): the list, adding, renaming and deleting. A rename or a
// deletion is carried into the meets and favourite filters of that code.
namespace kvr::meets {

struct CodeRow {
    QString Abbr;
    QString Desc;
};

// The list's sort orders: "TYPE,ABBR" at opening, "ABBR,CODE.DESC" (header 0), "CODE.DESC,ABBR" (header 1).
QString codeSortForHeader(int column, const QString& current);
QList<CodeRow> GetCodes(db::Database& database, const QString& sortOrder = QStringLiteral("TYPE,ABBR"));

// The information text of the list window.
QString codesInfoText();

// Saves a code typed in the editor: added (loadedCode empty) or edited (loadedCode is the code the
// editor loaded). A rename to a new code asks "Changed Meet Type" first, then stores the CODE row
// and the new code of every meet and favourite filter in one transaction; gFavMeetType follows.
// Refusals come back with their message; a declined rename with an empty one.
Outcome SaveCode(db::Database& database, Session& session, Prompt& prompt, const QString& loadedCode,
                 const QString& code, const QString& desc);

// The question titled "Remove Meet Type".
QString deleteCodeQuestion(const CodeRow& row);

// Deletes the code and clears it from every meet and favourite filter (one transaction);
// gFavMeetType is cleared when it is that code and a default favourite is set.
bool DeleteOneCode(db::Database& database, Session& session, const QString& code);

} // namespace kvr::meets
