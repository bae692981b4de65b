/*
 * Turns ATHLETE rows into AthleteRow values, words them for lists and questions, and removes a
 * swimmer with the rows stored under its key. The queries here all build their values through
 * ReadAthleteRow; the names, the age and the question texts then come from that value alone,
 * without the database. The picture is a file, not a column, so storing and deleting it meet only
 * in the path AthletePicturePath gives for the key. No list is kept between calls, so rows read
 * before a deletion are out of date after it.
 */
#include "core/athletes/Athletes.h"

#include "core/session/AthletePictures.h"
#include "core/session/CaptionTarget.h"
#include "core/athletes/CurrentSwimmer.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvr::athletes {

namespace {

QString text(const db::RowSet& rows, const char* field) {
    return rows.value(QString::fromLatin1(field)).toString();
}

} // namespace

// Each column is looked up in the row set's own field list before it is read, so a query that
// selects only some columns can be passed. Without an Athlete column the key is 0; dates and times
// that are missing stay Null.
AthleteRow ReadAthleteRow(const db::RowSet& rows) {
    const QStringList fields = rows.fieldNames();
    const auto has = [&](const char* field) { return fields.contains(QString::fromLatin1(field), Qt::CaseInsensitive); };
    const auto value = [&](const char* field) { return has(field) ? rows.value(QString::fromLatin1(field)) : QVariant(); };
    AthleteRow r;
    r.key = value("Athlete").toInt();
    r.last = has("Last") ? text(rows, "Last") : QString();
    r.first = has("First") ? text(rows, "First") : QString();
    r.initial = has("Initial") ? text(rows, "Initial") : QString();
    r.pref = has("Pref") ? text(rows, "Pref") : QString();
    r.sex = has("Sex") ? text(rows, "Sex") : QString();
    r.idNo = has("ID_NO") ? text(rows, "ID_NO") : QString();
    r.birth = value("Birth");
    r.startMeet = value("StartMeet");
    r.endMeet = value("EndMeet");
    return r;
}

namespace {

// where is joined straight onto the condition "Athlete <> 0", so it must be empty or begin with "
// AND", and its question marks take params in order. The fixed condition also means a search for
// key 0 finds nothing.
QList<AthleteRow> query(db::Database& database, const QString& where, const db::Params& params) {
    QList<AthleteRow> out;
    db::RowSet rows = schema::require(database)
                          .openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE Athlete <> 0") + where +
                                          QStringLiteral(" ORDER BY Last, First"),
                                      params);
    if (rows.recordCount() == 0) return out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << ReadAthleteRow(rows);
    return out;
}

// Goes by the stored type: a text that merely looks like a date does not count.
bool isDate(const QVariant& v) {
    return !v.isNull() && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) &&
           v.toDate().isValid();
}

} // namespace

QList<AthleteRow> GetAthletes(db::Database& database) {
    return query(database, QString(), {});
}

bool FindAthlete(db::Database& database, qint32 key, AthleteRow& row) {
    const QList<AthleteRow> rows = query(database, QStringLiteral(" AND Athlete = ?"), {key});
    if (rows.isEmpty()) return false;
    row = rows.first();
    return true;
}

// Unlike query, this sets no condition on the key, so a row with key 0 would be listed too.
QList<AthleteRow> LoginAthletes(db::Database& database) {
    QList<AthleteRow> list;
    db::RowSet rows = schema::require(database).openRowSet(QStringLiteral("SELECT * FROM ATHLETE ORDER BY First"));
    for (; !rows.eof(); rows.moveNext()) list << ReadAthleteRow(rows);
    return list;
}

int AthleteCount(db::Database& database) {
    return schema::require(database)
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE WHERE Athlete <> 0"))
        .toInt();
}

// First "Ann", initial "B" and last "Smith" give "Ann B Smith". With the preferred name "Annie"
// the result is "Annie Smith": the initial goes only with the first name.
QString DisplayName(const AthleteRow& row) {
    // Each name part without blanks around it and with single blanks inside: a name typed with blanks
    // shows as the others do. A preferred name of blanks only counts as none.
    const QString pref = row.pref.simplified();
    QString name;
    if (!pref.isEmpty()) {
        name = pref;
    } else {
        name = row.first.simplified();
        const QString initial = row.initial.trimmed();
        if (!initial.isEmpty()) name += QLatin1Char(' ') + initial;
    }
    return name + QLatin1Char(' ') + row.last.simplified();
}

int AgeToday(const AthleteRow& row) {
    if (!isDate(row.birth)) return -1;
    return basUtil::AgeOnDate(row.birth, QDate::currentDate());
}

// The question mark is added before the trim, so a target without an ID still ends in "?". An
// empty initial leaves two blanks between first and last name.
QString MergeDescription(const AthleteRow& row, bool target) {
    const QString id = target ? row.idNo + QLatin1Char('?') : row.idNo;
    return row.first.trimmed() + QLatin1Char(' ') + row.initial.trimmed() + QLatin1Char(' ') + row.last.trimmed() +
           QStringLiteral("  ") + id.trimmed();
}

QString DeleteQuestion(const AthleteRow& row) {
    return QStringLiteral("Warning: This action will remove the selected athlete") +
           QStringLiteral(" and ALL of their results and splits.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Do you still want to remove: ") + row.last.trimmed() + QStringLiteral(", ") + row.first +
           QLatin1Char(' ') + row.initial + QLatin1Char('?');
}

