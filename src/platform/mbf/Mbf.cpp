#include "platform/mbf/Mbf.h"

#include "platform/base/Error.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kvr::mbf {

// An IEEE single has the exponent bias 127 and the point after the hidden bit; MBF has the bias
// 129 for the same 1.mantissa form, so the exponents differ by 2 and the mantissa bits are the same.
QByteArray MKSMBF(float value) {
    if (std::isnan(value)) throw Error(err::Overflow, QStringLiteral("Overflow"));
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = bits >> 31;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t mantissa = bits & 0x7FFFFF;
    QByteArray out(4, '\0');
    if (exponent == 0) return out; // zero, or below the smallest normal single
    const int mbfExponent = exponent + 2;
    if (exponent == 0xFF || mbfExponent > 0xFF) throw Error(err::Overflow, QStringLiteral("Overflow"));
    out[0] = static_cast<char>(mantissa & 0xFF);
    out[1] = static_cast<char>((mantissa >> 8) & 0xFF);
    out[2] = static_cast<char>(((mantissa >> 16) & 0x7F) | (sign << 7));
    out[3] = static_cast<char>(mbfExponent);
    return out;
}

float CVSMBF(QByteArrayView bytes) {
    if (bytes.size() < 4) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const int exponent = static_cast<int>(byte(3));
    if (exponent == 0) return 0.0f;
    const std::uint32_t mantissa = byte(0) | (byte(1) << 8) | ((byte(2) & 0x7F) << 16);
    const bool negative = (byte(2) & 0x80) != 0;
    if (exponent > 2) {
        // Within the range of normal singles: the same bits with the exponent moved.
        const std::uint32_t bits = (negative ? 0x80000000u : 0u) |
                                   (static_cast<std::uint32_t>(exponent - 2) << 23) | mantissa;
        return std::bit_cast<float>(bits);
    }
    // The two smallest exponents lie below the normal singles.
    const double magnitude = std::ldexp(1.0 + mantissa / 8388608.0, exponent - 129);
    return static_cast<float>(negative ? -magnitude : magnitude);
}

} // namespace kvr::mbf
