#include "ui/app/ScaledPictureCache.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace kvr {

namespace {

constexpr quint32 kMagic = 0x4B564250; // "KVBP"
constexpr quint32 kVersion = 1;
// The pixels start on a page of their own, so that the mapped picture is aligned as an image's rows
// must be.
constexpr qint64 kPixelsAt = 4096;

// What the stored picture was made from: a change of any of these makes the entry stale.
struct Key {
    QString file;
    qint64 modified = 0;
    qint64 size = 0;
    QSize box;
};

Key keyOf(const QString& file, const QSize& box) {
    const QFileInfo info(file);
    return {info.absoluteFilePath(), info.lastModified().toMSecsSinceEpoch(), info.size(), box};
}

} // namespace

ScaledPictureCache::ScaledPictureCache(QString folder, QString name)
    : m_folder(std::move(folder)), m_name(name.isEmpty() ? QStringLiteral("picture.raw") : std::move(name)) {}

QString ScaledPictureCache::path() const {
    const QString folder =
        m_folder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/KVR-E")
            : m_folder;
    return QDir(folder).filePath(m_name);
}

QImage ScaledPictureCache::find(const QString& file, const QSize& box) const {
    const Key wanted = keyOf(file, box);
    return find(wanted.file, wanted.modified, wanted.size, wanted.box);
}

QImage ScaledPictureCache::findMade(const QString& madeFrom) const { return find(madeFrom, 0, 0, QSize()); }

QImage ScaledPictureCache::find(const QString& name, qint64 modified, qint64 fileSize, const QSize& box) const {
    const Key wanted{name, modified, fileSize, box};
    auto in = std::make_unique<QFile>(path());
    if (!in->open(QIODevice::ReadOnly)) return {};
    quint32 magic = 0, version = 0;
    Key stored;
    qint32 format = 0, bytesPerLine = 0;
    QSize size;
    {
        QDataStream stream(in.get());
        stream >> magic >> version;
        if (magic != kMagic || version != kVersion) return {};
        stream >> stored.file >> stored.modified >> stored.size >> stored.box >> size >> format >> bytesPerLine;
        if (stream.status() != QDataStream::Ok) return {};
    }
    if (stored.file != wanted.file || stored.modified != wanted.modified || stored.size != wanted.size ||
        stored.box != wanted.box || size.isEmpty() || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats)
        return {};
    // The image's own layout for that size and format must be the stored one.
    const QImage shape(1, 1, QImage::Format(format));
    // No picture fills a box wider or taller than this; the bound keeps the sums below in range.
    constexpr int kLargest = 32768;
    if (shape.isNull() || size.width() > kLargest || size.height() > kLargest ||
        qint64(bytesPerLine) < qint64(size.width()) * shape.depth() / 8 || bytesPerLine % 4 != 0)
        return {};
    const qint64 bytes = qint64(bytesPerLine) * size.height();
    if (in->size() != kPixelsAt + bytes) return {};
    // The pixels are mapped, not copied: the page cache holds them already and the picture is only
    // read. The mapping lives as long as the image and the pixmaps that share it. The file is only
    // ever replaced by a rename, never cut while mapped.
    const uchar* pixels = in->map(kPixelsAt, bytes);
    if (!pixels) return {};
    QFile* kept = in.release();
    return QImage(
        pixels, size.width(), size.height(), bytesPerLine, QImage::Format(format),
        [](void* mapped) { delete static_cast<QFile*>(mapped); }, kept);
}

bool ScaledPictureCache::store(const QString& file, const QSize& box, const QImage& picture) const {
    const Key key = keyOf(file, box);
    return store(key.file, key.modified, key.size, key.box, picture);
}

bool ScaledPictureCache::storeMade(const QString& madeFrom, const QImage& picture) const {
    return store(madeFrom, 0, 0, QSize(), picture);
}

bool ScaledPictureCache::store(const QString& name, qint64 modified, qint64 fileSize, const QSize& box,
                               const QImage& picture) const {
    if (picture.isNull()) return false;
    const Key key{name, modified, fileSize, box};
    const QString target = path();
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    {
        QDataStream stream(&out);
        stream << kMagic << kVersion << key.file << key.modified << key.size << key.box << picture.size()
               << qint32(picture.format()) << qint32(picture.bytesPerLine());
    }
    if (out.pos() > kPixelsAt) return false; // a path too long for the header
    out.write(QByteArray(kPixelsAt - out.pos(), '\0'));
    out.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
    return out.commit();
}

} // namespace kvr
