#include "core/workouts/memorised/WorkoutImport.h"

#include "../engine/WorkoutFixture.h"

#include "core/workouts/engine/DelimitedRecords.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/archive/ZipComponent.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::workouts;

namespace {

// A writer of ours for the export format: a header, category records and workout blocks.
struct Wk3Writer {
    QStringList lines{QStringLiteral("<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30")};
    Wk3Writer& category(const char* kind, const char* code, const char* name) {
        lines << QStringLiteral("<%1>,%2,%3").arg(QLatin1String(kind), QLatin1String(code), QLatin1String(name));
        return *this;
    }
    Wk3Writer& workout(const char* date = "2026,3,9", const char* course = "Y") {
        lines << QStringLiteral("<W>,7,%1,960,30,,,%2,1500,40").arg(QLatin1String(date), QLatin1String(course));
        return *this;
    }
    // wk_line, type, circuit line, total, reps, set reps, dist, interval, desc, note, energy, types, stroke
    Wk3Writer& line(int n, const char* type, int cl, int ct, int cr, int reps, int dist, int interval, const char* desc,
                    int energy = 1, const char* types = "S", const char* stroke = "FR", const char* note = "") {
        lines << QStringLiteral("<>,%1,%2,%3,%4,%5,%6,%7,%8,\"%9\",%10,%11,%12,%13,0,0,0")
                     .arg(n)
                     .arg(QLatin1String(type))
                     .arg(cl)
                     .arg(ct)
                     .arg(cr)
                     .arg(reps)
                     .arg(dist)
                     .arg(interval)
                     .arg(QLatin1String(desc))
                     .arg(QLatin1String(note))
                     .arg(energy)
                     .arg(QLatin1String(types), QLatin1String(stroke));
        return *this;
    }
    Wk3Writer& notes(const QStringList& text) {
        lines << QStringLiteral("<N>") << text << QStringLiteral("<Z>");
        return *this;
    }
    QByteArray bytes() const { return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }
};

class WorkoutImportTest : public WorkoutFixture {
protected:
    void SetUp() override {
        WorkoutFixture::SetUp();
        freshTable(basDKUtil::strokeCategoryTableDef());
        freshTable(basDKUtil::workCategoryTableDef());
        m_db->execute("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('FR', 'Free'), ('FLY', 'Fly')");
        m_db->execute("INSERT INTO WorkCategory (stroke_abbr, stroke_name) VALUES ('S', 'Swim'), ('K', 'Kick')");
        // The swimmers the imports name as owners.
        swimmer(1);
        swimmer(3);
    }
    Wk3File read(const QByteArray& data) {
        Wk3File f;
        QString error;
        EXPECT_TRUE(ReadWk3(data, f, error)) << error.toStdString();
        return f;
    }
};


// Records of delimited fields, quoted as the workout files quote their texts: separators inside
// quotes are kept, the enclosing quotes dropped, an unclosed quote runs to the end, and a stray,
// leading or doubled quote stays; without quoting every separator ends a field.
TEST(Wk3Format, SplitterFields) {
    const struct {
        const char* record;
        bool quoted;
        QStringList fields;
    } cases[] = {
        {"a,b,,c", true, {"a", "b", "", "c"}},
        {"a,b,,c", false, {"a", "b", "", "c"}},
        {"", true, {""}},
        {"", false, {""}},
        {"a,\"b,c\",d", true, {"a", "b,c", "d"}}, // three fields, no empty fourth
        {"a,\"b,c\",d", false, {"a", "\"b", "c\"", "d"}},
        {"a,\"x\"", true, {"a", "x"}},
        {"a,\"open,end", true, {"a", "open,end"}},
        {"a,b\"c,d", true, {"a", "b\"c", "d"}},
        {",", true, {"", ""}},
        {"<>,\"a,b\",c", true, {"<>", "a,b", "c"}},
        {"a,b,,", true, {"a", "b", "", ""}},
        {"\"x\"y,\"z\"", true, {"\"x\"y", "z"}},
        {"a,\"say \"\"hi\"\"\",b", true, {"a", "say \"\"hi\"\"", "b"}},
    };
    for (const auto& c : cases) {
        QStringList fields{QStringLiteral("stale")};
        int count = -1;
        EXPECT_TRUE(basDKUtil::SplitDelimited(QString::fromLatin1(c.record), fields, count, QLatin1Char(','), c.quoted))
            << c.record;
        EXPECT_EQ(fields, c.fields) << c.record;
        EXPECT_EQ(count, c.fields.size()) << c.record;
    }
    // Another separator quotes the same way.
    QStringList fields;
    int count = 0;
    ASSERT_TRUE(basDKUtil::SplitDelimited(QStringLiteral("a;\"b;c\";d"), fields, count, QLatin1Char(';'), true));
    EXPECT_EQ(fields, QStringList({"a", "b;c", "d"}));
    // A record longer than 32,767 characters cannot be split.
    const QString longest(basDKUtil::kMaxDelimitedRecord, QLatin1Char('x'));
    EXPECT_TRUE(basDKUtil::SplitDelimited(longest, fields, count, QLatin1Char(','), true));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(basDKUtil::SplitDelimited(longest + QLatin1Char(','), fields, count, QLatin1Char(','), true));
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_EQ(count, 0);
}

TEST(Wk3Format, SplitterAndNumbers) {
    const struct {
        const char* text;
        qint64 value;
        bool ok;
    } numbers[] = {{"12", 12, true},       {" 1 2 ", 12, true},  {"-7x", -7, true},        {"2.5", 2, true},
                   {"3.5", 4, true},       {"1e3", 1000, true},  {"&H1F", 31, true},       {"&O17", 15, true},
                   {"abc", 0, true},       {"", 0, true},        {"99999999999", 0, false}, {"1e400", 0, false},
                   {"&HFFFFFFFF", -1, true}, {".", 0, true}};
    for (const auto& n : numbers) {
        bool ok = false;
        EXPECT_EQ(Wk3Number(QString::fromLatin1(n.text), &ok), n.value) << n.text;
        EXPECT_EQ(ok, n.ok) << n.text;
    }
}

TEST_F(WorkoutImportTest, HeaderChecks) {
    Wk3File f;
    QString error;
    EXPECT_FALSE(ReadWk3("<h>,orvane's workout export\r\n", f, error));
    EXPECT_EQ(error, QStringLiteral("Not a Orvane Workout Export File"));
    EXPECT_FALSE(ReadWk3(QByteArray(), f, error));
    EXPECT_TRUE(ReadWk3("junk <H>,Orvane's Workout Export,X\r\n", f, error)); // after other characters
    EXPECT_EQ(f.creator, QString());                                          // 3 fields: no creator
    f = read(Wk3Writer().bytes());
    EXPECT_EQ(f.creator, QStringLiteral("Coach Pro with version 3.1"));
    EXPECT_EQ(f.created, QDate(2026, 11, 30));
    EXPECT_EQ(f.workoutCount, 0);
}

TEST_F(WorkoutImportTest, ExportedWorkoutsComeBackWithLinesNotesAndCategories) {
    m_db->execute(
        "INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, course_yls) "
        "VALUES (57, '2026-01-01', '3', ' ', 0, 0, 'Y')");
    Wk3Writer w;
    w.category("C", "FR", "  free  ")       // not matched: only the local side is trimmed
        .category("C", "FLY", "Butterfly")  // FLY taken: FL1
        .category("C", "BK", "back")        // new under its own code
        .category("T", "S", "swim")         // matched by name: local S
        .category("T", "S", "Drill")        // imported code S taken: A
        .workout()
        .line(5, "S", 0, 0, 0, 4, 100, 90, "Warm, easy", 1, "S", "FR")
        .line(9, "C", 1, 2, 3, 2, 50, 60, "Fly", 2, "SS", "FLY")
        .line(12, "C", 2, 2, 3, 1, 200, 180, "Back", 3, " S", "BK", "   ")
        .notes({"Good day", "Second line"})
        .workout("2026,13,1", "M") // month 13 carries into the next year
        .line(1, "S", 0, 0, 0, 0, 0, 0, "", 0, "", " ", "Stretch")
        .notes({" "})                // a single blank: no notes
        .workout()                   // a block without "<N>" ends at the next workout and is left out
        .line(1, "S", 0, 0, 0, 1, 100, 90, "Lost")
        .workout()
        .line(1, "X", 4, 9, 2, 1, 25, 30, "Kept")
        .notes({});
    const Wk3File f = read(w.bytes());
    EXPECT_EQ(f.workoutCount, 4);
    ASSERT_EQ(f.workouts.size(), 3u);
    ASSERT_EQ(f.problems.size(), 1);
    EXPECT_TRUE(f.problems.first().contains(QStringLiteral("<N>")));

    const ImportOutcome out = MergeTheWorkouts(*m_db, session(), f, QStringLiteral("3"));
    EXPECT_EQ(out.imported, 3);
    EXPECT_EQ(out.failed, 1);
    QList<qint32> ptrs;
    QStringList numbers;
    for (db::RowSet r = m_db->openRowSet("SELECT wk_ptr, wk_num, wk_date, course_yls, group_abbr FROM WkParam "
                                         "WHERE wk_num > 57 ORDER BY wk_num");
         !r.eof(); r.moveNext()) {
        ptrs << r.value(0).toInt();
        numbers << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value(1).toInt())
                       .arg(r.value(2).toDate().toString(Qt::ISODate), r.value(3).toString(), r.value(4).toString());
    }
    EXPECT_EQ(numbers, (QStringList{"58 2026-03-09 Y 3", "59 2027-01-01 M 3", "60 2026-03-09 Y 3"}));
    // Lines renumbered 1..n, circuits consistent, codes mapped to the local ones.
    const std::vector<StoredLine> lines = ReadLines(*m_db, ptrs[0]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[0].desc, QStringLiteral("Warm, easy"));
    EXPECT_EQ(lines[0].category, QStringLiteral("FR1")); // "  free  " matched nothing: added as FR1
    EXPECT_EQ(lines[1].category, QStringLiteral("FL1"));
    EXPECT_EQ(lines[1].setType, QStringLiteral("SS")); // the first map row of S wins
    EXPECT_EQ(lines[2].setType, QStringLiteral("S"));
    EXPECT_EQ(m_db->scalar("SELECT stroke_abbr FROM WorkCategory WHERE stroke_name = 'Drill'").toString(),
              QStringLiteral("A"));
    EXPECT_EQ(lines[2].category, QStringLiteral("BK"));
    EXPECT_EQ(lines[2].note, QStringLiteral(" "));
    EXPECT_EQ(lines[2].circuitLine, 2);
    EXPECT_EQ(lines[2].circuitTot, 2);
    EXPECT_EQ(lines[2].circuitReps, 3);
    const std::vector<StoredLine> kept = ReadLines(*m_db, ptrs[2]);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].type, QStringLiteral("S")); // an unknown type is a single line
    EXPECT_EQ(kept[0].circuitTot, 0);
    EXPECT_EQ(m_db->scalar("SELECT stroke_abbr FROM StrokeCategory WHERE stroke_name = '  free  '").toString(),
              QStringLiteral("FR1"));
    QString notes, marker, stamp;
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(session(), ptrs[0], notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral("Good day\r\nSecond line\r\n"));
    EXPECT_EQ(marker, basDKUtil::NotesMarker(ptrs[0]));
    notes.clear();
    basDKUtil::ReadWorkoutNotes(session(), ptrs[1], notes, marker, stamp, true);
    EXPECT_EQ(notes, QString());
}

