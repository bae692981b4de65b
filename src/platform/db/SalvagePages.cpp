/*
 * Reads the pages of an SQLite file straight from its bytes, so that rows can be recovered without
 * going through the tables' trees. The constructor checks the file header and sets the page
 * geometry that the other PageFile methods depend on. The walks classify page numbers in a mark
 * vector supplied by the caller, which several walks can share. Rows come from a single leaf page:
 * its cell pointers are checked, each cell's payload is gathered through its overflow chain, and
 * decodeRecord turns the payload into values. Damage shows up as an empty result, false or a
 * skipped cell, not as an exception thrown here.
 */
#include "platform/db/SalvagePages.h"

#include <QIODevice>
#include <QStringDecoder>

#include <bit>
#include <cstring>

namespace kvr::db::pages {

namespace {

constexpr quint8 kTableLeaf = 0x0D;
constexpr quint8 kTableInterior = 0x05;
// Page 1 starts with the file header, so its b-tree header sits at offset 100 instead of 0. Cell
// pointers still count from the start of the page.
constexpr int kFileHeader = 100;
// More columns than the engine allows a table are taken for damage.
constexpr qsizetype kMaxColumns = 2000;

const uchar* bytes(const QByteArray& data) { return reinterpret_cast<const uchar*>(data.constData()); }

quint32 big32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }
int big16(const uchar* p) { return int(p[0]) << 8 | p[1]; }

// A variable-length integer at at (at most nine bytes, none past end); false when it runs past end.
bool varint(const uchar* data, qint64 end, qint64& at, quint64& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const uchar b = data[at++];
        // The first eight bytes give seven bits each and the ninth gives all eight, which makes 64
        // in total. For example, 0x81 0x00 gives 1 << 7 = 128.
        if (i == 8) {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return true;
}

// The length in bytes of a value of serial type t; -1 for the types the format reserves.
qint64 serialLength(quint64 t) {
    static constexpr qint64 kIntLengths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (t < 10) return kIntLengths[t];
    if (t < 12) return -1;
    // Even types are blobs and odd ones text: type 17 is a text of (17 - 12) / 2 = 2 bytes, and 12
    // and 13 are empty values. The halved result always fits a qint64, so it cannot turn negative.
    return qint64((t - 12) / 2);
}

// Reads length bytes at p without a bounds check, so the caller must have checked that they lie in
// the record. Only text writes ok, so it must be true on entry.
QVariant serialValue(quint64 t, const uchar* p, qint64 length, bool& ok) {
    switch (t) {
    case 0: return {};
    case 7: {
        quint64 raw = 0;
        for (int i = 0; i < 8; ++i) raw = (raw << 8) | p[i];
        return std::bit_cast<double>(raw);
    }
    case 8: return qint64(0);
    case 9: return qint64(1);
    default: break;
    }
    if (t <= 6) {
        // Big-endian two's complement of 1 to 8 bytes.
        quint64 raw = (p[0] & 0x80) ? ~quint64(0) : 0;
        // The initial ones carry the sign: the byte 0xFE gives -2, while 0x7F starts from zero and
        // gives 127.
        for (qint64 i = 0; i < length; ++i) raw = (raw << 8) | p[i];
        return qint64(raw);
    }
    const QByteArray data(reinterpret_cast<const char*>(p), qsizetype(length));
    if (t % 2 == 0) return data;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(data);
    ok = !decoder.hasError();
    return text;
}

} // namespace

// When this returns false, values may hold the columns decoded before a bad text, so the caller
// must discard them.
bool decodeRecord(const QByteArray& payload, QVariantList& values) {
    values.clear();
    const uchar* data = bytes(payload);
    const qint64 size = payload.size();
    qint64 at = 0;
    quint64 headerSize = 0;
    // The header size counts its own bytes, so it cannot be smaller than what was just read.
    if (!varint(data, size, at, headerSize) || headerSize < quint64(at) || headerSize > quint64(size)) return false;
    // The types first (each value's length known before any is read), then the values.
    QList<quint64> types;
    qint64 body = 0;
    while (at < qint64(headerSize)) {
        if (types.size() >= kMaxColumns) return false;
        quint64 t = 0;
        if (!varint(data, qint64(headerSize), at, t)) return false;
        const qint64 length = serialLength(t);
        if (length < 0 || length > size) return false;
        body += length;
        // Checked after each addition so that the sum cannot overflow, however many columns there
        // are.
        if (body > size) return false;
        types << t;
    }
    // Header and values must fill the payload exactly. The bytes 03 01 11 05 68 69 have a header
    // of 3 and lengths 1 and 2, 6 in all, and decode to 5 and "hi".
    if (qint64(headerSize) + body != size || types.isEmpty()) return false;
    values.reserve(types.size());
    qint64 offset = qint64(headerSize);
    for (const quint64 t : std::as_const(types)) {
        const qint64 length = serialLength(t);
        bool ok = true;
        values << serialValue(t, data + offset, length, ok);
        if (!ok) return false;
        offset += length;
    }
    return true;
}

// Each early return leaves the page count at 0, which makes isValid false and page() return
// nothing.
PageFile::PageFile(QIODevice& device) : m_device(device) {
    if (!m_device.seek(0)) return;
    const QByteArray header = m_device.read(kFileHeader);
    if (header.size() != kFileHeader || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return;
    const uchar* h = bytes(header);
    int pageSize = big16(h + 16);
    // 65536 does not fit the two-byte field and is stored as 1.
    if (pageSize == 1) pageSize = 65536;
    // A power of two from 512 to 65536; reserved bytes leave at least 480 usable; text in UTF-8.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return;
    const int usable = pageSize - h[20];
    if (usable < 480 || big32(h + 56) != 1) return;
    // The count comes from the real file size, so a truncated last page is left out.
    const qint64 pages = m_device.size() / pageSize;
    if (pages < 1 || pages > 0x7fffffff) return;
    m_pageSize = pageSize;
    m_usable = usable;
    m_pageCount = quint32(pages);
}

QByteArray PageFile::page(quint32 number) const {
    if (number < 1 || number > m_pageCount) return {};
    if (!m_device.seek(qint64(number - 1) * m_pageSize)) return {};
    QByteArray data = m_device.read(m_pageSize);
    return data.size() == m_pageSize ? data : QByteArray();
}

// The cell count and the start of the cell pointers of the b-tree page whose header is at header,
// when every pointer lies in the page's cell area.
bool PageFile::cellBounds(const QByteArray& page, int header, int& count, int& pointers) const {
    if (page.size() != m_pageSize) return false;
    const uchar* p = bytes(page);
    const bool leaf = p[header] == kTableLeaf;
    pointers = header + (leaf ? 8 : 12);
    if (pointers > m_usable) return false;
    count = big16(p + header + 3);
    const int cells = pointers + 2 * count;
    if (cells > m_usable) return false;
    // A cell may not start inside the pointer array: with three cells on a leaf page 1, pointers
    // start at 108 and cells at 114 or later.
    for (int i = 0; i < count; ++i) {
        const int cell = big16(p + pointers + 2 * i);
        if (cell < cells || cell >= m_usable) return false;
    }
    return true;
}

// Uses an explicit stack, so a damaged tree cannot exhaust the call stack. Leaves are not appended
// in rowid order: with cell children A and B and right-most child C, the order is B, A, C.
void PageFile::walkTable(quint32 root, std::vector<Mark>& marks, QList<quint32>* leaves) const {
    if (marks.size() <= m_pageCount) marks.resize(size_t(m_pageCount) + 1, Mark::Unknown);
    std::vector<quint32> pending{root};
    while (!pending.empty()) {
        const quint32 number = pending.back();
        pending.pop_back();
        if (number < 1 || number > m_pageCount || marks[number] != Mark::Unknown) continue;
        const QByteArray data = page(number);
        const int header = number == 1 ? kFileHeader : 0;
        int count = 0, pointers = 0;
        // A page that fails here stays Unknown, and its children are not followed from it.
        if (data.isEmpty() || !cellBounds(data, header, count, pointers)) continue;
        const uchar* p = bytes(data);
        if (p[header] == kTableLeaf) {
            marks[number] = Mark::Tree;
            if (leaves) leaves->append(number);
        } else if (p[header] == kTableInterior) {
            marks[number] = Mark::Tree;
            pending.push_back(big32(p + header + 8));
            for (int i = 0; i < count; ++i) {
                const int cell = big16(p + pointers + 2 * i);
                if (cell + 4 <= m_usable) pending.push_back(big32(p + cell));
            }
        }
    }
}

// Free wins whichever walk runs first: it overwrites Tree here, and walkTable does not enter a
// page already marked.
void PageFile::markFreeList(std::vector<Mark>& marks) const {
    if (marks.size() <= m_pageCount) marks.resize(size_t(m_pageCount) + 1, Mark::Unknown);
    const QByteArray first = page(1);
    if (first.isEmpty()) return;
    quint32 trunk = big32(bytes(first) + 32);
    // Each trunk is entered once, so a loop in the list ends the walk.
    while (trunk >= 2 && trunk <= m_pageCount && marks[trunk] != Mark::Free) {
        const QByteArray data = page(trunk);
        if (data.isEmpty()) return;
        marks[trunk] = Mark::Free;
        const uchar* p = bytes(data);
        const quint32 count = big32(p + 4);
        // Caps the stored count at the entries that fit after the two leading fields, 1022 for
        // 4096 usable bytes.
        const quint32 room = quint32(m_usable / 4 - 2);
        for (quint32 i = 0; i < count && i < room; ++i) {
            const quint32 leaf = big32(p + 8 + 4 * i);
            if (leaf >= 2 && leaf <= m_pageCount) marks[leaf] = Mark::Free;
        }
        trunk = big32(p);
    }
}

// The payload of size bytes whose first part starts at at on page: the part on the page, then the
// overflow chain, each page of it checked.
bool PageFile::payload(const QByteArray& page, int at, qint64 size, QByteArray& out) const {
    const uchar* p = bytes(page);
    const qint64 most = m_usable - 35;
    qint64 local = size;
    if (size > most) {
        // With 4096 usable bytes, most is 4061 and least 489. A size of 5000 gives a spread of
        // 908, which is kept locally and leaves 4092 bytes, one full overflow page. A size of 4500
        // gives a spread of 4500, above most, so only 489 stay local.
        const qint64 least = qint64(m_usable - 12) * 32 / 255 - 23;
        const qint64 spread = least + (size - least) % (m_usable - 4);
        local = spread <= most ? spread : least;
    }
    const bool overflows = local < size;
    if (at + local + (overflows ? 4 : 0) > m_usable) return false;
    qint64 left = size - local;
    // A chain longer than the file cannot be whole.
    if (left > qint64(m_pageCount) * (m_usable - 4)) return false;
    out.clear();
    out.reserve(qsizetype(size));
    out.append(reinterpret_cast<const char*>(p + at), qsizetype(local));
    quint32 next = overflows ? big32(p + at + local) : 0;
    while (left > 0) {
        const QByteArray over = this->page(next);
        // A link of 0 before the payload is complete yields an empty page and fails here. Each
        // pass lowers left, so a looping chain ends too.
        if (over.isEmpty() || next == 1) return false;
        const qint64 take = qMin<qint64>(left, m_usable - 4);
        out.append(over.constData() + 4, qsizetype(take));
        left -= take;
        next = big32(bytes(over));
    }
    return true;
}

QList<StoredRow> PageFile::leafRows(const QByteArray& page, quint32 number) const {
    QList<StoredRow> rows;
    const int header = number == 1 ? kFileHeader : 0;
    int count = 0, pointers = 0;
    if (page.size() != m_pageSize || bytes(page)[header] != kTableLeaf || !cellBounds(page, header, count, pointers))
        return rows;
    const uchar* p = bytes(page);
    QByteArray record;
    for (int i = 0; i < count; ++i) {
        qint64 at = big16(p + pointers + 2 * i);
        quint64 size = 0, rowid = 0;
        if (!varint(p, m_usable, at, size) || !varint(p, m_usable, at, rowid)) continue;
        // The size limit comes before the cast and before any memory is reserved for the row.
        if (size > quint64(kMaxRowBytes) || !payload(page, int(at), qint64(size), record)) continue;
        StoredRow row;
        // The cast restores negative rowids, which are stored as nine-byte integers with the top
        // bit set.
        row.rowid = qint64(rowid);
        if (decodeRecord(record, row.values)) rows << row;
    }
    return rows;
}

} // namespace kvr::db::pages
