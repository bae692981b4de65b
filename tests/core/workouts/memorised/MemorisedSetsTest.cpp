/*
 * Checks how memorised sets and circuits are kept in their tables, listed and sorted, and how they
 * are put into a workout. Insertion is tried first on lines in memory, where short text tokens go
 * through parse, the insert call and describe, so that a whole workout compares as one string. The
 * stored side runs on a database fixture: rows are added, changed and deleted through the calls
 * under test, then read back through the list and read calls. Totals, default titles, text
 * trimming and rollback after a failure are checked there too.
 */
#include "core/workouts/memorised/MemorisedSets.h"

#include "../engine/WorkoutFixture.h"

#include "platform/base/Error.h"

#include <QRegularExpression>
#include <QStringList>

using namespace kvr;
using namespace kvr::workouts;

namespace {

// Fixture for the tests that need a database. The base SetUp runs first, then the three memorised
// tables are prepared for each test, so numbering and row counts do not depend on the test before.
class MemorisedSetsTest : public WorkoutFixture {
protected:
    void SetUp() override {
        WorkoutFixture::SetUp();
        freshTable(basDKUtil::memSetsTableDef());
        freshTable(basDKUtil::memCirNameTableDef());
        freshTable(basDKUtil::memCirSetsTableDef());
    }
    // Builds a complete swim set with type and category filled in. Reps and distance are left to
    // the caller, because a set with both at 0 is treated as a note.
    static MemSet set(qint32 reps, qint32 dist, qint32 interval, const char* desc = "Free", int energy = 0) {
        MemSet s;
        s.reps = reps;
        s.dist = dist;
        s.interval = interval;
        s.desc = QString::fromLatin1(desc);
        s.energyNo = energy;
        s.setType = QStringLiteral("S");
        s.category = QStringLiteral("FR");
        return s;
    }
};

// A workout written as tokens: letter (description), type and for a circuit "position/length x reps".
std::vector<StoredLine> parse(const QString& text) {
    std::vector<StoredLine> out;
    int row = 1;
    // Skipping empty parts makes an empty text give no lines at all, which is how the cases on an
    // empty workout start.
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        StoredLine l;
        l.rowId = row;
        l.line = row++;
        l.desc = t.left(1);
        l.type = t.mid(1, 1);
        l.reps = 1;
        l.dist = 100;
        if (l.type == QLatin1String("C")) {
            // "dC1/3x4" leaves "1/3x4" here, split into 1, 3 and 4: first line of three, swum 4
            // times. A missing part reads as 0, since value() gives an empty string past the end.
            const QStringList parts = t.mid(2).split(QRegularExpression(QStringLiteral("[/x]")));
            l.circuitLine = parts.value(0).toInt();
            l.circuitTot = parts.value(1).toInt();
            l.circuitReps = parts.value(2).toInt();
        }
        out.push_back(l);
    }
    return out;
}

// Turns lines back into the tokens parse reads, and checks on the way that they are numbered 1, 2,
// 3 without gaps. A wrong number is reported without stopping, so the text is still built and
// compared.
QString describe(const std::vector<StoredLine>& lines) {
    QStringList out;
    int expected = 1;
    for (const StoredLine& l : lines) {
        EXPECT_EQ(l.line, expected++);
        QString t = (l.desc.trimmed().isEmpty() ? l.note : l.desc) + l.type;
        if (l.type == QLatin1String("C"))
            t += QStringLiteral("%1/%2x%3").arg(l.circuitLine).arg(l.circuitTot).arg(l.circuitReps);
        out << t;
    }
    return out.join(QLatin1Char(' '));
}

// A set with only the values insertion needs. With reps and dist at 0 it stands for a note; the
// interval of 60 then adds no time, being multiplied by 0 reps.
MemSet named(const char* desc, qint32 reps = 1, qint32 dist = 50) {
    MemSet s;
    s.desc = QString::fromLatin1(desc);
    s.reps = reps;
    s.dist = dist;
    s.interval = 60;
    return s;
}

