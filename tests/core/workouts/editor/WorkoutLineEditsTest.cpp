/*
 * Tests the rules for editing workout lines: first on plain vectors, then through the database,
 * and last the checks on the line editor's form. In the vector tests parse() turns a short text
 * into lines, the operation changes them in place, and describe() writes them back for comparison
 * while checking the numbering. Rows count from 1, and the row after the last line is the End row.
 * The lines of a circuit carry their position, its length and its repetitions, and these must
 * still agree after an edit.
 */
#include "core/workouts/editor/LineEditorRules.h"
#include "core/workouts/editor/WorkoutLineEdits.h"

#include "../engine/WorkoutFixture.h"

#include <QRegularExpression>
#include <QStringList>

using namespace kvr;
using namespace kvr::workouts;

namespace {

// A workout written as tokens: the line's letter (its description), its type and, for a circuit
// line, "position/length x repetitions": "aS bC1/2x3 cC2/2x3".
std::vector<StoredLine> parse(const QString& text) {
    std::vector<StoredLine> out;
    int row = 1;
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        StoredLine l;
        l.rowId = row;
        // The row is raised only after both uses, so the id and the line number start out equal,
        // from 1.
        l.line = row++;
        l.desc = t.left(1);
        l.type = t.mid(1, 1);
        l.reps = 1;
        l.dist = 100;
        l.interval = 90;
        if (l.type == QLatin1String("C")) {
            // Skips the letter and the type, then splits at the slash and the x: cC2/3x4 gives 2,
            // 3 and 4. A missing part reads as 0, because value() returns an empty text past the
            // end.
            const QStringList parts = t.mid(2).split(QRegularExpression(QStringLiteral("[/x]")));
            l.circuitLine = parts.value(0).toInt();
            l.circuitTot = parts.value(1).toInt();
            l.circuitReps = parts.value(2).toInt();
        }
        out.push_back(l);
    }
    return out;
}

// Writes the notation parse() reads, so an untouched workout comes back as the text it was made
// from. A line without a description shows its note instead, which is how a note n in a circuit
// appears as nC2/4x2.
QString describe(const std::vector<StoredLine>& lines) {
    QStringList out;
    int expected = 1;
    for (const StoredLine& l : lines) {
        // EXPECT is needed here, as gtest's ASSERT macros work only in functions that return
        // nothing.
        EXPECT_EQ(l.line, expected++) << "lines are numbered 1..n";
        QString t = (l.desc.isEmpty() ? l.note : l.desc) + l.type;
        if (l.type == QLatin1String("C"))
            t += QStringLiteral("%1/%2x%3").arg(l.circuitLine).arg(l.circuitTot).arg(l.circuitReps);
        out << t;
    }
    return out.join(QLatin1Char(' '));
}

// The set that inserts and edits bring in, recognised in the expected texts by its description x.
// Tests that create or change a circuit pass its repetitions; elsewhere they stay 0.
LineValues values(int circuitReps = 0) {
    LineValues v;
    v.reps = 4;
    v.dist = 50;
    v.interval = 60;
    v.desc = QStringLiteral("x");
    v.circuitReps = circuitReps;
    return v;
}

// A move puts line from in front of row to, both counted before the move. newLine is the number
// the line ends up with, or 0 when nothing changes.
struct MoveCase {
    const char* name;
    const char* before;
    int from, to;
    const char* after;
    int newLine;
};

} // namespace

