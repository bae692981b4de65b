// First-edition Jet files as the converter reads them: the input is written to a file, opened with
// JetFile and copied into a fresh database. A damaged file must be refused, never crash or hang.
// An input starting with 'J' is a patch instead: it is XORed into part of one page of a sound file
// written by the fixture writer (Jet 4 or Jet 3), so the damage reaches deep into the reader.
#include "platform/db/Database.h"
#include "platform/mdb/JetFile.h"
#include "support/JetWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir& folder() {
    // In memory where the system has it: the database files are made and removed on every input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kvr-fuzz-mdb-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/kvr-fuzz-mdb-XXXXXX"));
    return dir;
}

QByteArray soundFile(kvr::test::JetVersion version) {
    using kvr::db::FieldType;
    kvr::test::JetFixtureTable t;
    t.def.name = QStringLiteral("ATHLETE");
    t.def.fields = {kvr::db::autoField(QStringLiteral("ID")), kvr::db::textField(QStringLiteral("Name"), 30),
                    kvr::db::field(QStringLiteral("Age"), FieldType::Byte), kvr::db::field(QStringLiteral("Born"), FieldType::Date),
                    kvr::db::field(QStringLiteral("Active"), FieldType::Boolean), kvr::db::field(QStringLiteral("Note"), FieldType::Memo),
                    kvr::db::field(QStringLiteral("Paid"), FieldType::Currency)};
    for (int i = 0; i < 40; ++i)
        t.rows.append({i, QStringLiteral("Müller %1").arg(i), i, QDateTime(QDate(1962, 5, 4).addDays(i), QTime(13, 30)), i % 2 == 0,
                       i % 7 == 0 ? QVariant(QString(i * 60, QLatin1Char('x'))) : QVariant(), i * 1.5});
    kvr::test::JetFixtureTable e;
    e.def.name = QStringLiteral("EMPTY");
    e.def.fields = {kvr::db::field(QStringLiteral("X"), FieldType::Long)};
    const QString path = folder().filePath(QStringLiteral("base.mdb"));
    kvr::test::WriteJetFile(path, {t, e}, version);
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray jet4 = soundFile(kvr::test::JetVersion::Jet4);
    static const QByteArray jet3 = soundFile(kvr::test::JetVersion::Jet3);
    static int round = 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size >= 4 && data[0] == 'J') {
        const bool three = data[1] & 1;
        const int pageSize = three ? 2048 : 4096;
        QByteArray base = three ? jet3 : jet4;
        const int page = data[2] % int(base.size() / pageSize);
        const int offset = (data[3] * 16) % pageSize;
        const QByteArray patch = bytes.mid(4, pageSize - offset);
        char* at = base.data() + page * pageSize + offset;
        for (qsizetype i = 0; i < patch.size(); ++i) at[i] ^= patch[i]; // zero bytes keep the sound content
        bytes = base;
    }
    const QString jet = folder().filePath(QStringLiteral("KVR1.MDB"));
    {
        QFile out(jet);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(bytes);
    }
    QString why;
    if (!kvr::mdb::JetFile::open(jet, &why)) { // most inputs end here, without a database
        if (why.isEmpty()) __builtin_trap();
        return 0;
    }
    const QString target = folder().filePath(QStringLiteral("work%1.db").arg(++round));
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
