/*
 * Tests that a start parameter form with a faulty entry is refused with the right message and box,
 * and that the stored file keeps its bytes.
 */
#include "core/app/Session.h"
#include "core/workouts/editor/StartParamForm.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "support/SessionDatabase.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace kvr;

namespace {

// The database is opened before the parameters are loaded through the session. If opening fails,
// the ASSERT returns and params stays empty.
class StartParamFormTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        // A database of the data folder, opened as File > New opens it.
        QDir().mkpath(path(QStringLiteral("data")));
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("data/swim.mdb"))));
        basDKUtil::LoadStartParams(session(), params);
    }
    QStringList params;
};

// Counts that are no whole number and a blank start time are refused, naming the box, and nothing
// is stored.
TEST_F(StartParamFormTest, CountsThatAreNoWholeNumberAreRefused) {
    struct Case {
        const char* start;
        const char* reps;
        const char* circuitReps;
        const char* message;
        workouts::StartParamOutcome::Field field;
    };
    // Each row has one faulty entry among good ones, so the message and field can only come from
    // that entry. A letter, a blank between digits and a time without digits are all refused.
    const Case cases[] = {
        {"04:00 PM", "x12", "2", "Number of Reps for Set is invalid.", workouts::StartParamOutcome::Reps},
        {"04:00 PM", "4", "1 2", "Number of Reps for Circuit Set is invalid.",
         workouts::StartParamOutcome::CircuitReps},
        {": M", "4", "2", "Start time is invalid.", workouts::StartParamOutcome::StartTime},
        {"", "4", "2", "Start time is invalid.", workouts::StartParamOutcome::StartTime},
    };
    // The file must already exist at this point. Its bytes are read before the first case, so a
    // write by any case shows up in the comparison.
    const QString file = basDKUtil::StartParamsPath(session());
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray stored = before.readAll();
    before.close();
    for (const Case& c : cases) {
        // Building a new form for each case keeps one row's faulty entry out of the next.
        workouts::StartParamForm form = workouts::StartParamFormOf(params);
        form.startTime = QString::fromLatin1(c.start);
        form.reps = QString::fromLatin1(c.reps);
        form.circuitReps = QString::fromLatin1(c.circuitReps);
        const workouts::StartParamOutcome out = workouts::SaveStartParamForm(session(), params, form);
        EXPECT_EQ(out.message, QString::fromLatin1(c.message)) << c.reps;
        EXPECT_EQ(out.field, c.field) << c.reps;
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), stored) << c.reps;
    }
}

} // namespace
