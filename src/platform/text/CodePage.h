#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Files exchanged with other programs (results, standards, workout exports, handheld files, notes of
// the first edition) hold text in the Windows code page 1252. These two helpers are the only way
// such text is read and written.
namespace kvr::codepage {

// Bytes of a file to text: every byte gives one character, so fixed record positions stay where
// they are. The five bytes the code page leaves unassigned read as "?".
QString fromWindows1252(QByteArrayView bytes);

// Text to the bytes of a file, never failing: a character the code page cannot hold is written as
// its nearest plain equivalent (a dash as "-", a quote as a straight quote, a letter without its
// accent) or as "?"; a line break or another control character below 0x20 (tab excepted) becomes a
// blank.
// Each UTF-16 unit of the text gives exactly one byte, so a field padded to its width in
// characters keeps that width in bytes.
QByteArray toWindows1252(QStringView text);

// The text as it comes back after a write and a read: what a field of a file can hold.
QString windows1252Text(QStringView text);

// The first character of the text that a stored name cannot hold: one outside the code page (a
// surrogate pair gives its whole character) or a control character. Empty when it holds them all.
QString firstUnheldCharacter(QStringView text);

// Compares two names as a user would: letter case ignored in every alphabet, not only A to Z.
bool sameNameIgnoringCase(QStringView a, QStringView b);

} // namespace kvr::codepage
