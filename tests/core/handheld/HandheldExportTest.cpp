// The export to the handheld: meets offered, extraction into the staging tables, entries with seed
// times, and the run's handheld files and summary.
#include "HandheldTestSupport.h"

#include "core/handheld/HandheldExport.h"
#include "support/NamedRows.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace kvr;
using namespace kvr::handheld;
using resultstest::Swim;

namespace {

// Runs the whole handheld export against a small family database and reads the files back to check
// their fields. SetUp builds the swimmers, meets and three swims that the tests share, together
// with the choices and the target folder. A test adjusts the choices or the database first and
// then calls RunExport, since the run works from the state it finds. The last tests put obstacles
// in the target folder and check that an earlier export survives a run that fails.
class HandheldExportTest : public handheldtest::HandheldTest {
protected:
    void SetUp() override {
        HandheldTest::SetUp();
        // The three swimmers differ in what the export depends on: Ann has a birth date and a
        // contact row, Bob has a contact row but no birth date, and Cy has a birth date but no
        // contact row.
        ann = addSwimmer("Smith", "Ann", QDate(1990, 3, 15));
        bob = addSwimmer("Jones", "Bob", QVariant(), true, "M");
        noInfo = addSwimmer("Brown", "Cy", QDate(1991, 1, 1), false);
        city = addMeet("City Invitational", QDate(2003, 3, 5));
        county = addMeet("County Champs", QDate(2003, 6, 1));
        goals = addMeet("Goals", QDate(2003, 7, 1), "G");
        // The date matters: a meet starting on 1 January 1990 is left out of the exported meet
        // list, so moving this one by a day would change the counts below.
        old = addMeet("Old times", QDate(1990, 1, 1));
        longCourse = addMeet("Summer Long", QDate(2003, 7, 10), QString(), "L");
        Swim s;
        s.athlete = ann;
        s.meet = city;
        s.score = 6450;
        s.rank = 1;
        best = swim(s);
        addSplit(best, 2, 3012);
        addSplit(best, 4, 6450);
        // The same Swim is reused, so what is not set again carries over: the 50 keeps athlete and
        // rank 1 from the City swim. Only the 100 in 1:10.00 gets rank 2, which keeps it out of
        // the best times but not out of the meet history.
        s.meet = county;
        s.score = 5999;
        s.distance = 50;
        swim(s);
        s.score = 7000;
        s.distance = 100;
        s.rank = 2;
        swim(s);
        folder = path("OrvaneHandHeld");
        choices.course = "Y";
        // Ages are worked out on this fixed day, not on the day the test runs: Ann, born on 15
        // March 1990, is 13 on 1 September 2003.
        choices.today = QDate(2003, 9, 1);
    }
    // A result under a new event of its race in its meet.
    qint32 swim(Swim s) {
        // The Swim comes in by value, so the event set here does not leak into the caller's copy,
        // which SetUp goes on to reuse for the next swim.
        s.mtEvent = kvrtest::addRaceEvent(userDb(), s.meet, s.distance, s.stroke, s.kind);
        return addResult(s);
    }
    QString file(const QString& base) const { return QDir(folder).filePath(base + ".PDB"); }

