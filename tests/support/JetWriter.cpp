// A small Jet file writer for test fixtures: a header page, one usage-map page, the MSysObjects
// catalog, and per table a definition page, data pages and long-value pages for memos that do not
// fit in their row. No indexes. Jet 4 (4 KB pages, text fields compressed where they can be, memos
// as plain UCS-2) or Jet 3 (2 KB pages, text in Windows-1252, rows of at most 255 bytes).
#include "JetWriter.h"

#include <QDateTime>
#include <QFile>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kvr::test {

namespace {

using db::FieldType;

constexpr int kMapBits = 59 * 8; // pages one usage-map row of 64 bytes covers

// The version's page layout, set by WriteJetFile for the file being written.
struct Format {
    bool jet4 = true;
    int pageSize = 4096;
    int dataHeader = 14;     // type, 1, free space, table page, (Jet 4: 4 unknown), row count
    int inlineMemoLimit = 1000; // longer memos go to long-value pages
    int maxRow = 4096 - 16;
    int rowCountOffset() const { return dataHeader - 2; }
    int lvalChunk() const { return pageSize - dataHeader - 2 - 4; } // bytes of one chained long-value row
};
Format fmt;

using Bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void add8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
void add16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void add32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void addBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes ucs2(const QString& s) {
    Bytes out;
    out.reserve(size_t(s.size()) * 2);
    for (const QChar c : s) add16(out, c.unicode());
    return out;
}

// Windows-1252; characters it does not have become '?'.
Bytes cp1252(const QString& s) {
    static const char16_t high[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                      0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    Bytes out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        uint8_t b = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) b = uint8_t(u);
        else
            for (int i = 0; i < 32; ++i)
                if (high[i] == u) b = uint8_t(0x80 + i);
        out.push_back(b);
    }
    return out;
}

Bytes encodeText(const QString& s) { return fmt.jet4 ? ucs2(s) : cp1252(s); }

// Jet 4 text in the compressed form where it can be: 0xFF 0xFE, then one byte per character below
// 0x100 and UCS-2 for the others, a 0x00 byte switching between the two. A character with a zero
// byte in UCS-2 cannot be written that way: such texts stay plain UCS-2.
Bytes compressedText(const QString& s) {
    if (!fmt.jet4) return cp1252(s);
    for (const QChar c : s)
        if (c.unicode() == 0 || (c.unicode() >= 0x100 && (c.unicode() & 0xFF) == 0)) return ucs2(s);
    Bytes out{0xFF, 0xFE};
    bool compressed = true;
    for (const QChar c : s) {
        const bool small = c.unicode() < 0x100;
        if (small != compressed) {
            out.push_back(0x00);
            compressed = small;
        }
        if (small) out.push_back(uint8_t(c.unicode()));
        else add16(out, c.unicode());
    }
    return out;
}

// Type number and stored size of a fixed field; 0 bytes for Boolean (kept in the null mask).
bool isFixed(FieldType t) { return t != FieldType::Text && t != FieldType::Memo && t != FieldType::LongBinary; }
int fixedSize(FieldType t) {
    switch (t) {
    case FieldType::Boolean: return 0;
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long: return 4;
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    default: return 0;
    }
}

