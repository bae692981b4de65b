#include "core/athletes/Athletes.h"

#include "core/session/CurrentSwimmer.h"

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

AthleteRow rowOf(const db::RowSet& rows) {
    AthleteRow r;
    r.key = rows.value(QStringLiteral("Athlete")).toInt();
    r.last = text(rows, "Last");
    r.first = text(rows, "First");
    r.initial = text(rows, "Initial");
    r.pref = text(rows, "Pref");
    r.sex = text(rows, "Sex");
    r.idNo = text(rows, "ID_NO");
    r.birth = rows.value(QStringLiteral("Birth"));
    r.startMeet = rows.value(QStringLiteral("StartMeet"));
    r.endMeet = rows.value(QStringLiteral("EndMeet"));
    return r;
}

QList<AthleteRow> query(const QString& where, const db::Params& params) {
    QList<AthleteRow> out;
    db::RowSet rows = schema::require(session().gDB)
                          .openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE Athlete <> 0") + where +
                                          QStringLiteral(" ORDER BY Last, First"),
                                      params);
    if (rows.recordCount() == 0) return out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << rowOf(rows);
    return out;
}

bool isDate(const QVariant& v) {
    return !v.isNull() && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) &&
           v.toDate().isValid();
}

} // namespace

QList<AthleteRow> GetAthletes() {
    return query(QString(), {});
}

bool FindAthlete(qint32 key, AthleteRow& row) {
    const QList<AthleteRow> rows = query(QStringLiteral(" AND Athlete = ?"), {key});
    if (rows.isEmpty()) return false;
    row = rows.first();
    return true;
}

int AthleteCount() {
    return schema::require(session().gDB)
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE WHERE Athlete <> 0"))
        .toInt();
}

QString DisplayName(const AthleteRow& row) {
    return basUtil::AthleteDisplayName(row.pref, row.first, row.initial, row.last);
}

int AgeToday(const AthleteRow& row) {
    if (!isDate(row.birth)) return -1;
    return basUtil::AgeOnDate(row.birth, QDate::currentDate());
}

QString MergeDescription(const AthleteRow& row, bool target) {
    const QString id = target ? row.idNo + QLatin1Char('?') : row.idNo;
    return row.first.trimmed() + QLatin1Char(' ') + row.initial.trimmed() + QLatin1Char(' ') + row.last.trimmed() +
           QStringLiteral("  ") + id.trimmed();
}

void SetCurrentAthlete(const AthleteRow& row) {
    Session& s = session();
    // One rule for the current swimmer's values, the swimmer choice's: a swimmer without a birth
    // date has no age (not the previous swimmer's).
    basUtil::LoginAthlete current;
    current.athlete = row.key;
    current.pref = row.pref;
    current.sex = row.sex;
    current.birth = isDate(row.birth) ? row.birth : QVariant();
    current.last = row.last;
    current.first = row.first;
    current.initial = row.initial;
    current.startMeet = row.startMeet;
    current.endMeet = row.endMeet;
    basUtil::TakeSwimmer(current, DisplayName(row));
    s.gAthleteCount = AthleteCount();
    basUtil::setMainCaption(QStringLiteral("KVR-E for ") + s.gAthleteName);
}

void ClearCurrentAthlete() {
    Session& s = session();
    basUtil::ClearSwimmer();
    if (s.gDB) s.gAthleteCount = AthleteCount();
    basUtil::setMainCaption(QString());
}

bool ChooseCurrentAthlete(qint32 key) {
    AthleteRow row;
    if (key != 0 && FindAthlete(key, row)) {
        SetCurrentAthlete(row);
        return true;
    }
    ClearCurrentAthlete();
    return false;
}

QString DeleteQuestion(const AthleteRow& row) {
    return QStringLiteral("Warning: This action will remove the selected athlete") +
           QStringLiteral(" and ALL of their results and splits.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Do you still want to remove: ") + row.last.trimmed() + QStringLiteral(", ") + row.first +
           QLatin1Char(' ') + row.initial + QLatin1Char('?');
}

QString AthletePicturePath(qint32 key) {
    const Session& s = session();
    const QString folder = s.gDataDir.isEmpty() ? AppPaths::dataFolder() : s.gDataDir;
    // One picture folder per database: swimmer keys are only unique within their database.
    QString base = QFileInfo(s.gDBPath).completeBaseName();
    base = basUtil::RemoveBadCharacters(base).trimmed();
    if (base.isEmpty()) base = QStringLiteral("KVR-E");
    return folder + QStringLiteral("/Pictures/") + base + QStringLiteral("/Athlete") + QString::number(key) +
           QStringLiteral(".bmp");
}

bool StoreAthletePicture(qint32 key, const QString& source) {
    const QString target = AthletePicturePath(key);
    if (!QDir().mkpath(QFileInfo(target).path())) return false;
    // Copy beside the target, then put it in place, so a failed copy leaves the old picture.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) return false;
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace kvr::athletes

namespace kvr::basUtil {

bool RemoveOneAthletesRecords(qint32 key) {
    return basErrors::guarded(
        QStringLiteral("basUtil.RemoveOneAthletesRecords"),
        [&] {
            db::Database& database = schema::require(session().gDB);
            db::Transaction transaction(database);
            const db::Params k{key};
            const auto has = [&](const char* table) { return database.tableExists(QString::fromLatin1(table)); };

            // Every result of the swimmer with its splits and comments.
            const QString results = QStringLiteral("(SELECT RESULT FROM RESULT WHERE ATHLETE = ?)");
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
                const QString group = QString::number(key);
                if (has("Workout"))
                    database.execute(QStringLiteral("DELETE FROM Workout WHERE wk_ptr IN "
                                                    "(SELECT wk_ptr FROM WkParam WHERE group_abbr = ?)"),
                                     {group});
                database.execute(QStringLiteral("DELETE FROM WkParam WHERE group_abbr = ?"), {group});
            }
            database.execute(QStringLiteral("DELETE FROM ATHLETE WHERE Athlete = ?"), k);
            transaction.commit();
            QFile::remove(athletes::AthletePicturePath(key));
            return true;
        },
        [] { return false; });
}

} // namespace kvr::basUtil

namespace kvr::athletes {

QList<Sibling> SiblingList(qint32 edited, bool editing) {
    QList<Sibling> out;
    const bool leaveOut = editing && AthleteCount() >= 2;
    db::RowSet rows = schema::require(session().gDB)
                          .openRowSet(QStringLiteral("SELECT a.Athlete AS AthKey, a.First AS AthFirst, i.* FROM ATHLETE a"
                                                     " JOIN ATHINFO i ON i.Athlete = a.Athlete"
                                                     " WHERE i.Addr IS NOT NULL AND a.Athlete <> ? ORDER BY a.Athlete"),
                                      {leaveOut ? edited : qint32(0)});
    if (rows.recordCount() == 0) return out;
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
