#pragma once

#include "core/reports/ReportsTestSupport.h"

#include "core/calendar/Calendar.h"
#include "support/DataCheck.h"

namespace calendartest {

// A user database with two swimmers (keys in `a` and `b`) and a reports database.
class CalendarTest : public reportstest::ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        a = addRow(userDb(), QStringLiteral("ATHLETE"), {{"Last", "Wrenfield"}, {"First", "Owen"}, {"Sex", "M"}},
                   QStringLiteral("Athlete"))
                .toInt();
        b = addRow(userDb(), QStringLiteral("ATHLETE"), {{"Last", "Wrenfield"}, {"First", "Maya"}, {"Sex", "F"}},
                   QStringLiteral("Athlete"))
                .toInt();
    }

    // The stored data is sound after every calendar test.
    void TearDown() override {
        if (session().gDB) kvrtest::expectSoundData(*session().gDB);
        ReportsTest::TearDown();
    }
    // One tblEvents row; times as "HH:mm" or empty for Null. A meet's row (type 2) holds the meet's key
    // in Athlete: that meet is written first when missing, named by the comment.
    qint32 event(qint32 athlete, const QDate& date, int type, const QString& start, const QString& end,
                 const QVariant& comment = QVariant()) {
        if (type == 2)
            userDb().execute(QStringLiteral("INSERT INTO MEET (Meet, MName, Start, End) SELECT ?1, ?2, ?3, ?3 "
                                            "WHERE NOT EXISTS (SELECT 1 FROM MEET WHERE Meet = ?1)"),
                             {athlete, comment, date});
        QVariantMap v{{"Athlete", athlete}, {"DATE", date}, {"Type", type}, {"Comment", comment}};
        if (!start.isEmpty()) v.insert("StartTime", kvr::calendar::storedTime(QTime::fromString(start, "HH:mm")));
        if (!end.isEmpty()) v.insert("EndTime", kvr::calendar::storedTime(QTime::fromString(end, "HH:mm")));
        return addRow(userDb(), QStringLiteral("tblEvents"), v, QStringLiteral("ID")).toInt();
    }
    void health(qint32 id, qint32 athlete, const QDate& date, const QVariant& hr, const QVariant& sleep = {},
                const QVariant& weight = {}, const QVariant& wellness = {}) {
        addRow(userDb(), QStringLiteral("tblHealth"),
               {{"ID", id}, {"Athlete", athlete}, {"DATE", date}, {"HR", hr}, {"SLEEP", sleep}, {"WEIGHT", weight},
                {"WELLNESS", wellness}});
    }
    qint64 rows(const QString& table, const QString& where = QString()) {
        return userDb()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : " WHERE " + where))
            .toLongLong();
    }

    qint32 a = 0, b = 0;
};

} // namespace calendartest
