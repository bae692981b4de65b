/*
 * Brings a meet and its individual events from the text of an .ovv file into the database.
 * ReadOvvHeader turns the first line into an OvvMeet and ReadOvvEvents turns the lines after it
 * into OvvEvents, both without touching the database; ImportOvvMeet then writes the two together.
 * ImportOvvMeet makes no search of its own for the meet, so ExistingMeetProblem has to be asked
 * before it.
 */
#include "core/interchange/import/OvvImport.h"

#include "core/interchange/import/ImportStore.h"
#include "core/interchange/import/SdifRecords.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::import {

namespace {

const QString kProducer = QStringLiteral("Orvane Sports Software");

// The first count fields of a line, each ended by ";"; the rest of the line after them. Fewer
// than count ";" gives false.
bool splitFields(const QString& line, int count, QStringList& fields, QString& rest) {
    fields.clear();
    int from = 0;
    for (int i = 0; i < count; ++i) {
        const int at = line.indexOf(QLatin1Char(';'), from);
        if (at < 0) return false;
        fields << line.mid(from, at - from);
        from = at + 1;
    }
    // The tail may itself hold ";": "a;b;c;d" with count 2 gives the fields "a" and "b" and the
    // rest "c;d". When false is returned, rest is untouched and fields holds only what was cut so
    // far.
    rest = line.mid(from);
    return true;
}

// Reads the leading digits and ignores what follows, so "12A" gives 12 and "8U" gives 8. Text that
// is empty or starts with no digit gives 0, as does a number too large for an int; callers cannot
// tell these from a written 0.
int wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && t.at(end).isDigit()) ++end;
    return t.left(end).toInt();
}

} // namespace

QString OvvCheckValue(const QString& headerWithoutCheck, const QString& meetName) {
    qint64 sum = 0;
    for (QChar c : headerWithoutCheck) sum += c.unicode();
    // A sum of 8778 gives 8778 / 7 + 121 = 1375, which the next lines turn into "5137"; a meet
    // named "Spring" then ends it with "r". Small values are padded with zeros to four digits and
    // larger ones keep their last four, so the indexes 0 to 3 below exist for every sum.
    const QString v = QString::number(sum / 7 + 121).rightJustified(4, QLatin1Char('0')).right(4);
    const QChar third = meetName.size() >= 3 ? meetName.at(2) : QLatin1Char(' ');
    return QString(v.at(3)) + v.at(0) + v.at(1) + v.at(2) + third;
}

QDate OvvDate(const QString& text) {
    const QString t = text.trimmed();
    // The positions below rely on exactly ten characters: "03/15/2024" gives 03 at 0, 15 at 3 and
    // the last four as the year. The separators are not looked at, and an impossible day such as
    // 02/30 comes out as an invalid QDate.
    if (t.size() != 10) return {};
    bool okMonth = false, okDay = false, okYear = false;
    const int month = t.mid(0, 2).toInt(&okMonth), day = t.mid(3, 2).toInt(&okDay), year = t.right(4).toInt(&okYear);
    if (!okMonth || !okDay || !okYear) return {};
    return QDate(year, month, day);
}

bool ReadOvvHeader(const QString& line, OvvMeet& meet, QString& problem) {
    meet = OvvMeet{};
    if (line.trimmed().isEmpty()) {
        problem = QStringLiteral("Error: Invalid file format.");
        return false;
    }
    QStringList f;
    QString check;
    if (!splitFields(line, 10, f, check)) {
        problem = QStringLiteral("Error: This file failed integrity test.");
        return false;
    }
    meet.name = f[0].trimmed();
    // The sum runs over the raw line and the name is passed untrimmed, because trimming either
    // would change the value. The tail after the tenth ";" must equal the five characters exactly,
    // so even a trailing blank makes checkValueOk false.
    meet.checkValueOk = line.size() > 5 && check == OvvCheckValue(line.left(line.size() - 5), f[0]);
    if (f[7].trimmed() != kProducer) {
        problem = QStringLiteral("Error: This file was not produced by Orvane.");
        return false;
    }
    meet.start = OvvDate(f[1]);
    if (!meet.start.isValid()) {
        problem = QStringLiteral("Error: There is no start date found for meet: ") + f[0];
        return false;
    }
    // A missing or unreadable end or age-up date is the start date.
    meet.end = OvvDate(f[2]);
    // An end before the start is replaced as well, so the meet never has a negative span.
    if (!meet.end.isValid() || meet.end < meet.start) meet.end = meet.start;
    meet.ageUp = OvvDate(f[3]);
    if (!meet.ageUp.isValid()) meet.ageUp = meet.start;
    meet.course = f[4].trimmed();
    meet.location = f[5].trimmed();
    meet.field10 = f[9];
    // A course "L" becomes "LO" when field10 starts with B and ends with N. ImportOvvMeet stores
    // two characters of the course, so the added letter is kept only behind a course of at most
    // one.
    if (meet.field10.startsWith(QLatin1Char('B')) && meet.field10.endsWith(QLatin1Char('N')))
        meet.course += QLatin1Char('O');
    return true;
}

