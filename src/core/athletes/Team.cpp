/*
 * Moves the team record between the first row of TEAM and a map from field name to box text. The
 * shared list of names supplies the column names for loading, and the map's keys are the same
 * names when saving. Saving names its fields again in groups, because each group is cleaned
 * differently, so a new field has to be added both to the list and to the save.
 */
#include "core/athletes/Team.h"

#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"

namespace kvr::athletes {

const QStringList& teamFieldNames() {
    static const QStringList names = {"TCode", "TName", "MailTo", "TAddr", "TCity", "TZip",
                                      "Day",   "Eve",   "Fax",    "EMail", "TState", "LSC"};
    return names;
}

std::optional<QMap<QString, QString>> LoadTeam(db::Database& database) {
    db::TableCursor team = schema::require(database).openTable(QStringLiteral("TEAM"));
    // A missing row is reported apart from a row with empty fields, so a caller can tell the two
    // cases from each other.
    if (team.recordCount() < 1) return std::nullopt;
    team.moveFirst();
    QMap<QString, QString> out;
    for (const QString& f : teamFieldNames())
        out.insert(f, team.value(f).toString());
    return out;
}

void SaveTeam(db::Database& database, const QMap<QString, QString>& boxes) {
    db::TableCursor team = schema::require(database).openTable(QStringLiteral("TEAM"));
    if (team.recordCount() >= 1) {
        team.moveFirst();
        team.edit();
    } else {
        team.addNew();
    }
    // A key missing from the map reads as empty text, so a partly filled map overwrites the other
    // fields instead of keeping them.
    const auto value = [&](const char* field) { return boxes.value(QString::fromLatin1(field)); };
    // Works on its own copy, so the caller's map is unchanged; "A\r\nB" becomes "A B", with one
    // blank for the pair.
    const auto oneLine = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); };
    const auto noNul = [](QString t) { return t.replace(QChar(0), QLatin1Char(' ')); };
    try {
        team.setValue(QStringLiteral("TCode"), noNul(value("TCode").trimmed()));
        team.setValue(QStringLiteral("TName"), noNul(value("TName").trimmed()));
        team.setValue(QStringLiteral("MailTo"), noNul(oneLine(value("MailTo"))));
        team.setValue(QStringLiteral("TAddr"), noNul(oneLine(value("TAddr"))));
        team.setValue(QStringLiteral("TCity"), noNul(value("TCity")));
        team.setValue(QStringLiteral("TState"), value("TState"));
        team.setValue(QStringLiteral("LSC"), value("LSC"));
        for (const char* f : {"TZip", "Day", "Eve", "Fax", "EMail"})
            team.setValue(QString::fromLatin1(f), noNul(value(f)));
        team.update();
    } catch (...) {
        // The cursor is still in edit or add mode here; the pending change is dropped before the
        // error goes on to the caller.
        team.cancelUpdate();
        throw;
    }
}

} // namespace kvr::athletes
