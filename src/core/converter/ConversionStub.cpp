// TEMPORARY: stands in for the conversion driver until its implementation is merged; delete this
// file (and its line in CMakeLists.txt) then.
#include "core/converter/Conversion.h"

namespace kvr::converter {

bool ConvertFromKVR_I(Session&, const ConvertJob&, ConvertProgress& progress, QString* newDatabasePath) {
    if (newDatabasePath) newDatabasePath->clear();
    progress.status(QStringLiteral("The conversion is not available in this build."), QString());
    return false;
}

} // namespace kvr::converter
