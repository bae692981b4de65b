#pragma once

#include "core/app/SwimmerValues.h"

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

// A swimmer's values (the workspace's current swimmer), as a window takes them.
inline ShownSwimmer shownSwimmer(const basUtil::SwimmerValues& s) {
    return {s.key, s.name, s.last, s.first, s.sex, s.age};
}

} // namespace kvr::results
