/*
 * Checks the OV3 header and cuts the fixed-column lines into the records held in ImportState.
 * CheckOV3Header comes first, since the producer and the entries flag it sets decide which columns
 * the event loader reads. An E1 line and the E2 lines after it fill the same event record, and E2
 * builds on the round and diving mark that E1 left there. A number that cannot be read makes a
 * loader return false with gImportProblem set.
 */
#include "core/interchange/import/Ov3Import.h"

#include "core/app/basUtil.h"
#include "core/interchange/import/SdifRecords.h"

#include <cmath>
#include <cstdlib>

namespace kvr::import {

namespace {

QStringView col(const QString& line, int start, int len) { return QStringView(line).mid(start - 1, len); }
QString text(const QString& line, int start, int len) { return col(line, start, len).toString(); }

// Halves go to the even number, 0.5 to 0 and 1.5 to 2, in line with the whole-number fields.
double rounded(double v) { return v - std::remainder(v, 1.0); }

// A whole number of the columns, halves to even; false when it does not fit 16 bits.
bool whole(ImportState& s, const QString& line, int start, int len, int& value) {
    if (smallNumber(col(line, start, len), value)) return true;
    s.gImportProblem = QStringLiteral("Invalid number.");
    return false;
}

// Seconds with decimals as hundredths.
qint32 hundredths(const QString& line, int start, int len) {
    // The product can fall a hair short of the whole number, so it is rounded before the cast,
    // which would otherwise drop a hundredth.
    const double v = rounded(numberValue(col(line, start, len)) * 100);
    return std::fabs(v) < 2.0e9 ? static_cast<qint32>(v) : 0;
}

// Replaces only the text: the score beside it keeps its time. A letter other than these four
// leaves the time text as it is.
QString statusWord(const QString& letter, const QString& timeText) {
    if (letter == QLatin1String("Q")) return QStringLiteral("DQ");
    if (letter == QLatin1String("D")) return QStringLiteral("DNF");
    if (letter == QLatin1String("S")) return QStringLiteral("SCR");
    if (letter == QLatin1String("R")) return QStringLiteral("NS");
    return timeText;
}

} // namespace

bool CheckOV3Header(ImportState& s, const QString& header, bool forReports) {
    const QString type = header.mid(2, 2);
    s.ov3FileType = type;
    // Cleared before any check, so a refused file or one of another type does not keep the entries
    // flag of the file before it.
    s.gEntriesFile = false;
    // The maker field: columns 30-44 (5-29 hold the file's description); any letter case, since the
    // scrambled text copy of a file carries its header upper-cased.
    if (!header.startsWith(QLatin1String("A1")) ||
        header.mid(29, 15).trimmed().compare(QLatin1String("Orvane, Ltd"), Qt::CaseInsensitive) != 0) {
        s.gImportProblem = QStringLiteral("Not a Orvane created .OV3 file !");
        return false;
    }
    bool isNumber = false;
    int number = type.trimmed().toInt(&isNumber);
    // A blank or non-numeric type becomes 0 and ends in the default branch, as unknown contents.
    if (!isNumber) number = 0;
    // Returns false itself, so a case can set the problem and leave in one statement.
    auto refuse = [&](const QString& what) {
        s.gImportProblem = QStringLiteral("This file contains ") + what + QStringLiteral(" and is not a candidate for import.");
        return false;
    };
    switch (number) {
    // Entries of these two types can be reported on but not imported, while type 2 is accepted for
    // both uses. The flag makes the E1 loader take the entry time from the line.
    case 1:
    case 8:
        if (!forReports) return refuse(QStringLiteral("Meet Entries"));
        s.gOV3Producer = QStringLiteral("RV");
        s.gEntriesFile = true;
        return true;
    case 2:
        s.gOV3Producer = QStringLiteral("RV");
        s.gEntriesFile = true;
        return true;
    case 3:
        // Type 3 can come from either producer, so the name in columns 45 to 58 decides.
        s.gOV3Producer =
            header.mid(44, 14).contains(QLatin1String("HW")) ? QStringLiteral("HW") : QStringLiteral("RV");
        return true;
    case 4:
    case 5:
    case 6:
        return refuse(QStringLiteral("HEATWISE specific Merge Results "));
    case 7:
        s.gOV3Producer = QStringLiteral("HW");
        return true;
    case 9:
        s.gOV3Producer = QStringLiteral("RV");
        return true;
    case 11:
        if (forReports) {
            s.gImportProblem = QStringLiteral("This file contains ROSTAVEL Proof of Time for HEATWISE and is not a "
                                              "candidate for Reporting.\rUse HEATWISE for Windows to review this data.");
            return false;
        }
        return refuse(QStringLiteral("ROSTAVEL Proof of Time for HEATWISE "));
    case 12:
        // Not HW, so the event loader reads such a file by the same columns as an RV one, with a
        // second round in each E2 line.
        s.gOV3Producer = QStringLiteral("WB");
        return true;
    default:
        return refuse(QStringLiteral("UNKNOWN contents "));
    }
}

bool LoadOV3B1Rec(ImportState& s, const QString& line, const QDate& ageUpFallback) {
    Ov3B1Record& r = s.OV3B1Rec;
    r.RecordCode = text(line, 1, 2);
    r.MeetName = text(line, 3, 45);
    r.Location = text(line, 48, 45);
    r.Start = SDIFDate(col(line, 93, 8));
    r.End = SDIFDate(col(line, 101, 8));
    r.AgeUp = SDIFDate(col(line, 109, 8));
    // A missing age-up date takes the fallback given by the caller, so the meet is not stored
    // without one if the caller has one.
    if (r.AgeUp == kNoDate) r.AgeUp = ageUpFallback;
    return true;
}

bool LoadOV3B2Rec(ImportState& s, const QString& line) {
    Ov3B2Record& r = s.OV3B2Rec;
    r.RecordCode = text(line, 1, 2);
    r.MeetType = text(line, 97, 2);
    r.CourseLetter = text(line, 99, 1);
    r.CourseCode = text(line, 107, 2);
    return true;
}

bool LoadOv3C1Rec(ImportState& s, const QString& line) {
    C1Record& r = s.C1Rec;
    r.FullTeam = text(line, 3, 5);
    r.TeamName = text(line, 8, 30);
    r.AbbrevName = text(line, 38, 16);
    r.LSC = text(line, 54, 2);
    r.Ov3Code1 = text(line, 117, 3);
    if (s.gOV3Producer == QLatin1String("RV")) r.Ov3Code2 = text(line, 120, 3);
    return true;
}

bool LoadOV3AthleteRec(ImportState& s, const QString& line) {
    if (!line.startsWith(QLatin1String("D1"))) return true;
    // Cleared before the fields are read: if the age below cannot be read, the loader leaves with
    // no match, and the previous athlete's match is gone too.
    s.gSwimmerMatched = false;
    Ov3SwimmerRecord& r = s.OV3SwimmerRec;
    r = Ov3SwimmerRecord{};
    r.Sex = text(line, 3, 1);
    r.AthleteNo = text(line, 4, 5);
    r.Last = col(line, 9, 20).trimmed().toString();
    r.First = col(line, 29, 20).trimmed().toString();
    r.Pref = col(line, 49, 20).trimmed().toString();
    r.Initial = col(line, 69, 1).trimmed().toString();
    r.IdNo = col(line, 70, 14).trimmed().toString();
    r.Birth = SDIFDate(col(line, 89, 8));
    if (!whole(s, line, 97, 3, r.Age)) return false;
    // The name is put together as "Last, First" from trimmed parts, so column padding plays no
    // role in the match.
    MatchSwimmer(s, r.Last + QStringLiteral(", ") + r.First, r.Sex);
    return true;
}

// Changes distance as well as returning the stroke. Distances under 15 start as stroke 7 (for 11)
// or 6, and letters A to E then override that with 1 to 5. F, G and H keep the stroke and set the
// distance to 9991, 9993 and 9992. So 100 with B gives stroke 2, and 11 with F gives stroke 7 at
// distance 9991.
int StrokeFromOV3Code(const QString& letter, int& distance) {
    int stroke = 0;
    if (distance < 15) stroke = distance == 11 ? 7 : 6;
    const QChar c = letter.isEmpty() ? QChar(u' ') : letter.at(0);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('E')) stroke = c.unicode() - u'A' + 1;
    else if (c == QLatin1Char('F')) distance = 9991;
    else if (c == QLatin1Char('G')) distance = 9993;
    else if (c == QLatin1Char('H')) distance = 9992;
    return stroke;
}

