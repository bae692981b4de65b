/*
 * Runs the entries and results exports against a small database and checks what they leave behind:
 * records, archives, messages and work files. The fixture creates a team and two swimmers, and the
 * tests add meets, events and swims before they call ExportEntries or ExportResults. An outcome
 * returns the record lines, the row count and the archive path, which are compared by column
 * position. Message boxes go through script(), where a test queues the answer before the call and
 * reads the messages afterwards. Further tests call the helpers for file names, disk space, entry
 * times and window ranks directly.
 */
#include "../../results/ResultsTestSupport.h"

#include "core/interchange/export/ExportPackage.h"
#include "core/interchange/export/ExportRuns.h"
#include "core/interchange/import/CheckValues.h"
#include "core/results/WindowRank.h"
#include "platform/archive/ZipReader.h"
#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvr;
using namespace kvr::basExp;
using kvrtest::script;

namespace {

// The names are sorted, so the tests do not depend on the order in which files were put into the
// archive.
QStringList entryNames(const QString& archivePath) {
    archive::ZipReader reader(archivePath);
    reader.open();
    QStringList names;
    for (const archive::ArchiveEntry& e : reader.entries()) names << e.name;
    names.sort();
    return names;
}

// Unpacks one file of the archive into the folder and returns its bytes, so line ends can be
// checked too.
QByteArray member(const QString& archivePath, const QString& name, const QString& folder) {
    archive::ZipReader reader(archivePath);
    reader.open();
    reader.extract(folder, {name});
    QFile f(QDir(folder).filePath(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Takes columns counted from 1 with both ends included, as record layouts give them: cols(line,
// 12, 13) is mid(11, 2). A line that is too short gives a shorter text, and the comparison fails.
QString cols(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

// The slash in the team code is there on purpose: it cannot stand in a file name, so the archives
// of these tests must be called ABC and not AB/C.
class ExportRunsTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        addRow(QStringLiteral("TEAM"), {{"TCode", "AB/C"}, {"TName", "AQUA BEARS"}});
        mary = addRow(QStringLiteral("ATHLETE"),
                      {{"Last", "Smith"}, {"First", "Mary"}, {"Sex", "F"}, {"Birth", QDate(1990, 5, 14)}, {"Age", 13}},
                      QStringLiteral("Athlete"));
        ann = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Ann"}, {"Sex", "F"}, {"Age", 10}},
                     QStringLiteral("Athlete"));
        // The conversion values are fixed for the whole fixture. EntryTimeFromTheBestTimes needs
        // them to turn a long-course time into a yards time.
        session().gConvert = {1.11, 0.8, 0.6, 1, 0.7, 0.8, 0, 0.875, 1.006, 2, 0};
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
    }
    // A swim of mary in a meet event of its own.
    qint32 swimIn(qint32 meet, qint32 score, const QString& course = QStringLiteral("Y"), int rank = 0,
                  const QString& round = QStringLiteral("F")) {
        resultstest::Swim swim;
        swim.athlete = mary;
        swim.score = score;
        swim.meet = meet;
        swim.course = course;
        swim.rank = rank;
        swim.round = round;
        // The number is raised before use, so the first event is 1 and two swims made by this
        // helper do not share an event.
        swim.mtEvent = addEvent(QStringLiteral("MTEVENT"), meet, ++m_event, QVariant());
        return addResult(swim);
    }
    qint32 mary = 0, ann = 0;
    QString folder;

private:
    // The last event number given out by swimIn; a new fixture starts again at 0.
    int m_event = 0;
};

// The lowest free number from 001 to 999 is taken, not the one after the highest. With 002 in
// place the answer is still 001, and with 001 and 002 in place it is 003.
TEST_F(ExportRunsTest, FileNamesFillGapsAndAskWhenAllAreUsed) {
    EXPECT_EQ(GetFileName(folder, QStringLiteral("ABC-Entries"), QStringLiteral(".ZIP")),
              folder + QStringLiteral("/ABC-Entries001.ZIP"));
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement. The name is then taken. The call below also shows that a slash at the end of
    // the folder is not doubled.
    QFile(folder + QStringLiteral("/ABC-Entries002.ZIP")).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetFileName(folder + QLatin1Char('/'), QStringLiteral("ABC-Entries"), QStringLiteral(".ZIP")),
              folder + QStringLiteral("/ABC-Entries001.ZIP"));
    QFile(folder + QStringLiteral("/ABC-Entries001.ZIP")).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetFileName(folder, QStringLiteral("ABC-Entries"), QStringLiteral(".ZIP")),
              folder + QStringLiteral("/ABC-Entries003.ZIP"));
    // The number is padded to three digits, giving X003.ZIP to X999.ZIP; the two lines after the
    // loop add 001 and 002, so no gap is left.
    for (int n = 3; n <= 999; ++n)
        QFile(folder + QStringLiteral("/X%1.ZIP").arg(n, 3, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("/X001.ZIP")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("/X002.ZIP")).open(QIODevice::WriteOnly);
    // The answer has to be queued before the call, because the question is asked inside
    // GetFileName. No gives an empty name, which callers have to take as a cancelled export.
    script().answer(MsgResult::No);
    EXPECT_EQ(GetFileName(folder, QStringLiteral("X"), QStringLiteral(".ZIP")), QString());
    EXPECT_EQ(script().last().text, QStringLiteral("All 999 file names have been used.\r\nDo you wish to overwrite "
                                                   "the first one, ") + folder + QStringLiteral("/X001.ZIP?"));
    EXPECT_EQ(script().last().title, QStringLiteral("Overwrite?"));
    // Yes returns the first name again; the file of that name is still there at this point.
    script().answer(MsgResult::Yes);
    EXPECT_EQ(GetFileName(folder, QStringLiteral("X"), QStringLiteral(".ZIP")), folder + QStringLiteral("/X001.ZIP"));
}

// Tests the rule with plain numbers, so no real disk is needed.
TEST(ExportPackage, SpaceRule) {
    EXPECT_TRUE(EnoughSpaceForArchive(10240, 111 * 1024));
    // For 10240 bytes of files, 110 KB (112640 bytes) is refused and 111 KB (113664 bytes)
    // accepted. The limit lies between them, far above the size of the files themselves.
    EXPECT_FALSE(EnoughSpaceForArchive(10240, 110 * 1024));
    // Far beyond a 32-bit count of bytes.
    EXPECT_TRUE(EnoughSpaceForArchive(10240, qint64(8) * 1024 * 1024 * 1024 * 1024));
}

TEST_F(ExportRunsTest, TeamChecksAndStem) {
    // The code is still there and the name alone is removed, which is enough for LoadTeamInfo to
    // return false and show both messages.
    userDb().execute(QStringLiteral("UPDATE TEAM SET TName = NULL"));
    ExportTeam team;
    EXPECT_FALSE(LoadTeamInfo(userDb(), team));
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("Both Team Name and Team Codes are required."),
                           QStringLiteral("You need to go to the Setup Menu on the main KVR-E menu and enter your Team "
                                          "information.")}));
    // The slash is dropped, so AB/C becomes ABC. While LSC is empty its part is left out together
    // with its hyphen; once it is set, it stands between the code and the kind of export.
    team.TCode = QStringLiteral("AB/C");
    EXPECT_EQ(ArchiveStem(team, QStringLiteral("Entries")), QStringLiteral("ABC-Entries"));
    team.LSC = QStringLiteral("XY");
    EXPECT_EQ(ArchiveStem(team, QStringLiteral("Proof")), QStringLiteral("ABC-XY-Proof"));
}

