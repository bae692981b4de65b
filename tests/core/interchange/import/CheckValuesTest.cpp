#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/CheckValues.h"
#include "core/interchange/import/ImportLines.h"

#include <gtest/gtest.h>

using namespace kvr;
using namespace importtest;

namespace {

// The refusals of a damaged results file, as the user reads them.
const QString kPX2Refused =
    QStringLiteral("This file failed the SDIF integrity test - please request another copy of the file.");
const QString kNotOursPX2 =
    QStringLiteral("This .px2 file was not created by Orvane software !\r\rContact the source and ask them to "
                   "generate an SDIF .sd3 file if their software is not Orvane.\rOnly Orvane software is authorized "
                   "to generate a .px2 file.");
const QString kOV3Refused =
    QStringLiteral("This file's Integrity has been compromised - please request another copy of the file.");

// A text of n columns of filler whose first column is changed so that the weighted sum is s.
QString px2WithSum(int sum) {
    QString t(156, QLatin1Char(' ')); // 156 * 32 = 4992
    t[0] = QChar(32 + (sum - 4992));
    return t;
}
QString ov3WithSum(int sum) {
    QString t(128, QChar(26)); // 26 * (64 + 128) = 4992
    t[0] = QChar(26 + (sum - 4992));
    return t;
}

} // namespace

TEST(CheckValues, ExamplesOfTheFormulas) {
    EXPECT_EQ(interchange::CheckValuePX2Line(px2WithSum(5000)), QStringLiteral("47"));
    EXPECT_EQ(interchange::CheckValueOV3Line(ov3WithSum(5000)), QStringLiteral("34"));
    // 5,100: 5100 div 19 + 11 = 279; 5100 div 21 + 5 = 247.
    EXPECT_EQ(interchange::CheckValuePX2Line(px2WithSum(5100)), QStringLiteral("97"));
    EXPECT_EQ(interchange::CheckValueOV3Line(ov3WithSum(5100)), QStringLiteral("74"));
    // Only the last two digits of v count: 20,000 div 19 + 11 = 1063.
    QString big(156, QChar(128)); // 156 * 128 = 19968
    big[0] = QChar(128 + 32);
    EXPECT_EQ(interchange::CheckValuePX2Line(big), QStringLiteral("36"));
}

TEST(CheckValues, ColumnsBeyondTheSumDoNotCount) {
    Line a = Line("D0").put(12, "SMITH, JOHN");
    Line b = a;
    b.put(157, "X").put(158, "N");
    EXPECT_EQ(interchange::CheckValuePX2Line(a), interchange::CheckValuePX2Line(b));
    EXPECT_TRUE(interchange::TestPX2Line(Line(a).px2()));
    Line o = Line("D1", 130).put(3, "SMITH").ov3();
    EXPECT_TRUE(interchange::TestOV3Line(o));
    o.put(5, "X");
    EXPECT_FALSE(interchange::TestOV3Line(o));
}

TEST(CheckValues, ScrambledLinesRoundTrip) {
    const QString ov3 = Line("D1", 130).put(3, "Smith, john  123").put(121, "tail1234").ov3();
    for (int position = 0; position < 5; ++position) {
        const QString rvo = interchange::ScrambleOV3Line(ov3, interchange::RVOKeyTable()[position], position);
        ASSERT_EQ(rvo.size(), 131);
        EXPECT_EQ(rvo.at(0), QChar(u'0' + position));
        EXPECT_NE(rvo.mid(1, 120), ov3.left(120).toUpper());
        EXPECT_EQ(rvo.mid(121, 8), ov3.mid(120, 8).toUpper());
        QString back;
        ASSERT_TRUE(interchange::UnscrambleRVOLine(rvo, back));
        EXPECT_EQ(back.left(128), ov3.left(128).toUpper());
        EXPECT_TRUE(interchange::TestOV3Line(back));
    }
}

// A scrambled line's check value is not tested; its first character chooses the key, the first key
// when it is no digit, none when it is a digit past the key table.
TEST(CheckValues, ScrambledLinesAreDescrambledWithoutTheirCheckValue) {
    const QString ov3 = Line("D1", 130).put(3, "SMITH, JOHN  123").put(121, "TAIL1234").ov3();
    QString rvo = interchange::ScrambleOV3Line(ov3, interchange::RVOKeyTable()[1], 1);
    const QString changed = rvo.left(129) + (rvo.mid(129, 2) == QLatin1String("00") ? "11" : "00");
    QString back;
    ASSERT_TRUE(interchange::UnscrambleRVOLine(changed, back));
    EXPECT_EQ(back, ov3);

    const QString byFirstKey = interchange::ScrambleOV3Line(ov3, interchange::RVOKeyTable()[0], 0);
    ASSERT_TRUE(interchange::UnscrambleRVOLine(QLatin1Char('X') + byFirstKey.mid(1), back));
    EXPECT_EQ(back, ov3);
    for (const char* digit : {"5", "9"})
        EXPECT_FALSE(interchange::UnscrambleRVOLine(QLatin1String(digit) + byFirstKey.mid(1), back)) << digit;
}

