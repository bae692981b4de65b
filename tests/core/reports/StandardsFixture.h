#pragma once

#include "core/schema/StandardsTables.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace reportstest {

// One row of a standards table: the event and age group, and for one course block (0 short-course
// metres, 1 long-course metres, 2 yards; -1 all three) the slower limits S(n) from designator 0 on,
// and optional faster limits F(n).
struct StdRow {
    const char* sex;
    const char* kind;
    int stroke, distance, loAge, hiAge;
    int block = 2;
    QList<int> slower = {};
    QList<int> faster = {};
};

// Adds a standards table with its STDNAME row (designator codes D1..D12 given) to the user database.
inline void addStandard(kvr::db::Database& user, const QString& name, const QVariant& description,
                        const QStringList& designators, const QList<StdRow>& rows) {
    if (!user.tableExists(name)) user.createTable(kvr::schema::standardsTableDef(name));
    kvr::db::TableCursor catalogue = user.openTable(QStringLiteral("STDNAME"));
    catalogue.addNew();
    catalogue.setValue(QStringLiteral("StdFile"), name);
    catalogue.setValue(QStringLiteral("Year"), QStringLiteral("2024"));
    catalogue.setValue(QStringLiteral("Descript"), description);
    for (int k = 0; k < designators.size(); ++k)
        catalogue.setValue(QStringLiteral("D%1").arg(k + 1), designators.at(k));
    catalogue.update();

    kvr::db::TableCursor table = user.openTable(name);
    for (const StdRow& r : rows) {
        table.addNew();
        if (r.sex) table.setValue(QStringLiteral("Sex"), QString::fromLatin1(r.sex));
        table.setValue(QStringLiteral("I_R"), QString::fromLatin1(r.kind));
        table.setValue(QStringLiteral("Stroke"), r.stroke);
        table.setValue(QStringLiteral("Distance"), r.distance);
        table.setValue(QStringLiteral("Lo_Age"), r.loAge);
        table.setValue(QStringLiteral("Hi_age"), r.hiAge);
        for (int block = 0; block <= 2; ++block) {
            if (r.block != -1 && r.block != block) continue;
            for (int n = 0; n < r.slower.size(); ++n)
                table.setValue(QStringLiteral("S(%1)").arg(12 * block + n), r.slower.at(n));
            for (int n = 0; n < r.faster.size(); ++n)
                table.setValue(QStringLiteral("F(%1)").arg(12 * block + n), r.faster.at(n));
        }
        table.update();
    }
}

} // namespace reportstest
