#pragma once

#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "core/services/Workspace.h"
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

// A temporary home in which user databases are created through the schema code and opened as the
// session's database.
class SessionTest : public kvrtest::TempHomeTest {
protected:
    void TearDown() override {
        kvrtest::closeUserDatabase(session());
        kvrtest::TempHomeTest::TearDown();
    }

    // Creates the database file name in the home folder and opens it; returns its path.
    QString openNew(const QString& name) {
        const QString file = path(name);
        EXPECT_TRUE(workspace().createDatabase(file));
        EXPECT_TRUE(open(file));
        return file;
    }

    // Opens an existing file as the session's database through the workspace, with the repair
    // these tests offer (none unless a test sets one).
    bool open(const QString& file) {
        workspace().setRepair(repair);
        return workspace().openDatabase(file);
    }
    kvr::sessions::RepairHook repair;

    kvr::db::Database& userDb() { return *session().gDB; }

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
