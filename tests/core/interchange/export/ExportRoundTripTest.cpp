/*
 * Sends swims out through the export and back in through the import, then compares the two
 * databases as sorted lines of text. ExportRoundTripTest takes one swimmer of the sample database
 * and feeds the exported lines straight to the import, without opening the archive.
 * FamilyRoundTripTest builds its own swims, unpacks the archive and imports its files into new
 * databases. An import follows a fixed order: read the lines, BeginImportFile, accept the header,
 * check the content, then import, with the shared ImportState carrying what one step leaves for
 * the next.
 */
#include "../../results/ResultsTestSupport.h"
#include "support/SessionDatabase.h"
#include "../import/ImportTestSupport.h"

#include "core/interchange/export/ExportRuns.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/services/SampleDatabase.h"
#include "core/schema/UserTables.h"
#include "core/interchange/import/ImportStore.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::import;

namespace {

// A swimmer's individual swims as text, meet by name and date, in a fixed order.
// nameWidth: the meet names compared (the PX2 meet record carries 30 characters of the name).
QStringList swimsOf(db::Database& database, qint32 athlete, int nameWidth = 45) {
    QStringList out;
    // The inner joins drop a result whose meet or event cannot be found, so a swim that came back
    // with a broken link shows up as a missing line. No database keys are selected, because the
    // same swim has different keys in the two databases.
    db::RowSet r = database.openRowSet(
        QStringLiteral("SELECT MEET.MName, MEET.Start, RESULT.Distance, RESULT.Stroke, RESULT.F_P, RESULT.Score, "
                       "COALESCE(RESULT.NT, 0), RESULT.Course, RESULT.Place, "
                       "(SELECT COUNT(*) FROM SPLITS WHERE SplitID = RESULT.Result) FROM RESULT INNER JOIN MEET ON "
                       "RESULT.Meet = MEET.Meet INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent "
                       "WHERE RESULT.I_R = 'I' AND RESULT.Athlete = ?"),
        {athlete});
    for (; !r.eof(); r.moveNext()) {
        QStringList v;
        // Trimming comes after the cut: a name whose 30th character is a space would otherwise
        // keep a trailing blank on one side and differ.
        v << r.value(0).toString().left(nameWidth).trimmed();
        // Columns 1 to 9 follow the name; the ninth is the number of splits, so it ends the line.
        // The OV3 test relies on that position.
        for (int i = 1; i < 10; ++i) v << r.value(i).toString().trimmed();
        out << v.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, and the two databases may return their rows in different orders.
    // Sorting the finished lines makes the lists comparable.
    out.sort();
    return out;
}

// Holds two databases: demo is the source of the export and userDb() the target of the import. The
// swimmer has a key in each, source in the demo database and swimmer.Athlete in the user database,
// and the two must not be mixed up.
class ExportRoundTripTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        const QString demoPath = path(QStringLiteral("demo.mdb"));
        ASSERT_TRUE(services::BuildSampleDatabase(demoPath));
        demo = db::Database::open(demoPath);
        // The export needs both a team code and a team name. A missing team is inserted, and blank
        // fields of an existing one are filled while values already there are kept.
        if (demo->scalar(QStringLiteral("SELECT COUNT(*) FROM TEAM")).toInt() == 0)
            demo->execute(QStringLiteral("INSERT INTO TEAM (TCode, TName) VALUES ('DEMO', 'DEMO TEAM')"));
        else
            demo->execute(QStringLiteral("UPDATE TEAM SET TCode = COALESCE(NULLIF(TRIM(TCode), ''), 'DEMO'), "
                                         "TName = COALESCE(NULLIF(TRIM(TName), ''), 'DEMO TEAM')"));
        // Takes the lowest athlete key that has at least one individual result, so that the
        // comparison has something to compare.
        db::RowSet r = demo->openRowSet(QStringLiteral(
            "SELECT Athlete, First, Last, Sex FROM ATHLETE WHERE Athlete IN (SELECT Athlete FROM RESULT WHERE I_R = "
            "'I') ORDER BY Athlete"));
        ASSERT_FALSE(r.eof());
        // The key is valid in the demo database; exportResults and the expected lists use it.
        source = r.value(0).toInt();
        swimmer.First = r.value(1).toString().trimmed().toUpper();
        swimmer.Last = r.value(2).toString().trimmed().toUpper();
        swimmer.Sex = r.value(3).toString().trimmed().toUpper();
        // The user database gets the same person under a key of its own. The names go in as the
        // sample holds them, while the CurrentSwimmer handed to the import has them trimmed and in
        // capitals.
        swimmer.Athlete = addRow(QStringLiteral("ATHLETE"),
                                 {{"First", r.value(1)}, {"Last", r.value(2)}, {"Sex", r.value(3)}},
                                 QStringLiteral("Athlete"));
        // swimsOf lists individual swims, not relay lead-offs, so lead-offs stay switched off here
        // to keep the exported row count equal to the number of lines.
        demoSession.gUseLeadOff = false;
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
    }

