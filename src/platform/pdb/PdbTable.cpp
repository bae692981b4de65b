/*
 * Turns a table into the application information block and records of a record database, and back.
 * The block starts with a four-byte mark, a format version and a column count, followed by one
 * entry per column; each row becomes one record of values that end in a zero byte. EncodeTable and
 * DecodeTable mirror each other, so a change to the layout in one needs the same change in the
 * other. Both stop at the first fault and give its reason through fail.
 */
#include "platform/pdb/PdbTable.h"

#include "platform/pdb/PdbFail.h"
#include "platform/text/CodePage.h"

#include <QtEndian>

namespace kvr::pdb {

namespace {

// The first four bytes of the block; DecodeTable refuses a file without them before it looks at
// anything else.
const QByteArray kMagic("KVRT", 4);
constexpr quint16 kFormatVersion = 1;


// Names are 1 to 31 ASCII letters, digits or underscores, so each character is one byte and the
// length fits the single length byte of a column entry.
bool validName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxColumnNameLength) return false;
    // isLetterOrNumber accepts letters of other scripts too, hence the added limit of 128.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

// Values travel as Windows code page text without control characters (tab allowed): the writer
// turns what the code page cannot hold into plain stand-ins and line breaks into blanks.
bool validBytes(const QByteArray& bytes) {
    for (const char ch : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto c = quint8(ch);
        if (c < 0x20 && c != '\t') return false;
    }
    return true;
}

} // namespace

// Builds the block and the records in local variables and assigns them to the file at the end, so
// a refused table leaves the file unchanged. Name, type, creator and dates are not set here.
bool EncodeTable(const Table& table, File& file, QString* why) {
    if (table.columns.isEmpty() || table.columns.size() > kMaxColumns)
        return fail(why, QStringLiteral("A table has 1 to 255 columns."));
    if (table.rows.size() > kMaxRecords) return fail(why, QStringLiteral("A table holds at most 65535 rows."));
    QByteArray info = kMagic;
    char b[2];
    qToBigEndian(kFormatVersion, b);
    info.append(b, 2);
    qToBigEndian(quint16(table.columns.size()), b);
    info.append(b, 2);
    for (const Column& c : table.columns) {
        if (!validName(c.name)) return fail(why, QStringLiteral("Column name not allowed: %1").arg(c.name));
        if (!c.yesNo && (c.width < 1 || c.width > 255))
            return fail(why, QStringLiteral("Column %1 needs a width of 1 to 255.").arg(c.name));
        info.append(char(c.yesNo ? 1 : 0));
        // A yes/no column stores width 0 whatever its width field holds, because DecodeTable
        // refuses any other width for that kind.
        info.append(char(c.yesNo ? 0 : c.width));
        info.append(char(c.name.size()));
        info.append(c.name.toLatin1());
    }
    QList<Record> records;
    records.reserve(table.rows.size());
    // Ids count from 1 in row order; after three rows with ids 1, 2 and 3 the seed stored below is
    // 4.
    quint32 id = 1;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        if (row.size() != table.columns.size())
            return fail(why, QStringLiteral("Row %1 has %2 values for %3 columns.").arg(r).arg(row.size()).arg(table.columns.size()));
        Record rec;
        rec.uniqueId = id++;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const Column& c = table.columns[i];
            const QString& v = row[i];
            if (c.yesNo) {
                // Empty is a third state beside 1 and 0 and is stored as such.
                if (!v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("1"))
                    return fail(why, QStringLiteral("Row %1, column %2: a yes/no value is 1, 0 or empty.").arg(r).arg(c.name));
            } else if (v.size() > c.width) {
                return fail(why, QStringLiteral("Row %1, column %2: the value is longer than %3 characters.").arg(r).arg(c.name).arg(c.width));
            }
            rec.data.append(codepage::toWindows1252(v));
            // The last value gets its zero byte too. The row "AB", "1" becomes 41 42 00 31 00, and
            // an empty value is a lone zero byte, so later values keep their column.
            rec.data.append('\0');
        }
        records.append(rec);
    }
    file.appInfo = info;
    file.records = records;
    file.uniqueIdSeed = id;
    return true;
}

