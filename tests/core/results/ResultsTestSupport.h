#pragma once

#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/results/Ranking.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "support/DataCheck.h"
#include "support/NamedRows.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>


namespace resultstest {

using kvrtest::script;

// One RESULT row; fields left at their defaults are not written.
struct Swim {
    qint32 athlete = 1;
    QString kind = QStringLiteral("I");
    QString course = QStringLiteral("Y");
    qint32 score = 0;
    int nt = 0; // -1 writes Null
    int stroke = 1;
    int distance = 100;
    qint32 meet = 1;
    qint32 mtEvent = 0; // 0: a fresh number, so rows never collide on the unique index
    QString round = QStringLiteral("F");
    int rank = 0;
};

// The panel of a window, as the passes drive it.
struct RecordingPanel : kvr::ProgressPanel {
    QStringList calls;
    bool visible = false;
    void setVisible(bool v) override {
        visible = v;
        calls << (v ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    void setFloodPercent(int percent) override { calls << QString::number(percent); }
};

// A temporary home with a new user database, completed as at its first open, in the session.
class ResultsTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("Family.mdb"))));
        session().gUseLeadOff = true;
    }
    // What the test stored is sound: results under their own race, one event a number, whole numbers.
    void TearDown() override {
        if (checkStoredData && session().gDB) kvrtest::expectSoundData(*session().gDB);
        kvrtest::TempHomeTest::TearDown();
    }
    bool checkStoredData = true; // off only for a test that damages the data on purpose

    kvr::db::Database& userDb() { return *session().gDB; }

    qint32 addRow(const QString& table, const QVariantMap& values, const QString& key = QString()) {
        kvr::db::TableCursor cursor = userDb().openTable(table);
        cursor.addNew();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            cursor.setValue(it.key(), it.value());
        cursor.update();
        return key.isEmpty() ? 0 : cursor.value(key).toInt();
    }

    // Writes the swimmer, meet and event the swim names first where the test has not.
    qint32 addResult(const Swim& s) {
        const qint32 event = s.mtEvent ? s.mtEvent : ++m_nextEvent;
        kvrtest::addNamedRows(userDb(), QStringLiteral("MTEVENT"), s.athlete, s.meet, event, s.kind, s.distance,
                              s.stroke);
        QVariantMap v{{"Athlete", s.athlete}, {"I_R", s.kind},
                      {"Course", s.course},   {"Score", s.score},
                      {"Stroke", s.stroke},   {"Distance", s.distance},
                      {"Meet", s.meet},       {"MtEvent", event},
                      {"F_P", s.round},       {"Rank", s.rank}};
        v.insert(QStringLiteral("NT"), s.nt < 0 ? QVariant() : QVariant(s.nt));
        return addRow(QStringLiteral("RESULT"), v, QStringLiteral("Result"));
    }

    qint32 addMeet(const QString& name, const QDate& start, const QString& type = QString(),
                   const QString& course = QStringLiteral("Y")) {
        return addRow(QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", start}, {"Type", type}, {"Course", course}},
                      QStringLiteral("Meet"));
    }

    qint32 addEvent(const QString& table, qint32 meet, int number, const QVariant& letter, int distance = 100,
                    int stroke = 1, const QString& kind = QStringLiteral("I")) {
        return addRow(table,
                      {{"Meet", meet},
                       {"MtEv", number},
                       {"MtEvX", letter},
                       {"Distance", distance},
                       {"Stroke", stroke},
                       {"I_R", kind},
                       {"Course", QStringLiteral("Y")},
                       {"Sex", QStringLiteral("F")}},
                      QStringLiteral("MtEvent"));
    }

    QVariant field(const QString& table, const QString& key, qint32 id, const QString& name) {
        return userDb().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(name, table, key), {id});
    }
    int rankOf(qint32 result) {
        return field(QStringLiteral("RESULT"), QStringLiteral("Result"), result, QStringLiteral("Rank"))
            .toInt();
    }

    qint64 count(const QString& sql, const kvr::db::Params& params = {}) {
        return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toLongLong();
    }

    // Every row of every table, as text, for before-and-after comparisons.
    QStringList snapshot() {
        QStringList out;
        QStringList tables = userDb().tableNames();
        tables.sort();
        for (const QString& table : tables) {
            kvr::db::RowSet rows =
                userDb().openRowSet(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            if (rows.recordCount() == 0) continue;
            const int columns = rows.fieldNames().size();
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << rows.value(i).toString();
                out << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return out;
    }

private:
    qint32 m_nextEvent = 1000;
};

} // namespace resultstest
