// Results files are in the Windows code page both ways: a meet name or swimmer name with Windows
// punctuation goes out as its bytes and comes back as the same text.
#include "../../results/ResultsTestSupport.h"

#include "core/interchange/export/ExportRuns.h"
#include "core/interchange/import/ImportLines.h"
#include "platform/archive/ZipReader.h"

#include <QDir>
#include <QFile>

using namespace kvr;

namespace {

class ExportCodePageTest : public resultstest::ResultsTest {};


TEST_F(ExportCodePageTest, EntriesFileCarriesWindowsPunctuationAndReadsItBack) {
    addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}});
    const qint32 mary = addRow(QStringLiteral("ATHLETE"),
                               {{"Last", QStringLiteral("Dvo\u0159\u00E1k")}, {"First", "Mary"}, {"Sex", "F"},
                                {"Birth", QDate(1990, 5, 14)}, {"Age", 13}},
                               QStringLiteral("Athlete"));
    const qint32 meet = addMeet(QStringLiteral("City \u2013 O\u2019Brien"), QDate(2004, 6, 5), QString(), QStringLiteral("Y"));
    const qint32 free = addEvent(QStringLiteral("MTEVENTE"), meet, 3, QVariant(), 100, 1);
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", mary}, {"I_R", "I"}, {"MtEvent", free}, {"Score", 7250}});
    basExp::EntriesExportSettings s;
    s.meet = meet;
    s.folder = path(QStringLiteral("out"));
    QDir().mkpath(s.folder);
    s.today = QDate(2004, 3, 3);
    const basExp::ExportOutcome out = basExp::ExportEntries(userDb(), session(), s);
    ASSERT_TRUE(out.ok);

    archive::ZipReader reader(out.archivePath);
    reader.open();
    const QString x = path(QStringLiteral("x"));
    reader.extract(x, {QStringLiteral("CFILE01.PX2")});
    QFile f(QDir(x).filePath(QStringLiteral("CFILE01.PX2")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray px2 = f.readAll();
    // Names may go out in upper case; the letters outside ASCII keep their code page bytes.
    const auto holds = [&px2](const QByteArray& text, const QByteArray& upper) { return px2.contains(text) || px2.contains(upper); };
    EXPECT_TRUE(holds("City \x96 O\x92" "Brien", "CITY \x96 O\x92" "BRIEN")) << px2.toStdString();
    EXPECT_TRUE(holds("Dvor\xE1k", "DVOR\xC1K")) << px2.toStdString();

    const import::LineRead read = import::readSdifLines(px2, import::FileKind::PX2);
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_TRUE(read.lines.join(QString()).contains(QStringLiteral("City \u2013 O\u2019Brien"), Qt::CaseInsensitive));
    for (const QString& line : read.lines)
        for (const QChar c : line) EXPECT_NE(c.category(), QChar::Other_Control) << line.toStdString();
}

} // namespace
