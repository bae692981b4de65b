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

void resetSession() { instance() = Session{}; }

void closeSessionDatabases(Session& s) {
    s.gRsAthlete.reset();
    s.gRsEntry.reset();
    s.gRsMeet.reset();
    s.gRsMtEvent.reset();
    s.gRsResult.reset();
    s.gRsSplits.reset();
    s.gRsStandard.reset();
    for (std::shared_ptr<db::Database>* d : {&s.gDB, &s.gReportsDB, &s.gSysDB}) {
        if (!*d) continue;
        try {
            (*d)->close();
        } catch (const std::exception&) {
            // Closing at the end of the program: nothing is left to tell.
        }
        d->reset();
    }
    s.gDBOpen = false;
}

} // namespace kvr
