// Any bytes as a workout export file: the line splitter, the number reader and the whole-file
// reader and checker that runs before an import writes anything.
#include "core/workouts/engine/DelimitedRecords.h"
#include "core/workouts/memorised/WorkoutImport.h"

#include <QByteArray>

using namespace kvr::workouts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Wk3File file;
    QString error;
    if (ReadWk3(bytes, file, error)) {
        // What the reader hands on must hold together: lines 1..n, circuits consistent.
        for (const Wk3Workout& w : file.workouts) {
            int expected = 1;
            for (const StoredLine& l : w.lines) {
                if (l.line != expected++) __builtin_trap();
                if (l.type == QLatin1String("C") && (l.circuitLine < 1 || l.circuitLine > l.circuitTot)) __builtin_trap();
                if (l.desc.size() > 30 || l.note.size() > 55) __builtin_trap();
            }
            if (w.lineTotals[0].size() != w.lines.size()) __builtin_trap();
        }
    }
    const QString text = QString::fromLatin1(bytes.left(4096));
    QStringList fields;
    int count = 0;
    kvr::basDKUtil::SplitDelimited(text, fields, count, QLatin1Char(','), true);
    bool ok = false;
    Wk3Number(text.left(64), &ok);
    return 0;
}
