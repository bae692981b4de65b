#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// The results list of one swimmer: its rows with meet, event and comment, the filters, the sort
// orders of its headings, and the texts its rows are described by.
namespace kvr::results {

// One listed result with the fields of its meet, event, swimmer and comment.
struct ResultRow {
    qint32 Result = 0;
    qint32 Athlete = 0;
    qint32 Meet = 0;
    qint32 MtEvent = 0;
    QString I_R;
    qint32 Score = 0;
    QString F_P;
    int Split = 0; // 0 when not stored
    QString Ex;
    int NT = 0;
    int Age = 0;
    int Distance = 0;
    int Stroke = 0;
    int Place = 0;
    int Rank = 0;
    QString Course;
    int MtEv = 0;
    QString MtEvX;
    int Lo_Hi = 0;
    QDate Start;
    QString MName;
    QString Sex; // the swimmer's
    QString Comment;
    // The event's own stroke and distance and whether NT is empty, for the opening sort order.
    int EventStroke = 0;
    int EventDistance = 0;
    bool NTNull = false;
};

} // namespace kvr::results

// Rows move by their bytes when the list grows.
Q_DECLARE_TYPEINFO(kvr::results::ResultRow, Q_RELOCATABLE_TYPE);

namespace kvr::results {

// The sort orders of the list: the opening order, the headings' orders and newest entered first.
enum class ResultSort { EventOrder, Distance, Stroke, StartOldest, StartNewest, MeetName, LastEntered };

// The list's filters. A choice of 0 (or empty) means no restriction.
struct ResultsFilter {
    qint32 meet = 0;        // one meet
    int courseIndex = 0;    // 1 "Y", 2 "S", 3 "L"
    QString meetType;       // a meet type code
    int stroke = 0;         // a stroke code 1-7
    int distanceIndex = 0;  // entry of the distance list: 1-10 the distances, 11-13 the diving boards
    bool useSince = false;  // "Use Since Date"
    QDate since;            // the since box (invalid when it holds no date)
    bool fastest = false;   // "Fastest"
    QString fastestText;    // the n of the fastest swims as typed
    bool chronological = false;
    bool showLegs = false;  // "Show Non-Lead Relay Legs"
    bool showGoals = false; // "Show Goals"
    ResultSort sort = ResultSort::EventOrder;
};

// The n of "Fastest" from the typed text: the number rounded to a whole number, 1 when that is 0
// or less or when no number was typed.
int fastestCount(const QString& text);

// The distance of a distance-list entry: 1-10 "  25" to "1650", 11-13 the boards 9991-9993; 0 for
// entry 0 and others.
int distanceOfEntry(int index, const QStringList& distances);

struct WindowRankSettings;
// Runs the window ranking for the settings (a window that shows its progress); without one the
// ranking runs on the database directly.
using WindowRanker = std::function<void(const WindowRankSettings&)>;

// The swimmer's results for the filters in the sort order. With "Fastest" and a since date or meet
// type, the window ranking runs first (for this swimmer, the since date only while "Use Since Date"
// is on) and the window ranks decide; otherwise the places do. Engine errors are thrown.
QList<ResultRow> GetResults(db::Database& database, const Session& session, qint32 athlete,
                            const ResultsFilter& filter, const WindowRanker& ranker = {});

// The word of a round code: "Finals", "Prelims", "Semi-Final", "Swimoff", "Time Trial",
// "Relay Leadoff", "Relay Split"; empty for other codes (also lower case).
QString RoundWord(const QString& F_P);

// The texts the grid shows for a row's event: its columns "Meet Event", "Event Age", "Distance",
// "Stroke" and "Time" as displayed.
struct EventTexts {
    QString meetEvent;
    QString ageGroup;
    QString distance;
    QString stroke;
    QString time;
};

// "Event: 12 [13-14 100 Free] - Time:  1:02.34Y  Finals"; sex, when given, follows the age group.
QString EventLine(const EventTexts& texts, const QString& F_P, const QString& sex = QString());
// "<start date>   Meet: <meet name>".
QString MeetLine(const QString& startText, const QString& meetName);

// The question before a result is removed, titled "Remove Result".
QString DeleteResultQuestion(const EventTexts& texts, const QString& I_R, const QString& startText,
                             const QString& meetName, const QString& athleteName);

// Removes a result with its splits and its comment in one transaction, then places the swimmer's
// remaining swims of its run again by the rules of its kind. False when there is no such result.
// Engine errors are thrown (nothing changed).
bool DeleteResult(db::Database& database, const Session& session, qint32 result);

} // namespace kvr::results