TEST(WorkoutLineMoves, MovesRenumberAndKeepCircuitsWhole) {
    // In "single down", b goes in front of e; taking b out first moves e up to row 4, so b ends
    // there and not on row 5. A single line dropped on a circuit's first line stays outside, but a
    // line coming from another circuit joins as the new first line. A line that joins takes over
    // the circuit's repetitions, and one that leaves becomes a plain set, while a one-line circuit
    // moves as a circuit.
    const MoveCase cases[] = {
        {"single up", "aS bS cS dS eS", 5, 2, "aS eS bS cS dS", 2},
        {"single down", "aS bS cS dS eS", 2, 5, "aS cS dS bS eS", 4},
        {"onto the End row", "aS bS cS dS eS", 2, 6, "aS cS dS eS bS", 5},
        {"onto itself", "aS bS cS", 2, 2, "aS bS cS", 0},
        {"onto the next line", "aS bS cS", 2, 3, "aS bS cS", 0},
        {"beyond the End row", "aS bS cS", 1, 5, "aS bS cS", 0},
        {"single before a circuit", "aS bS cC1/3x2 dC2/3x2 eC3/3x2", 1, 3, "bS aS cC1/3x2 dC2/3x2 eC3/3x2", 2},
        {"single into a circuit, up", "aS bC1/3x2 cC2/3x2 dC3/3x2 eS", 5, 3,
         "aS bC1/4x2 eC2/4x2 cC3/4x2 dC4/4x2", 3},
        {"single into a circuit, down", "aS bC1/3x2 cC2/3x2 dC3/3x2", 1, 3, "bC1/4x2 aC2/4x2 cC3/4x2 dC4/4x2", 2},
        {"first circuit line out", "aC1/3x2 bC2/3x2 cC3/3x2 dS eS", 1, 4, "bC1/2x2 cC2/2x2 aS dS eS", 3},
        {"last circuit line out", "aC1/3x2 bC2/3x2 cC3/3x2 dS", 3, 5, "aC1/2x2 bC2/2x2 dS cS", 4},
        {"middle circuit line out, up", "aS bC1/3x2 cC2/3x2 dC3/3x2", 3, 1, "cS aS bC1/2x2 dC2/2x2", 1},
        {"one-line circuit stays one", "aS bC1/1x3 cS", 2, 1, "bC1/1x3 aS cS", 1},
        {"one-line circuit to the end", "aC1/1x3 bS cS", 1, 4, "bS cS aC1/1x3", 3},
        {"within its circuit, down", "aC1/3x2 bC2/3x2 cC3/3x2", 1, 3, "bC1/3x2 aC2/3x2 cC3/3x2", 2},
        {"within its circuit, up", "aC1/3x2 bC2/3x2 cC3/3x2", 3, 1, "cC1/3x2 aC2/3x2 bC3/3x2", 1},
        {"into another circuit", "aC1/2x2 bC2/2x2 cC1/2x3 dC2/2x3", 1, 4, "bC1/1x2 cC1/3x3 aC2/3x3 dC3/3x3", 3},
        {"onto another circuit's first line", "aC1/2x2 bC2/2x2 cC1/2x3 dC2/2x3", 1, 3,
         "bC1/1x2 aC1/3x3 cC2/3x3 dC3/3x3", 2},
        {"into the circuit above", "aC1/2x2 bC2/2x2 cC1/2x3 dC2/2x3", 4, 2, "aC1/3x2 dC2/3x2 bC3/3x2 cC1/1x3", 2},
    };
    for (const MoveCase& c : cases) {
        std::vector<StoredLine> lines = parse(QString::fromLatin1(c.before));
        // MoveLine changes the vector itself, so describe() has to come after it.
        EXPECT_EQ(MoveLine(lines, c.from, c.to), c.newLine) << c.name;
        EXPECT_EQ(describe(lines), QString::fromLatin1(c.after)) << c.name;
    }
}

TEST(WorkoutLineMoves, DeletesCloseGapsAndShrinkTheCircuit) {
    struct Case {
        const char* before;
        int line;
        bool deleted;
        const char* after;
    };
    const Case cases[] = {
        {"aS bS cS dS", 2, true, "aS cS dS"},
        {"aS bS cS dS", 4, true, "aS bS cS"},
        {"aS bS cS dS", 5, false, "aS bS cS dS"}, // the End row
        {"aS bS", 0, false, "aS bS"},
        {"aS bS cS dC1/3x2 eC2/3x2 fC3/3x2 gS", 4, true, "aS bS cS eC1/2x2 fC2/2x2 gS"},
        {"aS bS cS dC1/3x2 eC2/3x2 fC3/3x2 gS", 5, true, "aS bS cS dC1/2x2 fC2/2x2 gS"},
        {"aS bS cS dC1/3x2 eC2/3x2 fC3/3x2 gS", 6, true, "aS bS cS dC1/2x2 eC2/2x2 gS"},
        {"aC1/2x2 bC2/2x2", 2, true, "aC1/1x2"},
        {"aS bC1/1x2 cS", 2, true, "aS cS"},
        {"aC1/2x2 bC2/2x2 cC1/2x3 dC2/2x3", 1, true, "bC1/1x2 cC1/2x3 dC2/2x3"},
    };
    for (const Case& c : cases) {
        std::vector<StoredLine> lines = parse(QString::fromLatin1(c.before));
        EXPECT_EQ(DeleteLine(lines, c.line), c.deleted) << c.before << " line " << c.line;
        EXPECT_EQ(describe(lines), QString::fromLatin1(c.after)) << c.before << " line " << c.line;
    }
}

