// First-edition Jet files (Jet 3 and Jet 4) read through libmdb. The file is loaded once; its header,
// catalog, table definitions and usage maps are checked here before libmdb walks them, libmdb finds
// the tables, fields and rows, and the values (long values too) are decoded here from the row bytes.
#include "platform/mdb/JetFile.h"

#include "platform/db/Statement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <glib.h>
#include <mdbtools.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

namespace kvr::mdb {

namespace {

constexpr int kVersionOffset = 0x14;
constexpr int kMaskStart = 0x18;
// Counted from the start of the file, like the two offsets above; open() subtracts kMaskStart to
// find the key in the unmasked block, at byte 0x3E - 0x18 = 38.
constexpr int kKeyOffset = 0x3E;
constexpr int kMaxColumns = 255; // the most a table of these files can have
// The word with length and storage flags, the pointer to a long-value row, and four more bytes
// that are not read here.
constexpr int kMemoHeader = 12;

QString fileName(const QString& path) { return QDir::toNativeSeparators(path); }

QString notReadable(const QString& path, const QString& why) {
    return QStringLiteral("\"%1\" is not a readable database file: %2.").arg(fileName(path), why);
}

// Both assemble the number byte by byte, least significant first, so p needs no alignment and the
// host's byte order does not matter. The caller must know that two or four bytes are there.
quint32 get16(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8); }
quint32 get32(const uchar* p) { return get16(p) | (get16(p + 2) << 16); }

// The header block is masked with RC4 under a fixed key; unmasking gives the page-encryption key.
void unmask(uchar* data, int length) {
    const uchar key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    std::array<uchar, 256> s{};
    for (int i = 0; i < 256; ++i) s[size_t(i)] = uchar(i);
    // Key schedule: the key bytes, used in rotation, decide how the 256 entries are shuffled.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + key[i % 4]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    for (int k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[size_t(i)]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
        // The key stream is combined by XOR, so the same call masks and unmasks. The stream
        // depends on the position, so data must start at the first masked byte.
        data[k] ^= s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xFF)];
    }
}

// Windows-1252, the text encoding of the older version.
QString fromCp1252(const uchar* p, int n) {
    static const char16_t high[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                      0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i) {
        const uchar c = p[i];
        // Outside 0x80 to 0x9F the byte is itself the character code, so 0xE9 becomes U+00E9; 0x80
        // is looked up as high[0] and becomes U+20AC.
        s.append(c >= 0x80 && c < 0xA0 ? QChar(high[c - 0x80]) : QChar(c));
    }
    return s;
}

QString fromUcs2(const uchar* p, int n) {
    QString s;
    s.reserve(n / 2);
    // Takes whole pairs only; an odd last byte is dropped.
    for (int i = 0; i + 1 < n; i += 2) s.append(QChar(char16_t(get16(p + i))));
    return s;
}

// Text of the newer version: UCS-2, or the compressed form (0xFF 0xFE, then runs of one-byte
// characters and of UCS-2 characters, each 0x00 byte switching between the two).
QString fromJet4Text(const uchar* p, int n) {
    if (n < 2 || p[0] != 0xFF || p[1] != 0xFE) return fromUcs2(p, n);
    QString s;
    bool compressed = true;
    int start = 2;
    // i runs up to n itself, one past the last byte, so that the final run is written out without
    // a 0x00 after it. FF FE 41 42 has n = 4 and yields "AB" in the pass with i = 4.
    for (int i = 2; i <= n; ++i) {
        if (i < n && p[i] != 0) continue;
        if (compressed) {
            for (int k = start; k < i; ++k) s.append(QChar(char16_t(p[k])));
        } else {
            s.append(fromUcs2(p + start, i - start));
        }
        compressed = !compressed;
        // The next run starts behind the 0x00 byte, which belongs to neither run.
        start = i + 1;
    }
    return s;
}

