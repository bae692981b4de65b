/*
 * Reads and changes the events of a meet, which are kept in two tables with the same columns; the
 * forResults flag picks one of them through eventTable. Rows leave the database by way of
 * eventColumns, which fixes the column order, and eventFromRow, which reads the values back by
 * position, so those two must change together. A header click leaves a sort string in EventSort,
 * and GetEvents turns it into an ORDER BY clause. The opening commands look at which events a meet
 * already has and then open a window, copy or load events, or hand back a message. Writes made
 * here run inside basErrors::guarded, whose last function supplies the answer after a failure.
 */
#include "core/meets/Events.h"

#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/meets/DefaultEvents.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::meets {

// A table name can't be a bound parameter, so callers join this text into their SQL. It is one of
// two literals whatever the caller passes.
QString eventTable(bool forResults) { return forResults ? QStringLiteral("MTEVENT") : QStringLiteral("MTEVENTE"); }

int distanceOfItem(int item) {
    // Index 0 is a filler, so a list position is its own index: item 3 gives 100 and item 10 gives
    // 1650.
    static const int distances[] = {0, 25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650};
    if (item >= 1 && item <= 10) return distances[item];
    // Item 11 becomes 9991, 12 becomes 9992 and 13 becomes 9993, the codes under which the boards
    // are stored as distances.
    if (item >= 11 && item <= 13) return item + 9980; // the diving boards
    return 0;
}

// The strings set here must use field names that eventOrder knows, because one unknown name there
// drops the whole order.
bool EventSort::clickHeader(int column) {
    switch (column) {
    case 0: order = QStringLiteral("MtEv,MtEvx"); break;
    case 2:
        // The flag flips before it is used, so the first click on this column sorts descending and
        // the second ascending. Clicks on other columns leave the flag alone, and a later return
        // to this column continues from its last direction.
        sexDescending = !sexDescending;
        order = sexDescending ? QStringLiteral("Sex Desc,MtEv,MtEvX") : QStringLiteral("Sex,MtEv,MtEvX");
        break;
    case 3: order = QStringLiteral("Distance,Stroke,MtEv,MtEvx"); break;
    case 4: order = QStringLiteral("Stroke,Distance,MtEv,MtEvx"); break;
    case 5: order = QStringLiteral("Lo_Hi,MtEv,MtEvx"); break;
    // Returning here skips the assignment to highlighted, so the marked column keeps matching the
    // order in force.
    default: return false;
    }
    highlighted = column;
    return true;
}

namespace {


// The ORDER BY of a known sort order (field names from a fixed list); else by number.
QString eventOrder(const QString& sortOrder) {
    // Sort text is joined into the SQL, not bound, so a field gets through only if it matches this
    // list, case ignored. "Sex Desc,MtEv,MtEvX" comes out as "Sex DESC, MtEv, COALESCE(MtEvX, ''),
    // MtEvent".
    static const QStringList fields{QStringLiteral("MtEv"), QStringLiteral("MtEvX"), QStringLiteral("Sex"),
                                    QStringLiteral("Distance"), QStringLiteral("Stroke"), QStringLiteral("Lo_Hi")};
    QStringList out;
    for (const QString& part : sortOrder.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        bool known = false;
        for (const QString& f : fields) known = known || f.compare(words.first(), Qt::CaseInsensitive) == 0;
        // One unknown field discards the whole requested order, including the parts already
        // accepted.
        if (!known) return QStringLiteral("MtEv, COALESCE(MtEvX, ''), MtEvent");
        const bool desc = words.size() > 1 && words[1].compare(QLatin1String("Desc"), Qt::CaseInsensitive) == 0;
        QString field = words.first();
        // A missing letter and an empty one must sort as equals; otherwise NULL and '' would form
        // two groups under the same number.
        if (field.compare(QLatin1String("MtEvX"), Qt::CaseInsensitive) == 0) field = QStringLiteral("COALESCE(MtEvX, '')");
        out << field + (desc ? QStringLiteral(" DESC") : QString());
    }
    // The key comes last as a tie-breaker, so events equal in the other fields keep a fixed order
    // from one load to the next.
    return out.join(QStringLiteral(", ")) + QStringLiteral(", MtEvent");
}

// Callers select the constant 1, so a null scalar can only mean that no row matched. The LIMIT is
// appended here, so the passed SQL must not end with one of its own.
bool any(db::Database& database, const QString& sql, const db::Params& params) {
    return !database.scalar(sql + QStringLiteral(" LIMIT 1"), params).isNull();
}

} // namespace

