// The archive reader on any file: opened, listed, one member read and every member extracted with
// its folders under small limits into a folder of its own. Whatever the input, nothing is written
// outside that folder, no link is made, and no more is written than the limits allow.
#include "platform/archive/ZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace kvr::archive;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("input.zip"));
    {
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir(out).removeRecursively();

    ExtractLimits limits;
    limits.maxTotalBytes = qint64(4) << 20;
    limits.freeBytes = [](const QString&) { return qint64(64) << 20; };
    ZipReader reader(zip);
    reader.setLimits(limits);
    reader.comment();
    reader.entries();
    QByteArray bytes;
    reader.readMember(QStringLiteral("zdane.bmt"), 64 * 1024, bytes);
    if (bytes.size() > 64 * 1024) __builtin_trap();
    reader.extract(out, {}, true);

    qint64 written = 0;
    QDirIterator it(out, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink()) __builtin_trap();
        if (it.fileInfo().isFile()) written += it.fileInfo().size();
    }
    if (written > limits.maxTotalBytes) __builtin_trap();
    // The rest of the temporary folder holds only the input and the output folder.
    if (QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() > 2)
        __builtin_trap();
    return 0;
}
