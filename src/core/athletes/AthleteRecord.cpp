/*
 * Loads, checks and saves one athlete, whose data is spread over an ATHLETE row and an ATHINFO row
 * with the same key. SaveAthlete is the main path: it checks the form and the time boxes, settles
 * the last name, looks for a namesake, may merge, guards a change of sex, and then calls
 * WriteAthlete. Eighteen times form nine start and end pairs, with starts at even and ends at odd
 * indexes. That order is shared by timeFieldNames, the record, the box texts and TimeBoxName, so
 * it must change in all of them together.
 */
#include "core/athletes/AthleteRecord.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/athletes/Athletes.h"
#include "core/results/Merge.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QRegularExpression>
#include <cmath>

namespace kvr::athletes {

namespace {

// Day zero of OLE Automation dates. Clock times are stored as date-times on this day, and timeOf
// drops the date again when reading.
const QDate kZeroDate(1899, 12, 30);

// Null and unexpected types give an invalid QTime, which the rest of the code treats as no time.
QTime timeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    if (v.typeId() == QMetaType::QDate) return QTime(0, 0); // midnight reads back as the bare date
    return {};
}

QString oneLine(QString text) {
    // Replaces the CR LF pair only; a lone carriage return or line feed stays.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

const QStringList kOneLineFields = {"MailTo", "Addr", "SecAddr", "MailTo2", "Addr2", "SecAddr2"};

void message(const QString& text) {
    MsgBox(text, mb::OKOnly);
}

} // namespace

const QStringList& timeFieldNames() {
    static const QStringList names = {
        "StartTimeDay", "EndTimeDay", "StartSwim",    "EndSwim",    "StartDry",    "EndDry",
        "StartMeet",    "EndMeet",    "StartGoal",    "EndGoal",    "StartMeeting", "EndMeeting",
        "StartNote",    "EndNote",    "StartHealth",  "EndHealth",  "StartVacation", "EndVacation"};
    return names;
}

// Each name is both a column of ATHINFO and a key of the record's info map. LoadAthlete and
// WriteAthlete loop over this list, so a name added here must exist as a column.
const QStringList& athInfoFieldNames() {
    static const QStringList names = {
        "MailTo",      "Addr",          "SecAddr",       "City",         "State",           "ZIP",
        "Cntry",       "EMail",         "MailTo2",       "Addr2",        "SecAddr2",        "City2",
        "State2",      "ZIP2",          "Cntry2",        "EMail2",       "DayP1",           "EveP1",
        "CellP1",      "FaxP1",         "DayP2",         "EveP2",        "CellP2",          "FaxP2",
        "PrimaryLast", "PrimaryFirst1", "PrimaryFirst2", "SecondaryLast", "SecondaryFirst1", "SecondaryFirst2",
        "DoctorName",  "DoctorPhone",   "EmerContact",   "EmerPhone",    "MedCondition",    "Medication"};
    return names;
}

// The last name given to athletes added here. It is cut before it is trimmed, so a blank left at
// the cut goes too.
QString UserName(const Session& s) {
    if (s.gDemoOpen) return QStringLiteral("Demo");
    // ATHLETE.Last holds 20 characters.
    return s.gUserName.left(20).trimmed();
}

// Returns nothing when the key has no ATHLETE row. Loading can also write, because a missing
// ATHINFO row is created on the way.
std::optional<AthleteRecord> LoadAthlete(db::Database& database, qint32 key) {
    schema::require(database);
    db::TableCursor athlete = database.openTable(QStringLiteral("ATHLETE"));
    athlete.setIndex(QStringLiteral("ZID"));
    if (!athlete.seek(QStringLiteral("="), {key})) return std::nullopt;

    AthleteRecord r;
    r.key = key;
    r.last = athlete.value(QStringLiteral("Last")).toString();
    r.first = athlete.value(QStringLiteral("First")).toString();
    r.initial = athlete.value(QStringLiteral("Initial")).toString();
    r.pref = athlete.value(QStringLiteral("Pref")).toString();
    r.sex = athlete.value(QStringLiteral("Sex")).toString();
    r.idNo = athlete.value(QStringLiteral("ID_NO")).toString();
    const QVariant birth = athlete.value(QStringLiteral("Birth"));
    // A null birth date leaves the record's own default in place.
    if (!birth.isNull()) r.birth = birth.toDate();
    for (int i = 0; i < 18; ++i)
        r.times[i] = timeOf(athlete.value(timeFieldNames()[i]));

    db::TableCursor info = database.openTable(QStringLiteral("ATHINFO"));
    info.setIndex(QStringLiteral("ZID"));
    if (!info.seek(QStringLiteral("="), {key})) {
        // Every edited swimmer has a contact row.
        info.addNew();
        info.setValue(QStringLiteral("Athlete"), key);
        info.update();
    }
    for (const QString& f : athInfoFieldNames())
        r.info.insert(f, info.value(f).toString());
    return r;
}

// Counts only rows marked 'I' in I_R; SaveAthlete uses this to decide whether the sex may still
// change.
bool HasIndividualResults(db::Database& database, qint32 key) {
    return schema::require(database)
               .scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE ATHLETE = ? AND I_R = 'I'"), {key})
               .toInt() > 0;
}

// Looks for another athlete with the same last name, first name and initial, ignoring case and
// outer blanks, with a null column counting as empty. The row with key self is left out so that an
// edited athlete does not match itself.
std::optional<Duplicate> FindDuplicateName(db::Database& database, const QString& last, const QString& first, const QString& initial,
                                           qint32 self) {
    // Swimmers made by this program have no team (Null); that counts as team 0.
    db::RowSet rows = schema::require(database)
                          .openRowSet(QStringLiteral("SELECT Athlete, Sex FROM ATHLETE WHERE Athlete <> ?"
                                                     " AND TRIM(COALESCE(Last, '')) = ? COLLATE NOCASE"
                                                     " AND TRIM(COALESCE(First, '')) = ? COLLATE NOCASE"
                                                     " AND TRIM(COALESCE(Initial, '')) = ? COLLATE NOCASE"
                                                     " AND COALESCE(Team1, 0) = 0 ORDER BY Last, First, Initial"),
                                      {self, last.trimmed(), first.trimmed(), initial.trimmed()});
    // With several matches, only the first in the query's order is reported.
    if (rows.recordCount() == 0) return std::nullopt;
    rows.moveFirst();
    return Duplicate{rows.value(0).toInt(), rows.value(1).toString()};
}

// Writes both rows and returns the athlete's key. The ATHLETE row goes first because its key links
// the ATHINFO row.
qint32 WriteAthlete(db::Database& database, const AthleteRecord& record, bool adding) {
    schema::require(database);
    // The commit comes after the second update, so that the two rows are stored as one unit.
    db::Transaction transaction(database);

    db::TableCursor athlete = database.openTable(QStringLiteral("ATHLETE"));
    athlete.setIndex(QStringLiteral("ZID"));
    if (adding) {
        athlete.addNew();
        // The last name is written only for a new athlete; an edit leaves the stored one as it is.
        athlete.setValue(QStringLiteral("Last"), record.last);
    } else {
        if (!athlete.seek(QStringLiteral("="), {record.key}))
            throw Error(err::NoCurrentRecord, QStringLiteral("No current record."));
        athlete.edit();
    }
    // Read while the row is still being added or edited, so the same line serves a new athlete and
    // an existing one.
    const qint32 key = athlete.value(QStringLiteral("Athlete")).toInt();
    athlete.setValue(QStringLiteral("First"), record.first.trimmed());
    athlete.setValue(QStringLiteral("Initial"), record.initial);
    athlete.setValue(QStringLiteral("Pref"), record.pref.trimmed());
    athlete.setValue(QStringLiteral("Sex"), record.sex);
    athlete.setValue(QStringLiteral("ID_NO"), record.idNo);
    // An invalid birth date is not written, so an edit keeps the date already stored.
    if (record.birth.isValid()) athlete.setValue(QStringLiteral("Birth"), record.birth);
    // A time that is not valid is stored as null.
    for (int i = 0; i < 18; ++i)
        athlete.setValue(timeFieldNames()[i],
                         record.times[i].isValid() ? QVariant(QDateTime(kZeroDate, record.times[i])) : QVariant());
    athlete.update();

    db::TableCursor info = database.openTable(QStringLiteral("ATHINFO"));
    info.setIndex(QStringLiteral("ZID"));
    // The contact row may not exist yet, as with a new athlete, so it is either edited or added.
    if (info.seek(QStringLiteral("="), {key})) {
        info.edit();
    } else {
        info.addNew();
        info.setValue(QStringLiteral("Athlete"), key);
    }
    for (const QString& f : athInfoFieldNames()) {
        const QString value = record.info.value(f);
        // Address lines typed over several lines are joined with blanks before they are stored.
        info.setValue(f, kOneLineFields.contains(f) ? oneLine(value) : value);
    }
    info.update();
    transaction.commit();
    return key;
}

// --- Event time boxes ---

QString TimeBoxText(const QTime& time, bool clock12) {
    if (!time.isValid()) return {};
    return clock12 ? time.toString(QStringLiteral("hh:mm AP")) : time.toString(QStringLiteral("HH:mm"));
}

// Accepts one or two hour digits, a colon, two minute digits and an optional AM or PM in either
// case, with blanks around them. Anything else gives no value and no message, so the caller
// decides what to tell the user.
std::optional<QTime> TimeFromBox(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString half = m.captured(3).toUpper();
    if (minute > 59) return std::nullopt;
    if (!half.isEmpty()) {
        if (hour > 12) return std::nullopt;
        // hour % 12 turns 12 into 0 before the half day is added: 12:15 AM is 00:15, 12:15 PM is
        // 12:15, and 1:30 PM is 13:30.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return QTime(hour, minute);
}

// Starting texts for the eighteen boxes: a visible range from 7:00 to 20:00, then sixteen times in
// steps of 15 minutes from 7:30 to 11:15. They stay before noon, so "am" fits them all, and each
// pair satisfies CheckTimes.
std::array<QString, 18> DefaultTimeTexts(bool clock12) {
    std::array<QString, 18> out;
    const auto put = [&](int i, int h, int m, const char* half) {
        out[i] = QString::number(h) + QLatin1Char(':') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) +
                 (clock12 ? QString::fromLatin1(half) : QString());
    };
    put(0, 7, 0, "am");
    if (clock12)
        put(1, 8, 0, "pm");
    else
        put(1, 20, 0, "");
    int minutes = 7 * 60 + 30;
    for (int i = 2; i < 18; ++i, minutes += 15)
        put(i, minutes / 60, minutes % 60, "am");
    return out;
}

// Brings a typed time to the display form, or returns an empty text when it is refused. Some
// refusals show a message and others return silently. The form typed need not match the clock
// setting: "1:30pm" with clock12 off gives "13:30".
QString ValidTime(const QString& text, bool clock12) {
    const QString t = text;
    const QString suffix = t.right(2).toUpper();
    const bool halfDay = suffix == QLatin1String("AM") || suffix == QLatin1String("PM");
    const double value = vb::Val(t);
    // Val stops at the colon, so "9:30" gives 9 while "930" gives 930.
    const qint64 n = std::llround(value);
    const int colon = t.indexOf(QLatin1Char(':'));
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const auto quarter = [](const QString& minutes) { return std::llround(vb::Val(minutes)) % 15 == 0; };
    const QString notQuarter = QStringLiteral("Time must be in 15 minute intervals.");

    QString r;
    if (!halfDay) {
        // Numbers from 25 to 99 are neither an hour nor hours with minutes.
        if (!((n >= 0 && n <= 24) || (n >= 100 && n <= 2400))) return {};
        if (colon < 0) {
            // Up to 24 the number is an hour; above that the last two digits are minutes, so 1330
            // becomes "13:30".
            r = n <= 24 ? QString::number(n) + QStringLiteral(":00")
                        : QString::number(n / 100) + QLatin1Char(':') + two(n % 100);
        } else {
            const QString after = t.mid(colon + 1);
            if (after.size() != 2) return {};
            r = QString::number(n) + QLatin1Char(':') + after;
        }
        if (!quarter(r.right(2))) {
            message(notQuarter);
            return {};
        }
    } else if (colon >= 0) {
        if (t.trimmed().size() < 5 || n > 13) return {};
        // Here colon is a zero-based index, so the minutes start one place after it.
        if (!quarter(t.mid(colon + 1, 2))) {
            message(notQuarter);
            return {};
        }
        r = QString::number(n) + t.mid(colon);
    } else {
        if ((n >= 14 && n <= 99) || n > 1300) {
            message(QStringLiteral("Invalid time ") + QString::number(n));
            return {};
        }
        // Below 13 the number is an hour; otherwise it splits as above, so "130PM" becomes
        // "1:30PM".
        if (n < 13) {
            r = QString::number(n) + QStringLiteral(":00") + suffix;
        } else if ((n % 100) % 15 != 0) {
            message(notQuarter);
            return {};
        } else {
            r = QString::number(n / 100) + QLatin1Char(':') + two(n % 100) + suffix;
        }
    }
    // Catches what the steps above let through: "24:00" has no valid hour, and "9:75" passes the
    // quarter-hour test because 75 is a multiple of 15.
    const std::optional<QTime> time = TimeFromBox(r);
    if (!time) {
        message(QStringLiteral("Invalid Time format"));
        return {};
    }
    return TimeBoxText(*time, clock12);
}

QString TimeBoxName(int box) {
    static const char* const rows[] = {"Visible Time Range", "Swim Workout", "Dryland Workout",
                                       "Meet",               "Goal",         "Meeting",
                                       "Note",               "Health",       "Vacation"};
    if (box < 0 || box >= 18) return {};
    const QString column = box % 2 ? QStringLiteral(" - Ending Time") : QStringLiteral(" - Starting Time");
    // Half the box number picks the row and its remainder the column: box 5 is "Dryland Workout -
    // Ending Time".
    return QLatin1String(rows[box / 2]) + column;
}

// Returns the first problem found, or an empty text when there is none. If box is given, it
// receives the index of the box at fault, or -1.
QString CheckTimes(const std::array<QString, 18>& boxes, int* box) {
    const auto refuse = [box](int at, const QString& text) {
        if (box) *box = at;
        return text;
    };
    if (box) *box = -1;
    std::array<QTime, 18> times;
    // All boxes are parsed before any are compared, so a format error is reported ahead of an
    // order error.
    for (int i = 0; i < 18; ++i) {
        const std::optional<QTime> t = TimeFromBox(boxes[i]);
        if (!t) return refuse(i, QStringLiteral("Invalid Time format\r\n") + TimeBoxName(i));
        times[i] = *t;
    }
    if (!(times[0] < times[1]))
        return refuse(0, QStringLiteral("Visible Range Start Time must be less than Ending Time"));
    // Times hold whole minutes, so each end must be at least one minute after its start. An end
    // earlier in the day gives a negative difference and is refused, so a pair cannot run past
    // midnight.
    for (int i = 2; i < 18; i += 2)
        if (times[i].secsTo(times[i + 1]) < 60)
            return refuse(i, QStringLiteral(" Start Time must be less than End Time"));
    return {};
}

// --- The save ---

SaveOutcome SaveAthlete(Session& s, db::Database& database, AthleteRecord& record,
                        const std::array<QString, 18>& timeBoxes, bool forEdit, const MergeChoice& askMerge,
                        int* timeBox) {
    // Cleared here because the name and sex checks can return before CheckTimes sets it.
    if (timeBox) *timeBox = -1;
    if (record.first.trimmed().isEmpty()) {
        message(QStringLiteral("You must enter a First Name."));
        return SaveOutcome::Refused;
    }
    if (record.sex != QLatin1String("M") && record.sex != QLatin1String("F")) {
        message(QStringLiteral("You must select the gender of the athlete."));
        return SaveOutcome::Refused;
    }
    const QString timeProblem = CheckTimes(timeBoxes, timeBox);
    if (!timeProblem.isEmpty()) {
        message(timeProblem);
        return SaveOutcome::Refused;
    }
    // CheckTimes has just parsed every box, so each of these conversions holds a value.
    for (int i = 0; i < 18; ++i)
        record.times[i] = *TimeFromBox(timeBoxes[i]);

    return basErrors::guarded(
        QStringLiteral("frmAthMt.SaveAthlete"),
        [&]() -> SaveOutcome {
            // A record with key 0 has never been stored and is added even when the form was opened
            // for editing.
            const bool adding = !forEdit || record.key == 0;
            // The name being saved: a new swimmer takes the user's name, an edit keeps its own.
            std::optional<AthleteRecord> stored;
            if (!adding) {
                stored = LoadAthlete(database, record.key);
                if (!stored) throw Error(err::NoCurrentRecord, QStringLiteral("Athlete not found"));
                // Whatever last name the caller passed is replaced, so the duplicate search below
                // uses the name that will really be on file.
                record.last = stored->last;
            } else {
                record.last = UserName(s);
            }

            const QString sameName = QStringLiteral("An Athlete with the same name is on file.  ");
            if (const std::optional<Duplicate> dup =
                    FindDuplicateName(database, record.last, record.first, record.initial, adding ? 0 : record.key)) {
                // A new athlete may not share a name at all. An edited one may, if the sex is the
                // same and the caller's choice allows it.
                if (adding) {
                    message(sameName + QStringLiteral("\rCannot add dupicate Athlete names."));
                    return SaveOutcome::Refused;
                }
                if (dup->sex != record.sex) {
                    message(sameName + QStringLiteral("\rDuplicate Names with different sexes are not allowed."));
                    return SaveOutcome::Refused;
                }
                // 0 merges, 1 saves in spite of the shared name, and anything else refuses.
                // Without a callback the choice is 2, so the save is refused.
                const int choice = askMerge ? askMerge() : 2;
                if (choice == 0) {
                    // Merge the edited swimmer into the one on file, after the usual warning.
                    if (MsgBox(QStringLiteral("Operation is not reversible!  Backup is recommended first."),
                               mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) {
                        message(QStringLiteral("The athletes were not merged."));
                        return SaveOutcome::Refused;
                    }
                    if (!results::MergeAthlete(s, database, record.key, dup->key)) {
                        message(QStringLiteral("Merge Failed."));
                        return SaveOutcome::Refused;
                    }
                    // The record now points to the athlete already on file. The function returns
                    // before WriteAthlete, so the edited fields are not written on this path.
                    record.key = dup->key;
                    return SaveOutcome::Merged;
                }
                if (choice != 1) return SaveOutcome::Refused;
            }

            if (!adding) {
                // The sex is known to be M or F by now, so these two cover a change in either
                // direction. A stored value that is neither can be set freely, even with results
                // on file.
                const bool toFemale = stored->sex == QLatin1String("M") && record.sex != QLatin1String("M");
                const bool toMale = stored->sex == QLatin1String("F") && record.sex == QLatin1String("M");
                // The results are queried only when the sex really changes.
                if ((toFemale || toMale) && HasIndividualResults(database, record.key)) {
                    message(QStringLiteral("This athlete has individual results on file.  ") +
                            QStringLiteral("This athlete's sex cannot be changed while this is true."));
                    return SaveOutcome::Refused;
                }
            }
            // Gives the caller the key, which for a new athlete is first known here.
            record.key = WriteAthlete(database, record, adding);
            return SaveOutcome::Saved;
        },
        [] { return SaveOutcome::Refused; });
}

} // namespace kvr::athletes