QList<EventRow> GetEvents(db::Database& database, bool forResults, qint32 meet, const EventFilter& filter,
                          const QString& sortOrder) {
    QString sql = QStringLiteral("SELECT ") + eventColumns() + QStringLiteral(" FROM ") + eventTable(forResults) +
                  QStringLiteral(" WHERE Meet = ?");
    // Parameters are bound by position. Each filter below adds its condition and its value in the
    // same step, which keeps the question marks and the list aligned.
    db::Params params{meet};
    if (!forResults) sql += QStringLiteral(" AND MtEv > 0");
    if (!filter.sex.isEmpty()) {
        sql += QStringLiteral(" AND Sex = ?");
        // Only the first letter is compared, so a filter of "Female" finds events stored as "F".
        params << filter.sex.left(1);
    }
    // Here 0 is a value to filter by and -1 means no filter, unlike stroke and distance, where 0
    // means no filter.
    if (filter.loHi >= 0) {
        sql += QStringLiteral(" AND Lo_Hi = ?");
        params << filter.loHi;
    }
    if (filter.stroke > 0) {
        sql += QStringLiteral(" AND Stroke = ?");
        params << filter.stroke;
    }
    if (!filter.kind.isEmpty()) {
        sql += QStringLiteral(" AND I_R = ?");
        params << filter.kind;
    }
    if (const int distance = distanceOfItem(filter.distanceItem); distance > 0) {
        sql += QStringLiteral(" AND Distance = ?");
        params << distance;
    }
    sql += QStringLiteral(" ORDER BY ") + eventOrder(sortOrder);
    QList<EventRow> out;
    db::RowSet rows = database.openRowSet(sql, params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << eventFromRow(rows);
    return out;
}

// The key alone selects the row; the meet isn't checked, so the caller must pass a key from the
// right table.
EventRow getEvent(db::Database& database, bool forResults, qint32 mtEvent) {
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT ") + eventColumns() + QStringLiteral(" FROM ") +
                                              eventTable(forResults) + QStringLiteral(" WHERE MtEvent = ?"),
                                          {mtEvent});
    if (rows.recordCount() == 0) return {};
    rows.moveFirst();
    return eventFromRow(rows);
}

QList<AgeGroupItem> LoadAgeGroups(db::Database& database, qint32 meet) {
    QList<AgeGroupItem> out;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT DISTINCT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND Lo_Hi IS NOT NULL ORDER BY Lo_Hi"), {meet});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int loHi = rows.value(0).toInt();
        // A stored 0 holds no age group; without this skip it would be listed as "00 & Under".
        if (loHi == 0) continue;
        // The two ages share one number, low times 100 plus high: 1112 splits into 11 and 12, and
        // 8 into 0 and 8. The padding below then gives the codes "1112" and "0008".
        const int low = loHi / 100, high = loHi % 100;
        const QString ll = QStringLiteral("%1").arg(low, 2, 10, QLatin1Char('0'));
        const QString hh = QStringLiteral("%1").arg(high, 2, 10, QLatin1Char('0'));
        QString text;
        // The open group, 99, also meets both of the next two conditions, so it has to be tested
        // first. After it, 10 reads "10 & Under", 1599 reads "15 & Over" and 1112 reads "11 - 12".
        if (low == 0 && high == 99) text = QStringLiteral("Open");
        else if (low == 0) text = hh + QStringLiteral(" & Under");
        else if (high == 99) text = ll + QStringLiteral(" & Over");
        else text = ll + QStringLiteral(" - ") + hh;
        out.append({loHi, ll + hh, text});
    }
    return out;
}

bool HasResultEvents(db::Database& database, qint32 meet) {
    return any(database, QStringLiteral("SELECT 1 FROM MTEVENT WHERE Meet = ?"), {meet});
}

// Rows of any number count here, including those numbered 0 or less that GetEvents leaves out of
// the entry list.
bool HasEntryEvents(db::Database& database, qint32 meet) {
    return any(database, QStringLiteral("SELECT 1 FROM MTEVENTE WHERE Meet = ?"), {meet});
}

bool MeetHasResults(db::Database& database, qint32 meet) {
    return any(database, QStringLiteral("SELECT 1 FROM RESULT WHERE Meet = ?"), {meet});
}

// The order of the tests decides: stored results win over everything, then entry events select the
// entry side, and result events count only when neither exists. A meet with nothing at all answers
// false.
bool IsForResults(db::Database& database, qint32 meet) {
    if (MeetHasResults(database, meet)) return true;
    if (HasEntryEvents(database, meet)) return false;
    return HasResultEvents(database, meet);
}

