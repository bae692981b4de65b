#pragma once

#include "support/QtPrint.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

#include <QVariantMap>
#include <ostream>

// Readable failure output for Qt texts.

namespace sessiontest {

// Keeps the last caption text it was given, as the main window would show it.
struct RecordedCaption : kvr::CaptionTarget {
    QString text;
    void setCaption(const QString& t) override { text = t; }
};

// A temporary home in which user databases are created through the schema code and opened as the
// session's database.
class SessionTest : public kvrtest::TempHomeTest {
protected:
    void TearDown() override {
        kvr::basUtil::CloseCurrentDB(kvr::session());
        kvrtest::TempHomeTest::TearDown();
    }

    // Creates the database file name in the home folder and opens it; returns its path.
    QString openNew(const QString& name) {
        const QString file = path(name);
        EXPECT_TRUE(kvr::basUtil::CreateDatabaseFile(kvr::session(), file));
        EXPECT_TRUE(kvr::basUtil::OpenLocalDB(kvr::session(), hooks()));
        return file;
    }

    // Opens an existing file as the session's database.
    bool open(const QString& file) {
        kvr::session().gDBPath = file;
        return kvr::basUtil::OpenLocalDB(kvr::session(), hooks());
    }

    // The caption the opens and closes of these tests show, and the repair they offer (none unless
    // a test sets one).
    RecordedCaption caption;
    kvr::basUtil::RepairHook repair;
    kvr::basUtil::DatabaseHooks hooks() { return {&caption, repair}; }

    kvr::db::Database& userDb() { return *kvr::session().gDB; }

    // Adds one row; returns the autonumber of field key when given.
    qint64 addRow(const QString& table, const QVariantMap& values, const QString& key = QString()) {
        kvr::db::TableCursor cursor = userDb().openTable(table);
        cursor.addNew();
        for (auto it = values.cbegin(); it != values.cend(); ++it) cursor.setValue(it.key(), it.value());
        const qint64 id = key.isEmpty() ? 0 : cursor.value(key).toLongLong();
        cursor.update();
        return id;
    }
};

} // namespace sessiontest