// --- Line readers ---

TEST(ImportLines, LineEndsAndExactLengths) {
    const QStringList lines{a0(), b1(), z0()};
    for (const char* end : {"\r\n", "\n"}) {
        const import::LineRead read = import::readImportData(crlf(lines, end), import::FileKind::SDIF);
        ASSERT_TRUE(read.ok()) << read.problem.toStdString();
        EXPECT_EQ(read.kind, import::FileKind::SDIF);
        EXPECT_EQ(read.lines, lines);
    }
    // A later line must have the whole record length, also when only blanks are missing; the first
    // line is not measured (what it lacks reads as blanks).
    const import::LineRead cut =
        import::readImportData(crlf({a0(), b1().text().trimmed(), z0()}), import::FileKind::SDIF);
    EXPECT_EQ(cut.problem, QStringLiteral("Line length error. Line length should be 160. Found %1")
                               .arg(b1().text().trimmed().size()));
    EXPECT_TRUE(cut.lines.isEmpty());
    const import::LineRead shortHeader = import::readImportData(crlf({a0().text().trimmed(), b1(), z0()}),
                                                                import::FileKind::SDIF);
    ASSERT_TRUE(shortHeader.ok()) << shortHeader.problem.toStdString();
    EXPECT_EQ(shortHeader.lines, lines);
}

// Each family's record length, one character short and one too many.
TEST(ImportLines, EveryFamilyAsksForItsExactLength) {
    const QString ov3Header = Line("A102", 130).put(30, "Orvane, Ltd").ov3();
    const QString ov3Line = Line("B1", 130).put(3, "CITY MEET").ov3();
    const QString rvoHeader = interchange::ScrambleOV3Line(ov3Header, interchange::RVOKeyTable()[2], 2);
    const QString rvoLine = interchange::ScrambleOV3Line(ov3Line, interchange::RVOKeyTable()[3], 3);
    struct Case {
        const char* what;
        import::FileKind kind;
        QString header, line;
        int width;
    };
    const Case cases[] = {
        {"SDIF", import::FileKind::SDIF, a0(), b1(), 160},
        {"PX2", import::FileKind::PX2, marked(a0()), marked(b1()), 160},
        {"OV3", import::FileKind::OV3, ov3Header, ov3Line, 130},
        {"text", import::FileKind::RVOText, rvoHeader, rvoLine, 131},
    };
    for (const Case& c : cases) {
        for (const QString& line : {c.line.left(c.width - 1), c.line + QLatin1Char(' ')}) {
            const import::LineRead read = import::readImportData(crlf({c.header, line}), c.kind);
            EXPECT_EQ(read.problem, QStringLiteral("Line length error. Line length should be %1. Found %2")
                                        .arg(c.width)
                                        .arg(line.size()))
                << c.what;
        }
        EXPECT_TRUE(import::readImportData(crlf({c.header, c.line}), c.kind).ok()) << c.what;
    }
}

TEST(ImportLines, StopsAfterTheFirstTrailer) {
    const QByteArray data = crlf({a0(), b1(), z0(), Line("D0").put(12, "AFTER, THE END")});
    const import::LineRead read = import::readSdifLines(data, import::FileKind::SDIF);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.lines.size(), 3);
    // Without a trailer every line is read.
    EXPECT_EQ(import::readSdifLines(crlf({a0(), b1()}), import::FileKind::SDIF).lines.size(), 2);
}

TEST(ImportLines, RefusesLongLines) {
    const import::LineRead read = import::readSdifLines(crlf({a0(), b1().text() + "XY"}), import::FileKind::SDIF);
    EXPECT_EQ(read.problem, QStringLiteral("Line length error. Line length should be 160. Found 162"));
    EXPECT_TRUE(read.lines.isEmpty());
}

struct KindCase {
    const char* name;
    bool marked;
    import::FileKind byName;
    import::FileKind expected;
    bool ok;
};

