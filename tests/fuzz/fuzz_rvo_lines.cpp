// Scrambled text lines: the reader that turns them back into OV3 lines, then the OV3 loaders.
#include "core/interchange/import/CheckValues.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/Ov3Import.h"
#include "fuzz/FuzzLines.h"

#include <QByteArray>

using namespace kvr::import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ImportState s;
    s.swimmer.Last = QStringLiteral("SMITH");
    s.swimmer.First = QStringLiteral("JOHN");
    s.swimmer.Sex = QStringLiteral("M");
    // Each raw line unscrambled whether or not its check value holds.
    for (const QString& line : fuzz::fixedLines(bytes, 131)) {
        QString ov3;
        if (kvr::interchange::UnscrambleRVOLine(line, ov3)) {
            LoadOV3AthleteRec(s, ov3);
            LoadOV3EventRec(s, ov3);
        }
    }
    const LineRead read = readImportData(bytes, FileKind::RVOText);
    if (read.ok())
        for (const QString& line : read.lines) {
            CheckOV3Header(s, line, false);
            LoadOV3B1Rec(s, line, kNoDate);
            LoadOV3AthleteRec(s, line);
            LoadOV3EventRec(s, line);
            LoadOV3RelayRec(s, line);
        }
    return 0;
}
