#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Four-byte Microsoft Binary Format singles, as older programs store numbers in files: three
// mantissa bytes, least significant first, the top bit of the third being the sign, then the
// exponent byte E; the number is 1.mantissa x 2^(E - 129), and E = 0 is zero.
namespace kvr::mbf {

// The four MBF bytes of a single. Zero, and numbers too small for the format, give four zero
// bytes; a number too large for it (or not a number) throws Overflow (6).
QByteArray MKSMBF(float value);

// The single that four MBF bytes hold; any four bytes give a finite number, an exponent byte of 0
// gives 0. Fewer than four bytes throw Type mismatch (13).
float CVSMBF(QByteArrayView bytes);

} // namespace kvr::mbf
