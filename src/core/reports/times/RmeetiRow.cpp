/*
 * Fills rows for the report table RMEETI and hands them on in two ways: as batched INSERTs through
 * RmeetiWriter, or as packed bytes in RmeetiRows that a report reads in place of the table. The
 * writer takes rows through add and needs finish after the last one. With kept rows attached it
 * packs each row as well, and it leaves the INSERT out while those rows are marked to reach the
 * table later. readRows decodes the bytes for the report and for writeTable, which carries out the
 * postponed INSERT. The column order of kColumns ties the steps together. Small helpers prepare
 * names, event numbers, distances and ages.
 */
#include "core/reports/times/RmeetiRow.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportRun.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/ReadBack.h"
#include "platform/db/Statement.h"
#include "platform/text/DateOrder.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace kvr::times {

namespace {

struct ColumnInfo {
    const char* name;
    int textSize; // 0: not a text column
    bool integer; // Integer columns default to 0
};

// The position of an entry is its index in RmeetiRow::v, in the writer's column types and in the
// bound values, and it is the order in which packed values follow one another. Moving an entry
// therefore changes all of them at once.
constexpr std::array<ColumnInfo, kRmeetiColumns> kColumns = {{
    {"MEET", 45, false},     {"MEETSTART", 0, false}, {"STROKE", 12, false},  {"DISTANCE", 12, false},
    {"LAST", 20, false},     {"FIRST", 20, false},    {"INITIAL", 1, false},  {"COURSE", 2, false},
    {"SCORE", 12, false},    {"F_P", 1, false},       {"SPLIT", 0, false},    {"EX", 1, false},
    {"LO_HI", 0, true},      {"MTEV", 8, false},      {"SEX", 1, false},      {"AGE", 0, true},
    {"BIRTH", 0, false},     {"PLACE", 0, true},      {"POINTS", 0, false},   {"MISC", 4, false},
    {"IMPROV", 0, false},    {"MEETEND", 0, false},   {"MEETID", 0, false},   {"POTMEET", 45, false},
    {"POTDATE", 0, false},   {"I_R", 1, false},       {"LETTER", 1, false},   {"MEETCRS", 2, false},
    {"CONVT", 0, false},     {"INTSTROKE", 0, true},  {"ATHLETE", 0, false},  {"INTDIST", 0, true},
    {"MEETTYPE", 3, false},  {"SORTORDER", 0, true},  {"NAME", 43, false},    {"EVENTSEX", 1, false},
    {"ID_NO", 17, false},    {"COMMENT", 50, false},
}};

} // namespace

// Integer columns start at 0 so that a row which never sets PLACE still writes 0, while an unset
// column such as POINTS stays null.
RmeetiRow::RmeetiRow() {
    for (int i = 0; i < kRmeetiColumns; ++i)
        if (kColumns[size_t(i)].integer) v[size_t(i)] = 0;
}

namespace {

// Rows written by one INSERT: 38 values each, well inside the engine's limit of bound values.
constexpr int kRowsPerInsert = 64;

// The INSERT of rows rows into RMEETI, the values in column order row after row.
QString insertRows(int rows) {
    QStringList names, marks;
    for (const ColumnInfo& c : kColumns) {
        names << QString::fromLatin1(c.name);
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(u',') + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i) values << row;
    return QStringLiteral("INSERT INTO RMEETI (%1) VALUES %2").arg(names.join(u','), values.join(u','));
}

} // namespace