TEST(WorkoutLineMoves, InsertsMakeRoomInFrontOfTheLine) {
    std::vector<StoredLine> lines = parse(QStringLiteral("aS bS cS dS eS"));
    InsertSingle(lines, 3, values());
    EXPECT_EQ(describe(lines), QStringLiteral("aS bS xS cS dS eS"));
    // The first insert made six lines, so row 7 is now the End row.
    InsertSingle(lines, 7, values()); // the End row appends
    EXPECT_EQ(describe(lines), QStringLiteral("aS bS xS cS dS eS xS"));
    // An empty workout takes its first line at row 0.
    std::vector<StoredLine> empty;
    InsertSingle(empty, 0, values());
    EXPECT_EQ(describe(empty), QStringLiteral("xS"));

    // A note in front of position 2 of the circuit on lines 4-6 joins it.
    lines = parse(QStringLiteral("aS bS cS dC1/3x2 eC2/3x2 fC3/3x2"));
    InsertNote(lines, 5, QStringLiteral("n"));
    EXPECT_EQ(describe(lines), QStringLiteral("aS bS cS dC1/4x2 nC2/4x2 eC3/4x2 fC4/4x2"));
    // Index 4 is row 5. The text goes into the note field, and the repetitions are 0 because a
    // note is not swum.
    EXPECT_EQ(lines[4].note, QStringLiteral("n"));
    EXPECT_EQ(lines[4].reps, 0);
    // In front of a circuit's first line the note stays outside.
    InsertNote(lines, 4, QStringLiteral("m"));
    EXPECT_EQ(describe(lines), QStringLiteral("aS bS cS mS dC1/4x2 nC2/4x2 eC3/4x2 fC4/4x2"));

    lines = parse(QStringLiteral("aS bS cS dS eS"));
    // The new circuit has one line, and the 4 becomes its repetitions.
    InsertCircuit(lines, 3, values(4));
    EXPECT_EQ(describe(lines), QStringLiteral("aS bS xC1/1x4 cS dS eS"));
}

