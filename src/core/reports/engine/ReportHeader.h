#pragma once

#include <QString>

namespace kvr {
struct Session;
}

namespace kvr::basReport {

// Writes the one row of the report header record RPTWINRV that every template prints at the top of
// its pages: the user's name line, the title (trimmed, at most 78 characters), the two heading
// lines of the options, the four free lines, the sort or option code, and the words the options
// choose for the sexes and for an event without age group. The first call adds the row, later
// calls overwrite it. A failure (a missing table, a line longer than its field) is thrown, and the
// row keeps what it held.
void FillReportHeader(const Session& session, const QString& Title, const QString& SortBy, const QString& TeamLine,
                      const QString& MeetLine, const QString& MiscLine, const QString& DateLine);

} // namespace kvr::basReport