// The statement for a full batch is built once and used again for each 64 rows. Both the database
// and the kept rows are only referred to, so they must outlive the writer.
RmeetiWriter::RmeetiWriter(db::Database& reports, RmeetiRows* keep) : m_reports(reports), m_keep(keep) {
    m_insert = std::make_unique<db::Statement>(reports, insertRows(kRowsPerInsert));
    m_pending.reserve(kRowsPerInsert);
    if (!m_keep) return;
    // The kept rows are typed as the table's own columns type what is read from them.
    const db::TableDef def = reports.tableDef(QStringLiteral("RMEETI"));
    for (int i = 0; i < kRmeetiColumns; ++i) {
        // A column the table definition does not name counts as text.
        m_types[size_t(i)] = db::FieldType::Text;
        for (const db::FieldDef& f : def.fields)
            if (f.name.compare(QLatin1String(kColumns[size_t(i)].name), Qt::CaseInsensitive) == 0) {
                m_types[size_t(i)] = f.type;
                break;
            }
    }
}

// Pending rows are not written here, so a caller that leaves out finish loses the last partial
// batch.
RmeetiWriter::~RmeetiWriter() = default;

// Works on a copy, so the caller can go on changing its own row for the next result.
void RmeetiWriter::add(const RmeetiRow& row) { add(RmeetiRow(row)); }

// The row is packed before it is moved into the batch, because the move leaves it without usable
// values.
void RmeetiWriter::add(RmeetiRow&& row) {
    if (m_keep) m_keep->add(row, m_types);
    // Rows marked for later exist only in packed form for now; writeTable inserts them.
    if (m_keep && m_keep->tableLater()) return;
    m_pending.push_back(std::move(row));
    if (int(m_pending.size()) == kRowsPerInsert) write(*m_insert);
}

// Writes what is left below a full batch. Of 150 rows, add has written two batches of 64 and the
// remaining 22 go out here, with a statement of their own because the number of marks must match.
// The batch is empty afterwards, so a second call does nothing.
void RmeetiWriter::finish() {
    if (m_pending.empty()) return;
    db::Statement rest(m_reports, insertRows(int(m_pending.size())));
    write(rest);
}

// Writes the pending rows with a statement that must have been built for exactly that many. The
// first pass binds everything but the texts and gathers these as UTF-8; the second binds the
// texts.
void RmeetiWriter::write(db::Statement& insert) {
    // The texts go in as UTF-8 gathered in one buffer, bound without a copy once it is complete.
    struct Text {
        int mark;
        qsizetype at, size;
    };
    std::vector<Text> texts;
    texts.reserve(m_pending.size() * kRmeetiColumns);
    m_utf8.clear();
    // Marks count from 1 and run on across the rows: with 38 columns, the third column of the
    // second row is mark 38 + 3 = 41.
    int mark = 1;
    for (const RmeetiRow& row : m_pending)
        for (int i = 0; i < kRmeetiColumns; ++i, ++mark) {
            const QVariant& value = row.v[size_t(i)];
            if (value.typeId() != QMetaType::QString || value.isNull()) {
                // A value that is not a string but stands in a sized text column is turned into
                // text only when its text is too long; otherwise it keeps its own type.
                const int size = kColumns[size_t(i)].textSize;
                if (size > 0 && !value.isNull() && value.toString().size() > size)
                    insert.bind(mark, QVariant(value.toString().left(size)));
                else
                    insert.bind(mark, value);
                continue;
            }
            const QString& text = *static_cast<const QString*>(value.constData());
            const int size = kColumns[size_t(i)].textSize;
            // The size counts UTF-16 units, not bytes, so the cut has to come before the
            // conversion. A NAME of 43 accented letters is kept whole although it takes more than
            // 43 bytes.
            const QStringView cut = size > 0 && text.size() > size ? QStringView(text).left(size) : QStringView(text);
            const qsizetype at = m_utf8.size();
            const char16_t* chars = cut.utf16();
            qsizetype n = 0;
            while (n < cut.size() && chars[n] < 0x80) ++n;
            // Pure ASCII is the same in UTF-8, so it is copied byte by byte. One character from
            // 0x80 up sends the whole text through toUtf8.
            if (n == cut.size()) {
                m_utf8.resize(at + n);
                char* out = m_utf8.data() + at;
                for (qsizetype k = 0; k < n; ++k) out[k] = char(chars[k]);
            } else {
                m_utf8.append(cut.toUtf8());
            }
            texts.push_back({mark, at, m_utf8.size() - at});
        }
    // Growing the buffer can move it, so no text may be bound before the last one is in. The
    // buffer must then stay unchanged until the statement has run.
    for (const Text& t : texts) insert.bindText(t.mark, QByteArrayView(m_utf8).sliced(t.at, t.size));
    insert.run();
    m_pending.clear();
}

