/*
 * Cuts the fixed-width lines of an SDIF or PX2 file into the record structs held in ImportState,
 * and then judges what was stored. A Load function converts columns to texts, numbers, times and
 * dates; the Validate function of the same record reads only that struct, so the line must be
 * loaded first. The structs are reused from line to line, so a loader that gives up halfway leaves
 * a mix of new and earlier fields. A refusal is a false return with the reason in gImportProblem.
 * Apart from the A0 check, the record validators test only Plain files and pass the other kinds at
 * once. Loading a D0 line also matches its swimmer against the current swimmer or the family.
 */
#include "core/interchange/import/SdifRecords.h"

#include "core/app/basErrors.h"

#include <QStringList>
#include <cmath>

namespace kvr::import {

namespace {

// Not only for blank fields: ValidateA0Record also reports a file code outside its set with this
// text, and nonZero uses it for zero numbers.
const QString kRequired = QStringLiteral("Required fields missing");
const QString kBadNumber = QStringLiteral("Invalid number.");

// Columns start..start+len-1 of a line (1-based); lines are always full width.
QStringView col(const QString& line, int start, int len) { return QStringView(line).mid(start - 1, len); }
// Keeps the blanks of the field, so a stored text has the full column width and has to be trimmed
// or tested with blank() before it can count as empty.
QString text(const QString& line, int start, int len) { return col(line, start, len).toString(); }
QString trimmed(const QString& line, int start, int len) { return col(line, start, len).trimmed().toString(); }
// A text cut or padded to width.
QString fixed(QStringView v, int width) { return v.left(width).toString().leftJustified(width, QLatin1Char(' ')); }

// std::remainder takes the nearest whole number and, on a tie, the even one. So 2.5 leaves 0.5 and
// gives 2, while 3.5 leaves -0.5 and gives 4.
double roundHalfEven(double v) { return v - std::remainder(v, 1.0); }

// Reads a number into value; false (and the problem set) when it does not fit in 16 bits.
bool number(ImportState& s, const QString& line, int start, int len, int& value) {
    // A blank field is no error here: it reads as 0, and "12A" reads as 12. Only a value outside
    // the 16-bit range fails, and value then keeps what it held before.
    if (smallNumber(col(line, start, len), value)) return true;
    s.gImportProblem = kBadNumber;
    return false;
}

// A blank field comes out as "0", not as an empty text, and leading zeros are lost: "012" becomes
// "12". Fifteen digits hide the residue of adding decimal places in binary, so 0.15 is written
// "0.15".
QString numberText(const QString& line, int start, int len) {
    const double v = numberValue(col(line, start, len));
    return QString::number(v, 'g', 15);
}

// Full team code: the trimmed code and the trimmed fifth character, in a field of five.
QString fullTeam(const QString& code, const QString& fifth) {
    // Both parts are trimmed before joining, so a short code closes up with its fifth character:
    // "ABC" and "D" give "ABCD ". Callers may therefore pass the code trimmed or padded and get
    // the same result.
    return fixed(QString(code.trimmed() + fifth.trimmed()), 5);
}

// Points of D0 and E0 lines: the four columns times 10 plus columns 151-152 divided by 10.
bool points(ImportState& s, const QString& line, int start, int& value) {
    // "12.5" in the four columns gives 125, and "05" in columns 151-152 adds 0.5; 125.5 is a tie
    // and rounds to the even 126. The result must fit in 16 bits, so a whole number above 3276 in
    // the four columns is refused.
    const double v = roundHalfEven(numberValue(col(line, start, 4)) * 10 + numberValue(col(line, 151, 2)) / 10);
    if (v < -32768 || v > 32767) {
        s.gImportProblem = kBadNumber;
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

// Diving points times 100, stored negative as every diving score is.
qint32 divingScore(QStringView text) {
    // "245.55" becomes 24555 and is stored as -24555. The absolute value is taken first, so a
    // minus sign in the file cannot turn the score positive. A blank field gives 0, and so does a
    // value too large for 32 bits.
    const double v = roundHalfEven(numberValue(text) * 100);
    if (!(std::fabs(v) < 2147483647.0)) return 0;
    return -static_cast<qint32>(std::fabs(v));
}

// The stored name has to end at a word boundary of the line's given names: "ANN" matches "ANN M"
// but not "ANNA". When the line's text starts with the name without being equal to it, it is
// longer, so reading the character after the name stays in range.
bool nameMatches(const QString& firsts, const QString& name) {
    if (name.isEmpty() || firsts.isEmpty()) return false;
    return firsts == name || (firsts.startsWith(name) && firsts.at(name.size()) == QLatin1Char(' '));
}

// A name that fills its whole field may have been cut by the file's writer: its given names then
// match a stored name they begin (an initial written after the cut given names is set aside).
bool cutNameMatches(const QString& firsts, const QString& name) {
    // Here the test runs the other way round: "CHRISTO" from the line matches a stored
    // "CHRISTOPHER". For "CHRISTO M" the blank stands at index 7, so the first seven characters
    // are compared. A blankAt of 0 or less ends the test before any character is read.
    if (name.isEmpty() || firsts.isEmpty()) return false;
    if (name.startsWith(firsts)) return true;
    const int blankAt = firsts.size() - 2;
    return blankAt > 0 && firsts.at(blankAt) == QLatin1Char(' ') && name.startsWith(firsts.left(blankAt));
}

// An empty stored sex matches any line; otherwise the two texts must be equal, so a blank column
// does not match a stored "F".
bool sexMatches(const QString& stored, const QString& line) { return stored.isEmpty() || stored == line; }

bool blank(QStringView v) { return v.trimmed().isEmpty(); }

// The two special dates are kept apart on purpose: kBlankFileDate means the field was empty and is
// refused only when required, while kNoDate means it held something that is no date and is refused
// even in an optional field.
bool validDate(ImportState& s, const QDate& d, bool required) {
    if (d == kBlankFileDate) {
        if (!required) return true;
        s.gImportProblem = kRequired;
        return false;
    }
    if (d == kNoDate) {
        s.gImportProblem = QStringLiteral("Date");
        return false;
    }
    return true;
}

bool required(ImportState& s, std::initializer_list<QStringView> fields) {
    for (QStringView f : fields)
        if (blank(f)) {
            s.gImportProblem = kRequired;
            return false;
        }
    return true;
}

// Only asks whether the name can be split; the three parts are dropped and the record keeps its
// name as loaded.
bool swimmerName(ImportState& s, const QString& name) {
    QString first, last, initial;
    if (SplitSwimmerName(name, first, last, initial)) return true;
    s.gImportProblem = QStringLiteral("Swimmer's Name");
    return false;
}

bool isPlain(const ImportState& s) { return s.kind == SdifKind::Plain; }

} // namespace

// --- Field conversions ---

double numberValue(QStringView text) {
    // Blanks and tabs are skipped even between digits, so "1 2" reads as 12. Any other character
    // that does not fit, a second point included, ends the reading and keeps the value so far.
    // Text without digits gives 0, so a caller cannot tell a blank field from a zero.
    double value = 0;
    double scale = 0; // 0 before the point, then 0.1, 0.01, ...
    bool negative = false, any = false, signSeen = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        // One sign is taken, and only before the first digit and the point. A later one ends the
        // number, so "5-3" reads as 5.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !any && !signSeen && scale == 0) {
            signSeen = true;
            negative = c == QLatin1Char('-');
            continue;
        }
        if (c == QLatin1Char('.') && scale == 0) {
            scale = 0.1;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        any = true;
        const int d = c.unicode() - u'0';
        if (scale == 0) value = value * 10 + d;
        else {
            // For "1.25" the value goes from 1 to 1.2 with scale 0.1 and then to 1.25 with scale
            // 0.01. A scale other than 0 also marks that the point has been seen.
            value += d * scale;
            scale /= 10;
        }
    }
    return negative ? -value : value;
}

bool smallNumber(QStringView text, int& value) {
    // Rounding comes before the range test, so a fraction is accepted: "2.5" gives 2 and "3.5"
    // gives 4. On failure value is left untouched.
    const double v = roundHalfEven(numberValue(text));
    if (v < -32768 || v > 32767) return false;
    value = static_cast<int>(v);
    return true;
}

// The result is in hundredths of a second: "1:05.32" gives 1 * 6000 + 5 * 100 + 32 = 6532. Other
// characters are skipped rather than refused, so a status word such as "NT" has no digits and
// gives 0, which CheckTimeField and NoFinals rely on.
qint32 timeValue(QStringView text) {
    // Only digits, ":" and "." count; minutes before the colon, hundredths after the point.
    qint64 minutes = 0, seconds = 0, hundredths = 0;
    // Counts the digits taken after the point. From the third on they are dropped without
    // rounding, so "5.329" gives 532.
    int hundredthDigits = 0;
    int part = 0; // 0 seconds (or minutes before a colon), 1 after the point
    bool digits = false;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            const int d = c.unicode() - u'0';
            if (part == 0) seconds = std::min<qint64>(seconds * 10 + d, 1000000);
            else if (hundredthDigits < 2) {
                hundredths = hundredths * 10 + d;
                ++hundredthDigits;
            }
        } else if (c == QLatin1Char(':') && part == 0) {
            // What was read so far turns into minutes, and a second colon turns earlier minutes
            // into hours: "1:02:03.45" gives 1 and then 1 * 60 + 2 = 62 minutes, in all 372345.
            // After the point a colon is ignored.
            minutes = std::min<qint64>(minutes * 60 + seconds, 1000000);
            seconds = 0;
        } else if (c == QLatin1Char('.') && part == 0) {
            part = 1;
        }
    }
    if (!digits) return 0;
    // A single digit after the point means tenths: "5.3" is 530 hundredths, not 503.
    if (hundredthDigits == 1) hundredths *= 10;
    return static_cast<qint32>(minutes * 6000 + seconds * 100 + hundredths);
}

