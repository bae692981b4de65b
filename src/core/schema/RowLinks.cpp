#include "core/schema/RowLinks.h"

#include "platform/db/Database.h"

#include <QHash>
#include <QSet>

namespace kvr::schema {

namespace {

RowLink link(const char* table, QStringList columns, const char* when, const char* parent, const char* match,
             const char* row, const char* named, QStringList keys) {
    return {QString::fromLatin1(table), std::move(columns), QString::fromLatin1(when), QString::fromLatin1(parent),
            QString::fromLatin1(match), QString::fromLatin1(row), QString::fromLatin1(named), std::move(keys)};
}

// A name or a text as SQL writes it, its quote marks doubled.
QString enclosed(const QString& text, QChar mark) {
    return mark + QString(text).replace(mark, QString(2, mark)) + mark;
}
QString quoted(const QString& name) { return enclosed(name, QLatin1Char('"')); }
QString literal(const QString& text) { return enclosed(text, QLatin1Char('\'')); }

} // namespace

const QList<RowLink>& userRowLinks() {
    static const QList<RowLink> links = [] {
        const QStringList entry{QStringLiteral("Entry")};
        const QStringList result{QStringLiteral("RESULT")};
        const QStringList event{QStringLiteral("ID")};
        const QStringList swimmer{QStringLiteral("Athlete")};
        return QList<RowLink>{
            link("ENTRY", {"Meet"}, "", "MEET", "p.Meet = $.Meet", "entry", "meet", entry),
            link("ENTRY", {"MtEvent", "Meet"}, "", "MTEVENTE", "p.MtEvent = $.MtEvent AND p.Meet = $.Meet", "entry",
                 "event", entry),
            link("ENTRY", {"Athlete"}, "", "ATHLETE", "p.Athlete = $.Athlete", "entry", "swimmer", entry),
            link("RESULT", {"MEET"}, "", "MEET", "p.Meet = $.MEET", "result", "meet", result),
            link("RESULT", {"MTEVENT", "MEET"}, "", "MTEVENT", "p.MtEvent = $.MTEVENT AND p.Meet = $.MEET", "result",
                 "event", result),
            link("RESULT", {"ATHLETE"}, "", "ATHLETE", "p.Athlete = $.ATHLETE", "result", "swimmer", result),
            link("SPLITS", {"SplitID"}, "", "RESULT", "p.RESULT = $.SplitID", "split", "result",
                 {QStringLiteral("SplitID"), QStringLiteral("SplitIndex")}),
            link("tblComments", {"ResultID"}, "", "RESULT", "p.RESULT = $.ResultID", "comment", "result",
                 {QStringLiteral("ResultID")}),
            link("tblComments", {"Athlete"}, "", "ATHLETE", "p.Athlete = $.Athlete", "comment", "swimmer",
                 {QStringLiteral("ResultID")}),
            // A meet's calendar rows hold the meet's key where the others hold the swimmer's.
            link("tblEvents", {"Athlete", "Type"}, "$.Type = 2", "MEET", "p.Meet = $.Athlete", "calendar entry",
                 "meet", event),
            link("tblEvents", {"Athlete", "Type"}, "COALESCE($.Type, 0) <> 2", "ATHLETE", "p.Athlete = $.Athlete",
                 "calendar entry", "swimmer", event),
            link("tblHealth", {"Athlete"}, "", "ATHLETE", "p.Athlete = $.Athlete", "health record", "swimmer", event),
            link("tblHealth", {"ID"}, "", "tblEvents", "p.ID = $.ID", "health record", "calendar entry", event),
            link("ATHINFO", {"Athlete"}, "", "ATHLETE", "p.Athlete = $.Athlete", "contact record", "swimmer", swimmer),
            link("ATHRECR", {"Athlete"}, "", "ATHLETE", "p.Athlete = $.Athlete", "recruiting record", "swimmer",
                 swimmer),
            // A workout belongs to the swimmer whose key its group holds; "0", a blank or "---" is the
            // generic owner (a workout added while all users are listed), which names no swimmer.
            link("WkParam", {"group_abbr"}, "TRIM(COALESCE($.group_abbr, '')) NOT IN ('', '0', '---')", "ATHLETE",
                 "p.Athlete = CAST($.group_abbr AS INTEGER)", "workout",
                 "swimmer", {QStringLiteral("wk_ptr")}),
            link("Workout", {"wk_ptr"}, "", "WkParam", "p.wk_ptr = $.wk_ptr", "workout line", "workout",
                 {QStringLiteral("wk_ptr"), QStringLiteral("wk_line")}),
        };
    }();
    return links;
}

QString missingRowCondition(const RowLink& link, const QString& alias) {
    const QString prefix = alias + QLatin1Char('.');
    QString missing = QStringLiteral("NOT EXISTS (SELECT 1 FROM main.%1 AS p WHERE %2)")
                          .arg(quoted(link.parent), QString(link.match).replace(QStringLiteral("$."), prefix));
    if (link.when.isEmpty()) return missing;
    return QStringLiteral("(%1) AND %2").arg(QString(link.when).replace(QStringLiteral("$."), prefix), missing);
}

QString missingRowText(const RowLink& link) {
    return QStringLiteral("The %1 of this %2 no longer exists, so the %2 was not saved.").arg(link.named, link.row);
}

namespace {

// The triggers of guardRowLinks, made in the connection's own (temporary) schema.
void makeRowLinkTriggers(db::Database& database) {
    // The columns of the linked tables (names in lower case), read in one statement: telling which
    // links the file can hold needs no table's whole definition.
    QStringList named;
    for (const RowLink& l : userRowLinks())
        for (const QString& table : {l.table, l.parent})
            if (!named.contains(table.toLower())) named << table.toLower();
    QStringList names;
    for (const QString& table : std::as_const(named)) names << literal(table);
    QHash<QString, QSet<QString>> columnsOf;
    const QString listed =
        database
            .scalar(QStringLiteral("SELECT group_concat(lower(m.name) || char(31) || lower(c.name), char(30)) "
                                   "FROM main.sqlite_master AS m, pragma_table_info(m.name) AS c "
                                   "WHERE m.type = 'table' AND lower(m.name) IN (%1)")
                        .arg(names.join(QLatin1Char(','))))
            .toString();
    for (const QString& column : listed.split(QChar(30), Qt::SkipEmptyParts)) {
        const qsizetype mark = column.indexOf(QChar(31));
        columnsOf[column.left(mark)].insert(column.mid(mark + 1));
    }

    // One trigger for inserts and one for changes of the linked columns per table; their checks run
    // in the order of the links, so the first missing row is the one told. All are written in one
    // transaction of the connection's own (temporary) schema (a table rebuilt later takes its
    // triggers with it).
    QStringList tables;
    for (const RowLink& l : userRowLinks())
        if (!tables.contains(l.table)) tables << l.table;
    QString script;
    for (const QString& table : std::as_const(tables)) {
        QStringList checks, columns;
        const auto own = columnsOf.constFind(table.toLower());
        bool complete = own != columnsOf.constEnd();
        for (const RowLink& l : userRowLinks()) {
            if (l.table != table) continue;
            complete = complete && columnsOf.contains(l.parent.toLower());
            for (const QString& column : l.columns) {
                complete = complete && own->contains(column.toLower());
                if (!columns.contains(column, Qt::CaseInsensitive)) columns << column;
            }
            checks << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;")
                          .arg(literal(QStringLiteral("kvr3201:") + missingRowText(l)),
                               missingRowCondition(l, QStringLiteral("NEW")));
        }
        if (!complete) continue;
        QStringList quotedColumns;
        for (const QString& column : columns) quotedColumns << quoted(column);
        const QString body =
            QStringLiteral(" FOR EACH ROW BEGIN ") + checks.join(QLatin1Char(' ')) + QStringLiteral(" END;");
        const QString insert = QStringLiteral("_kvr_links_add_") + table;
        const QString change = QStringLiteral("_kvr_links_change_") + table;
        const QString replaced = QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 ");
        script += replaced.arg(quoted(insert)) + QStringLiteral("BEFORE INSERT ON main.") + quoted(table) + body;
        script += replaced.arg(quoted(change)) +
                  QStringLiteral("BEFORE UPDATE OF %1 ON main.%2")
                      .arg(quotedColumns.join(QStringLiteral(", ")), quoted(table)) +
                  body;
    }
    if (script.isEmpty()) return;
    db::Transaction writing(database);
    database.execute(script);
    writing.commit();
}

} // namespace

void guardRowLinks(db::Database& database, std::function<void(const std::exception&)> failed) {
    // Made at the first write of a guarded table, not at the open: a start that only reads parses
    // none of them.
    QStringList tables;
    for (const RowLink& l : userRowLinks())
        if (!tables.contains(l.table)) tables << l.table;
    database.guardWrites(tables, [&database, failed = std::move(failed)] {
        try {
            makeRowLinkTriggers(database);
        } catch (const std::exception& e) {
            if (!failed) throw;
            failed(e);
        }
    });
}

} // namespace kvr::schema
