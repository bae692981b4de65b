#include "ui/app/MdiBackground.h"

#include "core/session/BackgroundPicture.h"
#include "platform/grid/Twips.h"
#include "ui/app/ScaledPictureCache.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace kvr {

namespace {

// The picture built into the program, for a program folder without its own.
const QString kDesignPicture = QStringLiteral(":/program/KVR-E.png");

// A window wider than this many twips gets a picture box narrower than itself by kPictureMargin.
constexpr int kFullWidthLimit = 3000;
constexpr int kPictureMargin = 720;

// The picture in file read at the size that fills box (its overhang cut evenly by the centred
// label): formats that can (PNG, JPEG) are decoded straight to that size, without the picture at full
// size in memory. The result is kept in the picture cache, so that the next start with the same
// picture and box reads it back instead. Null when the file cannot be read.
QImage readFilling(const QString& file, const QSize& box) {
    const ScaledPictureCache cache;
    if (QImage kept = cache.find(file, box); !kept.isNull()) return kept;
    QImageReader reader(file);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatioByExpanding));
    QImage picture = reader.read();
    if (!picture.isNull() && full.isEmpty())
        picture = picture.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    cache.store(file, box, picture);
    return picture;
}

// The program's name on a dark rounded band that keeps it readable over any picture. Painted here
// rather than by a style sheet, which would put a style sheet style on the window at every start.
// The name is drawn once with its large bold font into a picture kept in the user's cache folder:
// the next start with the same text, font, colour and scale maps that picture instead of loading
// a font of its own, which costs as much as the rest of the picture box.
class NameBand : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override {
        const QImage& name = drawnName();
        if (name.isNull()) return QLabel::sizeHint();
        return (QSizeF(name.size()) / name.devicePixelRatio()).toSize().grownBy(contentsMargins());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(8, 34, 68, 170));
            painter.drawRoundedRect(rect(), 12, 12);
            const QImage& name = drawnName();
            if (!name.isNull()) {
                // Centred in the contents, as the label centres its text.
                const QRect area = contentsRect();
                const QSize size = (QSizeF(name.size()) / name.devicePixelRatio()).toSize();
                painter.drawImage(QPoint(area.x() + (area.width() - size.width()) / 2,
                                         area.y() + (area.height() - size.height()) / 2),
                                  name);
                return;
            }
        }
        QLabel::paintEvent(event);
    }

private:
    // The name as the label would draw it, from the cache or drawn now and kept; null when it
    // cannot be drawn (the label then draws its text itself).
    const QImage& drawnName() const {
        const qreal scale = devicePixelRatioF();
        const QColor colour = palette().color(QPalette::WindowText);
        const QString madeFrom = QStringLiteral("%1\n%2\n%3\n%4")
                                     .arg(text(), font().key(), colour.name(QColor::HexArgb))
                                     .arg(scale);
        if (madeFrom == m_madeFrom) return m_name;
        m_madeFrom = madeFrom;
        const ScaledPictureCache cache({}, QStringLiteral("name.raw"));
        m_name = cache.findMade(madeFrom);
        if (m_name.isNull()) {
            const QSize size = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignCenter, text()).size();
            if (size.isEmpty()) return m_name;
            QImage drawn((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            drawn.setDevicePixelRatio(scale);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            painter.setFont(font());
            painter.setPen(colour);
            painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, text());
            painter.end();
            cache.storeMade(madeFrom, drawn);
            m_name = drawn;
        }
        m_name.setDevicePixelRatio(scale);
        return m_name;
    }

    mutable QString m_madeFrom;
    mutable QImage m_name;
};

} // namespace

MdiBackground::MdiBackground(QWidget* viewport) : m_viewport(viewport) {
    PicRVII = new QFrame(viewport);
    PicRVII->setObjectName(QStringLiteral("PicRVII"));
    PicRVII->setFrameShape(QFrame::NoFrame);
    ImgRVII = new QLabel(PicRVII);
    ImgRVII->setObjectName(QStringLiteral("ImgRVII"));
    ImgRVII->setAlignment(Qt::AlignCenter);
    // The name is part of the picture: drawn on it, not a control beside it.
    lblOrvane = new NameBand(QStringLiteral("Orvane's KVR ENCORE"), ImgRVII);
    lblOrvane->setObjectName(QStringLiteral("lblOrvane"));
    lblOrvane->setAlignment(Qt::AlignCenter);
    QFont font = lblOrvane->font();
    font.setPointSize(28);
    font.setBold(true);
    lblOrvane->setFont(font);
    QPalette palette = lblOrvane->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    lblOrvane->setPalette(palette);
    lblOrvane->setContentsMargins(32, 10, 32, 10);
    PicRVII->lower();
    // The picture is scaled when the box shows (the main window shown, the last child window closed).
    ImgRVII->installEventFilter(this);
    // The program's own picture, from the program folder when it is installed there, so that the
    // swimmer's choice that follows finds it chosen already; it is read when the window shows.
    const QString installed = BackgroundPicture::programPicture();
    m_file = installed.isEmpty() ? kDesignPicture : installed;
    m_stamp = QFileInfo(m_file).lastModified();
}

int MdiBackground::PictureBoxWidth(int windowWidthTwips) {
    return windowWidthTwips > kFullWidthLimit ? windowWidthTwips - kPictureMargin : windowWidthTwips;
}

void MdiBackground::show(const QString& file) {
    // The picture shown already is not read again (a swimmer change, a child window closing).
    if (file.isEmpty()) return;
    const QDateTime stamp = QFileInfo(file).lastModified();
    if (file == m_file && stamp == m_stamp) return;
    const QSize box = PicRVII->size();
    if (ImgRVII->isVisible() && !box.isEmpty()) {
        QImage picture = readFilling(file, box);
        if (picture.isNull()) return;
        m_fittedSize = box;
        ImgRVII->setPixmap(QPixmap::fromImage(std::move(picture)));
    } else {
        // Read when the box shows; the header tells whether it can be.
        if (!QImageReader(file).canRead()) return;
        m_fittedSize = QSize();
    }
    m_file = file;
    m_stamp = stamp;
}

void MdiBackground::layout(int windowWidth, double dpi) {
    const int boxWidth = twipsToPixels(PictureBoxWidth(pixelsToTwips(windowWidth, dpi)), dpi);
    const int left = std::max(0, (m_viewport->width() - boxWidth) / 2);
    const int top = boxWidth < windowWidth ? left : 0;
    PicRVII->setGeometry(left, top, boxWidth, std::max(0, m_viewport->height() - 2 * top));
    fit();
}

bool MdiBackground::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImgRVII && event->type() == QEvent::Show) fit();
    return QObject::eventFilter(watched, event);
}

void MdiBackground::fit() {
    const QSize box = PicRVII->size();
    ImgRVII->setGeometry(0, 0, box.width(), box.height());
    const QSize label = lblOrvane->sizeHint().boundedTo(box);
    lblOrvane->setGeometry((box.width() - label.width()) / 2, box.height() / 8, label.width(), label.height());
    // Read once per picture and box size, and only for a box on the screen.
    if (!ImgRVII->isVisible() || box.isEmpty() || box == m_fittedSize) return;
    QImage picture = readFilling(m_file, box);
    if (picture.isNull()) return;
    m_fittedSize = box;
    ImgRVII->setPixmap(QPixmap::fromImage(std::move(picture)));
}

} // namespace kvr
