#pragma once

#include "core/reports/ReportsTestSupport.h"

#include "core/session/DatabaseSession.h"
#include "core/athletes/AthleteRecord.h"
#include "core/athletes/Athletes.h"

namespace athletestest {

// A user database and a reports database in a temporary home, with helpers to add swimmers.
class AthletesTest : public reportstest::ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The installation's user name, which new swimmers take as last name.
        session().gUserName = QStringLiteral("REED");
    }

    qint32 addSwimmer(const QString& first, const QString& sex = QStringLiteral("F"),
                      const QVariant& birth = QVariant(), const QString& initial = QString()) {
        return addRow(userDb(), QStringLiteral("ATHLETE"),
                      {{"Last", "Reed"}, {"First", first}, {"Initial", initial}, {"Sex", sex}, {"Birth", birth}},
                      QStringLiteral("Athlete"))
            .toInt();
    }
    qint64 rows(const QString& table, const QString& where = QString(), const kvr::db::Params& params = {}) {
        return userDb()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : " WHERE " + where),
                    params)
            .toLongLong();
    }
};

} // namespace athletestest
