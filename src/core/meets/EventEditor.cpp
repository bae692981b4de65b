/*
 * Checks, describes and stores the events of a meet, in the results table or the entries table as
 * chosen by forResults. The caption lists turn option indexes into text, and strGetEvent uses them
 * to name an event in messages. checkNumberBox tests the number alone, while SaveEvent tests the
 * whole input again, asks about duplicates and lost entries, and only then writes in one
 * transaction. loadEventInput goes the other way and turns a stored row into editor input. Number
 * and letter together identify an event within its meet, and both paths refuse a pair that another
 * event holds.
 */
#include "core/meets/EventEditor.h"

#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

// The position in this list is the ageOption value, 0 to 23, so the order must not change: index
// 11, "Other", is tested by number elsewhere in this file. The doubled ampersands show as one in a
// Qt caption; StripAmpersand undoes them for plain text.
QStringList ageOptionCaptions() {
    return {"6 && Under", "8 && Under", "10 && Under", "15 && Over", "Open/Senior", "7 - 8", "9 - 10", "11 - 12",
            "13 - 14",    "15 - 16",    "17 - 18",     "Other",      "8-8",         "9-9",   "10-10",  "11-11",
            "12-12",      "13-13",      "14-14",       "15-15",      "16-16",       "17-17", "18-18",  "15 - 18"};
}

QStringList distanceOptionCaptions() {
    return {"25", "50", "100", "200", "400", "500", "800", "1000", "1500", "1650", "Other"};
}

// Indexed directly by the stroke number, so 1 reads "Free" and 5 "Medley"; stroke 0 has an empty
// caption.
QStringList strokeOptionCaptions() { return {"", "Free", "Back", "Breast", "Fly", "Medley"}; }

QStringList sexOptionCaptions() { return {"Male", "Female", "Mixed"}; }

// Returns the next free number, not the highest: with 12 as the largest stored number the result
// is 13, and a meet without events gives 1.
int GetHighestMtEv(db::Database& database, bool forResults, qint32 meet) {
    return database.scalar(QStringLiteral("SELECT COALESCE(MAX(MtEv), 0) FROM %1 WHERE Meet = ?").arg(eventTable(forResults)),
                           {meet})
               .toInt() +
           1;
}

// Splits "12A" into 12 and "A". Only a capital letter is recognised, so callers upper-case the
// text first. A lone letter, a letter in front or a space inside makes it fail with number 0.
bool ValidEvent(const QString& typed, int& number, QString& letter) {
    number = 0;
    letter.clear();
    QString text = typed.trimmed();
    if (!text.isEmpty() && text.back() >= QLatin1Char('A') && text.back() <= QLatin1Char('Z')) {
        letter = text.back();
        text.chop(1);
    }
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    number = text.toInt(&ok);
    if (!ok) number = 100000; // out of every range
    return true;
}

// Replaces only the first doubled ampersand, which is enough for captions that hold at most one.
QString StripAmpersand(const QString& text) {
    const int at = text.indexOf(QLatin1String("&&"));
    return at < 0 ? text : text.left(at) + QLatin1Char('&') + text.mid(at + 2);
}

QString strGetEvent(int distance, int stroke, int loHi, const QString& sex, const QString&) {
    // Undoes the low * 100 + high packing: 1112 gives 11 and 12, and 99 gives 0 and 99.
    const int low = loHi / 100, high = loHi % 100;
    const int option = basUtil::AgeGroupIndex(low, high);
    // Option 11 has no caption that names its ages, so the text is made from the numbers.
    // QList::value gives an empty string for an index outside the list, so an odd stored value
    // shortens the text rather than stopping the program.
    QString text = option == 11 ? basUtil::AgeRangeText(low, high) : StripAmpersand(ageOptionCaptions().value(option));
    if (sex == u"F") text += QStringLiteral(" Female");
    else if (sex == u"M") text += QStringLiteral(" Male");
    else if (sex == u"X") text += QStringLiteral(" Mixed");
    text += QLatin1Char(' ') + distanceOptionCaptions().value(basUtil::DistanceIndex(distance));
    text += QLatin1Char(' ') + strokeOptionCaptions().value(stroke);
    return text;
}

Outcome GoodEventNumber(const QList<EventRow>& listed, int number, const QString& letter, qint32 editing) {
    for (const EventRow& e : listed) {
        // Letters are compared without regard to case, and a Null letter equals an empty one, so
        // "12a" and "12A" clash while "12" and "12A" do not.
        if (e.MtEv != number || e.MtEvX.compare(letter, Qt::CaseInsensitive) != 0) continue;
        // An event may keep its own number while it is edited; editing is 0 for a new event, which
        // skips this exception.
        if (editing != 0 && e.MtEvent == editing) return Outcome::success();
        return Outcome::refused(QStringLiteral("Event Number: ") + QString::number(e.MtEv) + e.MtEvX +
                                QStringLiteral(" already exists for:\r\n") +
                                strGetEvent(e.Distance, e.Stroke, e.Lo_Hi, e.Sex, e.I_R));
    }
    return Outcome::success();
}

