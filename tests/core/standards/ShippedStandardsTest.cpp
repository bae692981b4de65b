#include "StandardsTestSupport.h"

#include "core/session/Standards.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::standards;
using standardstest::publishedEvents;
using standardstest::publishedLevel;
using standardstest::publishedLevels;
using standardstest::shippedStandardsPath;

// The standards file the program ships: the published motivational standards, made from their table
// by tools/make_standards_file.py.
namespace {

QByteArray shippedBytes() {
    QFile f(shippedStandardsPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << shippedStandardsPath().toStdString();
    return f.readAll();
}

// The date the file's header carries ("mmddyy").
QDate headerDate(const QByteArray& bytes) {
    return QDate::fromString(QString::fromLatin1(bytes.mid(7, 6)), QStringLiteral("MMddyy")).addYears(100);
}

int courseBlock(const char* course) { return course[0] == 'S' ? 0 : course[0] == 'L' ? 1 : 2; }

const StandardRow* findRow(const QList<StandardRow>& rows, const standardstest::PublishedEvent& e) {
    const QString kind = e.stroke >= 6 ? QStringLiteral("R") : QStringLiteral("I");
    for (const StandardRow& r : rows)
        if (r.sex == QLatin1String(e.sex) && r.stroke == e.stroke && r.distance == e.distance && r.loAge == e.low &&
            r.hiAge == e.high && r.kind == kind)
            return &r;
    return nullptr;
}

int cutOffs(const QList<StandardRow>& rows, const QString& kind) {
    int n = 0;
    for (const StandardRow& r : rows)
        if (kind.isEmpty() || r.kind == kind)
            for (qint32 t : r.faster) n += t > 0;
    return n;
}

// Every published cut-off is in the file as the table gives it, relays included, with the six
// levels fastest first; and the file is byte for byte what the program's writer makes of it.
TEST(ShippedStandards, TheFileHoldsEveryPublishedCutOffAsTheProgramWritesIt) {
    const QByteArray bytes = shippedBytes();
    FileVariant variant;
    QString name, message;
    ASSERT_TRUE(chooseImportFile(shippedStandardsPath(), variant, name, message));
    EXPECT_EQ(name, QStringLiteral("USAMOT28"));
    EXPECT_EQ(variant, FileVariant::Std);
    StandardsFileContent content;
    QString reason;
    ASSERT_TRUE(readStandardsFile(bytes, variant, content, reason)) << reason.toStdString();

    EXPECT_EQ(content.count, 218);
    ASSERT_EQ(content.rows.size(), 218);
    EXPECT_EQ(content.year, QStringLiteral("2025"));
    EXPECT_EQ(content.description, QStringLiteral("Motivational"));
    for (int i = 0; i < kDesignators; ++i) {
        EXPECT_EQ(content.codes[i], i < 6 ? publishedLevels()[i] : QString()) << i;
        EXPECT_EQ(content.texts[i], i < 6 ? QStringLiteral("Motivational") : QString()) << i;
    }
    EXPECT_EQ(cutOffs(content.rows, {}), 3432);
    EXPECT_EQ(cutOffs(content.rows, "I"), 2676);
    EXPECT_EQ(cutOffs(content.rows, "R"), 756);
    for (const StandardRow& r : content.rows) EXPECT_EQ(r.slower, (std::array<qint32, kTimeSlots>{}));

    for (const auto& e : publishedEvents()) {
        const StandardRow* r = findRow(content.rows, e);
        ASSERT_NE(r, nullptr) << e.sex << e.stroke << " " << e.distance;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r->faster[12 * courseBlock(e.course) + i], e.cutoffs[i]) << e.distance << e.course << i;
    }

    StandardDefinition d;
    d.name = name;
    d.year = content.year;
    d.codes = content.codes;
    d.texts = content.texts;
    QByteArray written;
    ASSERT_TRUE(writeStandardsFile(d, content.rows, FileVariant::Std, headerDate(bytes), written, reason));
    EXPECT_TRUE(written == bytes);
}

// With the published table at hand (KVR_STANDARDS_TABLE names the CSV the file is made from),
// every one of its cut-offs is in the file, read back by the program's reader, and nothing else.
TEST(ShippedStandards, EveryCutOffOfThePublishedTableReadsBack) {
    const QString table = qEnvironmentVariable("KVR_STANDARDS_TABLE");
    if (table.isEmpty()) GTEST_SKIP() << "KVR_STANDARDS_TABLE not set";
    StandardsFileContent content;
    QString reason;
    ASSERT_TRUE(readStandardsFile(shippedBytes(), FileVariant::Std, content, reason)) << reason.toStdString();
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << table.toStdString();
    EXPECT_EQ(f.readLine().trimmed(), "standard,low_age,high_age,sex,kind,stroke,distance,course,cutoff_hundredths");
    int lines = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().trimmed().split(',');
        ASSERT_EQ(c.size(), 9) << lines;
        const standardstest::PublishedEvent e{c[3] == "F" ? "F" : "M", c[1].toInt(), c[2].toInt(), c[5].toInt(),
                                              c[6].toInt(), c[7] == "S" ? "S" : c[7] == "L" ? "L" : "Y", {}};
        const StandardRow* r = findRow(content.rows, e);
        ASSERT_NE(r, nullptr) << c.join(',').toStdString();
        EXPECT_EQ(r->faster[12 * courseBlock(e.course) + publishedLevels().indexOf(QString::fromLatin1(c[0]))],
                  c[8].toInt())
            << c.join(',').toStdString();
        ++lines;
    }
    EXPECT_EQ(lines, 3432);
    EXPECT_EQ(cutOffs(content.rows, {}), lines);
}