QDate SDIFDate(QStringView text) {
    // An empty field and an unreadable one get different dates, so that validDate can accept the
    // first where a date is optional and still refuse the second.
    if (blank(text)) return kBlankFileDate;
    if (text.size() != 8) return kNoDate;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return kNoDate;
    // The field is month, day and four-digit year. The loop above has made sure of digits, so what
    // can still fail is the calendar: February 30 passes the digit test and ends as kNoDate
    // through isValid.
    const QDate d(text.mid(4, 4).toInt(), text.mid(0, 2).toInt(), text.mid(2, 2).toInt());
    return d.isValid() ? d : kNoDate;
}

// Packs an age range into one number as low * 100 + high: "1112" gives 1112, "UN08" gives 8 and
// "15OV" gives 1599. The high age of a usable code is at least 1, so 0 is free to mean that the
// code could not be read.
int AgeCodeToLoHi(QStringView code) {
    // The length test must come first, because part() reads both characters of each half without
    // checking.
    if (code.size() != 4 || code.contains(QLatin1Char(' '))) return 0;
    auto part = [](QStringView p, const char* word, int wordValue) -> int {
        if (p == QLatin1String(word)) return wordValue;
        if (!p.at(0).isDigit() || !p.at(1).isDigit()) return -1;
        const int v = p.toInt();
        // An age written "00" is refused like a non-number; a low age of 0 comes only from "UN".
        return v == 0 ? -1 : v;
    };
    const int lo = part(code.left(2), "UN", 0);
    const int hi = part(code.mid(2, 2), "OV", 99);
    if (lo < 0 || hi < 0) return 0;
    return lo * 100 + hi;
}

// Splits "Last, First M" into upper-case parts: "Doe, Jane M" gives DOE, JANE and M. The separator
// is a comma followed by a blank, so "Doe,Jane" is refused, and in that case the three output
// texts are not touched.
bool SplitSwimmerName(const QString& name, QString& first, QString& last, QString& initial) {
    const QString upper = name.toUpper();
    // The placeholder text counts as a valid name: it goes whole into last, and first and initial
    // are emptied. A true result therefore does not promise a first name.
    if (upper.contains(QLatin1String("NO SWIMMER NAME"))) {
        last = upper.trimmed();
        first.clear();
        initial.clear();
        return true;
    }
    const QString body = upper.trimmed();
    const int comma = body.indexOf(QLatin1String(", "));
    if (comma < 1 || comma >= body.size() - 2) return false;
    last = body.left(comma).trimmed();
    first = body.mid(comma + 2).trimmed();
    initial.clear();
    // A lone last character after a blank is the initial: in "JANE M" the blank is next to last,
    // so M is split off. The size test keeps the index valid and makes sure that something is left
    // for the first name.
    if (first.size() > 2 && first.at(first.size() - 2) == QLatin1Char(' ')) {
        initial = first.right(1);
        first = first.left(first.size() - 2).trimmed();
    }
    return !first.isEmpty() && !last.isEmpty();
}

