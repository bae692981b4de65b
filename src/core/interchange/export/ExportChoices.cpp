/*
 * Answers the questions asked before an export run: is there anything to export, where does it go,
 * and which meet is meant. The meet list is read from the database once; the line text, position
 * and course test then work on it alone.
 */
#include "core/interchange/export/ExportChoices.h"

#include "core/app/AppPaths.h"
#include "core/session/WorkFolders.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::basExp {

bool CheckExportRows(db::Database& database, ExportKind kind) {
    const bool entries = kind == ExportKind::Entries;
    const QString sql = entries ? QStringLiteral("SELECT COUNT(*) FROM ENTRY") : QStringLiteral("SELECT COUNT(*) FROM RESULT");
    if (database.scalar(sql).toLongLong() > 0) return true;
    MsgBox(entries ? QStringLiteral("No entries available.") : QStringLiteral("No results available."));
    return false;
}

QString ExportFolder(const Session& session) {
    const QString folder = sessions::GetDirectories(session, 1);
    return folder.isEmpty() ? AppPaths::dataFolder() : folder;
}

// COALESCE keeps meets whose Type is null, which a bare comparison with 'G' would drop. Meets with
// the same start are ordered by higher number first.
QList<MeetChoice> GetMeetsForResults(db::Database& database) {
    QList<MeetChoice> out;
    db::RowSet r = database.openRowSet(QStringLiteral("SELECT Meet, MName, Start, Course FROM MEET "
                                                      "WHERE COALESCE(Type, '') <> 'G' ORDER BY Start DESC, Meet DESC"));
    // Null texts become empty. Course is trimmed because ExportsActualTimesOnly goes by its
    // length: "Y " must count as one letter.
    for (; !r.eof(); r.moveNext())
        out.append({r.value(0).toInt(), r.value(1).isNull() ? QString() : r.value(1).toString(), r.value(2).toDate(),
                    r.value(3).isNull() ? QString() : r.value(3).toString().trimmed()});
    return out;
}

QString MeetChoiceText(const MeetChoice& meet) {
    return dates::numericText(meet.start) + QLatin1Char(' ') + meet.name.left(29);
}

int IndexOfMeet(const QList<MeetChoice>& meets, qint32 meet) {
    for (int i = 0; i < meets.size(); ++i)
        if (meets[i].meet == meet) return i;
    return -1;
}

bool ExportsActualTimesOnly(const MeetChoice& meet) {
    return meet.course.size() >= 2;
}

} // namespace kvr::basExp
