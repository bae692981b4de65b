#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <zip.h>

namespace kvrtest {

namespace archivedetail {

// A one-member archive of data under name, written by libzip and read back into bytes.
inline bool singleMemberArchive(const QString& path, const QByteArray& name, const QByteArray& data, QByteArray& zip) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    if (zip_file_add(za, name.constData(), src, ZIP_FL_ENC_RAW) < 0 || zip_close(za) != 0) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    zip = f.readAll();
    return true;
}

inline QByteArray numberedName(char letter, int i, int digits) {
    return QByteArray(1, letter) + QStringLiteral("%1.PX2").arg(i, digits, 10, QLatin1Char('0')).toLatin1();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace archivedetail

// Writes a ZIP archive at path whose `copies` members all point at the one packed stream of a single
// member of `bytes` bytes: the central directory lists the member again and again under names of
// the same length ("A00.PX2", "A01.PX2", ... with `digits` digits). Each member states the full
// size, so such an archive unpacks to copies times its data. The end record states the count as
// it is (65,535 copies make it 0xffff, with no Zip64 record). Returns false when it could not be
// written.
inline bool writeOverlappingArchive(const QString& path, int copies, int bytes = 64 * 1024, int digits = 2) {
    // Data that does not pack well, so no member looks like a bomb by its packing ratio.
    QByteArray data(bytes, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    QByteArray zip;
    if (!archivedetail::singleMemberArchive(path, archivedetail::numberedName('A', 0, digits), data, zip)) return false;
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0) return false;
    const quint32 dirSize = qFromLittleEndian<quint32>(zip.constData() + eocd + 12);
    const quint32 dirOffset = qFromLittleEndian<quint32>(zip.constData() + eocd + 16);
    const QByteArray entry = zip.mid(dirOffset, dirSize);
    QByteArray out = zip.left(dirOffset);
    out.reserve(out.size() + qsizetype(entry.size()) * copies + 22);
    for (int i = 0; i < copies; ++i) {
        QByteArray e = entry;
        const QByteArray name = archivedetail::numberedName('A', i, digits);
        e.replace(46, name.size(), name);
        out += e;
    }
    QByteArray end = zip.mid(eocd, 22);
    qToLittleEndian<quint16>(quint16(copies), end.data() + 8);
    qToLittleEndian<quint16>(quint16(copies), end.data() + 10);
    qToLittleEndian<quint32>(quint32(dirSize * quint32(copies)), end.data() + 12);
    out += end;
    return archivedetail::writeBytes(path, out);
}

// Writes a ZIP archive at path of `members` members ("B000.PX2", "B001.PX2", ... with `digits`
// digits), each `bytes` zero bytes packed on its own: every member has bytes of its own and, under
// 1 MB, none looks like a bomb by itself, while the whole archive unpacks to about a thousand times
// its size. Built from one packed member copied, so that it is made at once.
inline bool writePackedZerosArchive(const QString& path, int members, int bytes = 1000000, int digits = 3) {
    QByteArray zip;
    if (!archivedetail::singleMemberArchive(path, archivedetail::numberedName('B', 0, digits), QByteArray(bytes, '\0'), zip))
        return false;
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0) return false;
    const quint32 dirSize = qFromLittleEndian<quint32>(zip.constData() + eocd + 12);
    const quint32 dirOffset = qFromLittleEndian<quint32>(zip.constData() + eocd + 16);
    const QByteArray local = zip.left(dirOffset);
    const QByteArray entry = zip.mid(dirOffset, dirSize);
    QByteArray locals, directory;
    for (int i = 0; i < members; ++i) {
        const QByteArray name = archivedetail::numberedName('B', i, digits);
        QByteArray l = local;
        l.replace(30, name.size(), name);
        QByteArray e = entry;
        e.replace(46, name.size(), name);
        qToLittleEndian<quint32>(quint32(locals.size()), e.data() + 42);
        locals += l;
        directory += e;
    }
    QByteArray end = zip.mid(eocd, 22);
    qToLittleEndian<quint16>(quint16(members), end.data() + 8);
    qToLittleEndian<quint16>(quint16(members), end.data() + 10);
    qToLittleEndian<quint32>(quint32(directory.size()), end.data() + 12);
    qToLittleEndian<quint32>(quint32(locals.size()), end.data() + 16);
    return archivedetail::writeBytes(path, locals + directory + end);
}

} // namespace kvrtest
