#include "PlannerTestSupport.h"

#include "core/workouts/editor/CodeSetups.h"
#include "platform/db/RowSet.h"
#include "ui/workouts/frmWorkoutSetupEnergy.h"
#include "ui/workouts/frmWorkoutSetupStokeCat.h"
#include "ui/workouts/frmWorkoutCopyFile.h"
#include "ui/workouts/frmWorkoutImportWorkouts.h"
#include "core/workouts/editor/WorkoutMaintenance.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include <QFile>

#include <QTableView>

using namespace kvr;
using namespace plannertest;
using kvrtest::script;

namespace {

class CodeSetupsTest : public SampleDatabaseTest {
protected:
    void addLine(int line, const char* setType, const char* stroke) {
        db().execute("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, circuit_reps, set_reps, "
                     "set_dist, set_interval, set_desc, set_note, set_energyno, set_type, set_categoryabbr) "
                     "VALUES (900, ?, 'S', 0, 0, 0, 1, 100, 90, 'x', ' ', 3, ?, ?)",
                     {line, QString::fromLatin1(setType), QString::fromLatin1(stroke)});
    }
    QStringList column(const char* field) {
        QStringList out;
        for (db::RowSet r = db().openRowSet(QStringLiteral("SELECT %1 FROM Workout WHERE wk_ptr = 900 ORDER BY wk_line")
                                                .arg(QLatin1String(field)));
             !r.eof(); r.moveNext())
            out << r.value(0).toString();
        return out;
    }
};

TEST_F(CodeSetupsTest, EnergyLevelsEditedAndBlanked) {
    frmWorkoutSetupEnergy w(workspace());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Energy Categories"));
    ASSERT_EQ(w.EnergyArray().count(XArray::Rows), 9);
    const QString taken = w.EnergyArray().value(2, 1).toString().trimmed();
    addLine(1, "S", "FR");

    // The refusals keep the dialog open; then a valid save.
    w.setCurrentRow(8);
    expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Energy Category"));
        child<QLineEdit>(d, "txtEnergy(0)")->setText("  ");
        click(d, "cmdSave(0)");
        child<QLineEdit>(d, "txtEnergy(0)")->setText(taken.toLower());
        click(d, "cmdSave(0)");
        child<QLineEdit>(d, "txtEnergy(0)")->setText("zq");
        child<QLineEdit>(d, "txtEnergy(1)")->setText(" ");
        click(d, "cmdSave(0)");
        child<QLineEdit>(d, "txtEnergy(1)")->setText("Sprint");
        child<QLineEdit>(d, "txtStress")->setText("7x");
        click(d, "cmdSave(0)");
        if (d->isVisible()) {
            ADD_FAILURE() << "still open: " << script().messages().join('|').toStdString();
            click(d, "cmdSave(1)");
        }
    });
    w.Edit();
    EXPECT_EQ(script().messages(),
              (QStringList{"You must enter an abbreviation of 1 to 3 characters for the energy category.",
                           "Code is already assigned.", "You must enter a name for the energy category."}));
    EXPECT_EQ(w.EnergyArray().value(8, 1).toString(), QStringLiteral("ZQ"));
    EXPECT_EQ(w.EnergyArray().value(8, 3).toString(), QStringLiteral("7"));
    if (!screenshots().isEmpty()) {
        EXPECT_TRUE(w.grab().save(screenshots() + "/frmWorkoutSetupEnergy.png"));
    }

    w.setCurrentRow(3);
    script().answer(MsgResult::Yes);
    w.DeleteOneCode();
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Warning: This action will remove the ")));
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Code"));
    EXPECT_EQ(w.EnergyArray().value(3, 1).toString().trimmed(), QString());
    EXPECT_EQ(column("set_energyno"), QStringList{"3"}); // lines keep the number
    const int asked = int(script().calls().size());
    w.DeleteOneCode(); // now blank: nothing asked
    EXPECT_EQ(int(script().calls().size()), asked);
}

