/*
 * Builds the sample database from a text script and checks the result with SQL, then follows the
 * demo copy made from it through opening, leaving and failure. The path under test runs from
 * script text to parsed sections, to a template file, to a working copy named DEMO.MDB that
 * becomes the session's current database. The tests lean on the session, the program folder and
 * the scripted prompts of the fixture's base class, so prompts pile up within a test until it
 * clears them. Order matters in the demo tests: another database has to be opened, or the demo
 * closed, before the demo can be left. The failure tests check above all what must stay as it was:
 * the older template, the user's open database and its path.
 */
#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/app/AppPaths.h"
#include "core/services/SampleDatabase.h"
#include "core/workouts/engine/GroupSelection.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvr;
using kvrtest::script;

namespace {

class SampleDatabaseTest : public sessiontest::SessionTest {
protected:
    // Reads the first value of a query as an integer, so it serves for a row count and for a
    // single cell such as a time. A NULL turns into 0 in this conversion. The checks here that
    // expect 0 therefore use COUNT(*), which yields a number even when no row matches.
    static qint64 count(db::Database& database, const QString& sql, const db::Params& params = {}) {
        return database.scalar(sql, params).toLongLong();
    }

    // Writes a data script into the program folder, where it takes the place of the shipped one.
    QString installScript(const QString& text) {
        // This is the path SampleScriptPath() returns once a file stands there, so a script
        // written here also steers later builds in the same test that name no script.
        const QString path = programFolder() + QStringLiteral("/sample/demo-data.txt");
        // QFile does not create folders, so the open below would fail without this step.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        // The file closes as the function returns, which writes out the buffered text before the
        // caller can start a build from it.
        return path;
    }

    // Changes only the time stamp: ReadWrite opens the file without truncating it, and setFileTime
    // needs an open file. A failed ASSERT ends this helper but not the test that called it.
    static void setModified(const QString& path, const QDateTime& when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    static QStringList texts() { return script().messages(); }
};

// Builds the template once and then reads it back through a connection of its own. Many checks
// count the rows that break a rule and expect 0. Since an empty table would pass these too, they
// are paired with checks that demand a minimum number of rows.
TEST_F(SampleDatabaseTest, TheTemplateHoldsTheFamilyWithRankedSwimsSplitsLegsEntriesGoalsAndAStandard) {
    // A database of the user is open and must come through the build untouched.
    const QString mine = openNew(QStringLiteral("Mine.mdb"));
    // Keeps the handle itself, so the comparison after the build can tell the same connection from
    // one that was closed and opened again on the same file.
    const auto myDb = session().gDB;

    const QString templatePath = path(QStringLiteral("KVR-E-Util.ovs"));
    ASSERT_TRUE(services::BuildSampleDatabase(templatePath));
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(session().gDB, myDb);
    EXPECT_TRUE(myDb->isOpen());
    EXPECT_EQ(session().gDBPath, mine);
    EXPECT_FALSE(QFileInfo::exists(templatePath + QStringLiteral(".new")));

    auto sample = db::Database::open(templatePath);
    db::Database& d = *sample;
    EXPECT_TRUE(sessions::IsValidDatabase(d));
    EXPECT_TRUE(d.relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), 3);
    // COUNT(DISTINCT) passes over NULL, so 2 means two sexes that are really filled in.
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(DISTINCT Sex) FROM ATHLETE")), 2);
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM ATHINFO")), 3);
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM TEAM")), 1);
    // Meets in all three courses, and the goals meet.
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(DISTINCT Course) FROM MEET WHERE Type <> 'G'")), 3);
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM MEET WHERE Type <> 'G'")), 8);

