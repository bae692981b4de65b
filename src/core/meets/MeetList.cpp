/*
 * Supplies the meet list and the actions started from it: sorting, finding a row, deleting and
 * merging. MeetSort turns header clicks into a sort order that GetMeets accepts, and the rows
 * GetMeets returns are the input for the row searches and for both actions. Deleting asks first,
 * then removes the meet with its dependent rows and ranks its swimmers again in one transaction.
 * Merging passes through checkMerge, which refuses, asks or does nothing, before MergeMeets hands
 * the two keys to the results code.
 */
#include "core/meets/MeetList.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/Merge.h"
#include "core/results/Ranking.h"
#include "core/session/SqlClauses.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::meets {

// Returns false for a column that can't be sorted and leaves the present order alone. The start
// column flips its direction on each click, and clicks on other columns don't reset it: after an
// ascending start, sorting by name and then by start again gives descending.
bool MeetSort::clickHeader(int column) {
    switch (column) {
    case 0: mSortOrder = QStringLiteral("MName"); break;
    case 1:
        mStartAscending = !mStartAscending;
        mSortOrder = mStartAscending ? QStringLiteral("Start") : QStringLiteral("Start Desc");
        break;
    case 2: mSortOrder = QStringLiteral("Course,Start Desc"); break;
    default: return false;
    }
    mSortedColumn = column;
    return true;
}

// Goes through a simulated click, so the first order is the opposite of the direction
// mStartAscending starts with, and the sorted column is set along with it.
MeetSort MeetSort::opening() {
    MeetSort sort;
    sort.clickHeader(1);
    return sort;
}

namespace {

// The ORDER BY of a sort order the list knows; anything else sorts by start.
QString orderBy(const QString& sortOrder) {
    // A sort order can't be bound as a parameter, so it is matched against this list and the
    // list's own text goes into the SQL. An order added to clickHeader must be added here too, or
    // the list falls back to start. The meet key at the end keeps rows with equal values in a
    // fixed order.
    static const QStringList known{QStringLiteral("MName"), QStringLiteral("Start"), QStringLiteral("Start Desc"),
                                   QStringLiteral("Course,Start Desc")};
    for (const QString& k : known)
        if (k.compare(sortOrder, Qt::CaseInsensitive) == 0) return k + QStringLiteral(", Meet");
    return QStringLiteral("Start, Meet");
}

} // namespace

// Each condition is added together with its parameter, so placeholders and values stay in step
// whichever filters are set.
QList<MeetRow> GetMeets(db::Database& database, const MeetFilter& filter, const QString& sortOrder) {
    // Goals meets are known by their type alone: a real meet on any date is listed.
    QString sql = QStringLiteral("SELECT Meet, MName, Start, Course, Type, \"End\", AgeUp, Since, Location FROM MEET"
                                 " WHERE Meet <> 0 AND COALESCE(Type, '') <> 'G'");
    db::Params params;
    static const char* letters[] = {"", "Y", "S", "L"};
    // Index 0 and numbers out of range list all courses. The first letter is compared, so "Y" also
    // finds meets with the rule "YO".
    if (filter.courseIndex >= 1 && filter.courseIndex <= 3) {
        sql += QStringLiteral(" AND substr(Course, 1, 1) = ?");
        params << QString::fromLatin1(letters[filter.courseIndex]);
    }
    // A since date of today or yesterday filters nothing.
    if (filter.useSince && filter.since.isValid() && filter.since.daysTo(filter.today) > 1) {
        sql += QStringLiteral(" AND Start >= ?");
        params << filter.since;
    }
    if (!filter.meetType.isEmpty()) {
        sql += QStringLiteral(" AND Type = ?");
        params << filter.meetType;
    }
    sql += QStringLiteral(" ORDER BY ") + orderBy(sortOrder);

    QList<MeetRow> out;
    db::RowSet rows = database.openRowSet(sql, params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        MeetRow r;
        r.Meet = rows.value(0).toInt();
        r.MName = rows.value(1).toString();
        r.Start = dateOf(rows.value(2));
        r.Course = rows.value(3).toString();
        r.Type = rows.value(4).toString();
        r.End = dateOf(rows.value(5));
        r.AgeUp = dateOf(rows.value(6));
        r.Since = dateOf(rows.value(7));
        r.Location = rows.value(8).toString();
        out << r;
    }
    return out;
}

// Expects rows sorted by name. It gives the first name at or after the letter, not just one that
// begins with it: with Alpha, Dual and State, "C" finds Dual at 1 and "S" finds State at 2, while
// "T" gives -1.
int findLetter(const QList<MeetRow>& rows, QChar letter) {
    const QString key(letter);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].MName.compare(key, Qt::CaseInsensitive) >= 0) return i;
    return -1;
}

// A meet that is no longer listed, for example because a filter hides it, falls back to the first
// row; -1 is returned for an empty list.
int FindCurrentMeet(const QList<MeetRow>& rows, qint32 meet) {
    if (rows.isEmpty()) return -1;
    if (meet > 0)
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].Meet == meet) return i;
    return 0;
}

int rowAfterDelete(int deletedIndex, int remaining) {
    if (remaining <= 0) return -1;
    // The row that moved up into the gap is selected, or the new last one. Deleting index 4 of
    // five rows leaves four and selects 3; deleting index 2 selects 2 again.
    return qBound(0, deletedIndex, remaining - 1);
}

QString noMeetsMessage() { return QStringLiteral("No meets have been setup yet."); }