    basExp::ExportOutcome exportResults() {
        basExp::ResultsExportSettings s;
        s.athlete = source;
        s.folder = folder;
        s.splits = true;
        return basExp::ExportResults(*demo, demoSession, s);
    }

    std::shared_ptr<db::Database> demo;
    Session demoSession;
    qint32 source = 0;
    CurrentSwimmer swimmer;
    QString folder;
    ImportState state;
    importtest::RecordingWindow window;
};


TEST_F(ExportRoundTripTest, ResultsComeBackThroughThePX2File) {
    const basExp::ExportOutcome out = exportResults();
    ASSERT_TRUE(out.ok);
    // Both sides are cut to 30 characters, here and in the last comparison; a longer name in the
    // demo database would otherwise fail against the shorter one read back from PX2.
    const QStringList expected = swimsOf(*demo, source, 30);
    ASSERT_FALSE(expected.isEmpty());
    // Ties the count the export reports to the swims really in the database, before the import can
    // hide a difference.
    EXPECT_EQ(out.rows, expected.size());

    // The export returns its records as separate lines. They are joined with CR LF here, so the
    // import reads them in the form a real file has.
    const LineRead read = readImportData(importtest::crlf(out.files.px2), FileKind::PX2);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    // No family is given: the import works for the one current swimmer. The file name is passed as
    // text and nothing is opened under it.
    BeginImportFile(state, swimmer, false, {}, QStringLiteral("CFILE01.PX2"));
    ASSERT_TRUE(AcceptSdifHeader(state, read.lines, true, false));
    ASSERT_TRUE(SDIFCheck(state, read.lines, false, window));
    ImportOptions options;
    // Splits are an import option and have to be asked for; without them the split counts at the
    // end of the compared lines would not match.
    options.importSplits = true;
    const ImportOutcome outcome = SDIFImport(state, read.lines, userDb(), session(), window, options);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(swimsOf(userDb(), swimmer.Athlete, 30), expected);
}

TEST_F(ExportRoundTripTest, ResultsComeBackThroughTheOV3FileAndItsTextCopy) {
    const basExp::ExportOutcome out = exportResults();
    ASSERT_TRUE(out.ok);
    // The OV3 file carries no splits; a swim with a status and no time comes back as its status.
    QStringList expected;
    // Replaces the split count after the last bar by 0 and leaves the rest alone: a line ending in
    // "|F|5310|0|Y|2|4" is expected back as "|F|5310|0|Y|2|0".
    for (const QString& s : swimsOf(*demo, source))
        expected << s.left(s.lastIndexOf(QLatin1Char('|'))) + QStringLiteral("|0");
    ASSERT_FALSE(expected.isEmpty());

    // The two forms go through the same steps and must give the same swims; they differ in the
    // file kind, which tells the reader how to take the lines, and in the file name.
    for (const auto& [lines, kind] : {std::pair{out.files.ov3, FileKind::OV3}, std::pair{out.files.rvo, FileKind::RVOText}}) {
        // Without this the second pass would find the swims of the first still in the table, and
        // the comparison would pass even if the text copy brought nothing.
        userDb().execute(QStringLiteral("DELETE FROM RESULT"));
        const LineRead read = readImportData(importtest::crlf(lines), kind);
        ASSERT_TRUE(read.ok()) << read.problem.toStdString();
        // The state is shared by both passes, so it has to be started again for the new file
        // before the header is checked.
        BeginImportFile(state, swimmer, false, {}, kind == FileKind::OV3 ? QStringLiteral("HFILE001.OV3")
                                                                         : QStringLiteral("KVRE_001.TXT"));
        ASSERT_TRUE(CheckOV3Header(state, read.lines.first(), false));
        ASSERT_TRUE(OV3AthleteCheck(state, read.lines, userDb(), window, {}));
        const ImportOutcome outcome = OV3Import(state, read.lines, userDb(), session(), window, {});
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        EXPECT_EQ(swimsOf(userDb(), swimmer.Athlete), expected);
    }
}

