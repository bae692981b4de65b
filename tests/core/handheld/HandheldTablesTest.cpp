// The handheld staging tables, their text forms and their trip through handheld files.
#include "HandheldTestSupport.h"

#include "platform/base/Error.h"

#include <QFile>

using namespace kvr;
using namespace kvr::handheld;
using handheldtest::HandheldTest;

TEST(HandheldTextForms, MatchTheHandheldsReading) {
    struct Case {
        QString got, want;
    };
    const QList<Case> cases = {
        {BestTimeText(5999), "59.99"},          {BestTimeText(6000), "1:00.00"},
        {BestTimeText(62345), "10:23.45"},      {HistoryTimeText(5999), "   59.99"},
        {HistoryTimeText(6000), " 1:00.00"},    {HistoryTimeText(62345), "10:23.45"},
        {EventNumberText(12, ""), " 12 "},      {EventNumberText(7, "A"), "  7A"},
        {AgeGroupText(1112), "11-12"},          {AgeGroupText(1099), "10&O"},
        {AgeGroupText(10), "10&U"},             {AgeGroupText(99), "Open"},
        {StrokeWord(1), "Free"},                {StrokeWord(3), "Breast"},
        {StrokeWord(7), "IM"},                  {DistanceText(100), "  100"},
        {DistanceText(1650), " 1650"},          {StatusWord(1), "SC"},
        {StatusWord(5), "DQ"},                  {StatusWord(4), ""},
        {ShortDateText(QDate(2003, 3, 5)), "3/5/2003"}, {ShortDateText(QDate()), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(HandheldTables, StagingLayoutsHaveTheirFieldsInOrder) {
    struct Case {
        int index;
        QString file;
        int fields;
        QString first, last;
        int textWidths;
        bool zeroLength;
    };
    const QList<Case> cases = {
        {kAthletes, "KVRATHLT.MDB", 30, "ATHLETEID", "MEDICATION", 856, true},
        {kEntryMeet, "KVRMEET.MDB", 6, "MEETID", "SOURCE", 54, true},
        {kTimes, "KVRTIMES.MDB", 17, "ATHLETEID", "TIMED", 58, true},
        {kBest, "KVRBEST.MDB", 9, "ATHLETEID", "AGE", 45, false},
        {kEvents, "KVREVENT.MDB", 8, "MEETID", "SEX", 39, false},
        {kHistory, "KVRHIST.MDB", 15, "ATHLETEID", "RESULTID", 61, true},
        {kHistoryMeets, "KVRHISTM.MDB", 6, "MEETID", "SOURCE", 54, true},
        {kHistorySplits, "KVRHISTS.MDB", 5, "RESULTID", "MEETID", 32, false},
        {kBestSplits, "KVRBESTS.MDB", 7, "ATHLETEID", "SPLITLAP", 33, false},
        {kBestMeets, "KVRBESTM.MDB", 6, "MEETID", "SOURCE", 54, true},
        {kAgeGroups, "KVRAGEG.MDB", 3, "AGELO", "AGEDESC", 12, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StagingFileNames().at(c.index), c.file);
        const db::TableDef def = StagingLayout(c.index);
        EXPECT_EQ(def.name, "SFTable");
        ASSERT_EQ(def.fields.size(), c.fields) << c.file.toStdString();
        EXPECT_EQ(def.fields.first().name, c.first);
        EXPECT_EQ(def.fields.last().name, c.last);
        int widths = 0;
        for (const db::FieldDef& f : def.fields) {
            if (f.type == db::FieldType::Text) {
                widths += f.size;
                EXPECT_EQ(f.allowZeroLength, c.zeroLength) << f.name.toStdString();
            } else {
                EXPECT_EQ(f.name, "CHOSEN");
                EXPECT_EQ(f.type, db::FieldType::Boolean);
            }
        }
        EXPECT_EQ(widths, c.textWidths) << c.file.toStdString();
    }
}

class HandheldFilesTest : public HandheldTest {};

TEST_F(HandheldFilesTest, EveryStagingTableTravelsThroughAHandheldFile) {
    const QString folder = path(QStringLiteral("stage"));
    QDir().mkpath(folder);
    for (int index = 0; index < kStagingCount; ++index) {
        auto staging = CreateStagingDatabase(folder, index);
        const db::TableDef def = staging->tableDef(StagingTable());
        QStringList names, marks;
        db::Params full;
        QStringList expected;
        for (const db::FieldDef& f : def.fields) {
            names << QLatin1Char('"') + f.name + QLatin1Char('"');
            marks << QStringLiteral("?");
            if (f.type == db::FieldType::Boolean) {
                full << true;
                expected << f.name.toUpper() + QStringLiteral("=true");
            } else {
                const QString value = QString(f.size, QChar(u'\xe9')).replace(0, 1, QStringLiteral("'"));
                full << value;
                expected << f.name.toUpper() + QLatin1Char('=') + value;
            }
        }
        staging->execute(QStringLiteral("INSERT INTO SFTable (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), full);
        staging->close();
        const QString base = StagingBaseNames().at(index);
        QString why;
        const QString name = WriteHandheldFile(QDir(folder).filePath(StagingFileNames().at(index)), base, folder, &why);
        ASSERT_EQ(name, base + ".PDB") << why.toStdString();
        const auto rows = readHandheld(QDir(folder).filePath(name));
        ASSERT_EQ(rows.size(), 1) << base.toStdString();
        EXPECT_EQ(rows[0], expected) << base.toStdString();
    }
}

TEST_F(HandheldFilesTest, HandheldFileHeaderCarriesNameTypeCreatorAndVersion) {
    const QString folder = path(QStringLiteral("stage"));
    QDir().mkpath(folder);
    CreateStagingDatabase(folder, kAgeGroups)->close();
    ASSERT_EQ(WriteHandheldFile(QDir(folder).filePath("KVRAGEG.MDB"), "KVRAGEG", folder), "KVRAGEG.PDB");
    QFile file(QDir(folder).filePath("KVRAGEG.PDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(8), QByteArray("KVRAGEG\0", 8));
    EXPECT_EQ(bytes.mid(32, 4).toHex(), "00000002");
    EXPECT_EQ(bytes.mid(60, 8), QByteArray("DATAKVRM"));
    EXPECT_EQ(bytes.mid(76, 2).toHex(), "0000"); // an empty table
}

TEST_F(HandheldFilesTest, ACreatorRefusesAFileInTheWay) {
    const QString folder = path(QStringLiteral("stage"));
    QDir().mkpath(folder);
    CreateStagingDatabase(folder, kBest)->close();
    EXPECT_THROW(CreateStagingDatabase(folder, kBest), kvr::Error);
    DeleteStagingFiles(folder);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("KVRBEST.MDB")));
}

TEST_F(HandheldFilesTest, DamagedHandheldFilesLeaveNoDatabase) {
    const QString folder = path(QStringLiteral("stage"));
    QDir().mkpath(folder);
    auto staging = CreateStagingDatabase(folder, kHistorySplits);
    staging->execute("INSERT INTO SFTable (RESULTID, SPLITNUM) VALUES (?, ?)", {"12", "50"});
    staging->close();
    const QString pdb = QDir(folder).filePath(WriteHandheldFile(QDir(folder).filePath("KVRHISTS.MDB"), "KVRHISTS", folder));
    QFile f(pdb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    const QList<QByteArray> damaged = {good.left(60), good.left(good.size() - 1), QByteArray(200, '\xff'), QByteArray()};
    for (const QByteArray& bytes : damaged) {
        const QString bad = path("bad.pdb");
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const QString mdb = path("bad.mdb");
        QString why;
        EXPECT_FALSE(ConvertHandheldFile(bad, mdb, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(QFile::exists(mdb));
    }
}