namespace {

// The marks of the packed values.
enum Mark : char { Null, Int, Long, Real, Float, Latin1, Utf16, Day, Truth, Rare };


// Packed values lie at any address, without alignment, so they are copied out rather than read
// through a typed pointer. The position moves on past the value.
template <typename T> T unpack(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

// A number is read into v when take is set, and stepped over when not.
template <typename T> void readOrSkip(const char*& at, QVariant& v, bool take) {
    if (take) v = unpack<T>(at);
    else at += sizeof(T);
}

// The column of RMEETI with the name (any case); -1 when it has none.
int rmeetiColumn(const QString& name) {
    for (int i = 0; i < kRmeetiColumns; ++i)
        if (name.compare(QLatin1String(kColumns[size_t(i)].name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

// Reserves bytes in one piece. Callers ask for the mark and its value together, so a block can end
// only between two values, which is what readRows relies on. A value larger than the usual 1 MiB
// gets a block of its own size.
inline char* RmeetiRows::room(size_t bytes) {
    if (size_t(m_blockEnd - m_next) < bytes) [[unlikely]] {
        // A new block when the value does not fit: the rows read so far stay where they are.
        constexpr size_t kBlockBytes = size_t(1) << 20;
        // The unused tail of a block is uninitialised, so its filled length is noted before
        // leaving it. The block being written needs no such note, as m_next is its end.
        if (!m_blocks.empty()) m_blocks.back().used = size_t(m_next - m_blocks.back().bytes.get());
        const size_t size = std::max(kBlockBytes, bytes);
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(size), 0});
        m_next = m_blocks.back().bytes.get();
        m_blockEnd = m_next + size;
    }
    char* at = m_next;
    m_next += bytes;
    return at;
}

// Stores the mark and then the raw bytes of the value. The type must have the width readRows
// expects for that mark, or every later value is read from the wrong place.
template <typename T> void RmeetiRows::pack(char mark, T value) {
    char* at = room(1 + sizeof(T));
    *at = mark;
    std::memcpy(at + 1, &value, sizeof(T));
}

// Stores mark, 32-bit length and characters, one byte each if all fit Latin-1, else two. The
// length counts characters: "Smith" takes 1 + 4 + 5 = 10 bytes, and five characters with one
// beyond Latin-1 take 15. A size of 0 means no cut.
void RmeetiRows::packText(const QString& text, int size) {
    const qsizetype n = size > 0 ? std::min(text.size(), qsizetype(size)) : text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const bool latin1 = QtPrivate::isLatin1(QStringView(chars, n));
    char* at = room(1 + sizeof(quint32) + size_t(latin1 ? n : 2 * n));
    *at++ = char(latin1 ? Latin1 : Utf16);
    const quint32 length = quint32(n);
    std::memcpy(at, &length, sizeof(length));
    at += sizeof(length);
    if (!latin1) std::memcpy(at, chars, size_t(n) * 2);
    else
        for (qsizetype i = 0; i < n; ++i) at[i] = char(chars[i]);
}

// Packs one row so that reading it gives what the table would give back. Values whose type already
// fits the column take a short way; the others go through valueReadBack first. Each column leaves
// exactly one value, nulls included, since the reader finds columns by counting.
void RmeetiRows::add(const RmeetiRow& row, const std::array<db::FieldType, kRmeetiColumns>& types) {
    for (int i = 0; i < kRmeetiColumns; ++i) {
        const QVariant& written = row.v[size_t(i)];
        const db::FieldType type = types[size_t(i)];
        const int size = kColumns[size_t(i)].textSize; // a longer text is cut to it, as written
        // The usual values read back as they are written: nothing to convert.
        if (written.isNull()) {
            *room(1) = char(Null);
            continue;
        }
        const int id = written.typeId();
        const bool integerColumn =
            type == db::FieldType::Byte || type == db::FieldType::Integer || type == db::FieldType::Long;
        if (id == QMetaType::QString && (type == db::FieldType::Text || type == db::FieldType::Memo)) {
            packText(*static_cast<const QString*>(written.constData()), size);
            continue;
        }
        if (id == QMetaType::Int && integerColumn) {
            pack(char(Int), qint32(*static_cast<const int*>(written.constData())));
            continue;
        }
        if (id == QMetaType::QDate && type == db::FieldType::Date) {
            const QDate day = *static_cast<const QDate*>(written.constData());
            static const qint64 firstDay = QDate(1000, 1, 1).toJulianDay(), lastDay = QDate(9999, 12, 31).toJulianDay();
            // Days outside the years 1000 to 9999 and invalid dates are left to the general
            // conversion below.
            if (day.isValid() && day.toJulianDay() >= firstDay && day.toJulianDay() <= lastDay) {
                pack(char(Day), day.toJulianDay());
                continue;
            }
        }
        // The text is cut before the conversion, in the same order as when the row is written to
        // the table.
        const QVariant value = db::valueReadBack(
            size > 0 && written.toString().size() > size ? QVariant(written.toString().left(size)) : written, type);
        if (!value.isValid() || value.isNull()) {
            *room(1) = char(Null);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Int: pack(char(Int), qint32(value.toInt())); break;
        case QMetaType::LongLong: pack(char(Long), value.toLongLong()); break;
        case QMetaType::Double: pack(char(Real), value.toDouble()); break;
        case QMetaType::Float: pack(char(Float), value.toFloat()); break;
        case QMetaType::Bool: pack(char(Truth), char(value.toBool() ? 1 : 0)); break;
        case QMetaType::QDate: pack(char(Day), value.toDate().toJulianDay()); break;
        case QMetaType::QString: packText(value.toString(), 0); break;
        default:
            // A type without a mark of its own is kept whole in m_rare, and only its index is
            // packed.
            pack(char(Rare), quint32(m_rare.size()));
            m_rare.push_back(value);
            break;
        }
    }
    ++m_rows;
}

report::ReportTable RmeetiRows::readTable(const QString& table, const QStringList& columns) {
    report::ReportTable out;
    out.columns = columns;
    readRows(table, columns, [&](const QVariantList& row) { out.rows.append(row); });
    return out;
}

// Decodes the rows in the order they were added and hands over the asked columns in the order
// asked. An unknown table or column throws before the first row is delivered. The list passed to
// add is reused for the next row, so a receiver that wants to keep it must copy it.
void RmeetiRows::readRows(const QString& table, const QStringList& columns,
                          const std::function<void(const QVariantList&)>& add) {
    if (table.compare(QLatin1String("RMEETI"), Qt::CaseInsensitive) != 0)
        throw kvr::Error(kvr::err::TableNotFound, QStringLiteral("Cannot find the table '%1'.").arg(table));
    // Where each column goes in the rows handed over (the first place it is asked for); -1: not asked.
    std::array<qsizetype, kRmeetiColumns> slot;
    slot.fill(-1);
    QList<std::pair<qsizetype, qsizetype>> repeats; // a column asked for again: (its place, the first)
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const int column = rmeetiColumn(columns[k]);
        if (column < 0)
            throw kvr::Error(kvr::err::ItemNotFound,
                             QStringLiteral("Cannot find the field '%1.%2'.").arg(table, columns[k]));
        // Only the first request for a column is filled while decoding. For LAST, AGE, LAST the
        // slots are 0 and 1, and the pair (2, 0) copies the name to the third place afterwards.
        if (slot[size_t(column)] < 0) slot[size_t(column)] = k;
        else repeats.append({k, slot[size_t(column)]});
    }
    QVariantList values(columns.size());
    QVariant unused;
    // Where the rows of a block end: the last one is still being written.
    const auto endOf = [this](size_t block) -> const char* {
        return block + 1 == m_blocks.size() ? m_next : m_blocks[block].bytes.get() + m_blocks[block].used;
    };
    size_t block = 0;
    const char* at = m_blocks.empty() ? nullptr : m_blocks.front().bytes.get();
    const char* end = m_blocks.empty() ? nullptr : endOf(0);
    // Nothing in the bytes marks where a row begins: every 38 values make one. Columns nobody
    // asked for must therefore still be stepped over by their exact width.
    for (qsizetype r = 0; r < m_rows; ++r) {
        // Each value is read into its place when asked for and stepped over when not.
        for (int i = 0; i < kRmeetiColumns; ++i) {
            // At the end of a block the next value starts the next one.
            if (at == end) [[unlikely]] {
                // A row may run over from one block into the next, so the end is tested before
                // each value and not once per row.
                ++block;
                at = m_blocks[block].bytes.get();
                end = endOf(block);
            }
            const bool take = slot[size_t(i)] >= 0;
            QVariant& v = take ? values[slot[size_t(i)]] : unused;
            switch (Mark(*at++)) {
            case Null:
                // The list still holds the previous row, so a null has to overwrite the old value.
                if (take) v = QVariant();
                break;
            case Int: readOrSkip<qint32>(at, v, take); break;
            case Long: readOrSkip<qint64>(at, v, take); break;
            case Real: readOrSkip<double>(at, v, take); break;
            case Float: readOrSkip<float>(at, v, take); break;
            case Truth:
                if (take) v = *at != 0;
                ++at;
                break;
            case Day:
                if (take) v = QDate::fromJulianDay(unpack<qint64>(at));
                else at += sizeof(qint64);
                break;
            case Latin1: {
                const auto n = unpack<quint32>(at);
                if (take) v = QString::fromLatin1(at, qsizetype(n));
                at += n;
                break;
            }
            case Utf16: {
                const auto n = unpack<quint32>(at);
                if (take) {
                    QString text(qsizetype(n), Qt::Uninitialized);
                    std::memcpy(text.data(), at, size_t(n) * 2);
                    v = text;
                }
                at += size_t(n) * 2;
                break;
            }
            case Rare: {
                const auto n = unpack<quint32>(at);
                if (take) v = m_rare[n];
                break;
            }
            }
        }
        for (const auto& [place, first] : repeats) values[place] = values[first];
        add(values);
    }
}

// Inserts the postponed rows into RMEETI, without emptying it first. The flag is cleared before
// the work starts, so the rows are inserted at most once, and a call for rows that were not
// postponed does nothing.
void RmeetiRows::writeTable(db::Database& reports) {
    if (!m_tableLater) return;
    m_tableLater = false;
    QStringList names;
    for (const ColumnInfo& c : kColumns) names << QLatin1String(c.name);
    db::Transaction tx(reports);
    // This writer gets no kept rows; otherwise it would append to the very rows being read.
    RmeetiWriter writer(reports);
    readRows(QStringLiteral("RMEETI"), names, [&](const QVariantList& values) {
        RmeetiRow row;
        for (int i = 0; i < kRmeetiColumns; ++i) row.v[size_t(i)] = values[i];
        writer.add(std::move(row));
    });
    // The last partial batch must go out before the commit to belong to the transaction.
    writer.finish();
    tx.commit();
}

// Returns the postponed write as a task to run later. The task shares ownership of the rows but
// holds the database only weakly, so it does not keep the database alive and does nothing once
// that is gone or closed. Errors go to basErrors::guarded under the given source name.
std::function<void()> WriteTableLater(const Session& session, std::shared_ptr<RmeetiRows> rows,
                                      const QString& source) {
    std::weak_ptr<db::Database> reports = session.gReportsDB;
    return [reports, rows, source] {
        const std::shared_ptr<db::Database> open = reports.lock();
        if (!open || !open->isOpen() || !rows) return;
        basErrors::guarded(
            source,
            [&] {
                rows->writeTable(*open);
                return true;
            },
            [] { return false; });
    };
}

// Answers requests for RMEETI in the reports database with the kept rows and passes every other
// table to the usual resolver. Without kept rows, RMEETI goes there too.
report::TableResolver KeptRowsResolver(const Session& session, std::shared_ptr<RmeetiRows> rows) {
    report::TableResolver others = basReport::ReportTableResolver(session);
    return [others, rows](const report::TableSpec& spec) -> std::shared_ptr<report::DataSource> {
        if (rows && spec.readsReportsDatabase() && spec.name.compare(QLatin1String("RMEETI"), Qt::CaseInsensitive) == 0)
            return rows;
        return others(spec);
    };
}

QString reportCase(const Session& session, const QString& text) {
    return session.gRptUcase ? text.toUpper() : text;
}

// A preferred name replaces the first name and drops the initial. Smith, Robert, J gives the NAME
// "Smith, Robert J"; with the preferred name Bob it gives "Smith, Bob" and an empty INITIAL.
// Blanks are trimmed for NAME and for the test whether a preferred name exists, while LAST and
// FIRST take the text as passed.
void setNames(RmeetiRow& row, const Session& session, const QString& last, const QString& first,
              const QString& initial, const QString& pref) {
    const QString l = last.trimmed(), f = first.trimmed(), i = initial.trimmed(), p = pref.trimmed();
    row[Col::LAST] = reportCase(session, last);
    if (p.isEmpty()) {
        row[Col::FIRST] = reportCase(session, first);
        row[Col::INITIAL] = initial;
    } else {
        row[Col::FIRST] = reportCase(session, pref);
        row[Col::INITIAL] = QString();
    }
    QString name = l + QStringLiteral(", ");
    if (!p.isEmpty()) name += p;
    else {
        name += f;
        if (!i.isEmpty()) name += QLatin1Char(' ') + i;
    }
    row[Col::NAME] = reportCase(session, name);
}

// A null, blank or 0 number means no event number and gives an empty text, whatever the suffix
// holds. Otherwise 12 and "A " are joined to "12A" before PlaceText lays them out.
QString eventNumberText(const QVariant& mtev, const QVariant& mtevx) {
    const QString number = mtev.isNull() ? QString() : mtev.toString().trimmed();
    if (number.isEmpty() || number == QLatin1String("0")) return {};
    QString text = number + (mtevx.isNull() ? QString() : mtevx.toString().trimmed());
    return basUtil::PlaceText(text);
}

// Turns a distance list index into the stored distance: 5 gives 400 and 10 gives 1650. From 11 on
// the result is a code and not a length, so 11 to 13 become 9991 to 9993. Zero or less means no
// filter.
int distanceOfFilter(int listIndex) {
    static const int distances[] = {0, 25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650};
    if (listIndex <= 0) return 0;
    if (listIndex <= 10) return distances[listIndex];
    return listIndex + 9980;
}

// Full years on the given date, one fewer while the birthday is still to come that year. Born on
// 15 June 2010, a swimmer is 11 on 14 June 2022 and 12 a day later. Results below 1 are raised to
// 1.
int AgeAtMeet(const QDate& date, const QDate& birth) {
    int years = date.year() - birth.year();
    if (date.month() < birth.month() || (date.month() == birth.month() && date.day() < birth.day())) --years;
    return years < 1 ? 1 : years;
}

QString mediumDate(const QDate& date) {
    return dates::mediumText(date);
}

// 1 January 1900 counts as no date, just like an invalid one.
bool isRealDate(const QDate& date) {
    return date.isValid() && date != QDate(1900, 1, 1);
}

} // namespace kvr::times
