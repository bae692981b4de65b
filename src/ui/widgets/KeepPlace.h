#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace kvr {

// A part shown now and then (a progress bar, a busy note) keeps its place in the window's layout while
// hidden, so that showing it never makes the window grow.
inline void keepPlaceWhenHidden(QWidget* part) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
}

} // namespace kvr