    qint32 ann = 0, bob = 0, noInfo = 0, city = 0, county = 0, goals = 0, old = 0, longCourse = 0, best = 0;
    QString folder;
    ExportChoices choices;
};


// Only County and City may be listed for yards. Goals, Old times and the long course meet stay
// out, and asking for short course metres gives an empty list, not an error.
TEST_F(HandheldExportTest, ResultMeetsOfTheCourseNewestFirst) {
    const auto meets = LoadResultMeets(userDb(), "Y");
    ASSERT_EQ(meets.size(), 2);
    EXPECT_EQ(meets[0].meet, county);
    EXPECT_EQ(meets[0].text, "01-Jun-03 County Champs");
    EXPECT_EQ(meets[1].text, "05-Mar-03 City Invitational");
    EXPECT_TRUE(LoadResultMeets(userDb(), "S").isEmpty());
}

TEST_F(HandheldExportTest, RunWithoutMeetsWritesElevenFilesAndTheShortSummary) {
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(outcome.files.size(), 11);
    // The staging tables are made in the same folder as the handheld files, so a finished run has
    // to have removed them.
    for (const QString& name : StagingFileNames()) EXPECT_FALSE(QFile::exists(QDir(folder).filePath(name)));
    EXPECT_EQ(ExportSummary(outcome), "Exported Best Times\rExported Athlete Information\r\r\r"
                                      "Prepare your Palm Pilot for Hot-Sync and click OK.");
    // Swimmers with a contact row only; age on today's date, none without a birth date.
    const auto athletes = readHandheld(file("KVRATHLT"));
    // Swimmers come out in name order, Jones before Smith, which the indexes below rely on. Cy is
    // missing for want of a contact row.
    ASSERT_EQ(athletes.size(), 2);
    EXPECT_TRUE(athletes[0].contains("SHOWNAME=Jones, Bob"));
    EXPECT_FALSE(athletes[0].join(',').contains("AGE="));
    EXPECT_TRUE(athletes[1].contains("SHOWNAME=Smith, Ann"));
    EXPECT_TRUE(athletes[1].contains("AGE=13"));
    EXPECT_TRUE(athletes[1].contains("BIRTHDATE=3/15/1990"));
    EXPECT_TRUE(athletes[1].contains("CONTNAME=Parent of Ann"));
    // Every meet but goals meets and those starting on 1 January 1990, of every course.
    const auto meets = readHandheld(file("KVRHISTM"));
    // City, County and Summer Long make the three. No result meets were chosen in this run; once
    // some are chosen, the same file holds just those.
    ASSERT_EQ(meets.size(), 3);
    EXPECT_EQ(meets[0], (QStringList{"MEETID=" + QString::number(city), "MEETNAME=City Invitational",
                                     "MEETDATE=3/5/2003", "COURSE=Y", "SOURCE=A"}));
    // Best times: rank 1 only, times under and over a minute.
    const auto bestTimes = readHandheld(file("KVRBEST"));
    ASSERT_EQ(bestTimes.size(), 2);
    EXPECT_TRUE(bestTimes[0].contains("SWIMTIME=59.99"));
    EXPECT_TRUE(bestTimes[0].contains("DISTANCE=   50"));
    EXPECT_TRUE(bestTimes[1].contains("SWIMTIME=1:04.50"));
    EXPECT_TRUE(bestTimes[1].contains("STROKE=Free"));
    EXPECT_EQ(readHandheld(file("KVRBESTM")).size(), 2);
    const auto bestSplits = readHandheld(file("KVRBESTS"));
    // Only the 1:04.50 was given splits. The lap is the difference between neighbouring running
    // times: 64.50 less 30.12 is 34.38, and the first lap equals its own split. In this file
    // SPLITNUM counts 1, 2, while the history splits carry the distance swum.
    ASSERT_EQ(bestSplits.size(), 2);
    EXPECT_TRUE(bestSplits[0].contains("SPLITNUM=1"));
    EXPECT_TRUE(bestSplits[0].contains("SPLITTIME=   30.12"));
    EXPECT_TRUE(bestSplits[0].contains("SPLITLAP=   30.12"));
    EXPECT_TRUE(bestSplits[1].contains("SPLITNUM=2"));
    EXPECT_TRUE(bestSplits[1].contains("SPLITTIME= 1:04.50"));
    EXPECT_TRUE(bestSplits[1].contains("SPLITLAP=   34.38"));
    // A table with no rows still gives a file, which is why the run above counts eleven files
    // although six of them are empty.
    for (const char* empty : {"KVRHIST", "KVRHISTS", "KVRTIMES", "KVRMEET", "KVREVENT", "KVRAGEG"})
        EXPECT_TRUE(readHandheld(file(empty)).isEmpty()) << empty;
}

TEST_F(HandheldExportTest, ChosenMeetsBringTheirResultsAndSplits) {
    choices.resultMeets = {city, county};
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    EXPECT_EQ(outcome.resultMeets, 2);
    EXPECT_TRUE(ExportSummary(outcome).contains("\rExported Results for 2 meets\r"));
    const auto history = readHandheld(file("KVRHIST"));
    // The history takes swims of every rank, so the 1:10.00 that is missing from the best times is
    // counted here. The County 50 stands before the City 100, so the rows are not in the order of
    // the meet dates.
    ASSERT_EQ(history.size(), 3);
    EXPECT_TRUE(history[0].contains("SWIMTIME=   59.99"));
    EXPECT_TRUE(history[1].contains("SWIMTIME= 1:04.50"));
    EXPECT_TRUE(history[1].contains("SWIMDATE=3/5/2003"));
    EXPECT_TRUE(history[1].contains("RESULTID=" + QString::number(best)));
    const auto splits = readHandheld(file("KVRHISTS"));
    ASSERT_EQ(splits.size(), 2);
    // The stored split indexes 2 and 4 go out as 50 and 100, which is 25 yards for each index.
    EXPECT_TRUE(splits[0].contains("SPLITNUM=50"));
    EXPECT_TRUE(splits[1].contains("SPLITNUM=100"));
    EXPECT_TRUE(splits[1].contains("SPLITLAP=   34.38"));
    EXPECT_EQ(readHandheld(file("KVRHISTM")).size(), 2);
}

TEST_F(HandheldExportTest, CurrentSwimmerWithoutContactRowExportsNoSwimmer) {
    // Choosing one swimmer does not lift the need for a contact row: the swimmer file comes out
    // empty, and the run still counts as a success.
    choices.athlete = noInfo;
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_TRUE(readHandheld(file("KVRATHLT")).isEmpty());
}

TEST_F(HandheldExportTest, EntriesCarryEventNumbersAndSeedTimes) {
    const qint32 meet = addMeet("Entry Meet", QDate(2003, 12, 1));
    const qint32 yo = addMeet("Yards Only", QDate(2003, 12, 2), QString(), "YO");
    const qint32 e12 = addEvent("MTEVENTE", meet, 12, QVariant(), 100, 1);
    const qint32 e7a = addEvent("MTEVENTE", meet, 7, "A", 100, 2);
    const qint32 e0 = addEvent("MTEVENTE", meet, 0, QVariant(), 50, 1);
    // Lo_Hi packs the age group into one number, low age times 100 plus high age: 1112 goes out as
    // 11-12. The value 99 has no lower limit and goes out as Open.
    userDb().execute("UPDATE MTEVENTE SET Lo_Hi=1112 WHERE MtEvent=?", {e12});
    userDb().execute("UPDATE MTEVENTE SET Lo_Hi=99 WHERE MtEvent=?", {e7a});
    const qint32 eyo = addEvent("MTEVENTE", yo, 3, QVariant(), 200, 3);
    // Writes the ENTRY row directly, so a test can set a score, a course and a Misc mark that need
    // not fit together. A score of 0 means that the entry has no time of its own.
    auto entry = [&](qint32 m, qint32 ev, qint32 who, qint32 score, const QString& course, const QString& misc) {
        addRow("ENTRY", {{"Meet", m}, {"Athlete", who}, {"I_R", "I"}, {"Course", course}, {"Score", score},
                         {"MtEvent", ev}, {"Misc", misc}});
    };
    entry(meet, e12, ann, 6523, "L", "");  // own time in long course
    entry(meet, e7a, ann, 0, "Y", "N");    // no time wanted
    entry(meet, e12, bob, 0, "Y", "");     // no time and no swims
    entry(yo, eyo, ann, 0, "Y", "");       // yards-only meet without yards times
    // A best time swum in long course seeds a yards entry, converted.
    Swim s;
    // Bob's swim is the same race as event 12 but in long course, and it is the only time he has.
    // His entry asks for yards with a score of 0, so its seed time can come from nowhere else, and
    // the exported row then names course L.
    s.athlete = bob;
    s.meet = longCourse;
    s.course = "L";
    s.score = 6200;
    s.rank = 1;
    s.stroke = 1;
    swim(s);
    choices.entryMeet = meet;
    ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    // Only the entries of the chosen meet count, so the one in the yards-only meet is not among
    // the three.
    EXPECT_EQ(outcome.entries, 3);
    EXPECT_TRUE(ExportSummary(outcome).contains("Exported 3 Entries\r\rPrepare"));
    const auto events = readHandheld(file("KVREVENT"));
    ASSERT_EQ(events.size(), 2); // event 0 left out
    // The event number is right-aligned in three places and followed by its letter or a blank,
    // giving "  7A" and " 12 ". Event 7A was added after 12 but comes first, so the events are in
    // number order.
    EXPECT_TRUE(events[0].contains("EVENTNUM=  7A"));
    EXPECT_TRUE(events[0].contains("AGEGROUP=Open"));
    EXPECT_TRUE(events[1].contains("EVENTNUM= 12 "));
    EXPECT_TRUE(events[1].contains("AGEGROUP=11-12"));
    Q_UNUSED(e0);
    const auto times = readHandheld(file("KVRTIMES"));
    ASSERT_EQ(times.size(), 3);
    // The entry's own score is used as it stands, 6523 hundredths being 1:05.23, and keeps the
    // entry's course L. No best time replaces it.
    EXPECT_TRUE(times[0].contains("ENTRYTIME= 1:05.23"));
    EXPECT_TRUE(times[0].contains("COURSE=L"));
    EXPECT_TRUE(times[0].contains("DISTANCE=100"));
    EXPECT_TRUE(times[0].contains("AGE=13"));
    EXPECT_TRUE(times[1].contains("ENTRYTIME=NT"));
    EXPECT_TRUE(times[2].contains("COURSE=L"));
    EXPECT_FALSE(times[2].contains("ENTRYTIME=NT"));
    EXPECT_TRUE(times[2].contains("AGE=11")); // no birth date: the stored age
    const auto entryMeet = readHandheld(file("KVRMEET"));
    ASSERT_EQ(entryMeet.size(), 1);
    EXPECT_TRUE(entryMeet[0].contains("MEETIDTM=" + QString::number(meet)));

    // The second run goes into the same folder and has to replace the files of the first: one row
    // in KVRTIMES shows that none of the three earlier entries is left. Without a time the row
    // also carries no course field.
    choices.entryMeet = yo;
    outcome = RunExport(userDb(), session(), choices, folder);
    const auto yoTimes = readHandheld(file("KVRTIMES"));
    ASSERT_EQ(yoTimes.size(), 1);
    EXPECT_TRUE(yoTimes[0].contains("ENTRYTIME=NT"));
    EXPECT_FALSE(yoTimes[0].join(',').contains("COURSE="));
}

TEST_F(HandheldExportTest, EntriesOfOtherSwimmersOnlyGiveNoEntries) {
    const qint32 meet = addMeet("Entry Meet", QDate(2003, 12, 1));
    const qint32 ev = addEvent("MTEVENTE", meet, 1, QVariant());
    addRow("ENTRY", {{"Meet", meet}, {"Athlete", bob}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 0}, {"MtEvent", ev}});
    choices.entryMeet = meet;
    // The chosen swimmer narrows the entries too. Bob's is the only one in the meet, so nothing is
    // left for Ann, and the meet itself is then not sent either.
    choices.athlete = ann;
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    EXPECT_EQ(outcome.entries, 0);
    EXPECT_FALSE(ExportSummary(outcome).contains("Entries"));
    EXPECT_TRUE(readHandheld(file("KVRTIMES")).isEmpty());
    EXPECT_TRUE(readHandheld(file("KVRMEET")).isEmpty());
}

