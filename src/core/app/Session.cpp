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

} // namespace kvr
