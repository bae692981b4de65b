/*
 * Runs the import's file reports and its exception report on short files built line by line, then
 * compares the rows of RPTISDIN, the header row of RPTWINRV, the report jobs and the messages
 * shown. Each file gets a new ImportState, which BeginImportFile fills and the header call
 * (AcceptSdifHeader or CheckOV3Header) completes. SDIF and PX2 lines then pass SDIFCheck before
 * SDIFReport or SDIFImport, while OV3 lines go straight to OV3Report. The last tests cover how
 * dates and names come out. Where a test changes the default locale or the date order, it sets
 * them again before it ends.
 */
#include "core/reports/ReportsTestSupport.h"

#include "ImportTestSupport.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportReports.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "platform/report/Template.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

class ImportReportsTest : public reportstest::ReportsTest {
protected:
    // One field of the work table RPTISDIN, one entry for each row. Comparing the whole list
    // checks the number of rows and their order together with the values.
    QStringList reportColumn(const QString& field) { return column(reportsDb(), QStringLiteral("RPTISDIN"), field); }
};

// Takes its own copy of the line and returns it with the OV3 check value added. The value is
// worked out from the columns before it, so this has to be the last step: a put() on the result
// can leave a value that no longer fits the text.
QString ov3(Line l) { return l.ov3(); }


TEST_F(ImportReportsTest, TheTemplateReads) {
    EXPECT_NO_THROW(report::Template::load(importReportFile()));
}

TEST_F(ImportReportsTest, SdifFileReport) {
    // Two swims and a relay. Each D0 has its D3 behind it, and the second D3 holds only "XYZ", so
    // a full ID and a short one are both read.
    const QStringList lines{a0(), b1(), c1(), d0("SMITH, JOHN"), d3(), d0("DOE, JIM", "M", 200, "2", 14, "2:30.00", "DQ"),
                            Line("D3").put(3, "XYZ"),
                            Line("E0").put(3, "1").put(12, "A").put(15, "ABC").put(21, "M").put(22, " 200").put(26, "6")
                                .put(31, "1314"),
                            z0()};
    ImportState s;
    BeginImportFile(s, john(), false, {}, QStringLiteral("/tmp/meet.sd3"));
    ASSERT_TRUE(AcceptSdifHeader(s, lines, false, true));
    RecordingWindow w;
    ASSERT_TRUE(SDIFCheck(s, lines, true, w));
    ASSERT_TRUE(SDIFReport(s, lines, session(), reportRunner(), w));
    EXPECT_EQ(reportColumn(QStringLiteral("LN")), QStringList({"SMITH", "DOE"}));
    // The ID comes from the D3 line and lands on the row of the D0 before it: ABCDEF123456 for
    // SMITH, XYZ for DOE.
    EXPECT_EQ(reportColumn(QStringLiteral("ID_NO")), QStringList({"ABCDEF123456", "XYZ"}));
    // A disqualified swim shows DQ in the time column, although its D0 line also holds 2:30.00.
    EXPECT_EQ(reportColumn(QStringLiteral("F_TIME")), QStringList({"1:02.34", "DQ"}));
    EXPECT_EQ(reportColumn(QStringLiteral("STROKE")), QStringList({"Free", "Back"}));
    EXPECT_EQ(reportColumn(QStringLiteral("REASON")), QStringList({"Y", "Y"}));
    // The window's counts keep swims and relays apart: the two D0 lines give 2 at index 2, and the
    // E0 line gives 1 at index 3. The relay adds no row to RPTISDIN, where only SMITH and DOE
    // stand.
    EXPECT_EQ(w.imported[2], 2);
    EXPECT_EQ(w.imported[3], 1);
    EXPECT_EQ(w.status.last(), QStringLiteral(" Report Build Successful "));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith(QStringLiteral("/Reports/KVRSDIFIndbyName.rpt")));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("Export/Import File Report - Individual Results"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(), QStringLiteral("AN1R"));
}

