/*
 * Pins the conversion between twips and pixels in both directions, with 15 twips to a pixel at 96
 * dpi and fewer as the dpi rises.
 */
#include "platform/grid/Twips.h"

#include <gtest/gtest.h>

// Results round to the nearest pixel: 7 / 15 gives 0 and 8 / 15 gives 1, while 375 at 120 dpi is
// 25 * 1.25 = 31.25, so 31. A dpi of zero or below counts as 96.
TEST(Twips, ConvertAtFifteenTwipsToAPixelScaledByDpi) {
    struct Case {
        int twips;
        double dpi;
        int pixels;
    } cases[] = {
        {0, 96, 0},      {15, 96, 1},     {2895, 96, 193},  {1440, 96, 96}, {7, 96, 0},
        {8, 96, 1},      {1440, 144, 144}, {2940, 192, 392}, {375, 120, 31}, {-720, 96, -48},
        {1440, 0, 96},   {1440, -5, 96},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvr::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    }
    EXPECT_EQ(kvr::twipsToPixels(975), 65); // 96 dpi when none is given
}

TEST(Twips, PixelsToTwipsIsTheInverse) {
    static_assert(kvr::pixelsToTwips(1) == 15);
    static_assert(kvr::twipsToPixels(4800) == 320);
    EXPECT_EQ(kvr::pixelsToTwips(193), 2895);
    EXPECT_EQ(kvr::pixelsToTwips(144, 144), 1440);
    EXPECT_EQ(kvr::pixelsToTwips(5, 120), 60);
    for (int px = 0; px < 500; ++px) {
        EXPECT_EQ(kvr::twipsToPixels(kvr::pixelsToTwips(px)), px);
        EXPECT_EQ(kvr::twipsToPixels(kvr::pixelsToTwips(px, 144), 144), px);
    }
}
