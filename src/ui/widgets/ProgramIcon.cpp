#include "ui/widgets/ProgramIcon.h"

#include <QIcon>

namespace kvr {

// One small picture shared by every window: a window icon is drawn at 16 to 64 pixels, and a
// shared icon keeps the pixmaps it has drawn for all of them.
QIcon ProgramIcon() {
    static const QIcon icon(QStringLiteral(":/program/KVR-E-icon.png"));
    return icon;
}

} // namespace kvr
