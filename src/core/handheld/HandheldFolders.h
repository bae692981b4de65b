#pragma once

#include <QString>

// The handheld link's folders under the program folder, and whether each side can work here.
namespace kvr::handheld {

// Where the export builds its staging databases and leaves the handheld files: OrvaneHandHeld.
QString ExportFolder();
// Where the import copies and converts the handheld's files: OrvaneHandHeldImport, apart from the
// export's folder so that an import never removes files an export left for the handheld.
QString ImportFolder();

} // namespace kvr::handheld

namespace kvr::handheld {

// The export can work: its handheld work folder exists or can be made.
bool HasPdbDev();
// The import can work: its import folder exists or can be made.
bool HasPdbImport();

} // namespace kvr::handheld
