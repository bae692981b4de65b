#pragma once

#include "core/meets/MeetsCommon.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The meets list: its rows, filters and sort orders, the letter bar, the deletion of a meet and the
// checks around a merge of two meets.
namespace kvr::meets {

// One row of the meets list, in the list's column order (plus the key).
struct MeetRow {
    qint32 Meet = 0;
    QString MName;
    QDate Start;
    QString Course;
    QString Type;
    QDate End, AgeUp, Since; // invalid when the meet has none
    QString Location;
};

// The list's filters. courseIndex: 0 any, 1 "Y", 2 "S", 3 "L"; meetType: empty for any.
struct MeetFilter {
    int courseIndex = 0;
    QString meetType;
    bool useSince = false;
    QDate since;
    QDate today = QDate::currentDate();
};

// The list's sort state (mSortOrder, mStartAscending, mSortedColumn) and its header clicks.
class MeetSort {
public:
    // The start of a new list: as the window's creation leaves it before its first sort.
    QString mSortOrder = QStringLiteral("Start");
    bool mStartAscending = true;
    int mSortedColumn = 0;

    // A click on header `column` (0 name, 1 start, 2 course); false (nothing changed) for others.
    bool clickHeader(int column);
    // The order of the list when the window opens: newest first, start-date header highlighted.
    static MeetSort opening();
};

// The rows of the meets query for the filters and order. Goals meets (type "G") are never listed.
QList<MeetRow> GetMeets(db::Database& database, const MeetFilter& filter, const QString& sortOrder);

// The row the letter button `letter` moves to: the first row, in list order, whose name sorts at
// or after the letter (case ignored); -1 when none (the selection stays).
int findLetter(const QList<MeetRow>& rows, QChar letter);

// The row of meet `meet`, else the first row; -1 for an empty list.
int FindCurrentMeet(const QList<MeetRow>& rows, qint32 meet);

// The row selected after the row at `deletedIndex` was removed from a list now `remaining` long:
// the row that followed it, or the new last row; -1 when the list is empty.
int rowAfterDelete(int deletedIndex, int remaining);

// The messages of the list.
QString noMeetsMessage();       // "No meets have been setup yet."
QString emptyListOffer();       // the offer to add a meet when the list is empty (OK/Cancel)

// The question of the deletion, titled "Remove Meet".
QString deleteMeetQuestion(const MeetRow& row);

// Deletes a meet with everything that belongs to it, in one transaction: its results with their
// splits and comments, its entries, both event tables, its calendar rows (type 2) and the MEET row;
// the swimmers who had results in it are placed again. False (nothing changed) after an error,
// which went to the error handler.
bool DeleteOneMeet(db::Database& database, const Session& session, qint32 meet);

// The deletion with its question through `prompt`: false when the user declined or it failed.
bool DeleteMeetAsked(db::Database& database, const Session& session, Prompt& prompt, const MeetRow& row);

// What a drop of `dragged` on `target` asks for before the merge.
struct MergeCheck {
    enum Kind { Nothing, Refused, Ask } kind = Nothing;
    QString text; // the refusal or the question
};
MergeCheck checkMerge(const MeetRow& dragged, const MeetRow& target);

// The text the drag shows for a meet ("05-Mar-07  Name").
QString dragMeetText(const MeetRow& row);

// A drop of `dragged` on `target`: the checks, the question, the merge. On success `current`
// is the kept meet (the meet that should become current) and the list must be read again.
// A refusal or "Merge Failed." comes back as the message.
Outcome MergeMeets(Session& session, db::Database& database, Prompt& prompt, const MeetRow& dragged, const MeetRow& target, qint32* current = nullptr);

} // namespace kvr::meets