TEST(ImportLines, PX2MarksDecideTheKind) {
    const KindCase cases[] = {
        {"plain sd3", false, import::FileKind::SDIF, import::FileKind::SDIF, true},
        {"marked sd3 read as PX2", true, import::FileKind::SDIF, import::FileKind::PX2, true},
        {"marked file of any name", true, import::FileKind::Unknown, import::FileKind::PX2, true},
        {"px2 without check values refused", false, import::FileKind::PX2, import::FileKind::PX2, false},
    };
    for (const KindCase& c : cases) {
        QStringList lines{a0(), b1(), z0()};
        if (c.marked)
            for (QString& l : lines) l = Line(l.left(2)).put(1, l).px2();
        const import::LineRead read = import::readImportData(crlf(lines), c.byName);
        EXPECT_EQ(read.ok(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(read.kind, c.expected) << c.name;
        } else {
            EXPECT_EQ(read.problem, kPX2Refused) << c.name;
        }
    }
    // One damaged line of a marked file refuses the whole file.
    QStringList lines{Line("A0").put(1, a0()).px2(), Line("B1").put(1, b1()).px2(), Line("Z0").put(1, z0()).px2()};
    lines[1][20] = QLatin1Char('#');
    EXPECT_EQ(import::readImportData(crlf(lines), import::FileKind::SDIF).problem, kPX2Refused);
    // A swim line with "  :" in columns 89-91 was written by another program, whatever its check value
    // says: the file is refused, and the user is told where to turn first. A plain file may hold it.
    const QString foreign = Line(d0("SMITH, JOHN")).put(89, "  :29.99Y");
    const import::LineRead other = import::readImportData(crlf({marked(a0()), marked(foreign), marked(z0())}),
                                                          import::FileKind::PX2);
    EXPECT_EQ(other.problem, kPX2Refused);
    EXPECT_EQ(other.notice, kNotOursPX2);
    EXPECT_TRUE(import::readImportData(crlf({a0(), foreign, z0()}), import::FileKind::SDIF).ok());
    EXPECT_TRUE(import::readImportData(crlf({marked(a0()), marked(Line(d0("SMITH, JOHN")).put(89, " 1:29.99Y")),
                                             marked(z0())}),
                                       import::FileKind::PX2)
                    .notice.isEmpty());
}

TEST(ImportLines, OV3AndScrambledText) {
    const QStringList ov3{Line("A102", 130).put(30, "Orvane, Ltd").ov3(), Line("B1", 130).put(3, "CITY MEET").ov3()};
    import::LineRead read = import::readImportData(crlf(ov3), import::FileKind::OV3);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.lines, ov3);
    QStringList bad = ov3;
    bad[1][4] = QLatin1Char('#');
    EXPECT_EQ(import::readOv3Lines(crlf(bad)).problem, kOV3Refused);

    QStringList rvo;
    for (int i = 0; i < ov3.size(); ++i)
        rvo << interchange::ScrambleOV3Line(ov3[i], interchange::RVOKeyTable()[i % 5], i % 5);
    read = import::readImportData(crlf(rvo), import::FileKind::RVOText);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    // The scrambled copy holds the lines upper-cased.
    QStringList upper;
    for (const QString& l : ov3) upper << Line("", 130).put(1, l.toUpper()).ov3();
    EXPECT_EQ(read.lines, upper);
    EXPECT_EQ(import::readImportData(crlf(rvo), import::FileKind::Unknown).lines, upper);

    // A text file's lines are read whatever their check values hold.
    QStringList changed = rvo;
    for (QString& line : changed) line = line.left(129) + (line.mid(129, 2) == QLatin1String("00") ? "11" : "00");
    read = import::readImportData(crlf(changed), import::FileKind::RVOText);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_EQ(read.lines, upper);
    // A key digit past the key table is an error of reading that names the line.
    changed[1][0] = QLatin1Char('7');
    EXPECT_EQ(import::readImportData(crlf(changed), import::FileKind::RVOText).problem,
              QStringLiteral("line 2 begins with the key digit 7, which names no key."));
}

// What follows an OV3 or text file's trailer (Z0) line is neither read nor stored, so junk there
// does not refuse the file.
TEST(ImportLines, OV3AndTextFilesEndAtTheirTrailer) {
    const QStringList ov3{Line("A102", 130).put(30, "Orvane, Ltd").ov3(), Line("B1", 130).put(3, "CITY MEET").ov3(),
                          Line("Z0", 130).put(3, "END").ov3()};
    import::LineRead read = import::readImportData(crlf(ov3) + "junk after the end\r\n", import::FileKind::OV3);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_EQ(read.lines, ov3);

    QStringList rvo;
    for (int i = 0; i < ov3.size(); ++i)
        rvo << interchange::ScrambleOV3Line(ov3[i], interchange::RVOKeyTable()[i % 5], i % 5);
    read = import::readImportData(crlf(rvo) + "junk\r\n" + crlf({rvo[1]}), import::FileKind::RVOText);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_EQ(read.lines.size(), 3);
    EXPECT_TRUE(read.lines.last().startsWith(QLatin1String("Z0")));
}

