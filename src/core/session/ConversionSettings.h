#pragma once

#include <array>

namespace kvr {
struct Session;
}

// Writing the course conversion settings back: the session values and the OPTIONS row.
namespace kvr::sessions {

// gConvert 0-8 = values, gConvert 9 = 2, gY2L = y2l; then the first OPTIONS row gets CvtFactor,
// FreeTurn, BackTurn, BreastTurn, FlyTurn, IMTurn, Straight, Cvt500, Cvt1650, CvtType and y2l.
// False when the table has no row (nothing written there). Engine errors reach the caller.
bool SaveConversionSettings(Session& s, const std::array<double, 9>& values, bool y2l);

} // namespace kvr::sessions
