#include "core/workouts/engine/WorkoutNotes.h"

namespace kvr::basDKUtil {

void CompactNotesFile(bool workoutFile) { (void)workoutFile; }

} // namespace kvr::basDKUtil
