#pragma once

#include <QString>
#include <QStringList>

namespace kvr::archive {

// Splits an item list or a file pattern into names: a name in double quotes may hold
// blanks, other names run up to the next blank. An empty pair of quotes gives an empty name.
QStringList splitNameList(const QString& list);

// True when text holds a * or ? wildcard.
bool hasWildcards(const QString& text);

// Matches name against pattern with * (any run of characters) and ? (one character), letter case
// ignored; "*.*" matches every name, also one without a point.
bool wildcardMatch(const QString& pattern, const QString& name);

// The entry's name with backslashes turned into slashes.
QString normalizedEntryName(const QString& entryName);

// Where an entry is extracted, relative to the destination folder: its bare name, or with
// withFolderNames its folders and name. Empty when the entry is refused: an absolute name, a
// drive letter, a ".." part, or nothing left of the name. Backslashes separate folders.
QString extractionPath(const QString& entryName, bool withFolderNames);

} // namespace kvr::archive
