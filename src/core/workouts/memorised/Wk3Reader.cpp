#include "core/workouts/memorised/WorkoutImport.h"

#include "core/workouts/editor/LineEditorRules.h"
#include "core/workouts/engine/DelimitedRecords.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/text/CodePage.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvr::workouts {

namespace {

// The fields of a record line: split at commas with the quoted texts whole; false for a line too
// long to split, which the reader passes over.
bool splitRecord(const QString& line, QStringList& fields) {
    int count = 0;
    return basDKUtil::SplitDelimited(line, fields, count, QLatin1Char(','), true);
}

QString field(const QStringList& f, int n) { return n >= 1 && n <= f.size() ? f.at(n - 1) : QString(); }

// The text lines of the file: CR LF, CR or LF end a line.
QStringList splitLines(const QString& text) {
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out << cur;
            cur.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty()) out << cur;
    return out;
}

struct Reject {
    QString reason;
};

// A whole number of the field within [lo, hi]; a reason when it is not.
qint32 bounded(const QStringList& f, int n, qint64 lo, qint64 hi, const char* what) {
    bool ok = true;
    const qint64 v = Wk3Number(field(f, n), &ok);
    if (!ok || v < lo || v > hi)
        throw Reject{QStringLiteral("%1 out of range (%2)").arg(QLatin1String(what), field(f, n).left(20))};
    return qint32(v);
}

// True when the whole text, blanks around it aside, is one number as Wk3Number reads it.
bool isNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral(
        "^ *(?:[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?|&[hH][0-9a-fA-F]+|&[oO][0-7]+) *$"));
    return number.match(text).hasMatch();
}

// A date part: a whole number within [lo, hi]; text that is no number is refused, not read as 0.
qint32 datePart(const QStringList& f, int n, qint64 lo, qint64 hi, const char* what) {
    if (!isNumberText(field(f, n)))
        throw Reject{QStringLiteral("%1 is not a number (%2)").arg(QLatin1String(what), field(f, n).left(20))};
    return bounded(f, n, lo, hi, what);
}

QString boundedText(const QString& text, int width, const char* what) {
    if (text.size() > width) throw Reject{QStringLiteral("%1 longer than %2 characters").arg(QLatin1String(what)).arg(width)};
    return text;
}

// Consecutive circuit lines form circuits (a position 1 starts a new one); each gets positions 1..t,
// its length and the repetitions of its first line.
void repairCircuits(std::vector<StoredLine>& lines) {
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].type != QLatin1String("C")) {
            lines[i].type = QStringLiteral("S");
            lines[i].circuitLine = lines[i].circuitTot = lines[i].circuitReps = 0;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].type == QLatin1String("C") && lines[end].circuitLine != 1)
            ++end;
        const int reps = std::max(0, lines[i].circuitReps);
        const int total = int(end - i);
        for (std::size_t k = i; k < end; ++k) {
            lines[k].circuitLine = int(k - i) + 1;
            lines[k].circuitTot = total;
            lines[k].circuitReps = reps;
        }
        i = end;
    }
    for (std::size_t k = 0; k < lines.size(); ++k)
        lines[k].line = int(k) + 1;
}

Wk3Workout readHeader(const QStringList& f) {
    if (f.size() < 12) throw Reject{QStringLiteral("workout header has %1 fields, 12 needed").arg(f.size())};
    Wk3Workout w;
    const qint32 y = datePart(f, 3, 100, 9999, "year");
    const qint32 m = datePart(f, 4, -1200, 1200, "month");
    const qint32 d = datePart(f, 5, -40000, 40000, "day");
    // Out-of-range months and days carry into the next unit.
    w.date = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
    // A workout is dated as the planner's date boxes take it, so its header can be saved unchanged.
    if (!w.date.isValid()) throw Reject{QStringLiteral("date out of range")};
    if (w.date < basDKUtil::kFirstWorkoutDate || w.date > basDKUtil::kLastWorkoutDate)
        throw Reject{QStringLiteral("date %1 is not from %2 to %3")
                         .arg(w.date.toString(Qt::ISODate), basDKUtil::kFirstWorkoutDate.toString(Qt::ISODate),
                              basDKUtil::kLastWorkoutDate.toString(Qt::ISODate))};
    w.startTime = bounded(f, 6, 0, 1439, "start time");
    w.restPeriod = bounded(f, 7, 0, basDKUtil::kMaxIntervalTime, "rest period");
    w.course = field(f, 10).trimmed().toUpper() == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("Y");
    w.totYards = bounded(f, 11, 0, std::numeric_limits<qint32>::max(), "total distance");
    w.totStress = bounded(f, 12, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), "total stress");
    return w;
}

