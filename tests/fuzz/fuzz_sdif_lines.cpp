// SDIF and PX2 lines: the reader, the header test, the check pass and every loader on every line.
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifRecords.h"
#include "fuzz/FuzzLines.h"

#include <QByteArray>

using namespace kvr::import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CurrentSwimmer swimmer;
    swimmer.Athlete = 1;
    swimmer.First = QStringLiteral("JOHN");
    swimmer.Last = QStringLiteral("SMITH");
    swimmer.Sex = QStringLiteral("M");
    ImportWindow window;

    // Every loader and validator on every raw line, whatever its record code.
    const QStringList raw = fuzz::fixedLines(bytes, 160);
    ImportState s;
    BeginImportFile(s, swimmer, size % 2 == 0, {{QStringLiteral("MARY"), QString(), QStringLiteral("F"), 2}},
                    QStringLiteral("f.sd3"));
    for (const QString& line : raw) {
        LoadA0Rec(s, line);
        ValidateA0Record(s, false);
        LoadB1Rec(s, line) && ValidateB1Record(s);
        LoadB2Rec(s, line);
        LoadC1Rec(s, line) && ValidateC1Record(s);
        LoadC2Rec(s, line);
        LoadD0Rec(s, line) && ValidateD0Record(s);
        LoadD1Rec(s, line) && ValidateD1Record(s);
        LoadD2Rec(s, line) && ValidateD2Record(s);
        LoadD3Rec(s, line);
        LoadE0Rec(s, line) && ValidateE0Record(s);
        LoadF0Rec(s, line) && ValidateF0Record(s);
        LoadG0Rec(s, line) && ValidateG0Record(s);
        LoadJ0Rec(s, line) && ValidateJ0Record(s);
        LoadJ1Rec(s, line) && ValidateJ1Record(s);
        LoadJ2Rec(s, line) && ValidateJ2Record(s);
        LoadZ0Rec(s, line);
        ShowSDIFFileInfo(s, window);
    }

    // The path of a real file: read, header, check pass (import and report mode).
    for (FileKind kind : {FileKind::SDIF, FileKind::Unknown}) {
        const LineRead read = readImportData(bytes, kind);
        if (!read.ok()) continue;
        for (bool forReports : {false, true}) {
            ImportState t;
            BeginImportFile(t, swimmer, false, {}, QStringLiteral("f.sd3"));
            if (AcceptSdifHeader(t, read.lines, read.kind == FileKind::PX2, forReports))
                SDIFCheck(t, read.lines, forReports, window);
        }
    }
    return 0;
}
