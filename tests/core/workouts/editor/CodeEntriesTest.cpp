/*
 * Tests that changing or deleting a code rewrites the workout lines that carry it, and that a
 * failed file copy leaves the earlier target in place. Each test builds a sample database afresh
 * in a temporary home. The lines under test go into workout 900 by plain SQL and are read back one
 * column at a time. Within the code test the steps build on one another, since each save or
 * deletion works on what the one before it left.
 */
#include "core/services/SampleDatabase.h"
#include "core/workouts/editor/CodeSetups.h"
#include "core/workouts/editor/WorkoutMaintenance.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using workouts::CodeList;

namespace {

// The code lists of the sample database and the workout lines that carry their codes.
class CodeEntriesTest : public kvrtest::TempHomeTest {
protected:
    // The base class runs first because path() is needed right after it. A failed ASSERT leaves
    // this function, and gtest then skips the test body but still calls TearDown.
    void SetUp() override {
        TempHomeTest::SetUp();
        const QString sample = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(services::BuildSampleDatabase(sample));
        m_db = db::Database::open(sample);
        ASSERT_TRUE(m_db);
    }
    void TearDown() override {
        // Gives up the fixture's hold on the database before the base class clears away the home.
        // Resetting an empty pointer does nothing, so this also works after a SetUp that stopped
        // early.
        m_db.reset();
        TempHomeTest::TearDown();
    }
    // The three arguments are bound in the order of the question marks. The fixed 900 is the key
    // column() selects by, so the two must change together.
    void addLine(int line, const char* setType, const char* stroke) {
        m_db->execute("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, circuit_reps, set_reps, "
                      "set_dist, set_interval, set_desc, set_note, set_energyno, set_type, set_categoryabbr) "
                      "VALUES (900, ?, 'S', 0, 0, 0, 1, 100, 90, 'x', ' ', 3, ?, ?)",
                      {line, QString::fromLatin1(setType), QString::fromLatin1(stroke)});
    }
    // A column name cannot be bound as a parameter, so it is pasted into the SQL; pass names of
    // Workout columns only. Ordering by wk_line lets the expected lists be compared by position.
    QStringList column(const char* field) {
        QStringList out;
        for (db::RowSet r = m_db->openRowSet(QStringLiteral("SELECT %1 FROM Workout WHERE wk_ptr = 900 ORDER BY wk_line")
                                                 .arg(QLatin1String(field)));
             !r.eof(); r.moveNext())
            out << r.value(0).toString();
        return out;
    }
    std::shared_ptr<db::Database> m_db;
};

TEST_F(CodeEntriesTest, CategoryCodesCarriedIntoLinesAndRefusedWithQuotes) {
    db::Database& db = *m_db;
    db.execute("DELETE FROM WorkCategory");
    db.execute("DELETE FROM StrokeCategory");
    db.execute("INSERT INTO WorkCategory (stroke_abbr, stroke_name) VALUES ('S', 'Swim'), ('K', 'Kick')");
    db.execute("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('FR', 'Free'), ('BK', 'Back')");
    addLine(1, "SK", "FR");
    addLine(2, "KK", "BK");
    addLine(3, "K", "FR");
    addLine(4, "S", "fr");

    struct Case {
        CodeList list;
        const char *oldCode, *code, *name, *message;
    };
    // Here bk clashes with the stored BK, so case does not make a code new. A name of blanks
    // counts as missing, and a set description is judged without a code.
    const Case refusals[] = {
        {CodeList::Stroke, "", "", "Free", "You must enter an abbreviation of 1 to 3 characters for the Stroke category."},
        {CodeList::Work, "", "", "Pull", "You must enter an abbreviation of 1 to 3 characters for the Work Type category."},
        {CodeList::Stroke, "", "F'", "Quote", "A code may hold letters and digits only."},
        {CodeList::Stroke, "", "bk", "Back", "Code is already assigned."},
        {CodeList::Work, "", "P", " ", "You must enter a name for the Work Type category."},
        {CodeList::SetDescription, "", "", "  ", "Set descriptions cannot be blank."},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(workouts::SaveCodeEntry(db, c.list, c.oldCode, {}, c.code, c.name).message, QString::fromLatin1(c.message))
            << c.code;

    // Stroke FR -> FS changes the lines holding FR (in any case); K -> B turns SK into SB and KK into BB.
    EXPECT_TRUE(workouts::SaveCodeEntry(db, CodeList::Stroke, "FR", {}, "fs", "Free").message.isEmpty());
    EXPECT_EQ(column("set_categoryabbr"), (QStringList{"FS", "BK", "FS", "FS"}));
    EXPECT_TRUE(workouts::SaveCodeEntry(db, CodeList::Work, "K", {}, "B", "Kick").message.isEmpty());
    EXPECT_EQ(column("set_type"), (QStringList{"SB", "BB", "B", "S"}));
    // Deleting work type B takes the letter out of every line.
    EXPECT_TRUE(workouts::DeleteCodeEntry(db, CodeList::Work, "B"));
    // A line left without a code gets one blank, not an empty text: SB becomes S, while BB and B
    // become a blank.
    EXPECT_EQ(column("set_type"), (QStringList{"S", " ", " ", "S"}));
    EXPECT_TRUE(workouts::DeleteCodeEntry(db, CodeList::Stroke, "FS"));
    EXPECT_EQ(column("set_categoryabbr"), (QStringList{" ", "BK", " ", " "}));
}

TEST_F(CodeEntriesTest, CopyReportsFailureAndKeepsTheOldFile) {
    // A missing source or folder is reported and nothing is claimed.
    const QString target = path("out");
    QDir().mkpath(target);
    QFile old(target + "/wkstartparam.mem");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString error;
    EXPECT_FALSE(workouts::CopyFileInto(path("missing.mem"), target, "wkstartparam.mem", error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("File not found: ")));
    QFile in(target + "/wkstartparam.mem");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("old")); // the old target stays
    // Closed before the next copy, because on Windows an open file can block its own replacement.
    in.close();
    QFile src(path("src.txt"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("new text");
    src.close();
    EXPECT_TRUE(workouts::CopyFileInto(path("src.txt"), target, "wkstartparam.mem", error));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("new text"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 1); // no temporary left
    EXPECT_FALSE(workouts::CopyFileInto(path("src.txt"), path("nowhere"), "x", error));
}

} // namespace