TEST(WorkoutLineMoves, CircuitLinesJoinTheRightCircuit) {
    struct Case {
        const char* before;
        int line;
        CircuitAdd kind;
        const char* caption;
        int editorReps;
        const char* after;
    };
    // The row decides the kind. Right after a circuit, the End row included, the set is added to
    // that circuit's end; on a first line it goes in front, and on a later line inside. Where a
    // first line directly follows another circuit both would fit, so the answer is Ask. Otherwise
    // a new circuit starts. The repetitions entered apply to the whole circuit: with 5 entered,
    // bC1/2x2 cC2/2x2 becomes bC2/3x5 cC3/3x5 behind the new line.
    const Case cases[] = {
        {"aS bS cS dC1/3x2 eC2/3x2 fC3/3x2 gS", 7, CircuitAdd::EndOfAbove, "Add to Circuit Set ending on Line 6", 2,
         "aS bS cS dC1/4x2 eC2/4x2 fC3/4x2 xC4/4x2 gS"},
        {"aS bC1/2x2", 3, CircuitAdd::EndOfAbove, "Add to Circuit Set ending on Line 2", 2, "aS bC1/3x2 xC2/3x2"},
        {"aS bC1/2x2 cC2/2x2", 2, CircuitAdd::FrontOfCurrent, "Add to front of Circuit Set starting on Line 2", 5,
         "aS xC1/3x5 bC2/3x5 cC3/3x5"},
        {"aC1/4x2 bC2/4x2 cC3/4x2 dC4/4x2", 3, CircuitAdd::InsideCurrent, "Insert set in Circuit at Line 3", 2,
         "aC1/5x2 bC2/5x2 xC3/5x2 cC4/5x2 dC5/5x2"},
        {"aS bS cS", 2, CircuitAdd::NewCircuit, "Insert New Circuit in front of Line 2", 0, nullptr},
        {"", 0, CircuitAdd::NewCircuit, "Insert New Circuit in front of Line 0", 0, nullptr},
        {"aC1/1x2 bC1/1x3", 2, CircuitAdd::Ask, "Add to front of Circuit Set starting on Line 2", 0, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<StoredLine> lines = parse(QString::fromLatin1(c.before));
        const LinePlace place = PlaceOf(lines, c.line);
        EXPECT_EQ(CircuitAddKind(place), c.kind) << c.before;
        // The plan is drawn up from the lines as they stand, so it must be carried out before
        // anything else changes them.
        const CircuitAddPlan plan = PlanCircuitAdd(lines, place, c.kind);
        EXPECT_EQ(plan.caption, QString::fromLatin1(c.caption)) << c.before;
        // Rows without an expected text compare the kind and the caption only.
        if (!c.after) continue;
        AddToCircuit(lines, plan, c.line, values(c.editorReps));
        EXPECT_EQ(describe(lines), QString::fromLatin1(c.after)) << c.before;
    }
    // Two circuits meeting: Yes extends the circuit above.
    std::vector<StoredLine> lines = parse(QStringLiteral("aC1/1x2 bC1/1x3"));
    // Row 2 begins b's circuit, but the kind passed in decides: x becomes the second line of a's
    // circuit, and b moves to row 3 with its 3 repetitions kept.
    AddToCircuit(lines, PlanCircuitAdd(lines, PlaceOf(lines, 2), CircuitAdd::EndOfAbove), 2, values(2));
    EXPECT_EQ(describe(lines), QStringLiteral("aC1/2x2 xC2/2x2 bC1/1x3"));
}

TEST(WorkoutLineMoves, EditsCarryCircuitRepetitionsAndRefuseInsideCircuits) {
    std::vector<StoredLine> lines = parse(QStringLiteral("aS bC1/3x2 cC2/3x2 dC3/3x2 eC1/1x7"));
    // Row 2 is replaced by x, and its 6 repetitions pass to c and d, which otherwise stay as they
    // were. The circuit of e, directly below, keeps its 7.
    EXPECT_TRUE(EditSet(lines, 2, values(6)));
    EXPECT_EQ(describe(lines), QStringLiteral("aS xC1/3x6 cC2/3x6 dC3/3x6 eC1/1x7"));
    EXPECT_FALSE(EditSet(lines, 9, values()));
    // Inside means behind the first line: row 3 is position 2 of its circuit, while row 2 is
    // position 1 and still has a place in front of the circuit.
    EXPECT_TRUE(PlaceOf(lines, 3).insideCircuit());
    EXPECT_FALSE(PlaceOf(lines, 2).insideCircuit());
    EXPECT_FALSE(PlaceOf(lines, 6).insideCircuit()); // the End row
    // Turning a set into a note clears its repetitions and distance.
    EXPECT_TRUE(EditNote(lines, 1, QStringLiteral("Easy")));
    EXPECT_EQ(lines[0].note, QStringLiteral("Easy"));
    EXPECT_EQ(lines[0].reps, 0);
    EXPECT_EQ(lines[0].dist, 0);
}

TEST(WorkoutLineMoves, NoMoreLinesThanTheNumberingAllows) {
    // The vector is filled to the limit with blank lines, so one more must throw. The size
    // afterwards shows that neither refused insert left a line behind.
    std::vector<StoredLine> lines(kMaxWorkoutLines);
    EXPECT_THROW(InsertSingle(lines, 1, values()), Error);
    EXPECT_THROW(InsertNote(lines, 1, QStringLiteral("n")), Error);
    EXPECT_EQ(int(lines.size()), kMaxWorkoutLines);
}

class StoredLineEditsTest : public WorkoutFixture {};

TEST_F(StoredLineEditsTest, OperationsWriteOnlyTheWorkoutAndRollBackOnFailure) {
    for (int i = 1; i <= 3; ++i)
        add(1, {.line = i, .reps = i, .dist = 100, .interval = 90});
    add(2, {.line = 1, .reps = 9, .dist = 50, .interval = 60});
    StoreInsertSingle(*m_db, 1, 2, values());
    std::vector<StoredLine> lines = ReadLines(*m_db, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].desc, QStringLiteral("x"));
    EXPECT_EQ(lines[2].reps, 2);
    // The insert left repetitions 1, 4, 2, 3; moving row 4 to the front gives 3, 1, 4, 2.
    EXPECT_EQ(StoreMoveLine(*m_db, 1, 4, 1), 1);
    lines = ReadLines(*m_db, 1);
    EXPECT_EQ(lines[0].reps, 3);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Workout WHERE wk_line = 999").toInt(), 0);
    EXPECT_TRUE(StoreDeleteLine(*m_db, 1, 2));
    EXPECT_EQ(ReadLines(*m_db, 1).size(), 3u);
    EXPECT_EQ(ReadLines(*m_db, 2).size(), 1u);

    // A description longer than its field fails the whole operation: nothing is renumbered.
    const std::vector<StoredLine> before = ReadLines(*m_db, 1);
    LineValues tooLong = values();
    // Inserting in front of row 1 would renumber each of the three stored lines, so comparing
    // whole lines before and after shows whether any part of the work was kept.
    tooLong.desc = QString(31, QLatin1Char('d'));
    EXPECT_THROW(StoreInsertSingle(*m_db, 1, 1, tooLong), Error);
    EXPECT_EQ(ReadLines(*m_db, 1), before);
}