TEST_F(ExportRoundTripTest, EntriesFileIsCertifiedByTheImport) {
    // The meet comes from the list of meets that have entries, so the export has at least one
    // entry to write.
    const QList<basExp::MeetChoice> meets = basExp::GetMeetsWithEntries(*demo);
    ASSERT_FALSE(meets.isEmpty());
    basExp::EntriesExportSettings s;
    s.meet = meets.first().meet;
    s.folder = folder;
    const basExp::ExportOutcome out = basExp::ExportEntries(*demo, demoSession, s);
    ASSERT_TRUE(out.ok);
    const LineRead read = readImportData(importtest::crlf(out.files.px2), FileKind::PX2);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    BeginImportFile(state, swimmer, false, {}, QStringLiteral("CFILE01.PX2"));
    // The last argument is true for this entries file where the results tests pass false, and
    // SDIFCheck below gets true in the same way. The two calls have to agree on the kind of file.
    ASSERT_TRUE(AcceptSdifHeader(state, read.lines, true, true));
    EXPECT_TRUE(SDIFCheck(state, read.lines, true, window));
    // Nothing is imported in this test. The PX2 lines pass the header and the full check, while
    // for the OV3 lines the reading and the header line are tested.
    const LineRead ov3 = readImportData(importtest::crlf(out.files.ov3), FileKind::OV3);
    ASSERT_TRUE(ov3.ok()) << ov3.problem.toStdString();
    EXPECT_TRUE(CheckOV3Header(state, ov3.lines.first(), false));
}