// Digits and letters end up as one set of letters: 1 gives S, 2 gives Y, 3 gives L, and a blank
// gives Y. Any other code starting with a digit gives an empty text, which callers must expect.
// Other letter codes are cut to their first letter, whichever it is.
QString CourseFromSDIFCode(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty()) return QStringLiteral("Y");
    if (c == QLatin1String("1")) return QStringLiteral("S");
    if (c == QLatin1String("2")) return QStringLiteral("Y");
    if (c == QLatin1String("3")) return QStringLiteral("L");
    if (c.at(0).isDigit()) return QString();
    // The two-letter courses of meets of one course's times only stay whole.
    if (c == QLatin1String("YO") || c == QLatin1String("SO") || c == QLatin1String("LO")) return c;
    return c.left(1);
}

// --- Loaders ---

bool LoadA0Rec(ImportState& s, const QString& line) {
    // Nothing is refused while loading the header: an unreadable file date is stored as kNoDate,
    // and ValidateA0Record decides what it means for the kind of file.
    A0Record& r = s.A0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.SdifVersion = text(line, 4, 8);
    r.FileCode = text(line, 12, 2);
    r.SoftwareName = text(line, 44, 20);
    r.SoftwareVersion = text(line, 64, 10);
    r.ContactName = text(line, 74, 20);
    r.ContactPhone = text(line, 94, 12);
    r.FileDate = SDIFDate(col(line, 106, 8));
    r.ProducerCode = text(line, 150, 2);
    r.SubCode = text(line, 152, 2);
    r.SubmitOrg = text(line, 156, 2);
    r.CheckValue = text(line, 159, 2);
    return true;
}

namespace {
// B1 and B2 lines share their columns up to 120. From 121 on, a B1 line has the meet type and
// dates where a B2 line has a phone number, so the flag decides how those columns are read. The
// fields of the other branch keep their values.
void loadMeetLine(B1Record& r, const QString& line, bool meet) {
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.MeetName = text(line, 12, 30);
    r.Addr1 = text(line, 42, 22);
    r.Addr2 = text(line, 64, 22);
    r.CityStateZip = text(line, 86, 35);
    if (meet) {
        r.MeetType = text(line, 121, 1);
        r.Start = SDIFDate(col(line, 122, 8));
        r.End = SDIFDate(col(line, 130, 8));
        r.Course = text(line, 150, 1);
    } else {
        r.HostPhone = text(line, 121, 12);
    }
}
} // namespace

bool LoadB1Rec(ImportState& s, const QString& line) {
    // The common layout is loaded first, and the PX2 differences are then laid over it, so this
    // call must stay ahead of the block below.
    loadMeetLine(s.B1Rec, line, true);
    // The program's own files run the meet name on to 45 columns and mark a meet of one course's
    // times only with "O" after the course letter.
    if (s.kind == SdifKind::PX2) {
        s.B1Rec.MeetName = text(line, 12, 45);
        // "Y" in column 150 and "O" in 151 give the course "YO", one of the three two-letter codes
        // that CourseFromSDIFCode returns whole.
        if (text(line, 151, 1) == QLatin1String("O")) s.B1Rec.Course = text(line, 150, 2);
    }
    return true;
}

bool LoadB2Rec(ImportState& s, const QString& line) {
    loadMeetLine(s.B2Rec, line, false);
    return true;
}

bool LoadC1Rec(ImportState& s, const QString& line) {
    C1Record& r = s.C1Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.LSC = trimmed(line, 12, 2);
    r.TeamCode = trimmed(line, 14, 4);
    r.TeamName = text(line, 18, 30);
    r.AbbrevName = text(line, 48, 16);
    r.Addr1 = fixed(col(line, 64, 22), 30);
    r.Addr2 = fixed(col(line, 86, 22), 30);
    r.City = fixed(col(line, 108, 20), 30);
    r.State = fixed(col(line, 128, 2), 3);
    r.Zip = text(line, 130, 10);
    r.Country = text(line, 140, 3);
    r.Region = text(line, 143, 1);
    r.Team5 = trimmed(line, 150, 1);
    r.FullTeam = fullTeam(r.TeamCode, r.Team5);
    // These fields have no columns in a C1 line. They are reset to blanks of their full width, so
    // a value set for one team does not stay for the next.
    r.Ov3Code1 = r.Ov3Code2 = QStringLiteral("   ");
    r.Code4 = QStringLiteral("    ");
    r.Text1 = r.Text2 = r.Text3 = QString(20, QLatin1Char(' '));
    return true;
}

bool LoadC2Rec(ImportState& s, const QString& line) {
    C2Record& r = s.C2Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.LSC = text(line, 12, 2);
    r.TeamCode = text(line, 14, 4);
    r.CoachName = text(line, 18, 30);
    r.CoachPhone = fixed(col(line, 48, 12), 20);
    // The five counts lie side by side from column 60 to 88; the third is one column narrower,
    // which is why starts and lengths are tabled instead of computed. A count that does not fit
    // ends the load with ShortName and FullTeam still as they were.
    const int starts[5] = {60, 66, 72, 77, 83};
    const int lens[5] = {6, 6, 5, 6, 6};
    for (int i = 0; i < 5; ++i)
        if (!number(s, line, starts[i], lens[i], r.Counts[i])) return false;
    r.ShortName = text(line, 89, 16);
    r.Team5 = trimmed(line, 150, 1);
    r.FullTeam = fullTeam(r.TeamCode, r.Team5);
    return true;
}

