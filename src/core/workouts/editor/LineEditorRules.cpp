/*
 * Turns the typed texts of a workout line into values to store, or into one refusal that names the
 * field at fault. CheckLineForm stops at the first failed check, and a refusal is built afresh, so
 * it carries none of the values read so far. The code lists are only read from the Session.
 * SumLines and LineSumsFit work on stored lines instead: the first adds them up in 64 bits, the
 * second compares the result with the 32-bit limit.
 */
#include "core/workouts/editor/LineEditorRules.h"

#include "core/workouts/engine/WorkoutFormats.h"

#include <limits>

namespace kvr::workouts {

QString NormaliseIntervalText(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(':'));
    // Short input is filled with zeros and long input loses its leading digits: 5 gives 00:05,
    // 12345 gives 23:45.
    t = (QStringLiteral("0000") + t).right(4);
    return t.left(2) + QLatin1Char(':') + t.right(2);
}

QString IntervalFieldText(qint32 seconds) {
    return basDKUtil::FormatInterval(seconds).rightJustified(5, QLatin1Char('0'));
}

QString CleanWorkTypes(const Session& s, const QString& text) {
    QString out;
    for (const QChar c : text.trimmed()) {
        for (const DKCategoryEntry& e : s.gDKCategories) {
            if (e.abbr.trimmed().isEmpty()) continue;
            if (e.abbr == QString(c) && e.kind == 1) {
                out += c;
                // Without the break, two entries sharing a code would add the letter twice. A
                // letter typed twice is kept twice.
                break;
            }
        }
    }
    return out.trimmed().isEmpty() ? QStringLiteral(" ") : out;
}

namespace {

bool isStrokeCode(const Session& s, const QString& code) {
    for (const DKCategoryEntry& e : s.gDKCategories)
        if (e.kind == 2 && !e.abbr.trimmed().isEmpty() && e.abbr.trimmed() == code) return true;
    return false;
}

// The number of the energy level with that code; 0 for a blank code, -1 for a code of no level.
int energyLevelOf(const Session& s, const QString& code) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) return 0;
    // The index in gDKEnergy is the level number, and the first match wins.
    for (int i = 0; i < s.gDKEnergy.size(); ++i)
        if (!s.gDKEnergy.at(i).abbr.trimmed().isEmpty() && s.gDKEnergy.at(i).abbr.trimmed() == wanted) return i;
    return -1;
}

LineCheck refuse(LineCheck::Field field, const char* message) {
    LineCheck c;
    c.field = field;
    c.message = QString::fromLatin1(message);
    return c;
}

} // namespace

LineCheck CheckLineForm(const Session& s, const LineForm& form) {
    using basDKUtil::SliceValue;
    LineCheck out;
    LineValues& v = out.values;
    if (form.lineType == QLatin1String("N")) {
        const QString note = form.noteText.trimmed();
        if (note.isEmpty()) return refuse(LineCheck::Note, "The note cannot be blank !");
        const int limit = form.fromWhere == QLatin1String("C") ? kMemNoteLength : kNoteLength;
        if (note.size() > limit) return refuse(LineCheck::Note, "The note is too long !");
        v.desc = note;
        v.workAbbr = QStringLiteral(" ");
        v.strokeAbbr = QStringLiteral(" ");
        return out;
    }
    // Text past the field's width is cut before it is read, so 1234 repetitions become 123.
    v.reps = SliceValue(form.repsText.left(kRepsChars));
    v.dist = SliceValue(form.distText.left(kDistChars));
    v.interval = basDKUtil::IntervalToSeconds(form.intervalText.rightJustified(kIntervalChars, QLatin1Char('0')));
    const bool keptAsOpened = form.openedInterval > kMaxInterval &&
                              NormaliseIntervalText(form.intervalText) == IntervalFieldText(form.openedInterval);
    // Takes the exact seconds from opening instead of what was parsed from the box.
    if (keptAsOpened) v.interval = form.openedInterval;
    // Tested before Reps alone so that an empty set gets the message about both fields.
    // Repetitions with a zero distance pass.
    if (v.reps == 0 && v.dist == 0) return refuse(LineCheck::Reps, "Reps and Distance cannot both be zero !");
    if (v.reps == 0 && v.dist > 0) return refuse(LineCheck::Reps, "Please enter a number for Reps !");
    if (v.interval == 0) return refuse(LineCheck::Interval, "Please enter an interval !");
    if (v.interval > kMaxInterval && !keptAsOpened)
        return refuse(LineCheck::Interval, "The interval must be from 00:01 to 59:59 !");
    v.desc = form.desc.trimmed();
    if (v.desc.size() > kDescLength) return refuse(LineCheck::Desc, "The Set Description is too long !");
    v.circuitReps = SliceValue(form.circuitRepsText.left(kRepsChars));
    v.energyNo = form.energyNo;
    if (form.energyShown) {
        v.energyNo = energyLevelOf(s, form.energyText);
        if (v.energyNo < 0) return refuse(LineCheck::Energy, "Please choose an Energy level from the list !");
    }
    v.workAbbr = form.workText.isEmpty() ? QStringLiteral(" ") : form.workText;
    const QString stroke = form.strokeText.trimmed();
    v.strokeAbbr = stroke.isEmpty() ? QStringLiteral(" ") : stroke;
    if (!form.categoriesShown) {
        if (v.desc.isEmpty()) v.desc = QStringLiteral(" ");
        return out;
    }
    // CleanWorkTypes gives one blank for an empty field, which equals the blank put in above. Any
    // dropped character, even a surrounding space, makes the texts differ and is refused rather
    // than silently removed.
    const QString cleaned = CleanWorkTypes(s, v.workAbbr);
    if (cleaned != v.workAbbr) return refuse(LineCheck::Work, "There are invalid characters for Work Type !");
    // Repeated letters survive the cleaning, so the length needs its own check.
    if (v.workAbbr.size() > kWorkLength)
        return refuse(LineCheck::Work, "Work Type holds at most 4 codes !");
    if (!stroke.isEmpty() && !isStrokeCode(s, stroke))
        return refuse(LineCheck::Stroke, "Please choose a Stroke category from the list !");
    if (v.desc.isEmpty()) v.desc = QStringLiteral(" ");
    return out;
}

LineSums SumLines(const std::vector<StoredLine>& lines, qint32 restPeriod, qint32 startTime) {
    LineSums sums;
    sums.seconds = qint64(startTime) * 60;
    for (const StoredLine& l : lines) {
        const qint64 times = l.type == QLatin1String("C") ? l.circuitReps : 1;
        if (l.dist > 0) sums.distance += qint64(l.reps) * l.dist * times;
        // Each line, notes included, adds the rest and 59 seconds. A circuit line of 4 x 100 on 90
        // seconds, done twice with 10 seconds rest, adds 800 to the distance and 720 + 10 + 59 =
        // 789 seconds.
        sums.seconds += qint64(l.reps) * l.interval * times + restPeriod + 59;
    }
    return sums;
}

bool LineSumsFit(const LineSums& sums, std::size_t lineCount) {
    constexpr qint64 most = std::numeric_limits<qint32>::max();
    const qint64 lines = qint64(lineCount);
    // Each line's stress is at most its distance x 0.99, plus one for each of its two roundings.
    const qint64 stress = (sums.distance * kMaxStressIndex / 100 + lines) * 11 / 10 + 2 * lines;
    // Stress is the tighter limit of the first two: at about 1.089 times the distance it passes
    // the 32-bit maximum first.
    return sums.distance <= most && stress <= most && sums.seconds + 59 <= most;
}

} // namespace kvr::workouts
