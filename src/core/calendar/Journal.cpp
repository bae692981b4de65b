/*
 * Keeps the journal list: heading clicks become a sort order, entries reads JOURNAL in that order,
 * and saveEntry and deleteEntry write single rows. SQLite's rowid ties these together: it is read
 * into Entry::key and comes back as the key of an update or delete, with 0 standing for a row not
 * yet stored.
 */
#include "core/calendar/Journal.h"

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/DateOrder.h"

#include <QDateTime>
#include <QLocale>

namespace kvr::journal {

bool JournalSort::click(int column) {
    // The flip comes before the text is chosen, so the first date click on a fresh list gives
    // "JDate DESC". A subject click leaves descending alone: Date, Subject, Date ends at "JDate".
    if (column == 0) {
        descending = !descending;
        text = descending ? QStringLiteral("JDate DESC") : QStringLiteral("JDate");
    } else if (column == 1) {
        text = QStringLiteral("Subject");
    } else {
        return false;
    }
    marked = column;
    return true;
}

QList<Entry> entries(db::Database& database, const JournalSort& sort) {
    // The order comes from the fixed texts of JournalSort only.
    QString order = QStringLiteral("JDate, rowid");
    // Unknown text falls back to ascending date. The rowid settles ties, so entries of one day
    // keep a fixed order.
    if (sort.text == u"JDate DESC")
        order = QStringLiteral("JDate DESC, rowid");
    else if (sort.text == u"Subject")
        order = QStringLiteral("Subject, rowid");
    db::RowSet rows =
        database.openRowSet(QStringLiteral("SELECT rowid, JDate, Subject, Comment FROM JOURNAL ORDER BY ") + order);
    QList<Entry> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Entry e;
        e.key = rows.value(0).toLongLong();
        const QVariant d = rows.value(1);
        e.date = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
        e.subject = rows.value(2).toString();
        e.comment = rows.value(3).toString();
        out << e;
    }
    return out;
}

QString saveEntry(db::Database& database, qint64 key, const QDate& date, const QString& subject,
                  const QString& comment, qint64* savedKey) {
    // Trimming before the cut keeps leading blanks from using up the 20 characters, and a subject
    // of blanks alone is refused.
    const QString s = subject.trimmed().left(kSubjectLength);
    if (s.isEmpty()) return kNoSubject;
    if (!date.isValid()) return kNoDate;
    const QString c = comment.trimmed().left(kCommentLength);
    if (key != 0) {
        database.execute(QStringLiteral("UPDATE JOURNAL SET JDate = ?, Subject = ?, Comment = ? WHERE rowid = ?"),
                         {date, s, c, key});
    } else {
        // Within the transaction the highest rowid is that of the row just inserted.
        db::Transaction transaction(database);
        database.execute(QStringLiteral("INSERT INTO JOURNAL (JDate, Subject, Comment) VALUES (?, ?, ?)"), {date, s, c});
        key = database.scalar(QStringLiteral("SELECT MAX(rowid) FROM JOURNAL")).toLongLong();
        transaction.commit();
    }
    if (savedKey) *savedKey = key;
    return QString();
}

QString deleteQuestion(const Entry& entry) {
    return QStringLiteral("Warning: This action will remove the selected Jounal Entry\r\rDo you still want to remove: \r") +
           dates::numericText(entry.date) + QStringLiteral(" - ") + entry.subject +
           QStringLiteral(" ?");
}

void deleteEntry(db::Database& database, qint64 key) {
    database.execute(QStringLiteral("DELETE FROM JOURNAL WHERE rowid = ?"), {key});
}

} // namespace kvr::journal