QList<OvvEvent> ReadOvvEvents(const QStringList& lines) {
    QList<OvvEvent> events;
    // Index 0 is the header, so events start at 1.
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A short line ends the list, while the other rejected lines below are merely skipped;
        // events after a blank line are therefore not read.
        if (line.trimmed().size() < 5) break;
        QStringList f;
        QString rest;
        if (!splitFields(line, 11, f, rest)) continue; // too few fields: nothing of it is read
        OvvEvent e;
        if (f[3].trimmed() == QLatin1String("R")) continue;
        e.kind = QStringLiteral("I");
        const QString number = f[0].trimmed();
        e.number = wholeNumber(number);
        // Only the last character counts as the letter: "12A" is number 12 with letter "A", and
        // "12" keeps the empty letter.
        if (!number.isEmpty() && !number.back().isDigit()) e.letter = number.right(1);
        e.sex = f[2].trimmed().left(1);
        const int low = wholeNumber(f[4]);
        int high = wholeNumber(f[5]);
        // No upper age means open-ended. Ages 11 and 12 give 1112, 13 with no upper age gives
        // 1399, and no ages at all give 99.
        if (high == 0) high = 99;
        e.loHi = low * 100 + high;
        if (e.loHi == 0) e.loHi = 99;
        e.distance = wholeNumber(f[6]);
        e.stroke = wholeNumber(f[7]);
        if (e.stroke == 6) continue;
        events << e;
    }
    return events;
}

QString ExistingMeetProblem(db::Database& database, const OvvMeet& meet) {
    db::TableCursor meets = database.openTable(QStringLiteral("MEET"));
    meets.setIndex(QStringLiteral("Name"));
    // Both name and start date must match, so a meet of the same name on another date does not
    // block the import.
    if (!meets.seek(QStringLiteral("="), {meet.name, meet.start})) return QString();
    return QStringLiteral("There is already an existing meet with start date of: ") +
           dates::numericText(meet.start) + QStringLiteral("  named: ") + meet.name +
           QLatin1Char('\n') + QStringLiteral("You will need to remove that meet before importing this file.");
}

int ImportOvvMeet(db::Database& database, const OvvMeet& meet, const QList<OvvEvent>& events, const QTime& dayStart,
                  const QTime& dayEnd) {
    db::Transaction transaction(database);
    db::TableCursor meets = database.openTable(QStringLiteral("MEET"));
    meets.addNew();
    meets.setValue(QStringLiteral("MName"), meet.name.left(45));
    meets.setValue(QStringLiteral("Start"), meet.start);
    meets.setValue(QStringLiteral("End"), meet.end);
    meets.setValue(QStringLiteral("AgeUp"), meet.ageUp);
    meets.setValue(QStringLiteral("Course"), meet.course.left(2));
    meets.setValue(QStringLiteral("Location"), meet.location.left(45));
    meets.update();
    // The key is read back from the new meet's row after update; the calendar entry and every
    // event row below refer to the meet through it.
    const qint32 key = meets.value(QStringLiteral("Meet")).toInt();

    // ImportStore works on an ImportState, so this import gives it a fresh one that lives only for
    // this call.
    ImportState state;
    ImportStore store(database, state);
    store.setDayTimes(dayStart, dayEnd);
    store.AddMeetCalendarEvent(key, meet.name, meet.start, meet.end);

    db::TableCursor rows = database.openTable(QStringLiteral("MTEVENTE"));
    rows.setIndex(QStringLiteral("MtEv"));
    int added = 0;
    for (const OvvEvent& e : events) {
        // The rows added earlier in this loop are found too, so when the file repeats a number and
        // letter the first one stays. The repeat is not in the returned count.
        if (rows.seek(QStringLiteral("="), {key, e.number, e.letter})) continue;
        rows.addNew();
        rows.setValue(QStringLiteral("Meet"), key);
        rows.setValue(QStringLiteral("MtEv"), e.number);
        rows.setValue(QStringLiteral("MtEvX"), e.letter);
        rows.setValue(QStringLiteral("Lo_Hi"), e.loHi);
        rows.setValue(QStringLiteral("Sex"), e.sex);
        rows.setValue(QStringLiteral("I_R"), e.kind);
        rows.setValue(QStringLiteral("Stroke"), e.stroke);
        rows.setValue(QStringLiteral("Distance"), e.distance);
        rows.update();
        ++added;
    }
    transaction.commit();
    return added;
}

} // namespace kvr::import
