// OV3 lines: the reader with its check values, the header test and every OV3 loader on every line.
#include "core/interchange/import/CheckValues.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifRecords.h"
#include "fuzz/FuzzLines.h"

#include <QByteArray>

using namespace kvr::import;

namespace {
void loadAll(const QStringList& lines, bool entries) {
    CurrentSwimmer swimmer;
    swimmer.Athlete = 1;
    swimmer.First = QStringLiteral("JOHN");
    swimmer.Last = QStringLiteral("SMITH");
    swimmer.Sex = QStringLiteral("M");
    ImportWindow window;
    ImportState s;
    BeginImportFile(s, swimmer, entries, {{QStringLiteral("MARY"), QString(), QStringLiteral("F"), 2}},
                    QStringLiteral("f.ov3"));
    if (!lines.isEmpty()) {
        CheckOV3Header(s, lines.first(), entries);
        ShowOV3FileInfo(s, window, lines.first());
    }
    s.gEntriesFile = entries;
    for (const QString& line : lines) {
        ShowOV3MeetInfo(window, line);
        LoadOV3B1Rec(s, line, kNoDate);
        LoadOV3B2Rec(s, line);
        LoadOv3C1Rec(s, line);
        LoadOV3AthleteRec(s, line);
        LoadOV3EventRec(s, line);
        LoadOV3RelayRec(s, line);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Raw lines reach the loaders whatever their check values, so the loaders see every input.
    loadAll(fuzz::fixedLines(bytes, 130), size % 2 == 0);
    const LineRead read = readImportData(bytes, FileKind::OV3);
    if (read.ok()) loadAll(read.lines, size % 3 == 0);
    return 0;
}