TEST(LineEditorRules, RefusalsAndValues) {
    Session s;
    // The number closing each entry separates the lists: S and K, with 1, are accepted as work
    // types, and FR, with 2, as a stroke.
    s.gDKCategories = {{QStringLiteral("S"), QStringLiteral("Swim"), 1},
                       {QStringLiteral("K"), QStringLiteral("Kick"), 1},
                       {QStringLiteral("FR"), QStringLiteral("Free"), 2}};
    struct Case {
        const char* reps;
        const char* dist;
        const char* interval;
        const char* work;
        const char* stroke;
        const char* message;
    };
    // An empty message means the form is accepted. Both counts at zero get their own message
    // before the one for Reps, while zero distance with 4 repetitions is allowed. SKSKS uses known
    // codes only and fails on its length of five.
    const Case cases[] = {
        {"0", "0", "01:00", "", "", "Reps and Distance cannot both be zero !"},
        {"0", "100", "01:00", "", "", "Please enter a number for Reps !"},
        {"4", "100", "00:00", "", "", "Please enter an interval !"},
        {"4", "100", "01:30", "SX", "", "There are invalid characters for Work Type !"},
        {"4", "100", "01:30", "SK", "FR", ""},
        {"4", "0", "01:30", "", "", ""},
        {"4", "100", "01:30", "SKSKS", "", "Work Type holds at most 4 codes !"},
        {"4", "100", "01:30", "", "ZZ", "Please choose a Stroke category from the list !"},
    };
    for (const Case& c : cases) {
        LineForm f;
        f.repsText = QString::fromLatin1(c.reps);
        f.distText = QString::fromLatin1(c.dist);
        f.intervalText = QString::fromLatin1(c.interval);
        f.workText = QString::fromLatin1(c.work);
        f.strokeText = QString::fromLatin1(c.stroke);
        EXPECT_EQ(CheckLineForm(s, f).message, QString::fromLatin1(c.message)) << c.work << c.stroke;
    }
    LineForm f;
    f.repsText = QStringLiteral("4");
    f.distText = QStringLiteral("100");
    // Digits without a colon are read from the right, the last two being seconds: 130 becomes
    // 01:30, which is stored as 90.
    f.intervalText = NormaliseIntervalText(QStringLiteral("130"));
    EXPECT_EQ(f.intervalText, QStringLiteral("01:30"));
    EXPECT_EQ(NormaliseIntervalText(QStringLiteral("1:30")), QStringLiteral("01:30"));
    EXPECT_EQ(NormaliseIntervalText(QString()), QStringLiteral("00:00"));
    const LineCheck ok = CheckLineForm(s, f);
    EXPECT_EQ(ok.values.interval, 90);
    // Boxes left empty are stored as a single blank, not as an empty text.
    EXPECT_EQ(ok.values.desc, QStringLiteral(" "));
    EXPECT_EQ(ok.values.workAbbr, QStringLiteral(" "));
    EXPECT_EQ(ok.values.strokeAbbr, QStringLiteral(" "));
    // An hour does not fit the box's minutes and seconds, so the text stops at 59:59.
    EXPECT_EQ(IntervalFieldText(3600), QStringLiteral("59:59"));
    EXPECT_EQ(IntervalFieldText(40), QStringLiteral("00:40"));
    LineForm note;
    // For a note the form's repetitions, distance and interval stay empty here, and the message
    // still concerns the note text alone.
    note.lineType = QStringLiteral("N");
    note.noteText = QStringLiteral("   ");
    EXPECT_EQ(CheckLineForm(s, note).message, QStringLiteral("The note cannot be blank !"));
    EXPECT_EQ(CleanWorkTypes(s, QStringLiteral("SS")), QStringLiteral("SS"));
}

