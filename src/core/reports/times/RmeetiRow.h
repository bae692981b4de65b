#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <memory>

namespace kvr::db {
class Database;
class Statement;
}
namespace kvr {
struct Session;
}

// The rows of the work table RMEETI that the top-times, meet results and meet entries reports
// print, and what their fills share.
namespace kvr::times {

// RMEETI's columns in creation order.
enum class Col {
    MEET, MEETSTART, STROKE, DISTANCE, LAST, FIRST, INITIAL, COURSE, SCORE, F_P, SPLIT, EX, LO_HI, MTEV, SEX,
    AGE, BIRTH, PLACE, POINTS, MISC, IMPROV, MEETEND, MEETID, POTMEET, POTDATE, I_R, LETTER, MEETCRS, CONVT,
    INTSTROKE, ATHLETE, INTDIST, MEETTYPE, SORTORDER, NAME, EVENTSEX, ID_NO, COMMENT, Count
};
constexpr int kRmeetiColumns = int(Col::Count);

// One RMEETI row: integers start at 0, every other column empty (Null) until written.
struct RmeetiRow {
    std::array<QVariant, kRmeetiColumns> v;
    RmeetiRow();
    QVariant& operator[](Col c) { return v[size_t(c)]; }
    const QVariant& operator[](Col c) const { return v[size_t(c)]; }
    QString text(Col c) const { return v[size_t(c)].toString(); }
    qint64 number(Col c) const { return v[size_t(c)].toLongLong(); }
};

// Writes rows into RMEETI with one prepared statement; texts longer than their field are cut to it.
class RmeetiWriter {
public:
    explicit RmeetiWriter(db::Database& reports);
    ~RmeetiWriter();
    void add(const RmeetiRow& row);

private:
    std::unique_ptr<db::Statement> m_insert;
};

// The name columns of a swimmer as the reports print them: LAST, FIRST (the preferred name when
// there is one), INITIAL (empty with a preferred name) and NAME ("Last, Pref" or "Last, First I"),
// in capitals when the options print reports so (INITIAL keeps its case).
void setNames(RmeetiRow& row, const Session& session, const QString& last, const QString& first,
              const QString& initial, const QString& pref);

// The text in capitals when the options print reports so.
QString reportCase(const Session& session, const QString& text);

// The event number as reports print it: the number and its letter, four wide ("  7 ", " 12A").
QString eventNumberText(const QVariant& mtev, const QVariant& mtevx);

// The distance the distance filter stands for: the list's number for items 1-10, the diving codes
// 9991-9993 for items 11-13 ("1 Meter", "3 Meter", "Platform"); 0 for no filter.
int distanceOfFilter(int listIndex);

// Whole years from birth to the date, at least 1.
int AgeAtMeet(const QDate& date, const QDate& birth);

// The date as the report headings print it ("05-Apr-03").
QString mediumDate(const QDate& date);

// A date that stands for a day: valid and not the empty date 01/01/1900.
bool isRealDate(const QDate& date);

} // namespace kvr::times
