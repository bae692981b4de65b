#include "core/session/SqlClauses.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/DateOrder.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace kvr::sessions {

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
    db::Database* database = nullptr;
    basErrors::guarded(QStringLiteral("basUtil.LoadMeetArray"), [&] { database = &userDatabase(s); }, [] {});
    if (!database) {
        MeetList list;
        list.allCourses = allCourses || courseIndex == 0;
        return list;
    }
    return MeetLists().list(*database, s.gNoDate, allCourses, withAllMeets, courseIndex);
}

bool MeetLists::read(db::Database& database, const QDate& noDate) {
    m_held = false;
    m_meets.clear();
    return basErrors::guarded(
        QStringLiteral("basUtil.LoadMeetArray"),
        [&] {
            // The stamp is taken before the read: a change during it reads again next time.
            const std::pair<qint64, qint64> stamp = database.changeStamp();
            // Meets on the empty date have no real date and are not offered.
            db::RowSet rows = database.openRowSet(QStringLiteral("SELECT Meet, Start, MName, Course, Type FROM MEET "
                                                                 "WHERE date(Start) <> date(?) ORDER BY Start DESC"),
                                                  {noDate});
            m_meets.reserve(rows.recordCount());
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                Meet m;
                m.id = rows.value(0).toInt();
                m.entry = MeetDateText(rows.value(1).toDate()) + QLatin1Char(' ') + rows.value(2).toString().left(kMeetNameWidth);
                const QVariant course = rows.value(3);
                m.courseNull = course.isNull();
                m.course = course.toString().left(1).toUpper();
                m.goals = rows.value(4).toString().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
                m_meets.append(std::move(m));
            }
            m_database = database.weak_from_this();
            m_stamp = stamp;
            m_noDate = noDate;
            m_held = true;
            return true;
        },
        [] { return false; });
}

void MeetLists::forget() {
    m_held = false;
    m_database.reset();
    m_meets.clear();
}

MeetList MeetLists::list(db::Database& database, const QDate& noDate, bool allCourses, bool withAllMeets,
                         int courseIndex) {
    MeetList list;
    list.allCourses = allCourses || courseIndex == 0;
    const QString letter = list.allCourses ? QString() : courseLetter(courseIndex);
    const bool current = m_held && m_database.lock().get() == &database && m_noDate == noDate &&
                         database.changeStamp() == m_stamp;
    if (!current && !read(database, noDate)) return list;
    QList<int> kept;
    for (int i = 0; i < m_meets.size(); ++i) {
        const Meet& m = m_meets.at(i);
        // Every course leaves the goals meets out; one course takes its meets, goals meets included.
        if (list.allCourses ? m.goals : (m.courseNull || m.course.compare(letter, Qt::CaseInsensitive) != 0)) continue;
        kept.append(i);
    }
    if (kept.isEmpty()) {
        list.ids = QList<qint32>{0};
        list.entries << QStringLiteral("No Meets Available");
        list.widest = {0};
        return list;
    }
    list.entries.reserve(kept.size() + 1);
    if (withAllMeets) list.entries << QStringLiteral("All Meets");
    list.ids = QList<qint32>(kept.size() + 2, 0);
    for (int i = 0; i < kept.size(); ++i) {
        list.ids[i + 1] = m_meets.at(kept.at(i)).id;
        list.entries << m_meets.at(kept.at(i)).entry;
    }
    QList<int> order(list.entries.size());
    std::iota(order.begin(), order.end(), 0);
    const auto longer = [&](int a, int b) { return list.entries.at(a).size() > list.entries.at(b).size(); };
    const int n = std::min<int>(kWidestMeetEntries, int(order.size()));
    std::partial_sort(order.begin(), order.begin() + n, order.end(), longer);
    list.widest = order.mid(0, n);
    return list;
}

QString CourseFilterSQL(int courseIndex) {
    const QString letter = courseLetter(courseIndex);
    if (letter.isEmpty()) return {};
    return QStringLiteral(" AND ((Result.Course = '") + letter + QStringLiteral("'") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND COALESCE(Result.NT, 0) > 0))") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND (Result.Stroke = 6 OR Result.Stroke = 7)))");
}

QString ResultJoinSQL(const QString& columns) {
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(" FROM RESULT INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete"
                          " INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"
                          " INNER JOIN MEET ON RESULT.Meet = MEET.Meet"
                          " WHERE ATHLETE.Athlete > 0 AND RESULT.Athlete = ?");
}

QString EntryJoinSQL(const QString& columns) {
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(" FROM ENTRY INNER JOIN MTEVENTE ON ENTRY.MtEvent = MTEVENTE.MtEvent"
                          " INNER JOIN ATHLETE ON ENTRY.Athlete = ATHLETE.Athlete"
                          " INNER JOIN MEET ON ENTRY.Meet = MEET.Meet WHERE ENTRY.Meet > 0");
}

} // namespace kvr::sessions
