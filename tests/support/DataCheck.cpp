/*
 * Turns what does not fit together in a user database into printable lines for a failing test.
 * dataProblems looks for values that contradict each other, orphanRows for rows whose linked row
 * is missing; both leave the finding to SQL and get their lines through rowsOf. They only read,
 * and an empty list means nothing was found. Tables that do not exist are passed over, so a partly
 * filled database can be checked too. expectSoundData runs dataProblems alone, so a test that
 * cares about missing rows calls orphanRows itself.
 */
#include "DataCheck.h"

#include "core/schema/RowLinks.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <gtest/gtest.h>

namespace kvrtest {

namespace {

// Gives one string per record, its values joined by blanks in SELECT order. An empty result
// returns before the move to the first record. A Null becomes an empty string, so it shows only as
// an extra blank.
QStringList rowsOf(kvr::db::Database& database, const QString& sql) {
    QStringList out;
    kvr::db::RowSet rows = database.openRowSet(sql);
    if (rows.recordCount() == 0) return out;
    const int columns = rows.fieldNames().size();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << rows.value(i).toString();
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

// A result is joined to its event on both MtEvent and Meet; one without such an event gives no
// line here. Null distances and strokes count as 0. A leg of a 200 relay must carry 200 / 4.0 =
// 50, and its stroke is not compared.
QStringList dataProblems(kvr::db::Database& database) {
    QStringList problems;
    if (database.tableExists(QStringLiteral("RESULT")) && database.tableExists(QStringLiteral("MTEVENT"))) {
        // A swim and a relay take their event's distance, stroke and kind (a goal an individual
        // event's); a relay leg swims a quarter of its relay's distance in a stroke of its own.
        for (const QString& row : rowsOf(
                 database,
                 QStringLiteral(
                     "SELECT r.Result, r.I_R, r.Distance, r.Stroke, e.MtEv, e.I_R, e.Distance, e.Stroke"
                     " FROM RESULT r JOIN MTEVENT e ON e.MtEvent = r.MtEvent AND e.Meet = r.Meet"
                     " WHERE CASE WHEN UPPER(r.I_R) IN ('L', 'N')"
                     " THEN UPPER(COALESCE(e.I_R, '')) <> 'R' OR COALESCE(r.Distance, 0) <> CAST(ROUND(COALESCE(e.Distance, 0) / 4.0) AS INTEGER)"
                     " ELSE UPPER(COALESCE(e.I_R, '')) <> CASE WHEN UPPER(r.I_R) = 'G' THEN 'I' ELSE UPPER(COALESCE(r.I_R, '')) END"
                     " OR COALESCE(r.Distance, 0) <> COALESCE(e.Distance, 0)"
                     " OR COALESCE(r.Stroke, 0) <> COALESCE(e.Stroke, 0) END")))
            problems << QStringLiteral("result under an event of another race (result kind distance stroke; "
                                       "event number kind distance stroke): ") + row;
    }
    // Letters 'a' and 'A' fall into one group; events without a number are left out.
    for (const char* events : {"MTEVENT", "MTEVENTE"}) {
        if (!database.tableExists(QString::fromLatin1(events))) continue;
        for (const QString& row : rowsOf(database,
                                         QStringLiteral("SELECT Meet, MtEv, UPPER(COALESCE(MtEvX, '')), COUNT(*) FROM %1"
                                                        " WHERE MtEv IS NOT NULL"
                                                        " GROUP BY Meet, MtEv, UPPER(COALESCE(MtEvX, ''))"
                                                        " HAVING COUNT(*) > 1")
                                             .arg(QLatin1String(events))))
            problems << QLatin1String(events) + QStringLiteral(" number and letter used twice (meet number letter count): ") + row;
    }
    // Whole-number columns as the database layer declares them.
    for (const QString& table : database.tableNames()) {
        for (const QString& column : rowsOf(database, QStringLiteral("SELECT name || '|' || UPPER(type) FROM "
                                                                     "pragma_table_info('%1')")
                                                          .arg(QString(table).replace(QLatin1Char('\''), QStringLiteral("''"))))) {
            const QString name = column.section(QLatin1Char('|'), 0, 0);
            const QString type = column.section(QLatin1Char('|'), 1);
            // SQLite gives a column integer affinity when its declared type contains INT. It then
            // stores 3.0 as the integer 3, so what typeof still calls real has a fraction, such as
            // 2.5, or is too large for an integer.
            if (!type.contains(QLatin1String("INT"))) continue;
            const qint64 reals = database
                                     .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE typeof(\"%2\") = 'real'")
                                                 .arg(table, name))
                                     .toLongLong();
            if (reals > 0)
                problems << QStringLiteral("whole-number column %1.%2 holds %3 real number(s)").arg(table, name).arg(reals);
        }
    }
    return problems;
}

QStringList orphanRows(kvr::db::Database& database) {
    QStringList out;
    for (const kvr::schema::RowLink& link : kvr::schema::userRowLinks()) {
        if (!database.tableExists(link.table) || !database.tableExists(link.parent)) continue;
        QStringList shown;
        // The row's key, then the linking columns not in it: "Entry=4 MtEvent=1 Meet=1".
        QStringList named = link.keys;
        for (const QString& column : link.columns)
            if (!named.contains(column, Qt::CaseInsensitive)) named << column;
        // One Null operand would turn the whole || chain Null and lose the row's key, hence the
        // word Null in its place.
        for (const QString& column : named) shown << QStringLiteral("'%1=' || COALESCE(c.\"%1\", 'Null')").arg(column);
        // The alias c is used by the shown columns and by the condition, so the two must change
        // together.
        const QString sql = QStringLiteral("SELECT %1 FROM \"%2\" AS c WHERE %3")
                                .arg(shown.join(QStringLiteral(" || ' ' || ")), link.table,
                                     kvr::schema::missingRowCondition(link, QStringLiteral("c")));
        for (const QString& row : rowsOf(database, sql))
            out << QStringLiteral("%1 row %2: its %3 is missing from %4").arg(link.table, row, link.named, link.parent);
    }
    return out;
}

// A closed database passes unchecked. EXPECT_TRUE lets the test run on after a failure.
void expectSoundData(kvr::db::Database& database) {
    if (!database.isOpen()) return;
    const QStringList problems = dataProblems(database);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace kvrtest
