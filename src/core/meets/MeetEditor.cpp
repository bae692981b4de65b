/*
 * Loads a meet into an editable record, fills in its dates and saves it with everything that
 * depends on it. A new record takes its age-up rule from GetDefaults, and applyDateRules uses that
 * rule to fill empty date boxes. SaveMeet first asks about a course change, then checks the
 * fields, and writes to the database once all of that has passed. Its single transaction covers
 * the meet row, one calendar row per day and, after a confirmed course change, the results, events
 * and places. Default events for a first meet are loaded after that transaction has ended.
 */
#include "core/meets/MeetEditor.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/meets/DefaultEvents.h"
#include "core/meets/Events.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QDateTime>
#include <QLocale>

namespace kvr::meets {

// The first letter is the pool course; a second letter "O" restricts the rule to times swum in
// that course. SaveMeet keeps two characters of the code for the meet but uses the course letter
// alone for results and events.
QList<QPair<QString, QString>> courseRuleChoices() {
    return {{QStringLiteral("Y"), QStringLiteral("convert all best times to Yards")},
            {QStringLiteral("YO"), QStringLiteral("use best Yard times only")},
            {QStringLiteral("S"), QStringLiteral("convert all best times to SC Meters")},
            {QStringLiteral("SO"), QStringLiteral("use best SC Meter times only")},
            {QStringLiteral("L"), QStringLiteral("convert all best times to LC Meters")},
            {QStringLiteral("LO"), QStringLiteral("use best LC Meter times only")}};
}

// The value indexes follow the order of the SELECT list, so a new column belongs at its end. End
// is quoted because it is an SQL keyword.
std::optional<MeetRecord> loadMeet(db::Database& database, qint32 meet) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Meet, MName, Course, Type, Location, Remarks, Start, \"End\", AgeUp, Since FROM MEET"
                       " WHERE Meet = ?"),
        {meet});
    if (rows.recordCount() == 0) return std::nullopt;
    rows.moveFirst();
    MeetRecord r;
    r.Meet = rows.value(0).toInt();
    r.MName = rows.value(1).toString();
    r.Course = rows.value(2).toString().trimmed();
    r.Type = rows.value(3).toString().trimmed();
    r.Location = rows.value(4).toString();
    r.Remarks = rows.value(5).toString();
    r.Start = dateOf(rows.value(6));
    r.End = dateOf(rows.value(7));
    r.AgeUp = dateOf(rows.value(8));
    r.Since = dateOf(rows.value(9));
    // The since box has no column of its own: a stored date means that it is ticked. SaveMeet
    // writes null when it is not, so the state survives saving and loading.
    r.useSince = r.Since.isValid();
    return r;
}

AgeUpDefaults GetDefaults(db::Database& database) {
    AgeUpDefaults d;
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT MtAgeUp, MtDate FROM OPTIONS"));
    // Without an OPTIONS row MtAgeUp stays -1, which matches neither rule 0 nor rule 1 in
    // applyDateRules, so no age-up date is derived.
    if (rows.recordCount() == 0) return d;
    rows.moveFirst();
    d.MtAgeUp = rows.value(0).toInt();
    if (d.MtAgeUp == 2) d.ageUp = dateOf(rows.value(1));
    return d;
}

// Fills empty boxes and leaves filled ones alone. Under rule 0, a start of 3 May puts 3 May into
// both an empty age-up and an empty end box. Under rule 1 the same start fills the end box, and
// the age-up date waits until the end box itself is changed. Other rules copy the start to an
// empty end and leave age-up untouched.
void applyDateRules(MeetRecord& r, int changed, int MtAgeUp) {
    if (changed == 0 && r.Start.isValid() && MtAgeUp == 0) {
        if (!r.AgeUp.isValid()) r.AgeUp = r.Start;
        if (!r.End.isValid()) r.End = r.Start;
    } else if (changed == 1 && r.End.isValid() && MtAgeUp == 1) {
        if (!r.AgeUp.isValid()) r.AgeUp = r.End;
    } else if (changed == 0) {
        if (!r.End.isValid()) r.End = r.Start;
    }
}

QString courseChangeQuestion(const QString& oldLetter, const QString& newLetter) {
    QString text = QStringLiteral("You have changed this meet's Course.\r");
    // The distance warning is added when yards are on either side of the change. Between "S" and
    // "L" both pools are in meters, so a 400 stays a 400.
    if (oldLetter == u"Y" || newLetter == u"Y")
        text += QStringLiteral("This can result is some events having incorrect distances."
                               "  For example, a 500 Yard result would become 500 Meters.\r");
    return text + QStringLiteral("Saving this change will edit all the results already on file for this meet.\r"
                                 "Do you still want to save this change?");
}

