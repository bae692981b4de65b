/*
 * Holds one process-wide sink and passes status texts to it, dropping them while it is empty.
 */
#include "core/app/StatusText.h"

namespace kvr {

namespace {
StatusSink& sink() {
    static StatusSink s;
    return s;
}
} // namespace

void setStatusSink(StatusSink s) { sink() = std::move(s); }

StatusSink statusSink() { return sink(); }

void showStatusText(const QString& text) {
    if (sink()) sink()(text);
}

} // namespace kvr
