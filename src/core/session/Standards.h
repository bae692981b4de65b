#pragma once

#include <QString>
#include "core/standards/StandardsStore.h"

#include <QStringList>

namespace kvr {
struct Session;
}

// The current time standard: its table open for lookups, its designators and description, and
// which designator a swim's time meets.
namespace kvr::basUtil {

// Designator table of the current standard (session gStdDesig): row 0 the code and row 1 the text
// of designator k + 1 in column k (0-11); 13 columns.
QString StdDesig(const Session& s, int row, int column);

// Takes standard as the session's current standard (the workspace's setter and the database open
// sequence use it; the workspace signals the change).
void TakeStandard(Session& s, standards::CurrentStandard standard);

// Makes the standard named by gStdTable current: gRsStandard open on its table (index Hi_Age),
// designators, year and description from its STDNAME row (the name matched without letter case).
// An empty name, or one naming no table, leaves no standard current. Windows go through the
// workspace, which signals the change.
void OpenStandards(Session& s);

// The code of the designator of the current standard that time meets in the event (first letter
// of course: "Y", "L" or "S"; relay picks relay rows). designator becomes the number 1-12 of the
// designator met or 0. Empty when time is 0 (designator unchanged) or no row applies; four blanks
// when a row applies but no designator is met. Needs a current standard.
QString GetStandard(Session& s, int& designator, qint32 time, const QString& sex, int distance, int stroke, int age,
                    const QString& course, bool relay);

} // namespace kvr::basUtil
