#pragma once

#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/schema/UserTables.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <functional>
#include <zip.h>
#include <sys/stat.h>

namespace backuptest {

inline void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool symLink = false;
};

// An archive written with libzip itself: entry names stored exactly as given, with a comment.
inline void craftArchive(const QString& path, const QList<RawEntry>& entries, const QByteArray& comment) {
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.symLink)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    if (!comment.isEmpty()) zip_set_archive_comment(za, comment.constData(), zip_uint16_t(comment.size()));
    ASSERT_EQ(zip_close(za), 0);
}

// Adds the members of the archive extra to the archive at path, byte for byte: extra's packed data
// after path's, extra's directory entries (moved by as much) after path's, one end record with
// path's comment. A signed update stays signed; what its members share stays shared.
inline void appendArchive(const QString& path, const QString& extra) {
    const QByteArray a = readFile(path), b = readFile(extra);
    const auto u16 = [](const QByteArray& z, qsizetype at) { return qFromLittleEndian<quint16>(z.constData() + at); };
    const auto u32 = [](const QByteArray& z, qsizetype at) { return qFromLittleEndian<quint32>(z.constData() + at); };
    const qsizetype endA = a.lastIndexOf(QByteArray("PK\x05\x06", 4)), endB = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_TRUE(endA >= 0 && endB >= 0);
    const quint32 dirA = u32(a, endA + 16), dirB = u32(b, endB + 16);
    QByteArray directoryB = b.mid(dirB, u32(b, endB + 12));
    for (qsizetype at = 0; at + 46 <= directoryB.size(); at += 46 + u16(directoryB, at + 28) + u16(directoryB, at + 30) + u16(directoryB, at + 32))
        qToLittleEndian<quint32>(u32(directoryB, at + 42) + dirA, directoryB.data() + at + 42);
    QByteArray end = a.mid(endA);
    const quint16 count = quint16(u16(a, endA + 10) + u16(b, endB + 10));
    qToLittleEndian<quint16>(count, end.data() + 8);
    qToLittleEndian<quint16>(count, end.data() + 10);
    qToLittleEndian<quint32>(u32(a, endA + 12) + u32(b, endB + 12), end.data() + 12);
    qToLittleEndian<quint32>(dirA + dirB, end.data() + 16);
    writeFile(path, a.left(dirA) + b.left(dirB) + a.mid(dirA, u32(a, endA + 12)) + directoryB + end);
}

// A user database created as File > Open/New creates one, holding one journal row whose subject is
// marker; closed. The session's open database is kept as it was.
inline void makeDatabase(const QString& path, const QString& marker) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(kvr::Workspace(kvr::session()).createDatabase(path));
    const auto d = kvr::db::Database::open(path, kvr::db::OpenMode::Exclusive);
    d->execute(QStringLiteral("INSERT INTO JOURNAL (JDate, Subject, Comment) VALUES (?, ?, ?)"),
               {QDate(2024, 1, 1), marker, QStringLiteral("c")});
    d->close();
}

// The journal subject kept in a database file ("" when it cannot be read).
inline QString markerOf(const QString& path) {
    try {
        auto d = kvr::db::Database::open(path, kvr::db::OpenMode::Shared);
        const QString marker = d->scalar(QStringLiteral("SELECT Subject FROM JOURNAL")).toString();
        d->close();
        return marker;
    } catch (...) {
        return {};
    }
}

} // namespace backuptest
