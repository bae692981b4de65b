/*
 * Builds the fixed-column text records of two export formats, PX2 with 160 columns and OV3 with
 * 130. Each record function starts a line with its code, puts values at their columns and ends in
 * finishPX2 or finishOV3, which adds the check value over what has been written. Nothing may be
 * put on a line after that. The helpers before them turn dates, ages, strokes, times and statuses
 * into column texts; an empty text leaves its columns as they were, which is how missing values
 * are handled.
 */
#include "core/interchange/export/ExportRecords.h"

#include "core/app/basUtil.h"
#include "core/interchange/import/CheckValues.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <cstdlib>

namespace kvr::basExp {

namespace {

// Keeps a count inside its columns: the sign is dropped, 7 in width 3 gets two blanks in front,
// and 1234 keeps "234".
QString digitsLastN(qint64 value, int width) {
    QString s = QString::number(std::llabs(value));
    if (s.size() > width) s = s.right(width);
    return s.rightJustified(width);
}


// The whole number's digits, left-justified (an age of 9 fills one column).
QString ageDigits(int age) { return QString::number(age); }

} // namespace

// Columns count from 1. The value overwrites what stands there and is cut at the end of the line;
// a column outside the line is ignored. A negative length means the whole value, which can then
// run into later fields, so those must be put afterwards.
FixedLine& FixedLine::put(int column, const QString& value, int length) {
    const int start = column - 1;
    if (start < 0 || start >= m_text.size()) return *this;
    QString v = length >= 0 ? value.left(length) : value;
    if (start + v.size() > m_text.size()) v = v.left(m_text.size() - start);
    // The line holds what the file will hold, so its check value is that of the written bytes.
    m_text.replace(start, v.size(), codepage::windows1252Text(v));
    return *this;
}

// For numbers: in width 4, 50 gets two blanks in front, while 12345 keeps its last digits, "2345".
FixedLine& FixedLine::right(int column, int width, const QString& value) {
    QString v = value.size() > width ? value.right(width) : value.rightJustified(width);
    return put(column, v, width);
}

// A null or invalid date gives an empty text, so put leaves the date columns untouched.
QString SdifDate(const QVariant& date) {
    const QDate d = date.toDate();
    if (date.isNull() || !d.isValid()) return {};
    return d.toString(QStringLiteral("MMddyyyy"));
}

// noDate is a valid date that stands for "none", so validity alone is not enough before an age is
// worked out.
bool isRealDate(const QVariant& date, const QDate& noDate) {
    const QDate d = date.toDate();
    return !date.isNull() && d.isValid() && d != noDate;
}

// The cut at 26 leaves room for a blank and a one-letter initial within the 28 columns of the D0
// and G0 names; otherwise a long name would push the initial out. Without an initial the caller's
// put does the cutting.
QString LastFirstName(const QString& first, const QString& last, const QString& initial) {
    QString text = last + QStringLiteral(", ") + first;
    if (!initial.isEmpty()) text = text.left(26) + QLatin1Char(' ') + initial;
    return text;
}

// Padded to four digits, then each half is tested on its own: 910 gives "0910", 10 gives "UN10",
// 1599 gives "15OV" and 99 gives "UNOV".
QString AgeGroupCode(const QString& loHi) {
    QString p = (QStringLiteral("0000") + loHi).right(4);
    if (p.left(2) == u"00") p.replace(0, 2, QStringLiteral("UN"));
    if (p.right(2) == u"99") p.replace(2, 2, QStringLiteral("OV"));
    return p;
}

// Both times and status words fill eight columns. An unknown status gives an empty text.
QString TimeOrStatusText(int nt, qint32 score) {
    switch (nt) {
    case 0: {
        QString t = basUtil::ScoreToTime(score, true);
        return t.size() < 8 ? t.rightJustified(8) : t;
    }
    case 1: return QStringLiteral("SCR     ");
    case 2: return QStringLiteral("NS      ");
    case 3: return QStringLiteral("DNF     ");
    case 4: return QStringLiteral("NT      ");
    case 5: return QStringLiteral("DQ      ");
    default: return {};
    }
}

// Strokes 1 to 5 become A to E, so 3 gives "C". For any other stroke the distance decides, as it
// holds the diving board's code.
QString OV3StrokeCode(int stroke, int distance) {
    if (stroke >= 1 && stroke <= 5) return QString(QChar(u'A' + stroke - 1));
    switch (distance) {
    case 9991: return QStringLiteral("F");
    case 9992: return QStringLiteral("H");
    case 9993: return QStringLiteral("G");
    default: return {};
    }
}

// The result has six characters in every case: 910 gives " 09 10", 1599 gives " 15109" and 10
// gives "  0 10". 99 must be tested first, since its padded form "0099" also ends in 99 and would
// come out as " 00109".
QString OV3AgeCode(int loHi) {
    const QString p = (QStringLiteral("0000") + QString::number(loHi)).right(4);
    if (loHi == 99) return QStringLiteral("  0109");
    if (p.right(2) == u"99") return QLatin1Char(' ') + p.left(2) + QStringLiteral("109");
    if (loHi > 99) return QLatin1Char(' ') + p.left(2) + QLatin1Char(' ') + p.right(2);
    return QStringLiteral("  0 ") + p.right(2);
}

QString OV3StatusCode(int nt) {
    switch (nt) {
    case 1: return QStringLiteral("S");
    case 2: return QStringLiteral("R");
    case 3: return QStringLiteral("D");
    case 5: return QStringLiteral("Q");
    default: return {};
    }
}

// Nine characters on a 12-hour clock: 00:05 gives " 12:05 AM" and 13:07 gives "  1:07 PM". Noon
// counts as PM.
QString TimeOfDayText(const QTime& time) {
    const int hour = time.hour();
    const int h = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
    return QLatin1Char(' ') + QString::number(h).rightJustified(2) + QLatin1Char(':') +
           QString::number(time.minute()).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ') +
           (hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

// Seconds with two decimals and no minutes: 6543 hundredths give "65.43", padded to eight.
QString OV3TimeField(qint32 score) {
    return QString::number(score / 100.0, 'f', 2).rightJustified(8);
}

// The order matters: the "N" in column 158 is part of the text the check value is computed from.
// The value itself goes into the last two columns, 159 and 160.
QString finishPX2(FixedLine& line) {
    line.put(158, QStringLiteral("N"));
    line.put(159, interchange::CheckValuePX2Line(line.text()), 2);
    return line.text();
}

// As for PX2, this must come last; the check value takes columns 129 and 130.
QString finishOV3(FixedLine& line) {
    line.put(129, interchange::CheckValueOV3Line(line.text()), 2);
    return line.text();
}

namespace {
FixedLine px2(const char* code) {
    FixedLine l(160);
    l.put(1, QString::fromLatin1(code));
    return l;
}
FixedLine ov3(const char* code) {
    FixedLine l(130);
    l.put(1, QString::fromLatin1(code));
    return l;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// PX2

QString A0Record(const QString& fileCode, const QString& description, const QString& subCode, const QDate& today) {
    FixedLine l = px2("A01V3");
    l.put(12, fileCode, 2).put(14, description).put(44, kProducerName, 20);
    // The six blanks move the version to column 70, so its first four characters fit in the field.
    l.put(64, (QStringLiteral("      ") + kVersionText).left(10), 10);
    l.put(74, kProducerName, 20).put(94, QStringLiteral("555-013-2468"), 12).put(106, SdifDate(today), 8);
    l.put(150, QStringLiteral("KV")).put(152, subCode, 2);
    return finishPX2(l);
}

QString B0Record(const MeetRow& meet) {
    FixedLine l = px2("B11");
    l.put(12, meet.MName.left(45)).put(86, meet.Location, 20);
    if (!meet.Type.isNull()) l.put(121, meet.Type.toString(), 1);
    l.put(122, SdifDate(meet.Start), 8).put(130, SdifDate(meet.End), 8).put(150, meet.Course, 1);
    // A meet of one course's times only ("YO", "SO", "LO") keeps its "O" in a column SDIF leaves free.
    if (meet.Course.trimmed().size() == 2 && meet.Course.trimmed().endsWith(u'O')) l.put(151, QStringLiteral("O"));
    return finishPX2(l);
}

// The meet record for an export without a meet: today serves as both start and end. The caption
// has no length limit, so the dates are put after it and win where they overlap.
QString B0RecordBestTimes(const QString& caption, const QString& course, const QDate& today) {
    FixedLine l = px2("B11");
    l.put(12, caption).put(122, SdifDate(today), 8).put(130, SdifDate(today), 8).put(150, course, 1);
    return finishPX2(l);
}

QString C1Record(const QString& teamCode, const QString& teamName, const QString& lsc) {
    FixedLine l = px2("C11");
    if (!lsc.isEmpty()) l.put(4, lsc, 2).put(12, lsc, 2);
    // The first field holds four letters only. With "ABCDE", "ABCD" goes to column 14 and "E" to
    // column 150, while column 48 takes the whole code.
    l.put(14, teamCode, 4).put(18, teamName, 30).put(48, teamCode, 5);
    if (teamCode.size() == 5) l.put(150, teamCode.mid(4, 1));
    return finishPX2(l);
}

QString Z0Record(const Z0Counts& c, const QString& fileCode, const QDate& today) {
    FixedLine l = px2("Z01");
    l.put(12, fileCode, 2);
    // The text is 20 characters and the date 10, which exactly fills the 30 columns before the
    // first count at 44.
    l.put(14, QStringLiteral("Successful Build on ") + today.toString(QStringLiteral("MM-dd-yyyy")), 30);
    // The B and C counts are each written twice, into neighbouring fields. A count too large for
    // its field keeps its last digits, so the columns after it do not shift.
    l.put(44, digitsLastN(c.B, 3)).put(47, digitsLastN(c.B, 3)).put(50, digitsLastN(c.C, 4));
    l.put(54, digitsLastN(c.C, 4)).put(58, digitsLastN(c.D, 6)).put(64, digitsLastN(c.swimmers, 6));
    l.put(70, digitsLastN(c.E, 5)).put(75, digitsLastN(c.F, 6)).put(81, digitsLastN(c.G, 6));
    return finishPX2(l);
}

QString ExportSwimmerName(const AthleteRow& a) {
    return LastFirstName(a.First.trimmed(), a.Last.trimmed(), a.Initial.trimmed());
}

namespace {
// Columns shared by both D0 records: name, number, birth, sex, event.
void putD0Swimmer(FixedLine& l, const AthleteRow& a) {
    l.put(12, ExportSwimmerName(a), 28).put(40, a.ID_NO, 12).put(56, SdifDate(a.Birth), 8).put(66, a.Sex, 1);
}
void putD0Event(FixedLine& l, int mtev, const QString& mtevx, int loHi) {
    l.right(73, 3, QString::number(mtev)).put(76, mtevx.trimmed(), 1).put(77, AgeGroupCode(QString::number(loHi)));
}
} // namespace

// The result record of one swim. Fields that do not apply are simply not put, so their columns
// stay as the new line had them.
QString D0Record(const AthleteRow& a, const ResultRow& r, const QDate& noDate) {
    FixedLine l = px2("D01");
    putD0Swimmer(l, a);
    l.put(53, a.Citizen);
    // The age stored with the result comes first, then the age on the meet's age-up date, then the
    // swimmer's stored age. When none is above zero the age columns are left alone.
    int age = 0;
    if (r.age > 0) age = r.age;
    else if (isRealDate(a.Birth, noDate) && isRealDate(r.meet.AgeUp, noDate)) age = basUtil::AgeOnDate(a.Birth, r.meet.AgeUp);
    else if (a.Age > 0) age = a.Age;
    if (age > 0) l.put(64, ageDigits(age), 2);
    l.put(67, r.EventSex, 1);
    const bool diving = r.Stroke == 6 || r.Stroke == 7;
    if (!diving) l.right(68, 4, QString::number(r.Distance));
    // Both diving strokes are written as "H"; the 6 or 7 put at column 150 below tells them apart.
    l.put(72, diving ? QStringLiteral("H") : QString::number(r.Stroke), 1);
    putD0Event(l, r.MTEV, r.MTEVX, r.Lo_Hi);
    l.put(81, SdifDate(r.meet.Start), 8);
    const QString time = TimeOrStatusText(r.NT, r.Score);
    const QString course = r.Course.left(1);
    // F_P picks the group of columns: P starts at 98, S at 107 and F at 116, each with eight for
    // the time and one for the course. A place is written for P and F only, and other values write
    // no time.
    if (r.F_P == u"P") {
        l.put(98, time, 8).put(106, course).right(133, 3, QString::number(r.Place));
    } else if (r.F_P == u"S") {
        l.put(107, time, 8).put(115, course);
    } else if (r.F_P == u"F") {
        l.put(116, time, 8).put(124, course).right(136, 3, QString::number(r.Place));
    }
    if (diving) {
        l.put(150, QString::number(r.Stroke));
        // The board (distance code) in columns SDIF leaves free: the distance columns stay blank.
        if (r.Distance > 0) l.right(146, 4, QString::number(r.Distance));
    }
    l.put(156, r.Ex, 1);
    // A relay lead-off swim is marked in a free column; other readers take it as an individual swim.
    if (r.I_R == u"L") l.put(157, QStringLiteral("L"));
    return finishPX2(l);
}

// The entry counterpart of D0Record. It has no age of its own to prefer, so the computed age comes
// first. timeText is ready-made by the caller and takes columns 89 to 97.
QString D0RecordEntry(const AthleteRow& a, const EntryRow& e, const EntryTime&, const QString& timeText,
                      const QDate& noDate) {
    // Such an entry gets no record: the caller receives an empty text and must not take it for a
    // line.
    if (e.I_R == u"O") return {};
    FixedLine l = px2("D01");
    putD0Swimmer(l, a);
    int age = 0;
    if (isRealDate(a.Birth, noDate) && isRealDate(e.meet.AgeUp, noDate)) age = basUtil::AgeOnDate(a.Birth, e.meet.AgeUp);
    else if (a.Age > 0) age = a.Age;
    if (age > 0) l.put(64, ageDigits(age), 2);
    l.put(67, e.EventSex, 1).right(68, 4, QString::number(e.Distance)).put(72, QString::number(e.Stroke), 1);
    putD0Event(l, e.MTEV, e.MTEVX, e.Lo_Hi);
    l.put(89, timeText, 9);
    l.put(156, e.Ex, 1);
    return finishPX2(l);
}

QString D3Record(const AthleteRow& a) {
    FixedLine l = px2("D3");
    // The code has two characters because the number starts at column 3. It gets 14 columns here
    // against 12 in the D0 record.
    l.put(3, a.ID_NO, 14).put(17, a.Pref, 15);
    return finishPX2(l);
}

// Finds the widest suitable spacing at which no split falls between two slots. The result's own
// spacing is tried first, then the usual one for the course, then 50; 25 fits any index. On course
// L with indexes 2, 4 and 6, 100 fails because 2 is not a multiple of 4, and 50 is taken.
int SplitDistance(const ResultRow& r, const QList<QPair<int, qint32>>& splits) {
    // The stored indexes count in 25s: a distance fits when every index falls on one of its splits.
    const auto fits = [&](int distance) {
        return std::all_of(splits.cbegin(), splits.cend(),
                           [&](const QPair<int, qint32>& s) { return s.first % (distance / 25) == 0; });
    };
    if ((r.Split == 25 || r.Split == 50 || r.Split == 100) && fits(r.Split)) return r.Split;
    const int usual = r.Course == u"L" ? 100 : 50;
    if (fits(usual)) return usual;
    return fits(50) ? 50 : 25;
}

// Spreads a swim's splits over lines of ten slots. The list should come in ascending index order,
// since a split only gets its own place when that lies beyond the one before. Without splits there
// are no lines.
QStringList G0RecordsIndexed(const AthleteRow& a, const ResultRow& r, const QList<QPair<int, qint32>>& splits) {
    QStringList out;
    if (splits.isEmpty()) return out;
    // Each split goes to the slot of its place along the swim, so a missing split stays a blank
    // slot and the reader puts the others back at their own distances.
    const int distance = SplitDistance(r, splits);
    const int multiplier = distance == 50 ? 2 : distance == 100 ? 4 : 1;
    QList<QPair<int, qint32>> placed;
    int position = 0;
    for (const auto& [index, split] : splits) {
        // At 50 the indexes 2 and 6 go to places 1 and 3, leaving 2 blank. An index of zero, a
        // repeat or a step back takes the next free place instead, so no split overwrites another.
        const bool atItsPlace = index > 0 && index % multiplier == 0 && index / multiplier > position;
        position = atItsPlace ? index / multiplier : position + 1;
        placed.append({position, split});
    }
    const QString name = ExportSwimmerName(a);
    // The last place reached, gaps included, rather than the number of splits stored. Only two
    // digits fit, hence the remainder.
    const QString total = QString::number(position % 100);
    // Every line repeats the swimmer, total and distance, so each can be read on its own.
    auto fresh = [&] {
        FixedLine l = px2("G01");
        l.put(16, name, 28).put(44, a.ID_NO, 12).put(57, total, 2)
            .right(59, 4, QString::number(distance)).put(144, r.F_P, 1);
        return l;
    };
    FixedLine line = fresh();
    int lineNumber = 0; // the line being filled, 0 before the first
    // Finishes the line being filled and starts a clean one, so that times of the last line do not
    // show through in blank slots. Before the first split there is nothing to write.
    auto flush = [&] {
        if (lineNumber == 0) return;
        line.put(56, QString::number(lineNumber % 10));
        out << finishPX2(line);
        line = fresh();
    };
    for (const auto& [at, split] : placed) {
        const int number = (at - 1) / 10 + 1;
        if (number != lineNumber) {
            flush();
            lineNumber = number;
        }
        const int slot = (at - 1) % 10 + 1;
        // Slot 1 starts at column 64 and slot 10 at 136, ending at 143, just before F_P at 144.
        line.put(56 + 8 * slot, basUtil::ScoreToTime(split, true).rightJustified(8), 8);
    }
    // The loop only writes a line when the next one begins, so the last is still pending here.
    flush();
    return out;
}

// ---------------------------------------------------------------------------------------------
// OV3

QString OV3A1Record(const QString& fileType, const QDate& today, const QTime& now, const QString& userName) {
    // The position is the file type number, so the empty texts must stay to keep the later ones in
    // place.
    static const QStringList kDescriptions = {
        QString(), QStringLiteral("Meet Entries"), QStringLiteral("Meet Entries"), QStringLiteral("Rosters Only"),
        QStringLiteral("Exported Results"), QString(), QString(), QStringLiteral("Best Marks"),
        QStringLiteral("Records Transfer"), QStringLiteral("Exported Results")};
    FixedLine l = ov3("A1");
    l.put(3, fileType, 2);
    bool ok = false;
    const int type = fileType.toInt(&ok);
    // A type that is not a number or lies outside the list leaves the description columns alone.
    if (ok && type >= 1 && type < kDescriptions.size()) l.put(5, kDescriptions[type], 25);
    l.put(30, kProducerName, 15).put(45, QStringLiteral("KVR-E  ") + kVersionText, 14);
    l.put(59, SdifDate(today), 8).put(67, TimeOfDayText(now), 9).put(76, userName, 45);
    return finishOV3(l);
}

namespace {
// A record is one line, so a line break inside a stored text would split it; each break becomes a
// single blank.
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}
} // namespace

QString OV3B1Record(const MeetRow& meet) {
    FixedLine l = ov3("B1");
    l.put(3, meet.MName, 45).put(48, oneLine(meet.Location), 45).put(93, SdifDate(meet.Start), 8);
    const QString end = SdifDate(meet.End);
    // A meet without an end date is written as ending on its start date.
    l.put(101, end.isEmpty() ? SdifDate(meet.Start) : end, 8).put(109, SdifDate(meet.AgeUp), 8);
    return finishOV3(l);
}

QString OV3B1RecordBestTimes(const QString& caption, const QDate& today) {
    FixedLine l = ov3("B1");
    l.put(3, caption, 45).put(93, SdifDate(today), 8).put(101, SdifDate(today), 8);
    return finishOV3(l);
}

QString OV3B2RecordBestTimes(const QString& course) {
    FixedLine l = ov3("B2");
    l.put(99, course, 1);
    return finishOV3(l);
}

QString OV3B2Record(const MeetRow& meet) {
    FixedLine l = ov3("B2");
    // Column 99 takes the first letter only and column 107 up to two, so "YO" is written as "Y"
    // and "YO".
    l.put(97, meet.Type.toString(), 2).put(99, meet.Course, 1).put(107, meet.Course, 2);
    return finishOV3(l);
}

QString OV3C1Record(const QString& teamCode, const QString& teamName, const QString& lsc) {
    FixedLine l = ov3("C1");
    l.put(3, teamCode, 5).put(8, oneLine(teamName), 30);
    if (!lsc.isEmpty()) l.put(54, lsc, 2);
    return finishOV3(l);
}

// Carries only its code and check value, as does the C3 record.
QString OV3C2Record() {
    FixedLine l = ov3("C2");
    return finishOV3(l);
}

QString OV3C3Record() {
    FixedLine l = ov3("C3");
    return finishOV3(l);
}

// The swimmer may be null: the record then holds just its code and check value, which keeps the
// line in place.
QString OV3AthDetailRecords(qint32 athlete, const AthleteRow* a, const QVariant& ageUp, const QDate& noDate) {
    FixedLine l = ov3("D1");
    if (a) {
        l.put(3, a->Sex, 1).right(4, 5, QString::number(athlete)).put(9, a->Last, 20).put(29, a->First, 20);
        l.put(49, a->Pref, 20).put(69, a->Initial, 1).put(70, a->ID_NO, 14).put(89, SdifDate(a->Birth), 8);
        // The age on the age-up date needs both dates; a meet without one falls back to the stored age.
        const int age = isRealDate(a->Birth, noDate) && isRealDate(ageUp, noDate) ? basUtil::AgeOnDate(a->Birth, ageUp)
                                                                                 : a->Age;
        l.right(97, 3, QString::number(age));
    }
    return finishOV3(l);
}

QString OV3E1RecordEntries(const AthleteRow& a, const EntryRow& e, const EntryTime& time, bool actualTimes) {
    FixedLine l = ov3("E1");
    l.put(3, a.Sex, 1).right(4, 5, QString::number(a.Athlete)).put(9, a.Last, 5).put(14, e.EventSex, 1);
    l.put(15, e.EventSex, 1).right(16, 6, QString::number(e.Distance)).put(22, OV3StrokeCode(e.Stroke, e.Distance));
    l.put(23, OV3AgeCode(e.Lo_Hi)).right(39, 3, QString::number(e.MTEV)).put(42, e.MTEVX.trimmed(), 1);
    l.put(43, QStringLiteral("       0")).put(51, e.meet.Course, 1);
    const QString meetLetter = e.meet.Course.left(1);
    // A score on the entry itself wins over the looked-up time and is marked with "C" in column
    // 92.
    if (e.Score != 0) {
        l.put(52, OV3TimeField(e.Score)).put(60, e.Course, 1).put(92, QStringLiteral("C"));
    } else {
        QString text = OV3TimeField(time.Score);
        QString course = meetLetter;
        // The tests run in order: no time gives 0.00, then a course ending in "O" keeps the
        // swimmer's own time, and only then does a conversion count. For a Y meet, a time of 6543
        // in L with a converted 5800 is written as 58.00 Y, or as 65.43 L when actualTimes is set.
        if (time.Score == 0) {
            text = QStringLiteral("    0.00");
        } else if (e.meet.Course.trimmed().endsWith(u'O')) {
            // the swimmer's own time in the meet's course stays
        } else if (time.CvtScore > 0) {
            if (meetLetter == time.Course || !actualTimes) text = OV3TimeField(time.CvtScore);
            else course = time.Course;
        }
        l.put(52, text, 8).put(60, course, 1);
    }
    if (e.Ex == u"A") l.put(81, QStringLiteral("Y"));
    if (e.Ex == u"X") l.put(84, QStringLiteral("X"));
    return finishOV3(l);
}

// Column 14 holds the swimmer's own sex and column 15 that of the event, while the entry record
// puts the event's in both. With forBest the event number, its letter and the lead-off mark are
// left out.
QString OV3E1RecordResults(const AthleteRow& a, const ResultRow& r, bool forBest) {
    FixedLine l = ov3("E1");
    l.put(3, a.Sex, 1).right(4, 5, QString::number(r.Athlete)).put(9, a.Last, 5).put(14, a.Sex, 1);
    l.put(15, r.EventSex, 1).right(16, 6, QString::number(r.Distance)).put(22, OV3StrokeCode(r.Stroke, r.Distance));
    l.put(23, OV3AgeCode(r.Lo_Hi));
    if (!forBest) {
        // A lead-off swim keeps its event letter; the lead-off mark has its own column.
        l.right(39, 3, QString::number(r.MTEV)).put(42, r.MTEVX.trimmed(), 1);
        if (r.I_R == u"L") l.put(95, QStringLiteral("L"));
    }
    // The stroke of a diving result (the stroke code carries only the board).
    if (r.Stroke == 6 || r.Stroke == 7) l.put(97, QString::number(r.Stroke));
    // A negative age is written as 0; the same age fills both fields.
    const QString age = QString::number(qMax(r.age, 0));
    l.right(86, 3, age).right(89, 3, age);
    return finishOV3(l);
}

QString OV3E2RecordResults(const ResultRow& r) {
    FixedLine l = ov3("E2");
    // The sign of the score is dropped. The status letter has its own column, so a disqualified
    // swim can still carry its time.
    l.put(3, r.F_P, 1).put(4, OV3TimeField(std::abs(r.Score))).put(12, r.Course, 1).put(13, OV3StatusCode(r.NT), 1);
    l.put(16, r.Ex, 1).right(30, 4, QString::number(r.Place));
    return finishOV3(l);
}

QString OV3E3RecordResults(qint32 longCourse, qint32 shortCourse, qint32 yards) {
    FixedLine l = ov3("E3");
    // A zero mark leaves its eight time columns alone, but the course letters after the three
    // fields are written regardless, so the layout stays the same.
    if (longCourse) l.put(3, OV3TimeField(std::abs(longCourse)));
    if (shortCourse) l.put(12, OV3TimeField(std::abs(shortCourse)));
    if (yards) l.put(21, OV3TimeField(std::abs(yards)));
    l.put(11, QStringLiteral("L")).put(20, QStringLiteral("S")).put(29, QStringLiteral("Y"));
    return finishOV3(l);
}

} // namespace kvr::basExp