// A result with saved false and no message means that the user declined the course question or
// that the write failed; a failed check carries a message. Callers must test saved, not the
// message alone.
MeetSaveResult SaveMeet(db::Database& database, const Session& session, Prompt& prompt, const MeetDayTimes& days, qint32 editMeet,
                        const MeetRecord& input, const QDate& today) {
    MeetSaveResult result;
    const bool forEdit = editMeet != 0;
    const QString name = input.MName.trimmed();
    const QString course = input.Course.trimmed().left(2);
    const QString newLetter = courseLetter(course);

    // The course question comes first; its rewrite of the results waits for the save.
    bool rewriteCourse = false;
    QString oldLetter;
    // An empty course skips the question, because the check further down refuses it anyway.
    if (forEdit && !course.isEmpty()) {
        const QVariant stored = database.scalar(QStringLiteral("SELECT Course FROM MEET WHERE Meet = ?"), {editMeet});
        oldLetter = courseLetter(stored.toString());
        // Letters are compared, not whole rules, so going from "Y" to "YO" asks nothing and
        // rewrites no results.
        if (oldLetter != newLetter && MeetHasResults(database, editMeet)) {
            if (!askYesNo(prompt, courseChangeQuestion(oldLetter, newLetter), kAppTitle)) return result;
            rewriteCourse = true;
        }
    }

    auto refuse = [&](const QString& text, MeetSaveResult::Focus focus) {
        result.message = text;
        result.focus = focus;
        return result;
    };
    if (name.isEmpty()) return refuse(QStringLiteral("Meet Name is required."), MeetSaveResult::Name);
    if (course.isEmpty()) return refuse(QStringLiteral("Please select a course"), MeetSaveResult::Course);
    // Used where the content of a date box is at fault, so that the window also explains how dates
    // are typed. A start box left empty goes through plain refuse below.
    auto refuseDate = [&](const QString& text, MeetSaveResult::Focus focus) {
        result.dateForm = true;
        return refuse(text, focus);
    };
    // Unreadable text is tested before a missing date, so a mistyped start is reported as invalid
    // rather than as required.
    if (input.noDate[0]) return refuseDate(QStringLiteral("Invalid Start Date"), MeetSaveResult::Start);
    if (!input.Start.isValid()) return refuse(QStringLiteral("Start Date is required."), MeetSaveResult::Start);
    // An end date before the start is stored as typed; the meet then has its start day alone.
    if (input.noDate[1]) return refuseDate(QStringLiteral("Invalid End Date"), MeetSaveResult::End);
    if (input.noDate[2]) return refuseDate(QStringLiteral("Invalid Age-up Date"), MeetSaveResult::AgeUp);
    // The since box counts when it is ticked, and it must then hold a date; unticked, even
    // unreadable text in it is ignored.
    if (input.useSince && (input.noDate[3] || !input.Since.isValid()))
        return refuseDate(QStringLiteral("Invalid Since Date"), MeetSaveResult::Since);

    // The goals meets are no meets of the user's: the first meet the user adds is offered the defaults.
    const bool firstMeet =
        !database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM MEET WHERE COALESCE(Type, '') <> 'G')")).toBool();
    // Name and start date together identify a meet. An edited meet finds itself here, so its own
    // key is let through. The lookup of a new meet's key after the insert relies on this check.
    const QVariant same = database.scalar(QStringLiteral("SELECT Meet FROM MEET WHERE MName = ? AND Start = ?"),
                                          {name, input.Start});
    if (!same.isNull() && (!forEdit || same.toInt() != editMeet))
        return refuse(QStringLiteral("There is already a meet named '") + name + QStringLiteral(" with a start date of ") +
                          dates::boxText(input.Start) +
                          QStringLiteral("\rDuplicates are not allowed so please change the meet name or start date."),
                      MeetSaveResult::None);

    // Turns an empty date into null, which loadMeet reads back as an empty box.
    auto optionalDate = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    const bool ok = basErrors::guarded(
        QStringLiteral("frmMeetMaint.SaveMeet"),
        [&] {
            db::Transaction transaction(database);
            // The order must match the column lists of both the UPDATE and the INSERT below; the
            // UPDATE adds the meet key as its last parameter.
            const db::Params values{course,
                                    input.Type.trimmed(),
                                    input.Location,
                                    name,
                                    input.Remarks,
                                    input.Start,
                                    optionalDate(input.End),
                                    optionalDate(input.AgeUp),
                                    input.useSince ? optionalDate(input.Since) : QVariant()};
            qint32 meet = editMeet;
            // The name the meet's calendar rows were written with, for renaming those the user left alone.
            const QString oldName =
                forEdit ? database.scalar(QStringLiteral("SELECT MName FROM MEET WHERE Meet = ?"), {editMeet}).toString()
                        : QString();
            if (forEdit) {
                db::Params p = values;
                p << editMeet;
                database.execute(QStringLiteral("UPDATE MEET SET Course = ?, Type = ?, Location = ?, MName = ?, Remarks = ?,"
                                                " Start = ?, \"End\" = ?, AgeUp = ?, Since = ? WHERE Meet = ?"),
                                 p);
            } else {
                database.execute(QStringLiteral("INSERT INTO MEET (Course, Type, Location, MName, Remarks, Start, \"End\","
                                                " AgeUp, Since) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 values);
                meet = database.scalar(QStringLiteral("SELECT Meet FROM MEET WHERE MName = ? AND Start = ?"),
                                       {name, input.Start})
                           .toInt();
            }
            // One calendar row per day of the meet. Rows of days the meet still has keep the times and
            // comments the user gave them; days it lost go, days it gained get a row at the default times.
            const QDate last = (input.End.isValid() && input.End > input.Start) ? input.End : input.Start;
            if (forEdit) {
                // For rows of type 2 the Athlete column holds the meet key. The upper limit is the
                // day after the last one, exclusive, so a row dated on the last day with a time of
                // day is kept.
                database.execute(QStringLiteral("DELETE FROM tblEvents WHERE Type = 2 AND Athlete = ?"
                                                " AND (\"DATE\" < ? OR \"DATE\" >= ?)"),
                                 {meet, input.Start, last.addDays(1)});
                database.execute(QStringLiteral("UPDATE tblEvents SET Comment = ? WHERE Type = 2 AND Athlete = ? AND Comment = ?"),
                                 {input.MName, meet, oldName});
            }
            // Start and end times are stored as date-times on this one fixed day; the meet day
            // itself is in the DATE column.
            const QDate zero(1899, 12, 30);
            for (QDate day = input.Start; day <= last; day = day.addDays(1)) {
                // An edited meet skips the days that already have a row, which keeps a second save
                // from doubling them. A new meet can't have any, so the query is not run.
                if (forEdit && !database
                                     .scalar(QStringLiteral("SELECT ID FROM tblEvents WHERE Type = 2 AND Athlete = ?"
                                                            " AND \"DATE\" >= ? AND \"DATE\" < ?"),
                                             {meet, day, day.addDays(1)})
                                     .isNull())
                    continue;
                database.execute(QStringLiteral("INSERT INTO tblEvents (Athlete, \"DATE\", Type, StartTime, EndTime, Comment)"
                                                " VALUES (?, ?, 2, ?, ?, ?)"),
                                 {meet, day, days.start.isValid() ? QVariant(QDateTime(zero, days.start)) : QVariant(),
                                  days.end.isValid() ? QVariant(QDateTime(zero, days.end)) : QVariant(),
                                  input.MName});
            }
            if (rewriteCourse) {
                // Results and events follow the meet's new pool; places are per course.
                database.execute(QStringLiteral("UPDATE RESULT SET Course = ? WHERE Meet = ?"), {newLetter, meet});
                database.execute(QStringLiteral("UPDATE MTEVENT SET Course = ? WHERE Meet = ?"), {newLetter, meet});
                database.execute(QStringLiteral("UPDATE MTEVENTE SET Course = ? WHERE Meet = ?"), {newLetter, meet});
                // Runs after the RESULT update, since the ranking has to see the swims in their
                // new course. Each swimmer is ranked once, however many swims they have in the
                // meet.
                db::RowSet swimmers = database.openRowSet(
                    QStringLiteral("SELECT DISTINCT Athlete FROM RESULT WHERE Meet = ? AND Athlete IS NOT NULL"), {meet});
                for (swimmers.moveFirst(); !swimmers.eof(); swimmers.moveNext())
                    results::rankSwimmer(database, swimmers.value(0).toInt(), session.gUseLeadOff);
            }
            transaction.commit();
            // Set after the commit, so a failed save leaves the key at 0.
            result.meet = meet;
            return true;
        },
        [] { return false; });
    if (!ok) return result;
    result.saved = true;
    if (!forEdit && firstMeet) {
        result.firstMeet = true;
        const QDate last = (input.End.isValid() && input.End > input.Start) ? input.End : input.Start;
        // The flag is true from the day after the last meet day: a meet that ended on 4 June gives
        // 1 on 5 June, while one ending today gives 0 and counts as still to come.
        LoadDefaultEvents(database, prompt, result.meet, newLetter, last.daysTo(today) >= 1, false);
    }
    return result;
}

} // namespace kvr::meets
