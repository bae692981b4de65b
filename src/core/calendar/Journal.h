#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kvr::db {
class Database;
}

// The journal: dated entries with a subject and a comment (JOURNAL), for the whole database.
namespace kvr::journal {

struct Entry {
    qint64 key = 0; // the row's own key in the table
    QDate date;
    QString subject;
    QString comment;
};

// The list order and the marked heading, as heading clicks change them.
struct JournalSort {
    QString text = QStringLiteral("JDate"); // "JDate", "JDate DESC" or "Subject"
    bool descending = false;
    int marked = -1; // the yellow heading; none at first
    // A click on heading column 0 (Date) flips the date order, 1 (Subject) sorts by subject; the
    // Comment heading does nothing. True when the order changed.
    bool click(int column);
};

QList<Entry> entries(db::Database& database, const JournalSort& sort);

inline constexpr int kSubjectLength = 20;
inline constexpr int kCommentLength = 255;
inline const QString kNoSubject = QStringLiteral("You must enter a subject for this Journal Entry");
inline const QString kNoDate = QStringLiteral("You must select a date for this Journal Entry");
inline const QString kEditEmpty =
    QStringLiteral("You must first add a Jornal Entry before you can use the Edit command.");

// Checks and writes an entry (key 0 adds one); subject and comment are stored trimmed. Returns the
// refusal's message, or an empty text when it was saved; *savedKey gets the row's key.
QString saveEntry(db::Database& database, qint64 key, const QDate& date, const QString& subject,
                  const QString& comment, qint64* savedKey = nullptr);
QString deleteQuestion(const Entry& entry);
void deleteEntry(db::Database& database, qint64 key);

} // namespace kvr::journal
