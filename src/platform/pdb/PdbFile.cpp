/*
 * Turns a File into the bytes of a Palm record database and back, entirely in memory. Write checks
 * its input first, then emits header, record list, application information and record data in one
 * pass, with offsets computed from the sizes. Read takes the same layout apart: it validates the
 * header and every offset before it slices out the data, since a record's length is stored nowhere
 * and follows from where the next one starts. Both report failure through fail(), Write with an
 * empty array and Read with nullopt.
 */
#include "platform/pdb/PdbFile.h"

#include "platform/pdb/PdbFail.h"

#include <QtEndian>

namespace kvr::pdb {

namespace {

// Palm times count seconds from the start of 1904; UTC keeps the local time zone out of the
// difference.
const QDateTime& palmEpoch() {
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Multi-byte numbers are stored high byte first whatever the host's order: 0x0102 becomes 01 02.
void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
// Neither getter checks bounds, so the caller must know that `at` plus the width fits in the
// array.
quint16 get16(const QByteArray& in, qsizetype at) { return qFromBigEndian<quint16>(in.constData() + at); }
quint32 get32(const QByteArray& in, qsizetype at) { return qFromBigEndian<quint32>(in.constData() + at); }


} // namespace

// Returns 0 for an invalid date or one that 32 bits cannot hold, which is also the value of the
// epoch itself. The start of 1970 gives 2082844800; the range ends in February 2040.
quint32 ToPalmTime(const QDateTime& when) {
    if (!when.isValid()) return 0;
    const qint64 seconds = palmEpoch().secsTo(when);
    if (seconds < 0 || seconds > qint64(0xFFFFFFFFu)) return 0;
    return quint32(seconds);
}

QByteArray Write(const File& file, QString* why) {
    // The name field is 32 bytes and needs a closing zero. A zero inside the name would make Read
    // cut it short there.
    if (file.name.isEmpty() || file.name.size() > kMaxNameLength || file.name.contains('\0')) {
        fail(why, QStringLiteral("The database name must have 1 to 31 characters."));
        return {};
    }
    if (file.type.size() != 4 || file.creator.size() != 4) {
        fail(why, QStringLiteral("The type and creator must have 4 characters each."));
        return {};
    }
    if (file.attributes & 0x0001) {
        fail(why, QStringLiteral("Resource databases are not written."));
        return {};
    }
    // The header stores the count in 16 bits.
    if (file.records.size() > kMaxRecords) {
        fail(why, QStringLiteral("A database holds at most 65535 records."));
        return {};
    }
    // Layout: header, record list, two bytes of gap, application info, records.
    const qint64 listEnd = kHeaderSize + qint64(file.records.size()) * kRecordEntrySize + 2;
    // Summed in 64 bits so that the limit check below sees the true size; once it passes, the
    // 32-bit offsets cannot wrap.
    qint64 total = listEnd + file.appInfo.size();
    for (const Record& r : file.records) total += r.data.size();
    if (total > qint64(0x7FFFFFFF)) {
        fail(why, QStringLiteral("The database is too large."));
        return {};
    }
    QByteArray out;
    out.reserve(qsizetype(total));
    QByteArray name = file.name;
    name.append(QByteArray(32 - name.size(), '\0'));
    out.append(name);
    put16(out, file.attributes);
    put16(out, file.version);
    put32(out, file.creationDate);
    put32(out, file.modificationDate);
    put32(out, file.backupDate);
    put32(out, file.modificationNumber);
    // Zero means there is no application information; otherwise it starts right after the gap.
    // With two records listEnd is 78 + 2 * 8 + 2 = 96.
    put32(out, file.appInfo.isEmpty() ? 0u : quint32(listEnd));
    put32(out, 0); // no sort information
    out.append(file.type);
    out.append(file.creator);
    put32(out, file.uniqueIdSeed);
    put32(out, 0); // next record list: none
    put16(out, quint16(file.records.size()));
    // Runs ahead of the output: each entry gets the position its data will have once the last loop
    // appends it, so both loops must go through the records in the same order.
    quint32 offset = quint32(listEnd + file.appInfo.size());
    for (const Record& r : file.records) {
        put32(out, offset);
        out.append(char(r.attributes));
        // Only the low 24 bits of the id are stored, high byte first.
        out.append(char((r.uniqueId >> 16) & 0xFF));
        out.append(char((r.uniqueId >> 8) & 0xFF));
        out.append(char(r.uniqueId & 0xFF));
        offset += quint32(r.data.size());
    }
    out.append(2, '\0');
    out.append(file.appInfo);
    for (const Record& r : file.records) out.append(r.data);
    return out;
}

std::optional<File> Read(const QByteArray& bytes, QString* why) {
    const qint64 size = bytes.size();
    if (size < kHeaderSize) {
        fail(why, QStringLiteral("The file is too short to be a Palm database."));
        return std::nullopt;
    }
    File file;
    const qsizetype nul = bytes.left(32).indexOf('\0');
    // -1 means no zero within the 32 bytes, 0 means an empty name.
    if (nul <= 0) {
        fail(why, QStringLiteral("The database name is missing or not ended."));
        return std::nullopt;
    }
    file.name = bytes.left(nul);
    file.attributes = get16(bytes, 32);
    if (file.attributes & 0x0001) {
        fail(why, QStringLiteral("The file is a resource database, not a record database."));
        return std::nullopt;
    }
    file.version = get16(bytes, 34);
    file.creationDate = get32(bytes, 36);
    file.modificationDate = get32(bytes, 40);
    file.backupDate = get32(bytes, 44);
    file.modificationNumber = get32(bytes, 48);
    const quint32 appInfoId = get32(bytes, 52);
    const quint32 sortInfoId = get32(bytes, 56);
    file.type = bytes.mid(60, 4);
    file.creator = bytes.mid(64, 4);
    file.uniqueIdSeed = get32(bytes, 68);
    if (get32(bytes, 72) != 0) {
        fail(why, QStringLiteral("Chained record lists are not supported."));
        return std::nullopt;
    }
    const qint64 count = get16(bytes, 76);
    // Leaves out the two-byte gap that Write adds, so files without it are accepted too.
    const qint64 listEnd = kHeaderSize + count * kRecordEntrySize;
    if (listEnd > size) {
        fail(why, QStringLiteral("The record list runs past the end of the file."));
        return std::nullopt;
    }
    QList<qint64> offsets;
    offsets.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kHeaderSize + i * kRecordEntrySize;
        const qint64 offset = get32(bytes, at);
        // An offset equal to the file size is allowed: it belongs to an empty record at the end.
        if (offset < listEnd || offset > size) {
            fail(why, QStringLiteral("Record %1 lies outside the file.").arg(i));
            return std::nullopt;
        }
        // Equal offsets pass and give an empty record; a falling one would give a negative length
        // below.
        if (!offsets.isEmpty() && offset < offsets.last()) {
            fail(why, QStringLiteral("Record %1 starts before the record ahead of it.").arg(i));
            return std::nullopt;
        }
        offsets.append(offset);
        Record r;
        r.attributes = quint8(bytes.at(at + 4));
        r.uniqueId = (quint32(quint8(bytes.at(at + 5))) << 16) | (quint32(quint8(bytes.at(at + 6))) << 8) |
                     quint32(quint8(bytes.at(at + 7)));
        file.records.append(r);
    }
    // Without records, the application and sort information may reach to the end of the file.
    const qint64 dataStart = offsets.isEmpty() ? size : offsets.first();
    // Application and sort information lie between the record list and the first record.
    qint64 appEnd = dataStart;
    if (sortInfoId != 0) {
        if (sortInfoId < listEnd || sortInfoId > dataStart) {
            fail(why, QStringLiteral("The sort information lies outside the file."));
            return std::nullopt;
        }
        // Sort information follows application information and so ends it; its own bytes are not
        // kept in the File.
        appEnd = sortInfoId;
    }
    if (appInfoId != 0) {
        if (appInfoId < listEnd || appInfoId > appEnd) {
            fail(why, QStringLiteral("The application information lies outside the file."));
            return std::nullopt;
        }
        file.appInfo = bytes.mid(qsizetype(appInfoId), qsizetype(appEnd - appInfoId));
    }
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        const qint64 start = offsets[i];
        // The last record runs to the end of the file. Offsets 96 and 106 in a 120-byte file give
        // lengths of 10 and 14.
        const qint64 end = i + 1 < offsets.size() ? offsets[i + 1] : size;
        file.records[i].data = bytes.mid(qsizetype(start), qsizetype(end - start));
    }
    return file;
}

} // namespace kvr::pdb
