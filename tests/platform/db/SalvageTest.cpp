#include "DbTestUtil.h"

#include "platform/db/Salvage.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

namespace kvrtest::db {

namespace {

// A table of two leaf pages with an index, as a family's results table is at its smallest.
class SalvageTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef t;
        t.name = QStringLiteral("Swims");
        t.fields = {field(QStringLiteral("Swim"), FieldType::Long), textField(QStringLiteral("Note"), 60)};
        t.indexes = {index(QStringLiteral("BySwim"), {{QStringLiteral("Swim")}})};
        db->createTable(t);
        Transaction transaction(*db);
        for (int swim = 1; swim <= 100; ++swim)
            db->execute(QStringLiteral("INSERT INTO Swims (Swim, Note) VALUES (?, ?)"),
                        {swim, QStringLiteral("swim %1 ").arg(swim).leftJustified(50, QLatin1Char('.'))});
        transaction.commit();
        RowSet leaves = db->openRowSet(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Swims' AND pagetype = 'leaf' ORDER BY pageno"));
        for (; !leaves.eof(); leaves.moveNext()) m_leaves << leaves.value(0).toLongLong();
        m_pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        db->close();
        db.reset();
    }

    // The rows of a file by their swim, read whole or, for a damaged file, row by row.
    static QMap<qint32, QString> rowsOf(const QString& file) {
        QMap<qint32, QString> rows;
        std::shared_ptr<Database> d = Database::open(file, OpenMode::Shared);
        for (qint64 rowid = 1; rowid <= 200; ++rowid) {
            try {
                RowSet row = d->openRowSet(QStringLiteral("SELECT Swim, Note FROM Swims WHERE rowid = ?"), {rowid});
                if (!row.eof()) rows.insert(row.value(0).toInt(), row.value(1).toString());
            } catch (const kvr::Error&) {
            }
        }
        d->close();
        return rows;
    }

    QList<qint64> m_leaves;
    qint64 m_pageSize = 0;
};

} // namespace

// Whatever bytes a damaged first page holds, the rows of the other page are all kept, nothing the
// damaged page seems to hold is taken for a row, and each row of the table is kept or counted.
TEST_F(SalvageTest, ADamagedPageCostsOnlyItsOwnRowsWhateverItsBytes) {
    ASSERT_EQ(m_leaves.size(), 2);
    const QMap<qint32, QString> original = rowsOf(dbPath);
    ASSERT_EQ(original.size(), 100);
    for (quint32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const QString damaged = path(QStringLiteral("damaged-%1.mdb").arg(seed));
        ASSERT_TRUE(QFile::copy(dbPath, damaged));
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((m_leaves.first() - 1) * m_pageSize + 8));
        QByteArray noise(int(m_pageSize - 8), '\0');
        QRandomGenerator random(seed);
        for (char& c : noise) c = char(random.bounded(256));
        ASSERT_EQ(f.write(noise), noise.size());
        f.close();

        const QString repaired = path(QStringLiteral("repaired-%1.mdb").arg(seed));
        const SalvageReport report = salvage(damaged, repaired);
        const QMap<qint32, QString> kept = rowsOf(repaired);
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
            EXPECT_EQ(original.value(it.key()), *it) << "swim " << it.key();
        // Every row the damaged file still gives back as it was is kept.
        const QMap<qint32, QString> readable = rowsOf(damaged);
        for (auto it = readable.constBegin(); it != readable.constEnd(); ++it)
            if (original.value(it.key()) == *it) {
                EXPECT_TRUE(kept.contains(it.key())) << "swim " << it.key();
            }
        // A row that cannot be read, or whose bytes the new file refuses, is counted.
        const qint64 lost = report.isEmpty() ? 0 : report.first().unread + report.first().refused;
        EXPECT_EQ(kept.size() + lost, original.size());
    }
}

