#include "ui/app/MdiBackground.h"

#include "core/session/BackgroundPicture.h"
#include "platform/grid/Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <algorithm>

namespace kvr {

namespace {

// The picture built into the program, for a program folder without its own.
const QString kDesignPicture = QStringLiteral(":/program/KVR-E.png");

// A window wider than this many twips gets a picture box narrower than itself by kPictureMargin.
constexpr int kFullWidthLimit = 3000;
constexpr int kPictureMargin = 720;

} // namespace

MdiBackground::MdiBackground(QWidget* viewport) : m_viewport(viewport) {
    PicRVII = new QFrame(viewport);
    PicRVII->setObjectName(QStringLiteral("PicRVII"));
    PicRVII->setFrameShape(QFrame::NoFrame);
    ImgRVII = new QLabel(PicRVII);
    ImgRVII->setObjectName(QStringLiteral("ImgRVII"));
    ImgRVII->setAlignment(Qt::AlignCenter);
    lblOrvane = new QLabel(QStringLiteral("Orvane's KVR ENCORE"), PicRVII);
    lblOrvane->setObjectName(QStringLiteral("lblOrvane"));
    lblOrvane->setAlignment(Qt::AlignCenter);
    QFont font = lblOrvane->font();
    font.setPointSize(28);
    font.setBold(true);
    lblOrvane->setFont(font);
    // A dark band keeps the name readable over any picture.
    lblOrvane->setStyleSheet(QStringLiteral("color: white; background: rgba(8, 34, 68, 170);"
                                            " border-radius: 12px; padding: 10px 32px;"));
    PicRVII->lower();
    // The program's own picture, from the program folder when it is installed there, so that the
    // swimmer's choice that follows finds it shown already.
    const QString installed = BackgroundPicture::programPicture();
    m_file = installed.isEmpty() ? kDesignPicture : installed;
    m_stamp = QFileInfo(m_file).lastModified();
    m_picture.load(m_file);
}

int MdiBackground::PictureBoxWidth(int windowWidthTwips) {
    return windowWidthTwips > kFullWidthLimit ? windowWidthTwips - kPictureMargin : windowWidthTwips;
}

void MdiBackground::show(const QString& file) {
    // The picture shown already is not read again (a swimmer change, a child window closing).
    const QDateTime stamp = QFileInfo(file).lastModified();
    QPixmap picture;
    if (!file.isEmpty() && (file != m_file || stamp != m_stamp) && picture.load(file)) {
        m_picture = picture;
        m_file = file;
        m_stamp = stamp;
        m_fittedSize = QSize();
        fit();
    }
}

void MdiBackground::layout(int windowWidth, double dpi) {
    const int boxWidth = twipsToPixels(PictureBoxWidth(pixelsToTwips(windowWidth, dpi)), dpi);
    const int left = std::max(0, (m_viewport->width() - boxWidth) / 2);
    const int top = boxWidth < windowWidth ? left : 0;
    PicRVII->setGeometry(left, top, boxWidth, std::max(0, m_viewport->height() - 2 * top));
    fit();
}

void MdiBackground::fit() {
    const QSize box = PicRVII->size();
    ImgRVII->setGeometry(0, 0, box.width(), box.height());
    // Scaled once per picture and box size.
    if (!m_picture.isNull() && !box.isEmpty() && box != m_fittedSize) {
        m_fittedSize = box;
        // Fill the box, cutting what overhangs on the longer side evenly.
        const QPixmap scaled = m_picture.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        ImgRVII->setPixmap(scaled.copy((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2,
                                       box.width(), box.height()));
    }
    const QSize label = lblOrvane->sizeHint().boundedTo(box);
    lblOrvane->setGeometry((box.width() - label.width()) / 2, box.height() / 8, label.width(), label.height());
}

} // namespace kvr
