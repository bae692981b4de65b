/*
 * Gives the meet tests a fixture with a new user database, and short helpers that add rows and
 * read them back. The add helpers end in insert(), which writes to the tables directly instead of
 * going through SaveMeet, so a test that needs calendar days or ranks has to see to them itself.
 * The session owns the way to the database, and db() can be used once SetUp has opened it.
 * TearDown checks the data a test leaves behind, so a test can fail there after its own checks
 * have passed.
 */
#pragma once

#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/DataCheck.h"
#include "support/NamedRows.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>


namespace meetstest {

using kvrtest::script;

// A temporary home with a new user database, completed as at its first open.
class MeetsTest : public kvrtest::TempHomeTest {
protected:
    // The base class goes first, because the database file is placed in the temporary home. If the
    // ASSERT fails, gtest skips the test body but still runs TearDown.
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("Family.mdb"))));
        session().gUseLeadOff = true;
    }
    // What the test stored is sound: results under their own race, one event a number, whole numbers.
    void TearDown() override {
        // gDB can be null here when SetUp did not get as far as opening the database. The check
        // has to come before the base class clears up.
        if (session().gDB) kvrtest::expectSoundData(*session().gDB);
        kvrtest::TempHomeTest::TearDown();
    }

    kvr::Session& s() { return session(); }
    kvr::db::Database& db() { return *session().gDB; }

    // Adds one row, after the swimmer, meet and event a result or entry names where they are missing.
    qint32 insert(const QString& table, const QVariantMap& values, const QString& key = QString()) {
        kvrtest::addRowsNamedBy(db(), table, values);
        QStringList names, marks;
        kvr::db::Params params;
        // One loop fills all three lists, so the mark, the column and the value at each position
        // belong together. For Meet and MtEv the text becomes ("Meet","MtEv") VALUES (?,?). The
        // quotes are needed for columns such as DESC, which is a word of SQL.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << QLatin1Char('"') + it.key() + QLatin1Char('"');
            marks << QStringLiteral("?");
            params << it.value();
        }
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')),
                     params);
        // The highest key is that of the new row as long as the table's keys rise. Without a key
        // column the result is 0, which is no row's key to use.
        return key.isEmpty() ? 0
                             : db().scalar(QStringLiteral("SELECT MAX(\"%1\") FROM %2").arg(key, table)).toInt();
    }

    // An end not given is stored as the start day, so the row describes a meet of one day.
    qint32 addMeet(const QString& name, const QDate& start, const QString& course = QStringLiteral("Y"),
                   const QString& type = QString(), const QDate& end = QDate()) {
        return insert(QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", end.isValid() ? end : start}, {"Course", course},
                       {"Type", type}},
                      QStringLiteral("Meet"));
    }

    // Serves MTEVENT and MTEVENTE alike. The defaults for distance, stroke, kind and course match
    // those of addResult; a test that changes one of them here should pass the same to addResult,
    // or the result is not of its event's race.
    qint32 addEvent(const QString& table, qint32 meet, int number, const QVariant& letter = QVariant(),
                    int distance = 100, int stroke = 1, const QString& kind = QStringLiteral("I"),
                    const QString& sex = QStringLiteral("F"), int loHi = 99,
                    const QString& course = QStringLiteral("Y")) {
        return insert(table,
                      {{"Meet", meet},
                       {"MtEv", number},
                       {"MtEvX", letter},
                       {"Distance", distance},
                       {"Stroke", stroke},
                       {"I_R", kind},
                       {"Course", course},
                       {"Sex", sex},
                       {"Lo_Hi", loHi}},
                      QStringLiteral("MtEvent"));
    }

    qint32 addSwimmer(const QString& last, const QString& sex = QStringLiteral("F"), const QDate& birth = QDate(),
                      int age = 0) {
        return insert(QStringLiteral("ATHLETE"),
                      {{"Last", last}, {"First", QStringLiteral("A")}, {"Sex", sex},
                       {"Birth", birth.isValid() ? QVariant(birth) : QVariant()}, {"Age", age}},
                      QStringLiteral("Athlete"));
    }

    // The rank is stored as given and not worked out, so tests about places call rankSwimmer after
    // adding their results.
    qint32 addResult(qint32 meet, qint32 athlete, qint32 mtEvent, qint32 score,
                     const QString& course = QStringLiteral("Y"), int distance = 100, int stroke = 1, int rank = 0) {
        return insert(QStringLiteral("RESULT"),
                      {{"Meet", meet}, {"Athlete", athlete}, {"MtEvent", mtEvent}, {"Score", score},
                       {"Course", course}, {"Distance", distance}, {"Stroke", stroke}, {"I_R", QStringLiteral("I")},
                       {"F_P", QStringLiteral("F")}, {"NT", 0}, {"Rank", rank}},
                      QStringLiteral("Result"));
    }

    // The text goes straight after FROM and may bring its own condition, as in count("MEET WHERE
    // Meet = ?", {key}).
    qint64 count(const QString& from, const kvr::db::Params& params = {}) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toLongLong();
    }

    QVariant value(const QString& sql, const kvr::db::Params& params = {}) { return db().scalar(sql, params); }
};

} // namespace meetstest