    // Every run of a swimmer's timed individual swims and lead-off legs has its fastest at place 1;
    // swims with a status code are 999.
    EXPECT_GT(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R = 'I'")), 100);
    // Counts swims that equal the best time of their athlete, distance, stroke and course but are
    // not at place 1. With times 6100, 5950 and 5950 both swims of 5950 must have place 1. NT = 0
    // keeps out the status-coded swims, whose SCORE of 0 would otherwise be the minimum. A NULL
    // place slips through the <> comparison and is caught by the last check of this group.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT r WHERE I_R IN ('I', 'L') AND NT = 0 AND "
                                "SCORE = (SELECT MIN(SCORE) FROM RESULT x WHERE x.ATHLETE = r.ATHLETE AND "
                                "x.DISTANCE = r.DISTANCE AND x.STROKE = r.STROKE AND x.COURSE = r.COURSE AND "
                                "x.I_R IN ('I', 'L') AND x.NT = 0) AND \"RANK\" <> 1")),
        0);
    EXPECT_GT(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R = 'I' AND \"RANK\" = 1")), 40);
    // The three conditions belong together: a swim with a status code has no time, so its SCORE is
    // 0, and 999 keeps it behind the real places.
    EXPECT_GE(
        count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE NT > 0 AND SCORE = 0 AND \"RANK\" = 999")),
        3);
    // The relay legs marked N are included here although they take no part in the fastest-swim
    // check above: they too need a place that is neither empty nor 0.
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R IN ('I', 'L', 'N') AND "
                                      "(\"RANK\" IS NULL OR \"RANK\" = 0)")),
              0);

    // Splits: cumulative, the last one at the finish equal to the result's time.
    EXPECT_GT(count(d, QStringLiteral("SELECT COUNT(*) FROM SPLITS")), 100);
    // The index of a split counts lengths of 25, so the finish of a 200 is at 200 / 25 = 8. NOT
    // EXISTS catches both a result with no split at that index and one whose last split differs
    // from its time.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT r WHERE SPLIT = 50 AND NOT EXISTS (SELECT 1 "
                                "FROM SPLITS s WHERE s.SplitID = r.RESULT AND s.SplitIndex = r.DISTANCE / 25 "
                                "AND s.Split = r.SCORE)")),
        0);
    // The self-join pairs a split with all later splits of the same result, not only the next one.
    // Because of <=, two equal times count as a breach: 2995 followed by 2995 would fail.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM SPLITS a JOIN SPLITS b ON a.SplitID = b.SplitID AND "
                                "b.SplitIndex > a.SplitIndex WHERE b.Split <= a.Split")),
        0);

    // Relay legs stand in relay events, a quarter of the relay's distance.
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R = 'L'")), 2);
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R = 'N'")), 2);
    // A leg of 50 must stand in a relay event of 4 * 50 = 200 at the same meet. The inner join
    // drops a leg whose event does not exist; the LEFT JOIN in the next check finds that case.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT r JOIN MTEVENT e ON e.MtEvent = r.MTEVENT "
                                "WHERE r.I_R IN ('L', 'N') AND (e.I_R <> 'R' OR e.Distance <> 4 * r.DISTANCE "
                                "OR e.Meet <> r.MEET)")),
        0);
    // Every swim points at an event of its own meet, sex and course.
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT r JOIN ATHLETE a ON a.Athlete = r.ATHLETE "
                                      "LEFT JOIN MTEVENT e ON e.MtEvent = r.MTEVENT AND e.Meet = r.MEET AND "
                                      "e.Course = r.COURSE AND e.Sex = a.Sex WHERE e.MtEvent IS NULL")),
              0);

    // Entries of the next meet in its entry events; goals in the goals meet.
    EXPECT_GE(
        count(d, QStringLiteral("SELECT COUNT(*) FROM ENTRY n JOIN MTEVENTE e ON e.MtEvent = n.MtEvent AND "
                                "e.Meet = n.Meet")),
        10);
    // A goal is marked G as a result and as a round, and its place of -1 keeps it apart from both
    // the real places and the 999 of status-coded swims.
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM RESULT r JOIN MEET m ON m.Meet = r.MEET WHERE "
                                      "m.Type = 'G' AND r.I_R = 'G' AND r.F_P = 'G' AND r.\"RANK\" = -1")),
              3);

    // The standard the program ships, imported from its file: six levels, the fastest first, and
    // every individual event of the five age groups.
    db::RowSet std = d.openRowSet(QStringLiteral("SELECT * FROM STDNAME"));
    // Must hold before the values below are read, since they come from the row the set stands on.
    ASSERT_EQ(std.recordCount(), 1);
    // The value is more than a label: it is also the name of the table that holds the times, and
    // the queries below put it into their FROM clause.
    const QString stdFile = std.value(QStringLiteral("StdFile")).toString();
    EXPECT_EQ(stdFile, QStringLiteral("USAMOT28"));
    EXPECT_EQ(std.value(QStringLiteral("Year")).toString(), QStringLiteral("2025"));
    QStringList codes;
    // All twelve level columns are read, so the check also proves that the six after the last
    // level are empty.
    for (int k = 1; k <= 12; ++k) codes << std.value(QStringLiteral("D%1").arg(k)).toString();
    EXPECT_EQ(codes, QStringList({"AAAA", "AAA", "AA", "A", "BB", "B", "", "", "", "", "", ""}));
    EXPECT_EQ(d.fieldNames(stdFile).size(), 79);
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(stdFile)), 176);
    // Maya (13) in the 100 free in yards: AAAA 53.29 ... B 1:10.99.
    EXPECT_EQ(count(d, QStringLiteral("SELECT \"S(24)\" FROM %1 WHERE Sex = 'F' AND Lo_Age = 13 AND Distance = 100 "
                                      "AND Stroke = 1").arg(stdFile)),
              5329);
    // Times are whole hundredths of a second: 1:10.99 is 60 * 100 + 10 * 100 + 99 = 7099. The
    // fastest of the six levels is in S(24) and the slowest in S(29), five columns further on.
    EXPECT_EQ(count(d, QStringLiteral("SELECT \"S(29)\" FROM %1 WHERE Sex = 'F' AND Lo_Age = 13 AND Distance = 100 "
                                      "AND Stroke = 1").arg(stdFile)),
              7099);

    // Calendar with its health records, journal, workouts.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM tblHealth h LEFT JOIN tblEvents e ON e.ID = h.ID AND "
                                "e.Type = 6 AND e.Athlete = h.Athlete WHERE e.ID IS NULL")),
        0);
    // Gives the check above its meaning, because without health records there could be no record
    // lacking its calendar event.
    EXPECT_GT(count(d, QStringLiteral("SELECT COUNT(*) FROM tblHealth")), 5);
    EXPECT_GT(count(d, QStringLiteral("SELECT COUNT(*) FROM tblEvents WHERE Type = 2")), 5);
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM JOURNAL")), 2);
    EXPECT_GE(count(d, QStringLiteral("SELECT COUNT(*) FROM WkParam")), 2);
    // Compares the stored total of a plan with the sum over its workouts. For a plan without
    // workouts the sum is NULL, the comparison is then not true, and the plan is not counted.
    EXPECT_EQ(
        count(d, QStringLiteral("SELECT COUNT(*) FROM WkParam p WHERE tot_yards <> (SELECT SUM(tot_yards) "
                                "FROM Workout w WHERE w.wk_ptr = p.wk_ptr)")),
        0);
    // The workout tables kept their default codes.
    EXPECT_EQ(count(d, QStringLiteral("SELECT COUNT(*) FROM Energy")), 9);
}

