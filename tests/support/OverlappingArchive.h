#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <zip.h>

namespace kvrtest {

// Writes a ZIP archive at path whose `copies` members all point at the one packed stream of a single
// member of `bytes` bytes: the central directory lists the member again and again under names of
// the same length ("A00.PX2", "A01.PX2", ...). Each member states the full size, so such an
// archive unpacks to copies times its data. Returns false when it could not be written.
inline bool writeOverlappingArchive(const QString& path, int copies, int bytes = 64 * 1024) {
    // Data that does not pack well, so no member looks like a bomb by its packing ratio.
    QByteArray data(bytes, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    if (zip_file_add(za, "A00.PX2", src, ZIP_FL_ENC_RAW) < 0 || zip_close(za) != 0) return false;

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray zip = f.readAll();
    f.close();
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0) return false;
    const quint32 dirSize = qFromLittleEndian<quint32>(zip.constData() + eocd + 12);
    const quint32 dirOffset = qFromLittleEndian<quint32>(zip.constData() + eocd + 16);
    const QByteArray entry = zip.mid(dirOffset, dirSize);
    QByteArray out = zip.left(dirOffset);
    for (int i = 0; i < copies; ++i) {
        QByteArray e = entry;
        const QByteArray name = QStringLiteral("A%1.PX2").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        e.replace(46, name.size(), name);
        out += e;
    }
    QByteArray end = zip.mid(eocd, 22);
    qToLittleEndian<quint16>(quint16(copies), end.data() + 8);
    qToLittleEndian<quint16>(quint16(copies), end.data() + 10);
    qToLittleEndian<quint32>(quint32(dirSize * copies), end.data() + 12);
    out += end;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(out) == out.size();
}

} // namespace kvrtest
