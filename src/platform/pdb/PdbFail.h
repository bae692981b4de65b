#pragma once

#include <QString>

namespace kvr::pdb {

// Gives the reason to the caller (when it asked for one) and answers false.
inline bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

} // namespace kvr::pdb
