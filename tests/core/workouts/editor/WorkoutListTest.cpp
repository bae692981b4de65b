/*
 * Exercises the workout list against a real database: filtering and sorting rows, saving a header,
 * storing totals, deleting one workout and purging them all. Rows go in by plain SQL through the
 * helper, the list functions read or change them, and the results are checked by reading the
 * tables or the session again. Several tests walk through a table of cases on one shared form,
 * sort object or database, so a case starts from what the one before it left behind.
 */
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/editor/WorkoutMaintenance.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"

#include "../engine/WorkoutFixture.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::workouts;

namespace {

class WorkoutListTest : public WorkoutFixture {
protected:
    // A workout of the swimmer whose key group holds.
    qint32 addWorkout(int num, const char* date, const char* group, qint32 yards = 0) {
        swimmer(QString::fromLatin1(group).toInt());
        // Start times are stored as minutes after midnight and rests as seconds, so 960 is 4:00 PM
        // and 60 is one minute.
        m_db->execute(QStringLiteral("INSERT INTO WkParam (wk_num, wk_date, group_abbr, start_time, rest_period, "
                                     "course_yls, tot_yards, tot_stress) VALUES (?, ?, ?, 960, 60, 'Y', ?, 0)"),
                      {num, QDate::fromString(QString::fromLatin1(date), Qt::ISODate), QString::fromLatin1(group), yards});
        // The insert leaves wk_ptr to the table, so the highest key is taken as that of the new
        // row.
        return m_db->scalar(QStringLiteral("SELECT MAX(wk_ptr) FROM WkParam")).toInt();
    }
    QList<qint32> numbers(const QString& group, const QString& order) {
        QList<qint32> out;
        for (const WorkoutRow& r : ListWorkouts(*m_db, group, order))
            out << r.wkNum;
        return out;
    }
};


TEST_F(WorkoutListTest, FilterAndSortClauses) {
    addWorkout(1, "2026-12-01", "1", 3000);
    addWorkout(2, "2026-12-03", "10", 1000);
    addWorkout(3, "2026-12-02", "2", 2000);
    addWorkout(4, "2026-11-30", "2", 2000);
    EXPECT_EQ(numbers("0", "wk_date"), (QList<qint32>{4, 1, 3, 2}));
    EXPECT_EQ(numbers("2", "wk_date"), (QList<qint32>{4, 3}));

    WorkoutSort sort;
    EXPECT_FALSE(sort.headingClick(2)); // Start Time does nothing
    EXPECT_FALSE(sort.headingClick(6)); // nor does Rest
    EXPECT_EQ(sort.sortColumn, 1);
    struct Case {
        int heading;
        QList<qint32> order;
    };
    const Case cases[] = {
        {3, {1, 2, 4, 3}}, // group codes as text: 1, 10, 2; ties by date ascending
        {3, {4, 3, 2, 1}}, // descending, ties still by date ascending
        {5, {2, 4, 3, 1}},
        {5, {1, 4, 3, 2}},
        {0, {1, 2, 3, 4}},
        {0, {4, 3, 2, 1}},
        {1, {4, 1, 3, 2}},
        {1, {2, 3, 1, 4}},
    };
    // The order of the cases matters, because one sort object takes all the clicks. The first
    // click on a new heading sorts ascending and a second click on the same heading turns it
    // round: heading 5 gives 1000, 2000, 2000, 3000 yards, then the reverse. Heading 1 starts
    // ascending again because other headings came in between.
    for (const Case& c : cases) {
        EXPECT_TRUE(sort.headingClick(c.heading));
        EXPECT_EQ(sort.sortColumn, c.heading);
        EXPECT_EQ(numbers("0", sort.orderClause), c.order) << sort.orderClause.toStdString();
    }
    // A clause that is not one of the list's own falls back to the date.
    EXPECT_EQ(numbers("0", "wk_num; DROP TABLE WkParam"), (QList<qint32>{4, 1, 3, 2}));
    // Finding number 4 also shows that the table outlived the clause with DROP TABLE in it.
    EXPECT_EQ(HighestWorkoutNumber(*m_db), 4);
}

TEST_F(WorkoutListTest, HeaderSaveChecksTheNumberAgainstTheTable) {
    const qint32 first = addWorkout(41, "2026-12-01", "3");
    HeaderForm f;
    f.mode = "A";
    f.proposedNumber = 42;
    f.numberText = "41";
    f.date = QDate(2026, 12, 5);
    f.startTime = "04:00 PM";
    f.restText = "01:00";
    f.groupAbbr = "0";
    HeaderOutcome out = SaveWorkoutHeader(*m_db, f);
    EXPECT_EQ(out.field, HeaderOutcome::Number);
    EXPECT_EQ(out.message, QStringLiteral("Workout Number is already assigned.\rTry 42 or higher."));
    // The proposed number itself is checked too: it may have been taken since the list was read.
    f.numberText = "41";
    f.proposedNumber = 41;
    EXPECT_EQ(SaveWorkoutHeader(*m_db, f).field, HeaderOutcome::Number);

    struct Case {
        const char* start;
        const char* rest;
        const char* message;
    };
    const Case cases[] = {
        {"13:00 PM", "01:00", "Start time is invalid."},
        {"04:60 PM", "01:00", "Start time is invalid."},
        {"04:00 XM", "01:00", "Start time is invalid."},
        {": M", "01:00", "Start time is invalid."}, // a blank box is no midnight
        {"", "01:00", "Start time is invalid."},
        {"04:00 PM", "60:00", "Rest Period is invalid."},
        {"04:00 PM", "00:60", "Rest Period is invalid."},
    };
    // Number 42 is free, so the save gets past the number check and the message comes from the
    // time or the rest. Each case spoils just one of the two.
    f.numberText = "42";
    for (const Case& c : cases) {
        f.startTime = c.start;
        f.restText = c.rest;
        EXPECT_EQ(SaveWorkoutHeader(*m_db, f).message, QString::fromLatin1(c.message)) << c.start << c.rest;
    }
    // These are edge values that must pass: 00:30 AM is 30 minutes after midnight, and 59:59 is 59
    // * 60 + 59 = 3599 seconds, one below the refused 60:00.
    f.startTime = "00:30 AM";
    f.restText = "59:59";
    out = SaveWorkoutHeader(*m_db, f);
    ASSERT_TRUE(out.message.isEmpty());
    WorkoutRow row = ReadWorkout(*m_db, out.wkPtr);
    EXPECT_EQ(row.wkNum, 42);
    EXPECT_EQ(row.startTime, 30);
    EXPECT_EQ(row.restPeriod, 3599);
    EXPECT_EQ(row.groupAbbr, QStringLiteral("0"));
    EXPECT_EQ(row.course, QStringLiteral("M"));

    // Editing keeps the owner and may keep its own number.
    f.mode = "E";
    // The row being edited already holds number 41, which must not count as a clash with itself.
    // The form's group "0" is ignored and the stored "3" stays, while date and course are taken
    // from the form.
    f.wkPtr = first;
    f.proposedNumber = 41;
    f.numberText = "41";
    f.yards = true;
    f.groupAbbr = "0";
    ASSERT_TRUE(SaveWorkoutHeader(*m_db, f).message.isEmpty());
    row = ReadWorkout(*m_db, first);
    EXPECT_EQ(row.groupAbbr, QStringLiteral("3"));
    EXPECT_EQ(row.course, QStringLiteral("Y"));
    EXPECT_EQ(row.wkDate, QDate(2026, 12, 5));
}

TEST_F(WorkoutListTest, RestTextTotalsDeleteAndSwitches) {
    // The digits fill mm:ss from the right and the typed colon does not count: "1:5" becomes 0015,
    // which is 15 seconds and not one minute five.
    EXPECT_EQ(NormaliseRestText("1:5"), QStringLiteral("00:15"));
    EXPECT_EQ(NormaliseRestText("130"), QStringLiteral("01:30"));
    EXPECT_EQ(NormaliseRestText(""), QStringLiteral("00:00"));

    const qint32 w = addWorkout(1, "2026-12-01", "1", 500);
    addWorkout(2, "2026-12-02", "1", 600);
    add(w, {.line = 1, .reps = 1, .dist = 100, .interval = 90});
    WorkoutRow row = ReadWorkout(*m_db, w);
    EXPECT_FALSE(StoreWorkoutTotals(*m_db, row, 0, 500));
    EXPECT_TRUE(StoreWorkoutTotals(*m_db, row, 2, 100));
    EXPECT_EQ(ReadWorkout(*m_db, w).totYards, 100);
    // Deleting must take the workout's lines out of Workout as well, and leave the second
    // workout's header alone. Reading a deleted key gives a row whose wkPtr is 0.
    DeleteWorkout(*m_db, w);
    EXPECT_EQ(ReadWorkout(*m_db, w).wkPtr, 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Workout").toInt(), 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM WkParam").toInt(), 1);

