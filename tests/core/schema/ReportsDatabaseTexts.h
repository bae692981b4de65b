#pragma once

#include <QString>

namespace reporttest {

// What the program says of a reports database at file that is no database at all, and its offer to
// build it anew: the start's check and Create Report say the same.
inline QString unusableReportsDatabase(const QString& file) {
    return QStringLiteral("The reports database cannot be used:\r\n") + file + QStringLiteral("\r\nCannot open database '") +
           file +
           QStringLiteral("'. It may not be a database that your application recognizes, or the file may be corrupt."
                          "\r\n\r\nBuild it anew now? Only the report work tables are kept there; your databases are "
                          "not touched.");
}

} // namespace reporttest