TEST_F(HandheldExportTest, SummaryOfAFailedRunClaimsNoSuccess) {
    // The outcome is filled in by hand, without a run, because the summary is worked out from the
    // outcome alone. A single failure is enough to drop every success line and the request to
    // prepare for the Hot-Sync.
    ExportOutcome outcome;
    outcome.failures << "Error creating file for Palm Pilot.  File: KVRBEST";
    const QString text = ExportSummary(outcome);
    EXPECT_FALSE(text.contains("Exported"));
    EXPECT_FALSE(text.contains("Prepare your Palm Pilot"));
    EXPECT_TRUE(text.contains("KVRBEST"));
}

// A two-line medical note, an en dash in a meet name and a character the Windows code page lacks
// go out as the handheld can show them; none of them stops the export.
TEST_F(HandheldExportTest, TextOutsideLatin1AndLineBreaksDoNotStopTheExport) {
    // Each case ends differently: carriage return and line feed become one blank each, hence the
    // two blanks after Asthma; the r with a caron loses its mark; the accented a is kept; the
    // Chinese character turns into a question mark. The en dash below is not in Latin-1 but is in
    // the Windows code page, so it is kept.
    userDb().execute("UPDATE ATHINFO SET MedCondition = ?, EmerContact = ? WHERE Athlete = ?",
                     {QStringLiteral("Asthma\r\nInhaler in bag"), QStringLiteral("Dvo\u0159\u00E1k \u4E2D"), ann});
    userDb().execute("UPDATE MEET SET MName = ? WHERE Meet = ?", {QStringLiteral("City \u2013 Invitational"), city});
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    ASSERT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join('\n').toStdString();
    EXPECT_EQ(outcome.files.size(), 11);
    const auto athletes = readHandheld(file("KVRATHLT"));
    ASSERT_EQ(athletes.size(), 2);
    EXPECT_TRUE(athletes[1].contains("MEDEMINFO=Asthma  Inhaler in bag")) << athletes[1].join('|').toStdString();
    EXPECT_TRUE(athletes[1].contains(QStringLiteral("MEDEMNAME=Dvor\u00E1k ?"))) << athletes[1].join('|').toStdString();
    const auto meets = readHandheld(file("KVRHISTM"));
    ASSERT_FALSE(meets.isEmpty());
    EXPECT_TRUE(meets[0].contains(QStringLiteral("MEETNAME=City \u2013 Invitational"))) << meets[0].join('|').toStdString();
}

