// A meet host's results file imported, exported again through each of the program's own files and
// read back: every stored field of every swim, split and dive stays as it was.
#include "../../results/ResultsTestSupport.h"
#include "../import/ImportTestSupport.h"

#include "core/interchange/export/ExportRuns.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"

#include <QDir>

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

// A plain SDIF file: a yards meet with a 100 IM in 25-yard splits, a 500 whose prelim has 50-yard
// splits and whose final has 25-yard splits on two lines, a status, an exhibition swim, a relay
// lead-off with its splits and the prelim and final of a dive from the 3 m board; a long-course meet
// with 50 m and 100 m splits and a dive of eleven dives from the 1 m board.
QStringList hostFile() {
    const char* john = "SMITH, JOHN";
    auto dive = [&](int board, const char* stroke, int event, const char* prelim, const char* finals,
                    const char* course) {
        return d0(john, "M", board, "H", event, prelim, finals, course).put(150, stroke);
    };
    return {a0(), b1("CITY CHAMPIONSHIPS", "06142024", "06152024", "Y"), c1(),
            d0(john, "M", 100, "5", 5, "", "1:10.00"), d3(),
            g0(john, 1, 4, 25, "C", "F", {"15.00", "33.00", "53.00", "1:10.00"}),
            d0(john, "M", 500, "1", 7, "5:10.00", "5:05.00"),
            g0(john, 1, 10, 50, "C", "P",
               {"29.00", "1:00.00", "1:31.00", "2:02.00", "2:33.00", "3:04.00", "3:35.00", "4:06.00", "4:38.00",
                "5:10.00"}),
            g0(john, 1, 20, 25, "C", "F",
               {"15.00", "30.00", "45.00", "1:00.00", "1:15.00", "1:30.00", "1:45.00", "2:00.00", "2:15.00",
                "2:30.00"}),
            g0(john, 2, 20, 25, "C", "F",
               {"2:45.00", "3:00.00", "3:15.00", "3:30.00", "3:45.00", "4:00.00", "4:15.00", "4:30.00", "4:45.00",
                "5:05.00"}),
            d0(john, "M", 50, "1", 1, "", "DQ"), d0(john, "M", 200, "2", 9, "", "2:20.00").put(156, "X"),
            e0(200, "6", 11, "", "1:50.00").put(3, "1"), f0(john, "M", "1", "29.50").put(3, "1").put(16, "STABC"),
            g0(john, 1, 8, 25, "C", "F", {"14.00", "29.50", "43.00", "57.00"}),
            f0("DOE, JIM", "M", "2", "27.50").put(3, "1").put(16, "STABC"), dive(3, "6", 20, "201.25", "245.50", "Y"),
            b1("SUMMER LONG COURSE", "07202024", "07212024", "L"),
            d0(john, "M", 200, "1", 3, "", "2:05.00", "L"),
            g0(john, 1, 4, 50, "C", "F", {"30.00", "1:02.00", "1:34.00", "2:05.00"}),
            d0(john, "M", 400, "1", 4, "", "4:30.00", "L"),
            g0(john, 1, 4, 100, "C", "F", {"1:05.00", "2:12.00", "3:20.00", "4:30.00"}),
            dive(1, "7", 22, "", "310.00", "L"), z0()};
}

struct RoundTrip {
    const char* name;
    QStringList basExp::ExportFiles::*file; // the lines of the file read back
    FileKind kind;
    bool carriesSplits; // the OV3 file and its text copy carry no splits
};