TEST_F(WorkoutImportTest, BadValuesLeaveTheBlockOutAndAFailedMergeWritesNothing) {
    Wk3Writer w;
    w.workout("2026,3,9").line(1, "S", 0, 0, 0, -4, 100, 90, "neg").notes({});
    w.workout("2026,3,9").line(1, "S", 0, 0, 0, 4, 100, 90, "0123456789012345678901234567890").notes({});
    w.workout("x,3,9").notes({});
    w.lines << QStringLiteral("<W>,1,2");
    w.workout().line(1, "S", 0, 0, 0, 4, 100, 90, "ok").notes({"n"});
    const Wk3File f = read(w.bytes());
    // A description of 31 characters is cut to the 30 of its field, not a reason to leave the workout out.
    ASSERT_EQ(f.workouts.size(), 2u);
    EXPECT_EQ(f.workouts[0].lines[0].desc, QStringLiteral("012345678901234567890123456789"));
    EXPECT_EQ(f.problems.size(), 3);
    // A failure inside the merge rolls everything back.
    m_db->execute("DROP TABLE Workout");
    EXPECT_THROW(MergeTheWorkouts(*m_db, session(), f, QStringLiteral("1")), Error);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
}

TEST_F(WorkoutImportTest, ArchiveMembersByBareName) {
    const QString dir = path("zip");
    QDir().mkpath(dir);
    QFile member(dir + "/Week.wk3");
    ASSERT_TRUE(member.open(QIODevice::WriteOnly));
    member.write(Wk3Writer().bytes());
    member.close();
    archive::ZipComponent zip;
    zip.ZIPFile = path("TeamWorkoutExport.zip");
    zip.ItemList = QStringLiteral("\"%1\"").arg(member.fileName());
    ASSERT_EQ(zip.ActionDZ(archive::zipAction::Add), 0);
    QString error;
    const QString out = path("out");
    QDir().mkpath(out);
    const QStringList got = ExtractWk3Members(path("TeamWorkoutExport.zip"), out, error);
    ASSERT_EQ(got.size(), 1) << error.toStdString();
    EXPECT_EQ(QFileInfo(got.first()).fileName(), QStringLiteral("Week.wk3"));

    QFile other(dir + "/readme.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    zip.ZIPFile = path("NoneWorkoutExport.zip");
    zip.ItemList = QStringLiteral("\"%1\"").arg(other.fileName());
    ASSERT_EQ(zip.ActionDZ(archive::zipAction::Add), 0);
    EXPECT_TRUE(ExtractWk3Members(path("NoneWorkoutExport.zip"), out, error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("No Workout Export files found in selected Zip file."));
}

// Categories are matched by name whatever the letter case, accented letters included; a category
// the import cannot map is a problem of its own, not a workout left out.
TEST_F(WorkoutImportTest, CategoriesMatchInEveryAlphabetAndTheirProblemsAreNoLostWorkouts) {
    m_db->execute("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('RU', ?)",
                  {QStringLiteral("R\u00FCcken")});
    m_db->execute("INSERT INTO WorkCategory (stroke_abbr, stroke_name) VALUES ('E', ?)",
                  {QStringLiteral("\u00C9ducatif")});
    Wk3Writer w;
    w.lines << QStringLiteral("<C>,RK,R\u00DCCKEN") << QStringLiteral("<T>,D,\u00E9ducatif")
            << QStringLiteral("<C>,XX,");
    w.workout()
        .line(1, "S", 0, 0, 0, 4, 100, 90, "Back", 1, "D", "RK")
        .line(2, "S", 0, 0, 0, 1, 50, 60, "x", 1, "S", "XX")
        .notes({});
    const Wk3File f = read(w.bytes());
    const qint64 strokes = m_db->scalar("SELECT COUNT(*) FROM StrokeCategory").toLongLong();
    const qint64 types = m_db->scalar("SELECT COUNT(*) FROM WorkCategory").toLongLong();
    for (int run = 0; run < 2; ++run) { // a second import adds no twin codes either
        const ImportOutcome out = MergeTheWorkouts(*m_db, session(), f, QStringLiteral("1"));
        EXPECT_EQ(out.imported, 1);
        EXPECT_EQ(out.failed, 0);
        EXPECT_EQ(out.problems,
                  QStringList{QStringLiteral("Category with code \"XX\" has no name; its lines show none")});
        EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM StrokeCategory").toLongLong(), strokes);
        EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM WorkCategory").toLongLong(), types);
    }
    const qint32 ptr = m_db->scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    const std::vector<StoredLine> lines = ReadLines(*m_db, ptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].category, QStringLiteral("RU"));
    EXPECT_EQ(lines[0].setType, QStringLiteral("E"));
    EXPECT_EQ(lines[1].category, QStringLiteral(" "));
}

// The line and workout totals are stored as the file gives them, even where they do not add up
// (the file says 1500 in all and 0 for each line): the planner lays the lines out again when it
// shows the workout.
TEST_F(WorkoutImportTest, TotalsAreStoredAsTheFileGivesThem) {
    Wk3Writer w;
    w.workout() // the file says 1500 in all
        .line(1, "S", 0, 0, 0, 4, 100, 90, "Swim")
        .line(2, "C", 1, 5, 3, 2, 50, 60, "Fly")   // a circuit of two lines, not five
        .line(3, "C", 2, 5, 3, 1, 200, 180, "Back")
        .notes({});
    const ImportOutcome out = MergeTheWorkouts(*m_db, session(), read(w.bytes()), QStringLiteral("1"));
    ASSERT_EQ(out.imported, 1);
    const qint32 ptr = m_db->scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    QList<int> totals;
    for (db::RowSet r = m_db->openRowSet("SELECT tot_yards FROM Workout WHERE wk_ptr = ? ORDER BY wk_line", {ptr});
         !r.eof(); r.moveNext())
        totals << r.value(0).toInt();
    EXPECT_EQ(totals, (QList<int>{0, 0, 0}));
    EXPECT_EQ(m_db->scalar("SELECT tot_yards FROM WkParam WHERE wk_ptr = ?", {ptr}).toInt(), 1500);
    EXPECT_EQ(m_db->scalar("SELECT tot_stress FROM WkParam WHERE wk_ptr = ?", {ptr}).toInt(), 40);
}

// The workout's stress is the file's, whatever energy levels the session holds: none (the planner
// not opened since the start), this database's, or another database's left from before.
TEST_F(WorkoutImportTest, TheStressIsTheFilesWhateverEnergyLevelsTheSessionHolds) {
    Wk3Writer w;
    w.workout().line(1, "S", 0, 0, 0, 4, 100, 90, "Swim", 2).notes({}); // the file says 40
    const Wk3File f = read(w.bytes());
    const QList<DKEnergyEntry> loaded = session().gDKEnergy;
    QList<DKEnergyEntry> other = loaded;
    other[2].stress = 7;
    for (const QList<DKEnergyEntry>& energy : {QList<DKEnergyEntry>(), loaded, other}) {
        session().gDKEnergy = energy;
        ASSERT_EQ(MergeTheWorkouts(*m_db, session(), f, QStringLiteral("1")).imported, 1);
        const qint32 ptr = m_db->scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
        EXPECT_EQ(m_db->scalar("SELECT tot_stress FROM WkParam WHERE wk_ptr = ?", {ptr}).toInt(), 40) << energy.size();
        EXPECT_EQ(m_db->scalar("SELECT tot_yards FROM WkParam WHERE wk_ptr = ?", {ptr}).toInt(), 1500);
    }
    session().gDKEnergy = loaded;
}

// A date part must be a number: text that is none refuses the workout with the reason instead of
// reading as 0 (which made 2025,x,1 the first of December 2024); the header's date likewise. A date
// the planner's date boxes do not take refuses the workout too.
TEST_F(WorkoutImportTest, ADatePartThatIsNoNumberOrADateOutOfRangeRefusesTheWorkout) {
    const struct {
        const char* date;
        QDate stored;      // null: refused
        const char* reason; // the problem's end when refused
    } cases[] = {{"2025,x,1", {}, "month is not a number (x)"},
                 {"2025,3x,1", {}, "month is not a number (3x)"},
                 {"2025,12,", {}, "day is not a number ()"},
                 {"two,1,1", {}, "year is not a number (two)"},
                 {"2025,12,1", QDate(2025, 12, 1), ""},
                 {"2025, 13 ,1", QDate(2026, 1, 1), ""},
                 {"&H7E9,1,2", QDate(2025, 1, 2), ""},
                 // Dated as the planner's date boxes take it, from 1960 to the first day of 2050.
                 {"1960,1,1", QDate(1960, 1, 1), ""},
                 {"2050,1,1", QDate(2050, 1, 1), ""},
                 {"1959,12,31", {}, "date 1959-12-31 is not from 1960-01-01 to 2050-01-01"},
                 {"2050,1,2", {}, "date 2050-01-02 is not from 1960-01-01 to 2050-01-01"},
                 {"9999,12,31", {}, "date 9999-12-31 is not from 1960-01-01 to 2050-01-01"}};
    for (const auto& c : cases) {
        Wk3Writer w;
        w.workout(c.date).line(1, "S", 0, 0, 0, 4, 100, 90, "Swim").notes({});
        const Wk3File f = read(w.bytes());
        if (c.stored.isNull()) {
            EXPECT_TRUE(f.workouts.empty()) << c.date;
            EXPECT_EQ(f.problems, QStringList{QStringLiteral("Workout at line 2: ") + QLatin1String(c.reason)})
                << c.date;
        } else {
            ASSERT_EQ(f.workouts.size(), 1u) << c.date;
            EXPECT_EQ(f.workouts[0].date, c.stored) << c.date;
        }
    }
    Wk3Writer header;
    header.lines[0] = QStringLiteral("<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,x,30");
    EXPECT_FALSE(read(header.bytes()).created.isValid());
}

// A workout holds only what the line editor takes and what the engine can add up: a value past
// either leaves the workout out with the file's line and the value, and nothing of it is stored.
TEST_F(WorkoutImportTest, ValuesPastTheLineEditorOrTheEnginesTotalsLeaveTheWorkoutOut) {
    const char* rest3600 = "<W>,7,2026,3,9,960,3600,,,Y,1500,40";
    const char* negativeTotal = "<W>,7,2026,3,9,960,30,,,Y,-5,40";
    const struct {
        const char* header; // null: the writer's
        int reps, dist, interval, circuitReps;
        const char* problem;
    } cases[] = {
        {nullptr, 2147483647, 2147483647, 2147483647, 0, "line 3 has repetitions out of range (2147483647)"},
        {nullptr, 1000, 100, 90, 0, "line 3 has repetitions out of range (1000)"},
        {nullptr, 4, 100000, 90, 0, "line 3 has distance out of range (100000)"},
        {nullptr, 4, 100, 3600, 0, "line 3 has interval out of range (3600)"},
        {nullptr, 4, 100, 90, 1000, "line 3 has circuit repetitions out of range (1000)"},
        {nullptr, -1, 100, 90, 0, "line 3 has repetitions out of range (-1)"},
        // Each value within the editor's bounds, their products past the engine's 32-bit totals.
        {nullptr, 999, 99999, 60, 999, "lines that add up past what a workout holds (distance 99799101999, "},
        {nullptr, 999, 1, 3599, 999, "lines that add up past what a workout holds (distance 998001, "},
        {rest3600, 4, 100, 90, 0, "rest period out of range (3600)"},
        {negativeTotal, 4, 100, 90, 0, "total distance out of range (-5)"},
    };
    for (const auto& c : cases) {
        Wk3Writer w;
        if (c.header)
            w.lines << QString::fromLatin1(c.header);
        else
            w.workout();
        if (c.circuitReps)
            w.line(1, "C", 1, 1, c.circuitReps, c.reps, c.dist, c.interval, "Big");
        else
            w.line(1, "S", 0, 0, 0, c.reps, c.dist, c.interval, "Big");
        w.notes({"Never stored"});
        const Wk3File f = read(w.bytes());
        EXPECT_TRUE(f.workouts.empty()) << c.problem;
        ASSERT_EQ(f.problems.size(), 1) << c.problem;
        EXPECT_TRUE(f.problems.first().startsWith(QStringLiteral("Workout at line 2: ") + QLatin1String(c.problem)))
            << f.problems.first().toStdString();
        const ImportOutcome out = MergeTheWorkouts(*m_db, session(), f, QStringLiteral("1"));
        EXPECT_EQ(out.imported, 0);
        EXPECT_EQ(out.failed, 1);
        EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0) << c.problem;
        EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Workout").toInt(), 0) << c.problem;
    }
    // A later line is named by its own line of the file.
    Wk3Writer second;
    second.workout().line(1, "S", 0, 0, 0, 4, 100, 90, "ok").line(2, "S", 0, 0, 0, 4, 100, 7000, "slow").notes({});
    EXPECT_EQ(read(second.bytes()).problems,
              QStringList{QStringLiteral("Workout at line 2: line 4 has interval out of range (7000)")});
    EXPECT_FALSE(QFile::exists(basDKUtil::NotesFileName(session(), QStringLiteral("W")))); // no notes either

    // The largest values the editor takes come in whole, and the engine adds them up.
    Wk3Writer edge;
    edge.lines << QStringLiteral("<W>,7,2026,3,9,960,3599,,,Y,1500,40");
    edge.line(1, "S", 0, 0, 0, 999, 99999, 3599, "Long", 3).line(2, "C", 1, 1, 999, 1, 1, 1, "Many").notes({});
    const ImportOutcome out = MergeTheWorkouts(*m_db, session(), read(edge.bytes()), QStringLiteral("1"));
    ASSERT_EQ(out.imported, 1);
    const qint32 ptr = m_db->scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    EXPECT_EQ(m_db->scalar("SELECT rest_period FROM WkParam WHERE wk_ptr = ?", {ptr}).toInt(), 3599);
    XArray rows;
    qint32 stress = 0, distance = 0;
    int count = 0;
    basDKUtil::gGetWorkoutLines(*m_db, rows, false, ptr, stress, distance, count, 50, QStringLiteral("Y"), 3599, true,
                                960, session());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(distance, 999 * 99999 + 999);
    EXPECT_EQ(stress, 2996970 + 10); // 99,899,001 at stress 3, 999 at stress 1
}

// Every problem of an import is kept in a log, however many the summary shows.
TEST_F(WorkoutImportTest, EveryProblemIsLogged) {
    Wk3Writer w;
    for (int i = 0; i < 12; ++i) w.workout("x,3,9").notes({});
    w.workout().line(1, "S", 0, 0, 0, 4, 100, 90, "ok").notes({});
    const ImportOutcome out = MergeTheWorkouts(*m_db, session(), read(w.bytes()), QStringLiteral("1"));
    EXPECT_EQ(out.failed, 12);
    ASSERT_FALSE(out.logPath.isEmpty());
    QFile log(out.logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Workout at line")), 12);
    EXPECT_EQ(text, out.problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace
