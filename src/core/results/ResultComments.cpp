/*
 * Keeps one comment row per result in tblComments, taking the swimmer from RESULT on every write.
 */
#include "core/results/ResultComments.h"

#include "platform/db/Database.h"

namespace kvr::results {

QString ReadComment(db::Database& database, qint32 resultId) {
    // Without a row the scalar is an invalid QVariant, which toString turns into an empty text.
    return database.scalar(QStringLiteral("SELECT Comment FROM tblComments WHERE ResultID = ?"), {resultId}).toString();
}

bool WriteComment(db::Database& database, qint32 resultId, const QString& comment) {
    db::Transaction transaction(database);
    const QVariant athlete = database.scalar(QStringLiteral("SELECT Athlete FROM RESULT WHERE Result = ?"), {resultId});
    if (!athlete.isValid()) return false;
    const int changed = database.execute(
        QStringLiteral("UPDATE tblComments SET Comment = ?, Athlete = ? WHERE ResultID = ?"), {comment, athlete, resultId});
    // No row matched the update, so the result has no comment yet and gets its first row.
    if (changed == 0)
        database.execute(QStringLiteral("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (?, ?, ?)"),
                         {athlete, resultId, comment});
    transaction.commit();
    return true;
}

} // namespace kvr::results
