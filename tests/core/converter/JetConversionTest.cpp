// The whole conversion read from first-edition Jet files written by the fixture writer: the new
// database holds exactly what the conversion of the same family from work copies gives.
#include "ConverterTestSupport.h"

#include "core/app/Session.h"
#include "core/converter/Conversion.h"
#include "platform/db/Database.h"
#include "support/JetWriter.h"

#include <QDir>
#include <QFile>

namespace convtest {
namespace {

using kvr::MsgResult;
using kvrtest::script;

// Every table of a database as "table: row" texts, sorted, keys and all.
QStringList everyRow(kvr::db::Database& db) {
    QStringList out;
    for (const QString& table : db.tableNames())
        for (const QString& row : sortedRows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
            out << table + QStringLiteral(": ") + row;
    return out;
}

class JetConversionTest : public ConverterTest {
protected:
    // Converts into its own work folder and answers the new database's rows.
    QStringList convert(kvr::converter::ConvertJob job, const QString& work) {
        QDir().mkpath(work);
        job.workFolder = work;
        script().answer(MsgResult::No); // the "Same Meet" question
        RecordingProgress progress;
        QString newPath;
        EXPECT_TRUE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
        auto db = kvr::db::Database::open(newPath);
        QStringList out = everyRow(*db);
        db->close();
        return out;
    }
};

TEST_F(JetConversionTest, FamilyFromJetFilesConvertsRowForRowAsFromWorkCopies) {
    const kvr::test::FirstEditionFamilyData family = kvr::test::FirstEditionFamily();
    const QStringList expected = convert(jobFor(family, 3), path("work-copies"));
    ASSERT_GT(expected.size(), 50);

    // A first-edition folder with the program file, the family database and three swimmers' files.
    const QString folder = path("Program Files/kvr");
    QDir().mkpath(folder);
    QFile exe(folder + "/KVR.EXE");
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    kvr::test::WriteJetFile(folder + "/DRELLAN.MDB", family.family);
    for (int n = 0; n < family.swimmers.size(); ++n)
        kvr::test::WriteJetFile(folder + QStringLiteral("/KVR%1.MDB").arg(n + 1), family.swimmers[n]);

    kvr::converter::ConvertJob job = jobFor(family, 3);
    job.firstEditionFolder = folder;
    job.openOldDatabase = {}; // the real reader
    job.readFamilyList = {};
    const QStringList fromJet = convert(job, path("work-jet"));
    // Rows on one side only, for a readable failure.
    QStringList onlyJet, onlyCopies;
    for (const QString& row : fromJet)
        if (!expected.contains(row)) onlyJet << row;
    for (const QString& row : expected)
        if (!fromJet.contains(row)) onlyCopies << row;
    EXPECT_EQ(onlyJet, QStringList());
    EXPECT_EQ(onlyCopies, QStringList());
    EXPECT_EQ(fromJet.size(), expected.size());

    // The old files are never written.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        EXPECT_TRUE(name == "KVR.EXE" || name.endsWith(".MDB")) << name.toStdString();
}

TEST_F(JetConversionTest, DamagedSwimmerFileIsRefusedAndNothingIsConverted) {
    const kvr::test::FirstEditionFamilyData family = kvr::test::FirstEditionFamily();
    const QString folder = path("kvr-damaged");
    QDir().mkpath(folder);
    kvr::test::WriteJetFile(folder + "/DRELLAN.MDB", family.family);
    kvr::test::WriteJetFile(folder + "/KVR1.MDB", family.swimmers[0]);
    QFile bad(folder + "/KVR2.MDB");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096 * 3, 'x'));
    bad.close();

    kvr::converter::ConvertJob job = jobFor(family, 2);
    // As the window finds it, with a closing slash.
    job.firstEditionFolder = folder + "/";
    job.openOldDatabase = {};
    job.readFamilyList = {};
    job.workFolder = path("work-damaged");
    QDir().mkpath(job.workFolder);
    RecordingProgress progress;
    QString newPath;
    EXPECT_FALSE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
    // The refusal names the file once, under the converter's title; then the conversion says it
    // did not complete.
    ASSERT_EQ(script().messages().size(), 2);
    const QString refusal = script().messages().first();
    EXPECT_TRUE(refusal.contains(folder + "/KVR2.MDB")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains("//")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("is not a readable database file")) << refusal.toStdString();
    EXPECT_EQ(script().calls().first().title, QStringLiteral("KVR-ECONVERT"));
    EXPECT_EQ(script().messages().last(),
              QStringLiteral("The conversion did not complete because of the error reported.\r"
                             "The new database was discarded and no existing database was changed."));
    // Nothing written: no new database, no work copies; the old files as they were.
    EXPECT_EQ(QDir(job.workFolder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"DRELLAN.MDB", "KVR1.MDB", "KVR2.MDB"}));
}

} // namespace
} // namespace convtest