// Days since 30 Dec 1899; before that day the whole days are negative and the time still adds.
double dateSerial(const QVariant& v) {
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    if (!dt.isValid()) fail(QStringLiteral("not a date: %1").arg(v.toString()));
    const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

struct Column {
    db::FieldDef def;
    int number = 0;      // position in the table
    int fixedOffset = 0; // within the fixed area
    int varIndex = 0;    // among the variable fields
};

// The long values of one table, written after its data pages: each chunk is one row of its own page.
struct LongValue {
    Bytes data; // the whole value
    int firstPage = 0;
};

struct TableLayout {
    QString name;
    QList<Column> columns;
    int fixedBytes = 0;
    int varCount = 0;
    QList<Bytes> rows;
    int tdefPage = 0;
    std::vector<int> dataPages;
    uint32_t mapRow = 0; // page << 8 | row of the usage map
    bool system = false;
};

class Writer {
public:
    Bytes file;
    int pageCount = 0;

    int newPage() {
        file.resize(size_t(pageCount + 1) * size_t(fmt.pageSize), 0);
        return pageCount++;
    }
    uint8_t* page(int n) { return file.data() + size_t(n) * size_t(fmt.pageSize); }
};

TableLayout layoutOf(const db::TableDef& def) {
    TableLayout t;
    t.name = def.name;
    if (def.fields.isEmpty()) fail(QStringLiteral("table %1 has no fields").arg(def.name));
    int number = 0;
    for (const db::FieldDef& f : def.fields) {
        Column c;
        c.def = f;
        c.number = number++;
        if (isFixed(f.type)) {
            c.fixedOffset = t.fixedBytes;
            t.fixedBytes += fixedSize(f.type);
        } else {
            c.varIndex = t.varCount++;
        }
        t.columns.append(c);
    }
    return t;
}

// One row in the Jet 4 layout: column count, fixed area, variable data, end offset, variable
// offsets (last first), variable count, null mask. Long memos become long values of the table.
Bytes rowBytes(const TableLayout& t, const QVariantList& values, std::vector<LongValue>& longValues) {
    if (values.size() != t.columns.size())
        fail(QStringLiteral("row of %1 has %2 values for %3 fields").arg(t.name).arg(values.size()).arg(t.columns.size()));
    Bytes row;
    const int countSize = fmt.jet4 ? 2 : 1;
    const auto addOffset = [&](Bytes& b, uint32_t v) { fmt.jet4 ? add16(b, v) : add8(b, v); };
    addOffset(row, uint32_t(t.columns.size()));
    row.resize(size_t(countSize + t.fixedBytes), 0);
    Bytes mask(size_t((t.columns.size() + 7) / 8), 0);
    std::vector<Bytes> var(size_t(t.varCount));
    std::vector<bool> varPresent(size_t(t.varCount), false);
    for (const Column& c : t.columns) {
        const QVariant& v = values.at(c.number);
        const bool null = !v.isValid() || v.isNull();
        const auto setBit = [&] { mask[size_t(c.number / 8)] |= uint8_t(1u << (c.number % 8)); };
        uint8_t* fixed = row.data() + countSize + c.fixedOffset;
        switch (c.def.type) {
        case FieldType::Boolean:
            if (!null && v.toBool()) setBit(); // the bit is the value
            break;
        case FieldType::Byte:
            if (null) break;
            fixed[0] = uint8_t(v.toInt());
            setBit();
            break;
        case FieldType::Integer:
            if (null) break;
            put16(fixed, uint32_t(uint16_t(int16_t(v.toInt()))));
            setBit();
            break;
        case FieldType::Long:
            if (null) break;
            put32(fixed, uint32_t(v.toInt()));
            setBit();
            break;
        case FieldType::Single: {
            if (null) break;
            const float f = v.toFloat();
            memcpy(fixed, &f, 4);
            setBit();
            break;
        }
        case FieldType::Currency: {
            if (null) break;
            const int64_t scaled = std::llround(v.toDouble() * 10000.0);
            memcpy(fixed, &scaled, 8);
            setBit();
            break;
        }
        case FieldType::Double:
        case FieldType::Date: {
            if (null) break;
            const double d = c.def.type == FieldType::Date ? dateSerial(v) : v.toDouble();
            memcpy(fixed, &d, 8);
            setBit();
            break;
        }
        case FieldType::Text: {
            if (null) break;
            const QString s = v.toString();
            if (c.def.size > 0 && s.size() > c.def.size)
                fail(QStringLiteral("text too long for %1.%2").arg(t.name, c.def.name));
            var[size_t(c.varIndex)] = compressedText(s); // memos stay plain UCS-2
            varPresent[size_t(c.varIndex)] = true;
            setBit();
            break;
        }
        case FieldType::Memo:
        case FieldType::LongBinary: {
            if (null) break;
            const Bytes data = c.def.type == FieldType::Memo
                                   ? encodeText(v.toString())
                                   : Bytes(v.toByteArray().begin(), v.toByteArray().end());
            Bytes header;
            if (data.size() <= size_t(fmt.inlineMemoLimit)) {
                add32(header, uint32_t(data.size()) | 0x80000000u); // stored in the row
                add32(header, 0);
                add32(header, 0);
                addBytes(header, data);
            } else {
                if (data.size() > 0xFFFFFF) fail(QStringLiteral("long value too long"));
                add32(header, uint32_t(data.size())); // chained long-value pages
                add32(header, uint32_t(longValues.size())); // placeholder: index, fixed after layout
                add32(header, 0);
                longValues.push_back({data, 0});
            }
            var[size_t(c.varIndex)] = header;
            varPresent[size_t(c.varIndex)] = true;
            setBit();
            break;
        }
        }
    }
    if (t.varCount > 0) {
        std::vector<uint32_t> offsets;
        for (const Bytes& b : var) {
            offsets.push_back(uint32_t(row.size()));
            addBytes(row, b);
        }
        addOffset(row, uint32_t(row.size())); // end of the variable data
        for (int i = t.varCount - 1; i >= 0; --i) addOffset(row, offsets[size_t(i)]);
        addOffset(row, uint32_t(t.varCount));
    }
    addBytes(row, mask);
    if (row.size() > size_t(fmt.maxRow)) fail(QStringLiteral("row of %1 is too long").arg(t.name));
    return row;
}

// Data pages of rows of one table (tableOwner 0 for pages that belong to no table).
std::vector<int> writeRows(Writer& w, uint32_t tableOwner, const QList<Bytes>& rows, const char* lval = nullptr) {
    std::vector<int> pages;
    int i = 0;
    while (i < rows.size() || pages.empty()) {
        const int n = w.newPage();
        pages.push_back(n);
        uint8_t* p = w.page(n);
        p[0] = 0x01;
        p[1] = 0x01;
        if (lval) memcpy(p + 4, lval, 4);
        else put32(p + 4, tableOwner);
        int end = fmt.pageSize;
        int count = 0;
        while (i < rows.size()) {
            const Bytes& r = rows.at(i);
            const int free = end - fmt.dataHeader - 2 * (count + 1);
            if (int(r.size()) > free || count >= 255) break;
            end -= int(r.size());
            memcpy(p + end, r.data(), r.size());
            put16(p + fmt.dataHeader + 2 * count, uint32_t(end));
            ++count;
            ++i;
            if (lval) break; // one long-value chunk per page keeps the chain simple
        }
        put16(p + fmt.rowCountOffset(), uint32_t(count));
        put16(p + 2, uint32_t(end - fmt.dataHeader - 2 * count));
        if (count == 0 && i < rows.size()) fail(QStringLiteral("a row does not fit on a page"));
    }
    return pages;
}

// Long values as chains of pages, one chunk per page: next pointer, then the chunk.
void writeLongValues(Writer& w, std::vector<LongValue>& values) {
    for (LongValue& lv : values) {
        const size_t chunk = size_t(fmt.lvalChunk());
        const size_t chunks = (lv.data.size() + chunk - 1) / chunk;
        const int first = w.pageCount;
        for (size_t k = 0; k < chunks; ++k) {
            Bytes row;
            const bool last = k + 1 == chunks;
            add32(row, last ? 0u : uint32_t(first + int(k) + 1) << 8);
            const size_t from = k * chunk;
            const size_t to = std::min(lv.data.size(), from + chunk);
            row.insert(row.end(), lv.data.begin() + long(from), lv.data.begin() + long(to));
            writeRows(w, 0, {row}, "LVAL");
        }
        lv.firstPage = first;
    }
}

// Replaces the placeholder long-value pointers of the rows on the data pages.
void fixLongValuePointers(Writer& w, const TableLayout& t, const std::vector<LongValue>& values) {
    if (values.empty()) return;
    for (const int n : t.dataPages) {
        uint8_t* p = w.page(n);
        const int h = fmt.dataHeader;
        const int count = p[h - 2] | (p[h - 1] << 8);
        const int w2 = fmt.jet4 ? 2 : 1; // bytes of a row offset
        for (int r = 0; r < count; ++r) {
            const int start = p[h + 2 * r] | (p[h + 2 * r + 1] << 8);
            const int end = r == 0 ? fmt.pageSize : (p[h + 2 * (r - 1)] | (p[h + 2 * (r - 1) + 1] << 8));
            uint8_t* row = p + start;
            const int size = end - start;
            const int maskBytes = (int(t.columns.size()) + 7) / 8;
            const int varBase = size - maskBytes - w2; // the variable count
            for (const Column& c : t.columns) {
                if (c.def.type != FieldType::Memo && c.def.type != FieldType::LongBinary) continue;
                if (!(row[size - maskBytes + c.number / 8] & (1 << (c.number % 8)))) continue;
                const int at = varBase - w2 * (c.varIndex + 1);
                const int off = fmt.jet4 ? row[at] | (row[at + 1] << 8) : row[at];
                if (row[off + 3] & 0x80) continue; // stored in the row
                const uint32_t index = uint32_t(row[off + 4] | (row[off + 5] << 8) | (row[off + 6] << 16));
                put32(row + off + 4, uint32_t(values.at(index).firstPage) << 8);
            }
        }
    }
}

// Table definition page: header, table block, column entries, column names, no indexes.
void writeTableDef(Writer& w, const TableLayout& t, uint32_t mapRow, uint32_t freeMapRow) {
    Bytes d;
    add8(d, 0x02);
    add8(d, 0x01);
    if (fmt.jet4) add16(d, 0); // free space, set below
    else {
        add8(d, 'V');
        add8(d, 'C');
    }
    add32(d, 0); // no next definition page
    add32(d, 0); // length, set below
    if (fmt.jet4) add32(d, 0);
    add32(d, uint32_t(t.rows.size()));
    add32(d, 0); // next autonumber
    if (fmt.jet4) {
        add8(d, 0x01);
        add8(d, 0);
        add16(d, 0);
        add32(d, 0);
        add32(d, 0);
        add32(d, 0);
    }
    add8(d, t.system ? 0x53 : 0x4e);
    add16(d, uint32_t(t.columns.size())); // max columns
    add16(d, uint32_t(t.varCount));
    add16(d, uint32_t(t.columns.size()));
    add32(d, 0); // logical indexes
    add32(d, 0); // index entries
    add32(d, mapRow);
    add32(d, freeMapRow);
    for (const Column& c : t.columns) {
        add8(d, uint32_t(c.def.type));
        if (fmt.jet4) add32(d, 0);
        add16(d, uint32_t(c.number));
        add16(d, uint32_t(isFixed(c.def.type) ? 0 : c.varIndex));
        add16(d, uint32_t(c.number));
        const bool text = c.def.type == FieldType::Text || c.def.type == FieldType::Memo;
        add16(d, text ? 0x409 : 0); // general sort order
        add16(d, fmt.jet4 || !text ? 0 : 1252);
        if (!fmt.jet4) add16(d, 0);
        uint32_t flags = 0x02; // may be null
        if (isFixed(c.def.type)) flags |= 0x01;
        if (c.def.autoIncrement) flags |= 0x04;
        add8(d, flags);
        if (fmt.jet4) {
            add8(d, c.def.type == FieldType::Text ? 0x01 : 0); // compressed text
            add32(d, 0);
        }
        add16(d, uint32_t(isFixed(c.def.type) ? c.fixedOffset : 0));
        int length = 0;
        if (c.def.type == FieldType::Text) length = (fmt.jet4 ? 2 : 1) * (c.def.size > 0 ? c.def.size : 255);
        else if (c.def.type == FieldType::Boolean) length = 1;
        else if (isFixed(c.def.type)) length = fixedSize(c.def.type);
        add16(d, uint32_t(length));
    }
    for (const Column& c : t.columns) {
        const Bytes name = encodeText(c.def.name);
        if (fmt.jet4) add16(d, uint32_t(name.size()));
        else add8(d, uint32_t(name.size()));
        addBytes(d, name);
    }
    if (d.size() > size_t(fmt.pageSize)) fail(QStringLiteral("definition of %1 does not fit on a page").arg(t.name));
    put32(d.data() + 8, uint32_t(d.size()));
    if (fmt.jet4) put16(d.data() + 2, uint32_t(fmt.pageSize - d.size() - 8));
    memcpy(w.page(t.tdefPage), d.data(), d.size());
}

// The usage map of a table: type 0, the first page, then one bit per page from there.
Bytes usageMap(const std::vector<int>& pages) {
    Bytes m;
    add8(m, 0);
    const int base = pages.empty() ? 0 : pages.front();
    add32(m, uint32_t(base));
    Bytes bits(kMapBits / 8, 0);
    for (const int p : pages) {
        const int bit = p - base;
        if (bit >= kMapBits) fail(QStringLiteral("a table has too many pages for its usage map"));
        bits[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
    }
    addBytes(m, bits);
    return m;
}

// The header page: the fixed signature, the version, and the masked block holding the code page,
// a zero key (no page encryption) and the sort order.
void writeHeader(Writer& w) {
    uint8_t* p = w.page(0);
    p[0] = 0x00;
    p[1] = 0x01;
    memcpy(p + 4, "Standard Jet DB", 16);
    put32(p + 0x14, fmt.jet4 ? 1 : 0);
    const int kMasked = fmt.jet4 ? 128 : 126;
    std::array<uint8_t, 128> plain{};
    put16(plain.data() + (0x3C - 0x18), 1252);
    put32(plain.data() + (0x3E - 0x18), 0);
    if (fmt.jet4) put32(plain.data() + (0x6E - 0x18), 0x409);
    else put16(plain.data() + (0x3A - 0x18), 0x409);
    // The block is masked with RC4 under a fixed key.
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    std::array<uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i) s[size_t(i)] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + key[i % 4]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    for (int k = 0, i = 0, j = 0; k < kMasked; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[size_t(i)]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
        p[0x18 + k] = plain[size_t(k)] ^ s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xFF)];
    }
}

