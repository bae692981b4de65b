#include "ui/app/ScaledPictureCache.h"
#include "ui/app/frmMDI.h"
#include "support/WindowTest.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

using namespace kvr;

namespace {

class ScaledPictureCacheTest : public kvrtest::TempHomeTest {
protected:
    QString picture() const { return path(QStringLiteral("picture.png")); }
    static QImage gradient(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
        return image;
    }
};

// A stored picture is found only for the same file, unchanged, and the same box; anything else
// (another box, the file rewritten or touched, another file, a damaged cache file) finds nothing.
TEST_F(ScaledPictureCacheTest, AStoredPictureIsFoundOnlyForTheSameUnchangedFileAndBox) {
    ASSERT_TRUE(gradient(40, 30).save(picture()));
    const ScaledPictureCache cache(path(QStringLiteral("cache")));
    const QImage scaled = gradient(20, 15);
    ASSERT_TRUE(cache.store(picture(), QSize(20, 15), scaled));
    EXPECT_EQ(cache.find(picture(), QSize(20, 15)), scaled);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"another box", [] {}},
        {"touched", [&] {
             QFile f(picture());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
         }},
        {"rewritten, same time", [&] {
             const QDateTime time = QFileInfo(picture()).lastModified();
             ASSERT_TRUE(gradient(41, 30).save(picture()));
             QFile f(picture());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
         }},
        {"cut short", [&] {
             QFile f(cache.path());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() - 1));
         }},
        {"a header claiming a picture too wide to hold", [&] {
             // The width times the bits per pixel does not fit an int; the file's size matches the
             // claimed lines, so only the size check can refuse it.
             QFile f(cache.path());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QFileInfo info(picture());
             QDataStream stream(&f);
             stream << quint32(0x4B564250) << quint32(1) << info.absoluteFilePath()
                    << info.lastModified().toMSecsSinceEpoch() << info.size() << QSize(20, 15)
                    << QSize(1 << 30, 15) << qint32(QImage::Format_ARGB32_Premultiplied) << qint32(80);
             ASSERT_TRUE(f.resize(4096 + 80 * 15));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(gradient(40, 30).save(picture()));
        ASSERT_TRUE(cache.store(picture(), QSize(20, 15), scaled));
        c.apply();
        const QSize box = QByteArray(c.change) == "another box" ? QSize(21, 15) : QSize(20, 15);
        EXPECT_TRUE(cache.find(picture(), box).isNull()) << c.change;
    }
    ASSERT_TRUE(cache.store(picture(), QSize(20, 15), scaled));
    EXPECT_TRUE(cache.find(path(QStringLiteral("other.png")), QSize(20, 15)).isNull());
}

// The main window's picture across two starts of the program: the first decodes it and keeps it.
class PictureCacheAtStartTest : public kvrtest::WindowTest {};

// A start that finds the picture kept shows exactly the picture a start that decoded it showed.
TEST_F(PictureCacheAtStartTest, TheKeptPictureShowsAsTheDecodedOneDid) {
    const QImage decoded = find<QLabel>(&main(), QStringLiteral("ImgRVII"))->pixmap().toImage();
    ASSERT_FALSE(decoded.isNull());
    // Marked old: a start that read it back leaves it as it is, one that decoded again rewrites it.
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile cacheFile(ScaledPictureCache().path());
        ASSERT_TRUE(cacheFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cacheFile.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The next start: the program's main window made and shown at the same size.
    frmMDI next(workspace());
    next.resize(main().size());
    next.show();
    settle();
    const QImage kept = find<QLabel>(&next, QStringLiteral("ImgRVII"))->pixmap().toImage();
    EXPECT_EQ(QFileInfo(ScaledPictureCache().path()).lastModified(), old);
    EXPECT_EQ(kept.size(), decoded.size());
    EXPECT_EQ(kept, decoded);
}

} // namespace