    Session& s = session();
    // The switches are set in the session and also stored: loading the start parameters again
    // gives "-1" for true and "0" for false.
    ASSERT_TRUE(StoreColumnSwitches(s, true, false));
    EXPECT_TRUE(s.gDisableEnergyColumn);
    QStringList params;
    basDKUtil::LoadStartParams(s, params);
    EXPECT_EQ(params[9], QStringLiteral("-1"));
    EXPECT_EQ(params[10], QStringLiteral("0"));
}

TEST_F(WorkoutListTest, PurgeSaysSoWhenTheNotesFileStays) {
    const QString notes = basDKUtil::NotesFileName(session(), QStringLiteral("W"));
    struct Case {
        const char* name;
        bool blocked; // a folder of the notes file's name, which no file removal takes away
        bool gone;
    } cases[] = {{"no notes file", false, true}, {"notes file", false, true}, {"notes that stay", true, false}};
    // The blocked case has to come last, since its folder is still there after the purge and would
    // spoil a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addWorkout(1, "2026-12-01", "1");
        QDir().mkpath(session().gDataDir);
        if (c.blocked) QDir().mkpath(notes + "/kept");
        else if (QString(c.name) == "notes file") {
            // The file closes at the end of this block, so it is no longer held open when the
            // purge tries to remove it.
            QFile f(notes);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Starting from the opposite of the expected value proves that the purge sets the flag
        // itself. The purge returns true even when the notes stay; only the flag tells the
        // difference.
        bool gone = !c.gone;
        ASSERT_TRUE(PurgeWorkouts(*m_db, session(), gone));
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
        EXPECT_EQ(purgedMessage(session(), gone).startsWith("ALL workouts have been deleted."), c.gone);
        if (!c.gone) {
            EXPECT_TRUE(purgedMessage(session(), gone).contains("could not be removed"));
        }
    }
}

} // namespace
