// Fuzz target of the standards file reader: any bytes, read as .STD and as .ST2, must give either
// a reason or a content that writes back and reads again to the same rows and times (every stroke).
#include "core/standards/StandardsFile.h"

#include <QDate>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kvr::standards;

namespace {

bool sameRows(const StandardRow& a, const StandardRow& b) {
    if (a.sex != b.sex || a.stroke != b.stroke || a.distance != b.distance || a.loAge != b.loAge ||
        a.hiAge != b.hiAge || a.kind != b.kind)
        return false;
    return a.faster == b.faster && a.slower == b.slower;
}

void check(const QByteArray& bytes, FileVariant variant) {
    StandardsFileContent content;
    QString reason;
    if (!readStandardsFile(bytes, variant, content, reason)) {
        if (reason.isEmpty()) std::abort();
        return;
    }
    StandardDefinition d;
    d.year = content.year;
    d.codes = content.codes;
    d.texts = content.texts;
    QByteArray written;
    if (!writeStandardsFile(d, content.rows, variant, QDate(2024, 1, 1), written, reason)) std::abort();
    StandardsFileContent again;
    if (!readStandardsFile(written, variant, again, reason)) std::abort();
    if (again.rows.size() != content.rows.size()) std::abort();
    for (qsizetype i = 0; i < again.rows.size(); ++i)
        if (!sameRows(again.rows.at(i), content.rows.at(i))) std::abort();
    const int n = std::min(d.designatorCount(), layoutOf(variant).designatorSlots);
    for (int i = 0; i < n; ++i)
        if (again.codes.at(i) != content.codes.at(i)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(bytes, FileVariant::Std);
    check(bytes, FileVariant::St2);
    return 0;
}
