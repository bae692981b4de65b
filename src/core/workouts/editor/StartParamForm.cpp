/*
 * Moves the dialog's values between the stored list of start parameters and a form. Loading copies
 * entries by position. Saving checks the fields one after another, returns at the first refusal,
 * and touches the list only when every check has passed. The positions 0 to 8 used by both
 * directions must stay the same.
 */
#include "core/workouts/editor/StartParamForm.h"

#include "core/app/Session.h"
#include "core/workouts/editor/LineEditorRules.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"

namespace kvr::workouts {

namespace {

// A whole number of at most `digits` digits, blanks around it allowed.
bool wholeNumber(const QString& text, int digits) {
    // The length is tested after trimming. A sign, a decimal point or a blank between digits
    // fails, while 0 passes.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > digits) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

StartParamForm StartParamFormOf(const QStringList& params) {
    StartParamForm f;
    // value() gives an empty text for a missing position, so a short list leaves fields empty and
    // both switches off instead of failing.
    f.startTime = params.value(0);
    f.rest = params.value(1);
    f.yards = params.value(2).trimmed() == QLatin1String("1");
    f.base100 = params.value(3).trimmed() == QLatin1String("1");
    f.reps = params.value(4);
    f.dist = params.value(5);
    f.interval = params.value(6);
    f.circuitReps = params.value(7);
    f.desc = params.value(8);
    return f;
}

StartParamOutcome SaveStartParamForm(const Session& s, QStringList& params, StartParamForm& form) {
    StartParamOutcome out;
    const auto refuse = [&](StartParamOutcome::Field field, const char* text) {
        out.field = field;
        out.message = QString::fromLatin1(text);
        return out;
    };
    if (!basDKUtil::ValidStartTime(form.startTime)) return refuse(StartParamOutcome::StartTime, "Start time is invalid.");
    QString normal;
    if (!basDKUtil::ValidIntervalTime(form.rest, normal)) return refuse(StartParamOutcome::Rest, "Rest Period is invalid.");
    // The normalised rest goes back into the form at once, so it stays there even if a later field
    // is refused. It must be copied before the next call reuses the variable.
    form.rest = normal;
    if (!basDKUtil::ValidIntervalTime(form.interval, normal))
        return refuse(StartParamOutcome::Interval, "Set Interval is invalid.");
    form.interval = normal;
    // The planner reads these as whole numbers every time it opens: they are checked here.
    if (!wholeNumber(form.reps, kRepsChars))
        return refuse(StartParamOutcome::Reps, "Number of Reps for Set is invalid.");
    if (!wholeNumber(form.dist, kDistChars)) return refuse(StartParamOutcome::Distance, "Distance for Set is invalid.");
    if (!wholeNumber(form.circuitReps, kRepsChars))
        return refuse(StartParamOutcome::CircuitReps, "Number of Reps for Circuit Set is invalid.");
    // A short list is filled from the defaults at the same positions. This makes the indexed
    // writes below valid and leaves entries already present as they are.
    while (params.size() < basDKUtil::kStartParamCount)
        params << basDKUtil::StartParamDefaults().value(params.size());
    params[0] = form.startTime.trimmed();
    // Pads to five characters: 1:30 becomes 01:30.
    params[1] = (QStringLiteral("00000") + form.rest).right(5);
    params[2] = form.yards ? QStringLiteral("1") : QStringLiteral("0");
    params[3] = form.base100 ? QStringLiteral("1") : QStringLiteral("0");
    params[4] = form.reps.trimmed();
    params[5] = form.dist.trimmed();
    params[6] = (QStringLiteral("00000") + form.interval).right(5);
    params[7] = form.circuitReps.trimmed();
    params[8] = form.desc;
    // The list already holds the new values here, also when the write fails. That failure belongs
    // to no single field and is reported under StartTime, so the outcome's field is not None.
    if (QString failure; !basDKUtil::SaveStartParams(s, params, &failure)) {
        out.field = StartParamOutcome::StartTime;
        out.message = basDKUtil::files::notSavedMessage("The start parameters", failure);
    }
    return out;
}

} // namespace kvr::workouts
