#pragma once

namespace kvr {

// Sizes of windows and grid columns are given in twips, 1440 to the inch: 15 twips to a pixel at the
// standard 96 dots per inch. Pass the screen's logical DPI to scale; a DPI of 0 or below counts as 96.

constexpr int kTwipsPerInch = 1440;
constexpr double kStandardDpi = 96.0;

namespace detail {
// Rounds half away from zero, usable in constant expressions.
constexpr int roundToInt(double value) {
    return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5);
}
constexpr double usableDpi(double logicalDpi) {
    return logicalDpi > 0 ? logicalDpi : kStandardDpi;
}
} // namespace detail

constexpr int twipsToPixels(int twips, double logicalDpi = kStandardDpi) {
    return detail::roundToInt(twips * detail::usableDpi(logicalDpi) / kTwipsPerInch);
}

constexpr int pixelsToTwips(int pixels, double logicalDpi = kStandardDpi) {
    return detail::roundToInt(pixels * kTwipsPerInch / detail::usableDpi(logicalDpi));
}

} // namespace kvr
