#pragma once

#include "core/app/Session.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/engine/WorkoutFormats.h"

#include <QString>

// The checks of the workout line editor: what the typed fields become and which refusal they earn.
namespace kvr::workouts {

// The typed fields of the line editor.
struct LineForm {
    QString lineType = QStringLiteral("S"); // "S" single set, "C" circuit line, "N" note
    QString fromWhere = QStringLiteral("W");
    QString circuitRepsText, repsText, distText, intervalText;
    QString desc, workText, strokeText, noteText;
    QString energyText; // the energy list's text: the code of a level, blank for none
    int energyNo = 0;   // the line's level as it was opened, kept while the energy list is hidden
    qint32 openedInterval = 0; // the line's interval as it was opened
    // Hidden lists cannot be corrected: their loaded values are kept as they are, unchecked.
    bool energyShown = true;
    bool categoriesShown = true; // the work-type and stroke lists
};

struct LineCheck {
    enum Field { None, Reps, Interval, Desc, Energy, Work, Stroke, Note };
    Field field = None;
    QString message; // empty when the line passes
    LineValues values;
};

// The interval field's text on leaving it: colons dropped, the last four digits as "mm:ss"
// (130 and 1:30 both give 01:30; empty gives 00:00).
QString NormaliseIntervalText(const QString& text);
// The interval as the field shows it: FormatInterval padded to five characters (0:40 -> 00:40).
QString IntervalFieldText(qint32 seconds);

// The work-type text with every character that is no type-of-work code dropped; " " when none is left.
QString CleanWorkTypes(const Session& s, const QString& text);

// The longest texts the stored fields take.
constexpr int kDescLength = 30, kNoteLength = 55, kMemNoteLength = 30, kWorkLength = 4, kStrokeLength = 3;

// The editor's number fields: repetitions (of a set and of a circuit) take 3 digits, a distance 5,
// an interval "mm:ss" at most 59:59, the longest one the planner shows. A workout file's lines
// are held to the same bounds.
constexpr int kRepsChars = 3, kDistChars = 5, kIntervalChars = 5;
constexpr qint32 kMaxReps = 999, kMaxDist = 99999, kMaxInterval = basDKUtil::kMaxIntervalTime;
// The highest stress index of an energy level (its box takes two digits).
constexpr qint32 kMaxStressIndex = 99;

// What the engine adds up from a workout's lines, in 64 bits: the distance (a circuit's lines by
// its repetitions) and the seconds of its clock from the start time, a rest after every set.
struct LineSums {
    qint64 distance = 0, seconds = 0;
};
LineSums SumLines(const std::vector<StoredLine>& lines, qint32 restPeriod, qint32 startTime);
// True when the engine's 32-bit totals hold the sums: the distance, the stress at the highest
// stress index (1.1 times on metres, each line rounded up) and the clock.
bool LineSumsFit(const LineSums& sums, std::size_t lineCount);

// Checks the form in the editor's order and gives the values to store. An interval is what its box
// shows: one past 59:59 is refused with that range, except a longer one stored before, which is
// kept while its box still shows it as opened.
LineCheck CheckLineForm(const Session& s, const LineForm& form);

} // namespace kvr::workouts
