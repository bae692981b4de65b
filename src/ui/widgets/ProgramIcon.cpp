#include "ui/widgets/ProgramIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace kvr {

// One small picture shared by every window: a window icon is drawn at 16 to 64 pixels, and a
// shared icon keeps the pixmaps it has drawn for all of them. It is made from the picture's raw
// pixels (64 by 64, RGB, tools/png_to_rgb.py): decoding a file would have the start look through
// every image format plugin first.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        constexpr int side = 64;
        const QByteArray pixels = QResource(QStringLiteral(":/program/KVR-E-icon.rgb")).uncompressedData();
        if (pixels.size() != side * side * 3) return QIcon();
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, side * 3,
                           QImage::Format_RGB888);
        return QIcon(QPixmap::fromImage(image));
    }();
    return icon;
}

} // namespace kvr