// Days since 30 Dec 1899; before that day the whole days count back and the time still adds.
QVariant dateOf(double serial, bool* ok) {
    *ok = std::isfinite(serial) && std::fabs(serial) < 3.0e6; // years 0100 to 9999 and a margin
    if (!*ok) return {};
    const double whole = std::trunc(serial);
    // The fraction counts forward even for negative serials: -1.25 is one day back, 29 Dec 1899,
    // and 0.25 * 86400 = 21600 seconds on, 06:00.
    qint64 seconds = std::llround(std::fabs(serial - whole) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    // Rounding can reach a full day, which QTime cannot hold: a fraction of 0.999999 gives
    // 86399.9, rounded to 86400, and becomes midnight of the next day.
    if (seconds >= 86400) {
        seconds = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

// Any type not listed clears known; the Text returned with it is no answer, and open() refuses the
// file. MDB_OLE and MDB_BINARY share one field type although their bytes are stored differently,
// so readRows() goes by the libmdb type instead.
db::FieldType fieldTypeOf(int mdbType, bool* known) {
    *known = true;
    switch (mdbType) {
    case MDB_BOOL: return db::FieldType::Boolean;
    case MDB_BYTE: return db::FieldType::Byte;
    case MDB_INT: return db::FieldType::Integer;
    case MDB_LONGINT: return db::FieldType::Long;
    case MDB_MONEY: return db::FieldType::Currency;
    case MDB_FLOAT: return db::FieldType::Single;
    case MDB_DOUBLE: return db::FieldType::Double;
    case MDB_DATETIME: return db::FieldType::Date;
    case MDB_TEXT: return db::FieldType::Text;
    case MDB_MEMO: return db::FieldType::Memo;
    case MDB_OLE:
    case MDB_BINARY: return db::FieldType::LongBinary;
    default: *known = false; return db::FieldType::Text;
    }
}

// The name may fill its array without a terminating zero, so the search for its end stops at
// capacity.
QString objectName(const char* name, size_t capacity) { return QString::fromUtf8(name, qsizetype(strnlen(name, capacity))); }

} // namespace

// Everything an open file needs: the buffer, the libmdb handle that reads it, and the tables
// found. open() fills it step by step, and a refusal at any step destroys it with whatever it
// holds by then.
struct JetFile::Impl {
    // Layout facts of the two file versions this reader takes.
    struct Layout {
        bool jet4 = false;
        int pageSize = 0;
        int rowCountOffset = 0; // of a data page: the row count, followed by the row offsets
        int maskedBytes = 0;    // of the header page, masked from 0x18
        int tableRowsOffset = 0; // of a table definition page: the table's row count
        int tableColumnsOffset = 0; // its variable-column count, column count, index counts, usage maps
        int realIndexSize = 0;
        int columnSize = 0;
        // 1 or 2: the size of the length in front of each column name.
        int nameLengthSize = 0;
    };

    struct TableEntry {
        QString name;
        // Released by ~Impl() through the tables list; copies of an entry share the pointer and do
        // not own it.
        MdbTableDef* table = nullptr;
        db::TableDef def;
        // Runs parallel to def.fields: readRows() decodes column c by mdbTypes[c].
        QList<int> mdbTypes; // per field
    };

    QString path;
    QByteArray bytes; // the whole file: libmdb reads this buffer, long values are read from it here
    Layout layout;
    // The limit for every page number taken from the file; open() keeps it at 0xFFFFFF or below.
    int pageCount = 0;
    MdbHandle* mdb = nullptr;
    QList<TableEntry> tables;

    // The body runs before the members are destroyed, so libmdb lets go while bytes still exists.
    // The table definitions go first, then the handle they were read from.
    ~Impl() {
        for (TableEntry& t : tables)
            if (t.table) mdb_free_tabledef(t.table);
        if (mdb) mdb_close(mdb);
    }

    // Does not check n: callers compare it with pageCount first. The product is made in qsizetype,
    // as an offset in a large file can exceed an int.
    const uchar* page(int n) const { return reinterpret_cast<const uchar*>(bytes.constData()) + qsizetype(n) * layout.pageSize; }

    // The bytes of row `row` of data page `pg`, or false when the page or row is not sound.
    bool findRow(quint32 pg, int row, const uchar** data, int* length, bool dataPage = true) const {
        // Page 0 is the header page and holds no rows, so a zero pointer is turned down here too.
        if (pg == 0 || pg >= quint32(pageCount)) return false;
        const uchar* p = page(int(pg));
        if (dataPage && p[0] != 0x01) return false;
        const int count = int(get16(p + layout.rowCountOffset));
        const int table = layout.rowCountOffset + 2;
        // The whole offset table must fit into the page before any entry of it is read.
        if (row < 0 || row >= count || table + 2 * count > layout.pageSize) return false;
        // The low 13 bits are the offset within the page; the upper three bits are not part of it.
        const int start = int(get16(p + table + 2 * row) & 0x1FFF);
        // Rows are stacked from the end of the page downwards, so each ends where the one before
        // it starts. In a 4096-byte page with offsets 4000 and 3900, row 0 takes bytes 4000 to
        // 4095 and row 1 bytes 3900 to 3999.
        const int end = row == 0 ? layout.pageSize : int(get16(p + table + 2 * (row - 1)) & 0x1FFF);
        // A row may not reach into the offset table, be empty or run backwards; on success *length
        // is therefore at least 1.
        if (start < table + 2 * count || start >= end || end > layout.pageSize) return false;
        *data = p + start;
        *length = end - start;
        return true;
    }

    // A memo or long binary value from its 12-byte header and the bytes after it in the row: kept in
    // the row, in one long-value row, or in a chain of them.
    bool longValue(const uchar* field, int size, QByteArray* out) const {
        if (size < kMemoHeader) return false;
        const quint32 word = get32(field);
        // The two top bits say where the value is kept; the other 30 are its length, which fits an
        // int without becoming negative.
        const int length = int(word & 0x3FFFFFFF);
        if (word & 0x80000000u) { // in the row
            if (length > size - kMemoHeader) return false;
            *out = QByteArray(reinterpret_cast<const char*>(field + kMemoHeader), length);
            return true;
        }
        // A row pointer has the page in its upper 24 bits and the row in the low 8: 0x00001203 is
        // row 3 of page 0x12.
        quint32 pointer = get32(field + 4);
        if (word & 0x40000000u) { // one long-value row
            const uchar* data = nullptr;
            int n = 0;
            // The row may be longer than the value, and the excess is left out; a shorter one
            // fails.
            if (!findRow(pointer >> 8, int(pointer & 0xFF), &data, &n) || length > n) return false;
            *out = QByteArray(reinterpret_cast<const char*>(data), length);
            return true;
        }
        // A chain: each row starts with the pointer to the next.
        out->clear();
        std::set<quint32> seen;
        // Ends by the stated length, not by a zero pointer. A length of 0 gives an empty value
        // without following the pointer at all.
        while (out->size() < length) {
            // Also ends a chain whose rows hold nothing but their pointers and so never bring the
            // length nearer.
            if (!seen.insert(pointer).second) return false; // a loop
            const uchar* data = nullptr;
            int n = 0;
            if (!findRow(pointer >> 8, int(pointer & 0xFF), &data, &n) || n < 4) return false;
            // The first four bytes are the next pointer and do not count as data; the last row may
            // hold more than is still wanted.
            const int take = std::min(n - 4, int(length - out->size()));
            out->append(reinterpret_cast<const char*>(data + 4), take);
            pointer = get32(data);
            if (out->size() < length && pointer == 0) return false; // shorter than its length
        }
        return true;
    }

    // A usage map row: type 0 (first page and a bitmap) or type 1 (pointers to bitmap pages).
    bool soundUsageMap(quint32 pointer) const {
        const uchar* map = nullptr;
        int n = 0;
        // The map's page need not be marked as a data page, so findRow() is told to skip that
        // test. Five bytes are the type byte and one four-byte number.
        if (!findRow(pointer >> 8, int(pointer & 0xFF), &map, &n, false) || n < 5) return false;
        if (map[0] == 0) return true;
        if (map[0] != 1) return false;
        for (int i = 1; i + 4 <= n; i += 4) {
            const quint32 pg = get32(map + i);
            // A zero pointer is an unused slot and passes; any other must lead to a page inside
            // the file that is marked as a bitmap page.
            if (pg != 0 && (pg >= quint32(pageCount) || page(int(pg))[0] != 0x05)) return false;
        }
        return true;
    }

    // What the table definition at `pg` must hold before libmdb reads it: a chain of definition
    // pages without loops, counts in range, the column entries and names inside the chain, and
    // sound usage maps.
    bool soundTableDef(int pg) const {
        QByteArray def;
        std::set<quint32> seen;
        // pg is 2 or more in both calls from open(), so at least one page is read and def is not
        // empty below.
        for (quint32 at = quint32(pg); at != 0;) {
            // The range is tested before page() is used. A page met twice, or a chain of more than
            // 64 pages, counts as damage.
            if (at >= quint32(pageCount) || !seen.insert(at).second || seen.size() > 64) return false;
            const uchar* p = page(int(at));
            if (p[0] != 0x02) return false;
            // The first page is kept whole, so the layout's offsets can be used on def as they
            // stand. Later pages lose their 8-byte header, so entries that cross a page border
            // become contiguous.
            def.append(reinterpret_cast<const char*>(p) + (def.isEmpty() ? 0 : 8), layout.pageSize - (def.isEmpty() ? 0 : 8));
            at = get32(p + 4);
        }
        const auto* t = reinterpret_cast<const uchar*>(def.constData());
        const int at = layout.tableColumnsOffset;
        const int varColumns = int(get16(t + at));
        const int columns = int(get16(t + at + 2));
        const quint32 realIndexes = get32(t + at + 8);
        // These limits also keep the sum for pos small. The remaining rows of the 20-byte block,
        // at + 12 and at + 16, are the two usage map pointers tested at the end.
        if (columns == 0 || columns > kMaxColumns || varColumns > columns || realIndexes > 255 || get32(t + at + 4) > 255)
            return false;
        // The names follow the index and column entries. In the newer version, one real index and
        // two columns put the first name at 43 + 20 + 12 + 2 * 25 = 125.
        qsizetype pos = at + 20 + qsizetype(realIndexes) * layout.realIndexSize + qsizetype(columns) * layout.columnSize;
        for (int c = 0; c < columns; ++c) {
            // Tests only that the length can be read; whether the name itself fits shows at the
            // next column, or after the loop for the last one.
            if (pos + layout.nameLengthSize > def.size()) return false;
            const int length = layout.nameLengthSize == 2 ? int(get16(t + pos)) : int(t[pos]);
            if (length == 0 || length > 128) return false;
            pos += layout.nameLengthSize + length;
        }
        if (pos > def.size()) return false;
        return soundUsageMap(get32(t + at + 12)) && soundUsageMap(get32(t + at + 16));
    }

    QString text(const uchar* p, int n) const { return layout.jet4 ? fromJet4Text(p, n) : fromCp1252(p, n); }
};

JetFile::JetFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is complete, as the unique_ptr must be able to delete it.
JetFile::~JetFile() = default;

// Tests the file from the outside in: header, page count, encryption, catalog, then each table,
// every step relying on the ones before. A refusal gives nullptr and the reason in error, when
// error is given.
std::unique_ptr<JetFile> JetFile::open(const QString& path, QString* error) {
    const auto refuse = [&](const QString& why) -> std::unique_ptr<JetFile> {
        if (error) *error = notReadable(path, why);
        return nullptr;
    };
    auto d = std::make_unique<Impl>();
    d->path = path;
    QFile file(path);
    // Tested before opening, so that a missing file gets its own message; a folder counts as not
    // found as well.
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("The database file \"%1\" was not found.").arg(fileName(path));
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("it cannot be opened for reading"));
    d->bytes = file.readAll();
    file.close();
    const qsizetype size = d->bytes.size();
    const auto* raw = reinterpret_cast<const uchar*>(d->bytes.constData());

    // The header page: signature, version, page size, and no page encryption.
    if (size < kMaskStart + 128 || raw[0] != 0 || memcmp(raw + 4, "Standard Jet DB", 16) != 0)
        return refuse(QStringLiteral("it is not a first-edition database"));
    // Each list follows the order of Layout's fields, so a field added or moved there must be
    // added or moved in both lines.
    switch (get32(raw + kVersionOffset)) {
    case 0: d->layout = {false, 2048, 0x08, 126, 12, 23, 8, 18, 1}; break;
    case 1: d->layout = {true, 4096, 0x0C, 128, 16, 43, 12, 25, 2}; break;
    default: return refuse(QStringLiteral("its database version is not supported"));
    }
    if (size % d->layout.pageSize != 0) return refuse(QStringLiteral("its length is not a whole number of pages"));
    // A row pointer has 24 bits for the page, so a higher page could not be addressed.
    if (size / d->layout.pageSize > 0xFFFFFF) return refuse(QStringLiteral("it is too large"));
    d->pageCount = int(size / d->layout.pageSize);
    if (d->pageCount < 3) return refuse(QStringLiteral("it is too short"));
    {
        // Unmasks a copy, as libmdb is given the bytes as they stand in the file. 128 is the
        // larger of the two maskedBytes, and the size test above made sure that many are present.
        std::array<uchar, 128> block{};
        memcpy(block.data(), raw + kMaskStart, size_t(d->layout.maskedBytes));
        unmask(block.data(), d->layout.maskedBytes);
        if (get32(block.data() + (kKeyOffset - kMaskStart)) != 0) return refuse(QStringLiteral("it is encrypted"));
    }
    // Page 2 holds the catalog's own definition, which mdb_read_catalog() walks below.
    if (!d->soundTableDef(2)) return refuse(QStringLiteral("its table catalog is damaged"));

    // From here until mdb_close() the buffer must be neither resized nor replaced, because the
    // handle works on it.
    d->mdb = mdb_open_buffer(d->bytes.data(), size_t(size), MDB_NOFLAGS);
    if (!d->mdb) return refuse(QStringLiteral("its header is damaged"));
    // Every catalog row must be read: a row lost to a damaged page could be a table.
    if (!mdb_read_catalog(d->mdb, MDB_ANY) || d->mdb->num_catalog != get32(d->page(2) + d->layout.tableRowsOffset))
        return refuse(QStringLiteral("its table catalog is damaged"));

    QSet<QString> names;
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        Impl::TableEntry t;
        t.name = objectName(entry->object_name, sizeof entry->object_name);
        // Names are compared without case, as in tableDef(), rowCount() and readRows(), which
        // could not tell two such tables apart.
        if (t.name.isEmpty() || names.contains(t.name.toLower()))
            return refuse(QStringLiteral("its table catalog is damaged"));
        names.insert(t.name.toLower());
        if (entry->table_pg < 3 || entry->table_pg >= unsigned(d->pageCount) || !d->soundTableDef(int(entry->table_pg)))
            return refuse(QStringLiteral("the definition of table \"%1\" is damaged").arg(t.name));
        t.table = mdb_read_table(entry);
        if (!t.table) return refuse(QStringLiteral("the definition of table \"%1\" is damaged").arg(t.name));
        // Appended before the remaining checks: a refusal below then frees the definition through
        // ~Impl().
        d->tables.append(t);
        Impl::TableEntry& added = d->tables.last();
        // The column limit also keeps the rows within the 256 fields that readRows() sets aside.
        if (added.table->num_cols == 0 || added.table->num_cols > kMaxColumns || !mdb_read_columns(added.table)
            || added.table->columns->len != added.table->num_cols)
            return refuse(QStringLiteral("the definition of table \"%1\" is damaged").arg(t.name));
        added.def.name = t.name;
        QSet<QString> fields;
        for (unsigned c = 0; c < added.table->num_cols; ++c) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(added.table->columns, c));
            bool known = false;
            db::FieldDef f;
            f.name = objectName(col->name, sizeof col->name);
            f.type = fieldTypeOf(col->col_type, &known);
            if (!known)
                return refuse(QStringLiteral("field \"%1\" of table \"%2\" has a type this program cannot read")
                                  .arg(f.name, t.name));
            if (f.name.isEmpty() || fields.contains(f.name.toLower()))
                return refuse(QStringLiteral("the definition of table \"%1\" is damaged").arg(t.name));
            fields.insert(f.name.toLower());
            if (f.type == db::FieldType::Text) {
                // The newer version gives the size in bytes, two to a character: 100 becomes 50.
                // The older one has one byte to a character.
                const int chars = d->layout.jet4 ? col->col_size / 2 : col->col_size;
                f.size = std::clamp(chars, 1, 255);
            }
            if (f.type == db::FieldType::Text || f.type == db::FieldType::Memo) f.allowZeroLength = true;
            f.autoIncrement = f.type == db::FieldType::Long && col->is_long_auto;
            added.def.fields.append(f);
            added.mdbTypes.append(col->col_type);
        }
    }
    return std::unique_ptr<JetFile>(new JetFile(std::move(d)));
}

