#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace kvr {
struct Session;
namespace db {
class Database;
}
}

// What the shared filter combos of the windows hold (meet types, courses, meets) and the SQL
// clauses their choices turn into.
namespace kvr::sessions {

// The meet-type combo: ";" (any type), then "Abbr;Desc" per meet type (CODE type 3) by
// abbreviation, read from the open database the caller holds (the windows with the combo exist
// only while one is open). No value when there are no meet types (the combo is left as it was).
std::optional<QStringList> LoadMeetTypeCombo(db::Database& database);

// The course combo: an empty entry and the course names "Yards", "SCM", "LCM" (session gCourses).
QStringList LoadCourseCombo(const Session& s);

// The meet combo. entries[i] is shown; the meet of entry i is ids[i] when loaded
// with "All Meets" (entry 0), else ids[i + 1]; ids[0] holds no meet.
struct MeetList {
    QStringList entries;
    QList<qint32> ids;
    bool allCourses = false;
    // The entries with the most characters, longest first (at most kWidestMeetEntries): a box
    // measures these for its width rather than every meet.
    QList<int> widest;
};
inline constexpr int kWidestMeetEntries = 12;

// Loads the meets, newest first: of every course except goals meets, or of one course (1 "Y",
// 2 "S", 3 "L"; index 0 sets allCourses) goals meets included. Meets without a start date are left
// out. An empty list gives the single entry "No Meets Available".
MeetList LoadMeetArray(Session& s, bool allCourses, bool withAllMeets, int courseIndex);

// The meets of one database read once and the meet combos made from them (LoadMeetArray's lists);
// they are read again only when the database's data changed since (its change counters, read
// without a statement) or another database is asked for.
class MeetLists {
public:
    MeetList list(db::Database& database, const QDate& noDate, bool allCourses, bool withAllMeets, int courseIndex);
    // Lets the meets read go (the database they came from closes).
    void forget();

private:
    struct Meet {
        qint32 id = 0;
        QString entry;
        QString course; // the first letter of its course
        bool courseNull = true; // no course stored
        bool goals = false; // a goals meet (type "G")
    };
    bool read(db::Database& database, const QDate& noDate);

    std::weak_ptr<db::Database> m_database;
    std::pair<qint64, qint64> m_stamp{-1, -1};
    QDate m_noDate;
    QList<Meet> m_meets;
    bool m_held = false;
};

// The text of a meet's start date in the combo ("05-Mar-07").
QString MeetDateText(const QDate& date);

// A condition for result queries selecting the course of the course combo position (1 "Y",
// 2 "S", 3 "L") with the results that have no course and carry a status code or are diving
// results; empty for 0 (and below).
QString CourseFilterSQL(int courseIndex);

// The head of a result report query: the columns ("*" for all) of RESULT joined with its swimmer,
// meet event and meet, of the one swimmer whose key the caller binds as the first parameter.
// Callers append conditions and an ORDER BY.
QString ResultJoinSQL(const QString& columns = QStringLiteral("*"));

// The head of an entry report query: the columns of ENTRY joined with its entry event, swimmer
// and meet, of every meet (ENTRY.Meet above 0). Callers append conditions.
QString EntryJoinSQL(const QString& columns = QStringLiteral("*"));

} // namespace kvr::sessions
