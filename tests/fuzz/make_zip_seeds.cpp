// Writes the seeds of the archive fuzz target into the folder given: a plain archive, members that
// share one packed stream, and small members of packed zeros that together unpack to a thousand
// times the archive. With --large it adds the archives of 65,535 members whose end record states
// 0xffff (3 to 4 MB each: run.sh writes them into the working corpus, they are not kept in the
// repository).
#include "support/OverlappingArchive.h"

#include <QDir>
#include <QStringList>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const bool large = args.removeAll(QStringLiteral("--large")) > 0;
    const QString root = args.value(0, QStringLiteral("corpus/zip"));
    QDir().mkpath(root);
    bool ok = true;
    if (large) {
        ok = ok && kvrtest::writeOverlappingArchive(root + QStringLiteral("/shared-65535.zip"), 65535, 4000, 5);
        ok = ok && kvrtest::writePackedZerosArchive(root + QStringLiteral("/own-65535.zip"), 65535, 1, 5);
    } else {
        ok = ok && kvrtest::writeOverlappingArchive(root + QStringLiteral("/plain.zip"), 1, 300);
        ok = ok && kvrtest::writeOverlappingArchive(root + QStringLiteral("/shared-40.zip"), 40, 256);
        ok = ok && kvrtest::writePackedZerosArchive(root + QStringLiteral("/zeros-8.zip"), 8);
    }
    if (!ok) qFatal("cannot write the seeds into %s", qPrintable(root));
    return 0;
}
