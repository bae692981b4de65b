#pragma once

#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "core/schema/UserTables.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "support/NamedRows.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>


namespace reportstest {

using kvrtest::script;

// A temporary home with a new user database (with its OPTIONS row) and a new reports database in
// the session, and a report runner that records the jobs instead of printing.
class ReportsTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        ASSERT_TRUE(kvr::AppPaths::installProgramFiles());
        const QString user = path(QStringLiteral("Family.mdb"));
        const QString reports = kvr::schema::reportsDatabasePath();
        // The two new databases are made once and copied for each test.
        static QTemporaryDir cache;
        const QString cachedUser = cache.filePath(QStringLiteral("Family.mdb"));
        const QString cachedReports = cache.filePath(QStringLiteral("KVRReports.MDB"));
        if (QFile::exists(cachedUser) && QFile::exists(cachedReports)) {
            ASSERT_TRUE(QFile::copy(cachedUser, user));
            QDir().mkpath(QFileInfo(reports).path());
            ASSERT_TRUE(QFile::copy(cachedReports, reports));
            ASSERT_TRUE(workspace().openDatabase(user));
            ASSERT_TRUE(kvr::basSetup::CheckReportTables(session()));
        } else {
            ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), user));
            ASSERT_TRUE(kvr::basSetup::CheckReportTables(session()));
            if (userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt() == 0)
                addRow(userDb(), QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}});
            ASSERT_TRUE(cache.isValid());
            workspace().closeDatabase();
            reportsDb().close();
            ASSERT_TRUE(QFile::copy(user, cachedUser));
            ASSERT_TRUE(QFile::copy(reports, cachedReports));
            ASSERT_TRUE(workspace().openDatabase(user));
            ASSERT_TRUE(kvr::basSetup::CheckReportTables(session()));
        }
        runReportsWith([this](const kvr::basReport::ReportJob& job) {
            jobs.append(job);
            return runnerAnswer;
        });
        script().clear();
    }
    void TearDown() override {
        runReportsWith({});
        kvrtest::TempHomeTest::TearDown();
    }

    kvr::db::Database& userDb() { return *session().gDB; }
    kvr::db::Database& reportsDb() { return *session().gReportsDB; }

    // Adds one row, after the swimmer, meet and event a result or entry names where they are missing;
    // answers the value of key afterwards (an autonumber) when one is named.
    static QVariant addRow(kvr::db::Database& database, const QString& table, const QVariantMap& values,
                           const QString& key = QString()) {
        kvrtest::addRowsNamedBy(database, table, values);
        kvr::db::TableCursor cursor = database.openTable(table);
        cursor.addNew();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            cursor.setValue(it.key(), it.value());
        cursor.update();
        return key.isEmpty() ? QVariant() : cursor.value(key);
    }

    static qint64 count(kvr::db::Database& database, const QString& table) {
        return database.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // The values of one column of a table, in the table's order ("" for Null shown as "<null>").
    static QStringList column(kvr::db::Database& database, const QString& table, const QString& field,
                              const QString& orderBy = QStringLiteral("rowid")) {
        QStringList out;
        kvr::db::RowSet rows =
            database.openRowSet(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
        if (rows.bof() && rows.eof()) return out;
        rows.moveFirst();
        while (!rows.eof()) {
            const QVariant v = rows.value(field);
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows.moveNext();
        }
        return out;
    }

    QList<kvr::basReport::ReportJob> jobs;
    bool runnerAnswer = true;
};

} // namespace reportstest