TEST_F(ImportReportsTest, Ov3FileReport) {
    const QString a1 = ov3(Line("A1", 130).put(3, "09").put(30, "Orvane, Ltd").put(45, "KVR-E  2.1Da"));
    const QString d1 = ov3(Line("D1", 130).put(3, "F").put(9, "DOE").put(29, "JANE").put(97, " 12"));
    const QString e1 = ov3(Line("E1", 130).put(3, "F").put(4, "    1").put(15, "F").put(16, "    50").put(22, "A")
                               .put(23, "  1109"));
    const QString e2 = ov3(Line("E2", 130).put(3, "F").put(4, "   31.20").put(12, "S"));
    ImportState s;
    BeginImportFile(s, john(), false, {}, QStringLiteral("r.ov3"));
    ASSERT_TRUE(CheckOV3Header(s, a1, true));
    RecordingWindow w;
    // One D1 is followed by an E1, three E2 lines and a last E1 with no E2 behind it. Two rows are
    // expected from these, both with the athlete of the D1 and the meet name of the B1.
    ASSERT_TRUE(OV3Report(s, {a1, ov3(Line("B1", 130).put(3, "CITY MEET")), d1, e1, e2, e2, e2, e1}, session(),
                          reportRunner(), w));
    EXPECT_EQ(reportColumn(QStringLiteral("LN")), QStringList({"DOE", "DOE"}));
    // The time stands as "   31.20" in its columns of the E2 line and is stored without the
    // leading blanks.
    EXPECT_EQ(reportColumn(QStringLiteral("F_TIME")), QStringList({"31.20", "31.20"}));
    EXPECT_EQ(reportColumn(QStringLiteral("LO_HI")), QStringList({"9999", "9999"}));
    EXPECT_EQ(reportColumn(QStringLiteral("MEETNAME")), QStringList({"CITY MEET", "CITY MEET"}));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(), QStringLiteral("RN1R"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("Export/Import File Report - Exported Results"));

    // An E2 right after a B1 stops the report.
    kvrtest::script().clear();
    EXPECT_FALSE(OV3Report(s, {a1, ov3(Line("B1", 130)), e2}, session(), reportRunner(), w));
    EXPECT_EQ(kvrtest::script().messages().first(), QStringLiteral("Processing error on Event Records."));
    EXPECT_TRUE(kvrtest::script().messages().last().startsWith(
        QStringLiteral("File processing error for file: r.ov3\rThe error is on line: 2\r")));
    EXPECT_EQ(w.status.last(), QStringLiteral(" Report Incomplete "));
}

TEST_F(ImportReportsTest, ReportCodes) {
    // A PX2 entries file of the maker: "E" first.
    QStringList lines{Line(a0("20")).put(44, "Orvane, Ltd         ").put(152, "41"), b1(), c1(), d0("SMITH, JOHN"), z0()};
    // Each line is copied whole into a new one from column 1 before px2() adds its check value, so
    // the value is worked out over the finished text.
    for (QString& l : lines) l = Line("").put(1, l).px2();
    ImportState s;
    BeginImportFile(s, john(), false, {}, QStringLiteral("entries.px2"));
    // The third argument is true here, where the lines carry PX2 check values, and false in the
    // tests on plain SDIF lines.
    ASSERT_TRUE(AcceptSdifHeader(s, lines, true, true));
    RecordingWindow w;
    ASSERT_TRUE(SDIFCheck(s, lines, true, w));
    ASSERT_TRUE(SDIFReport(s, lines, session(), reportRunner(), w));
    // The first letter of SortBy follows the kind of file: E for these entries, A for the SDIF
    // results above and R for OV3 results. The rest, N1R, is the same for all three.
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(), QStringLiteral("EN1R"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("Export/Import File Report - Individual Meet Entries"));

    // An OV3 results file: "R" first even when reports print in upper case.
    session().gRptUcase = true;
    const QString a1 = ov3(Line("A1", 130).put(3, "09").put(30, "Orvane, Ltd"));
    ImportState o;
    BeginImportFile(o, john(), false, {}, QStringLiteral("r.ov3"));
    ASSERT_TRUE(CheckOV3Header(o, a1, true));
    ASSERT_TRUE(OV3Report(o, {a1, ov3(Line("B1", 130).put(3, "MEET"))}, session(), reportRunner(), w));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(), QStringLiteral("RN1R"));
}

