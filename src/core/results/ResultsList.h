#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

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

// A listed result kept small: its numbers and one-letter codes (0 for none); its meet name, event
// suffix and comment are indexes into the list's texts (-1 for none).
struct ResultRecord {
    qint32 Result = 0;
    qint32 Athlete = 0;
    qint32 Meet = 0;
    qint32 MtEvent = 0;
    qint32 Score = 0;
    qint32 Split = 0;
    qint32 NT = 0;
    qint32 Age = 0;
    qint32 Distance = 0;
    qint32 Stroke = 0;
    qint32 Place = 0;
    qint32 Rank = 0;
    qint32 MtEv = 0;
    qint32 Lo_Hi = 0;
    qint32 EventStroke = 0;
    qint32 EventDistance = 0;
    QDate Start;
    qint32 MName = -1;
    qint32 MtEvX = -1;
    qint32 Comment = -1;
    char16_t I_R = 0;
    char16_t F_P = 0;
    char16_t Ex = 0;
    char16_t Course = 0;
    char16_t Sex = 0;
    bool NTNull = false;
    // What the filters choose by: the rank among the swimmer's swims and the window rank (each
    // with whether it is stored), and a course that is empty or blank.
    bool RankNull = false;
    bool TRankNull = false;
    bool CourseBlank = false;
    qint32 TRank = 0;
};

// The rows of a results list as small records over one table of their texts, in the list's order.
// The records stay where they were read (in blocks that never move as the list grows); the list's
// order is a row of their numbers, so sorting orders numbers on keys worked out once per record.
class ResultList {
public:
    int size() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    const ResultRecord& record(int i) const { return stored(m_order[size_t(i)]); }
    // A text of the list by its index; empty for -1.
    QString text(qint32 index) const { return index < 0 ? QString() : m_texts.at(index); }
    // A one-letter code as a text; empty for 0.
    static QString code(char16_t c) { return c ? QString(QChar(c)) : QString(); }
    // The whole row at i, its texts made.
    ResultRow row(int i) const;

    // Orders the records as "ORDER BY <sort>, [Start DESC,] Score, Result".
    void sort(ResultSort sort, bool newestFirst);
    void removeAt(int i) { m_order.erase(m_order.begin() + i); }

    // Building: a text stored once however many records hold it.
    qint32 addText(const QString& text);
    void append(const ResultRecord& r);
    // Leaves out the records that keep says no to, the others keeping their order. The records
    // themselves are shared with the list it was copied from, not copied.
    void keepOnly(const std::function<bool(const ResultRecord&)>& keep);

private:
    static constexpr qint32 kBlock = 4096;
    using Block = std::vector<ResultRecord>;
    const ResultRecord& stored(qint32 n) const { return (*m_blocks[size_t(n / kBlock)])[size_t(n % kBlock)]; }
    // A block about to change, copied first while another list shares it.
    Block& own(size_t block);

    std::vector<std::shared_ptr<Block>> m_blocks; // the records as read, shared by copies of the list
    qint32 m_stored = 0;
    std::vector<qint32> m_order; // the list: numbers of records read
    QStringList m_texts;
    QHash<QString, qint32> m_textIndex;
};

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

// Every listed row of one swimmer, of every kind, read once: the filters then choose among them in
// memory, so that a window reads again only when the data changed.
class HeldResults {
public:
    // The rows the filter lists, in its sort order. With "Fastest" and a since date or meet type the
    // window ranks decide, otherwise the places do: a filter that needs the window ranking (see
    // NeedsWindowRanking) must be chosen from rows read after RankWindow ran.
    ResultList choose(const Session& session, const ResultsFilter& filter) const;
    int size() const { return m_all.size(); }

private:
    friend HeldResults HoldResults(db::Database& database, qint32 athlete);
    struct MeetFacts {
        QByteArray start; // as stored, compared as the database compares it
        QString type;
    };
    ResultList m_all;
    QHash<qint32, MeetFacts> m_meets;
};
HeldResults HoldResults(db::Database& database, qint32 athlete);

// True when the filter lists the fastest swims of a period or meet type: the window ranking runs
// before they can be chosen, and writes the window ranks.
bool NeedsWindowRanking(const Session& session, const ResultsFilter& filter);
// Runs the window ranking of the filter for the swimmer.
void RankWindow(db::Database& database, const Session& session, qint32 athlete, const ResultsFilter& filter,
                const WindowRanker& ranker);

// What a list was read from: the database and the state of its data. Another stamp of the same
// database means a write went through its connection or another connection committed one since.
struct DataStamp {
    const void* database = nullptr;
    qint64 changes = -1;
    qint64 version = -1;
    bool operator==(const DataStamp&) const = default;
};
DataStamp StampOf(db::Database& database);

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
