/*
 * Replaces one meet's numbered events with those of another, for entry events, result events or
 * both, optionally bringing the entries along. Control runs in two phases: refusals and overwrite
 * questions come first and write nothing, then one guarded transaction deletes and inserts. The
 * flags entryEvents and both steer both phases and may change once, when a "Both" request finds no
 * entry events in the source and falls back to result events. Result events of a "Both" copy are
 * taken from the entry events just written, not read from the source meet.
 */
#include "core/meets/CopyEvents.h"

#include "core/app/basErrors.h"
#include "core/meets/Events.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

namespace {

// Appends LIMIT 1 itself, so the SQL passed in must not carry its own. A null scalar is read as
// "no row", which is why callers select the constant 1 and not a column that may be null.
bool any(db::Database& database, const QString& sql, const db::Params& params) {
    return !database.scalar(sql + QStringLiteral(" LIMIT 1"), params).isNull();
}

// The source meet's events of the chosen kinds, by key (unnumbered ones are skipped by the copy).
QList<EventRow> sourceEvents(db::Database& database, bool entryEvents, qint32 source, int kinds) {
    // With kinds 0 neither line applies, so the filter keeps its default kind.
    EventFilter filter;
    if (kinds == 1) filter.kind = QStringLiteral("I");
    if (kinds == 2) filter.kind = QStringLiteral("R");
    return GetEvents(database, !entryEvents, source, filter, QStringLiteral("MtEv,MtEvX"));
}

} // namespace

CopyEventsResult CopyEvents(db::Database& database, Prompt& prompt, qint32 current, qint32 source,
                            const CopyEventsOptions& options) {
    CopyEventsResult result;
    // Returns a copy of result with ok still false, so a caller tells a refusal from a declined
    // question by the non-empty message.
    auto refuse = [&](const char* text) {
        result.message = QString::fromLatin1(text);
        return result;
    };
    if (source == current) return refuse("You are trying to copy events from the current meet to itself.");

    bool entryEvents = options.events != 1;
    bool both = options.events == 2;
    QList<EventRow> rows;
    if (entryEvents) {
        // Tested before the source is read, so a "Both" request is refused for existing entries
        // even where it would have fallen back to result events.
        if (any(database, QStringLiteral("SELECT 1 FROM ENTRY WHERE Meet = ?"), {current}))
            return refuse("This meet already has entries.  You can't copy new events.");
        rows = sourceEvents(database, true, source, options.kinds);
        if (rows.isEmpty()) {
            if (!both) return refuse("You selected meet does not have any Events defined.");
            prompt.msgBox(QStringLiteral("No Entry Events found.  Will try to copy Result Events."), mb::OKOnly, kAppTitle);
            // Clearing both flags turns the rest of the run into a plain copy of result events:
            // the block below reloads rows from the source's result events, and includeEntries no
            // longer has an effect.
            entryEvents = both = false;
        }
    }
    // Result events are written by a copy of result events and by "Both".
    const bool resultEvents = !entryEvents || both;
    // Must follow the fallback above, since resultEvents depends on the flags it may change.
    if (resultEvents && any(database, QStringLiteral("SELECT 1 FROM RESULT WHERE Meet = ?"), {current}))
        return refuse("This meet already has results.  You can't copy new events.");
    if (!entryEvents) {
        rows = sourceEvents(database, false, source, options.kinds);
        if (rows.isEmpty()) return refuse("You selected meet does not have any Events defined.");
    }
    // A "Both" copy can ask twice, once for each table. Declining either question returns before
    // anything is deleted, with ok false and an empty message.
    if (entryEvents && HasEntryEvents(database, current) &&
        !askYesNo(prompt,
                  QStringLiteral("There are already Entry Events for this Meet.\r\nDo you want to overwrite the existing events?"),
                  QStringLiteral("Overwrite Exiting Entry Events")))
        return result;
    if (resultEvents && HasResultEvents(database, current) &&
        !askYesNo(prompt,
                  QStringLiteral("There are already Result Events for this Meet.\r\n"
                                 "Do you want to overwrite the existing Result events?"),
                  QStringLiteral("Overwrite Exiting Events")))
        return result;

    const bool copied = basErrors::guarded(
        QStringLiteral("frmCopyEvents.CopyEvents"),
        [&] {
            db::Transaction transaction(database);
            const QString table = eventTable(!entryEvents);
            // For entry events, the earlier check has shown that the current meet has no entries,
            // so no ENTRY row of this meet is left pointing at a deleted event.
            database.execute(QStringLiteral("DELETE FROM %1 WHERE Meet = ?").arg(table), {current});
            if (both) database.execute(QStringLiteral("DELETE FROM MTEVENT WHERE Meet = ?"), {current});
            int events = 0, entries = 0;
            for (const EventRow& e : rows) {
                if (e.MtEv == 0) continue; // unnumbered events are neither copied nor counted
                // An empty MtEvX is stored as NULL, which is why the lookup below wraps the column
                // in COALESCE.
                database.execute(QStringLiteral("INSERT INTO %1 (Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(table),
                                 {current, e.MtEv, e.MtEvX.isEmpty() ? QVariant() : QVariant(e.MtEvX), e.Lo_Hi, e.Course,
                                  e.Distance, e.Stroke, e.Sex, e.I_R});
                ++events;
                if (entryEvents && options.includeEntries) {
                    // The new event has its own MtEvent key, read back by meet, number and suffix.
                    // Entries need it because they refer to an event by key, and e.MtEvent is the
                    // key in the source meet.
                    const qint32 newKey =
                        database
                            .scalar(QStringLiteral("SELECT MtEvent FROM MTEVENTE WHERE Meet = ? AND MtEv = ?"
                                                   " AND COALESCE(MtEvX, '') = ?"),
                                    {current, e.MtEv, e.MtEvX})
                            .toInt();
                    // Adds up the value returned by execute, giving the entries total over all
                    // copied events.
                    entries += database.execute(
                        QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, I_R, Course, Score, Ex, MtEvent, Misc)"
                                       " SELECT ?, Athlete, I_R, Course, Score, Ex, ?, Misc FROM ENTRY"
                                       " WHERE Meet = ? AND MtEvent = ? ORDER BY Entry"),
                        {current, newKey, source, e.MtEvent});
                }
            }
            if (entryEvents) {
                result.entryEventsCopied = events;
                result.entriesCopied = entries;
            } else {
                result.resultEventsCopied = events;
            }
            if (both) {
                // Counts the rows that the INSERT below selects, using the same condition, so the
                // two must be changed together.
                result.resultEventsCopied = database.scalar(QStringLiteral("SELECT COUNT(*) FROM MTEVENTE WHERE MtEv > 0"
                                                                           " AND Meet = ?"),
                                                            {current})
                                                .toInt();
                // Reads MTEVENTE for the current meet, so it has to run after the loop has filled
                // that table and inside the same transaction.
                database.execute(
                    QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                   " SELECT Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R FROM MTEVENTE"
                                   " WHERE MtEv > 0 AND Meet = ? ORDER BY MtEvent"),
                    {current});
            }
            transaction.commit();
            return true;
        },
        [] { return false; });
    if (!copied) {
        // The counts are set before the commit, so a failure there could leave them filled in. The
        // reset puts them back to -1 for the caller.
        result = {};
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace kvr::meets
