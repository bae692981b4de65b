#include "platform/mbf/Mbf.h"

#include "platform/base/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using kvr::mbf::CVSMBF;
using kvr::mbf::MKSMBF;

namespace {

QByteArray bytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const char raw[4] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
    return QByteArray(raw, 4);
}

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

struct Golden {
    float value;
    QByteArray mbf;
};

TEST(Mbf, GoldenBytes) {
    // 65.32 as a standards file writer forms it (60 plus the seconds 5.32, each step a single).
    const float sixtyFive = 60.0f + 5.32f;
    const Golden cases[] = {
        {1.0f, bytes(0x00, 0x00, 0x00, 0x81)},
        {-1.0f, bytes(0x00, 0x00, 0x80, 0x81)},
        {0.5f, bytes(0x00, 0x00, 0x00, 0x80)},
        {2.0f, bytes(0x00, 0x00, 0x00, 0x82)},
        {10.0f, bytes(0x00, 0x00, 0x20, 0x84)},
        {sixtyFive, bytes(0xD7, 0xA3, 0x02, 0x87)},
        {145.32f, bytes(0xEC, 0x51, 0x11, 0x88)},
        {0.0f, bytes(0x00, 0x00, 0x00, 0x00)},
    };
    for (const Golden& g : cases) {
        EXPECT_EQ(hex(MKSMBF(g.value)), hex(g.mbf)) << g.value;
        EXPECT_EQ(CVSMBF(g.mbf), g.value) << g.value;
    }
}

TEST(Mbf, AnyExponentZeroIsZeroAndAnyBytesGiveAFiniteNumber) {
    EXPECT_EQ(CVSMBF(bytes(0xFF, 0xFF, 0xFF, 0x00)), 0.0f);
    EXPECT_EQ(CVSMBF(bytes(0x20, 0x20, 0x20, 0x20)), std::ldexp(1.0f + 0x202020 / 8388608.0f, 32 - 129));
    for (int e = 0; e <= 0xFF; ++e)
        for (int m : {0x00, 0x7F, 0x80, 0xFF}) {
            const float v = CVSMBF(bytes(m, m, m, e));
            EXPECT_TRUE(std::isfinite(v)) << e << ' ' << m;
        }
    EXPECT_GT(CVSMBF(bytes(0xFF, 0xFF, 0x7F, 0xFF)), 1e38f);
}

TEST(Mbf, ShortInputIsRefused) {
    try {
        CVSMBF(QByteArray("abc"));
        FAIL() << "no error";
    } catch (const kvr::Error& e) {
        EXPECT_EQ(e.number(), kvr::err::TypeMismatch);
    }
}

TEST(Mbf, TooLargeOrNotANumberOverflows) {
    for (float v : {3e38f, -3e38f, INFINITY, NAN}) {
        try {
            MKSMBF(v);
            FAIL() << v;
        } catch (const kvr::Error& e) {
            EXPECT_EQ(e.number(), kvr::err::Overflow);
        }
    }
    // The largest single that fits: exponent byte 255.
    EXPECT_EQ(static_cast<unsigned char>(MKSMBF(std::ldexp(1.5f, 126)).at(3)), 0xFF);
}

TEST(Mbf, TinyNumbersBecomeZero) {
    EXPECT_EQ(hex(MKSMBF(1e-40f)), hex(bytes(0, 0, 0, 0)));
    EXPECT_EQ(hex(MKSMBF(-0.0f)), hex(bytes(0, 0, 0, 0)));
}

// Every single of the normal range, sampled across all exponents and a spread of mantissas, comes
// back unchanged, and the bytes of every such MBF number come back unchanged too.
TEST(Mbf, RoundTripsBothWays) {
    for (std::uint32_t exponent = 1; exponent <= 253; ++exponent)
        for (std::uint32_t m = 0; m < 0x800000; m += 0x1FFF)
            for (std::uint32_t sign : {0u, 1u}) {
                const std::uint32_t bits = (sign << 31) | (exponent << 23) | m;
                float v;
                std::memcpy(&v, &bits, 4);
                const QByteArray b = MKSMBF(v);
                ASSERT_EQ(b.size(), 4);
                ASSERT_EQ(CVSMBF(b), v) << bits;
                ASSERT_EQ(MKSMBF(CVSMBF(b)), b) << bits;
            }
}

// Every time in hundredths up to 99:99.99 comes back to the same hundredths through its seconds.
TEST(Mbf, EveryTimeInHundredthsComesBack) {
    for (qint32 t = 1; t <= 603999; ++t) {
        const float seconds = static_cast<float>(t / 100.0);
        const double back = static_cast<double>(CVSMBF(MKSMBF(seconds))) * 100.0;
        ASSERT_EQ(static_cast<qint32>(std::nearbyint(back)), t) << t;
    }
}

} // namespace