TEST_F(SampleDatabaseTest, ScriptLinesThatDoNotFitTheFormatAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"a | b\n", 1},                           // a row before any table
        {"[MEET]\nMeet | MName\n1\n", 3},         // too few values
        {"[MEET]\nMeet | MName\n1 | x | y\n", 3}, // too many
        {"# c\n[MEET]\n\n[RESULT]\n", 4},         // a table without columns
        {"[MEET\nMeet\n", 1},                     // a broken table name
        {"[MEET]\nMeet |  | MName\n", 2},         // an empty column name
    };
    for (const Case& c : cases) {
        // Caught by hand because both the number and the text of the error are checked, and
        // EXPECT_THROW looks at the type alone.
        try {
            services::ParseSampleScript(QString::fromLatin1(c.text));
            // Reached only when the parser accepted the text. The failure is recorded and the loop
            // goes on with the next case.
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::TypeMismatch) << c.text;
            EXPECT_TRUE(e.description().contains(QStringLiteral("line %1:").arg(c.line)))
                << e.description().toStdString();
        }
    }
    // A script that fits the format. The spaces around a cell are cut off, while a pair of quotes
    // stays as two characters for a later step to interpret.
    const auto sections =
        services::ParseSampleScript(QStringLiteral("# x\n[TEAM]\nTCode | TName\n  A |  \"\" \n"));
    // Guards the sections[0] below, which needs a first element.
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].table, QStringLiteral("TEAM"));
    EXPECT_EQ(sections[0].rows, QList<QStringList>({{QStringLiteral("A"), QStringLiteral("\"\"")}}));
    // The line numbers run parallel to the rows: the single row comes after the comment, the table
    // name and the columns, hence 4. Keeping them lets errors found after parsing still name a
    // line.
    EXPECT_EQ(sections[0].lines, QList<int>({4}));
}

