/*
 * Hands out the one Session, made at the first call, guards access to its user database, and
 * releases its handles in order: shared cursors, user database, then reports and system databases.
 */
#include "core/app/Session.h"

#include "platform/base/Error.h"
#include "platform/db/Database.h"

namespace kvr {

namespace {
Session& instance() {
    static Session s;
    return s;
}
} // namespace

Session& session() { return instance(); }

db::Database& userDatabase(const Session& s) {
    if (!s.gDB || !s.gDB->isOpen()) throw Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *s.gDB;
}

namespace {
// A failing close() must not stop closeSessionDatabases from reaching the next handle. The reset
// follows either way, so a repeated call does nothing.
void closeQuietly(std::shared_ptr<db::Database>& d) {
    if (!d) return;
    try {
        d->close();
    } catch (...) {
        // Closing is the last thing done with it: nothing is left to tell.
    }
    d.reset();
}
} // namespace

void closeUserDatabase(Session& s) {
    s.gRsAthlete.reset();
    s.gRsEntry.reset();
    s.gRsMeet.reset();
    s.gRsMtEvent.reset();
    s.gRsResult.reset();
    s.gRsSplits.reset();
    closeQuietly(s.gDB);
}

void closeSessionDatabases(Session& s) {
    closeUserDatabase(s);
    closeQuietly(s.gReportsDB);
    closeQuietly(s.gSysDB);
}

} // namespace kvr