// A run whose files cannot all be made leaves the last good export in place and names the reason.
TEST_F(HandheldExportTest, FailedRunKeepsTheLastGoodExport) {
    ASSERT_TRUE(RunExport(userDb(), session(), choices, folder).failures.isEmpty());
    QFile good(file("KVRATHLT"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray before = good.readAll();
    good.close();
    // Something in the way of the folder the new files are made in.
    QFile blocker(QDir(folder).filePath("New"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The changed name would show up in a new KVRATHLT file. Without it a replaced file could hold
    // the same bytes as the old one, and the comparison at the end would prove nothing.
    userDb().execute("UPDATE ATHLETE SET Last = 'Changed' WHERE Athlete = ?", {ann});
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    ASSERT_EQ(outcome.failures.size(), 11);
    EXPECT_TRUE(outcome.failures[0].startsWith("Error creating file for Palm Pilot.  File: KVRATHLT ("))
        << outcome.failures[0].toStdString();
    EXPECT_TRUE(outcome.files.isEmpty());
    for (const QString& base : StagingBaseNames()) EXPECT_TRUE(QFile::exists(file(base))) << base.toStdString();
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_EQ(good.readAll(), before);
}

// A new file that cannot be put in place (a folder of its name in the way) fails the run after the
// others were made: every file of the last good export is back as it was, and nothing of the run is left.
TEST_F(HandheldExportTest, AFileThatCannotBePutInPlaceLeavesTheLastExportWhole) {
    ASSERT_TRUE(RunExport(userDb(), session(), choices, folder).failures.isEmpty());
    const QString blocked = StagingBaseNames().at(5);
    ASSERT_TRUE(QFile::remove(file(blocked)));
    ASSERT_TRUE(QDir().mkpath(file(blocked)));
    // The file inside keeps the folder from being removed as an empty one, so the new file cannot
    // take its place. It also shows afterwards that the run left the folder's contents alone.
    QFile inside(QDir(file(blocked)).filePath("keep.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QMap<QString, QByteArray> before;
    for (const QString& base : StagingBaseNames()) {
        QFile f(file(base));
        if (base != blocked && f.open(QIODevice::ReadOnly)) before.insert(base, f.readAll());
    }
    // Eleven files less the blocked one, which is now a folder and is skipped above. This check
    // makes sure the later loop really compares ten files.
    ASSERT_EQ(before.size(), 10);
    userDb().execute("UPDATE ATHLETE SET Last = 'Changed' WHERE Athlete = ?", {ann});
    const ExportOutcome outcome = RunExport(userDb(), session(), choices, folder);
    // Only the file that could not be placed is reported. The others were made without trouble and
    // are taken back, so they appear neither as failures nor as files of the run.
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(outcome.failures[0].startsWith("Error creating file for Palm Pilot.  File: " + blocked + ".PDB ("))
        << outcome.failures[0].toStdString();
    EXPECT_TRUE(outcome.files.isEmpty());
    EXPECT_TRUE(outcome.left.isEmpty());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile f(file(it.key()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << it.key().toStdString();
        EXPECT_EQ(f.readAll(), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(inside.fileName()));
    // Nothing but the last export's files and the folder in the way.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 11);
    EXPECT_TRUE(ExportSummary(outcome).startsWith("The export to KVR-E Mobile failed; no files were prepared"));
    // An outcome with files that could not be set back is hard to bring about, so it is made from
    // the real one. A name in left changes the opening sentence, as the folder then no longer
    // holds the last export whole.
    ExportOutcome partly = outcome;
    partly.left << "KVRATHLT.PDB";
    EXPECT_TRUE(ExportSummary(partly).startsWith("The export to KVR-E Mobile failed, and these files of the folder "
                                                 "could not be set back as they were: KVRATHLT.PDB."))
        << ExportSummary(partly).toStdString();
}

} // namespace
