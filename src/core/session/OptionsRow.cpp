#include "core/session/OptionsRow.h"

#include "core/session/Options.h"
#include "core/app/Session.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"

namespace kvr::sessions {

db::TableCursor OpenOptionsRow(Session& s) {
    db::TableCursor row = userDatabase(s).openTable(QStringLiteral("OPTIONS"));
    if (row.recordCount() == 0) {
        // Never expected once a database is open; the row of defaults keeps the windows usable.
        GetOptions(s);
        row = s.gDB->openTable(QStringLiteral("OPTIONS"));
        if (row.recordCount() == 0) throw Error(err::NoCurrentRecord, QStringLiteral("No current record."));
    }
    row.moveFirst();
    return row;
}

} // namespace kvr::sessions