TEST_F(ExportRunsTest, EntriesExport) {
    const qint32 meet = addMeet(QStringLiteral("CITY"), QDate(2004, 6, 5), QString(), QStringLiteral("Y"));
    const qint32 relay = addEvent(QStringLiteral("MTEVENTE"), meet, 1, QVariant(), 200, 1, QStringLiteral("R"));
    const qint32 free = addEvent(QStringLiteral("MTEVENTE"), meet, 3, QVariant(), 100, 1);
    const qint32 back = addEvent(QStringLiteral("MTEVENTE"), meet, 4, QStringLiteral("A"), 100, 2);
    // Four entries are stored, but two are expected in the files: the relay entry (R) and the
    // entry of kind O give no D0 record.
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", mary}, {"I_R", "R"}, {"MtEvent", relay}});
    addRow(QStringLiteral("ENTRY"),
           {{"Meet", meet}, {"Athlete", mary}, {"I_R", "I"}, {"MtEvent", free}, {"Score", 7250}, {"Course", "S"}});
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", ann}, {"I_R", "I"}, {"MtEvent", back}, {"Misc", "N"}});
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", ann}, {"I_R", "O"}, {"MtEvent", free}});

    EntriesExportSettings s;
    s.meet = meet;
    s.folder = folder;
    // The export date is fixed, so the records do not depend on the day the test runs.
    s.today = QDate(2004, 3, 3);
    const ExportOutcome out = ExportEntries(userDb(), session(), s);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.archivePath, folder + QStringLiteral("/ABC-Entries001.ZIP"));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Entries exported to ") + out.archivePath);
    EXPECT_EQ(entryNames(out.archivePath), QStringList({QStringLiteral("CFILE01.PX2"), QStringLiteral("HFILE001.OV3")}));

    QStringList codes;
    // The first two characters of a record are its type. Listing them checks the order and number
    // of records without comparing whole lines.
    for (const QString& l : out.files.px2) codes << l.left(2);
    EXPECT_EQ(codes, QStringList({"A0", "B1", "C1", "D0", "D0", "Z0"}));
    codes.clear();
    for (const QString& l : out.files.ov3) codes << l.left(2);
    EXPECT_EQ(codes, QStringList({"A1", "B1", "B2", "C1", "C2", "C3", "D1", "E1", "D1", "E1"}));
    EXPECT_EQ(cols(out.files.px2.last(), 12, 13), QStringLiteral("20"));
    // The closing record holds the totals in fixed-width fields. Columns 58 to 63 count the D0
    // records and 64 to 69 the swimmers, here 2 and 2.
    EXPECT_EQ(cols(out.files.px2.last(), 44, 86), QStringLiteral("  1  1   1   1     2     2    0     0     0"));
    // The entry's 7250 hundredths are 72.50 seconds, written as 1:12.50 right-justified in eight
    // columns, followed by the course S of the entry.
    EXPECT_EQ(cols(out.files.px2[3], 89, 97), QStringLiteral(" 1:12.50S"));
    // Ann's entry has no score and she has no swims to take a time from, so NT fills the same nine
    // columns and the fields after it keep their place.
    EXPECT_EQ(cols(out.files.px2[4], 89, 97), QStringLiteral("     NT  "));
    // The meet date is written as month, day and year: June 5, 2004 becomes 06052004.
    EXPECT_EQ(cols(out.files.ov3[1], 101, 108), QStringLiteral("06052004"));

    // The archive holds the records byte for byte: 162 bytes each with CR LF.
    const QByteArray px2 = member(out.archivePath, QStringLiteral("CFILE01.PX2"), path(QStringLiteral("x")));
    // Six records of 160 characters plus CR LF make 972 bytes. The exact size also shows that
    // nothing follows the last record.
    ASSERT_EQ(px2.size(), 6 * 162);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(px2.mid(n * 162 + 160, 2), QByteArray("\r\n"));
        EXPECT_EQ(QString::fromLatin1(px2.mid(n * 162, 160)), out.files.px2[n]);
    }
    const QByteArray ov3 = member(out.archivePath, QStringLiteral("HFILE001.OV3"), path(QStringLiteral("x")));
    // OV3 records are shorter: ten of them at 132 bytes, line end included.
    EXPECT_EQ(ov3.size(), 10 * 132);

    // Again: the next number; the work files stay in the program folder.
    script().clear();
    EXPECT_EQ(ExportEntries(userDb(), session(), s).archivePath, folder + QStringLiteral("/ABC-Entries002.ZIP"));
    // After two exports the work file still has the size of one, so the second run replaced its
    // content and did not append to it.
    EXPECT_EQ(QFileInfo(QDir(AppPaths::programFolder()).filePath(QStringLiteral("CFILE01.PX2"))).size(), 6 * 162);
}