TEST_F(CodeSetupsTest, CategoryCodesCarriedIntoLinesAndRefusedWithQuotes) {
    db().execute("DELETE FROM WorkCategory");
    db().execute("DELETE FROM StrokeCategory");
    db().execute("INSERT INTO WorkCategory (stroke_abbr, stroke_name) VALUES ('S', 'Swim'), ('K', 'Kick')");
    db().execute("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('FR', 'Free'), ('BK', 'Back')");
    addLine(1, "SK", "FR");
    addLine(2, "KK", "BK");
    addLine(3, "K", "FR");
    addLine(4, "S", "fr");

    using workouts::CodeList;
    struct Case {
        CodeList list;
        const char *oldCode, *code, *name, *message;
    };
    const Case refusals[] = {
        {CodeList::Stroke, "", "", "Free", "You must enter an abbreviation of 1 to 3 characters for the Stroke category."},
        {CodeList::Work, "", "", "Pull", "You must enter an abbreviation of 1 to 3 characters for the Work Type category."},
        {CodeList::Stroke, "", "F'", "Quote", "A code may hold letters and digits only."},
        {CodeList::Stroke, "", "bk", "Back", "Code is already assigned."},
        {CodeList::Work, "", "P", " ", "You must enter a name for the Work Type category."},
        {CodeList::SetDescription, "", "", "  ", "Set descriptions cannot be blank."},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(workouts::SaveCodeEntry(db(), c.list, c.oldCode, {}, c.code, c.name).message, QString::fromLatin1(c.message))
            << c.code;

    // Stroke FR -> FS changes the lines holding FR (in any case); K -> B turns SK into SB and KK into BB.
    EXPECT_TRUE(workouts::SaveCodeEntry(db(), CodeList::Stroke, "FR", {}, "fs", "Free").message.isEmpty());
    EXPECT_EQ(column("set_categoryabbr"), (QStringList{"FS", "BK", "FS", "FS"}));
    EXPECT_TRUE(workouts::SaveCodeEntry(db(), CodeList::Work, "K", {}, "B", "Kick").message.isEmpty());
    EXPECT_EQ(column("set_type"), (QStringList{"SB", "BB", "B", "S"}));
    // Deleting work type B takes the letter out of every line.
    EXPECT_TRUE(workouts::DeleteCodeEntry(db(), CodeList::Work, "B"));
    EXPECT_EQ(column("set_type"), (QStringList{"S", " ", " ", "S"}));
    EXPECT_TRUE(workouts::DeleteCodeEntry(db(), CodeList::Stroke, "FS"));
    EXPECT_EQ(column("set_categoryabbr"), (QStringList{" ", "BK", " ", " "}));

    // The window: sorting by name, adding and the placeholder of an empty list.
    frmWorkoutSetupStokeCat w(workspace(), "C");
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stroke Categories"));
    expectModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Stroke Category"));
        child<QLineEdit>(d, "txtStroke(0)")->setText("fly");
        child<QLineEdit>(d, "txtStroke(1)")->setText("Butterfly");
        click(d, "cmdSave(0)");
    });
    w.Add();
    ASSERT_EQ(w.entryCount(), 2);
    EXPECT_EQ(w.CatArray().value(2, 0).toString(), QStringLiteral("FLY"));
    w.sortBy(1);
    EXPECT_EQ(w.CatArray().value(1, 1).toString(), QStringLiteral("Back"));
    if (!screenshots().isEmpty()) {
        EXPECT_TRUE(w.grab().save(screenshots() + "/frmWorkoutSetupStokeCat.png"));
    }
    frmWorkoutSetupStokeCat d(workspace(), "D");
    db().execute("DELETE FROM SetDescriptions");
    d.SetCategoryList();
    EXPECT_EQ(d.CatArray().value(1, 1).toString(), QStringLiteral("No set descriptions setup"));
}

TEST_F(CodeSetupsTest, PurgeDeletesWorkoutsOnlyAndCopyReportsFailure) {
    db().execute("INSERT INTO MemSets (set_reps, set_dist, set_interval, set_desc) VALUES (1, 100, 90, 'x')");
    const QString notes = basDKUtil::NotesFileName(workspace().session(), "W");
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(workspace().session(), "n\r\n", basDKUtil::NotesMarker(1), true));
    frmWorkoutPurge purge(workspace());
    script().answer(MsgResult::No);
    purge.purge();
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
    script().answer(MsgResult::Yes);
    purge.purge();
    EXPECT_TRUE(script().messages().at(0).startsWith(QStringLiteral("Are you sure you want to delete ALL workouts ?")));
    EXPECT_EQ(script().messages().last(), QStringLiteral("ALL workouts have been deleted."));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Workout").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MemSets").toInt(), 1);
    EXPECT_FALSE(QFile::exists(notes));

    // The copy: a missing source or folder is reported and nothing is claimed.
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

TEST_F(CodeSetupsTest, ImportWindowReadsChecksAndImports) {
    // No file chosen: the window closes without a message.
    {
        frmWorkoutImportWorkouts w(workspace());
        script().answerCancel();
        EXPECT_FALSE(w.OpenWorkoutFile());
    }
    const QString bad = path("bad.wk3");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<H>,not an export\r\n");
    f.close();
    {
        frmWorkoutImportWorkouts w(workspace());
        script().answerText(bad);
        EXPECT_FALSE(w.OpenWorkoutFile());
        EXPECT_EQ(script().messages().last(), QStringLiteral("Not a Orvane Workout Export File"));
        script().answerText(path("SWHWBKUP01.ZIP"));
        EXPECT_FALSE(w.OpenWorkoutFile());
        EXPECT_EQ(script().messages().last(), QStringLiteral("This is a Orvane HEATWISE for Windows (ZUZ-ER) Backup file."));
    }
    const qint32 highest = db().scalar("SELECT MAX(wk_num) FROM WkParam").toInt();
    const QString good = path("week.wk3");
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30\r\n"
            "<W>,1,2026,3,9,960,30,,,Y,500,10\r\n"
            "<>,1,S,0,0,0,4,100,90,Free,,1,S,FR,400,960,966\r\n"
            "<N>\r\nSteady\r\n<Z>\r\n");
    g.close();
    frmWorkoutImportWorkouts w(workspace()); // not shown: showing it opens the file chooser itself
    w.resize(w.sizeHint());
    script().answerText(good);
    ASSERT_TRUE(w.OpenWorkoutFile());
    EXPECT_EQ(w.info(0), QStringLiteral("Coach Pro with version 3.1"));
    EXPECT_EQ(w.info(2), QStringLiteral("Workouts to import:  1"));
    if (!screenshots().isEmpty()) {
        EXPECT_TRUE(w.grab().save(screenshots() + "/frmWorkoutImportWorkouts.png"));
    }
    w.ok();
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("Import completed")));
    EXPECT_TRUE(script().messages().last().contains(QStringLiteral("Workouts imported: 1")));
    EXPECT_EQ(db().scalar("SELECT MAX(wk_num) FROM WkParam").toInt(), highest + 1);
}

} // namespace
