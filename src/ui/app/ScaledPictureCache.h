#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kvr {

// The main window's picture as last scaled for its box, kept in a file of raw pixels in the user's
// cache folder: the next start with the same picture (same file, time and size) and the same box
// reads it back instead of decoding and scaling the picture again. One entry; a new picture or box
// replaces it. A cache of another name holds a picture made from no file (the findMade, storeMade pair).
class ScaledPictureCache {
public:
    // folder: where the cache file is kept; the user's cache folder ($XDG_CACHE_HOME/KVR-E) when empty.
    // name: the cache file's name, "picture.raw" when empty.
    explicit ScaledPictureCache(QString folder = {}, QString name = {});

    // The picture in `file` as stored for `box`; null when the cache holds no such picture.
    QImage find(const QString& file, const QSize& box) const;
    // Keeps `picture`, read from `file` for `box`; false when it cannot be written (no harm done).
    bool store(const QString& file, const QSize& box, const QImage& picture) const;
    // A picture made from what madeFrom describes (a text and its font), as stored; null when another.
    QImage findMade(const QString& madeFrom) const;
    bool storeMade(const QString& madeFrom, const QImage& picture) const;
    // The cache file's path.
    QString path() const;

private:
    QImage find(const QString& name, qint64 modified, qint64 fileSize, const QSize& box) const;
    bool store(const QString& name, qint64 modified, qint64 fileSize, const QSize& box, const QImage& picture) const;
    QString m_folder;
    QString m_name;
};

} // namespace kvr