bool LoadD0Rec(ImportState& s, const QString& line) {
    // The raw stroke column steers the load: "H" marks a diving line, and its prelim and finals
    // texts are read as scores. That is why the stroke is replaced only near the end. Name is kept
    // in upper case for matching, while NameText keeps the spelling of the file.
    D0Record& r = s.D0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.Name = text(line, 12, 28).toUpper();
    r.RegNo = text(line, 40, 12);
    r.Attach = text(line, 52, 1);
    r.Citizen = trimmed(line, 53, 3);
    r.Birth = SDIFDate(col(line, 56, 8));
    r.AgeText = text(line, 64, 2);
    r.Sex = text(line, 66, 1);
    r.EventSex = text(line, 67, 1);
    // Each refusal on the way down returns before MatchSwimmer, so a line that cannot be loaded
    // never marks a swimmer as found.
    if (!number(s, line, 68, 4, r.Distance)) return false;
    r.Stroke = text(line, 72, 1);
    const bool diving = r.Stroke == QLatin1String("H");
    if (!number(s, line, 73, 3, r.EventNo)) return false;
    r.EventLetter = trimmed(line, 76, 1);
    r.LoHi = AgeCodeToLoHi(col(line, 77, 4));
    r.SwimDate = SDIFDate(col(line, 81, 8));
    r.SeedText = text(line, 89, 8);
    r.Seed = timeValue(r.SeedText);
    r.SeedCourse = text(line, 97, 1);
    r.PrelimText = text(line, 98, 8);
    // The sign tells the two kinds of value apart later: a score is stored below zero and a time
    // above it, and 0 means that the field gave neither.
    r.Prelim = diving ? divingScore(r.PrelimText) : timeValue(r.PrelimText);
    r.PrelimCourse = text(line, 106, 1);
    r.SwimOffText = text(line, 107, 8);
    r.SwimOff = timeValue(r.SwimOffText);
    r.SwimOffCourse = text(line, 115, 1);
    r.FinalsText = text(line, 116, 8);
    r.Finals = diving ? divingScore(r.FinalsText) : timeValue(r.FinalsText);
    r.FinalsCourse = text(line, 124, 1);
    if (!number(s, line, 125, 2, r.PrelimHeat) || !number(s, line, 127, 2, r.PrelimLane) ||
        !number(s, line, 129, 2, r.FinalsHeat) || !number(s, line, 131, 2, r.FinalsLane) ||
        !number(s, line, 133, 3, r.PrelimPlace) || !number(s, line, 136, 3, r.FinalsPlace) ||
        !points(s, line, 139, r.Points))
        return false;
    r.TimeClass1 = text(line, 143, 1);
    r.TimeClass2 = text(line, 144, 1);
    r.Flight = text(line, 145, 1);
    r.HStroke = text(line, 150, 1);
    r.Ex = text(line, 156, 1);
    // The program's own marks: a relay lead-off swim, and the board of a diving result.
    r.LeadOff = s.kind == SdifKind::PX2 ? text(line, 157, 1) : QString();
    // From here on the record carries the stroke from column 150 in place of "H", so later code
    // cannot look for "H" to learn that column 72 marked a diving line.
    if (diving) {
        r.Stroke = r.HStroke;
        // Columns 146-149 are used only when the normal distance is 0. The result of smallNumber
        // is ignored on purpose: if the number does not fit, the distance simply stays 0 and the
        // line is still taken.
        if (s.kind == SdifKind::PX2 && r.Distance == 0) smallNumber(col(line, 146, 4), r.Distance);
    }
    r.NameText = text(line, 12, 28);
    // Has to follow the name and sex, which it compares. It changes the shared match flags and
    // gAthlete, so loading a D0 line does more than fill D0Rec.
    MatchSwimmer(s, r.Name, r.Sex);
    return true;
}

bool LoadD1Rec(ImportState& s, const QString& line) {
    D1Record& r = s.D1Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.LSC = text(line, 12, 2);
    r.TeamCode = trimmed(line, 14, 4);
    r.Team5 = text(line, 18, 1);
    r.Name = text(line, 19, 28);
    r.RegNo = text(line, 48, 12);
    r.Attach = text(line, 60, 1);
    r.Citizen = trimmed(line, 61, 3);
    r.Birth = SDIFDate(col(line, 64, 8));
    // Goes through numberText, so a blank age is stored as "0" here, while D0 and F0 keep the two
    // columns as written.
    r.AgeText = numberText(line, 72, 2);
    r.Sex = text(line, 74, 1);
    r.Admin1 = text(line, 75, 30);
    r.Admin2 = text(line, 105, 20);
    r.Phone1 = text(line, 125, 12);
    r.Phone2 = text(line, 137, 12);
    const QDate reg = SDIFDate(col(line, 149, 8));
    r.RegDate = reg == kBlankFileDate ? kNoDate : reg;
    r.MemberCode = text(line, 157, 1);
    r.FullTeam = fullTeam(r.TeamCode, r.Team5);
    return true;
}

bool LoadD2Rec(ImportState& s, const QString& line) {
    D2Record& r = s.D2Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.LSC = text(line, 12, 2);
    r.TeamCode = text(line, 14, 4);
    r.Team5 = text(line, 18, 1);
    r.Name = text(line, 19, 28);
    r.MailTo = text(line, 47, 30);
    r.Addr = trimmed(line, 77, 30);
    r.City = trimmed(line, 107, 20);
    r.State = text(line, 127, 2);
    r.Country = trimmed(line, 129, 12);
    r.Zip = trimmed(line, 141, 10);
    r.CountryCode = text(line, 151, 3);
    r.Region = text(line, 154, 1);
    r.Answer = text(line, 155, 1);
    r.Season = text(line, 156, 1);
    r.FullTeam = fullTeam(r.TeamCode, r.Team5);
    return true;
}

bool LoadD3Rec(ImportState& s, const QString& line) {
    D3Record& r = s.D3Rec;
    r.RecordCode = text(line, 1, 2);
    r.RegNo = trimmed(line, 3, 14);
    r.PrefName = text(line, 17, 15);
    r.Ethnicity = text(line, 32, 2);
    // Columns 34-41 fill flags 0 to 7 and columns 43-46 fill flags 8 to 11. Column 42 is passed
    // over, so the two loops cannot be joined into one.
    for (int i = 0; i < 8; ++i) r.Flags[i] = text(line, 34 + i, 1);
    for (int i = 0; i < 4; ++i) r.Flags[8 + i] = text(line, 43 + i, 1);
    return true;
}

