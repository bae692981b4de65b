// First-edition Jet files as the converter reads them: the input is written to a file, opened with
// JetFile and copied into a fresh database. A damaged file must be refused, never crash or hang.
#include "platform/db/Database.h"
#include "platform/mdb/JetFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system has it: the database files are made and removed on every input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kvr-fuzz-mdb-XXXXXX")
                                                                     : QDir::tempPath() + QStringLiteral("/kvr-fuzz-mdb-XXXXXX"));
    static int round = 0;
    const QString jet = dir.filePath(QStringLiteral("KVR1.MDB"));
    {
        QFile out(jet);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QString why;
    if (!kvr::mdb::JetFile::open(jet, &why)) { // most inputs end here, without a database
        if (why.isEmpty()) __builtin_trap();
        return 0;
    }
    const QString target = dir.filePath(QStringLiteral("work%1.db").arg(++round));
    {
        auto db = kvr::db::Database::create(target);
        QString error;
        const bool copied = kvr::mdb::CopyJetToDatabase(jet, *db, &error);
        if (!copied && error.isEmpty()) __builtin_trap();          // a refusal always says why
        if (!copied && !db->tableNames().isEmpty()) __builtin_trap(); // and leaves nothing behind
    }
    QFile::remove(target);
    return 0;
}
