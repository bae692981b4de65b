#include "core/results/ResultsList.h"

#include "core/app/Session.h"
#include "core/results/Ranking.h"
#include "core/results/WindowRank.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <bit>
#include <limits>
#include <algorithm>
#include <vector>
#include <cmath>
#include <optional>

namespace kvr::results {

namespace {

// Rows are sorted here rather than by the engine: the rows of a long list would be spilled to a
// work file by its sorter, and a heading's sort then needs no new read. Each record's keys are
// worked out once, so a comparison reads neither the row nor its texts: packed into one number when
// their spans allow (see ResultList::sort), else into this record. The keys are 32-bit (the fields
// are, and a day number of a stored date is far inside).
struct SortKey {
    std::array<qint32, 7> k{};
    qint32 at = 0;
};

// A date's day number, inside the 32-bit range with room for a key on either side.
qint32 dayOf(const QDate& d) {
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    return qint32(std::clamp<qint64>(d.toJulianDay(), -kMax + 1, kMax - 1));
}

// A stored date ("yyyy-MM-dd", maybe with a time) read without a general parser.
QDate storedDate(const db::Statement& s, int column) {
    if (s.type(column) != db::Statement::Type::Text) return {};
    const QByteArrayView t = s.text(column);
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return QDate::fromString(QString::fromUtf8(t).left(10), Qt::ISODate);
    const auto digits = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

// The result's fields with its event's (the inner join leaves out a result of no event); its meet,
// swimmer and comment are read apart, each once.
const char* const kColumns =
    "RESULT.Result, RESULT.Meet, RESULT.MtEvent, RESULT.I_R, RESULT.Score, RESULT.F_P, RESULT.Split, RESULT.Ex, "
    "RESULT.NT, RESULT.Age, RESULT.Distance, RESULT.Stroke, RESULT.Place, RESULT.Rank, RESULT.Course, "
    "MTEVENT.MtEv, MTEVENT.MtEvX, MTEVENT.Lo_Hi, MTEVENT.Stroke, MTEVENT.Distance";

// Numbers given to keys (autonumbers, mostly close together): an array over their span when that is
// not much longer than their count, else a hash.
class KeySlots {
public:
    void plan(qint32 lo, qint32 hi, qint64 count) {
        m_lo = lo;
        m_dense = count > 0 && qint64(hi) - lo + 1 <= 4 * count + 4096;
        if (m_dense) m_array.assign(size_t(qint64(hi) - lo + 1), -1);
    }
    qint32 find(qint32 key) const {
        if (!m_dense) return m_hash.value(key, -1);
        const qint64 at = qint64(key) - m_lo;
        return at >= 0 && at < qint64(m_array.size()) ? m_array[size_t(at)] : -1;
    }
    void set(qint32 key, qint32 slot) {
        if (!m_dense) {
            m_hash.insert(key, slot);
            return;
        }
        const qint64 at = qint64(key) - m_lo;
        if (at >= 0 && at < qint64(m_array.size())) m_array[size_t(at)] = slot;
    }

private:
    qint32 m_lo = 0;
    bool m_dense = false;
    std::vector<qint32> m_array;
    QHash<qint32, qint32> m_hash;
};

QString text(const db::Statement& s, int column) {
    if (s.type(column) == db::Statement::Type::Null) return {};
    return QString::fromUtf8(s.text(column));
}

// A one-letter code column: its letter, 0 when null or empty.
char16_t codeOf(const db::Statement& s, int column) {
    // A letter of ASCII is told from the first byte alone, without the text's length.
    const char* first = s.textStart(column); // none for a null
    if (!first || uchar(*first) < 0x80) return first ? char16_t(*first) : 0;
    const QString t = QString::fromUtf8(s.text(column));
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

// A stored text of blanks only, or empty (as its trimmed text would be), told from its bytes.
bool blankText(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (uchar(c) >= 0x80) return QString::fromUtf8(bytes).trimmed().isEmpty();
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

int number(const db::Statement& s, int column) {
    switch (s.type(column)) {
    case db::Statement::Type::Integer: return int(s.integer(column));
    case db::Statement::Type::Real: return int(std::lround(s.real(column)));
    case db::Statement::Type::Text: return QString::fromUtf8(s.text(column)).trimmed().toInt();
    default: return 0;
    }
}

} // namespace

int fastestCount(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    const long n = ok ? std::lround(value) : 0;
    return n > 0 && n < 32768 ? int(n) : (n >= 32768 ? 32767 : 1);
}

int distanceOfEntry(int index, const QStringList& distances) {
    if (index >= 1 && index <= 10) return distances.value(index).trimmed().toInt();
    if (index >= 11 && index <= 13) return index + 9980;
    return 0;
}

bool NeedsWindowRanking(const Session& session, const ResultsFilter& f) {
    const bool since = f.useSince && f.since.isValid() && f.since != session.gNoDate;
    return f.fastest && (since || !f.meetType.trimmed().isEmpty());
}

void RankWindow(db::Database& database, const Session& session, qint32 athlete, const ResultsFilter& f,
                const WindowRanker& ranker) {
    const bool since = f.useSince && f.since.isValid() && f.since != session.gNoDate;
    WindowRankSettings w;
    w.since = since ? f.since : session.gNoDate;
    w.until = session.gNoDate;
    w.meetType = f.meetType;
    w.athlete = athlete;
    w.useLeadOff = session.gUseLeadOff;
    w.noDate = session.gNoDate;
    if (ranker)
        ranker(w);
    else
        AddTRank(database, w);
}

HeldResults HoldResults(db::Database& database, qint32 athlete) {
    HeldResults held;
    ResultList& list = held.m_all;
    // The reads that follow run inside one read transaction: the file is locked once, not at each
    // statement. Inside a caller's transaction they are part of it.
    std::optional<db::Transaction> reading;
    if (!database.inTransaction()) reading.emplace(database);
    // The swimmer: none, no rows (as the inner join was).
    db::Statement swimmer(database, QStringLiteral("SELECT Sex FROM ATHLETE WHERE Athlete = ?"));
    swimmer.bind(1, qint64(athlete));
    if (!swimmer.next()) return held;
    const char16_t sex = codeOf(swimmer, 0);
    swimmer.reset();
    // The meets by key, each with its date and the index of its name; a result of no meet is left out.
    struct MeetOf {
        qint32 key = 0;
        QDate start;
        qint32 name = -1;
    };
    std::vector<MeetOf> meetList;
    KeySlots meets;
    {
        db::Statement read(database, QStringLiteral("SELECT Meet, Start, MName, Type FROM MEET"));
        qint32 lo = std::numeric_limits<qint32>::max(), hi = std::numeric_limits<qint32>::min();
        while (read.next())
            if (read.type(0) != db::Statement::Type::Null) {
                const qint32 key = number(read, 0);
                lo = std::min(lo, key);
                hi = std::max(hi, key);
                meetList.push_back({key, storedDate(read, 1),
                                    read.type(2) == db::Statement::Type::Null ? qint32(-1) : list.addText(text(read, 2))});
                HeldResults::MeetFacts facts;
                if (read.type(1) == db::Statement::Type::Text) {
                    const QByteArrayView start = read.text(1);
                    facts.start = QByteArray(start.data(), start.size());
                }
                if (read.type(3) != db::Statement::Type::Null) facts.type = text(read, 3);
                held.m_meets.insert(key, facts);
            }
        read.reset();
        meets.plan(lo, hi, qint64(meetList.size()));
        for (qint32 i = 0; i < qint32(meetList.size()); ++i) meets.set(meetList[size_t(i)].key, i);
    }
    // The swimmer's comments by result: the comments are gone through (CROSS JOIN keeps them the
    // outer loop), not every result of the swimmer.
    QHash<qint32, qint32> comments;
    {
        db::Statement read(database, QStringLiteral("SELECT tblComments.ResultID, tblComments.Comment FROM tblComments "
                                                    "CROSS JOIN RESULT ON RESULT.Result = tblComments.ResultID "
                                                    "WHERE RESULT.Athlete = ?"));
        read.bind(1, qint64(athlete));
        while (read.next())
            if (read.type(1) != db::Statement::Type::Null && !comments.contains(number(read, 0)))
                comments.insert(number(read, 0), list.addText(text(read, 1)));
        read.reset();
    }
    {
        // Every kind the list can show, read in stored order through the plain swimmer index ("+"
        // keeps the kinds off the index, whose order would scatter the reads). CROSS JOIN keeps the
        // results the outer loop: each row's event is found by its key as it is read.
        QHash<QByteArray, qint32> suffixes; // the event suffixes met so far
        db::Statement read(database, QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) +
                                         QStringLiteral(", RESULT.TRank FROM RESULT CROSS JOIN MTEVENT ON "
                                                        "MTEVENT.MtEvent = RESULT.MtEvent WHERE RESULT.Athlete = ? "
                                                        "AND +RESULT.I_R IN ('I','L','N','G')"));
        read.bind(1, qint64(athlete));
        while (read.next()) {
            const qint32 meet = meets.find(number(read, 1));
            if (meet < 0) continue;
            ResultRecord r;
            r.Meet = meetList[size_t(meet)].key;
            r.Start = meetList[size_t(meet)].start;
            r.MName = meetList[size_t(meet)].name;
            r.Result = number(read, 0);
            r.Athlete = athlete;
            r.MtEvent = number(read, 2);
            r.I_R = codeOf(read, 3);
            r.Score = number(read, 4);
            r.F_P = codeOf(read, 5);
            r.Split = number(read, 6);
            r.Ex = codeOf(read, 7);
            r.NT = number(read, 8);
            r.NTNull = read.type(8) == db::Statement::Type::Null;
            r.Age = number(read, 9);
            r.Distance = number(read, 10);
            r.Stroke = number(read, 11);
            r.Place = number(read, 12);
            r.Rank = number(read, 13);
            r.RankNull = read.type(13) == db::Statement::Type::Null;
            r.Course = codeOf(read, 14);
            r.CourseBlank = read.type(14) == db::Statement::Type::Null || blankText(read.text(14));
            r.Sex = sex;
            if (!comments.isEmpty()) r.Comment = comments.value(r.Result, -1);
            r.MtEv = number(read, 15);
            if (read.type(16) != db::Statement::Type::Null) {
                const QByteArrayView bytes = read.text(16);
                const QByteArray key(bytes.data(), bytes.size());
                auto found = suffixes.constFind(key);
                if (found == suffixes.constEnd()) found = suffixes.insert(key, list.addText(QString::fromUtf8(bytes)));
                r.MtEvX = found.value();
            }
            r.Lo_Hi = number(read, 17);
            r.EventStroke = number(read, 18);
            r.EventDistance = number(read, 19);
            r.TRank = number(read, 20);
            r.TRankNull = read.type(20) == db::Statement::Type::Null;
            list.append(r);
        }
        read.reset();
    }
    if (reading) reading->commit();
    return held;
}

ResultList HeldResults::choose(const Session& session, const ResultsFilter& f) const {
    // The kinds as the stored codes compare (without case): individual swims, lead-off legs when
    // they count as swims, other legs on request, goals.
    const bool leadOff = session.gUseLeadOff;
    const auto kindListed = [&](char16_t kind) {
        switch (QChar::toUpper(char32_t(kind))) {
        case u'I': return true;
        case u'L': return leadOff;
        case u'N': return leadOff && f.showLegs;
        case u'G': return f.showGoals;
        default: return false;
        }
    };
    static const char16_t letters[] = {0, u'Y', u'S', u'L'};
    const char16_t course = f.courseIndex >= 1 && f.courseIndex <= 3 ? letters[f.courseIndex] : 0;
    const int distance = distanceOfEntry(f.distanceIndex, session.gDistances);
    const bool since = f.useSince && f.since.isValid() && f.since != session.gNoDate;
    // The date as it is stored and bound: compared as text, as the database compares it.
    const QByteArray sinceText = since ? f.since.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() : QByteArray();
    const QString meetType = f.meetType;
    const bool byMeet = since || !meetType.trimmed().isEmpty();
    const bool window = NeedsWindowRanking(session, f);
    const int n = f.fastest ? fastestCount(f.fastestText) : 0;
    // Whether each meet passes the since date and the meet type, found once per meet.
    QHash<qint32, bool> meetPasses;
    if (byMeet)
        for (auto it = m_meets.cbegin(); it != m_meets.cend(); ++it) {
            bool pass = true;
            if (since) pass = !it->start.isNull() && it->start >= sinceText;
            if (pass && !meetType.trimmed().isEmpty())
                pass = !it->type.isNull() && it->type.compare(meetType, Qt::CaseInsensitive) == 0;
            meetPasses.insert(it.key(), pass);
        }
    ResultList list = m_all;
    list.keepOnly([&](const ResultRecord& r) {
        if (!kindListed(r.I_R)) return false;
        if (f.meet > 0 && r.Meet != f.meet) return false;
        // Results without a course still show when they carry a status code or are relays.
        if (course && QChar::toUpper(char32_t(r.Course)) != course &&
            !(r.CourseBlank && ((!r.NTNull && r.NT > 0) || r.Stroke == 6 || r.Stroke == 7)))
            return false;
        if (f.stroke > 0 && r.Stroke != f.stroke) return false;
        if (distance > 0 && r.Distance != distance) return false;
        if (byMeet && !meetPasses.value(r.Meet)) return false;
        if (f.fastest) {
            if (window) return !r.TRankNull && r.TRank != 0 && r.TRank <= n;
            return !r.RankNull && r.Rank <= n;
        }
        return true;
    });
    list.sort(f.sort, f.chronological && !f.fastest);
    return list;
}

DataStamp StampOf(db::Database& database) {
    DataStamp stamp;
    stamp.database = &database;
    std::tie(stamp.changes, stamp.version) = database.changeStamp();
    return stamp;
}

qint32 ResultList::addText(const QString& t) {
    const auto found = m_textIndex.constFind(t);
    if (found != m_textIndex.constEnd()) return found.value();
    const qint32 index = qint32(m_texts.size());
    m_texts.append(t);
    m_textIndex.insert(t, index);
    return index;
}

ResultRow ResultList::row(int i) const {
    const ResultRecord& r = record(i);
    ResultRow row;
    row.Result = r.Result;
    row.Athlete = r.Athlete;
    row.Meet = r.Meet;
    row.MtEvent = r.MtEvent;
    row.I_R = code(r.I_R);
    row.Score = r.Score;
    row.F_P = code(r.F_P);
    row.Split = r.Split;
    row.Ex = code(r.Ex);
    row.NT = r.NT;
    row.Age = r.Age;
    row.Distance = r.Distance;
    row.Stroke = r.Stroke;
    row.Place = r.Place;
    row.Rank = r.Rank;
    row.Course = code(r.Course);
    row.MtEv = r.MtEv;
    row.MtEvX = text(r.MtEvX);
    row.Lo_Hi = r.Lo_Hi;
    row.Start = r.Start;
    row.MName = text(r.MName);
    row.Sex = code(r.Sex);
    row.Comment = text(r.Comment);
    row.EventStroke = r.EventStroke;
    row.EventDistance = r.EventDistance;
    row.NTNull = r.NTNull;
    return row;
}

void ResultList::sort(ResultSort sort, bool newestFirst) {
    // Meet names ranked once among themselves, without case: each record then carries its name's rank.
    std::vector<qint32> nameRank;
    if (sort == ResultSort::MeetName) {
        std::vector<qint32> names(m_texts.size());
        for (qint32 i = 0; i < qint32(names.size()); ++i) names[size_t(i)] = i;
        std::sort(names.begin(), names.end(), [this](qint32 a, qint32 b) {
            const int c = m_texts.at(a).compare(m_texts.at(b), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        nameRank.assign(m_texts.size(), 0);
        qint32 rank = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0 && m_texts.at(names[i]).compare(m_texts.at(names[i - 1]), Qt::CaseInsensitive) != 0) ++rank;
            nameRank[size_t(names[i])] = rank;
        }
    }
    // An empty meet name sorts before the others.
    const auto nameKey = [&](qint32 name) { return name < 0 ? qint32(-1) : nameRank[size_t(name)]; };
    const size_t n = m_order.size();
    if (n < 2) return;
    // The records are gone through in the order they are stored (a list sorted before would send the
    // reads all over them), each with its position in the list; -1 for a record left out.
    std::vector<qint32> position(size_t(m_stored), -1);
    for (size_t i = 0; i < n; ++i) position[size_t(m_order[i])] = qint32(i);
    const auto forEach = [&](auto&& visit) {
        for (qint32 at = 0; at < m_stored; ++at)
            if (position[size_t(at)] >= 0) visit(stored(at), position[size_t(at)]);
    };
    // An empty status code sorts first, an empty date first (last where `newest` turns the order
    // round): their keys lie just beyond the list's codes and days, so that a key spans no more than
    // the values of the list do.
    qint32 lowestStatus = std::numeric_limits<qint32>::max();
    qint32 firstDay = std::numeric_limits<qint32>::max();
    forEach([&](const ResultRecord& r, qint32) {
        if (!r.NTNull) lowestStatus = std::min(lowestStatus, r.NT);
        if (r.Start.isValid()) firstDay = std::min(firstDay, dayOf(r.Start));
    });
    const qint32 emptyStatus = lowestStatus > std::numeric_limits<qint32>::min() ? lowestStatus - 1 : lowestStatus;
    const auto statusKey = [&](const ResultRecord& r) { return r.NTNull ? emptyStatus : r.NT; };
    const auto dateKey = [&](const QDate& d, bool newest) {
        if (!d.isValid()) return newest ? -firstDay + 1 : firstDay - 1;
        return newest ? -dayOf(d) : dayOf(d);
    };
    const auto keyOf = [&](const ResultRecord& r) {
        std::array<qint32, 7> k{};
        switch (sort) {
        case ResultSort::EventOrder: k = {r.EventStroke, r.EventDistance, statusKey(r)}; break;
        case ResultSort::Distance: k = {r.Distance, r.Stroke, statusKey(r)}; break;
        case ResultSort::Stroke: k = {r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::StartOldest: k = {dateKey(r.Start, false), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::StartNewest: k = {dateKey(r.Start, true), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::MeetName: k = {nameKey(r.MName), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::LastEntered: k = {r.Result == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : -r.Result}; break;
        }
        k[4] = newestFirst ? dateKey(r.Start, true) : 0;
        k[5] = r.Score;
        k[6] = r.Result;
        return k;
    };
    // Each record's keys, worked out once (by its position in the list), and the span of each key over
    // the list: a key of one value takes no bits, the others as many as their span needs.
    std::vector<std::array<qint32, 7>> keys(n);
    std::array<qint32, 7> lo = keyOf(record(0)), hi = lo;
    forEach([&](const ResultRecord& r, qint32 at) {
        const std::array<qint32, 7>& k = keys[size_t(at)] = keyOf(r);
        for (size_t j = 0; j < k.size(); ++j) {
            lo[j] = std::min(lo[j], k[j]);
            hi[j] = std::max(hi[j], k[j]);
        }
    });
    std::array<int, 7> width{};
    const int atWidth = std::bit_width(quint64(n - 1));
    int total = atWidth;
    for (size_t j = 0; j < width.size(); ++j) total += width[j] = std::bit_width(quint64(qint64(hi[j]) - lo[j]));
    std::vector<qint32> order(n);
    // Usually: the keys and the position read packed into one number each, whose order is theirs,
    // sorted as plain numbers (the position last keeps equal keys in their order); 64 bits where the
    // spans fit, which compare and move at half the cost.
    const auto sortPacked = [&](auto zero) {
        using Packed = decltype(zero);
        std::vector<Packed> packed;
        packed.reserve(n);
        for (size_t at = 0; at < n; ++at) {
            const std::array<qint32, 7>& k = keys[at];
            Packed v = 0;
            for (size_t j = 0; j < k.size(); ++j)
                if (width[j] > 0) v = (v << width[j]) | Packed(quint64(qint64(k[j]) - lo[j]));
            packed.push_back((v << atWidth) | Packed(quint64(at)));
        }
        std::sort(packed.begin(), packed.end());
        const Packed mask = (Packed(1) << atWidth) - 1;
        for (size_t i = 0; i < n; ++i) order[i] = m_order[size_t(packed[i] & mask)];
    };
    if (total <= 64) {
        sortPacked(quint64(0));
    } else if (total <= 128) {
        sortPacked((unsigned __int128)(0));
    } else {
        std::vector<SortKey> sorted;
        sorted.reserve(n);
        for (size_t at = 0; at < n; ++at) sorted.push_back({keys[at], qint32(at)});
        // The position read last keeps equal keys in their order.
        std::sort(sorted.begin(), sorted.end(), [](const SortKey& a, const SortKey& b) {
            for (size_t j = 0; j < a.k.size(); ++j)
                if (a.k[j] != b.k[j]) return a.k[j] < b.k[j];
            return a.at < b.at;
        });
        for (size_t i = 0; i < n; ++i) order[i] = m_order[size_t(sorted[i].at)];
    }
    m_order.swap(order);
}

ResultList::Block& ResultList::own(size_t block) {
    std::shared_ptr<Block>& b = m_blocks[block];
    if (b.use_count() > 1) b = std::make_shared<Block>(*b);
    return *b;
}

void ResultList::append(const ResultRecord& r) {
    if (m_blocks.empty() || m_blocks.back()->size() == size_t(kBlock)) {
        m_blocks.push_back(std::make_shared<Block>());
        m_blocks.back()->reserve(size_t(kBlock));
    }
    Block& last = own(m_blocks.size() - 1);
    if (last.capacity() < size_t(kBlock)) last.reserve(size_t(kBlock));
    last.push_back(r);
    m_order.push_back(m_stored++);
}

void ResultList::keepOnly(const std::function<bool(const ResultRecord&)>& keep) {
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [&](qint32 n) { return !keep(stored(n)); }),
                  m_order.end());
}


QString RoundWord(const QString& F_P) {
    static const char* const words[][2] = {{"F", "Finals"},        {"P", "Prelims"},       {"I", "Semi-Final"},
                                           {"S", "Swimoff"},       {"T", "Time Trial"},    {"L", "Relay Leadoff"},
                                           {"Y", "Relay Split"}};
    for (const auto& w : words)
        if (F_P == QLatin1String(w[0])) return QString::fromLatin1(w[1]);
    return {};
}

QString EventLine(const EventTexts& t, const QString& F_P, const QString& sex) {
    QString line = QStringLiteral("Event: ") + t.meetEvent + QStringLiteral(" [") + t.ageGroup + QLatin1Char(' ');
    if (!sex.isEmpty()) line += sex + QLatin1Char(' ');
    return line + t.distance + QLatin1Char(' ') + t.stroke + QStringLiteral("] - Time: ") + t.time +
           QStringLiteral("  ") + RoundWord(F_P);
}

QString MeetLine(const QString& startText, const QString& meetName) {
    return startText + QStringLiteral("   Meet: ") + meetName;
}

QString DeleteResultQuestion(const EventTexts& t, const QString& I_R, const QString& startText,
                             const QString& meetName, const QString& athleteName) {
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    return QStringLiteral("Warning: This action will remove the selected result and any splits and comment associated with it.") +
           crlf + crlf + QStringLiteral("Event: ") + tab + t.distance + QLatin1Char(' ') + t.stroke +
           (I_R == QLatin1String("L") ? QStringLiteral(" Relay Lead Off") : QString()) + crlf +
           QStringLiteral("Score: ") + tab + t.time + crlf + QStringLiteral("Date: ") + tab + startText + crlf +
           QStringLiteral("Meet: ") + tab + meetName + crlf + crlf + QStringLiteral("Athlete: ") + tab + athleteName +
           crlf + crlf + QStringLiteral("Do you still want to remove this result?") + crlf;
}

bool DeleteResult(db::Database& database, const Session& session, qint32 result) {
    db::Transaction transaction(database);
    db::Statement read(database, QStringLiteral("SELECT Athlete, Stroke, Distance, Course, I_R FROM RESULT "
                                                "WHERE Result = ?"));
    read.bind(1, qint64(result));
    if (!read.next()) return false;
    const qint32 athlete = number(read, 0);
    const int stroke = number(read, 1);
    const int distance = number(read, 2);
    const QString course = text(read, 3).left(1);
    const QString kind = text(read, 4);
    read.reset();
    database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID = ?"), {result});
    database.execute(QStringLiteral("DELETE FROM tblComments WHERE ResultID = ?"), {result});
    database.execute(QStringLiteral("DELETE FROM RESULT WHERE Result = ?"), {result});
    rankRunOf(database, kind, athlete, stroke, distance, course, session.gUseLeadOff);
    transaction.commit();
    return true;
}

} // namespace kvr::results