// Mary has one swim, 1:00.00 in long course, and the entry is for a yards meet. The time for the
// entry must come from that swim, either converted or as swum.
TEST_F(ExportRunsTest, EntryTimeFromTheBestTimes) {
    const qint32 meet = addMeet(QStringLiteral("CITY"), QDate(2004, 6, 5), QString(), QStringLiteral("Y"));
    const qint32 old = addMeet(QStringLiteral("LONG"), QDate(2003, 6, 5), QString(), QStringLiteral("L"));
    resultstest::Swim swim;
    swim.athlete = mary;
    swim.course = QStringLiteral("L");
    swim.score = 6000;
    swim.meet = old;
    swim.rank = 1;
    addResult(swim);
    // The row is filled by hand with the fields needed for the search and has no time of its own.
    EntryRow e;
    e.Athlete = mary;
    e.Stroke = 1;
    e.Distance = 100;
    e.meet.Course = QStringLiteral("Y");
    e.meet.Meet = meet;
    QString text;
    const EntryTime converted = ChooseEntryTime(userDb(), session(), e, false, {}, false, text);
    // Score and Course still describe the swim as it was swum; the converted time is returned
    // beside them in CvtScore.
    EXPECT_EQ(converted.Score, 6000);
    EXPECT_EQ(converted.Course, QStringLiteral("L"));
    ASSERT_GT(converted.CvtScore, 0);
    EXPECT_EQ(text, basUtil::ScoreToTime(converted.CvtScore, true).rightJustified(8) + QLatin1Char('Y'));
    // With the last flag set the same swim is written unconverted, with its own course letter L.
    ChooseEntryTime(userDb(), session(), e, false, {}, true, text);
    EXPECT_EQ(text, QStringLiteral(" 1:00.00L"));
    // A meet of yards times only: no yards time, no entry time.
    e.meet.Course = QStringLiteral("YO");
    ChooseEntryTime(userDb(), session(), e, false, {}, true, text);
    EXPECT_EQ(text, QStringLiteral("     NT  "));
}