QStringList JetFile::tableNames() const {
    QStringList names;
    for (const Impl::TableEntry& t : m_impl->tables) names << t.name;
    return names;
}

std::optional<db::TableDef> JetFile::tableDef(const QString& table) const {
    for (const Impl::TableEntry& t : m_impl->tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return t.def;
    return std::nullopt;
}

// The row count the table's definition gives (0 for an unknown table).
qint64 JetFile::rowCount(const QString& table) const {
    for (const Impl::TableEntry& t : m_impl->tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return t.table->num_rows;
    return 0;
}

// Hands the rows over one by one while reading, so row may have been called many times before
// damage is found and false returned; the caller must be ready to discard them. When row returns
// false, reading stops and the result is true.
bool JetFile::readRows(const QString& table, const std::function<bool(const QVariantList&)>& row, QString* error) const {
    Impl& d = *m_impl;
    const Impl::TableEntry* entry = nullptr;
    for (const Impl::TableEntry& t : d.tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) entry = &t;
    if (!entry) {
        if (error) *error = QStringLiteral("There is no table \"%1\" in \"%2\".").arg(table, fileName(d.path));
        return false;
    }
    const auto damaged = [&] {
        if (error) *error = notReadable(d.path, QStringLiteral("the rows of table \"%1\" are damaged").arg(entry->name));
        return false;
    };
    MdbTableDef* t = entry->table;
    MdbHandle* mdb = d.mdb;
    const int columns = int(t->num_cols);
    // Every row takes at least its two-byte offset: more rows than that is a damaged file.
    const qint64 limit = qint64(d.pageCount) * d.layout.pageSize / 2;
    qint64 count = 0;
    std::array<MdbField, 256> fields{};
    // Starts from the first row again, also when an earlier call stopped halfway.
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
        if (++count > limit) return damaged();
        int start = 0;
        size_t length = 0;
        // cur_row already stands one past the row just fetched. The row is looked up again to get
        // at its raw bytes, which are decoded below.
        if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &start, &length) != 0) return damaged();
        if (start < 0 || length == 0 || size_t(start) + length > size_t(d.layout.pageSize)) return damaged();
        if (mdb_crack_row(t, start, length, fields.data()) != columns) return damaged();
        // The page libmdb holds at the moment. Field values point into it and the next fetch may
        // overwrite it, so each value is copied out within this pass.
        const uchar* pageStart = mdb->pg_buf;
        const uchar* pageEnd = mdb->pg_buf + d.layout.pageSize;
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const MdbField& f = fields[size_t(c)];
            const int type = entry->mdbTypes.at(c);
            // Must come before the null test, which would otherwise turn every False into a Null.
            if (type == MDB_BOOL) { // the null bit is the value
                values.append(QVariant(!f.is_null));
                continue;
            }
            if (f.is_null) {
                values.append(QVariant());
                continue;
            }
            const auto* v = static_cast<const uchar*>(f.value);
            // A field of size 0 may come without a usable pointer, so its pointer is not tested,
            // and the readers below take no bytes from it.
            if (f.siz < 0 || (f.siz > 0 && (v < pageStart || v + f.siz > pageEnd))) return damaged();
            const auto need = [&](int n) { return f.siz >= n; };
            switch (type) {
            case MDB_BYTE:
                if (!need(1)) return damaged();
                values.append(int(v[0]));
                break;
            case MDB_INT:
                if (!need(2)) return damaged();
                // Through qint16 to keep the sign: 0xFFFF is -1, not 65535.
                values.append(int(qint16(get16(v))));
                break;
            case MDB_LONGINT:
                if (!need(4)) return damaged();
                values.append(int(qint32(get32(v))));
                break;
            case MDB_MONEY: {
                if (!need(8)) return damaged();
                qint64 scaled = 0;
                memcpy(&scaled, v, 8);
                // Currency is a 64-bit integer of ten-thousandths: 12345 is 1.2345. memcpy is used
                // because the field may lie at any address.
                values.append(double(scaled) / 10000.0);
                break;
            }
            case MDB_FLOAT: {
                if (!need(4)) return damaged();
                float x = 0;
                memcpy(&x, v, 4);
                values.append(double(x));
                break;
            }
            case MDB_DOUBLE:
            case MDB_DATETIME: {
                if (!need(8)) return damaged();
                double x = 0;
                memcpy(&x, v, 8);
                if (type == MDB_DOUBLE) {
                    values.append(x);
                    break;
                }
                bool ok = false;
                values.append(dateOf(x, &ok));
                if (!ok) return damaged();
                break;
            }
            case MDB_TEXT:
                values.append(d.text(v, f.siz));
                break;
            case MDB_BINARY:
                values.append(QByteArray(reinterpret_cast<const char*>(v), f.siz));
                break;
            case MDB_MEMO:
            case MDB_OLE: {
                QByteArray data;
                // Follows the pointers in d.bytes and not through libmdb, so the page in pg_buf,
                // to which the other fields still point, stays in place.
                if (!d.longValue(v, f.siz, &data)) return damaged();
                if (type == MDB_OLE) values.append(data);
                else values.append(d.text(reinterpret_cast<const uchar*>(data.constData()), int(data.size())));
                break;
            }
            default: return damaged();
            }
        }
        // A stop asked for by the caller skips the row count test below, which makes sense only
        // after a full pass.
        if (!row(values)) return true;
    }
    if (count != qint64(t->num_rows)) return damaged(); // rows lost to damaged pages
    return true;
}