// These scripts get past the format rules above and fail later, on a table, a field, a value, a
// key or a file that does not fit. In every case the build has to report false and leave the old
// file byte for byte as it was.
TEST_F(SampleDatabaseTest, AFailedBuildKeepsTheOlderTemplateAndLeavesNoPartialFile) {
    const QString templatePath = path(QStringLiteral("KVR-E-Util.ovs"));
    struct Case {
        const char* text;
        const char* logged; // what the error log says about it
    };
    const Case cases[] = {
        {"[NOSUCHTABLE]\nA\n1\n", "line 1: no table NOSUCHTABLE"},
        {"[MEET]\nMeet | NoSuchField\n1 | x\n", "line 2: the table MEET has no field NoSuchField"},
        {"[RESULT]\nRESULT | SCORE\n1 | 1:5x.00\n", "line 3: 1:5x.00 is not a whole number or a time"},
        {"[ATHLETE]\nAthlete | Birth\n1 | 31/12/2010\n", "line 3: 31/12/2010 is not a date"},
        {"[MEET]\nMeet | MName\n1 | A\n1 | B\n", "line 4:"}, // the key twice
        {"[TEAM]\nTCode\nTOOLONGCODE\n", "line 3:"},         // longer than the field
        {"[Standards File]\nFile\nNOSUCH.STD\n", "NOSUCH.STD: The file could not be read"},
        {"[Standards File]\nFile\n../USAMOT28.STD\n", "line 3: ../USAMOT28.STD is not the name of a file"},
    };
    const QString log = programFolder() + QStringLiteral("/KVRError.Log");
    for (const Case& c : cases) {
        // Without this, the entry of an earlier case could satisfy the search for this one.
        QFile::remove(log);
        {
            // The inner block closes the file before the build runs, so the text is on disk and no
            // open handle stands in the way of a replacement.
            QFile old(templatePath);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("older template");
        }
        // Each round overwrites the script of the round before; its path is then handed to the
        // build directly.
        const QString scriptPath = installScript(QString::fromLatin1(c.text));
        EXPECT_FALSE(services::BuildSampleDatabase(templatePath, scriptPath)) << c.text;
        QFile old(templatePath);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("older template")) << c.text;
        EXPECT_FALSE(QFileInfo::exists(templatePath + QStringLiteral(".new"))) << c.text;
        // Logged, not shown: the caller tells the user.
        QFile logFile(log);
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << c.text;
        const QString logged = QString::fromUtf8(logFile.readAll());
        EXPECT_TRUE(logged.contains(QString::fromLatin1(c.logged))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("basUtil.BuildSampleDatabase"))) << logged.toStdString();
    }
    // Checked once after the loop, so it covers the messages of all the cases together.
    EXPECT_EQ(texts(), QStringList());
}

// Goes through the reasons for a rebuild one at a time. The time stamps are set by hand, so that
// in each step just one file can be the cause.
TEST_F(SampleDatabaseTest, TheTemplateIsBuiltWhenMissingOrOlderThanTheScript) {
    const QString templatePath = services::SampleTemplatePath();
    EXPECT_EQ(templatePath, programFolder() + QStringLiteral("/KVR-E-Util.ovs"));
    // Without an installed copy the shipped script is used.
    EXPECT_EQ(services::SampleScriptPath(), QStringLiteral(":/program/sample/demo-data.txt"));
    // First build in an empty place, with the built-in script as its source.
    ASSERT_TRUE(services::EnsureSampleTemplate());
    ASSERT_TRUE(QFileInfo::exists(templatePath));

    // Installed like every shipped file, the copy is the script.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString scriptPath = programFolder() + QStringLiteral("/sample/demo-data.txt");
    ASSERT_EQ(services::SampleScriptPath(), scriptPath);

    // Newer than the script and the standards file it imports: kept.
    const QString standardsPath = programFolder() + QStringLiteral("/USAMOT28.STD");
    ASSERT_TRUE(QFileInfo::exists(standardsPath));
    // Every stamp is reckoned from this one moment two days ago. A template at plus one day is
    // newer than its sources and still in the past, while a real rebuild carries the present time,
    // so the two can be told apart.
    const QDateTime scriptTime = QDateTime::currentDateTime().addDays(-2);
    setModified(scriptPath, scriptTime);
    setModified(standardsPath, scriptTime);
    setModified(templatePath, scriptTime.addDays(1));
    ASSERT_TRUE(services::EnsureSampleTemplate());
    // An unchanged stamp proves that the file was not written again.
    EXPECT_EQ(QFileInfo(templatePath).lastModified(), scriptTime.addDays(1));

    // Older than the script: built again.
    setModified(templatePath, scriptTime.addDays(-1));
    ASSERT_TRUE(services::EnsureSampleTemplate());
    // The stamp had been set a day before scriptTime, so a later one can only come from a new
    // file.
    EXPECT_GT(QFileInfo(templatePath).lastModified(), scriptTime);

    // Older than the standards file (a new one installed): built again.
    setModified(templatePath, scriptTime.addDays(1));
    setModified(standardsPath, scriptTime.addDays(2));
    ASSERT_TRUE(services::EnsureSampleTemplate());
    EXPECT_GT(QFileInfo(templatePath).lastModified(), scriptTime.addDays(2));

    // Missing: built again.
    ASSERT_TRUE(QFile::remove(templatePath));
    ASSERT_TRUE(services::EnsureSampleTemplate());
    auto sample = db::Database::open(templatePath);
    // Looks at the content as well, because after the removal any file at all would pass a test
    // for existence.
    EXPECT_EQ(count(*sample, QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), 3);
}