namespace {

// Two tables of different fields, each of several leaf pages under an interior root page, with rows
// long enough to spill onto overflow pages and rows deleted whose pages went to the free list.
struct LostLeavesCase {
    const char* name;
    bool indexed;    // the tables have an index, which counts the rows that cannot be read
    bool leafToo;    // a leaf page of Swims is damaged as well as both root pages
};

void PrintTo(const LostLeavesCase& c, std::ostream* os) { *os << c.name; }

class LostLeavesTest : public DbTest, public ::testing::WithParamInterface<LostLeavesCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef swims;
        swims.name = QStringLiteral("Swims");
        swims.fields = {field(QStringLiteral("Swim"), FieldType::Long), textField(QStringLiteral("Note"), 60),
                        field(QStringLiteral("Laps"), FieldType::Memo), field(QStringLiteral("Day"), FieldType::Date)};
        TableDef meets;
        meets.name = QStringLiteral("Meets");
        meets.fields = {textField(QStringLiteral("Name"), 40), field(QStringLiteral("Course"), FieldType::Byte)};
        if (GetParam().indexed) {
            swims.indexes = {index(QStringLiteral("BySwim"), {{QStringLiteral("Swim")}})};
            meets.indexes = {index(QStringLiteral("ByName"), {{QStringLiteral("Name")}})};
        }
        db->createTable(swims);
        db->createTable(meets);
        // Deleted rows must not come back from free pages, whatever bytes those still hold.
        db->execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        Transaction transaction(*db);
        for (int swim = 1; swim <= 400; ++swim) {
            const QString laps = swim % 50 == 0 ? QStringLiteral("lap %1 ").arg(swim).repeated(800) : QString();
            db->execute(QStringLiteral("INSERT INTO Swims (Swim, Note, Laps, Day) VALUES (?, ?, ?, ?)"),
                        {swim, QStringLiteral("swim %1 ").arg(swim).leftJustified(40, QLatin1Char('.')),
                         laps.isEmpty() ? QVariant() : QVariant(laps), QDate(2024, 1, 1).addDays(swim)});
            db->execute(QStringLiteral("INSERT INTO Meets (Name, Course) VALUES (?, ?)"),
                        {QStringLiteral("Meet %1").arg(swim).leftJustified(30, QLatin1Char('-')), swim % 3});
        }
        transaction.commit();
        db->execute(QStringLiteral("DELETE FROM Swims WHERE Swim BETWEEN 101 AND 220"));
        m_swims = rows(*db, QStringLiteral("SELECT Swim, Note, Laps, Day FROM Swims"));
        m_meets = rows(*db, QStringLiteral("SELECT Name, Course FROM Meets"));
        ASSERT_GT(db->scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong(), 2);
        m_pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        for (const QString& table : {QStringLiteral("Swims"), QStringLiteral("Meets")}) {
            const qint64 root =
                db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}).toLongLong();
            ASSERT_EQ(db->scalar(QStringLiteral("SELECT pagetype FROM dbstat WHERE pageno = ?"), {root}).toString(),
                      QStringLiteral("internal"));
            m_damaged << root;
        }
        RowSet leaf = db->openRowSet(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'Swims' "
                                                    "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3"));
        ASSERT_FALSE(leaf.eof());
        if (GetParam().leafToo) {
            m_damaged << leaf.value(0).toLongLong();
            m_lostLeafRows = leaf.value(1).toLongLong();
        }
        db->close();
        db.reset();
    }

    static QStringList rows(Database& d, const QString& sql) {
        QStringList out;
        for (RowSet r = d.openRowSet(sql); !r.eof(); r.moveNext()) {
            QStringList values;
            for (int c = 0; c < r.fieldNames().size(); ++c) values << r.value(c).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    QList<qint64> m_damaged;
    qint64 m_pageSize = 0;
    qint64 m_lostLeafRows = 0;
    QStringList m_swims;
    QStringList m_meets;
};

} // namespace

// The rows on every intact leaf come back to their own table, value for value, from under damaged
// interior pages; the rows on a damaged leaf are counted where an index lists them; no deleted row
// returns from the free list.
TEST_P(LostLeavesTest, EveryRowOnAnIntactLeafIsKept) {
    const QString damaged = path(QStringLiteral("damaged.mdb"));
    ASSERT_TRUE(QFile::copy(dbPath, damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QRandomGenerator random(7);
        for (const qint64 page : std::as_const(m_damaged)) {
            QByteArray noise(int(m_pageSize), '\0');
            for (char& c : noise) c = char(random.bounded(256));
            ASSERT_TRUE(f.seek((page - 1) * m_pageSize));
            ASSERT_EQ(f.write(noise), noise.size());
        }
    }
    const QString repaired = path(QStringLiteral("repaired.mdb"));
    const SalvageReport report = salvage(damaged, repaired);

    std::shared_ptr<Database> d = Database::open(repaired);
    EXPECT_TRUE(d->integrityCheck());
    const QStringList swims = rows(*d, QStringLiteral("SELECT Swim, Note, Laps, Day FROM Swims"));
    EXPECT_EQ(rows(*d, QStringLiteral("SELECT Name, Course FROM Meets")), m_meets);
    d->close();
    EXPECT_EQ(swims.size(), m_swims.size() - m_lostLeafRows);
    for (const QString& swim : swims) EXPECT_TRUE(m_swims.contains(swim)) << swim.left(60).toStdString();

    // What the report says is lost is what is missing: counted where an index lists the rows.
    const bool lossExpected = GetParam().leafToo || !GetParam().indexed;
    ASSERT_EQ(report.size(), lossExpected ? 1 + (GetParam().indexed ? 0 : 1) : 0);
    if (!lossExpected) return;
    const auto swimsLoss = std::find_if(report.begin(), report.end(),
                                        [](const TableLoss& loss) { return loss.table == QStringLiteral("Swims"); });
    ASSERT_NE(swimsLoss, report.end());
    EXPECT_EQ(swimsLoss->unread, GetParam().indexed ? m_lostLeafRows : 0);
    EXPECT_EQ(swimsLoss->uncounted, !GetParam().indexed);
}

INSTANTIATE_TEST_SUITE_P(Damage, LostLeavesTest,
                         ::testing::Values(LostLeavesCase{"RootsIndexed", true, false},
                                           LostLeavesCase{"RootsAndLeafIndexed", true, true},
                                           LostLeavesCase{"RootsNoIndex", false, false},
                                           LostLeavesCase{"RootsAndLeafNoIndex", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace kvrtest::db
