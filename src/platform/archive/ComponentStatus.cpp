/*
 * Condenses a component's progress flags and handlers into the single function an archive
 * operation calls.
 */
#include "platform/archive/ComponentStatus.h"

#include <QCoreApplication>

namespace kvr::archive {

void ComponentStatus::resetStatus() {
    MajorStatusFlag = false;
    MinorStatusFlag = false;
    BackgroundProcessFlag = false;
}

// The flags and handlers are copied into the returned function, so changes made to the component
// afterwards do not affect an operation already holding it. An empty function means there is
// nothing to report.
ProgressHandler ComponentStatus::progressRelay() const {
    // A flag set without a handler counts as off, because calling an empty std::function throws.
    const bool major = MajorStatusFlag && onMajorStatus;
    const bool minor = MinorStatusFlag && onMinorStatus;
    if (!major && !minor && !BackgroundProcessFlag) return {};
    return [major, minor, background = BackgroundProcessFlag, onMajor = onMajorStatus,
            onMinor = onMinorStatus](ProgressLevel level, const QString& item, int percent, int& cancel) {
        if (level == ProgressLevel::Major && major) onMajor(item, percent, cancel);
        if (level == ProgressLevel::Minor && minor) onMinor(item, percent, cancel);
        // User input waits until the operation ends, so a second click cannot start another one.
        if (background && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace kvr::archive