// An interval is stored as its box shows it: past 59:59 is refused with the range, and only an
// interval stored longer before keeps its seconds while its box is left as it opened.
TEST(LineEditorRules, AnIntervalIsStoredAsItsBoxShowsIt) {
    const Session s;
    const char* range = "The interval must be from 00:01 to 59:59 !";
    // The typed 99:99 comes to 99 x 60 + 99 = 6039 seconds and is refused even where that was the
    // opened value. An opened 6039 shows as 59:59 and is kept if the box still says so; typing
    // 59:58 replaces it with 3598. Seconds above 59 pass as long as the total is in range, so
    // 00:90 gives 90.
    const struct {
        const char* typed;
        qint32 opened;
        const char* message;
        qint32 stored;
    } cases[] = {
        {"99:99", 0, range, 0},     {"60:00", 90, range, 0},   {"00:90", 0, "", 90},
        {"59:59", 90, "", 3599},    {"59:59", 6039, "", 6039}, {"59:58", 6039, "", 3598},
        {"99:99", 6039, range, 0},
    };
    for (const auto& c : cases) {
        LineForm f;
        f.repsText = QStringLiteral("4");
        f.distText = QStringLiteral("100");
        f.intervalText = QString::fromLatin1(c.typed);
        f.openedInterval = c.opened;
        const LineCheck check = CheckLineForm(s, f);
        EXPECT_EQ(check.message, QString::fromLatin1(c.message)) << c.typed << " " << c.opened;
        if (check.message.isEmpty()) {
            EXPECT_EQ(check.values.interval, c.stored) << c.typed << " " << c.opened;
        } else {
            EXPECT_EQ(check.field, LineCheck::Interval) << c.typed;
        }
    }
}

TEST(LineEditorRules, EnergyCodesAndHiddenLists) {
    Session s;
    s.gDKCategories = {{QStringLiteral("S"), QStringLiteral("Swim"), 1}, {QStringLiteral("FR"), QStringLiteral("Free"), 2}};
    // A level's number is its place in this list, so EN1 is 2. Place 0 is an empty entry and
    // stands for no level.
    s.gDKEnergy = {{}, {QStringLiteral("REC"), QStringLiteral("Recovery")}, {QStringLiteral("EN1"), QStringLiteral("Base")}};
    // Q and ZZ are in neither category list and 5 lies beyond the energy list, so these values can
    // get through only when the list they belong to is hidden and left unchecked.
    const auto form = [](const char* energy, bool energyShown, bool categoriesShown) {
        LineForm f;
        f.repsText = QStringLiteral("4");
        f.distText = QStringLiteral("100");
        f.intervalText = QStringLiteral("01:30");
        f.energyText = QString::fromLatin1(energy);
        f.energyNo = 5; // the line's level as opened
        f.workText = QStringLiteral("Q");
        f.strokeText = QStringLiteral("ZZ");
        f.energyShown = energyShown;
        f.categoriesShown = categoriesShown;
        return f;
    };
    struct Case {
        const char* energy;
        bool energyShown, categoriesShown;
        const char* message;
        int energyNo;
    } cases[] = {
        {"EN1", true, false, "", 2},
        {"  ", true, false, "", 0},                                             // blank: undefined
        {"ZZ", true, false, "Please choose an Energy level from the list !", 0}, // a code of no level
        {"ZZ", false, false, "", 5},                                            // hidden: kept as opened
        {"EN1", true, true, "There are invalid characters for Work Type !", 0}, // shown lists are checked
    };
    for (const Case& c : cases) {
        const LineCheck check = CheckLineForm(s, form(c.energy, c.energyShown, c.categoriesShown));
        EXPECT_EQ(check.message, QString::fromLatin1(c.message)) << c.energy << c.energyShown << c.categoriesShown;
        // A refused form is compared by its message alone, so the energy number in those rows is
        // not used.
        if (check.message.isEmpty()) {
            EXPECT_EQ(check.values.energyNo, c.energyNo) << c.energy;
            EXPECT_EQ(check.values.workAbbr, QStringLiteral("Q"));    // hidden lists keep what was stored
            EXPECT_EQ(check.values.strokeAbbr, QStringLiteral("ZZ"));
        }
    }
}