bool LoadE0Rec(ImportState& s, const QString& line) {
    E0Record& r = s.E0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.RelayLetter = text(line, 12, 1);
    r.LSC = text(line, 13, 2);
    r.TeamCode = text(line, 15, 4);
    if (!number(s, line, 19, 2, r.LegCount)) return false;
    r.EventSex = text(line, 21, 1);
    if (!number(s, line, 22, 4, r.Distance)) return false;
    r.Stroke = text(line, 26, 1);
    // Codes 6 and 7 are folded into 1 and 5 as the line is loaded, so code reading the record does
    // not meet them from column 26. The stroke taken from column 150 further down is not folded.
    if (r.Stroke == QLatin1String("6")) r.Stroke = QStringLiteral("1");
    else if (r.Stroke == QLatin1String("7")) r.Stroke = QStringLiteral("5");
    if (!number(s, line, 27, 3, r.EventNo)) return false;
    r.EventLetter = trimmed(line, 30, 1);
    r.LoHi = AgeCodeToLoHi(col(line, 31, 4));
    r.TotalAge = numberText(line, 35, 3);
    r.SwimDate = SDIFDate(col(line, 38, 8));
    r.SeedText = text(line, 46, 8);
    r.Seed = timeValue(r.SeedText);
    r.SeedCourse = text(line, 54, 1);
    r.PrelimText = text(line, 55, 8);
    r.Prelim = timeValue(r.PrelimText);
    r.PrelimCourse = text(line, 63, 1);
    r.SwimOffText = text(line, 64, 8);
    r.SwimOff = timeValue(r.SwimOffText);
    r.SwimOffCourse = text(line, 72, 1);
    r.FinalsText = text(line, 73, 8);
    r.Finals = timeValue(r.FinalsText);
    r.FinalsCourse = text(line, 81, 1);
    // The chain stops at the first number that does not fit; the fields after it, and everything
    // below, then still hold values of an earlier E0 line.
    if (!number(s, line, 82, 2, r.PrelimHeat) || !number(s, line, 84, 2, r.PrelimLane) ||
        !number(s, line, 86, 2, r.FinalsHeat) || !number(s, line, 88, 2, r.FinalsLane) ||
        !number(s, line, 90, 3, r.PrelimPlace) || !number(s, line, 93, 3, r.FinalsPlace) ||
        !points(s, line, 96, r.Points))
        return false;
    r.TimeClass1 = fixed(col(line, 100, 1), 2);
    r.TimeClass2 = fixed(col(line, 101, 1), 2);
    r.HStroke = text(line, 150, 1);
    r.Ex = text(line, 156, 1);
    if (r.Stroke == QLatin1String("H")) r.Stroke = r.HStroke;
    // True for an empty finals field and for a status word alike, as timeValue gives 0 for both.
    // FinalsText has to be read to tell them apart.
    r.NoFinals = r.Finals == 0;
    return true;
}

bool LoadF0Rec(ImportState& s, const QString& line) {
    F0Record& r = s.F0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.LSC = text(line, 16, 2);
    r.TeamCode = text(line, 18, 4);
    r.RelayLetter = text(line, 22, 1);
    // The published layout gives the leg name 28 columns, and files in use fill them all.
    r.Name = text(line, 23, 28);
    r.RegNo = text(line, 51, 12);
    r.Citizen = text(line, 63, 3);
    r.Birth = SDIFDate(col(line, 66, 8));
    r.AgeText = text(line, 74, 2);
    r.Sex = text(line, 76, 1);
    r.PrelimOrder = text(line, 77, 1);
    r.SwimOffOrder = text(line, 78, 1);
    r.FinalsOrder = text(line, 79, 1);
    r.LegText = text(line, 80, 8);
    r.LegTime = timeValue(r.LegText);
    r.Course = text(line, 88, 1);
    // A blank take-off is stored as "0", so the record does not show whether the file gave one.
    r.TakeOff = numberText(line, 89, 4);
    r.NewRegNo = text(line, 93, 14);
    return true;
}

bool LoadG0Rec(ImportState& s, const QString& line) {
    G0Record& r = s.G0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.Name = text(line, 16, 28);
    r.RegNo = text(line, 44, 12);
    if (!number(s, line, 56, 1, r.Sequence) || !number(s, line, 57, 2, r.TotalSplits) ||
        !number(s, line, 59, 4, r.SplitDistance))
        return false;
    r.SplitCode = text(line, 63, 1);
    // The ten splits start at columns 64, 72 and so on up to 136, and the last ends at 143, just
    // before the round. A blank split gives 0. The array has an eleventh place that the line
    // cannot fill, so it is cleared separately.
    for (int i = 0; i < 10; ++i) r.Splits[i] = timeValue(col(line, 64 + 8 * i, 8));
    r.Splits[10] = 0;
    r.Round = text(line, 144, 1);
    return true;
}

namespace {
// Reads both J0 and J1 lines, so a change of a column here moves it for both records.
bool loadJ0Layout(ImportState& s, J0Record& r, const QString& line) {
    r.RecordCode = text(line, 1, 2);
    r.MeetCode = text(line, 11, 1);
    r.EventSex = text(line, 17, 1);
    if (!number(s, line, 18, 4, r.Distance)) return false;
    r.Stroke = text(line, 22, 1);
    r.Time1 = timeValue(col(line, 23, 8));
    r.Time2 = timeValue(col(line, 31, 8));
    r.Time3 = timeValue(col(line, 39, 8));
    r.LoHi = AgeCodeToLoHi(col(line, 47, 4));
    r.Code1 = text(line, 51, 1);
    r.Code2 = text(line, 52, 2);
    r.Code3 = text(line, 54, 2);
    r.Date = SDIFDate(col(line, 66, 8));
    return true;
}
} // namespace

bool LoadJ0Rec(ImportState& s, const QString& line) { return loadJ0Layout(s, s.J0Rec, line); }
bool LoadJ1Rec(ImportState& s, const QString& line) { return loadJ0Layout(s, s.J1Rec, line); }

bool LoadJ2Rec(ImportState& s, const QString& line) {
    J2Record& r = s.J2Rec;
    r.RecordCode = text(line, 1, 2);
    r.EventSex = text(line, 3, 1);
    if (!number(s, line, 4, 4, r.Distance)) return false;
    r.Stroke = text(line, 8, 1);
    r.Color = text(line, 9, 4);
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // Stricter than number(): a blank field or stray characters make the conversion fail, and
        // the line is refused, where number() would have read 0 or the leading digits.
        const qlonglong v = col(line, 13 + 8 * i, 8).trimmed().toLongLong(&ok);
        if (!ok || v < INT32_MIN || v > INT32_MAX) {
            s.gImportProblem = kBadNumber;
            return false;
        }
        r.Values[i] = static_cast<qint32>(v);
    }
    r.Date = SDIFDate(col(line, 66, 8));
    return true;
}

