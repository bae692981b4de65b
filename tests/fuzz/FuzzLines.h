#pragma once

// The raw lines of a fuzz input for the record loaders, whatever their check values: split at line
// ends (CR LF or LF), each made exactly width long (cut, or filled with blanks) as the file readers
// hand lines on.
#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QStringList>

namespace fuzz {

inline QStringList fixedLines(const QByteArray& bytes, int width) {
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines << kvr::codepage::fromWindows1252(line).leftJustified(width, QLatin1Char(' '), true);
    }
    return lines;
}

} // namespace fuzz
