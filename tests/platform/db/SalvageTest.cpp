#include "DbTestUtil.h"

#include "platform/db/Salvage.h"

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

} // namespace kvrtest::db
