#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kvr {

// The main window's picture as last scaled for its box, kept in a file of raw pixels in the user's
// cache folder: the next start with the same picture (same file, time and size) and the same box
// reads it back instead of decoding and scaling the picture again. One entry; a new picture or box
// replaces it.
class ScaledPictureCache {
public:
    // folder: where the cache file is kept; the user's cache folder ($XDG_CACHE_HOME/KVR-E) when empty.
    explicit ScaledPictureCache(QString folder = {});

    // The picture in `file` as stored for `box`; null when the cache holds no such picture.
    QImage find(const QString& file, const QSize& box) const;
    // Keeps `picture`, read from `file` for `box`; false when it cannot be written (no harm done).
    bool store(const QString& file, const QSize& box, const QImage& picture) const;
    // The cache file's path.
    QString path() const;

private:
    QString m_folder;
};

} // namespace kvr