// Follows one session through opening the demo, asking for it again, changing it, leaving it and
// coming back. The hooks stand in for the windows and count their calls, so a repeated or skipped
// step shows up in the numbers.
TEST_F(SampleDatabaseTest, TheDemoOpensFromAFreshCopyAndItsChangesAreGoneAfterLeaving) {
    int welcomed = 0;
    int swimmerChoices = 0;
    // Keeps the arguments of every call in order, so one comparison covers both how often the
    // menus were set and to what.
    QList<QPair<bool, bool>> menus;
    services::DemoHooks hooks;
    hooks.showWelcome = [&] { ++welcomed; };
    hooks.chooseSwimmer = [&] { ++swimmerChoices; };
    hooks.enableMenus = [&](bool open, bool path) { menus << qMakePair(open, path); };

    // A working copy left behind by an earlier run is replaced.
    const QString demo = programFolder() + QStringLiteral("/DEMO.MDB");
    {
        // This text is no database, so the open below can succeed only if the file has been
        // replaced.
        QFile stale(demo);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("left behind");
    }

    ASSERT_TRUE(services::OpenDemoFromMenu(workspace(), hooks));
    Session& s = session();
    EXPECT_TRUE(s.gDemoOpen);
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, demo);
    EXPECT_EQ(s.gDBName, QStringLiteral("DEMO"));
    EXPECT_EQ(welcomed, 1);
    EXPECT_EQ(swimmerChoices, 1);
    EXPECT_EQ(menus, (QList<QPair<bool, bool>>{{true, true}}));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Database 'DEMO' has been opened."));
    EXPECT_EQ(script().last().title, QStringLiteral("Database Opened"));
    EXPECT_EQ(script().last().style, mb::OKOnly);

    // Again while it is open: the message and nothing else.
    script().clear();
    // The result is false here because nothing was done; the counter below shows that the welcome
    // did not come a second time.
    EXPECT_FALSE(services::OpenDemoFromMenu(workspace(), hooks));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Demo Database is already opened.")});
    EXPECT_EQ(welcomed, 1);

    // A change, then leaving it: while the copy is still current nothing is thrown away.
    s.gDB->execute(QStringLiteral("DELETE FROM ATHLETE WHERE Sex = 'M'"));
    script().clear();
    // The demo is still the session's current database, so leaving is refused and both the flag
    // and the file stay.
    EXPECT_FALSE(services::LeaveDemoDatabase(session()));
    EXPECT_TRUE(s.gDemoOpen);
    EXPECT_TRUE(QFile::exists(demo));
    EXPECT_EQ(texts(), QStringList());

    // Once another database is open (or all are closed at exit) the copy goes.
    openNew(QStringLiteral("Other.mdb"));
    // The switch has to come first: now that the session points to another file, the copy can be
    // deleted and the flag cleared.
    EXPECT_TRUE(services::LeaveDemoDatabase(session()));
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Changes to the KVR-E Demo Database have not beed saved.")});
    EXPECT_EQ(script().last().style, mb::OKOnly);
    EXPECT_FALSE(s.gDemoOpen);
    EXPECT_FALSE(QFile::exists(demo));

    // Back again: the change is gone.
    ASSERT_TRUE(services::OpenDemoFromMenu(workspace(), hooks));
    // The deletion had removed the male swimmers, so a count of 3 shows that this copy was made
    // from the template again.
    EXPECT_EQ(count(*s.gDB, QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), 3);

    // Exit: the database closed first, then the copy goes with the message.
    kvrtest::closeUserDatabase(session());
    script().clear();
    EXPECT_TRUE(services::LeaveDemoDatabase(session()));
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Changes to the KVR-E Demo Database have not beed saved.")});
    EXPECT_FALSE(QFile::exists(demo));
}

