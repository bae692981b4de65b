#pragma once

namespace kvr::basDKUtil {

// Rewrites a notes file so that it keeps the last block of each workout that still exists:
// the workout notes file with true, the model notes file with false. The notes files are not
// written by this build yet, so there is nothing to compact and the call does nothing.
void CompactNotesFile(bool workoutFile);

} // namespace kvr::basDKUtil