bool HasResultOrEntry(db::Database& database, bool forResults, qint32 meet, qint32 mtEvent) {
    return any(database,
               QStringLiteral("SELECT 1 FROM %1 WHERE Meet = ? AND MtEvent = ?")
                   .arg(forResults ? QStringLiteral("RESULT") : QStringLiteral("ENTRY")),
               {meet, mtEvent});
}

QString deleteEventQuestion(const EventRow& row) {
    return QStringLiteral("Remove Event for:\r\nEvent Number: ") + QString::number(row.MtEv) + row.MtEvX +
           QStringLiteral("\r\nSex: ") + row.Sex + QStringLiteral("\r\nAge Group: ") + QString::number(row.Lo_Hi) +
           QStringLiteral("\r\nEvent: ") + QString::number(row.Distance) + QLatin1Char(' ') +
           basUtil::StrokeText(row.Stroke, row.I_R) + QLatin1Char('?');
}

Outcome DeleteOneEvent(db::Database& database, Prompt& prompt, bool forResults, const EventRow& row) {
    // The link check runs before the question, so the user is never asked to confirm a deletion
    // that would then be refused.
    if (HasResultOrEntry(database, forResults, row.Meet, row.MtEvent))
        return Outcome::refused(QStringLiteral("That event has at least one ") +
                                (forResults ? QStringLiteral("Result") : QStringLiteral("Entry")) +
                                QStringLiteral(" linked to it.  Can't delete."));
    if (!askYesNo(prompt, deleteEventQuestion(row), QStringLiteral("Remove Event"), true)) return Outcome::declined();
    const bool ok = basErrors::guarded(
        QStringLiteral("frmEvent.DeleteOneEvent"),
        [&] {
            database.execute(QStringLiteral("DELETE FROM %1 WHERE MtEvent = ?").arg(eventTable(forResults)), {row.MtEvent});
            return true;
        },
        [] { return false; });
    // A failed delete gives the caller the same outcome as a No to the question.
    return ok ? Outcome::success() : Outcome::declined();
}

Outcome canEditEvent(db::Database& database, bool forResults, const EventRow& row) {
    // Entry events and strokes 6 and 7 pass without a query, because the conditions are tested
    // from left to right.
    if (forResults && row.Stroke != 6 && row.Stroke != 7 &&
        any(database, QStringLiteral("SELECT 1 FROM RESULT WHERE MtEvent = ?"), {row.MtEvent}))
        return Outcome::refused(QStringLiteral("This event has at least one Result linked to it so it can't be changed.\r\r"
                                               "Changes are allowed only for Diving Events to change between 6 and 11 dives."));
    return Outcome::success();
}

QString eventsCaption(const QDate& start, const QString& name, const QString& course) {
    const QString letter = courseLetter(course);
    // An unrecognised course letter leaves the word empty, and the caption then ends after the
    // dash.
    QString word;
    if (letter == u"Y") word = QStringLiteral("Yards");
    else if (letter == u"L") word = QStringLiteral("LC Meters");
    else if (letter == u"S") word = QStringLiteral("SC Meters");
    return dates::numericText(start) + QLatin1Char(' ') + name + QStringLiteral("  - ") + word;
}

bool offerCopyToResults(db::Database& database, bool forResults, qint32 meet) {
    return forResults && HasEntryEvents(database, meet) && !HasResultEvents(database, meet);
}

QString copyToResultsQuestion() {
    return QStringLiteral("There are no Result Events defined for this Meet.\r\n"
                          "Do you want to copy the Entry Events for use with Results?");
}

qint32 CopyEntryEventsToResults(db::Database& database, qint32 meet) {
    return basErrors::guarded(
        QStringLiteral("basUtil.CopyEntryEventsToResults"),
        [&] {
            // The count and the copy share this fragment, so both work from the same entry rows.
            // The table has no alias because the NOT EXISTS part below refers to it by its full
            // name.
            const QString numbered = QStringLiteral("FROM MTEVENTE WHERE MtEv > 0 AND Meet = ?");
            const qint32 n = database.scalar(QStringLiteral("SELECT COUNT(*) ") + numbered, {meet}).toInt();
            // With nothing to copy, the function leaves before a transaction is opened.
            if (n == 0) return qint32(0);
            db::Transaction transaction(database);
            // A number and letter the result events already hold is not copied twice.
            database.execute(
                QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                               " SELECT Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R ") +
                    numbered +
                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MTEVENT r WHERE r.Meet = MTEVENTE.Meet"
                                   " AND r.MtEv = MTEVENTE.MtEv AND COALESCE(r.MtEvX, '') = COALESCE(MTEVENTE.MtEvX, ''))"
                                   " ORDER BY MtEvent"),
                {meet});
            // The inserted rows take effect together here; an error before this point leaves no
            // partial copy. The returned count was taken beforehand and therefore includes entry
            // events skipped as already present.
            transaction.commit();
            return n;
        },
        [] { return qint32(0); });
}