db::TableDef catalogDef() {
    db::TableDef def;
    def.name = QStringLiteral("MSysObjects");
    def.fields = {db::field(QStringLiteral("Id"), FieldType::Long),
                  db::field(QStringLiteral("ParentId"), FieldType::Long),
                  db::textField(QStringLiteral("Name"), 128),
                  db::field(QStringLiteral("Type"), FieldType::Integer),
                  db::field(QStringLiteral("DateCreate"), FieldType::Date),
                  db::field(QStringLiteral("DateUpdate"), FieldType::Date),
                  db::field(QStringLiteral("Flags"), FieldType::Long),
                  db::field(QStringLiteral("LvProp"), FieldType::LongBinary)};
    return def;
}

} // namespace

void WriteJetFile(const QString& path, const QList<JetFixtureTable>& tables) { WriteJetFile(path, tables, JetVersion::Jet4); }

void WriteJetFile(const QString& path, const QList<JetFixtureTable>& tables, JetVersion version) {
    fmt = version == JetVersion::Jet4 ? Format{} : Format{false, 2048, 10, 40, 255};
    Writer w;
    w.newPage(); // 0: header
    const int mapPage = w.newPage(); // 1: usage maps of every table
    TableLayout catalog = layoutOf(catalogDef());
    catalog.system = true;
    catalog.tdefPage = w.newPage(); // 2: the catalog's definition, where readers look for it

    QList<TableLayout> layouts;
    for (const JetFixtureTable& table : tables) {
        TableLayout t = layoutOf(table.def);
        for (const TableLayout& other : layouts)
            if (other.name.compare(t.name, Qt::CaseInsensitive) == 0) fail(QStringLiteral("table %1 twice").arg(t.name));
        std::vector<LongValue> longValues;
        for (const QVariantList& values : table.rows) t.rows.append(rowBytes(t, values, longValues));
        t.tdefPage = w.newPage();
        t.dataPages = writeRows(w, uint32_t(t.tdefPage), t.rows);
        writeLongValues(w, longValues);
        fixLongValuePointers(w, t, longValues);
        layouts.append(t);
    }

    // The catalog rows: the catalog itself (a system table) and each user table, by definition page.
    const QDateTime created(QDate(2000, 1, 1), QTime(12, 0));
    std::vector<LongValue> none;
    catalog.rows.append(rowBytes(catalog,
                                 {catalog.tdefPage, 0x0F000001, catalog.name, 1, created, created, int(0x80000002u), QVariant()},
                                 none));
    for (const TableLayout& t : layouts)
        catalog.rows.append(rowBytes(catalog, {t.tdefPage, 0x0F000001, t.name, 1, created, created, 0, QVariant()}, none));
    catalog.dataPages = writeRows(w, uint32_t(catalog.tdefPage), catalog.rows);

    // Usage maps: one row per table on the map page, and an empty map shared as the free-space map.
    QList<Bytes> maps;
    maps.append(usageMap({}));
    maps.append(usageMap(catalog.dataPages));
    for (const TableLayout& t : layouts) maps.append(usageMap(t.dataPages));
    {
        uint8_t* p = w.page(mapPage);
        p[0] = 0x01;
        p[1] = 0x01;
        int end = fmt.pageSize;
        for (int i = 0; i < maps.size(); ++i) {
            end -= int(maps.at(i).size());
            if (end < fmt.dataHeader + 2 * (i + 1)) fail(QStringLiteral("too many tables for one usage-map page"));
            memcpy(p + end, maps.at(i).data(), maps.at(i).size());
            put16(p + fmt.dataHeader + 2 * i, uint32_t(end));
        }
        put16(p + fmt.rowCountOffset(), uint32_t(maps.size()));
        put16(p + 2, uint32_t(end - fmt.dataHeader - 2 * maps.size()));
    }
    const uint32_t freeMap = uint32_t(mapPage) << 8;
    writeTableDef(w, catalog, (uint32_t(mapPage) << 8) | 1, freeMap);
    for (int i = 0; i < layouts.size(); ++i) writeTableDef(w, layouts.at(i), (uint32_t(mapPage) << 8) | uint32_t(i + 2), freeMap);
    writeHeader(w);

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(QStringLiteral("cannot write %1").arg(path));
    if (out.write(reinterpret_cast<const char*>(w.file.data()), qint64(w.file.size())) != qint64(w.file.size()))
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace kvr::test