TEST(MemorisedInsert, SingleAndCircuitInFrontOfALine) {
    struct Case {
        const char* workout;
        // Counted from 1; one past the last line means the End row, and 0 is used with an empty
        // workout.
        int line;
        bool circuit;
        const char* expected;
    };
    const Case cases[] = {
        // A single set: in front of a single line, on the End row, inside a circuit (joins it).
        {"aS bS cS dS eS", 3, false, "aS bS mS cS dS eS"},
        {"aS bS", 3, false, "aS bS mS"},
        {"", 0, false, "mS"},
        {"aS bS cS dC1/3x4 eC2/3x4 fC3/3x4 gS", 5, false, "aS bS cS dC1/4x4 mC2/4x4 eC3/4x4 fC4/4x4 gS"},
        {"aS dC1/2x4 eC2/2x4", 2, false, "aS mS dC1/2x4 eC2/2x4"},
        // A circuit of two lines: its own circuit of 3 cycles, or joined inside a circuit.
        {"", 0, true, "mC1/2x3 nC2/2x3"},
        {"aS bS", 2, true, "aS mC1/2x3 nC2/2x3 bS"},
        {"aS bS", 3, true, "aS bS mC1/2x3 nC2/2x3"},
        {"aC1/3x4 bC2/3x4 cC3/3x4", 2, true, "aC1/5x4 mC2/5x4 nC3/5x4 bC4/5x4 cC5/5x4"},
    };
    for (const Case& c : cases) {
        std::vector<StoredLine> lines = parse(QString::fromLatin1(c.workout));
        if (c.circuit) {
            // The 3 cycles count only when the circuit stands on its own. Joined to a circuit of 4
            // cycles, the new lines take over its 4, and the length grows from 3 to 5.
            const int first = InsertMemorisedCircuit(lines, c.line, {named("m"), named("n")}, 3);
            EXPECT_GE(first, 1);
        } else {
            InsertMemorisedSingle(lines, c.line, named("m"));
        }
        EXPECT_EQ(describe(lines), QString::fromLatin1(c.expected)) << c.workout << " at " << c.line;
    }
    // A memorised note becomes a note line: its trimmed text in set_note, a blank description.
    std::vector<StoredLine> lines;
    EXPECT_EQ(InsertMemorisedCircuit(lines, 0, {named("  easy  ", 0, 0)}, 2), 1);
    EXPECT_EQ(lines[0].note, QStringLiteral("easy"));
    EXPECT_EQ(lines[0].desc, QStringLiteral(" "));
    // An empty circuit inserts nothing.
    EXPECT_EQ(InsertMemorisedCircuit(lines, 1, {}, 2), 0);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(MemorisedSetsTest, SingleSetsListedInEnergyOrderAndSortKeys) {
    const qint64 a = AddMemSet(*m_db, set(4, 100, 90, "Free", 2));
    const qint64 b = AddMemSet(*m_db, set(10, 50, 3600, "   ", 12));
    ASSERT_GT(b, a);
    std::vector<MemSet> sets = ListMemSets(*m_db);
    // Stops the test here if a row is missing, as the indexing below would read past the end.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].setNo, a);
    EXPECT_EQ(sets[1].interval, 3600); // kept in seconds, never the 59:59 shown
    EXPECT_EQ(sets[1].desc, QString());
    // Sorting by Dist puts 10 x 50 first, by Reps 4 x 100 first; energy 12 counts as 0.
    EXPECT_LT(MemSetSortKey(sets[1], 1), MemSetSortKey(sets[0], 1));
    EXPECT_LT(MemSetSortKey(sets[0], 0), MemSetSortKey(sets[1], 0));
    EXPECT_TRUE(MemSetSortKey(sets[1], 4).startsWith(QStringLiteral("00000050")));
    // Numbers are padded with zeros so that comparing text gives numeric order: 00004 reps, 000100
    // distance, 00090 seconds, then the description filled to 30 characters. Unpadded, "10" would
    // sort before "4".
    EXPECT_EQ(MemSetSortKey(sets[0], 0), QStringLiteral("0000400010000090Free") + QString(26, QLatin1Char(' ')));
    EXPECT_EQ(MemSetSortKey(sets[0], 5), QString());
    EXPECT_EQ(ValuesOfMemSet(sets[1]).energyNo, 0);
    // An empty description is read from the list as an empty string but handed over as a single
    // blank.
    EXPECT_EQ(ValuesOfMemSet(sets[1]).desc, QStringLiteral(" "));

    MemSet changed = sets[0];
    changed.reps = 5;
    EXPECT_TRUE(UpdateMemSet(*m_db, a, changed));
    EXPECT_EQ(ListMemSets(*m_db)[0].reps, 5);
    EXPECT_TRUE(DeleteMemSet(*m_db, a));
    // Deleting or updating a set that is gone reports false and does not throw.
    EXPECT_FALSE(DeleteMemSet(*m_db, a));
    EXPECT_FALSE(UpdateMemSet(*m_db, a, changed));
    EXPECT_EQ(ListMemSets(*m_db).size(), 1u);
}

TEST_F(MemorisedSetsTest, CircuitTitlesLinesAndTotals) {
    const qint64 c1 = AddMemCircuit(*m_db, QStringLiteral("  Kick set "));
    const qint64 c2 = AddMemCircuit(*m_db, QStringLiteral("aerobic"));
    std::vector<MemCircuit> titles = ListMemCircuits(*m_db);
    ASSERT_EQ(titles.size(), 2u);
    // In plain character order "K" comes before "a", so this fails if case counts.
    EXPECT_EQ(titles[0].cirNo, c2); // title order without regard to case
    EXPECT_EQ(titles[1].name, QStringLiteral("Kick set"));

    // 4 x 100 @90, 2 x 50 @60 and a note: 3 lines, 500, 480 s.
    EXPECT_EQ(InsertMemCircuitLine(*m_db, c1, 0, set(4, 100, 90, "a")), 1);
    // Position 0 appends, as does a position past the end such as 9; the result is the number the
    // line was given.
    EXPECT_EQ(InsertMemCircuitLine(*m_db, c1, 0, set(2, 50, 60, "b")), 2);
    EXPECT_EQ(InsertMemCircuitLine(*m_db, c1, 9, named("note", 0, 0)), 3);
    MemCircuit t = StoreMemCircuitTotals(*m_db, c1);
    EXPECT_EQ(t.totLines, 3);
    EXPECT_EQ(t.totDist, 500);
    EXPECT_EQ(t.totSeconds, 480);
    // The totals must also be written to the title's row, not just returned.
    EXPECT_EQ(m_db->scalar("SELECT tot_seconds FROM MemCirName WHERE cir_no = ?", {c1}).toInt(), 480);
    // Insert in front of line 2: old 2, 3 become 3, 4; delete line 2 closes the numbering up.
    EXPECT_EQ(InsertMemCircuitLine(*m_db, c1, 2, set(1, 200, 180, "x")), 2);
    QStringList order;
    for (const MemSet& l : ReadMemCircuitLines(*m_db, c1))
        order << QStringLiteral("%1%2").arg(l.setNo).arg(l.desc);
    EXPECT_EQ(order.join(' '), QStringLiteral("1a 2x 3b 4note"));
    EXPECT_TRUE(EditMemCircuitLine(*m_db, c1, 2, set(1, 200, 3700, "y")));
    EXPECT_EQ(ReadMemCircuitLines(*m_db, c1)[1].interval, 3700);
    EXPECT_TRUE(DeleteMemCircuitLine(*m_db, c1, 2));
    EXPECT_FALSE(DeleteMemCircuitLine(*m_db, c1, 9));
    order.clear();
    for (const MemSet& l : ReadMemCircuitLines(*m_db, c1))
        order << QStringLiteral("%1%2").arg(l.setNo).arg(l.desc);
    EXPECT_EQ(order.join(' '), QStringLiteral("1a 2b 3note"));

    // Deleting a title removes its lines in the same transaction.
    EXPECT_TRUE(DeleteMemCircuit(*m_db, c1));
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM MemCirSets").toInt(), 0);
    EXPECT_FALSE(DeleteMemCircuit(*m_db, c1));
    EXPECT_TRUE(RenameMemCircuit(*m_db, c2, QString()));
    EXPECT_EQ(ListMemCircuits(*m_db)[0].name, QString());
}

// A tenth of a minute is 6 seconds and the rest is dropped: 100 s is 1.666 minutes and shows 1.6,
// where rounding would give 1.7.
TEST(MemorisedMinutes, CutAfterOneDecimal) {
    const std::pair<int, const char*> cases[] = {{100, "1.6"}, {95, "1.5"}, {90, "1.5"}, {60, "1.0"},
                                                 {30, "0.5"},  {5, "0.0"},  {0, "0.0"},  {600, "10.0"},
                                                 {3600, "60.0"}, {480, "8.0"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MinutesText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(MemorisedSetsTest, MemorisingLinesAndDefaultTitles) {
    EXPECT_EQ(NextCircuitTitle(*m_db), QStringLiteral("Circuit0001"));
    AddMemCircuit(*m_db, QStringLiteral("Circuit0002"));
    // The lowest free number is offered, not the one after the highest.
    EXPECT_EQ(NextCircuitTitle(*m_db), QStringLiteral("Circuit0001"));
    AddMemCircuit(*m_db, QStringLiteral("Circuit0001"));
    m_db->execute("UPDATE MemCirName SET cir_name = 'CIRCUIT0002' WHERE cir_name = 'Circuit0002'");
    // CIRCUIT0002 still occupies number 2, so titles are compared without regard to case.
    EXPECT_EQ(NextCircuitTitle(*m_db), QStringLiteral("Circuit0003"));
    m_db->execute("DELETE FROM MemCirName");

    // Circuit 4 x 100 @90, 2 x 50 @60, 1 x 200 @180 plus a long note.
    std::vector<StoredLine> lines = parse(QStringLiteral("aC1/4x2 bC2/4x2 cC3/4x2 dC4/4x2"));
    lines[0].reps = 4, lines[0].dist = 100, lines[0].interval = 90;
    lines[1].reps = 2, lines[1].dist = 50, lines[1].interval = 60;
    lines[2].reps = 1, lines[2].dist = 200, lines[2].interval = 180;
    // Zero reps and distance with a blank description make this line a note, whose text is then
    // taken from the note field.
    lines[3].reps = 0, lines[3].dist = 0, lines[3].desc = QStringLiteral(" ");
    lines[3].note = QStringLiteral("  ") + QString(40, QLatin1Char('n'));
    const qint64 cirNo = MemoriseCircuit(*m_db, lines);
    const MemCircuit t = ListMemCircuits(*m_db).at(0);
    EXPECT_EQ(t.cirNo, cirNo);
    EXPECT_EQ(t.name, QStringLiteral("Circuit0001"));
    EXPECT_EQ(t.totLines, 4);
    // One pass through the circuit: 400 + 100 + 200 = 700, and 360 + 120 + 180 = 660 seconds. The
    // 2 cycles are not multiplied in.
    EXPECT_EQ(t.totDist, 700);
    EXPECT_EQ(t.totSeconds, 660);
    const std::vector<MemSet> stored = ReadMemCircuitLines(*m_db, cirNo);
    ASSERT_EQ(stored.size(), 4u);
    // Trimming comes before the cut to 30 characters; the other way round, the two leading blanks
    // would leave only 28.
    EXPECT_EQ(stored[3].desc, QString(30, QLatin1Char('n')));
    EXPECT_TRUE(stored[3].isNote());

    StoredLine single = lines[0];
    single.desc = QStringLiteral("  ") + QString(35, QLatin1Char('d'));
    MemoriseSet(*m_db, single);
    EXPECT_EQ(ListMemSets(*m_db).at(0).desc, QString(30, QLatin1Char('d')));
}

TEST_F(MemorisedSetsTest, InsertingIntoAStoredWorkoutIsOneWrite) {
    for (int i = 1; i <= 3; ++i)
        add(1, {.line = i, .reps = i, .dist = 100, .interval = 90});
    // A second workout, there to show that inserting into the first leaves it alone.
    add(2, {.line = 1, .reps = 9, .dist = 50, .interval = 60});
    StoreInsertMemorisedSingle(*m_db, 1, 2, set(4, 25, 30, "m"));
    EXPECT_EQ(ReadLines(*m_db, 1).size(), 4u);
    EXPECT_EQ(ReadLines(*m_db, 1)[1].desc, QStringLiteral("m"));
    // Position 5 is the End row of a workout of four lines, and the number of the first inserted
    // line comes back.
    EXPECT_EQ(StoreInsertMemorisedCircuit(*m_db, 1, 5, {set(1, 50, 60, "p"), set(2, 50, 60, "q")}, 3), 5);
    const std::vector<StoredLine> after = ReadLines(*m_db, 1);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[5].circuitTot, 2);
    EXPECT_EQ(after[5].circuitReps, 3);
    EXPECT_EQ(ReadLines(*m_db, 2).size(), 1u);
    // A failure in the middle leaves the workout as it was.
    MemSet tooLong = set(1, 50, 60, "x");
    tooLong.setType = QStringLiteral("SKPDX");
    // The refused set comes second, so a write that stored the lines one at a time without
    // rollback would leave "ok" behind.
    EXPECT_THROW(StoreInsertMemorisedCircuit(*m_db, 1, 1, {set(1, 50, 60, "ok"), tooLong}, 3), Error);
    EXPECT_EQ(ReadLines(*m_db, 1), after);
}

} // namespace