// Athlete lines that come right after the meet line, with no D1 before them: a D6 is passed over
// and the report succeeds, while a D5 stops it with a message.
TEST_F(ImportReportsTest, StrayAthleteLines) {
    const QString a1 = ov3(Line("A1", 130).put(3, "09").put(30, "Orvane, Ltd"));
    ImportState s;
    BeginImportFile(s, john(), false, {}, QStringLiteral("r.ov3"));
    ASSERT_TRUE(CheckOV3Header(s, a1, true));
    RecordingWindow w;
    EXPECT_TRUE(OV3Report(s, {a1, ov3(Line("B1", 130)), ov3(Line("D6", 130))}, session(), reportRunner(), w));
    // The list is emptied so that first() below is the first message of the D5 run and not one
    // left from the D6 run.
    kvrtest::script().clear();
    EXPECT_FALSE(OV3Report(s, {a1, ov3(Line("B1", 130)), ov3(Line("D5", 130))}, session(), reportRunner(), w));
    EXPECT_EQ(kvrtest::script().messages().first(), QStringLiteral("Processing error on Athlete Records."));
}

TEST_F(ImportReportsTest, ExceptionReportOfASecondImport) {
    addRow(userDb(), QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}});
    // The athlete is added without a key, so the key the row was given is read back for john().
    const qint32 athlete = userDb().scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    const QStringList lines{a0(), b1(), c1(), d0("SMITH, JOHN"), d3(), z0()};
    ImportOutcome outcome;
    // The same file is imported twice into the same database. The first pass stores the swim; the
    // second finds it there and reports it with reason 1.
    for (int pass = 0; pass < 2; ++pass) {
        ImportState s;
        BeginImportFile(s, john(athlete), false, {}, QStringLiteral("meet.sd3"));
        // The last argument here, like the third of SDIFCheck below, is false before an import and
        // true before a file report.
        ASSERT_TRUE(AcceptSdifHeader(s, lines, false, false));
        RecordingWindow w;
        ASSERT_TRUE(SDIFCheck(s, lines, false, w));
        // The answer is set before the call, so that a question asked during the import finds it
        // waiting.
        kvrtest::script().answer(MsgResult::Yes);
        outcome = SDIFImport(s, lines, userDb(), session(), w, {});
        ASSERT_TRUE(outcome.ok);
        if (outcome.exceptionReportWanted) {
            EXPECT_TRUE(PrintExceptionReport(s, session(), reportRunner()));
        }
    }
    EXPECT_TRUE(outcome.exceptionReportWanted);
    EXPECT_EQ(column(reportsDb(), QStringLiteral("RPTISDIN"), QStringLiteral("REASON")), QStringList{"1"});
    // One job after two passes shows that the first import asked for no exception report.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("Export/Import File Report - Individual Results"));
}

