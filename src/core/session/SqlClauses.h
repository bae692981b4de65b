#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {
struct Session;
namespace db {
class Database;
}
}

// What the shared filter combos of the windows hold (meet types, courses, meets) and the SQL
// clauses their choices turn into.
namespace kvr::basUtil {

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
};

// Loads the meets, newest first: of every course except goals meets, or of one course (1 "Y",
// 2 "S", 3 "L"; index 0 sets allCourses) goals meets included. Meets without a start date are left
// out. An empty list gives the single entry "No Meets Available".
MeetList LoadMeetArray(Session& s, bool allCourses, bool withAllMeets, int courseIndex);

// The text of a meet's start date in the combo ("05-Mar-07").
QString MeetDateText(const QDate& date);

// A condition for result queries selecting the course of the course combo position (1 "Y",
// 2 "S", 3 "L") with the results that have no course and carry a status code or are diving
// results; empty for 0 (and below).
QString CourseFilterSQL(int courseIndex);

// The head of a result report query over RESULT, ATHLETE, MTEVENT and MEET for the current
// swimmer athlete; callers append conditions and an ORDER BY.
QString ResultJoinSQL(qint32 athlete);

// The head of an entry report query over ENTRY, MTEVENTE, ATHLETE and MEET; callers append
// conditions.
QString EntryJoinSQL();

} // namespace kvr::basUtil
