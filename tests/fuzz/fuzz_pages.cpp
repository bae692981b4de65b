// Damaged database files read page by page as the repair reads them: every table tree walked from the
// schema's roots, the free list followed, and every page decoded as a table leaf.
#include "platform/db/SalvagePages.h"

#include <QBuffer>

using namespace kvr::db::pages;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const PageFile file(device);
    if (!file.isValid()) return 0;
    std::vector<Mark> marks;
    QList<quint32> leaves;
    file.walkTable(1, marks, &leaves);
    // The roots the schema's rows name (its fourth column).
    for (const quint32 leaf : std::as_const(leaves))
        for (const StoredRow& row : file.leafRows(file.page(leaf), leaf))
            if (row.values.size() >= 4 && row.values[3].typeId() == QMetaType::LongLong)
                file.walkTable(quint32(row.values[3].toLongLong()), marks);
    file.markFreeList(marks);
    // Rows come only from table leaf pages (type 0x0D after the file header on page 1).
    for (quint32 number = 1; number <= file.pageCount(); ++number) {
        const QByteArray page = file.page(number);
        const qsizetype header = number == 1 ? 100 : 0;
        const bool leaf = page.size() > header && quint8(page.at(header)) == 0x0D;
        for (const StoredRow& row : file.leafRows(page, number))
            if (row.values.isEmpty() || !leaf) __builtin_trap();
    }
    return 0;
}