// A line record, held to what the line editor takes.
void readLine(const QStringList& f, Wk3Workout& w) {
    if (f.size() < 14) throw Reject{QStringLiteral("line record has %1 fields, 14 needed").arg(f.size())};
    if (w.lines.size() >= std::size_t(kMaxWorkoutLines)) throw Reject{QStringLiteral("more than %1 lines").arg(kMaxWorkoutLines)};
    constexpr qint64 big = std::numeric_limits<qint32>::max(), small = std::numeric_limits<qint32>::min();
    StoredLine l;
    l.type = field(f, 3) == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("S");
    l.circuitLine = bounded(f, 4, 0, 32767, "circuit line");
    l.circuitReps = bounded(f, 6, 0, kMaxReps, "circuit repetitions");
    l.reps = bounded(f, 7, 0, kMaxReps, "repetitions");
    l.dist = bounded(f, 8, 0, kMaxDist, "distance");
    l.interval = bounded(f, 9, 0, kMaxInterval, "interval");
    const QString desc = field(f, 10).left(kDescLength); // cut as the description field cuts typed text
    l.desc = desc.isEmpty() ? QStringLiteral(" ") : desc;
    const QString note = boundedText(field(f, 11), kNoteLength, "note");
    l.note = note.trimmed().isEmpty() ? QStringLiteral(" ") : note;
    l.energyNo = bounded(f, 12, 0, 32767, "energy level");
    if (l.energyNo > 9) l.energyNo = 0; // no such level: undefined
    l.setType = field(f, 13).left(64);
    l.category = field(f, 14).left(64);
    w.lines.push_back(l);
    w.lineTotals[0].push_back(f.size() >= 15 ? bounded(f, 15, small, big, "line distance") : 0);
    w.lineTotals[1].push_back(f.size() >= 16 ? bounded(f, 16, small, big, "line start time") : 0);
    w.lineTotals[2].push_back(f.size() >= 17 ? bounded(f, 17, small, big, "line finish time") : 0);
}

bool isBlankNotes(const QString& text) {
    return text.trimmed().isEmpty() || (text.size() == 3 && text.at(0) == QLatin1Char(' '));
}

} // namespace

qint64 Wk3Number(const QString& text, bool* ok) {
    if (ok) *ok = true;
    QString t;
    for (const QChar c : text)
        if (c != QLatin1Char(' ')) t += c;
    if (t.size() > 2 && t.at(0) == QLatin1Char('&') && (t.at(1).toUpper() == QLatin1Char('H') || t.at(1).toUpper() == QLatin1Char('O'))) {
        const int base = t.at(1).toUpper() == QLatin1Char('H') ? 16 : 8;
        quint64 v = 0;
        int digits = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const int d = t.at(i).isDigit() ? t.at(i).digitValue()
                          : base == 16 && t.at(i).toUpper() >= QLatin1Char('A') && t.at(i).toUpper() <= QLatin1Char('F')
                              ? t.at(i).toUpper().unicode() - 'A' + 10
                              : -1;
            if (d < 0 || d >= base) break;
            v = v * quint64(base) + quint64(d);
            if (++digits > 11) {
                if (ok) *ok = false;
                return 0;
            }
        }
        // Hexadecimal and octal numbers are 32-bit patterns, as the old runtime read them.
        if (v > 0xFFFFFFFFull) {
            if (ok) *ok = false;
            return 0;
        }
        return v > 0x7FFFFFFFull ? qint64(v) - 0x100000000ll : qint64(v);
    }
    qsizetype i = 0;
    QString number;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) number += t.at(i++);
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i + 1 < t.size() && (t.at(i).toUpper() == QLatin1Char('E') || t.at(i).toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')) exp += t.at(j++);
        bool expDigits = false;
        for (; j < t.size() && t.at(j).isDigit() && t.at(j).unicode() < 128 && exp.size() < 6; ++j) {
            exp += t.at(j);
            expDigits = true;
        }
        if (expDigits) number += exp;
    }
    bool parsed = false;
    const double value = number.toDouble(&parsed);
    if (!parsed || !std::isfinite(value) || std::fabs(value) > 2147483647.5) {
        if (ok) *ok = false;
        return 0;
    }
    return qint64(std::nearbyint(value)); // half to even in the default rounding mode
}