TEST_F(ExportRunsTest, ResultsExportOverTwoMeetsWithSplits) {
    const qint32 m1 = addMeet(QStringLiteral("FIRST"), QDate(2004, 6, 5));
    const qint32 m2 = addMeet(QStringLiteral("SECOND"), QDate(2004, 7, 5));
    const qint32 e1 = addEvent(QStringLiteral("MTEVENT"), m1, 3, QVariant());
    const qint32 e2 = addEvent(QStringLiteral("MTEVENT"), m2, 5, QVariant());
    // One Swim is reused for both results; fields not set again, such as stroke and distance, stay
    // the same, so the swims differ in meet, event and score.
    resultstest::Swim swim;
    swim.athlete = mary;
    swim.score = 6523;
    swim.meet = m1;
    swim.mtEvent = e1;
    const qint32 r1 = addResult(swim);
    swim.meet = m2;
    swim.mtEvent = e2;
    swim.score = 6400;
    addResult(swim);
    // Four splits, 1600 to 6400, are stored for the first result and none for the second. One G0
    // record is therefore expected, after the first swim.
    for (int i = 1; i <= 4; ++i) addRow(QStringLiteral("SPLITS"), {{"SplitID", r1}, {"SplitIndex", i}, {"Split", 1600 * i}});

    ResultsExportSettings s;
    s.athlete = mary;
    s.folder = folder;
    s.splits = true;
    const ExportOutcome out = ExportResults(userDb(), session(), s);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.rows, 2);
    EXPECT_EQ(script().messages().last(), QStringLiteral("2 Individual Results exported to ") + out.archivePath);
    EXPECT_EQ(out.archivePath, folder + QStringLiteral("/ABC-Results001.ZIP"));
    EXPECT_EQ(entryNames(out.archivePath), QStringList({QStringLiteral("CFILE01.PX2"), QStringLiteral("HFILE001.OV3")}));
    QStringList codes;
    for (const QString& l : out.files.px2) codes << l.left(2);
    // C1 appears once although there are two meets, and D3 follows the swimmer's first D0 but not
    // the second. A new meet adds its B1 and the swim.
    EXPECT_EQ(codes, QStringList({"A0", "B1", "C1", "D0", "D3", "G0", "B1", "D0", "Z0"}));
    codes.clear();
    for (const QString& l : out.files.ov3) codes << l.left(2);
    // The OV3 file works alike: the second meet repeats B1 and B2, but not the team line C1 or the
    // swimmer line D1.
    EXPECT_EQ(codes, QStringList({"A1", "B1", "B2", "C1", "D1", "E1", "E2", "B1", "B2", "E1", "E2"}));
    // A proof has 11 in these two columns, as BestTimesAndProofOfTime shows.
    EXPECT_EQ(cols(out.files.ov3[0], 3, 4), QStringLiteral("09"));
    // The text copy: one scrambled line per OV3 line; A1 with key position 0, the rows 1, 2, ...
    ASSERT_EQ(out.files.rvo.size(), out.files.ov3.size());
    EXPECT_EQ(out.files.rvo[0].left(1), QStringLiteral("0"));
    EXPECT_EQ(out.files.rvo[5].left(1), QStringLiteral("1"));
    EXPECT_EQ(out.files.rvo[9].left(1), QStringLiteral("2"));
    for (int i = 0; i < out.files.rvo.size(); ++i) {
        QString back;
        ASSERT_TRUE(interchange::UnscrambleRVOLine(out.files.rvo[i], back));
        // The text copy is in capitals, so the OV3 line is raised to capitals before the
        // comparison, which covers the first 128 columns.
        EXPECT_EQ(back.left(128), out.files.ov3[i].left(128).toUpper());
    }
    // Two meets, two D0 records, one swimmer and, in the last field, one split record. Swims and
    // swimmers are counted apart.
    EXPECT_EQ(cols(out.files.px2.last(), 44, 86), QStringLiteral("  2  2   1   1     2     1    0     0     1"));

    // With a meet set, the other meet's swim is left out. The first archive is still in the
    // folder, so this one gets number 002.
    s.meet = m2;
    const ExportOutcome one = ExportResults(userDb(), session(), s);
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.archivePath, folder + QStringLiteral("/ABC-Results002.ZIP"));
}