bool StoreAthletePicture(const Session& s, qint32 key, const QString& source) {
    const QString target = AthletePicturePath(s, key);
    if (!QDir().mkpath(QFileInfo(target).path())) return false;
    // Copy beside the target, then put it in place, so a failed copy leaves the old picture.
    const QString temp = target + QStringLiteral(".new");
    // QFile::copy does not overwrite, so a ".new" file left by an interrupted call would make this
    // copy fail.
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) return false;
    // QFile::rename does not overwrite either, so the old picture has to go first. The copy is
    // complete by now, so source may even be the target file itself.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace kvr::athletes

namespace kvr::athletes {

// All steps run inside guarded, and the second function supplies the answer false when they fail.
// Calendar rows whose Type is Null count as type 0 and are deleted with the swimmer's others.
bool RemoveOneAthletesRecords(const Session& s, db::Database& database, qint32 key) {
    return basErrors::guarded(
        QStringLiteral("basUtil.RemoveOneAthletesRecords"),
        [&] {
            schema::require(database);
            db::Transaction transaction(database);
            const db::Params k{key};
            const auto has = [&](const char* table) { return database.tableExists(QString::fromLatin1(table)); };

            // Every result of the swimmer with its splits and comments.
            const QString results = QStringLiteral("(SELECT RESULT FROM RESULT WHERE ATHLETE = ?)");
            // Comments and splits find their rows through a subselect on RESULT, so they must go
            // before the RESULT rows; afterwards the subselect would be empty and they would stay
            // behind. Tables tested with has may be absent; the others must exist, or their
            // statement fails and ends the deletion.
            if (has("tblComments")) {
                database.execute(QStringLiteral("DELETE FROM tblComments WHERE ResultID IN ") + results, k);
                database.execute(QStringLiteral("DELETE FROM tblComments WHERE Athlete = ?"), k);
            }
            database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID IN ") + results, k);
            database.execute(QStringLiteral("DELETE FROM RESULT WHERE ATHLETE = ?"), k);
            database.execute(QStringLiteral("DELETE FROM ENTRY WHERE ATHLETE = ?"), k);
            // Calendar rows of meets (type 2) hold a meet's key, not a swimmer's.
            if (has("tblEvents"))
                database.execute(QStringLiteral("DELETE FROM tblEvents WHERE Athlete = ? AND COALESCE(Type, 0) <> 2"),
                                 k);
            if (has("tblHealth")) database.execute(QStringLiteral("DELETE FROM tblHealth WHERE Athlete = ?"), k);
            database.execute(QStringLiteral("DELETE FROM ATHRECR WHERE Athlete = ?"), k);
            database.execute(QStringLiteral("DELETE FROM ATHINFO WHERE Athlete = ?"), k);

            // The workouts of the swimmer's group, with their lines.
            if (has("WkParam")) {
                // A swimmer's group is its key written as text: key 3 owns the WkParam rows with
                // group_abbr "3". Workout lines are reached through the wk_ptr of those rows, so
                // they are deleted first.
                const QString group = QString::number(key);
                if (has("Workout"))
                    database.execute(QStringLiteral("DELETE FROM Workout WHERE wk_ptr IN "
                                                    "(SELECT wk_ptr FROM WkParam WHERE group_abbr = ?)"),
                                     {group});
                database.execute(QStringLiteral("DELETE FROM WkParam WHERE group_abbr = ?"), {group});
            }
            database.execute(QStringLiteral("DELETE FROM ATHLETE WHERE Athlete = ?"), k);
            transaction.commit();
            // Done after the commit, so a failed commit keeps the picture of a swimmer still on
            // file. The result is ignored because a swimmer may have no picture.
            QFile::remove(athletes::AthletePicturePath(s, key));
            return true;
        },
        [] { return false; });
}

} // namespace kvr::athletes

namespace kvr::athletes {

QList<Sibling> SiblingList(db::Database& database, qint32 edited, bool editing) {
    QList<Sibling> out;
    // With one swimmer on file the edited swimmer stays in the list. The query then gets 0 as the
    // key to exclude, which drops only a row with key 0.
    const bool leaveOut = editing && AthleteCount(database) >= 2;
    db::RowSet rows = schema::require(database)
                          .openRowSet(QStringLiteral("SELECT a.Athlete AS AthKey, a.First AS AthFirst, i.* FROM ATHLETE a"
                                                     " JOIN ATHINFO i ON i.Athlete = a.Athlete"
                                                     " WHERE i.Addr IS NOT NULL AND a.Athlete <> ? ORDER BY a.Athlete"),
                                      {leaveOut ? edited : qint32(0)});
    if (rows.recordCount() == 0) return out;
    // These are the columns of the whole joined row, so info also receives AthKey and AthFirst
    // beside the ATHINFO columns, each as text.
    const QStringList fields = rows.fieldNames();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Sibling s;
        s.key = rows.value(QStringLiteral("AthKey")).toInt();
        s.first = rows.value(QStringLiteral("AthFirst")).toString();
        s.addr = rows.value(QStringLiteral("Addr")).toString();
        for (const QString& f : fields)
            s.info.insert(f, rows.value(f).toString());
        out << s;
    }
    return out;
}

} // namespace kvr::athletes