bool LoadZ0Rec(ImportState& s, const QString& line) {
    Z0Record& r = s.Z0Rec;
    r.RecordCode = text(line, 1, 2);
    r.OrgCode = text(line, 3, 1);
    r.FileCode = text(line, 12, 2);
    r.Notes = text(line, 14, 30);
    // Counts beyond the 16-bit range are not refused: they are compared as read.
    auto count = [&](int start, int len) { return static_cast<int>(roundHalfEven(numberValue(col(line, start, len)))); };
    r.BRecords = count(44, 3);
    r.Meets = count(47, 3);
    r.CRecords = count(50, 4);
    r.Teams = count(54, 4);
    r.DRecords = count(58, 6);
    r.Swimmers = count(64, 6);
    r.ERecords = count(70, 5);
    r.FRecords = count(75, 6);
    r.GRecords = count(81, 6);
    r.Batch = count(87, 5);
    r.NewMembers = count(92, 3);
    // Columns 95-97 between the new members and the changes are not read.
    r.Changes = count(98, 3);
    r.Deletions = count(101, 3);
    return true;
}

// Decides whose line this is. It only ever sets flags and never clears them, so they add up over
// the lines of a file until code elsewhere resets them. A match sets gSwimmerMatched and gAthlete;
// a line with the same last name but no match is noted among the other swimmers.
void MatchSwimmer(ImportState& s, const QString& name, const QString& sex) {
    const QString upper = name.toUpper();
    const int comma = upper.indexOf(QLatin1Char(','));
    const QString last = (comma < 0 ? upper : upper.left(comma)).trimmed();
    // The last name must equal that of the current swimmer exactly, in upper case, even in family
    // mode. Family members with another last name are therefore not matched, and lines with other
    // last names leave no trace in the flags.
    if (last.isEmpty() || last != s.swimmer.Last) return;
    // Runs of blanks are reduced to one, which nameMatches and cutNameMatches need, as they look
    // for single blanks at fixed places.
    const QString firsts = comma < 0 ? QString() : upper.mid(comma + 1).simplified();
    // 28 is the width of the name field of a D0 line, which is passed here with its padding. A
    // blank last column shows that the name ended inside the field, so the looser test for cut
    // names applies only when the last column is in use.
    const bool full = upper.size() >= 28 && !upper.back().isSpace();
    auto matches = [&](const QString& stored) {
        return nameMatches(firsts, stored) || (full && cutNameMatches(firsts, stored));
    };
    const bool own = (matches(s.swimmer.First) || matches(s.swimmer.Pref)) && sexMatches(s.swimmer.Sex, sex);
    // Set before the family is searched, because the loop below can return with another member who
    // also matches, and the current swimmer would then go unrecorded.
    if (own) s.gCurrentSwimmerFound = true;
    if (s.gFamilyMode && s.gFamily.size() >= 2) {
        // The first member that matches wins, so the order of gFamily decides between two members
        // whose names both fit the line.
        for (const FamilyMember& m : std::as_const(s.gFamily))
            if ((matches(m.First) || matches(m.Pref)) && sexMatches(m.Sex, sex)) {
                s.gSwimmerMatched = true;
                s.gAthlete = m.Athlete;
                return;
            }
    }
    if (own) {
        s.gSwimmerMatched = true;
        s.gAthlete = s.swimmer.Athlete;
        return;
    }
    // Written as given names and then last name, "JANE M DOE", and added once however many lines
    // the swimmer has.
    const QString other = firsts.isEmpty() ? last : firsts + QLatin1Char(' ') + last;
    if (!s.gOtherSwimmers.contains(other)) s.gOtherSwimmers << other;
    s.gOtherSwimmersFound = true;
}

// --- Validators ---

bool CheckCodeSet(ImportState& s, const QString& code, const QString& set, const QString& label, bool blankAllowed) {
    // The trimmed code must occur in the set text, letter case counting.
    const QString v = code.trimmed();
    // The test looks for a piece of the set text, which is why sets of one-letter codes are run
    // together while longer codes are parted by commas. A blank code never reaches it:
    // blankAllowed alone decides.
    if (v.isEmpty() ? blankAllowed : set.contains(v, Qt::CaseSensitive)) return true;
    s.gImportProblem = label;
    return false;
}

bool CheckTimeField(ImportState& s, qint32 time, const QString& timeText, const QString& course) {
    const QString courses = QStringLiteral("123SYLX");
    // A positive time needs only a known course. A time of 0 has to be explained by a status word
    // in its text, and the course is checked then too. Diving scores are negative and must be
    // turned positive first, or they would be taken for missing times.
    if (time > 0) return CheckCodeSet(s, course, courses, QStringLiteral("Course Code"));
    if (CheckCodeSet(s, timeText, QStringLiteral("NT,NS,DQ,SCR,DNF"), QStringLiteral("Time Code")) &&
        CheckCodeSet(s, course, courses, QStringLiteral("Course Code")))
        return true;
    s.gImportProblem = QStringLiteral("Course Code");
    return false;
}

bool CheckBlankColumn(ImportState& s, QChar c) {
    if (c == QLatin1Char(' ')) return true;
    s.gImportProblem = QStringLiteral("Improper non-blank field encountered.");
    return false;
}