// A family's own results going out through the program's export and back in through its import:
// three swimmers, two with names longer than the PX2 name field (one of 34 characters); a
// long-course meet whose name is longer than 30 characters and a meet of yards times only ("YO"); a
// diving result, a freestyle and a medley relay lead-off, two rounds of one event, splits with a
// missing intermediate split, and every status without a time: a no-show, a scratch, a swim not
// finished and two disqualifications.
class FamilyRoundTripTest : public resultstest::ResultsTest {
protected:
    // Creates the three swimmers, two meets and thirteen results that the test counts on: eleven
    // individual swims and two relay lead-offs. Adding or removing a swim here changes the numbers
    // expected in the test.
    void SetUp() override {
        ResultsTest::SetUp();
        addRow(QStringLiteral("TEAM"), {{"TCode", "NSC"}, {"TName", "NORTHSIDE SWIM CLUB"}});
        maxi = swimmer(userDb(), "Worthington-Smythe", "Maximilian", "M");
        mary = swimmer(userDb(), "Worthington-Smythe", "Mary", "F");
        // The name has 42 characters, and swims() compares it uncut, so a meet that came back with
        // a shortened name would fail.
        const qint32 summer = addMeet(QStringLiteral("NORTHSIDE SUMMER LONG COURSE CHAMPIONSHIPS"), QDate(2024, 6, 14),
                                      QString(), QStringLiteral("L"));
        const qint32 trials = addMeet(QStringLiteral("CITY TIME TRIALS"), QDate(2024, 7, 20), QString(),
                                      QStringLiteral("YO"));
        const qint32 free100 = event(summer, 3, 100, 1, "M");
        const qint32 free200 = event(summer, 7, 200, 1, "M");
        const qint32 diving = event(summer, 12, 9991, 6, "M");
        const qint32 relayLeg = event(trials, 20, 200, 1, "M", "R");
        const qint32 back100 = event(trials, 4, 100, 2, "F");
        const qint32 medleyRelay = event(trials, 21, 200, 5, "F", "R");
        // Times are in hundredths of a second: 6234 is 1:02.34. A split index counts lengths of
        // 25, so index 2 is the 50 and index 4 the 100, where the split equals the final time.
        splits(swim(maxi, summer, free100, "I", 100, 1, "F", "L", 6234, 3, 50), {{2, 2950}, {4, 6234}});
        // Indexes 2, 6 and 8 are given and 4 is left out: the split at 100 is missing and must
        // still be missing after the import, with the later ones at their own distances.
        splits(swim(maxi, summer, free200, "I", 200, 1, "P", "L", 13550, 5, 50), {{2, 3000}, {6, 9900}, {8, 13550}});
        // Same swimmer, meet and event as the line above; the round tells the two swims apart, so
        // both must come back.
        swim(maxi, summer, free200, "I", 200, 1, "F", "L", 13400, 2);
        // A diving result is stored with a negative score. The sign has to survive both file
        // formats.
        swim(maxi, summer, diving, "I", 9991, 6, "F", "L", -24550, 1);
        // A lead-off is a result of kind "L" whose distance is its own leg, 50, while the event it
        // points to is the whole relay of 200.
        swim(maxi, trials, relayLeg, "L", 50, 1, "F", "Y", 2950, 0);
        swim(mary, trials, back100, "I", 100, 2, "F", "Y", 7000, 2);
        swim(mary, trials, medleyRelay, "L", 50, 2, "F", "Y", 3482, 0); // a medley relay starts with backstroke
        // The statuses, each a swim of its own: 1 SCR, 2 NS, 3 DNF, 5 DQ.
        const qint32 free50 = event(summer, 1, 50, 1, "M");
        const qint32 im400 = event(summer, 9, 400, 5, "M");
        const qint32 fly100 = event(trials, 6, 100, 3, "F");
        // The score and place are 0 and the last argument carries the status. This row shares its
        // event with the 1:02.34 final above, so the round P keeps it from being taken for the
        // same swim.
        swim(maxi, summer, free100, "I", 100, 1, "P", "L", 0, 0, 0, 2);
        swim(maxi, summer, free50, "I", 50, 1, "F", "L", 0, 0, 0, 1);
        swim(maxi, summer, im400, "I", 400, 5, "F", "L", 0, 0, 0, 3);
        swim(mary, trials, back100, "I", 100, 2, "P", "Y", 0, 0, 0, 5);
        christabel = swimmer(userDb(), "Worthington-Smythe", "Christabel-Ann", "F");
        swim(christabel, trials, fly100, "I", 100, 3, "F", "Y", 8123, 4);
        swim(christabel, trials, back100, "I", 100, 2, "F", "Y", 0, 0, 0, 5);
        // The two lead-offs belong to the thirteen rows expected from the export, which therefore
        // needs this setting.
        session().gUseLeadOff = true;
        folder = path(QStringLiteral("exports"));
        QDir().mkpath(folder);
    }

    // Works on whichever database it is given, so the family can be created alike in the source
    // and in the targets. Name, sex and birth date are the same for a swimmer in each of them; the
    // keys need not be.
    static qint32 swimmer(db::Database& d, const char* last, const char* first, const char* sex) {
        db::TableCursor c = d.openTable(QStringLiteral("ATHLETE"));
        c.addNew();
        c.setValue(QStringLiteral("Last"), QString::fromLatin1(last));
        c.setValue(QStringLiteral("First"), QString::fromLatin1(first));
        c.setValue(QStringLiteral("Sex"), QString::fromLatin1(sex));
        c.setValue(QStringLiteral("Birth"), QDate(2010, 3, 15));
        c.update();
        // The key exists once the row is stored, so it is read after update(), with the cursor
        // still on the new row.
        return c.value(QStringLiteral("Athlete")).toInt();
    }
    // Course is "Y" for these events, also in the long-course meet; the course that swims()
    // compares comes from the result and from the meet.
    qint32 event(qint32 meet, int number, int distance, int stroke, const char* sex, const char* kind = "I") {
        return addRow(QStringLiteral("MTEVENT"),
                      {{"Meet", meet}, {"MtEv", number}, {"MtEvX", ""}, {"Distance", distance}, {"Stroke", stroke},
                       {"I_R", kind}, {"Course", "Y"}, {"Sex", sex}, {"Lo_Hi", 1314}},
                      QStringLiteral("MtEvent"));
    }
    // Place 0 means no place and nt 0 a swim without a status. The defaults fit a plain timed
    // swim, so a status swim has to write out the split distance to reach nt.
    qint32 swim(qint32 athlete, qint32 meet, qint32 mtEvent, const char* kind, int distance, int stroke,
                const char* round, const char* course, qint32 score, int place, int splitDistance = 0, int nt = 0) {
        return addRow(QStringLiteral("RESULT"),
                      {{"Athlete", athlete}, {"Meet", meet}, {"MtEvent", mtEvent}, {"I_R", kind}, {"Distance", distance},
                       {"Stroke", stroke}, {"F_P", round}, {"Course", course}, {"Score", score}, {"Place", place},
                       {"Age", 14}, {"NT", nt}, {"Split", splitDistance}},
                      QStringLiteral("Result"));
    }
    void splits(qint32 result, const QList<QPair<int, qint32>>& times) {
        for (const auto& [index, time] : times)
            addRow(QStringLiteral("SPLITS"), {{"SplitID", result}, {"SplitIndex", index}, {"Split", time}});
    }

