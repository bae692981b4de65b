/*
 * Reads, saves and deletes the meet-type codes, which are the CODE rows of TYPE 3. A header click
 * is turned into a sort string, which GetCodes then maps to an ORDER BY clause. Saving and
 * deleting both work in one transaction that also has sessions::UpdateCodes carry the change to
 * wherever the code is used. The session's gFavMeetType is changed only after that transaction has
 * succeeded, so memory never runs ahead of the database. The window texts and questions are built
 * here too.
 */
#include "core/meets/MeetTypes.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/Options.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

// Any column other than 0 or 1 hands back the current order, so such a click leaves the list as it
// is.
QString codeSortForHeader(int column, const QString& current) {
    if (column == 0) return QStringLiteral("ABBR,CODE.DESC");
    if (column == 1) return QStringLiteral("CODE.DESC,ABBR");
    return current;
}

QList<CodeRow> GetCodes(db::Database& database, const QString& sortOrder) {
    // The sort string only picks one of three fixed clauses and never reaches the SQL itself. The
    // opening order "TYPE,ABBR" matches neither test and ends as plain ABBR, which sorts the same
    // because the query reads a single TYPE. DESC is quoted because it is an SQL keyword.
    QString order = QStringLiteral("ABBR");
    if (sortOrder == u"ABBR,CODE.DESC") order = QStringLiteral("ABBR, \"DESC\"");
    else if (sortOrder == u"CODE.DESC,ABBR") order = QStringLiteral("\"DESC\", ABBR");
    QList<CodeRow> out;
    db::RowSet rows =
        database.openRowSet(QStringLiteral("SELECT ABBR, \"DESC\" FROM CODE WHERE TYPE = 3 ORDER BY ") + order);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out.append({rows.value(0).toString(), rows.value(1).toString()});
    return out;
}

QString codesInfoText() {
    return QStringLiteral("These 3 character codes can be used for filtering and for designating Meets of similar type.\n\n"
                          "Examples: USS, Summer League, High School, Varsity, JV");
}

namespace {
bool codeExists(db::Database& database, const QString& code) {
    return database.scalar(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE ABBR = ? AND TYPE = 3"), {code}).toLongLong() > 0;
}
} // namespace

Outcome SaveCode(db::Database& database, Session& session, Prompt& prompt, const QString& loadedCode,
                 const QString& code, const QString& desc) {
    const QString abbr = code.trimmed();
    const QString description = desc.trimmed();
    if (abbr.isEmpty()) return Outcome::refused(QStringLiteral("You must enter a Meet Type"));
    if (description.isEmpty()) return Outcome::refused(QStringLiteral("You must enter a Description"));
    const bool forEdit = !loadedCode.isEmpty();
    // Letter case is ignored: "uss" for a loaded "USS" is an edit, not a rename, so neither the
    // duplicate check nor the question runs. Without this the code would be found to clash with
    // its own row.
    const bool rename = forEdit && abbr.toUpper() != loadedCode.toUpper();
    if (!forEdit || rename) {
        if (codeExists(database, abbr)) return Outcome::refused(QStringLiteral("That Meet Type already exists."));
    }
    if (rename) {
        // The question comes before the transaction is opened, so no transaction waits on the
        // user.
        const QString question = QStringLiteral("Warning: You have changed the original Meet Type from '") + loadedCode +
                                 QStringLiteral("' to '") + code + QStringLiteral("'.\r\n") +
                                 QStringLiteral(" All occurances of the old Meet Type will be changed to the new one.") +
                                 QStringLiteral("\r\n\r\nDo you still want to change the Meet Type ?");
        if (!askYesNo(prompt, question, QStringLiteral("Changed Meet Type"))) return Outcome::declined();
    }
    const bool ok = basErrors::guarded(
        QStringLiteral("frmCodMt.SaveCode"),
        [&] {
            // Any return before commit() gives up both the CODE row and the changes made by
            // UpdateCodes, so they stand or fall together.
            db::Transaction transaction(database);
            if (forEdit)
                database.execute(QStringLiteral("UPDATE CODE SET ABBR = ?, \"DESC\" = ? WHERE ABBR = ? AND TYPE = 3"),
                                 {abbr, description, loadedCode});
            else
                database.execute(QStringLiteral("INSERT INTO CODE (ABBR, \"DESC\", TYPE) VALUES (?, ?, 3)"),
                                 {abbr, description});
            // The code row is stored before the meets and filters take the new code; a failure there
            // (said by UpdateCodes) leaves every table as it was.
            if (rename && !sessions::UpdateCodes(database, 3, loadedCode, abbr)) return false;
            transaction.commit();
            return true;
        },
        [] { return false; });
    // The error has already been reported by then, so the caller gets the answer without a message
    // and shows no second box.
    if (!ok) return Outcome::declined();
    if (rename && session.gFavMeetType.compare(loadedCode, Qt::CaseInsensitive) == 0) session.gFavMeetType = abbr;
    return Outcome::success();
}

QString deleteCodeQuestion(const CodeRow& row) {
    return QStringLiteral("Warning: This action will remove the selected Meet Type") +
           QStringLiteral(" and clear that code from any Meet ") + QStringLiteral(" or Favorite Filter") +
           QStringLiteral(" that is using it.") + QStringLiteral("\r\n\r\nDo you still want to remove: ") + row.Abbr +
           QStringLiteral(" : ") + row.Desc + QStringLiteral(" ?");
}

bool DeleteOneCode(db::Database& database, Session& session, const QString& code) {
    const bool ok = basErrors::guarded(
        QStringLiteral("frmCodes.DeleteOneCode"),
        [&] {
            db::Transaction transaction(database);
            // An empty new code clears the old one from its users. This runs before the DELETE,
            // and a failure returns early with the CODE row still in place.
            if (!sessions::UpdateCodes(database, 3, code, QString())) return false;
            database.execute(QStringLiteral("DELETE FROM CODE WHERE ABBR = ? AND TYPE = 3"), {code});
            transaction.commit();
            return true;
        },
        [] { return false; });
    if (ok && !session.gFavorite.isEmpty() && code.toUpper() == session.gFavMeetType.toUpper())
        session.gFavMeetType.clear();
    return ok;
}

} // namespace kvr::meets
