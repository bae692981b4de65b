#include "../../results/ResultsTestSupport.h"
#include "../import/ImportTestSupport.h"

#include "core/interchange/export/ExportRuns.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/session/SampleDatabase.h"

#include <QDir>

using namespace kvr;
using namespace kvr::import;

namespace {

// A swimmer's individual swims as text, meet by name and date, in a fixed order.
// nameWidth: the meet names compared (the PX2 meet record carries 30 characters of the name).
QStringList swimsOf(db::Database& database, qint32 athlete, int nameWidth = 45) {
    QStringList out;
    db::RowSet r = database.openRowSet(
        QStringLiteral("SELECT MEET.MName, MEET.Start, RESULT.Distance, RESULT.Stroke, RESULT.F_P, RESULT.Score, "
                       "COALESCE(RESULT.NT, 0), RESULT.Course, RESULT.Place, "
                       "(SELECT COUNT(*) FROM SPLITS WHERE SplitID = RESULT.Result) FROM RESULT INNER JOIN MEET ON "
                       "RESULT.Meet = MEET.Meet INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent "
                       "WHERE RESULT.I_R = 'I' AND RESULT.Athlete = ?"),
        {athlete});
    for (; !r.eof(); r.moveNext()) {
        QStringList v;
        v << r.value(0).toString().left(nameWidth).trimmed();
        for (int i = 1; i < 10; ++i) v << r.value(i).toString().trimmed();
        out << v.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

class ExportRoundTripTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        const QString demoPath = path(QStringLiteral("demo.mdb"));
        ASSERT_TRUE(basUtil::BuildSampleDatabase(demoPath));
        demo = db::Database::open(demoPath);
        if (demo->scalar(QStringLiteral("SELECT COUNT(*) FROM TEAM")).toInt() == 0)
            demo->execute(QStringLiteral("INSERT INTO TEAM (TCode, TName) VALUES ('DEMO', 'DEMO TEAM')"));
        else
            demo->execute(QStringLiteral("UPDATE TEAM SET TCode = COALESCE(NULLIF(TRIM(TCode), ''), 'DEMO'), "
                                         "TName = COALESCE(NULLIF(TRIM(TName), ''), 'DEMO TEAM')"));
        db::RowSet r = demo->openRowSet(QStringLiteral(
            "SELECT Athlete, First, Last, Sex FROM ATHLETE WHERE Athlete IN (SELECT Athlete FROM RESULT WHERE I_R = "
            "'I') ORDER BY Athlete"));
        ASSERT_FALSE(r.eof());
        source = r.value(0).toInt();
        swimmer.First = r.value(1).toString().trimmed().toUpper();
        swimmer.Last = r.value(2).toString().trimmed().toUpper();
        swimmer.Sex = r.value(3).toString().trimmed().toUpper();
        swimmer.Athlete = addRow(QStringLiteral("ATHLETE"),
                                 {{"First", r.value(1)}, {"Last", r.value(2)}, {"Sex", r.value(3)}},
                                 QStringLiteral("Athlete"));
        demoSession.gAthlete = source;
        demoSession.gUseLeadOff = false;
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
    }

    basExp::ExportOutcome exportResults() {
        basExp::ResultsExportSettings s;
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
    const QStringList expected = swimsOf(*demo, source, 30);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(out.rows, expected.size());

    const LineRead read = readImportData(importtest::crlf(out.files.px2), FileKind::PX2);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    BeginImportFile(state, swimmer, false, {}, QStringLiteral("CFILE01.PX2"));
    ASSERT_TRUE(AcceptSdifHeader(state, read.lines, true, false));
    ASSERT_TRUE(SDIFCheck(state, read.lines, false, window));
    ImportOptions options;
    options.importSplits = true;
    const ImportOutcome outcome = SDIFImport(state, read.lines, userDb(), session(), window, options);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(swimsOf(userDb(), swimmer.Athlete, 30), expected);
}

TEST_F(ExportRoundTripTest, ResultsComeBackThroughTheOV3FileAndItsTextCopy) {
    const basExp::ExportOutcome out = exportResults();
    ASSERT_TRUE(out.ok);
    // The OV3 file carries no splits, and the OV3 import stores a first swim only with a time (a
    // status word alone, such as a no-show, stays out).
    QStringList expected;
    for (const QString& s : swimsOf(*demo, source)) {
        const QStringList f = s.split(QLatin1Char('|'));
        if (f[5] == u"0" && f[6] != u"0") continue;
        expected << s.left(s.lastIndexOf(QLatin1Char('|'))) + QStringLiteral("|0");
    }
    ASSERT_FALSE(expected.isEmpty());

    for (const auto& [lines, kind] : {std::pair{out.files.ov3, FileKind::OV3}, std::pair{out.files.rvo, FileKind::RVOText}}) {
        userDb().execute(QStringLiteral("DELETE FROM RESULT"));
        const LineRead read = readImportData(importtest::crlf(lines), kind);
        ASSERT_TRUE(read.ok()) << read.problem.toStdString();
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
    ASSERT_TRUE(AcceptSdifHeader(state, read.lines, true, true));
    EXPECT_TRUE(SDIFCheck(state, read.lines, true, window));
    const LineRead ov3 = readImportData(importtest::crlf(out.files.ov3), FileKind::OV3);
    ASSERT_TRUE(ov3.ok()) << ov3.problem.toStdString();
    EXPECT_TRUE(CheckOV3Header(state, ov3.lines.first(), false));
}

} // namespace
