#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// Check values of the fixed-width interchange lines and the scrambled text copy of OV3 lines.
// Shared by the import (which tests them) and the export (which writes them).
namespace kvr::interchange {

// Two check characters of a PX2 line over columns 1-156: s = sum of the character codes,
// v = s div 19 + 11; the units digit of v goes in column 159, the tens digit in column 160.
// A line shorter than 156 columns counts its missing columns as blanks.
QString CheckValuePX2Line(const QString& line);

// Two check characters of an OV3 line over columns 1-128: s = sum of the character codes times
// 1 for odd and 2 for even columns, v = s div 21 + 5; units digit in column 129, tens in 130.
QString CheckValueOV3Line(const QString& line);

// True when columns 159-160 of a 160-column line hold its PX2 check value.
bool TestPX2Line(const QString& line);
// True when columns 129-130 of a 130-column line hold its OV3 check value.
bool TestOV3Line(const QString& line);

// The key table of the scrambled text copy: the key position (one digit) chooses the key value.
const std::array<qint32, 5>& RVOKeyTable();

// The scrambled text line (131 characters, no line end) of an OV3 line (130 characters or more;
// its columns 129-130 are replaced): the key position digit, columns 1-120 upper-cased and
// scrambled, columns 121-128 upper-cased, and the OV3 check value of the 128 characters before it.
QString ScrambleOV3Line(const QString& ov3Line, qint32 keyValue, int keyPosition);

// Turns a scrambled text line of 131 characters (a shorter one read with blanks) back into an OV3
// line of 130 characters with its own check value; the line's check value is not tested. A first
// character that is no digit chooses the first key. False when the key digit is past the key table.
bool UnscrambleRVOLine(const QString& rvoLine, QString& ov3Line);

} // namespace kvr::interchange
