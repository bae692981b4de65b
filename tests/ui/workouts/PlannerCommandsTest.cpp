#include "PlannerTestSupport.h"

#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkout.h"

#include <QFile>
#include <QLabel>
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

} // namespace

TEST_F(PlannerCommandsTest, SaveAsCopiesLinesAndNotesUnderTheNextNumber) {
    frmWorkout w(workspace());
    w.show();
    ASSERT_EQ(w.listModel()->rowCount(), 3);
    const qint32 source = w.currentWkPtr();
    const workouts::WorkoutRow src = workouts::ReadWorkout(db(), source);
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(workspace().session(), "Hard day\r\n", basDKUtil::NotesMarker(source),
                                              true));
    const auto before = workouts::ReadLines(db(), source);

    // Cancel writes nothing.
    onModal([](QWidget* d) { click(d, "cmdSave(1)"); });
    w.SaveWorkoutAs();
    EXPECT_EQ(w.listModel()->rowCount(), 3);

    QString label, number, title;
    onModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Save As"));
        label = child<QLabel>(d, "lblTitle")->text();
        child<QRadioButton>(d, "optDate(1)")->setChecked(true);
        onModal([&](QWidget* header) {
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