class ShippedStandardsDbTest : public standardstest::StandardsDbTest {};

// Imported into a new database, the standard has every individual cut-off (relay rows are not
// imported), and each swim gets the level the table gives: at a cut-off the level, a hundredth
// slower the next one, slower than B none.
TEST_F(ShippedStandardsDbTest, ImportedItGivesEachSwimThePublishedLevel) {
    const Outcome out = standardstest::importShippedStandards(standard, db());
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(out.count, 176);
    EXPECT_EQ(out.message, QStringLiteral("A Total of 528 standards were imported."));
    EXPECT_EQ(standard.table, QStringLiteral("USAMOT28"));
    const QList<StandardRow> rows = rowsInIndexOrder(db(), "USAMOT28");
    EXPECT_EQ(rows.size(), 176);
    EXPECT_EQ(cutOffs(rows, "I"), 2676);

    int checked = 0;
    for (const auto& e : publishedEvents()) {
        if (e.stroke >= 6) continue;
        QList<qint32> times = {e.cutoffs[0] - 1};
        for (qint32 c : e.cutoffs) times << c << c + 1;
        for (qsizetype n = 0; n < times.size(); ++n) {
            const qint32 time = times[n];
            const int age = n % 2 ? e.high : std::max(e.low, 8); // both ends of the age group
            const int level = publishedLevel(e, time);
            int designator = -1;
            const QString got =
                sessions::GetStandard(standard, designator, time, e.sex, e.distance, e.stroke, age, e.course, false);
            EXPECT_EQ(got, level < 0 ? QStringLiteral("    ") : publishedLevels()[level])
                << e.sex << " " << e.distance << e.course << " " << time << " age " << age;
            EXPECT_EQ(designator, level + 1) << time;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 7 * 13);
    // No row for a swimmer past the oldest age group.
    int designator = 0;
    EXPECT_EQ(sessions::GetStandard(standard, designator, 5000, "F", 100, 1, 19, "Y", false), QString());
}

// Exported again, the imported standard is the shipped file's individual records under a header
// counting them; imported from that export and exported once more, nothing changes.
TEST_F(ShippedStandardsDbTest, TheFileRoundTripsThroughExportAndImport) {
    const QByteArray shipped = shippedBytes();
    ASSERT_TRUE(standardstest::importShippedStandards(standard, db()).ok);
    const QString folder = path("out");
    QDir().mkpath(folder);
    const Outcome first = current(exportStandard(db(), "USAMOT28", folder, headerDate(shipped)));
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_EQ(first.path, folder + "/USAMOT28.STD");
    EXPECT_EQ(first.message, QStringLiteral("176 standards exported."));
    QFile f(first.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();

    QByteArray expected = shipped.left(260);
    expected.replace(3, 4, " 176");
    for (qsizetype at = 260; at < shipped.size(); at += 260)
        if (shipped.at(at + 10) == 'I') expected += shipped.mid(at, 260);
    EXPECT_TRUE(exported == expected);

    StandardsFileContent content;
    QString reason;
    ASSERT_TRUE(readStandardsFile(exported, FileVariant::Std, content, reason)) << reason.toStdString();
    ASSERT_TRUE(current(importStandard(db(), "BACK", content, content.year, content.description, false)).ok);
    EXPECT_EQ(rowsInIndexOrder(db(), "BACK").size(), 176);
    const Outcome second = current(exportStandard(db(), "BACK", folder, headerDate(shipped)));
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    QFile g(second.path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll() == exported);
}

} // namespace
