#include "PlannerTestSupport.h"

#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutStartParam.h"
#include "ui/workouts/frmWorkoutAnalysis.h"
#include "ui/workouts/frmWorkoutPermutations.h"
#include "core/workouts/engine/WorkoutStartParams.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include "ui/widgets/DateBox.h"
#include <QRadioButton>
#include <QTableView>

using namespace kvr;
using namespace plannertest;
using kvrtest::script;

namespace {

class PlannerCommandsTest : public SampleDatabaseTest {
protected:
    QString notesFile() {
        QFile f(basDKUtil::NotesFileName(workspace().session(), QStringLiteral("W")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(PlannerCommandsTest, SaveAsCopiesLinesAndNotesUnderTheNextNumber) {
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    ASSERT_EQ(w.listModel()->rowCount(), 3);
    const qint32 source = w.currentWkPtr();
    const workouts::WorkoutRow src = workouts::ReadWorkout(db(), source);
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(workspace().session(), "Hard day\r\n", basDKUtil::NotesMarker(source),
                                              true));
    const auto before = workouts::ReadLines(db(), source);

    // Cancel writes nothing.
    expectModal([](QWidget* d) { click(d, "cmdSave(1)"); });
    w.SaveWorkoutAs();
    EXPECT_EQ(w.listModel()->rowCount(), 3);

    QString label, number, title;
    expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Save As"));
        label = child<QLabel>(d, "lblTitle")->text();
        child<QRadioButton>(d, "optDate(1)")->setChecked(true);
        expectModal([&](QWidget* header) {
            title = header->windowTitle();
            number = child<QLineEdit>(header, "txtWkNum")->text();
            click(header, "cmdSave(0)");
        });
        click(d, "cmdSave(0)");
    });
    w.SaveWorkoutAs();
    EXPECT_EQ(label, QStringLiteral("Save Workout  # %1  As").arg(src.wkNum));
    EXPECT_EQ(title, QStringLiteral("Save As New Workout"));
    EXPECT_EQ(number, QString::number(workouts::HighestWorkoutNumber(db())));
    ASSERT_EQ(w.listModel()->rowCount(), 4);
    const qint32 copy = w.currentWkPtr();
    EXPECT_NE(copy, source);
    const workouts::WorkoutRow made = workouts::ReadWorkout(db(), copy);
    EXPECT_EQ(made.wkDate, src.wkDate); // "Workout Date" chosen
    auto after = workouts::ReadLines(db(), copy);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        after[i].rowId = before[i].rowId;
        EXPECT_EQ(after[i], before[i]) << i;
    }
    QString notes, marker, stamp;
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(workspace().session(), copy, notes, marker, stamp, true));
    EXPECT_EQ(notes.trimmed(), QStringLiteral("Hard day"));

    // An empty list refuses.
    db().execute("DELETE FROM WkParam");
    w.SetWorkouts();
    w.SaveWorkoutAs();
    EXPECT_EQ(script().messages().last(), QStringLiteral("At least one workout must exist in order to use Save As."));
}

TEST_F(PlannerCommandsTest, NotesAreReadAndAppended) {
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    const qint32 wk = w.currentWkPtr();
    const workouts::WorkoutRow row = workouts::ReadWorkout(db(), wk);
    QString caption, shown;
    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        shown = child<QPlainTextEdit>(d, "txtBoxNotes")->toPlainText();
        child<QPlainTextEdit>(d, "txtBoxNotes")->setPlainText("Line one\nLine two");
        click(d, "cmdSave(0)");
    });
    w.ShowWorkoutNotes();
    EXPECT_EQ(caption, QStringLiteral("Notes for Workout #%1").arg(row.wkNum));
    EXPECT_EQ(shown, QString()); // never had notes
    QString notes, marker, stamp;
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(workspace().session(), wk, notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral("Line one\r\nLine two\r\n"));

    // Cancel writes nothing; Delete Text then OK stores a block of one blank.
    const QString file = notesFile();
    expectModal([&](QWidget* d) {
        shown = child<QPlainTextEdit>(d, "txtBoxNotes")->toPlainText();
        click(d, "cmdSave(1)");
    });
    w.ShowWorkoutNotes();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Line one\nLine two")));
    EXPECT_EQ(notesFile(), file);
    expectModal([&](QWidget* d) {
        click(d, "cmdSave(2)");
        click(d, "cmdSave(0)");
    });
    w.ShowWorkoutNotes();
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(workspace().session(), wk, notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral(" \r\n"));
}