QString emptyListOffer() {
    return QStringLiteral("Since there are no meets setup yet, KVR-E will take you directly to the Meet Add Form.\r\r"
                          "You can simply click Cancel if you do not wish to add a Meet at this time.");
}

QString deleteMeetQuestion(const MeetRow& row) {
    return QStringLiteral("Warning: This action will remove the selected Meet") +
           QStringLiteral(" and ALL of the results and entries.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Do you still want to remove: ") + row.MName.trimmed() + QStringLiteral(" on ") +
           dates::numericText(row.Start) + QLatin1Char('?');
}

bool DeleteOneMeet(db::Database& database, const Session& session, qint32 meet) {
    return basErrors::guarded(
        QStringLiteral("frmMeets.DeleteOneMeet"),
        [&] {
            db::Transaction transaction(database);
            QList<qint32> swimmers;
            {
                // The swimmers must be collected before their results are deleted, as the ranking
                // at the end has no other way to know them. The block ends the row set before the
                // deletes begin.
                db::RowSet rows = database.openRowSet(
                    QStringLiteral("SELECT DISTINCT Athlete FROM RESULT WHERE Meet = ? AND Athlete IS NOT NULL"),
                    {meet});
                for (rows.moveFirst(); !rows.eof(); rows.moveNext()) swimmers << rows.value(0).toInt();
            }
            // Comments and splits are found through the meet's results, so both have to be deleted
            // while the RESULT rows still exist.
            const QString results = QStringLiteral("(SELECT Result FROM RESULT WHERE Meet = ?)");
            // A database may lack this table, and a DELETE on it would then fail and stop the
            // whole removal.
            if (database.tableExists(QStringLiteral("tblComments")))
                database.execute(QStringLiteral("DELETE FROM tblComments WHERE ResultID IN ") + results, {meet});
            database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID IN ") + results, {meet});
            database.execute(QStringLiteral("DELETE FROM RESULT WHERE Meet = ?"), {meet});
            database.execute(QStringLiteral("DELETE FROM ENTRY WHERE Meet = ?"), {meet});
            database.execute(QStringLiteral("DELETE FROM MTEVENT WHERE Meet = ?"), {meet});
            database.execute(QStringLiteral("DELETE FROM MTEVENTE WHERE Meet = ?"), {meet});
            // In calendar rows of type 2 the Athlete column holds a meet key. Without the type
            // test, rows of another type with the same number would be deleted as well.
            if (database.tableExists(QStringLiteral("tblEvents")))
                database.execute(QStringLiteral("DELETE FROM tblEvents WHERE Type = 2 AND Athlete = ?"), {meet});
            database.execute(QStringLiteral("DELETE FROM MEET WHERE Meet = ?"), {meet});
            // The swims left keep their places in order.
            for (qint32 swimmer : swimmers) results::rankSwimmer(database, swimmer, session.gUseLeadOff);
            transaction.commit();
            return true;
        },
        [] { return false; });
}

// False covers both a refusal by the user and a deletion that failed.
bool DeleteMeetAsked(db::Database& database, const Session& session, Prompt& prompt, const MeetRow& row) {
    if (!askYesNo(prompt, deleteMeetQuestion(row), QStringLiteral("Remove Meet"), true)) return false;
    return DeleteOneMeet(database, session, row.Meet);
}

QString dragMeetText(const MeetRow& row) {
    return sessions::MeetDateText(row.Start) + QStringLiteral("  ") + row.MName.trimmed();
}

// Dropping a meet on itself is silently ignored. The course letters are compared, so "Y" and "YO"
// may be merged.
MergeCheck checkMerge(const MeetRow& dragged, const MeetRow& target) {
    if (target.Meet == dragged.Meet) return {};
    if (courseLetter(target.Course) != courseLetter(dragged.Course))
        return {MergeCheck::Refused, QStringLiteral("You can't merge meets for different courses.")};
    // The distance counts in both directions: a meet of 3 May can go into one of 2 or 4 May, but
    // not into one of 5 May.
    if (qAbs(dragged.Start.daysTo(target.Start)) > 1)
        return {MergeCheck::Refused, QStringLiteral("You can't merge meets that are more than one day apart.")};
    return {MergeCheck::Ask,
            QStringLiteral("Operation is not reversible!  Backup is recommended first.\r\r"
                           "Merge all Meet info, events, results and entries for : \r") +
                dragMeetText(dragged) + QStringLiteral("\rinto : \r") + dragMeetText(target) + QLatin1Char('?')};
}

Outcome MergeMeets(Session& s, db::Database& database, Prompt& prompt, const MeetRow& dragged, const MeetRow& target, qint32* current) {
    const MergeCheck check = checkMerge(dragged, target);
    if (check.kind == MergeCheck::Nothing) return Outcome::declined();
    if (check.kind == MergeCheck::Refused) return Outcome::refused(check.text);
    // The second button is the default, so pressing Enter does not start a merge that can't be
    // undone.
    if (prompt.msgBox(check.text, mb::YesNo | mb::DefaultButton2, kAppTitle) != MsgResult::Yes)
        return Outcome::declined();
    if (!results::MergeMeet(s, database, dragged.Meet, target.Meet))
        return Outcome::refused(QStringLiteral("Merge Failed."));
    // The current meet moves to the target after a successful merge and stays as it was otherwise.
    // Callers that don't track one pass null.
    if (current) *current = target.Meet;
    return Outcome::success();
}

} // namespace kvr::meets
