#pragma once

#include <QString>
#include <QStringList>

namespace kvr {
struct Session;
}

// The start parameters dialog's values: checked, normalised and stored in the start parameters,
// which keep the entries the dialog does not edit (the column switches, the rounding choice).
namespace kvr::workouts {

struct StartParamForm {
    QString startTime; // "04:00 PM"
    QString rest;      // "mm:ss"
    bool yards = false;
    bool base100 = false;
    QString reps, dist, interval, circuitReps, desc;
};

// The form filled from the 13 entries.
StartParamForm StartParamFormOf(const QStringList& params);

struct StartParamOutcome {
    enum Field { None, StartTime, Rest, Interval, Reps, Distance, CircuitReps };
    Field field = None;
    QString message; // empty when stored
};

// Checks the form ("Start time is invalid.", "Rest Period is invalid.", "Set Interval is invalid.",
// and whole numbers for the repetitions and the distance), writes the normalised texts back into it
// and, when all pass, stores the 13 entries. A write failure gives the message of the failure.
StartParamOutcome SaveStartParamForm(const Session& s, QStringList& params, StartParamForm& form);

} // namespace kvr::workouts