TEST_F(PlannerCommandsTest, FindByDateOrNumberInTheListDirection) {
    db().execute("DELETE FROM WkParam");
    for (const auto& [num, date] : {std::pair{5, "2026-03-01"}, {12, "2026-03-10"}, {20, "2026-03-20"}})
        db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                     "course_yls) VALUES (?, ?, '0', ' ', 960, 0, 'Y')",
                     {num, QString::fromLatin1(date)});
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    const auto number = [&] { return workouts::ReadWorkout(db(), w.currentWkPtr()).wkNum; };
    const auto findDate = [&](QDate d) {
        expectModal([d](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Workout Find"));
            child<DateBox>(dialog, "SSDateWkOut")->setDate(d);
            click(dialog, "cmdOK");
        });
        w.Find();
    };
    findDate(QDate(2026, 3, 15)); // ascending by date: the later one
    EXPECT_EQ(number(), 20);
    w.headerClicked(1); // descending
    findDate(QDate(2026, 3, 15));
    EXPECT_EQ(number(), 12);

    // By number: the answer is read as a number; text that is not one does nothing.
    w.headerClicked(0); // ascending by number
    struct Case {
        const char* answer;
        int expected;
    };
    const Case cases[] = {{"6", 12}, {" 13 ", 20}, {"0", 20}, {"5 or 6", 20}, {"x'; DROP", 20}, {"99", 20}, {"1", 5}};
    for (const Case& c : cases) {
        script().answerText(QString::fromLatin1(c.answer));
        w.Find();
        EXPECT_EQ(number(), c.expected) << c.answer;
    }
    EXPECT_EQ(script().last().text, QStringLiteral("Enter a Workout Number to look for: "));
    // Sorted by distance: nothing happens.
    w.headerClicked(5);
    w.Find();
    EXPECT_EQ(script().pending(), 0);
}

TEST_F(PlannerCommandsTest, StartParametersCheckedAndStoredKeepingOtherEntries) {
    Session& s = workspace().session();
    const QString file = basDKUtil::StartParamsPath(s);
    QFile::remove(file);
    {
        frmWorkoutStartParam d(workspace());
        d.load();
        d.reject();
    }
    EXPECT_TRUE(QFile::exists(file)); // made with the defaults even on Cancel
    QStringList params;
    basDKUtil::LoadStartParams(s, params);
    params[9] = "-1";
    params[11] = "1";
    params[12] = "7";
    ASSERT_TRUE(basDKUtil::SaveStartParams(s, params));

    frmWorkoutStartParam d(workspace());
    d.show();
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"txtStartTime", "13:00 PM", "Start time is invalid."},
        {"txtRestPeriod(0)", "60:00", "Rest Period is invalid."},
        {"txtRestPeriod(1)", "00:60", "Set Interval is invalid."},
        {"txtNumReps(0)", "", "Number of Reps for Set is invalid."},
        {"txtNumReps(0)", "x12", "Number of Reps for Set is invalid."},
        {"txtNumReps(1)", "1 2", "Number of Reps for Circuit Set is invalid."},
        {"txtSetDist", "", "Distance for Set is invalid."},
    };
    for (const Case& c : cases) {
        auto* box = child<QLineEdit>(&d, QString::fromLatin1(c.box));
        const QString was = box->text();
        box->setText(QString::fromLatin1(c.text));
        d.save();
        EXPECT_EQ(script().messages().last(), QString::fromLatin1(c.message)) << c.box;
        EXPECT_TRUE(d.isVisible());
        box->setText(was);
    }
    child<QLineEdit>(&d, "txtNumReps(0)")->setText("6");
    child<QLineEdit>(&d, "txtStartTime")->setText("00:30 AM");
    child<QLineEdit>(&d, "txtRestPeriod(0)")->setText("12345");
    child<QRadioButton>(&d, "optBaseInterval(1)")->setChecked(true);
    d.save();
    EXPECT_FALSE(d.isVisible());
    basDKUtil::LoadStartParams(s, params);
    EXPECT_EQ(params[0], QStringLiteral("00:30 AM"));
    EXPECT_EQ(params[1], QStringLiteral("23:45"));
    EXPECT_EQ(params[3], QStringLiteral("1"));
    EXPECT_EQ(params[4], QStringLiteral("6"));
    EXPECT_EQ(params[9], QStringLiteral("-1"));
    EXPECT_EQ(params[11], QStringLiteral("1"));
    EXPECT_EQ(params[12], QStringLiteral("7"));
}

