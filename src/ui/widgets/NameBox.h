#pragma once

#include <QString>

#include <functional>

class QLineEdit;

namespace kvr {

// Makes box a name box: it takes every character the stored files' code page (1252) holds, letters
// with accents, quotes and ";" included. A character it cannot hold is refused as it is typed or
// pasted, with a message that names it.
void makeNameBox(QLineEdit* box);
// The same with a rule of its own: refusedCharacter gives the first character the box refuses in a
// text, empty when it takes them all.
void makeNameBox(QLineEdit* box, std::function<QString(const QString&)> refusedCharacter);

// The message that refuses a character of a name.
QString nameCharacterRefused(const QString& character);

} // namespace kvr