// Mary has a yards swim of 65.23 in 2004 and a long-course swim of 74.00 in 2006, each with rank 1
// in its course.
TEST_F(ExportRunsTest, BestTimesAndProofOfTime) {
    const qint32 m1 = addMeet(QStringLiteral("FIRST"), QDate(2004, 6, 5));
    const qint32 m2 = addMeet(QStringLiteral("SECOND"), QDate(2006, 7, 5), QString(), QStringLiteral("L"));
    swimIn(m1, 6523, QStringLiteral("Y"), 1);
    swimIn(m2, 7400, QStringLiteral("L"), 1);

    ResultsExportSettings s;
    s.athlete = mary;
    s.forBest = true;
    s.bestCourse = QStringLiteral("L");
    s.folder = folder;
    ExportOutcome best = ExportResults(userDb(), session(), s);
    ASSERT_TRUE(best.ok);
    EXPECT_EQ(best.rows, 1);
    // The best times may come from several meets, so the meet record carries a title with the
    // chosen course in place of a meet name.
    EXPECT_EQ(cols(best.files.px2[1], 12, 25), QStringLiteral("Best Times LCM"));
    EXPECT_EQ(cols(best.files.ov3[1], 3, 16), QStringLiteral("Best Times LCM"));
    EXPECT_EQ(best.archivePath, folder + QStringLiteral("/ABC-Best001.ZIP"));

    // forBest stays set: a proof is a best-times export with a different content. It packs the OV3
    // file alone.
    s.forProof = true;
    ExportOutcome proof = ExportResults(userDb(), session(), s);
    ASSERT_TRUE(proof.ok);
    EXPECT_EQ(entryNames(proof.archivePath), QStringList({QStringLiteral("HFILE001.OV3")}));
    EXPECT_EQ(cols(proof.files.ov3[0], 3, 4), QStringLiteral("11"));
    QStringList codes;
    for (const QString& l : proof.files.ov3) codes << l.left(2);
    EXPECT_EQ(codes, QStringList({"A1", "B1", "B2", "C1", "D1", "E1", "E3"}));
    // E3 holds three fields of nine columns, a time with its course letter: long course 74.00L,
    // short-course metres with a blank time before the S, and yards 65.23Y. A course without a
    // swim keeps its place.
    EXPECT_EQ(cols(proof.files.ov3.last(), 3, 29), QStringLiteral("   74.00L        S   65.23Y"));

    // Since a date: ranked in the window, any year later than any fixed bound.
    s.useSince = true;
    // The window starts in 2005, so the swim of 2004 falls out and the one of 2006 remains.
    s.since = QDate(2005, 1, 1);
    s.forProof = false;
    ExportOutcome since = ExportResults(userDb(), session(), s);
    ASSERT_TRUE(since.ok);
    EXPECT_EQ(since.rows, 1);
    s.since = QDate(2030, 1, 1);
    script().clear();
    EXPECT_FALSE(ExportResults(userDb(), session(), s).ok);
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("No results to export.")}));
    // The work files of the last export stay in the program folder, emptied by this one.
    for (const char* name : {"CFILE01.PX2", "HFILE001.OV3", "KVRE_001.TXT"}) {
        const QFileInfo work(QDir(AppPaths::programFolder()).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(work.isFile()) << name;
        // The files exist but are empty: an export without results clears the records of the one
        // before, so old records cannot be taken for new ones.
        EXPECT_EQ(work.size(), 0) << name;
    }
}