namespace {

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

} // namespace

// Works in two passes: the first checks all table names and adds up the rows for the progress
// figure, the second creates and fills the tables. A name that cannot be used is thus reported
// before anything is written.
bool CopyJetToDatabase(const QString& jetPath, db::Database& target, QString* error, const std::function<void(int)>& progress) {
    const auto jet = JetFile::open(jetPath, error);
    if (!jet) return false;
    const QStringList tables = jet->tableNames();
    qint64 total = 0;
    for (const QString& name : tables) {
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(QLatin1String("_kvr"), Qt::CaseInsensitive)) {
            if (error) *error = notReadable(jetPath, QStringLiteral("its table name \"%1\" is reserved").arg(name));
            return false;
        }
        if (target.tableExists(name)) {
            if (error) *error = QStringLiteral("Table '%1' already exists.").arg(name);
            return false;
        }
        total += jet->rowCount(name);
    }
    qint64 done = 0;
    int shown = -1;
    const auto report = [&] {
        if (!progress) return;
        // Without rows there is nothing to wait for, and the first report gives 100 at once.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        // Calls back when the whole percentage changes and not for each row: with 1000 rows, at
        // every tenth. The starting value -1 lets the first report through.
        if (percent != shown) progress(shown = std::min(percent, 100));
    };
    report();
    try {
        // One transaction spans all tables, and commit() comes after the last of them; a read
        // error or an exception leaves this block without reaching it.
        db::Transaction transaction(target);
        for (const QString& name : tables) {
            // The name comes from tableNames() of the same file, so the definition is there.
            const db::TableDef def = *jet->tableDef(name);
            target.createTable(def);
            QStringList columns, marks;
            for (const db::FieldDef& f : def.fields) {
                columns << quoted(f.name);
                marks << QStringLiteral("?");
            }
            // Made once for each table and run again for each row. Columns and marks follow
            // def.fields, the order in which readRows() gives the values.
            db::Statement insert(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(quoted(def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            QString readError;
            // The callback always returns true, so a table is read to its end and its row count
            // tested. An Error thrown by the insert passes through readRows() to the handler
            // below.
            const bool read = jet->readRows(name, [&](const QVariantList& values) {
                insert.bindAll(values);
                insert.run();
                ++done;
                report();
                return true;
            }, &readError);
            if (!read) {
                if (error) *error = readError;
                return false;
            }
        }
        transaction.commit();
    } catch (const Error& e) {
        if (error) *error = QStringLiteral("\"%1\" could not be copied: %2").arg(fileName(jetPath), e.description());
        return false;
    }
    done = total;
    report();
    return true;
}

} // namespace kvr::mdb