// The checks run from empty box to form, range and duplicates, so the user sees the most basic
// problem first. "12a" is accepted because of the upper-casing, and "1000" passes the form check
// but fails the range.
Outcome checkNumberBox(const QString& text, const QList<EventRow>& listed, qint32 editing) {
    if (text.trimmed().isEmpty()) return Outcome::refused(QStringLiteral("Event number required !"));
    int number = 0;
    QString letter;
    if (!ValidEvent(text.toUpper(), number, letter))
        return Outcome::refused(QStringLiteral("Invalid event number !\r3 digits and one alpha character permitted."));
    if (number < 1 || number > 999) return Outcome::refused(QStringLiteral("Event number range is 1 to 999 !"));
    return GoodEventNumber(listed, number, letter, editing);
}

bool GoodAgeGroup(const EventInput& input, int& low, int& high) {
    if (input.ageOption < 0 || input.ageOption > 23) return false;
    if (input.ageOption == 11) {
        // One filled box is enough, and a blank one reads as 0: an empty low with 12 as high means
        // 0 to 12. With 11 as low and an empty high the range becomes 11 to 0, which EventOK then
        // refuses.
        if (input.lowText.trimmed().isEmpty() && input.highText.trimmed().isEmpty()) return false;
        low = input.lowText.trimmed().toInt();
        high = input.highText.trimmed().toInt();
        return true;
    }
    basUtil::EnableAgeControls(input.ageOption, low, high);
    return true;
}

// Returns the first problem found, so the order of the tests decides which message appears. Equal
// ages pass, as "8-8" needs.
Outcome EventOK(const EventInput& input) {
    int number = 0;
    QString letter;
    // The result can be ignored here because malformed text leaves number at 0, which the first
    // test below refuses.
    ValidEvent(input.numberText.toUpper(), number, letter);
    int low = 0, high = 99;
    if (number == 0) return Outcome::refused(QStringLiteral("Event Number must be greater than 0"));
    if (!GoodAgeGroup(input, low, high)) return Outcome::refused(QStringLiteral("Please set the age range."));
    if (input.distance == 0) return Outcome::refused(QStringLiteral("Please select a Distance for the event."));
    // Only -1 means that no stroke was chosen; stroke 0 is accepted.
    if (input.stroke == -1) return Outcome::refused(QStringLiteral("Please select a Stroke for the event."));
    if (input.sex.isEmpty()) return Outcome::refused(QStringLiteral("Please select a sex for the event."));
    if (low > high) return Outcome::refused(QStringLiteral("High Age must be greater than Low Age."));
    return Outcome::success();
}