bool ValidateA0Record(ImportState& s, bool forReports) {
    const A0Record& r = s.A0Rec;
    if (r.RecordCode != QLatin1String("A0")) {
        s.gImportProblem = QStringLiteral("Invalid format.  First line is not an A0 record.");
        return false;
    }
    // Most PX2 files are settled in this block. Only entry files, sub codes 41 and 44, go on to
    // the checks below, and only when forReports is set; gEntriesFile then tells the rest of the
    // program what was opened.
    if (s.kind == SdifKind::PX2) {
        // A file with check values is ours or refused, whatever else its header says.
        if (!r.SoftwareName.startsWith(QLatin1String("Orvane, Ltd"))) {
            s.gImportProblem = QStringLiteral("The Proprietary Parvex II File format was not produced by Orvane");
            return false;
        }
        const QString notCandidate = QStringLiteral(" and is not a candidate for import.");
        if (r.SubCode == QLatin1String("41") || r.SubCode == QLatin1String("44")) {
            if (!forReports) {
                s.gImportProblem = QStringLiteral("This file contains Meet Entries") + notCandidate;
                return false;
            }
            s.gEntriesFile = true;
        } else if (r.SubCode == QLatin1String("45")) {
            s.gImportProblem = QStringLiteral("This file contains ASCA motivational times") + notCandidate;
            return false;
        } else if (r.SubCode == QLatin1String("46") || r.SubCode == QLatin1String("47") ||
                   r.SubCode == QLatin1String("48")) {
            s.gImportProblem = QStringLiteral("This file contains HEATWISE specific information") + notCandidate;
            return false;
        } else {
            return true;
        }
    }
    if (!CheckCodeSet(s, r.FileCode, QStringLiteral("01,02,03,04,05,06,07,08,09,10,16,20"), kRequired, false))
        return false;
    if (blank(r.ContactName) || blank(r.ContactPhone)) {
        s.gImportProblem = kRequired;
        return false;
    }
    // Reached only by the entry files let through above; they need a listed file code and a
    // contact, but no file date.
    if (s.kind == SdifKind::PX2) return true;
    if (r.FileDate == kBlankFileDate) {
        s.gImportProblem = kRequired;
        return false;
    }
    // The set above admits more codes than an import can use, so a listed code other than 02 is
    // told apart from an unlisted one and gets its own message.
    if (r.FileCode != QLatin1String("02")) {
        s.gImportProblem = QStringLiteral("Selected SD3 file does not contain Results and is not a candidate for import.");
        return false;
    }
    // A blank date has been refused already, so what this still catches is a date that could not
    // be read.
    return validDate(s, r.FileDate, true);
}

bool ValidateB1Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const B1Record& r = s.B1Rec;
    // The start date must be there; the end date may be blank, but if it holds something, that has
    // to be a date.
    return required(s, {QStringView(r.MeetName).left(30)}) && validDate(s, r.Start, true) &&
           validDate(s, r.End, false) &&
           CheckCodeSet(s, r.Course, QStringLiteral("123SYLX"), QStringLiteral("Course Code"));
}

bool ValidateC1Record(ImportState& s) {
    if (!isPlain(s)) return true;
    return required(s, {s.C1Rec.TeamCode, s.C1Rec.TeamName});
}

namespace {
// The time-field test of a time whose 8-column text is not blank (always, for a leg time).
bool timeField(ImportState& s, qint32 time, const QString& text, const QString& course, bool always = false) {
    // An empty time field is skipped together with its course, so a course code without a time is
    // not looked at. With always set, the field is tested even when it is blank.
    if (!always && blank(text)) return true;
    return CheckTimeField(s, time, text, course);
}

// A diving score is stored negative; for the time-field test it is a value like a time, not the
// empty time of a status word.
qint32 scoreOrTime(qint32 value) { return value < 0 ? -value : value; }

// Event time class: the first column never "O", the second never "U".
bool timeClass(ImportState& s, const QString& first, const QString& second) {
    const QString set = QStringLiteral("UO1P23456JS");
    const QString label = QStringLiteral("Event Time Code");
    if (!CheckCodeSet(s, first, set, label)) return false;
    // Both columns share one set, so the letter barred from this column needs a test of its own
    // after the set test has let it pass.
    if (first.trimmed() == QLatin1String("O")) {
        s.gImportProblem = label;
        return false;
    }
    if (!CheckCodeSet(s, second, set, label)) return false;
    if (second.trimmed() == QLatin1String("U")) {
        s.gImportProblem = label;
        return false;
    }
    return true;
}

// A 0 may be a blank column or, for LoHi, an age code that AgeCodeToLoHi could not read; both are
// reported as a missing field.
bool nonZero(ImportState& s, std::initializer_list<int> values) {
    for (int v : values)
        if (v == 0) {
            s.gImportProblem = kRequired;
            return false;
        }
    return true;
}
} // namespace

bool ValidateD0Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const D0Record& r = s.D0Rec;
    // Refuses a line only when all parts of its event are missing; a line with some of them goes
    // on to the tests below, where distance and age range must each be given.
    if (blank(r.EventSex) && r.Distance == 0 && blank(r.Stroke) && r.EventNo == 0 && blank(r.EventLetter) &&
        r.LoHi == 0) {
        s.gImportProblem = kRequired;
        return false;
    }
    // The chain stops at the first failure, so its order decides which problem the user is told
    // when a line has several.
    return CheckCodeSet(s, r.Sex, QStringLiteral("MF"), QStringLiteral("Sex Code")) &&
           CheckCodeSet(s, r.EventSex, QStringLiteral("MFX"), QStringLiteral("Event Sex Code")) &&
           CheckCodeSet(s, r.Stroke, QStringLiteral("1234567H"), QStringLiteral("Stroke Code")) &&
           timeField(s, scoreOrTime(r.Finals), r.FinalsText, r.FinalsCourse) &&
           timeField(s, scoreOrTime(r.Prelim), r.PrelimText, r.PrelimCourse) &&
           timeField(s, r.SwimOff, r.SwimOffText, r.SwimOffCourse) && nonZero(s, {r.Distance, r.LoHi}) &&
           validDate(s, r.Birth, false) && validDate(s, r.SwimDate, false) &&
           timeClass(s, r.TimeClass1, r.TimeClass2) &&
           CheckCodeSet(s, r.OrgCode, QStringLiteral("123456789"), QStringLiteral("Organization Code")) &&
           CheckCodeSet(s, r.Attach, QStringLiteral("AU"), QStringLiteral("Attach Code")) && swimmerName(s, r.Name);
}

bool ValidateD1Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const D1Record& r = s.D1Rec;
    return CheckCodeSet(s, r.OrgCode, QStringLiteral("123456789"), QStringLiteral("Organization Code")) &&
           CheckCodeSet(s, r.Sex, QStringLiteral("MF"), QStringLiteral("Sex Code")) &&
           CheckCodeSet(s, r.MemberCode, QStringLiteral("RNCD"), QStringLiteral("Member Code")) &&
           swimmerName(s, r.Name) && validDate(s, r.Birth, false) && validDate(s, r.RegDate, false);
}

