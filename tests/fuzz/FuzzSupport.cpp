// The error exit of the shared time helpers, reduced for the fuzz targets: an error found while
// reading a line makes the helper leave (it is never retried).
#include "core/app/basErrors.h"

namespace kvr::basErrors {

Error toError(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    return Error(5, QString::fromUtf8(e.what()));
}

int HandleAtExit(const QString&, const Error&, bool) { return Retry + 2; }

} // namespace kvr::basErrors
