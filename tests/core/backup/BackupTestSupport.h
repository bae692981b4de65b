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

// A user database built by the schema code holding one journal row whose subject is marker; closed.
// The session's open database is kept as it was.
inline void makeDatabase(const QString& path, const QString& marker) {
    kvr::Session& s = kvr::session();
    const auto keptDB = s.gDB;
    const QString keptPath = s.gDBPath, keptName = s.gDBName;
    const bool keptOpen = s.gDBOpen;
    struct Restore {
        std::function<void()> f;
        ~Restore() { f(); }
    } restore{[&] {
        s.gDB = keptDB;
        s.gDBPath = keptPath;
        s.gDBName = keptName;
        s.gDBOpen = keptOpen;
    }};
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(kvrtest::createUserDatabase(s, path));
    kvr::db::Database& d = *kvr::session().gDB;
    d.execute(QStringLiteral("INSERT INTO JOURNAL (JDate, Subject, Comment) VALUES (?, ?, ?)"),
              {QDate(2024, 1, 1), marker, QStringLiteral("c")});
    d.close();
    kvr::session().gDB.reset();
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