TEST_F(ExportRunsTest, FailuresReportNoSuccess) {
    const qint32 m1 = addMeet(QStringLiteral("FIRST"), QDate(2004, 6, 5));
    swimIn(m1, 6523);
    ResultsExportSettings s;
    s.athlete = mary;
    s.folder = folder;
    // Replaces the measured disk space by 50 KB, less than the archive rule asks for.
    s.freeBytesOverride = 50 * 1024;
    EXPECT_FALSE(ExportResults(userDb(), session(), s).ok);
    EXPECT_EQ(script().messages().last(), QStringLiteral("Can not create ZIP file.  Not Enough disk space on: ") + folder);
    // The folder must stay empty after the refusal, without even a partly written archive.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    script().clear();
    s.freeBytesOverride = -1;
    // This folder is not created, so the export must stop with one message that names it.
    s.folder = path(QStringLiteral("missing"));
    EXPECT_FALSE(ExportResults(userDb(), session(), s).ok);
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Failed to access ") + s.folder + QLatin1Char('.')}));

    // All numbers used and no overwrite: nothing written, no success message.
    script().clear();
    s.folder = folder;
    // Takes the 999 result names, so the export has to ask, and No is queued as the answer.
    for (int n = 1; n <= 999; ++n)
        QFile(folder + QStringLiteral("/ABC-Results%1.ZIP").arg(n, 3, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    script().answer(MsgResult::No);
    EXPECT_FALSE(ExportResults(userDb(), session(), s).ok);
    // The one message is the overwrite question; a second would be a success or an error that did
    // not happen.
    EXPECT_EQ(script().messages().size(), 1);

    // The work archive cannot be made (a folder holds its name): the zip component's error code in
    // words, and no archive.
    script().clear();
    const QString work = path(QStringLiteral("work"));
    // A folder with the name of the work archive stops a file of that name from being created,
    // which forces the error without touching disk rights.
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/TEMPZIP.ZIP")));
    QFile file(path(QStringLiteral("HFILE001.OV3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("line\r\n") > 0);
    file.close();
    const QString target = path(QStringLiteral("Proof001.ZIP"));
    // The message names the target the user asked for, not the work archive that failed.
    EXPECT_FALSE(ZipExportFiles(target, {QString(), file.fileName()}, work));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("There was an error creating the Zip file: ") + target +
                                                QStringLiteral(".  Error: The archive could not be created.")}));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ExportRunsTest, EntriesOfAMissingSwimmerAreNotCounted) {
    const qint32 meet = addMeet(QStringLiteral("CITY"), QDate(2004, 6, 5));
    const qint32 free = addEvent(QStringLiteral("MTEVENTE"), meet, 3, QVariant());
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", mary}, {"I_R", "I"}, {"MtEvent", free}});
    // An entry of a swimmer deleted long ago, as an old file may hold it: written past the program,
    // which would refuse it, before the file is opened again.
    const QString file = userDb().path();
    // The path was read above because userDb() cannot be used once the database is closed.
    kvrtest::closeUserDatabase(session());
    {
        // The inner block closes the second connection and releases it before the program opens
        // the file again.
        std::shared_ptr<db::Database> raw = db::Database::open(file);
        // Swimmer 999 does not exist in this database, so the entry has no athlete to export.
        raw->execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, I_R, MtEvent) VALUES (?, 999, 'I', ?)"),
                     {meet, free});
        raw->close();
    }
    ASSERT_TRUE(workspace().openDatabase(file));
    EntriesExportSettings s;
    s.meet = meet;
    s.folder = folder;
    const ExportOutcome out = ExportEntries(userDb(), session(), s);
    ASSERT_TRUE(out.ok);
    // The export still succeeds: the entry without a swimmer is reported and skipped, and Mary's
    // is written.
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(script().messages().first(), QStringLiteral("no athlete found"));
    // Both totals stay at 1, the D0 records as well as the swimmers, so the closing record agrees
    // with what was written.
    EXPECT_EQ(cols(out.files.px2.last(), 58, 69), QStringLiteral("     1     1"));
}

