#pragma once

#include <QString>
#include <zip.h>

namespace kvr::archive {

// The library's text for an error code (and the system error beside it, if any).
inline QString libzipText(int zipError, int systemError = 0) {
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, zipError, systemError);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace kvr::archive