// Refusals and questions all come before the transaction, so any early return leaves the database
// as it was. saved becomes true only after the commit.
SaveEventResult SaveEvent(db::Database& database, Prompt& prompt, bool forResults, qint32 meet,
                          const QString& meetCourse, const QList<EventRow>& listed, qint32 editing,
                          const EventInput& input) {
    SaveEventResult result;
    const QString table = eventTable(forResults);
    // Reads the next number at the moment of returning, so after an insert it already counts the
    // new event. The plain returns, for a malformed number or a declined question, leave
    // nextNumber unset.
    auto next = [&] {
        result.nextNumber = GetHighestMtEv(database, forResults, meet);
        return result;
    };
    int number = 0;
    QString letter;
    if (!ValidEvent(input.numberText.toUpper(), number, letter)) {
        result.message = QStringLiteral("Bad Event Number");
        return result;
    }
    if (const Outcome ok = EventOK(input); !ok.ok) {
        result.message = ok.message;
        return next();
    }
    // The number box's checks may never have run (Enter saves at once): the range and a number
    // and letter another stored event of the meet holds are refused here. No letter is one form,
    // whether stored Null or empty.
    if (number < 1 || number > 999) {
        result.message = QStringLiteral("Event number range is 1 to 999 !");
        return next();
    }
    // Asks the table rather than `listed`, which may be out of date or partial. The last condition
    // leaves out the event being edited.
    const QVariant used = database.scalar(QStringLiteral("SELECT MtEvent FROM %1 WHERE Meet = ? AND MtEv = ?"
                                                         " AND COALESCE(MtEvX, '') = ? COLLATE NOCASE AND MtEvent <> ?")
                                              .arg(table),
                                          {meet, number, letter, editing});
    if (!used.isNull()) {
        // The clash is already certain, so GoodEventNumber is given just that one row to word the
        // same message the number box would show.
        result.message = GoodEventNumber({getEvent(database, forResults, used.toInt())}, number, letter, editing).message;
        return next();
    }
    int low = 0, high = 99;
    // EventOK has already accepted this input, so the call cannot fail here and only fills in the
    // ages. For 11 and 12 the packed value below is 1112.
    GoodAgeGroup(input, low, high);
    const int loHi = low * 100 + high;
    // A relay is stored as such only among results events; in the entries table the kind is "I"
    // even when the relay flag is set.
    const QString kind = input.relay && forResults ? QStringLiteral("R") : QStringLiteral("I");

    for (const EventRow& e : listed) {
        if (e.Lo_Hi != loHi || e.Sex.compare(input.sex, Qt::CaseInsensitive) != 0 || e.Stroke != input.stroke ||
            e.Distance != input.distance || e.I_R.compare(kind, Qt::CaseInsensitive) != 0)
            continue;
        // The search ends at the first event that matches in ages, sex, stroke, distance and kind.
        // If that is the event being edited, no question is asked; otherwise the user is asked
        // once, however many more would match.
        if (editing != 0 && e.MtEvent == editing) break;
        if (!askYesNo(prompt,
                      QStringLiteral("That event already exists as event number ") + QString::number(e.MtEv) + e.MtEvX +
                          QStringLiteral(" .\r\rDo you still want to add this event?"),
                      kAppTitle))
            return result;
        break;
    }

    bool removeEntries = false;
    // Entries belong to the entries table, so results events skip this step. A new number or
    // letter alone does not count as a change, because the entries still fit the event; new ages,
    // distance, stroke or sex do.
    if (editing != 0 && !forResults) {
        const EventRow stored = getEvent(database, false, editing);
        const bool changed = stored.Lo_Hi != loHi || stored.Distance != input.distance || stored.Stroke != input.stroke ||
                             stored.Sex.compare(input.sex, Qt::CaseInsensitive) != 0;
        if (changed && !database.scalar(QStringLiteral("SELECT 1 FROM ENTRY WHERE MtEvent = ? LIMIT 1"), {editing}).isNull()) {
            if (!askYesNo(prompt,
                          QStringLiteral("This will remove any entries you have for this event.\r\rDo you still want to continue?"),
                          kAppTitle, true))
                return result;
            // The answer is only noted here. The deletion waits for the transaction, so entries
            // are not lost if the update of the event fails.
            removeEntries = true;
        }
    }

    const bool ok = basErrors::guarded(
        QStringLiteral("frmEvntAdd.SaveEvent"),
        [&] {
            // The entry deletion, the event row and the result strokes belong together; commit is
            // the last step, so an error thrown on the way never reaches it.
            db::Transaction transaction(database);
            // No letter is stored as Null, which is why the lookups in this function wrap MtEvX in
            // COALESCE.
            const QVariant letterValue = letter.isEmpty() ? QVariant() : QVariant(letter);
            if (removeEntries) database.execute(QStringLiteral("DELETE FROM ENTRY WHERE MtEvent = ?"), {editing});
            if (editing != 0) {
                // Course is not among the updated columns, so an edited event keeps the pool it
                // was created with.
                database.execute(QStringLiteral("UPDATE %1 SET MtEv = ?, MtEvX = ?, Lo_Hi = ?, Distance = ?, Stroke = ?,"
                                                " Sex = ?, I_R = ? WHERE MtEvent = ?")
                                     .arg(table),
                                 {number, letterValue, loHi, input.distance, input.stroke, input.sex, kind, editing});
                result.mtEvent = editing;
                // RESULT holds its own copy of the stroke, so it must follow the event or the
                // swims would still be found under the old one.
                if (forResults)
                    database.execute(QStringLiteral("UPDATE RESULT SET Stroke = ? WHERE MtEvent = ?"), {input.stroke, editing});
            } else {
                // New events swim in the meet's pool.
                database.execute(QStringLiteral("INSERT INTO %1 (Meet, MtEv, MtEvX, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(table),
                                 {meet, number, letterValue, loHi, courseLetter(meetCourse), input.distance, input.stroke,
                                  input.sex, kind});
                // Finds the new row's key by number and letter, which point to one event because
                // the earlier check refused a pair already in use.
                result.mtEvent = database
                                     .scalar(QStringLiteral("SELECT MtEvent FROM %1 WHERE Meet = ? AND MtEv = ?"
                                                            " AND COALESCE(MtEvX, '') = ?")
                                                 .arg(table),
                                             {meet, number, letter})
                                     .toInt();
            }
            transaction.commit();
            return true;
        },
        [] { return false; });
    // The caller still gets a fresh next number, but the message stays empty after a failed store.
    if (!ok) return next();
    result.saved = true;
    if (editing != 0) result.message = QStringLiteral("Event Updated");
    return next();
}

// The reverse of what SaveEvent packs, so loading and saving an unchanged event compares equal to
// the stored row. Number and letter are joined again, 12 and "A" giving "12A", and the age boxes
// are filled only for option 11, since the other options imply their ages.
EventInput loadEventInput(const EventRow& row) {
    EventInput in;
    in.numberText = QString::number(row.MtEv) + row.MtEvX;
    const int low = row.Lo_Hi / 100, high = row.Lo_Hi % 100;
    in.ageOption = basUtil::AgeGroupIndex(low, high);
    if (in.ageOption == 11) {
        in.lowText = QString::number(low);
        in.highText = QString::number(high);
    }
    in.distance = row.Distance;
    in.stroke = row.Stroke;
    in.sex = row.Sex;
    in.relay = row.I_R == u"R";
    return in;
}

QString saveBeforeSteppingMessage() {
    return QStringLiteral("You need to save your changes before changing to a new event.");
}

} // namespace kvr::meets