bool ValidateD2Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const D2Record& r = s.D2Rec;
    return CheckCodeSet(s, r.OrgCode, QStringLiteral("123456789"), QStringLiteral("Organization Code")) &&
           CheckCodeSet(s, r.Region, QStringLiteral("123456789ABCDE"), QStringLiteral("Region Code")) &&
           CheckCodeSet(s, r.Season, QStringLiteral("12N"), QStringLiteral("Season Code")) && swimmerName(s, r.Name);
}

bool ValidateE0Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const E0Record& r = s.E0Rec;
    return CheckCodeSet(s, r.EventSex, QStringLiteral("MFX"), QStringLiteral("Event Sex Code")) &&
           nonZero(s, {r.Distance, r.LoHi}) &&
           CheckCodeSet(s, r.Stroke, QStringLiteral("1567"), QStringLiteral("Stroke Code")) &&
           required(s, {r.TeamCode}) && timeField(s, r.Finals, r.FinalsText, r.FinalsCourse) &&
           timeField(s, r.Prelim, r.PrelimText, r.PrelimCourse) &&
           timeField(s, r.SwimOff, r.SwimOffText, r.SwimOffCourse) && timeClass(s, r.TimeClass1, r.TimeClass2);
}

bool ValidateF0Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const F0Record& r = s.F0Rec;
    const QString order = QStringLiteral("01234A");
    return CheckCodeSet(s, r.Sex, QStringLiteral("MF"), QStringLiteral("Sex Code")) &&
           CheckCodeSet(s, r.PrelimOrder, order, QStringLiteral("Order Code")) &&
           CheckCodeSet(s, r.SwimOffOrder, order, QStringLiteral("Order Code")) &&
           CheckCodeSet(s, r.FinalsOrder, order, QStringLiteral("Order Code")) && required(s, {r.TeamCode}) &&
           validDate(s, r.Birth, false) && swimmerName(s, r.Name) &&
           timeField(s, r.LegTime, r.LegText, r.Course, true);
}

bool ValidateG0Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const G0Record& r = s.G0Rec;
    if (!CheckCodeSet(s, r.OrgCode, QStringLiteral("123456789"), QStringLiteral("Organization Code")) ||
        !swimmerName(s, r.Name))
        return false;
    // The three numbers share one message, so "Split Code" can mean a zero sequence, total or
    // distance as well as a wrong code in column 63.
    if (r.Sequence == 0 || r.TotalSplits == 0 || r.SplitDistance == 0) {
        s.gImportProblem = QStringLiteral("Split Code");
        return false;
    }
    return CheckCodeSet(s, r.SplitCode, QStringLiteral("CI"), QStringLiteral("Split Code")) &&
           CheckCodeSet(s, r.Round, QStringLiteral("PFS"), QStringLiteral("Prelim/Final Code"));
}

namespace {
bool validateJ0Layout(ImportState& s, const J0Record& r) {
    return validDate(s, r.Date, false) &&
           CheckCodeSet(s, r.MeetCode, QStringLiteral("1234567890ABC"), QStringLiteral("Meet Code")) &&
           CheckCodeSet(s, r.EventSex, QStringLiteral("MFX"), QStringLiteral("Event Sex Code")) &&
           nonZero(s, {r.Distance, r.LoHi}) &&
           CheckCodeSet(s, r.Stroke, QStringLiteral("1234567H"), QStringLiteral("Stroke Code"));
}
} // namespace

bool ValidateJ0Record(ImportState& s) { return !isPlain(s) || validateJ0Layout(s, s.J0Rec); }
// J1 lines have no layout of their own; they are certified with the J0 rules (dates, codes).
bool ValidateJ1Record(ImportState& s) {
    // Looser than validateJ0Layout: meet code, distance and age range are not tested, so a J1 line
    // with a distance of 0 passes.
    if (!isPlain(s)) return true;
    const J1Record& r = s.J1Rec;
    return validDate(s, r.Date, false) &&
           CheckCodeSet(s, r.EventSex, QStringLiteral("MFX"), QStringLiteral("Event Sex Code")) &&
           CheckCodeSet(s, r.Stroke, QStringLiteral("1234567H"), QStringLiteral("Stroke Code"));
}

bool ValidateJ2Record(ImportState& s) {
    if (!isPlain(s)) return true;
    const J2Record& r = s.J2Rec;
    // The color column is trimmed before the lookup, so "RED " is searched as "RED" and found in
    // the padded entry of the set.
    return CheckCodeSet(s, r.EventSex, QStringLiteral("MFX"), QStringLiteral("Event Sex Code")) &&
           nonZero(s, {r.Distance}) &&
           CheckCodeSet(s, r.Stroke, QStringLiteral("1234567H"), QStringLiteral("Stroke Code")) &&
           CheckCodeSet(s, r.Color, QStringLiteral("GOLD,SILV,BRNZ,BLUE,RED ,WHIT"), QStringLiteral("Color Code")) &&
           validDate(s, r.Date, false);
}

// Needs the Z0 line loaded and gRecordCounts complete, in the order B, C, D, E, G. The first count
// that differs is the one reported. In a roster file the third count is held against the trailer's
// swimmers instead of its D records. The F records of the trailer are not compared.
bool CheckTrailerCounts(ImportState& s) {
    const Z0Record& z = s.Z0Rec;
    const auto& c = s.gRecordCounts;
    QString problem;
    if (z.BRecords != c[0]) problem = QStringLiteral("Mismatched B1 records");
    else if (z.CRecords != c[1]) problem = QStringLiteral("Mismatched C1 records");
    else if (s.gRosterFile && z.Swimmers != c[2]) problem = QStringLiteral("Mismatched Swimmer Count");
    else if (!s.gRosterFile && z.DRecords != c[2]) problem = QStringLiteral("Mismatched D0 records");
    else if (z.ERecords != c[3]) problem = QStringLiteral("Mismatched E0 records");
    else if (z.GRecords != c[4]) problem = QStringLiteral("Mismatched G0 records");
    if (problem.isEmpty()) return true;
    s.gImportProblem = problem;
    // Unlike the checks above, which only leave their text in gImportProblem, this one also shows
    // the problem at once.
    basErrors::ShowProgramError(problem);
    return false;
}

} // namespace kvr::import
