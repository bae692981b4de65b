#pragma once

#include "core/standards/StandardsFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kvr::db {
class Database;
}

// What the standards browser shows of the current standard: its rows by sex, age group, stroke and
// distance in a chosen order, and the time columns of one course by designator and speed.
namespace kvr::standards {

enum class SexFilter { Male, Female, Both };
// The speed options: none chosen yet, "Faster or Equal", "Slower Than", "Both Standards".
enum class Speed { None, Faster, Slower, Both };

// The sort order the browser starts with.
inline const QString kDefaultSortOrder = QStringLiteral("Lo_Age,Hi_Age,Stroke,Distance,Sex");

struct BrowserFilter {
    SexFilter sex = SexFilter::Both;
    QString ageKey;   // "0910" for ages 9 to 10; empty for all
    int stroke = 0;   // 0 all
    int distance = 0; // 0 all
    QString sortOrder = kDefaultSortOrder;
};

// The rows of the standard's table that pass the filter (key above 0), in the filter's order.
// An order that is not one of the browser's own is replaced by the default.
QList<StandardRow> browseRows(db::Database& db, const QString& table, const BrowserFilter& filter);

// The distance an entry of the distance list stands for: 1-10 the pool distances 25 to 1650,
// 11-13 the diving boards 9991 to 9993; 0 (and anything else) all distances.
int distanceOfEntry(int entry);

// The order a click on the header of column gives; relaysFirst turns over on each click of the
// "I/R" header (5). False for a time column (6 and above): order and marking unchanged.
bool sortOrderForColumn(int column, bool& relaysFirst, QString& order);

// The age-group list after "All": one entry per change of age range from row to row, with its
// key (two-digit low and high age) and text ("Open", "08 & Under", "13 & Over", "09 - 10").
struct AgeGroupEntry {
    QString key;
    QString text;
};
QList<AgeGroupEntry> ageGroupEntries(const QList<StandardRow>& rows);
// The ages of a key such as "0910".
bool ageKeyRange(const QString& key, int& low, int& high);

// Time columns of the grid: 6 + i the faster-or-equal time S and 18 + i the slower-than time F of
// designator i, in the course of the course list's entry (0 yards, 1 short-course metres,
// 2 long-course metres).
constexpr int kFirstFasterColumn = 6;
constexpr int kFirstSlowerColumn = 18;
int courseOffset(int courseEntry); // 24, 0 or 12
QString courseText(int courseEntry); // "SCY", "SCM" or "LCM"
// The slot (0-35) and kind of a time column; false for another column.
bool timeColumnSlot(int column, int courseEntry, int& slot, bool& faster);
// Its two-line header: "Faster SCY" or "Slower SCY", a line break, the designator's code.
QString timeColumnHeader(int column, int courseEntry, const std::array<QString, kDesignators>& codes);
// The designator list: "All", then every designator code that is not empty.
QStringList designatorEntries(const std::array<QString, kDesignators>& codes);
// The time columns shown for the defined designators, the speed, and the designator list's entry
// (0 all, d one designator: the d-th defined code).
QList<int> visibleTimeColumns(const std::array<QString, kDesignators>& codes, Speed speed, int designatorEntry);
// The column the time columns scroll to: the first slower column for "Slower Than".
int firstTimeColumn(Speed speed);

// The display of a cell: a time as its padded text, low age 0 as "Under", high age 99 as "Over".
QString timeCellText(qint32 time);

// The question before a row is removed.
QString removeRowQuestion(const StandardRow& row);

} // namespace kvr::standards