bool ReadWk3(const QByteArray& data, Wk3File& out, QString& error) {
    out = Wk3File();
    const QStringList lines = splitLines(codepage::fromWindows1252(data));
    if (lines.isEmpty()) {
        error = QStringLiteral("Error reading file; the file is empty");
        return false;
    }
    if (!lines.first().contains(kWk3HeaderText)) {
        error = QStringLiteral("Not a Orvane Workout Export File");
        return false;
    }
    QStringList h;
    if (splitRecord(lines.first(), h)) {
        if (h.size() >= 4) out.creator = h.at(2) + QStringLiteral(" with version ") + h.at(3);
        if (h.size() >= 10) {
            bool a = true, b = true, c = true;
            const qint64 y = Wk3Number(h.at(7), &a), m = Wk3Number(h.at(8), &b), d = Wk3Number(h.at(9), &c);
            const bool numbers = isNumberText(h.at(7)) && isNumberText(h.at(8)) && isNumberText(h.at(9));
            if (numbers && a && b && c && y >= 100 && y <= 9999 && std::llabs(m) < 1200 && std::llabs(d) < 40000)
                out.created = QDate(int(y), 1, 1).addMonths(int(m) - 1).addDays(d - 1);
        }
    }
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("<W>"))) ++out.workoutCount;

    qsizetype i = 1;
    const qsizetype n = lines.size();
    while (i < n) {
        QStringList f;
        if (!splitRecord(lines.at(i), f)) {
            ++i;
            continue;
        }
        const QString tag = f.first();
        if ((tag == QLatin1String("<C>") || tag == QLatin1String("<T>")) && f.size() >= 3) {
            out.categories.push_back({tag.mid(1, 1), f.at(1), f.at(2)});
            ++i;
            continue;
        }
        if (tag != QLatin1String("<W>")) {
            ++i;
            continue;
        }
        // A workout block: its lines up to "<N>", its notes up to "<Z>". A "<W>" inside the block
        // ends it (the block is left out), so one damaged block never swallows the next workouts.
        const qsizetype start = i++;
        try {
            Wk3Workout w = readHeader(f);
            w.categoriesBefore = int(out.categories.size());
            bool notesMark = false;
            for (; i < n; ++i) {
                QStringList lf;
                if (!splitRecord(lines.at(i), lf)) continue;
                if (lf.first() == QLatin1String("<N>")) {
                    notesMark = true;
                    break;
                }
                if (lf.first() == QLatin1String("<W>") || lf.first() == QLatin1String("<Z>")) break;
                if (lf.first() != QLatin1String("<>")) continue;
                try {
                    readLine(lf, w);
                } catch (const Reject& r) {
                    throw Reject{QStringLiteral("line %1 has %2").arg(i + 1).arg(r.reason)};
                }
            }
            if (!notesMark) throw Reject{QStringLiteral("no notes mark \"<N>\" before the next workout")};
            QString notes;
            bool ended = false;
            for (++i; i < n; ++i) {
                const QString head = lines.at(i).left(3);
                if (head == QLatin1String("<N>")) notes.clear();
                else if (head == QLatin1String("<Z>")) {
                    ended = true;
                    ++i;
                    break;
                } else if (head == QLatin1String("<W>")) break; // the next workout: this block ends here
                else if (notes.size() < 1000000) notes += lines.at(i) + QStringLiteral("\r\n");
            }
            if (ended && !isBlankNotes(notes)) w.notes = notes;
            repairCircuits(w.lines);
            // The engine adds the lines up in 32 bits: a workout whose sums it cannot hold is left out.
            const LineSums sums = SumLines(w.lines, w.restPeriod, w.startTime);
            if (!LineSumsFit(sums, w.lines.size()))
                throw Reject{QStringLiteral("lines that add up past what a workout holds (distance %1, %2 seconds)")
                                 .arg(sums.distance)
                                 .arg(sums.seconds)};
            out.workouts.push_back(std::move(w));
        } catch (const Reject& r) {
            out.problems << QStringLiteral("Workout at line %1: %2").arg(start + 1).arg(r.reason);
            // Skip to the next workout block.
            while (i < n && !lines.at(i).startsWith(QLatin1String("<W>")))
                ++i;
        }
    }
    return true;
}

} // namespace kvr::workouts
