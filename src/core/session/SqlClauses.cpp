/*
 * Builds the entries of the meet, course and meet type choices, and the SQL text for result and
 * entry queries. MeetLists reads the meets into memory once and answers each course filter from
 * that copy, as long as the database, its change stamp and the empty date stay the same.
 * LoadMeetArray finds the user database and asks a temporary MeetLists, so it reads afresh on each
 * call; the reuse helps callers that keep a MeetLists object. The SQL functions only return text
 * and run nothing.
 */
#include "core/session/SqlClauses.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"
#include "platform/text/DateOrder.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace kvr::sessions {

namespace {

// With a date such as "05-Mar-07" and a space before it, an entry has at most 9 + 1 + 29 = 39
// characters.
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
            // An empty code list gives no value, just as a failed read does, so the caller cannot
            // tell them apart by the result.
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
    // value() gives an empty string past the end of the list, so a short gCourses still yields
    // four entries in their places.
    return {QString(), courses.value(1), courses.value(2), courses.value(3)};
}

QString MeetDateText(const QDate& date) { return dates::mediumText(date); }

MeetList LoadMeetArray(Session& s, bool allCourses, bool withAllMeets, int courseIndex) {
    db::Database* database = nullptr;
    // The pointer stays null when userDatabase throws; the caller then gets a list with only
    // allCourses set.
    basErrors::guarded(QStringLiteral("basUtil.LoadMeetArray"), [&] { database = &userDatabase(s); }, [] {});
    if (!database) {
        MeetList list;
        list.allCourses = allCourses || courseIndex == 0;
        return list;
    }
    return MeetLists().list(*database, s.gNoDate, allCourses, withAllMeets, courseIndex);
}

