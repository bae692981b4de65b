#include "support/QtPrint.h"
#include "platform/archive/Libzip.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kvr::archive;

// Like the programs, this test links no libzip: nothing loads it before the first archive is written,
// and then the program's own library opens with every function the archive layer calls.
TEST(LibzipLoad, OpenedAtTheFirstArchiveNotAtStart) {
    ASSERT_FALSE(kvrtest::libraryLoaded("libzip.so"));
    EXPECT_FALSE(kvrtest::libraryLoaded("libcrypto.so"));
    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile source(folder + QStringLiteral("/a.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("swim");
    source.close();
    ZipWriter writer(folder + QStringLiteral("/a.zip"));
    writer.addFile(source.fileName());
    writer.setComment(QStringLiteral("kept"));
    ASSERT_TRUE(writer.write().ok());
    EXPECT_TRUE(kvrtest::libraryLoaded("libzip.so"));
    ZipReader reader(folder + QStringLiteral("/a.zip"));
    QByteArray bytes;
    ASSERT_TRUE(reader.readMember(QStringLiteral("a.txt"), 100, bytes).ok());
    EXPECT_EQ(bytes, QByteArray("swim"));
    EXPECT_EQ(reader.comment(), QStringLiteral("kept"));

    QString error = QStringLiteral("not set");
    const Libzip* lib = libzip(&error);
    ASSERT_NE(lib, nullptr) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(libzipFile().startsWith(QLatin1String("libzip.so."))) << libzipFile().toStdString();
    EXPECT_EQ(libzip(), lib);
    EXPECT_EQ(lib->errorText(ZIP_ER_NOENT), QStringLiteral("No such file"));
}

// A library that cannot be opened, or that is not libzip, is refused with a reason that names it.
TEST(LibzipLoad, RefusesLibrariesItCannotUse) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"libzip-missing.so.99", "could not be loaded"},
        {"/nowhere/libzip.so.4", "could not be loaded"},
        {"libz.so.1", "lacks zip_close"}, // a library, but without libzip's functions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        EXPECT_EQ(Libzip::load(QString::fromLatin1(c.file), error), nullptr);
        EXPECT_TRUE(error.contains(QLatin1String(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(LibzipLoad, FailureTextSaysArchivesCannotBeUsed) {
    const ArchiveResult r = ArchiveResult::failure(code::NoLibrary, QStringLiteral("The ZIP library x could not be loaded."));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("The ZIP library could not be loaded: archives cannot be written or read.")))
        << r.text.toStdString();
}
