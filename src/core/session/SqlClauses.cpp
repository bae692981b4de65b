#include "core/session/SqlClauses.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::basUtil {

namespace {

constexpr int kMeetNameWidth = 29;

QString courseLetter(int courseIndex) {
    switch (courseIndex) {
    case 1: return QStringLiteral("Y");
    case 2: return QStringLiteral("S");
    case 3: return QStringLiteral("L");
    default: return {};
    }
}

} // namespace

std::optional<QStringList> LoadMeetTypeCombo(db::Database& database) {
    return basErrors::guarded(
        QStringLiteral("basUtil.LoadMeetTypeCombo"),
        [&]() -> std::optional<QStringList> {
            db::RowSet rows = database.openRowSet(QStringLiteral("SELECT * FROM CODE WHERE Type = 3 ORDER BY Abbr"));
            if (rows.recordCount() == 0) return std::nullopt;
            QStringList entries{QStringLiteral(";")};
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                entries << rows.value(QStringLiteral("Abbr")).toString() + QLatin1Char(';') +
                               rows.value(QStringLiteral("Desc")).toString();
            return entries;
        },
        [] { return std::optional<QStringList>(); });
}

QStringList LoadCourseCombo(const Session& s) {
    const QStringList& courses = s.gCourses;
    return {QString(), courses.value(1), courses.value(2), courses.value(3)};
}

QString MeetDateText(const QDate& date) { return dates::mediumText(date); }

MeetList LoadMeetArray(Session& s, bool allCourses, bool withAllMeets, int courseIndex) {
    MeetList list;
    list.allCourses = allCourses;
    QString letter;
    if (!list.allCourses) {
        if (courseIndex == 0)
            list.allCourses = true;
        else
            letter = courseLetter(courseIndex);
    }
    basErrors::guarded(
        QStringLiteral("basUtil.LoadMeetArray"),
        [&] {
            // Meets on the empty date have no real date and are not offered.
            QString sql;
            db::Params params;
            if (list.allCourses) {
                sql = QStringLiteral("SELECT * FROM MEET WHERE COALESCE(Type, '') <> 'G' COLLATE NOCASE "
                                     "AND date(Start) <> date(?) ORDER BY Start DESC");
                params = {s.gNoDate};
            } else {
                sql = QStringLiteral("SELECT * FROM MEET WHERE substr(Course, 1, 1) = ? COLLATE NOCASE "
                                     "AND date(Start) <> date(?) ORDER BY Start DESC");
                params = {letter, s.gNoDate};
            }
            db::RowSet rows = userDatabase(s).openRowSet(sql, params);
            list.entries.clear();
            if (rows.recordCount() == 0) {
                list.ids = QList<qint32>{0};
                list.entries << QStringLiteral("No Meets Available");
                return;
            }
            if (withAllMeets) list.entries << QStringLiteral("All Meets");
            list.ids = QList<qint32>(rows.recordCount() + 2, 0);
            int i = 1;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++i) {
                list.ids[i] = rows.value(QStringLiteral("Meet")).toInt();
                list.entries << MeetDateText(rows.value(QStringLiteral("Start")).toDate()) + QLatin1Char(' ') +
                                    rows.value(QStringLiteral("MName")).toString().left(kMeetNameWidth);
            }
        },
        [] {});
    return list;
}

QString CourseFilterSQL(int courseIndex) {
    const QString letter = courseLetter(courseIndex);
    if (letter.isEmpty()) return {};
    return QStringLiteral(" AND ((Result.Course = '") + letter + QStringLiteral("'") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND COALESCE(Result.NT, 0) > 0))") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND (Result.Stroke = 6 OR Result.Stroke = 7)))");
}

QString ResultJoinSQL(qint32 athlete) {
    return QStringLiteral("SELECT * FROM RESULT"
                          " INNER JOIN ATHLETE ON RESULT.ATHLETE = ATHLETE.ATHLETE"
                          " INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"
                          " INNER JOIN MEET ON RESULT.MEET = MEET.MEET"
                          " WHERE ATHLETE.ATHLETE > 0 AND RESULT.ATHLETE=") +
           QString::number(athlete);
}

QString EntryJoinSQL() {
    return QStringLiteral("SELECT * FROM ENTRY"
                          " INNER JOIN MTEVENTE ON ENTRY.MtEvent = MTEVENTE.MtEvent"
                          " INNER JOIN ATHLETE ON ENTRY.Athlete = ATHLETE.Athlete"
                          " INNER JOIN MEET ON ENTRY.Meet = MEET.Meet"
                          " WHERE ENTRY.Meet > 0");
}

} // namespace kvr::basUtil