namespace {

// The combo's text of a stored start date ("2007-03-05", maybe with a time) as MeetDateText makes it
// ("05-Mar-07"), made without a general date formatter; empty when the text is no such date.
QString storedMeetDate(QByteArrayView t) {
    // The length is tested first, so the fixed positions can be read; anything after the tenth
    // character, such as a time, is ignored.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return {};
    int digits[8];
    for (int i = 0, k = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        if (t[i] < '0' || t[i] > '9') return {};
        digits[k++] = t[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // Must come before the month name is looked up: month 13 would point past the end of the
    // table.
    if (!QDate::isValid(year, month, day)) return {};
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Three letters per month: month 3 starts at offset 6, "Mar".
    const char* name = kMonths + 3 * (month - 1);
    // The array has no closing zero, so its size of 9 is passed on. The century is dropped: 1907
    // and 2007 both end in "07".
    const char text[] = {char('0' + day / 10), char('0' + day % 10), '-', name[0], name[1], name[2], '-',
                         char('0' + digits[2]), char('0' + digits[3])};
    return QString::fromLatin1(text, sizeof text);
}

} // namespace

bool MeetLists::read(db::Database& database, const QDate& noDate) {
    // Cleared first, so a read that fails halfway leaves nothing that list would take as current.
    m_held = false;
    m_meets.clear();
    return basErrors::guarded(
        QStringLiteral("basUtil.LoadMeetArray"),
        [&] {
            // The stamp is taken before the read: a change during it reads again next time.
            const std::pair<qint64, qint64> stamp = database.changeStamp();
            // Meets on the empty date have no real date and are not offered. One pass over the rows as
            // stored, each entry's text made from the stored bytes.
            db::Statement rows(database, QStringLiteral("SELECT Meet, Start, MName, Course, Type FROM MEET "
                                                        "WHERE date(Start) <> date(?) ORDER BY Start DESC"));
            // date() compares by day, whatever the time. A Null Start makes the comparison Null,
            // so such meets are left out too.
            rows.bind(1, QVariant(noDate));
            while (rows.next()) {
                Meet m;
                m.id = qint32(rows.integer(0));
                QString date = rows.type(1) == db::Statement::Type::Text ? storedMeetDate(rows.text(1)) : QString();
                if (date.isEmpty()) date = MeetDateText(rows.value(1).toDate());
                // Decoded before it is cut, so the cut cannot split a UTF-8 sequence.
                const QString name = rows.type(2) == db::Statement::Type::Null
                                         ? QString()
                                         : QString::fromUtf8(rows.text(2)).left(kMeetNameWidth);
                m.entry.reserve(date.size() + 1 + name.size());
                m.entry.append(date).append(QLatin1Char(' ')).append(name);
                m.courseNull = rows.type(3) == db::Statement::Type::Null;
                // Only the first letter counts, in upper case: "yards" is kept as "Y".
                if (!m.courseNull) m.course = QString::fromUtf8(rows.text(3)).left(1).toUpper();
                const QByteArrayView type = rows.type(4) == db::Statement::Type::Null ? QByteArrayView() : rows.text(4);
                m.goals = type.size() == 1 && (type[0] == 'G' || type[0] == 'g');
                m_meets.append(std::move(m));
            }
            rows.reset();
            // A weak reference does not keep the database alive. It is empty when no shared_ptr
            // owns the database, and then each list call reads again.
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
    // Locking the weak reference guards against a reused address: a new database placed where a
    // closed one was does not match, because the old reference has expired.
    const bool current = m_held && m_database.lock().get() == &database && m_noDate == noDate &&
                         database.changeStamp() == m_stamp;
    // A failed read returns no entries at all, unlike a filter that keeps no meet, which gives the
    // "No Meets Available" entry with id 0.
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
    // The ids have a 0 at both ends: three meets give {0, a, b, c, 0}. With "All Meets" entry k
    // belongs to ids[k]; without it, entry k belongs to ids[k + 1].
    list.ids = QList<qint32>(kept.size() + 2, 0);
    for (int i = 0; i < kept.size(); ++i) {
        list.ids[i + 1] = m_meets.at(kept.at(i)).id;
        list.entries << m_meets.at(kept.at(i)).entry;
    }
    // Sorts positions rather than entries, so the combo keeps its date order while widest names
    // the longest texts by character count.
    QList<int> order(list.entries.size());
    std::iota(order.begin(), order.end(), 0);
    const auto longer = [&](int a, int b) { return list.entries.at(a).size() > list.entries.at(b).size(); };
    // Capped at the number of entries, since partial_sort must not be given a middle beyond the
    // end.
    const int n = std::min<int>(kWidestMeetEntries, int(order.size()));
    std::partial_sort(order.begin(), order.begin() + n, order.end(), longer);
    list.widest = order.mid(0, n);
    return list;
}

QString CourseFilterSQL(int courseIndex) {
    const QString letter = courseLetter(courseIndex);
    if (letter.isEmpty()) return {};
    // The outer parentheses keep the OR terms under the leading AND; without them a blank-course
    // result could pass the query's other conditions. Besides the chosen letter, a blank course is
    // accepted when NT is above 0 or the stroke is 6 or 7.
    return QStringLiteral(" AND ((Result.Course = '") + letter + QStringLiteral("'") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND COALESCE(Result.NT, 0) > 0))") +
           QStringLiteral(" OR (TRIM(COALESCE(Result.Course, '')) = '' AND (Result.Stroke = 6 OR Result.Stroke = 7)))");
}

QString ResultJoinSQL(const QString& columns) {
    // The columns go in as given, and the caller binds the athlete number to the one parameter.
    // The text ends inside WHERE, so further AND terms such as CourseFilterSQL's can follow.
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(" FROM RESULT INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete"
                          " INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"
                          " INNER JOIN MEET ON RESULT.Meet = MEET.Meet"
                          " WHERE ATHLETE.Athlete > 0 AND RESULT.Athlete = ?");
}

QString EntryJoinSQL(const QString& columns) {
    // Entries join MTEVENTE, not the MTEVENT table that results use. There is no parameter to
    // bind, and the closing condition lets callers append AND terms.
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(" FROM ENTRY INNER JOIN MTEVENTE ON ENTRY.MtEvent = MTEVENTE.MtEvent"
                          " INNER JOIN ATHLETE ON ENTRY.Athlete = ATHLETE.Athlete"
                          " INNER JOIN MEET ON ENTRY.Meet = MEET.Meet WHERE ENTRY.Meet > 0");
}

} // namespace kvr::sessions