// Packs the two ages into one number, low * 100 + high: "011012" gives 1112. The open ends are
// normalized, 1 to 0 and 109 to 99, so "001109" gives 99.
int OV3AgeCodeToLoHi(const QString& code) {
    const QString six = code.right(6).rightJustified(6, QLatin1Char(' '));
    int lo = static_cast<int>(rounded(numberValue(QStringView(six).left(3))));
    int hi = static_cast<int>(rounded(numberValue(QStringView(six).mid(3, 3))));
    if (lo == 1) lo = 0;
    if (hi == 109) hi = 99;
    const int v = lo * 100 + hi;
    // Two three-digit fields can exceed 16 bits: "400500" would be 40500 and gives 0 instead.
    return v >= -32768 && v <= 32767 ? v : 0;
}

bool LoadOV3EventRec(ImportState& s, const QString& line) {
    Ov3EventRecord& r = s.OV3EventRec;
    const bool hw = s.gOV3Producer == QLatin1String("HW");
    if (line.startsWith(QLatin1String("E1"))) {
        bool ok = false;
        (void)col(line, 4, 5).trimmed().toInt(&ok);
        // The number in columns 4 to 8 is not kept; it only has to be readable for the line to be
        // accepted.
        if (!ok) {
            s.gImportProblem = QStringLiteral("Invalid number.");
            return false;
        }
        r.Sex = text(line, 3, 1);
        r.EventSex = text(line, 15, 1);
        if (!whole(s, line, 16, 6, r.Distance)) return false;
        r.Stroke = StrokeFromOV3Code(text(line, 22, 1), r.Distance);
        r.LoHi = OV3AgeCodeToLoHi(text(line, 23, 6));
        // Column 42 is either the fourth digit of the event number or a letter after it: " 112"
        // gives number 112, " 12A" gives 12 with the letter A.
        if (line.at(41).isDigit()) {
            r.MTEV = text(line, 39, 4).remove(QLatin1Char(' '));
        } else {
            r.MTEV = text(line, 39, 3).remove(QLatin1Char(' '));
            r.MTEVX = text(line, 42, 1);
        }
        if (!whole(s, line, 89, 3, r.Age)) return false;
        // Columns 86 to 88 are a second source, used only when the first age is 0.
        if (r.Age == 0 && !whole(s, line, 86, 3, r.Age)) return false;
        if (s.gEntriesFile) {
            r.Score = hundredths(line, 52, 8);
            if (r.Score != 0) {
                // From stroke 6 on the field holds points and not a time, so its text is kept as
                // written.
                r.TimeText = r.Stroke < 6 ? basUtil::ScoreToTime(r.Score, false) : text(line, 52, 8);
                r.Course = text(line, 60, 1);
            } else {
                r.TimeText = QStringLiteral("NT");
            }
            r.AFlag = text(line, 81, 1).trimmed();
            r.Ex = text(line, 84, 1).trimmed();
        } else {
            r.LeadOff = text(line, 95, 1);
        }
        // The record is reused from event to event. A mark left by an earlier dive would make the
        // next swim's score negative.
        r.DivingStroke.clear();
        // A dive of the program's own file: a board (9991-9993, or the board a host's file gave, as
        // 1 or 3) with the stroke 6 or 7 in column 97.
        if (!hw && (r.Stroke == 0 || r.Stroke == 6 || r.Stroke == 7) && (r.Distance > 9990 || r.Distance < 15)) {
            const QString mark = text(line, 97, 1);
            if (mark == QLatin1String("6") || mark == QLatin1String("7")) {
                r.DivingStroke = mark;
                r.Stroke = mark.toInt();
            }
        }
        if (hw) r.F_P = text(line, 96, 1);
        return true;
    }
    if (line.startsWith(QLatin1String("E2"))) {
        const QString round = text(line, 3, 1);
        if (!hw) r.F_P = round;
        else if (!(r.F_P.size() == 1 && QStringLiteral("STM").contains(r.F_P)))
            r.F_P = round == QLatin1String("S") ? QStringLiteral("I") : round;
        r.Score = hundredths(line, 4, 8);
        // Diving points are written unsigned; stored, a diving score is negative.
        if (!r.DivingStroke.isEmpty()) r.Score = -std::abs(r.Score);
        // Only a letter that names a status: another letter leaves the swim a timed one.
        const QString letter = text(line, 13, 1);
        r.Status = letter.size() == 1 && QStringLiteral("QDSR").contains(letter) ? letter : QString();
        r.TimeText = statusWord(letter, basUtil::ScoreToTime(r.Score, false));
        r.Course = text(line, 12, 1);
        r.Code = text(line, 14, 2);
        r.Ex = text(line, 16, 1);
        if (!whole(s, line, 30, 4, r.Place)) return false;
        // An HW line holds one swim. Score 0 and a blank status make processEventInfo pass over
        // the second round, which could otherwise still hold an earlier line's values.
        if (hw) {
            r.Score2 = 0;
            r.Status2 = QStringLiteral(" ");
            return true;
        }
        r.F_P2 = text(line, 64, 1);
        r.Score2 = hundredths(line, 65, 8);
        r.Status2 = text(line, 74, 1);
        r.TimeText2 = statusWord(r.Status2, basUtil::ScoreToTime(r.Score2, false));
        r.Course2 = text(line, 73, 1);
        r.Ex2 = text(line, 77, 1);
        // The second place is checked last, and an unreadable one rejects the whole line, first
        // round included.
        return whole(s, line, 91, 4, r.Place2);
    }
    return true;
}

// Keeps nothing of the relay. The numbers are read only to find out whether they are readable, and
// codes other than F1 and F2 are accepted untouched.
bool LoadOV3RelayRec(ImportState& s, const QString& line) {
    if (line.startsWith(QLatin1String("F1"))) {
        int distance = 0;
        if (!whole(s, line, 16, 6, distance)) return false;
        StrokeFromOV3Code(text(line, 22, 1), distance);
        OV3AgeCodeToLoHi(text(line, 23, 6));
        return true;
    }
    if (line.startsWith(QLatin1String("F2"))) {
        int place = 0;
        return whole(s, line, 30, 4, place) && whole(s, line, 91, 4, place);
    }
    return true;
}

} // namespace kvr::import