// The files kept under the demo's name (workout notes, report users chosen) go with each fresh copy;
// those of another database stay.
TEST_F(SampleDatabaseTest, AFreshDemoCopyStartsWithoutTheFilesOfTheLastVisit) {
    // The content does not matter, since the checks below only ask whether a file exists.
    const auto write = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write("1\r\n");
    };
    // Asks for the path of one selection file and keeps just its folder. The answer follows the
    // database that is open at the moment of the call, so it has to be called after the open it is
    // meant for.
    const auto folderOfOpen = [this] {
        return QFileInfo(basDKUtil::GroupSelectionPath(session(), 5, QStringLiteral("Logbook"))).absolutePath();
    };
    openNew(QStringLiteral("Other.mdb"));
    // Worked out while Other.mdb is open, because the folder is asked for the current database.
    const QStringList others = {folderOfOpen() + QStringLiteral("/Other-DK-GroupSelLogbook.txt"),
                                folderOfOpen() + QStringLiteral("/Other-DKNotes.txt")};
    for (const QString& file : others) write(file);

    ASSERT_TRUE(services::OpenDemoFromMenu(workspace()));
    const QString folder = folderOfOpen();
    const QStringList demoFiles = {QStringLiteral("DEMO-DK-GroupSelLogbook.txt"),
                                   QStringLiteral("DEMO-DK-SubgroupSelLogbook.txt"),
                                   QStringLiteral("DEMO-DKNotes.txt"),
                                   QStringLiteral("DEMO-DKNotesOld.txt"),
                                   QStringLiteral("DEMO-DKmodelNotes.txt"),
                                   QStringLiteral("DEMO-DKmodelNotesOld.txt")};
    for (const QString& name : demoFiles) write(folder + QLatin1Char('/') + name);
    // Makes the demo no longer current, which LeaveDemoDatabase requires before it gives up the
    // copy.
    openNew(QStringLiteral("Third.mdb"));
    EXPECT_TRUE(services::LeaveDemoDatabase(session()));

    ASSERT_TRUE(services::OpenDemoFromMenu(workspace()));
    // Checked after the second open, because it is the fresh copy that must start without these
    // files.
    for (const QString& name : demoFiles) EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& file : others) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// The build of the template fails on this script, so there is nothing to copy. The user gets one
// message and keeps the database that was open, under the same path and still connected.
TEST_F(SampleDatabaseTest, WithoutATemplateThatCanBeBuiltNothingChanges) {
    const QString mine = openNew(QStringLiteral("Mine.mdb"));
    installScript(QStringLiteral("[NOSUCHTABLE]\nA\n1\n"));
    bool welcomed = false;
    services::DemoHooks hooks;
    hooks.showWelcome = [&] { welcomed = true; };

    EXPECT_TRUE(services::OpenDemoFromMenu(workspace(), hooks)); // the menu's follow-up still runs
    EXPECT_EQ(texts(), QStringList{QStringLiteral("No Demo File available")});
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
    EXPECT_FALSE(session().gDemoOpen);
    EXPECT_FALSE(welcomed);
    EXPECT_EQ(session().gDBPath, mine);
    EXPECT_TRUE(session().gDB && session().gDB->isOpen());
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/DEMO.MDB")));
}

// Here the template and its copy are made as usual and only the open fails, which is a later point
// of failure than in the test before.
TEST_F(SampleDatabaseTest, ACopyThatCannotBeOpenedLeavesTheCurrentDatabaseCurrent) {
    const QString mine = openNew(QStringLiteral("Mine.mdb"));
    services::DemoHooks hooks;
    // The start-up window's open fails.
    hooks.openDatabase = [](const QString&) { return false; };
    bool welcomed = false;
    hooks.showWelcome = [&] { welcomed = true; };
    QList<QPair<bool, bool>> menus;
    hooks.enableMenus = [&](bool open, bool path) { menus << qMakePair(open, path); };

    EXPECT_TRUE(services::OpenDemoFromMenu(workspace(), hooks));
    EXPECT_FALSE(session().gDemoOpen);
    EXPECT_FALSE(welcomed);
    EXPECT_EQ(session().gDBPath, mine);
    // The menus are still set, once and with both switched on, because the user's own database
    // remains open.
    EXPECT_EQ(menus, (QList<QPair<bool, bool>>{{true, true}}));
    // A copy that could not be opened is removed again and does not wait for the next visit.
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/DEMO.MDB")));
}

} // namespace