// The file report and the exception rows of an import, with their work table and the report header
// dropped by another program: both are made again and filled, and the reports run.
TEST_F(ImportReportsTest, TheImportReportsMakeTheirDroppedWorkTablesAgain) {
    const auto drop = [this] {
        // A plain DROP TABLE expects the table to exist, so the second drop() below also relies on
        // the file report having made both tables again.
        for (const char* table : {"RPTISDIN", "RPTWINRV"})
            reportsDb().execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    };
    const QStringList lines{a0(), b1(), c1(), d0("SMITH, JOHN"), d3(), z0()};
    {
        drop();
        ImportState s;
        BeginImportFile(s, john(), false, {}, QStringLiteral("/tmp/meet.sd3"));
        ASSERT_TRUE(AcceptSdifHeader(s, lines, false, true));
        RecordingWindow w;
        ASSERT_TRUE(SDIFCheck(s, lines, true, w));
        ASSERT_TRUE(SDIFReport(s, lines, session(), reportRunner(), w))
            << kvrtest::script().messages().join('|').toStdString();
        EXPECT_EQ(reportColumn(QStringLiteral("LN")), QStringList{"SMITH"});
        EXPECT_EQ(jobs.size(), 1);
    }
    // A swim already stored: the second import leaves it out and lists it in the exception rows.
    addRow(userDb(), QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}});
    const qint32 athlete = userDb().scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt();
    for (int pass = 0; pass < 2; ++pass) {
        // Dropped only before the second pass, the one that has an exception row to write.
        if (pass == 1) drop();
        ImportState s;
        BeginImportFile(s, john(athlete), false, {}, QStringLiteral("meet.sd3"));
        ASSERT_TRUE(AcceptSdifHeader(s, lines, false, false));
        RecordingWindow w;
        ASSERT_TRUE(SDIFCheck(s, lines, false, w));
        // Emptied in each pass, so the messages printed when a check below fails belong to this
        // import alone.
        kvrtest::script().clear();
        kvrtest::script().answer(MsgResult::Yes);
        const ImportOutcome outcome = SDIFImport(s, lines, userDb(), session(), w, {});
        ASSERT_TRUE(outcome.ok);
        if (pass == 0) continue;
        ASSERT_TRUE(outcome.exceptionReportWanted) << kvrtest::script().messages().join('|').toStdString();
        // Read before PrintExceptionReport runs, which shows that SDIFImport itself makes the
        // table again and fills it.
        EXPECT_EQ(reportColumn(QStringLiteral("REASON")), QStringList{"1"});
        EXPECT_TRUE(PrintExceptionReport(s, session(), reportRunner()));
        EXPECT_EQ(jobs.size(), 2);
    }
}

TEST_F(ImportReportsTest, DatesInTheProgramsFormWhateverTheLocale) {
    // Printed dates take the user's order of day and month, with the program's "/" between.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString dayFirst = reportDate(QDate(2024, 6, 14));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString monthFirst = reportDate(QDate(2024, 6, 14));
    // The default locale belongs to the whole process, so it is put back before the results are
    // compared; otherwise later tests would run with this one.
    QLocale::setDefault(before);
    EXPECT_EQ(dayFirst, QStringLiteral("14/06/2024"));
    EXPECT_EQ(monthFirst, QStringLiteral("06/14/2024"));
    EXPECT_TRUE(reportDate(kNoDate).isEmpty());
}

// A file's "mmddyyyy" date read for the import window takes the order the program sets, whatever
// the locale's; the time behind it stays.
TEST_F(ImportReportsTest, FileDatesTakeTheProgramsOrder) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const char* const expected[] = {"06/14/2024  2:07 PM", "14/06/2024  2:07 PM", "2024/06/14  2:07 PM"};
    // The locale stays American throughout, so orders 1 and 2 can only come from the program's
    // setting. The eight digits 06142024 are rearranged, and "  2:07 PM" follows with both its
    // blanks.
    for (int order = 0; order <= 2; ++order) {
        kvrtest::useDateOrder(order);
        EXPECT_EQ(SDIFDateText(QStringLiteral("06142024  2:07 PM")), QString::fromLatin1(expected[order])) << order;
    }
    // The date order outlives the test just as the locale does, so both are set again here. The
    // loop uses EXPECT, which carries on after a failure, so these lines are still reached.
    kvrtest::useDateOrder(-1);
    QLocale::setDefault(before);
}

// The name is split at the comma into LN and FN, and both parts keep the letter case of the D0
// line.
TEST_F(ImportReportsTest, NamesAsTheFileWroteThem) {
    const QStringList lines{a0(), b1(), c1(), d0("Smith, John"), d3(), z0()};
    ImportState s;
    BeginImportFile(s, john(), false, {}, QStringLiteral("/tmp/meet.sd3"));
    ASSERT_TRUE(AcceptSdifHeader(s, lines, false, true));
    RecordingWindow w;
    ASSERT_TRUE(SDIFCheck(s, lines, true, w));
    ASSERT_TRUE(SDIFReport(s, lines, session(), reportRunner(), w));
    EXPECT_EQ(reportColumn(QStringLiteral("LN")), QStringList({"Smith"}));
    EXPECT_EQ(reportColumn(QStringLiteral("FN")), QStringList({"John"}));
}

} // namespace