class OwnFilesRoundTrip : public resultstest::ResultsTest, public ::testing::WithParamInterface<RoundTrip> {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}});
        john = swimmer(userDb());
        folder = path(QStringLiteral("exports"));
        QDir().mkpath(folder);
    }

    static qint32 swimmer(db::Database& d) {
        db::TableCursor c = d.openTable(QStringLiteral("ATHLETE"));
        c.addNew();
        c.setValue(QStringLiteral("Last"), QStringLiteral("Smith"));
        c.setValue(QStringLiteral("First"), QStringLiteral("John"));
        c.setValue(QStringLiteral("Sex"), QStringLiteral("M"));
        c.setValue(QStringLiteral("Birth"), QDate(2010, 3, 15));
        c.update();
        return c.value(QStringLiteral("Athlete")).toInt();
    }

    // Reads, checks and imports the lines for John as the import window does.
    void importInto(db::Database& d, const QStringList& lines, FileKind kind, bool overlay) {
        const LineRead read = readImportData(crlf(lines), kind);
        ASSERT_TRUE(read.ok()) << read.problem.toStdString();
        CurrentSwimmer who = importtest::john(
            d.scalar(QStringLiteral("SELECT Athlete FROM ATHLETE WHERE First = 'John'")).toInt());
        const QString name = kind == FileKind::OV3     ? QStringLiteral("HFILE001.OV3")
                             : kind == FileKind::RVOText ? QStringLiteral("KVRE_001.TXT")
                             : kind == FileKind::PX2     ? QStringLiteral("CFILE01.PX2")
                                                         : QStringLiteral("meet.sd3");
        ImportState state;
        BeginImportFile(state, who, false, {}, name);
        RecordingWindow window;
        ImportOptions options;
        options.overlayResults = overlay;
        options.importSplits = true;
        options.saveLeadOff = true;
        ImportOutcome outcome;
        if (read.kind == FileKind::SDIF || read.kind == FileKind::PX2) {
            ASSERT_TRUE(AcceptSdifHeader(state, read.lines, read.kind == FileKind::PX2, false))
                << state.gImportProblem.toStdString();
            ASSERT_TRUE(SDIFCheck(state, read.lines, false, window))
                << kvrtest::script().messages().join(QLatin1Char('|')).toStdString();
            outcome = SDIFImport(state, read.lines, d, session(), window, options);
        } else {
            ASSERT_TRUE(CheckOV3Header(state, read.lines.first(), false)) << state.gImportProblem.toStdString();
            ASSERT_TRUE(OV3AthleteCheck(state, read.lines, d, window, options));
            outcome = OV3Import(state, read.lines, d, session(), window, options);
        }
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    }

    basExp::ExportFiles exported() {
        basExp::ResultsExportSettings s;
        s.athlete = john;
        s.folder = folder;
        s.splits = true;
        const basExp::ExportOutcome out = basExp::ExportResults(userDb(), session(), s);
        EXPECT_TRUE(out.ok);
        return out.files;
    }

    // Every field of every swim and its splits, the keys given by what they stand for (meet, event).
    static QStringList swims(db::Database& d, bool withSplits) {
        QStringList out;
        db::RowSet r = d.openRowSet(QStringLiteral(
            "SELECT MEET.MName, MEET.Start, MTEVENT.MtEv, MTEVENT.MtEvX, MTEVENT.I_R, MTEVENT.Sex, MTEVENT.Lo_Hi, "
            "RESULT.* FROM RESULT INNER JOIN MEET ON RESULT.Meet = MEET.Meet "
            "INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"));
        const QStringList fields = r.fieldNames();
        for (; !r.eof(); r.moveNext()) {
            QStringList v;
            for (int i = 0; i < fields.size(); ++i) {
                const QString field = fields[i].toUpper();
                if (field == u"RESULT" || field == u"MEET" || field == u"MTEVENT" || field == u"ATHLETE") continue;
                if (field == u"SPLIT" && !withSplits) continue;
                v << fields[i] + QLatin1Char('=') + r.value(i).toString();
            }
            if (withSplits) {
                db::RowSet s = d.openRowSet(
                    QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? ORDER BY SplitIndex"),
                    {r.value(QStringLiteral("Result"))});
                QStringList times;
                for (; !s.eof(); s.moveNext())
                    times << s.value(0).toString() + QLatin1Char(':') + s.value(1).toString();
                v << times.join(QLatin1Char(','));
            }
            out << v.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    qint32 john = 0;
    QString folder;
};

TEST_P(OwnFilesRoundTrip, EveryStoredFieldComesBack) {
    const RoundTrip trip = GetParam();
    importInto(userDb(), hostFile(), FileKind::SDIF, false);
    // What the host's file gave: splits in its own distances, the dives' points negative.
    const auto column = [this](const char* sql) { return userDb().scalar(QString::fromLatin1(sql)).toString(); };
    EXPECT_EQ(column("SELECT GROUP_CONCAT(SplitIndex || ':' || SPLITS.Split) FROM SPLITS INNER JOIN RESULT ON "
                     "SplitID = Result WHERE RESULT.Distance = 100"),
              QStringLiteral("1:1500,2:3300,3:5300,4:7000"));
    EXPECT_EQ(column("SELECT GROUP_CONCAT(Split || '/' || Course, ' ') FROM "
                     "(SELECT Split, Course FROM RESULT WHERE Split > 0 ORDER BY Distance, F_P)"),
              QStringLiteral("25/Y 25/Y 50/L 100/L 25/Y 50/Y"));
    EXPECT_EQ(column("SELECT GROUP_CONCAT(Score || '/' || Stroke || '/' || Rank, ' ') FROM "
                     "(SELECT Score, Stroke, Rank FROM RESULT WHERE Stroke > 5 ORDER BY Score)"),
              QStringLiteral("-31000/7/1 -24550/6/1 -20125/6/2"));
    const QStringList before = snapshot();
    const QStringList lines = exported().*trip.file;

    // Read back with "Overlay duplicate results" into the database it came from: nothing changes.
    importInto(userDb(), lines, trip.kind, true);
    EXPECT_EQ(snapshot(), before);

    // Into a new database of the same swimmer: the same swims (without splits where the file has none).
    Session other;
    ASSERT_TRUE(kvrtest::openNewDatabase(other, path(QStringLiteral("other.mdb"))));
    swimmer(*other.gDB);
    importInto(*other.gDB, lines, trip.kind, false);
    EXPECT_EQ(swims(*other.gDB, trip.carriesSplits), swims(userDb(), trip.carriesSplits));
}

INSTANTIATE_TEST_SUITE_P(Files, OwnFilesRoundTrip,
                         ::testing::Values(RoundTrip{"PX2", &basExp::ExportFiles::px2, FileKind::PX2, true},
                                           RoundTrip{"OV3", &basExp::ExportFiles::ov3, FileKind::OV3, false},
                                           RoundTrip{"Text", &basExp::ExportFiles::rvo, FileKind::RVOText, false}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

} // namespace
