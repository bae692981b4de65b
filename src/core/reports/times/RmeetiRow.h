#pragma once

#include "platform/db/TableDef.h"
#include "platform/report/DataSource.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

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

// The rows written to RMEETI, kept in memory as a read of the table gives them back, so that the
// report run after a fill takes them from here instead of reading the table again. A data source
// of the one table RMEETI (names in any case); the rows are held packed, a few hundred bytes each.
class RmeetiRows : public report::DataSource {
public:
    // The row as the writer writes it (texts cut to their fields) to a table whose columns have these types.
    void add(const RmeetiRow& row, const std::array<db::FieldType, kRmeetiColumns>& types);
    report::ReportTable readTable(const QString& table, const QStringList& columns) override;
    void readRows(const QString& table, const QStringList& columns,
                  const std::function<void(const QVariantList&)>& add) override;
    // Rows kept for a table written later: a writer given these rows keeps them without writing
    // RMEETI, and writeTable() writes them there once the report is shown.
    void setTableLater(bool later) { m_tableLater = later; }
    bool tableLater() const { return m_tableLater; }
    // Writes the kept rows into RMEETI (emptied by their fill) in one transaction, once; nothing
    // when the writer wrote them already.
    void writeTable(db::Database& reports);

private:
    char* room(size_t bytes); // that many bytes at the end of the rows, to write
    template <typename T> void pack(char mark, T value);
    void packText(const QString& text, int size); // cut to size characters when above 0
    // The rows one after another, each value a type mark and its bytes, in blocks that are added as
    // the rows grow and never copied: a value lies whole in one block.
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t used = 0; // set once the next block begins
    };
    std::vector<Block> m_blocks;
    char* m_next = nullptr;     // where the next value goes, in the last block
    char* m_blockEnd = nullptr; // the end of the last block
    std::vector<QVariant> m_rare; // values of the types not packed, by number
    qsizetype m_rows = 0;
    bool m_tableLater = false;
};

// Writes rows into RMEETI, many rows to a statement; texts longer than their field are cut to it.
// With keep, each row is also kept there as the table holds it (and only there while keep's table
// is written later). finish() writes the rows still waiting; rows not finished are not written.
class RmeetiWriter {
public:
    explicit RmeetiWriter(db::Database& reports, RmeetiRows* keep = nullptr);
    ~RmeetiWriter();
    void add(const RmeetiRow& row);
    void add(RmeetiRow&& row);
    void finish();

private:
    void write(db::Statement& insert); // the waiting rows, by the statement of as many rows
    db::Database& m_reports;
    std::unique_ptr<db::Statement> m_insert; // of a full batch
    std::vector<RmeetiRow> m_pending;
    QByteArray m_utf8; // the texts of the rows being written
    RmeetiRows* m_keep = nullptr;
    std::array<db::FieldType, kRmeetiColumns> m_types{};
};

// Where a report's tables are read when its RMEETI rows are kept in memory: RMEETI of the reports
// database from the kept rows, every other table as ReportTableResolver says.
report::TableResolver KeptRowsResolver(const Session& session, std::shared_ptr<RmeetiRows> rows);

// The work that writes rows kept for a table written later into the session's reports database,
// for once their report has shown; nothing when that database has gone meanwhile. A failure is
// handled as the program's errors are (source names where).
std::function<void()> WriteTableLater(const Session& session, std::shared_ptr<RmeetiRows> rows, const QString& source);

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
