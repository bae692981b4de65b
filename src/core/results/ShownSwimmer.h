#pragma once

#include "core/app/Session.h"

#include <QString>

namespace kvr::results {

// The swimmer a results window shows and acts on: the current swimmer as the window took it when it
// opened or last reloaded, so that a later change of the current swimmer never redirects its writes.
struct ShownSwimmer {
    qint32 athlete = 0;
    QString name, last, first, sex;
    int age = 0;
    bool operator==(const ShownSwimmer&) const = default;
};

// The current swimmer of the session, as a window takes it.
inline ShownSwimmer shownSwimmer(const Session& s) {
    return {s.gAthlete, s.gAthleteName, s.gAthleteLast, s.gAthleteFirst, s.gAthleteSex, s.gAthleteAge};
}

} // namespace kvr::results