TEST_F(ExportRunsTest, WindowRankCoversOnlyTheWindow) {
    const qint32 m1 = addMeet(QStringLiteral("FIRST"), QDate(2004, 6, 5));
    const qint32 m2 = addMeet(QStringLiteral("SECOND"), QDate(2006, 7, 5));
    resultstest::Swim swim;
    swim.athlete = mary;
    swim.score = 6000;
    swim.meet = m1;
    const qint32 early = addResult(swim);
    // The swim object is changed step by step: the prelim below keeps the second meet set here, so
    // two of the three swims lie in the window.
    swim.meet = m2;
    swim.score = 6500;
    const qint32 later = addResult(swim);
    swim.score = 6400;
    swim.round = QStringLiteral("P");
    const qint32 prelim = addResult(swim);
    results::WindowRankSettings w;
    w.since = QDate(2005, 1, 1);
    results::AddTRank(userDb(), w);
    // Reads the stored rank from the table at each call, because AddTRank writes to the rows and
    // the test calls it twice.
    auto trank = [&](qint32 r) { return field(QStringLiteral("RESULT"), QStringLiteral("Result"), r, QStringLiteral("TRank")).toInt(); };
    // The 60.00 of 2004 is the fastest of the three but lies before the window, so it has rank 0
    // and takes no place from the others: 64.00 becomes 1 and 65.00 becomes 2.
    EXPECT_EQ(trank(early), 0);
    EXPECT_EQ(trank(prelim), 1);
    EXPECT_EQ(trank(later), 2);
    w.round = QStringLiteral("F");
    // A second run over the same rows with finals alone. The prelim's old rank 1 has to be cleared
    // to 0, and the final moves up from 2 to 1.
    results::AddTRank(userDb(), w);
    EXPECT_EQ(trank(prelim), 0);
    EXPECT_EQ(trank(later), 1);
}

} // namespace