// --- Results files inside ZIP archives ---

#include "platform/archive/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(ImportArchive, MembersByTheirBareNamesIntoTheWorkFolder) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("meet.sd3"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(crlf({a0(), z0()}));
    f.close();
    QFile other(dir.filePath(QStringLiteral("notes.doc")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("notes");
    other.close();
    const QString zip = dir.filePath(QStringLiteral("results.zip"));
    archive::ZipWriter writer(zip);
    writer.addFile(source, QStringLiteral("2024/june/meet.sd3"));
    writer.addFile(other.fileName(), QStringLiteral("notes.doc"));
    ASSERT_TRUE(writer.write().ok());

    const QString work = dir.filePath(QStringLiteral("work"));
    QString problem;
    const QStringList files = import::extractImportArchive(zip, work, &problem);
    EXPECT_EQ(files, QStringList{QDir(work).absoluteFilePath(QStringLiteral("meet.sd3"))});
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(QStringLiteral("2024"))));
}

// An archive that cannot be extracted (here: not room enough on the disk) says so in words and
// leaves nothing of it in the work folder; it is not taken for an archive without results.
TEST(ImportArchive, AnArchiveThatCannotBeExtractedSaysWhyAndLeavesNothing) {
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("meet.sd3")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(crlf({a0(), z0()}));
    source.close();
    const QString zip = dir.filePath(QStringLiteral("results.zip"));
    archive::ZipWriter writer(zip);
    writer.addFile(source.fileName());
    ASSERT_TRUE(writer.write().ok());

    const QString work = dir.filePath(QStringLiteral("work"));
    archive::ExtractLimits fullDisk;
    fullDisk.freeBytes = [](const QString&) { return qint64(0); };
    QString problem;
    EXPECT_TRUE(import::extractImportArchive(zip, work, &problem, fullDisk).isEmpty());
    EXPECT_TRUE(problem.startsWith(archive::errorText(archive::code::NoRoom))) << problem.toStdString();
    EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(import::extractImportArchive(zip, work, &problem).size(), 1);
    EXPECT_TRUE(problem.isEmpty());
}

// What an extracted archive offers and what leaves the work folder: a PX2 file (it carries the
// splits) keeps every results file on offer; OV3 files without one are all an import offers, while a
// report offers every results file; other files never stay. Extensions in any letter case.
TEST(ImportArchive, TheResultsFilesOfAnArchiveThatAreOfferedAndTheRestRemoved) {
    struct Case {
        const char* what;
        QStringList extracted;
        bool forReports;
        QStringList usable, removed;
        bool ov3Archive;
    };
    const QList<Case> cases = {
        {"with PX2", {"a.ov3", "b.PX2", "c.sd3", "d.txt"}, false, {"a.ov3", "b.PX2", "c.sd3"}, {"d.txt"}, false},
        {"OV3, import", {"a.OV3", "c.sd3", "d.doc"}, false, {"a.OV3", "c.sd3"}, {"c.sd3", "d.doc"}, true},
        {"OV3, report", {"a.ov3", "c.SD3", "d.doc"}, true, {"a.ov3", "c.SD3"}, {"d.doc"}, true},
        {"no results file", {"readme.txt", "meet"}, false, {}, {"readme.txt", "meet"}, false},
    };
    for (const Case& c : cases) {
        const import::ArchiveMembers m = import::sortArchiveMembers(c.extracted, c.forReports);
        EXPECT_EQ(m.usable, c.usable) << c.what;
        EXPECT_EQ(m.removed, c.removed) << c.what;
        EXPECT_EQ(m.ov3Archive, c.ov3Archive) << c.what;
    }
}

// A results file larger than any meet's is refused unread, with both sizes in the reason.
TEST(ImportArchive, AResultsFileLargerThanAnyMeetsIsNotRead) {
    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("huge.sd3")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(40000000)); // sparse: quick to make, no disk used
    huge.close();
    QString problem;
    EXPECT_TRUE(import::readResultsFile(huge.fileName(), &problem).isEmpty());
    EXPECT_EQ(problem, QStringLiteral("the file is 40.0 MB, and no meet's results file is larger than 32.0 MB."));

    QFile small(dir.filePath(QStringLiteral("meet.sd3")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(crlf({a0(), z0()}));
    small.close();
    EXPECT_EQ(import::readResultsFile(small.fileName(), &problem), crlf({a0(), z0()}));
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_TRUE(import::readResultsFile(dir.filePath(QStringLiteral("none.sd3")), &problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());
}