std::optional<Table> DecodeTable(const File& file, QString* why) {
    const QByteArray& info = file.appInfo;
    // The size test covers the fixed eight bytes, so the reads at offsets 4 and 6 stay inside the
    // block.
    if (info.size() < 8 || info.left(4) != kMagic) {
        fail(why, QStringLiteral("The file holds no table of this program."));
        return std::nullopt;
    }
    const quint16 version = qFromBigEndian<quint16>(info.constData() + 4);
    if (version != kFormatVersion) {
        fail(why, QStringLiteral("Unknown table format %1.").arg(version));
        return std::nullopt;
    }
    const int count = qFromBigEndian<quint16>(info.constData() + 6);
    if (count < 1 || count > kMaxColumns) {
        fail(why, QStringLiteral("A table has 1 to 255 columns."));
        return std::nullopt;
    }
    Table table;
    // Offset of the next unread byte; the column entries start right after the fixed part.
    qsizetype at = 8;
    for (int i = 0; i < count; ++i) {
        if (at + 3 > info.size()) {
            fail(why, QStringLiteral("The column list is cut short."));
            return std::nullopt;
        }
        // Read as unsigned: a width of 200 would be -56 in a signed char.
        const int kind = quint8(info.at(at));
        const int width = quint8(info.at(at + 1));
        const int length = quint8(info.at(at + 2));
        at += 3;
        // The end of the name is checked before the name is cut out, since mid would quietly
        // return a shorter one.
        if (kind > 1 || (kind == 0 && width == 0) || (kind == 1 && width != 0) || length < 1 ||
            length > kMaxColumnNameLength || at + length > info.size()) {
            fail(why, QStringLiteral("Column %1 is damaged.").arg(i));
            return std::nullopt;
        }
        Column c;
        c.yesNo = kind == 1;
        c.width = width;
        c.name = QString::fromLatin1(info.mid(at, length));
        at += length;
        if (!validName(c.name)) {
            fail(why, QStringLiteral("Column %1 has a name that is not allowed.").arg(i));
            return std::nullopt;
        }
        // Names that differ just in case count as the same column.
        for (const Column& other : table.columns)
            if (other.name.compare(c.name, Qt::CaseInsensitive) == 0) {
                fail(why, QStringLiteral("Column %1 appears twice.").arg(c.name));
                return std::nullopt;
            }
        table.columns.append(c);
    }
    // The entries must use up the block exactly; leftover bytes mean that the count and the list
    // disagree.
    if (at != info.size()) {
        fail(why, QStringLiteral("The column list has trailing bytes."));
        return std::nullopt;
    }
    table.rows.reserve(file.records.size());
    for (qsizetype r = 0; r < file.records.size(); ++r) {
        const QByteArray& data = file.records[r].data;
        // The empty test comes first because back() needs at least one byte.
        if (data.isEmpty() || data.back() != '\0') {
            fail(why, QStringLiteral("Record %1 is not ended.").arg(r));
            return std::nullopt;
        }
        // The final zero byte is dropped first, or split would add an empty value at the end. A
        // record of one zero byte thus gives one empty value, right for a one-column table.
        const QList<QByteArray> parts = data.left(data.size() - 1).split('\0');
        if (parts.size() != count) {
            fail(why, QStringLiteral("Record %1 has %2 values for %3 columns.").arg(r).arg(parts.size()).arg(count));
            return std::nullopt;
        }
        QStringList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            const Column& c = table.columns[i];
            const QByteArray& v = parts[i];
            // Width is compared in bytes, which equals characters in this one-byte code page.
            const bool ok = validBytes(v) &&
                            (c.yesNo ? (v.isEmpty() || v == "0" || v == "1") : v.size() <= c.width);
            if (!ok) {
                fail(why, QStringLiteral("Record %1, column %2 holds a value that is not allowed.").arg(r).arg(c.name));
                return std::nullopt;
            }
            row.append(codepage::fromWindows1252(v));
        }
        table.rows.append(row);
    }
    return table;
}

} // namespace kvr::pdb