// A meet starting today has a difference of 0 and still counts as an entry meet; from the next day
// the difference is 1 and results are shown. An invalid date answers false.
bool eventsForResults(const QDate& start, const QDate& today) { return start.isValid() && start.daysTo(today) > 0; }

namespace {
// The argument completes the sentence and must bring its own full stop, as in "do entries."
QString noEventsMessage(const QString& what) {
    return QStringLiteral("No events have been setup yet for this meet.\r\n"
                          "You must have at least one event defined before you can ") +
           what + QStringLiteral("\r\rSelect Events from the menu to add Events for this meet.");
}
} // namespace

Outcome OpenEntries(db::Database& database, Prompt& prompt, qint32 meet, const QString& course) {
    if (HasEntryEvents(database, meet)) return Outcome::success();
    // Defaults are tried only for a meet without entry events, so existing ones are not mixed with
    // them.
    if (LoadDefaultEvents(database, prompt, meet, courseLetter(course), false, false)) return Outcome::success();
    return Outcome::refused(noEventsMessage(QStringLiteral("do entries.")));
}

ResultsOpen OpenResults(db::Database& database, Prompt& prompt, qint32 meet, const QString& course) {
    ResultsOpen out;
    // Window and meet are set together here. Paths that return the plain value leave the window at
    // None, which tells the caller to open nothing.
    auto open = [&](ResultsOpen::Window w) {
        out.window = w;
        out.currentMeet = meet; // the results are written under the meet the list shows
        return out;
    };
    if (HasResultEvents(database, meet)) return open(ResultsOpen::Results);
    if (HasEntryEvents(database, meet)) {
        const MsgResult answer = prompt.msgBox(
            QStringLiteral("No Result events have been setup yet for this meet.\r"
                           "You must have at least one event defined before you can enter Results.\r\r"
                           "There are already events setup for Entries.  Do you want to copy them over?\r"
                           "Selecting 'No' will send you to the Events form to add events."),
            mb::YesNoCancel | mb::Question, kAppTitle);
        // Cancel ends with neither a window nor a message.
        if (answer == MsgResult::Cancel) return out;
        if (answer == MsgResult::No) return open(ResultsOpen::EventsForResults);
        // This copy selects by stroke and distance, not by event number as
        // CopyEntryEventsToResults does. It needs no duplicate test because it is reached only
        // when the meet has no result events.
        const bool copied = basErrors::guarded(
            QStringLiteral("frmMeets.CopyEntryEventsToResults"),
            [&] {
                db::Transaction transaction(database);
                database.execute(
                    QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                   " SELECT Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R FROM MTEVENTE"
                                   " WHERE Meet = ? AND Stroke > 0 AND Distance > 0 ORDER BY MtEvent"),
                    {meet});
                transaction.commit();
                return true;
            },
            [] { return false; });
        if (!copied) return out;
        return open(ResultsOpen::Results);
    }
    // Reached only when the meet has neither kind of event.
    if (LoadDefaultEvents(database, prompt, meet, courseLetter(course), true, false)) return open(ResultsOpen::Results);
    out.message = noEventsMessage(QStringLiteral("enter Results."));
    return out;
}

QString eventColumns(const QString& alias) {
    // The order is a contract with eventFromRow, which reads positions 0 to 9. Queries that need
    // more columns must add them after these.
    static const char* const columns[] = {"MtEvent", "Meet", "MtEv", "MtEvX", "Lo_Hi",
                                          "Course", "Distance", "Stroke", "Sex", "I_R"};
    QStringList list;
    for (const char* c : columns) list << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QLatin1String(c);
    return list.join(QStringLiteral(", "));
}

EventRow eventFromRow(const db::RowSet& rows) {
    EventRow e;
    e.MtEvent = rows.value(0).toInt();
    e.Meet = rows.value(1).toInt();
    e.MtEv = rows.value(2).toInt();
    // The letter is trimmed so that stored blanks don't show up in number texts or comparisons; a
    // NULL reads as an empty string.
    e.MtEvX = rows.value(3).toString().trimmed();
    e.Lo_Hi = rows.value(4).toInt();
    e.Course = rows.value(5).toString();
    e.Distance = rows.value(6).toInt();
    e.Stroke = rows.value(7).toInt();
    e.Sex = rows.value(8).toString();
    e.I_R = rows.value(9).toString();
    return e;
}

} // namespace kvr::meets
