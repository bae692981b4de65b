#include "core/app/Session.h"

namespace kvr {

namespace {
Session& instance() {
    static Session s;
    return s;
}
} // namespace

Session& session() { return instance(); }

void resetSession() { instance() = Session{}; }

} // namespace kvr
