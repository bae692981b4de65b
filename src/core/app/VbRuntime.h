#pragma once

#include <QString>
#include <QtGlobal>

// Value conversions that behave as the old runtime's did, so that numbers typed, stored and shown
// round and read the same way everywhere in the program.
namespace kvr::vb {

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// Rounds half to even into a Long (32 bits); Overflow (6) outside its range.
qint32 CLng(double value);

// Rounds half to even into an Integer (16 bits); Overflow (6) outside its range.
int CInt(double value);

// A whole-number result that must fit a Long; Overflow (6) otherwise.
qint32 toLong(qint64 value);

// The number a text begins with. Blanks, tabs and line feeds anywhere are ignored; an optional sign,
// digits, one decimal point and an exponent (E or D) are read; reading stops at the first character
// that cannot continue the number, so "1:30" gives 1 and "abc" gives 0. Overflow (6) when too large.
// The radix prefixes &H and &O are not read.
double Val(const QString& text);

// A number as text with a leading blank in place of the sign of a positive number (" 11", "-3",
// " .5"); up to 15 significant digits.
QString Str(double value);

// A number as text without the sign blank ("11", "0.5", "-3").
QString CStr(double value);

// The text without leading and trailing blanks (other white space is kept).
QString Trim(const QString& text);

// A number written with a numeric mask: "0" is a digit that is always shown, "#" a digit shown only
// when needed, "." the decimal point, "," between digit places groups thousands; other characters
// before or after the digit places are written as they stand. Digits that do not fit the places
// left of the point are all shown; the last decimal place is rounded half away from zero.
// Examples: ("####.00", 0.5) ".50"; ("00:", 5) "05:"; ("00.", 7) "07."; ("#,##0", 1234567) "1,234,567".
// An empty mask gives CStr(value).
QString Format(double value, const QString& mask);

} // namespace kvr::vb