    // Every swim of the database: swimmer, meet, kind, event, round, time, course, place and splits.
    static QStringList swims(db::Database& d, bool withSplits = true) {
        QStringList out;
        // Column 16, the result key, is selected to look up the splits and is left out of the
        // compared text, since it differs between databases.
        db::RowSet r = d.openRowSet(QStringLiteral(
            "SELECT ATHLETE.Last, ATHLETE.First, MEET.MName, MEET.Start, MEET.Course, RESULT.I_R, MTEVENT.I_R, "
            "MTEVENT.MtEv, MTEVENT.MtEvX, RESULT.Distance, RESULT.Stroke, RESULT.F_P, RESULT.Score, "
            "COALESCE(RESULT.NT, 0), RESULT.Course, RESULT.Place, RESULT.Result FROM RESULT "
            "INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete INNER JOIN MEET ON RESULT.Meet = MEET.Meet "
            "INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"));
        for (; !r.eof(); r.moveNext()) {
            QStringList v;
            for (int i = 0; i < 16; ++i) v << r.value(i).toString().trimmed();
            if (withSplits) {
                QStringList s;
                // One query for the splits of this result, ordered by index. The 100 free gives
                // "2:2950,4:6234", and a missing split shows as a gap in the indexes.
                db::RowSet sp = d.openRowSet(
                    QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? ORDER BY SplitIndex"),
                    {r.value(16)});
                for (; !sp.eof(); sp.moveNext()) s << sp.value(0).toString() + QLatin1Char(':') + sp.value(1).toString();
                v << s.join(QLatin1Char(','));
            }
            out << v.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    // A new database holding the family's two swimmers.
    std::shared_ptr<db::Database> newFamilyDatabase(const QString& name) {
        // The session is local, but the returned shared pointer keeps the database open after it
        // is gone. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns
        // a value.
        Session other;
        EXPECT_TRUE(kvrtest::openNewDatabase(other, path(name)));
        // The three swimmers exist before the import, with the names and birth date of the source;
        // meets and results are left for the import to create.
        swimmer(*other.gDB, "Worthington-Smythe", "Maximilian", "M");
        swimmer(*other.gDB, "Worthington-Smythe", "Mary", "F");
        swimmer(*other.gDB, "Worthington-Smythe", "Christabel-Ann", "F");
        return other.gDB;
    }

    // Checks and imports a file for the family as the import window does.
    void importInto(db::Database& d, const QByteArray& data, const QString& fileName) {
        // The ending of the name decides the format and the steps further down; whatever does not
        // end in ".PX2" is read as OV3.
        const bool px2 = fileName.endsWith(QLatin1String(".PX2"));
        const LineRead read = readImportData(data, px2 ? FileKind::PX2 : FileKind::OV3);
        // A failed ASSERT leaves this helper but not the test that called it. The calling test
        // goes on and its comparison fails as well.
        ASSERT_TRUE(read.ok()) << read.problem.toStdString();
        CurrentSwimmer who;
        // The key is looked up in the target database because it may differ from maxi. Maximilian
        // is the current swimmer, and the other two are known to the import through LoadFamily.
        who.Athlete = d.scalar(QStringLiteral("SELECT Athlete FROM ATHLETE WHERE First = 'Maximilian'")).toInt();
        who.First = QStringLiteral("MAXIMILIAN");
        who.Last = QStringLiteral("WORTHINGTON-SMYTHE");
        who.Sex = QStringLiteral("M");
        ImportState state;
        BeginImportFile(state, who, true, LoadFamily(d), fileName);
        importtest::RecordingWindow window;
        // Family mode is set here as well as in BeginImportFile, since the state and the options
        // are separate. The overlay option is not touched and keeps its default.
        ImportOptions options;
        options.familyMode = true;
        options.importSplits = true;
        ImportOutcome outcome;
        if (px2) {
            ASSERT_TRUE(AcceptSdifHeader(state, read.lines, true, false)) << state.gImportProblem.toStdString();
            ASSERT_TRUE(SDIFCheck(state, read.lines, false, window));
            outcome = SDIFImport(state, read.lines, d, session(), window, options);
        } else {
            ASSERT_TRUE(CheckOV3Header(state, read.lines.first(), false));
            ASSERT_TRUE(OV3AthleteCheck(state, read.lines, d, window, options));
            outcome = OV3Import(state, read.lines, d, session(), window, options);
        }
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    }

    // No athlete key is set; allAthletes selects the whole family. The export writes into the
    // test's own folder.
    basExp::ExportOutcome exportFamily() {
        basExp::ResultsExportSettings s;
        s.folder = folder;
        s.splits = true;
        s.allAthletes = true;
        return basExp::ExportResults(userDb(), session(), s);
    }

    qint32 maxi = 0, mary = 0, christabel = 0;
    QString folder;
};

// Returns the raw bytes with their line ends, so the import gets what the archive really held.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}


TEST_F(FamilyRoundTripTest, EverySwimComesBackThroughTheArchiveAndAgainAddsNothing) {
    const basExp::ExportOutcome out = exportFamily();
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.rows, 13);
    const QStringList expected = swims(userDb());
    ASSERT_EQ(expected.size(), 13);

    // The archive the export wrote holds both files; its PX2 file carries the splits.
    const QString work = path(QStringLiteral("unzipped"));
    QDir().mkpath(work);
    QString problem;
    // The returned members are full paths below the work folder, which is why they are compared
    // with paths built by QDir::filePath.
    const QStringList members = extractImportArchive(out.archivePath, work, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString px2 = QDir(work).filePath(QStringLiteral("CFILE01.PX2"));
    const QString ov3 = QDir(work).filePath(QStringLiteral("HFILE001.OV3"));
    ASSERT_TRUE(members.contains(px2) && members.contains(ov3)) << members.join(' ').toStdString();

    auto viaPx2 = newFamilyDatabase(QStringLiteral("px2.mdb"));
    importInto(*viaPx2, fileBytes(px2), QStringLiteral("CFILE01.PX2"));
    // Splits are included here, so the gap in the 200 free is checked as well as names, statuses
    // and lead-offs.
    EXPECT_EQ(swims(*viaPx2), expected);
    EXPECT_EQ(viaPx2->scalar(QStringLiteral("SELECT Course FROM MEET WHERE MName = 'CITY TIME TRIALS'")).toString(),
              QStringLiteral("YO"));

    // The OV3 file carries no splits: everything else comes back.
    auto viaOv3 = newFamilyDatabase(QStringLiteral("ov3.mdb"));
    importInto(*viaOv3, fileBytes(ov3), QStringLiteral("HFILE001.OV3"));
    // Splits are left out of both lists; cutting them from one side would make the lines differ in
    // length.
    EXPECT_EQ(swims(*viaOv3, false), swims(userDb(), false));

    // Both files imported into the database they came from, overlay off: nothing is added.
    const QStringList before = snapshot();
    importInto(userDb(), fileBytes(px2), QStringLiteral("CFILE01.PX2"));
    EXPECT_EQ(snapshot(), before);
    // Compared with the same snapshot as the PX2 pass, so a change made by either import would be
    // seen.
    importInto(userDb(), fileBytes(ov3), QStringLiteral("HFILE001.OV3"));
    EXPECT_EQ(snapshot(), before);
}

} // namespace
