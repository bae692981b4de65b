#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QString>
#include <functional>

namespace kvr::archive {

// A progress event of the zip and unzip components: the current item's text, a percentage and a
// third value by reference; a handler that sets the third value to anything but 0 stops the
// operation (code::Cancelled). Handlers that only show progress leave it untouched.
using StatusHandler = std::function<void(const QString& item, int percent, int& third)>;

// The progress settings the zip and unzip components share: the major event follows the whole
// operation, the minor event the current item.
class ComponentStatus {
public:
    bool MajorStatusFlag = false;       // raise onMajorStatus
    bool MinorStatusFlag = false;       // raise onMinorStatus
    bool BackgroundProcessFlag = false; // let queued events (painting, timers) run at each event
    StatusHandler onMajorStatus;
    StatusHandler onMinorStatus;

protected:
    void resetStatus();
    ProgressHandler progressRelay() const;
};

} // namespace kvr::archive