TEST_F(PlannerCommandsTest, AnalysisTableOfTheWorkout) {
    db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                 "course_yls) VALUES (40, '2026-12-30', '0', ' ', 960, 0, 'Y')");
    const qint32 wk = db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    ASSERT_EQ(w.currentWkPtr(), wk);
    w.AnalyzeCurrentWorkout(); // no lines
    EXPECT_EQ(script().messages().last(), QStringLiteral("Nothing to analyze for this workout."));

    workouts::LineValues a;
    a.reps = 10, a.dist = 100, a.interval = 90, a.desc = "A", a.energyNo = 1, a.workAbbr = "S", a.strokeAbbr = " ";
    workouts::LineValues b = a;
    b.reps = 6, b.dist = 50, b.interval = 45, b.desc = "B", b.energyNo = 2, b.workAbbr = "SK";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    workouts::StoreInsertSingle(db(), wk, 2, b);
    w.RefreshWkLines();
    const Session& s = workspace().session();
    XArray table;
    expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Workout Analysis"));
        table = static_cast<frmWorkoutAnalysis*>(d)->AnalArray();
        if (!screenshots().isEmpty()) {
            EXPECT_TRUE(d->grab().save(screenshots() + "/frmWorkoutAnalysis.png"));
        }
        click(d, "SSCTool(6)");
    });
    w.AnalyzeCurrentWorkout();
    ASSERT_EQ(table.count(XArray::Rows), 10);
    QStringList rows;
    for (int r = 1; r <= 10; ++r) {
        QStringList cells;
        for (int c = 0; c <= 6; ++c)
            cells << table.value(r, c).toString().trimmed();
        rows << cells.join('|');
    }
    const QString energyA = s.gDKEnergy.at(1).name.trimmed(), energyB = s.gDKEnergy.at(2).name.trimmed();
    EXPECT_EQ(rows.at(0), QStringLiteral("Energy Levels|Yards|Percent|Minutes|Percent||X"));
    EXPECT_EQ(rows.at(1), energyA + QStringLiteral("|1,000|76.92%|15.0|76.92%||Y"));
    EXPECT_EQ(rows.at(2), energyB + QStringLiteral("|300|23.07%|4.5|23.07%||Y"));
    EXPECT_EQ(rows.at(3), QStringLiteral("||||||"));
    EXPECT_EQ(rows.at(4), QStringLiteral("Stroke Categories|Yards|Percent|Minutes|Percent||X"));
    EXPECT_EQ(rows.at(5), QStringLiteral("Undefined|1,300|100.00%|19.5|100.00%||Y"));
    EXPECT_EQ(rows.at(7), QStringLiteral("Type of Work|Yards|Percent|Minutes|Percent||X"));
    EXPECT_TRUE(rows.at(8).endsWith(QStringLiteral("|1,150|88.46%|17.2|88.46%||Y"))) << rows.at(8).toStdString();
    EXPECT_TRUE(rows.at(9).endsWith(QStringLiteral("|150|11.53%|2.2|11.53%||Y"))) << rows.at(9).toStdString();
}

TEST_F(PlannerCommandsTest, SetPermutationsReplaceRepsAndInterval) {
    db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                 "course_yls) VALUES (40, '2026-12-30', '0', ' ', 960, 0, 'Y')");
    const qint32 wk = db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    workouts::LineValues a;
    a.reps = 4, a.dist = 100, a.interval = 90, a.desc = "A";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    QStringList shown;
    int highlighted = 0;
    expectModal([&](QWidget* d) {
        auto* perms = static_cast<frmWorkoutPermutations*>(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Set Permutations"));
        for (int r = 1; r <= perms->SetArray().count(XArray::Rows); ++r)
            shown << perms->SetArray().value(r, 1).toString();
        highlighted = perms->currentRow();
        child<QRadioButton>(d, "optRounding(1)")->setChecked(true);
        perms->grid()->setCurrentIndex(perms->grid()->model()->index(0, 0));
        click(d, "cmdAccept");
    });
    w.BuildPermutations(1);
    EXPECT_EQ(shown.first(), QStringLiteral("7 x 100 on 0:51"));
    EXPECT_EQ(shown.size(), 7);
    EXPECT_EQ(highlighted, 4);
    const auto lines = workouts::ReadLines(db(), wk);
    EXPECT_EQ(lines[0].reps, 7);
    EXPECT_EQ(lines[0].interval, 50); // rounded down
    QStringList params;
    basDKUtil::LoadStartParams(workspace().session(), params);
    EXPECT_EQ(params[11], QStringLiteral("1"));

    // Exit changes nothing in the line but keeps a changed rounding choice.
    expectModal([&](QWidget* d) {
        child<QRadioButton>(d, "optRounding(2)")->setChecked(true);
        click(d, "SSCTool(6)");
    });
    w.BuildPermutations(1);
    EXPECT_EQ(workouts::ReadLines(db(), wk)[0].reps, 7);
    basDKUtil::LoadStartParams(workspace().session(), params);
    EXPECT_EQ(params[11], QStringLiteral("2"));
}

} // namespace
