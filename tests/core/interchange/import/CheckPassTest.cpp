/*
 * Runs small made-up SDIF files through reading, header acceptance and the line-by-line check, and
 * compares the verdict, the message boxes, the status text and the state left behind. The
 * fixture's check() chains the steps in the order an import needs: lines are read, a fresh import
 * is begun for John Smith, the header is accepted, then the lines are checked. Tests of the
 * header, the code sets and the trailer counts call those functions directly with an ImportState
 * of their own. Message boxes go to a script shared by successive checks, so a test that looks at
 * them after several checks has to clear it in between.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifRecords.h"

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

// Holds one import state and one window for the whole test, so a test can call check() several
// times and then inspect what the last call left. A false result does not say whether reading, the
// header or the pass refused the file; the last box or the state's problem text tells them apart.
class CheckPassTest : public kvrtest::TempHomeTest {
protected:
    // Reads the lines as the reader would and runs the pass; the boxes shown are in script().
    bool check(const QStringList& lines, const QString& fileName = QStringLiteral("meet.sd3"),
               bool forReports = false, int cancelAfter = -1) {
        // The name gives only a first guess at the kind. The reader may settle on another, as for
        // marked lines in a file named meet.res, so the steps below go by read.kind and not by the
        // name.
        const LineRead read = readImportData(crlf(lines), kindFromName(fileName));
        EXPECT_TRUE(read.ok()) << read.problem.toStdString();
        BeginImportFile(state, john(), false, {}, fileName);
        // A refused header ends the run here: SDIFCheck is not called, so the window gets no
        // counts or status from it.
        if (!AcceptSdifHeader(state, read.lines, read.kind == FileKind::PX2, forReports)) return false;
        // Set on each call because the window outlives it; otherwise a cancel asked for by one
        // check would carry over to the next. The default of -1 asks for none.
        window.cancelAfter = cancelAfter;
        return SDIFCheck(state, read.lines, forReports, window);
    }
    // With no box shown the index is -1, and QStringList::value then returns an empty string
    // instead of reading out of range. A test expecting a box therefore fails on its comparison
    // and does not crash.
    QString lastBox() const { return kvrtest::script().messages().value(kvrtest::script().messages().size() - 1); }

    // Kept as a member, not a local of check(), so that tests can read the report title, the
    // record counts and the record buffers after the pass.
    ImportState state;
    RecordingWindow window;
};

// The header of the maker's own results file (the only marked files accepted).
Line ownA0() { return Line(a0()).put(44, "Orvane, Ltd         ").put(152, "42"); }

// Takes the list by value, so the caller's plain lines stay as they are and can be altered and
// marked again. Each line is laid in from column 1 before px2() turns it into a marked one, which
// has to come last because it works on the finished text.
QStringList px2(QStringList lines) {
    for (QString& l : lines) l = Line("").put(1, l).px2();
    return lines;
}


TEST_F(CheckPassTest, AFileOfTheSwimmerPasses) {
    EXPECT_TRUE(check({a0(), b1(), Line("B2").put(12, "HOST"), c1(), d0("SMITH, JOHN"), d3(), z0()}));
    EXPECT_EQ(window.checked[0], 2); // B1 and B2
    // The counts are per record group: B1 and B2 share the first one, while the D3 line adds
    // nothing to the D0 count checked next.
    EXPECT_EQ(window.checked[1], 1);
    EXPECT_EQ(window.checked[2], 1);
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import File Checked - Click OK to Import "));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(state.gImportReportTitle, QStringLiteral("Export/Import File Report - Individual Results"));
}

// The bad line stands right after a good A0, and a good result of the swimmer follows it. The
// failure can then come only from that line, and the pass has to stop there and not go on to the
// valid one.
TEST_F(CheckPassTest, FailingLines) {
    struct Case {
        const char* name;
        QString badLine;
        int lineNumber;
        const char* problem; // "" : no problem part
    } cases[] = {
        {"N in column 158 of a plain file", Line(b1()).put(158, "N"), 2, "Improper non-blank field encountered."},
        {"unknown record code", Line("X1"), 2, ""},
        {"bad sex code", d0("SMITH, JOHN", "Q"), 2, "Sex Code"},
        {"bad name", d0("SMITH JOHN"), 2, "Swimmer's Name"},
        // A time text that is neither a time nor a status word is reported as the course code.
        {"bad time code", d0("SMITH, JOHN", "M", 100, "1", 12, "", "XX"), 2, "Course Code"},
        {"bad course code", d0("SMITH, JOHN", "M", 100, "1", 12, "", "1:00.00", "Q"), 2, "Course Code"},
        {"bad meet date", b1("MEET", "13402024"), 2, "Date"},
        {"meet without a name", b1(""), 2, "Required fields missing"},
        {"bad split code", Line("G0").put(16, "SMITH, JOHN").put(56, "1").put(57, " 2").put(59, "  50")
                                .put(63, "Q").put(144, "F"), 2, "Split Code"},
    };
    for (const Case& c : cases) {
        kvrtest::script().clear();
        EXPECT_FALSE(check({a0(), c.badLine, d0("SMITH, JOHN"), z0()})) << c.name;
        const QString box = lastBox();
        EXPECT_TRUE(box.startsWith(QStringLiteral("This file did not pass the initial SDIF certification check that "
                                                  "is required for importing.  \r\nThe error is on line: ") +
                                   QString::number(c.lineNumber) + QStringLiteral("\r\n")))
            << c.name << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral(">>") + c.badLine.left(80) + QStringLiteral("<<\r\n>>") +
                                 c.badLine.mid(80) + QStringLiteral("<<\r\n")))
            << c.name;
        // An unknown record code has no field to name, so its box must leave out the "Problem: "
        // part altogether and not show it empty.
        if (*c.problem) {
            EXPECT_TRUE(box.endsWith(QStringLiteral("Problem: ") + QString::fromLatin1(c.problem))) << c.name;
        } else {
            EXPECT_FALSE(box.contains(QStringLiteral("Problem: "))) << c.name;
        }
    }
}

// The Z in column 72 lies within the event fields and fails the plain file. The same line passes
// once marked, so these field tests do not stop marked lines.
TEST_F(CheckPassTest, PX2LinesAreCoveredByTheirCheckValues) {
    QStringList lines{a0(), b1(), Line(d0("SMITH, JOHN")).put(72, "Z"), z0()};
    EXPECT_FALSE(check(lines));
    // The header has to be the maker's own before the lines are marked, since a marked file with
    // another header is refused before the pass begins.
    lines[0] = ownA0();
    EXPECT_TRUE(check(px2(lines), QStringLiteral("meet.px2")));
    // A marked file whatever its name.
    EXPECT_TRUE(check(px2(lines), QStringLiteral("meet.res")));
}

// An .SD3 file without D3 records is refused at its second D0 line, named like every failing line,
// and the status bar says the check failed.
TEST_F(CheckPassTest, D3RecordsOfAnSd3File) {
    const QString missing = QStringLiteral("Invalid SD3 file.  Missing required D3 records for Athletes.");
    const Line second = d0("DOE, JIM");
    EXPECT_FALSE(check({a0(), d0("SMITH, JOHN"), second, d3(), z0()}));
    EXPECT_EQ(lastBox(), QStringLiteral("This file did not pass the initial SDIF certification check that is required "
                                        "for importing.  \r\nThe error is on line: 3\r\nThe problem line is listed "
                                        "below in two parts: \r\n>>") +
                             second.text().left(80) + QStringLiteral("<<\r\n>>") + second.text().mid(80) +
                             QStringLiteral("<<\r\nProblem: ") + missing);
    EXPECT_EQ(window.status.last(), QStringLiteral("Error Checking Import File "));
    kvrtest::script().clear();
    kvrtest::script().clear();
    // One D3 before the second D0 is enough; the last D0 here has none of its own and the file
    // still passes.
    EXPECT_TRUE(check({a0(), d0("SMITH, JOHN"), d3(), d0("DOE, JIM"), z0()}));
    EXPECT_TRUE(state.gD3Seen);
    // Marked files are exempt: two D0 lines in a row pass without any D3.
    EXPECT_TRUE(check(px2({ownA0(), d0("SMITH, JOHN"), d0("DOE, JIM"), z0()}), QStringLiteral("meet.px2")));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

// JOHNNY is not taken for JOHN, since the first name must match in full. Two boxes follow, the
// second listing the swimmers of the same last name in file order, turned from "SMITH, JANE" into
// "JANE SMITH". DOE, JIM alone passes in report mode, where the file need not hold a result of the
// chosen swimmer.
TEST_F(CheckPassTest, NoResultsOfTheSwimmer) {
    EXPECT_FALSE(check({a0(), d0("SMITH, JOHNNY"), d3(), d0("SMITH, JANE", "F"), d3(), z0()}));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("This file did not contain any results for JOHN SMITH\r\rPlease run the "
                                          "Import/Export Files Report to determine if this swimmer's name was "
                                          "spelled correctly by the meet host."),
                           QStringLiteral("The file did contain the following athlete(s) with the last name of "
                                          "SMITH\rJOHNNY SMITH\rJANE SMITH\r")}));
    kvrtest::script().clear();
    EXPECT_TRUE(check({a0(), d0("DOE, JIM"), d3(), z0()}, QStringLiteral("meet.sd3"), true));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import File Checked - Click OK to Format Report "));
}

TEST_F(CheckPassTest, LinesUpToTheEndWithoutATrailer) {
    // The swimmer's only result is on the last line of a file without Z0.
    EXPECT_TRUE(check({a0(), b1(), d0("DOE, JIM"), d3(), d0("SMITH, JOHN")}));
    // Both D0 lines are counted, the last line included; the D3 between them is not.
    EXPECT_EQ(state.gRecordCounts[2], 2);
}

// The D0 line is read after the J1 line, yet J1Rec still holds the 100 parsed from columns 18 to
// 21. Sharing one buffer between the record types would let the later line overwrite it.
TEST_F(CheckPassTest, J1LinesHaveTheirOwnBuffer) {
    const Line j1 = Line("J1").put(11, "1").put(17, "M").put(18, " 100").put(22, "1").put(66, "06142024");
    EXPECT_TRUE(check({a0(), j1, d0("SMITH, JOHN"), z0()}));
    EXPECT_EQ(state.J1Rec.Distance, 100);
}

// The file holds a result of the swimmer and no bad line, so the false result comes from the
// cancel alone.
TEST_F(CheckPassTest, Cancel) {
    EXPECT_FALSE(check({a0(), b1(), c1(), d0("SMITH, JOHN"), z0()}, QStringLiteral("meet.sd3"), false, 2));
    EXPECT_EQ(lastBox(), QStringLiteral("Checking canceled by user."));
}

// Only the first line matters here, so each list holds just a header. In marked files the code in
// column 152 decides: 41, 45 and 47 are turned away with a text of their own.
TEST_F(CheckPassTest, HeaderRefusals) {
    struct Case {
        QString header;
        bool marked;
        const char* problem;
    } cases[] = {
        {a0("01"), false, "Selected SD3 file does not contain Results and is not a candidate for import."},
        {a0("99"), false, "Required fields missing"},
        {a0("  "), false, "Required fields missing"},
        {Line(a0()).put(74, "                    "), false, "Required fields missing"},
        {Line(a0()).put(106, "13452024"), false, "Date"},
        {Line("B1"), false, "Invalid format.  First line is not an A0 record."},
        {Line(a0()).put(44, "Orvane, Ltd         ").put(152, "41"), true,
         "This file contains Meet Entries and is not a candidate for import."},
        {Line(a0()).put(44, "Orvane, Ltd         ").put(152, "45"), true,
         "This file contains ASCA motivational times and is not a candidate for import."},
        {Line(a0()).put(44, "Orvane, Ltd         ").put(152, "47"), true,
         "This file contains HEATWISE specific information and is not a candidate for import."},
    };
    for (const Case& c : cases) {
        ImportState s;
        EXPECT_FALSE(AcceptSdifHeader(s, {c.header}, c.marked, false)) << c.problem;
        EXPECT_EQ(s.gImportProblem, QString::fromLatin1(c.problem));
    }
    // The entries file refused above with code 41 is accepted when a report is wanted, and the
    // state remembers that it holds entries.
    ImportState s;
    EXPECT_TRUE(AcceptSdifHeader(s, {Line(a0()).put(44, "Orvane, Ltd         ").put(152, "41")}, true, true));
    EXPECT_TRUE(s.gEntriesFile);
}

// Surrounding blanks are dropped first, so " F " matches. The search is case-sensitive and order
// matters: "f" and "FM" are not found in "MF". An empty code passes only where blanks are allowed.
TEST_F(CheckPassTest, CodeSets) {
    const struct {
        const char* code;
        const char* set;
        bool blankAllowed;
        bool passes;
    } cases[] = {
        {"  ", "MF", true, true},     {"  ", "MF", false, false}, {" F ", "MF", false, true},
        {"f", "MF", true, false},     {"FM", "MF", true, false},  {"SCR", "NT,NS,DQ,SCR,DNF", false, true},
        {"T,N", "NT,NS,DQ", true, true}, // any run of the set text passes: the test is a substring search
    };
    for (const auto& c : cases) {
        ImportState s;
        // Preset so that a passing code can be seen to leave an earlier problem text alone; only a
        // failing one replaces it with the field's name.
        s.gImportProblem = QStringLiteral("before");
        EXPECT_EQ(CheckCodeSet(s, QString::fromLatin1(c.code), QString::fromLatin1(c.set), QStringLiteral("Sex Code"),
                               c.blankAllowed),
                  c.passes)
            << c.code << " in " << c.set;
        EXPECT_EQ(s.gImportProblem, c.passes ? QStringLiteral("before") : QStringLiteral("Sex Code")) << c.code;
    }
}

// The counts gathered from the file are 2 B, 1 C, 3 D, 0 E and 4 G. In a roster file the third is
// compared with the trailer's swimmer count instead of its D count, so 2 against 3 gives
// "Mismatched Swimmer Count".
TEST_F(CheckPassTest, TrailerCounts) {
    const struct {
        bool roster;
        std::array<int, 5> trailer; // B, C, D (swimmers in a roster file), E, G
        const char* problem;        // "" : the counts agree
    } cases[] = {
        {false, {2, 1, 3, 0, 4}, ""},
        {false, {1, 1, 3, 0, 4}, "Mismatched B1 records"},
        {false, {2, 2, 3, 0, 4}, "Mismatched C1 records"},
        {false, {2, 1, 2, 0, 4}, "Mismatched D0 records"},
        {true, {2, 1, 2, 0, 4}, "Mismatched Swimmer Count"},
        {false, {2, 1, 3, 1, 4}, "Mismatched E0 records"},
        {false, {2, 1, 3, 0, 5}, "Mismatched G0 records"},
        {false, {1, 2, 2, 1, 5}, "Mismatched B1 records"}, // the first difference is named
    };
    for (const auto& c : cases) {
        kvrtest::script().clear();
        ImportState s;
        s.gRosterFile = c.roster;
        s.gRecordCounts = {2, 1, 3, 0, 4, 0};
        s.Z0Rec.BRecords = c.trailer[0];
        s.Z0Rec.CRecords = c.trailer[1];
        (c.roster ? s.Z0Rec.Swimmers : s.Z0Rec.DRecords) = c.trailer[2];
        (c.roster ? s.Z0Rec.DRecords : s.Z0Rec.Swimmers) = 99; // the other count is not compared
        s.Z0Rec.ERecords = c.trailer[3];
        s.Z0Rec.GRecords = c.trailer[4];
        EXPECT_EQ(CheckTrailerCounts(s), !*c.problem) << c.problem;
        if (!*c.problem) {
            EXPECT_TRUE(kvrtest::script().messages().isEmpty());
            continue;
        }
        EXPECT_EQ(s.gImportProblem, QLatin1String(c.problem));
        // The state keeps the bare problem text, while the box wraps it in a heading and adds "
        // error."
        EXPECT_EQ(lastBox(), QStringLiteral("A program error has occurred.\r\n") + QLatin1String(c.problem) +
                                 QStringLiteral(" error.\r\n"));
    }
}

// The time class takes two columns from 143, and the position counts: "O" is refused in the first
// but accepted in the second, as in "1O", while "U" is refused in the second.
TEST_F(CheckPassTest, CertificationRulesOfThePublishedFormat) {
    struct Case {
        const char* name;
        QString line;
        const char* problem; // "" : the file passes
    } cases[] = {
        // The three files of a family that broke the rules and were let through.
        {"time class O first", Line(d0("SMITH, JOHN")).put(143, "O"), "Event Time Code"},
        {"distance 0", d0("SMITH, JOHN", "M", 0), "Required fields missing"},
        {"sex m", d0("SMITH, JOHN", "m"), "Sex Code"},
        {"time class U second", Line(d0("SMITH, JOHN")).put(143, "1U"), "Event Time Code"},
        {"time class 1 then O", Line(d0("SMITH, JOHN")).put(143, "1O"), ""},
        {"all event fields empty",
         Line(d0("SMITH, JOHN")).put(67, "          ").put(77, "    "), "Required fields missing"},
        {"age code missing", Line(d0("SMITH, JOHN")).put(77, "    "), "Required fields missing"},
        {"event sex x", Line(d0("SMITH, JOHN")).put(67, "x"), "Event Sex Code"},
        {"status word with a blank course", d0("SMITH, JOHN", "M", 100, "1", 12, "", "NT", " "), ""},
        {"relay without a team code",
         Line("E0").put(3, "1").put(12, "A").put(21, "M").put(22, " 200").put(26, "6").put(31, "1314"),
         "Required fields missing"},
        {"relay time class O first",
         Line("E0").put(3, "1").put(12, "A").put(15, "ABC").put(21, "M").put(22, " 200").put(26, "6").put(31, "1314")
             .put(100, "O"),
         "Event Time Code"},
        {"leg without a team code", Line("F0").put(3, "1").put(23, "DOE, JIM").put(76, "M").put(80, "   30.00").put(88, "Y"),
         "Required fields missing"},
        {"J0 without a distance", Line("J0").put(11, "1").put(17, "M").put(22, "1").put(47, "1314"),
         "Required fields missing"},
        {"J2 diving stroke",
         Line("J2").put(3, "F").put(4, "   1").put(8, "H").put(9, "GOLD").put(13, QStringLiteral("       0").repeated(6)),
         ""},
    };
    for (const Case& c : cases) {
        kvrtest::script().clear();
        // The tested line sits between complete records: the swimmer already has a result and a D3
        // was seen before it. Neither the missing-swimmer nor the missing-D3 refusal can then hide
        // the rule under test.
        const bool passed = check({a0(), d0("SMITH, JOHN"), d3(), c.line, d3(), z0()});
        EXPECT_EQ(passed, !*c.problem) << c.name;
        if (*c.problem) {
            EXPECT_TRUE(lastBox().endsWith(QStringLiteral("Problem: ") + QString::fromLatin1(c.problem)))
                << c.name << " " << lastBox().toStdString();
        }
    }
}

TEST_F(CheckPassTest, AMarkedFileOfAnotherProducerIsRefused) {
    ImportState s;
    EXPECT_FALSE(AcceptSdifHeader(s, {Line(a0()).px2()}, true, false));
    EXPECT_EQ(s.gImportProblem, QStringLiteral("The Proprietary Parvex II File format was not produced by Orvane"));
    // The maker's results file passes at once; its entries file in report mode goes on to the field tests.
    ImportState own;
    // Code 99 is one that the field tests refuse in a plain header. It is used here to show that
    // code 42 is accepted before those tests are reached, while 41 in report mode still runs into
    // them.
    EXPECT_TRUE(AcceptSdifHeader(own, {Line(a0("99")).put(44, "Orvane, Ltd         ").put(152, "42").px2()}, true, false));
    ImportState entries;
    EXPECT_FALSE(AcceptSdifHeader(
        entries, {Line(a0("99")).put(44, "Orvane, Ltd         ").put(152, "41").px2()}, true, true));
    EXPECT_EQ(entries.gImportProblem, QStringLiteral("Required fields missing"));
}

TEST_F(CheckPassTest, TheProgramsOwnResultsFileIsTitledResults) {
    QStringList lines{ownA0(), b1(), c1(), d0("SMITH, JOHN"), z0()};
    EXPECT_TRUE(check(px2(lines), QStringLiteral("CFILE01.PX2")));
    EXPECT_EQ(state.gImportReportTitle, QStringLiteral("Export/Import File Report - Individual Results"));
    // Code 42 in column 152 stays the same, so it does not settle the title by itself; with header
    // code 20 the report is titled as best times.
    lines[0] = Line(a0("20")).put(44, "Orvane, Ltd         ").put(152, "42");
    EXPECT_TRUE(check(px2(lines), QStringLiteral("best.px2")));
    EXPECT_EQ(state.gImportReportTitle, QStringLiteral("Export/Import File Report - Best Times"));
}

// The relay line carries a team code because an E0 without one fails the check. The status text
// must be the same as for a file without relays.
TEST_F(CheckPassTest, NoRelayReportIsPromised) {
    const Line e0 = Line("E0").put(3, "1").put(12, "A").put(15, "ABC").put(21, "M").put(22, " 200").put(26, "6")
                        .put(31, "1314");
    EXPECT_TRUE(check({a0(), b1(), c1(), e0, d0("DOE, JIM"), d3(), z0()}, QStringLiteral("meet.sd3"), true));
    EXPECT_EQ(window.status.last(), QStringLiteral(" Import File Checked - Click OK to Format Report "));
}

} // namespace
