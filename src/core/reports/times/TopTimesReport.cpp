/*
 * Builds the top times report of one swimmer: it checks the chosen options, selects the swims with
 * SQL, fills the work tables RMEETI and RSPLITS and returns titles, option code and kept rows.
 * BuildTopTimes drives the run and the order matters: window ranks are computed before the
 * selection that filters on them, and the CONVERT index is rebuilt before the fill that refuses to
 * run without it. LoadReportTableTopTimes reads the swims into memory, works out improvements,
 * then chooses and sorts light keys and builds full rows only while writing. The option captions
 * double as data, because their first letters serve as course and round codes.
 */
#include "core/reports/times/TopTimesReport.h"

#include "core/app/Session.h"
#include "core/app/ProgressPacer.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ProofTime.h"
#include "core/reports/engine/ReportSplits.h"
#include "core/reports/engine/TopTimes.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/results/CourseConversion.h"
#include "core/results/Fastest.h"
#include "core/session/SqlClauses.h"
#include "core/session/Standards.h"
#include "platform/base/Error.h"
#include "platform/db/IndexTools.h"
#include "platform/db/Statement.h"
#include "platform/db/TableCursor.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kvr::times {

namespace {

// The columns of a swim that follow from its swimmer and from its meet.
struct SwimmerColumns {
    // These texts are copied as a block from swim to swim while the athlete key stays the same, so
    // only values that depend on the swimmer alone belong here.
    QString last, first, initial, pref, idNo, sex;
    QDate birth;
};
struct MeetColumns {
    // The same holds for these with the meet key: a value that differs between two swims of one
    // meet must not be added here.
    QString meetName, type;
    QDate start, end;
};

// One swim of the selection, read once.
struct Swim : SwimmerColumns, MeetColumns {
    QString course, iR, fP, ex;
    QString mtev; // the event number as printed
    int age = 0, place = 0;
    // Here result is the key of the RESULT row and score the time in hundredths of a second; a
    // score of 0 means the swim has no time.
    qint32 athlete = 0, result = 0, meet = 0, score = 0;
    // A value of nt other than 0 is a status code, and it takes precedence over the score when the
    // swim is sorted and listed.
    int distance = 0, stroke = 0, nt = 0, split = 0;
};

// Gives an invalid date for Null and for text that is not an ISO date. Only the first ten
// characters of a text count, so "2024-03-09 14:30:00" gives 9 March 2024.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// An invalid date becomes Null, so the date column is left empty rather than holding a false day.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Where a fill without a window's panels shows the thinning: nowhere.
class NoPanels : public basReport::FilterPanels {
public:
    void setFloodPercent(int) override {}
    void refreshWait() override {}
    void setInfoCaption(const QString&) override {}
    void refreshInfo() override {}
};

// The columns of the selection, read by position.
const char* kColumns =
    "ATHLETE.Last, ATHLETE.First, ATHLETE.Initial, ATHLETE.Pref, ATHLETE.Birth, ATHLETE.id_no,"
    " ATHLETE.Athlete, ATHLETE.Sex, MEET.MName, MEET.Start, MEET.\"End\", MEET.Type, MTEVENT.MTEV, MTEVENT.MTEVX,"
    " RESULT.Result, RESULT.Meet, RESULT.Distance, RESULT.Stroke, RESULT.Course, RESULT.I_R, RESULT.Age,"
    " RESULT.F_P, RESULT.Ex, RESULT.Place, RESULT.NT, RESULT.Score, RESULT.Split";

// The swims of a selection in blocks of a few thousand: one vector of 100,000 swims would hold its
// old and its doubled block at once as it grows (over 70 MB at the last step).
class SwimList {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Not range checked. With blocks of 4096, swim 5000 is at place 904 of block 1.
    const Swim& operator[](size_t n) const { return m_blocks[n / kBlock][n % kBlock]; }
    // Needs a list that is not empty. The last block then holds at least one swim, since a block
    // is only begun by the push that fills its first place.
    const Swim& back() const { return m_blocks.back().back(); }
    void push_back(Swim&& s) {
        if (m_size % kBlock == 0) {
            m_blocks.emplace_back();
            // The reserve keeps a block from ever reallocating. Growth of m_blocks moves only the
            // block headers, so the address of a stored swim stays valid as swims are added.
            m_blocks.back().reserve(kBlock);
        }
        m_blocks.back().push_back(std::move(s));
        ++m_size;
    }

private:
    static constexpr size_t kBlock = 4096;
    std::vector<std::vector<Swim>> m_blocks;
    size_t m_size = 0;
};

// The columns of a read as the swims keep them, each distinct value made once: the swimmer's,
// meet's and round's texts repeat from swim to swim, and a column mostly holds the same text as in
// the row before, which is then not looked up at all.
class ColumnReader {
public:
    // Keeps a reference to the statement and reads its current row, so the statement must outlive
    // the reader.
    explicit ColumnReader(const db::Statement& st) : m_st(st) {}

    // Looks in three stages: the column's value in the row before, then the map by raw UTF-8
    // bytes, then the set of texts. Bytes seen before are thus not decoded again, and equal texts
    // share one QString buffer.
    QString text(int c) {
        using Type = db::Statement::Type;
        const Type type = m_st.type(c);
        if (type != Type::Text && type != Type::Null) return intern(m_st.value(c).toString());
        const QByteArrayView bytes = m_st.text(c);
        Last& last = m_last[size_t(c)];
        // The test on value is needed for the first row: an empty column would otherwise match the
        // still empty bytes and dereference a null pointer.
        if (last.value && QByteArrayView(last.bytes) == bytes) return *last.value;
        m_key.clear();
        append(bytes);
        auto it = m_utf8.find(m_key);
        if (it == m_utf8.end()) it = m_utf8.emplace(m_key, intern(QString::fromUtf8(bytes))).first;
        last.bytes = m_key;
        // A pointer into an unordered_map stays valid when the map grows, because rehashing does
        // not move its elements; a container that moves them could not be used here.
        last.value = &it->second;
        return it->second;
    }

    // A date stored as ISO text ("2024-03-09", a time may follow) is read from its bytes; any other
    // value as dateOf reads it.
    QDate date(int c) {
        if (m_st.type(c) == db::Statement::Type::Text) {
            const QByteArrayView t = m_st.text(c);
            const auto digits = [&](qsizetype from, qsizetype n, int* value) {
                *value = 0;
                for (qsizetype i = from; i < from + n; ++i) {
                    if (t[i] < '0' || t[i] > '9') return false;
                    *value = *value * 10 + (t[i] - '0');
                }
                return true;
            };
            int y = 0, m = 0, d = 0;
            // The length is tested first because the digit checks index the bytes directly. Text
            // of another shape falls through to dateOf, while an impossible day such as 2024-02-30
            // gives an invalid QDate.
            if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && digits(0, 4, &y) && digits(5, 2, &m) &&
                digits(8, 2, &d))
                return y > 0 ? QDate(y, m, d) : QDate();
        }
        return dateOf(m_st.value(c));
    }

    // A whole number stored as such is read without a QVariant.
    int number(int c) const {
        return m_st.type(c) == db::Statement::Type::Integer ? int(m_st.integer(c)) : m_st.value(c).toInt();
    }

    // The event number of the two columns as printed, worked out once for each pair of values.
    QString eventNumber(int number, int letter) {
        using Type = db::Statement::Type;
        // Only an integer or Null number with a text or Null letter can be put into the byte key;
        // other types are formatted directly for each row.
        const Type numberType = m_st.type(number), letterType = m_st.type(letter);
        if ((numberType != Type::Integer && numberType != Type::Null) ||
            (letterType != Type::Text && letterType != Type::Null))
            return intern(eventNumberText(m_st.value(number), m_st.value(letter)));
        // The key is a type mark and eight number bytes, then a mark and the letter. The fixed
        // width and the marks keep pairs apart: Null differs from 0, and a Null letter from an
        // empty one.
        m_key.assign(1, numberType == Type::Null ? 'N' : 'I');
        if (numberType == Type::Integer) {
            const qint64 n = m_st.integer(number);
            m_key.append(reinterpret_cast<const char*>(&n), sizeof(n));
        }
        m_key.push_back(letterType == Type::Null ? 'N' : 'T');
        append(m_st.text(letter));
        auto it = m_events.find(m_key);
        if (it == m_events.end())
            it = m_events.emplace(m_key, intern(eventNumberText(m_st.value(number), m_st.value(letter)))).first;
        return it->second;
    }

private:
    void append(QByteArrayView bytes) {
        if (!bytes.isEmpty()) m_key.append(bytes.data(), size_t(bytes.size()));
    }
    // Returns the stored copy, which shares its buffer with every earlier QString handed out for
    // the same text.
    QString intern(const QString& value) {
        const auto it = m_texts.constFind(value);
        return it != m_texts.constEnd() ? *it : *m_texts.insert(value);
    }
    struct Last {
        std::string bytes;
        const QString* value = nullptr;
    };
    const db::Statement& m_st;
    QSet<QString> m_texts;
    std::unordered_map<std::string, QString> m_utf8, m_events; // by the column's bytes
    // Indexed by column position, so a selection read through text() may not have 32 columns or
    // more; kColumns has 27, numbered 0 to 26.
    std::array<Last, 32> m_last;
    std::string m_key;
};

// The column numbers below are positions in kColumns, so a column added or moved there must be
// renumbered here.
SwimList readSwims(db::Database& user, const Query& q) {
    SwimList swims;
    db::Statement st(user, q.sql);
    st.bindAll(q.params);
    ColumnReader read(st);
    while (st.next()) {
        Swim s;
        // The swimmer's and the meet's columns follow from their keys: the same key as the swim
        // before, the same values.
        const Swim* before = swims.empty() ? nullptr : &swims.back();
        s.athlete = qint32(st.integer(6));
        if (before && before->athlete == s.athlete) {
            // Assigns only the SwimmerColumns part of the swim before; the meet, the result and
            // the other fields of s are not touched.
            static_cast<SwimmerColumns&>(s) = *before;
        } else {
            s.last = read.text(0);
            s.first = read.text(1);
            s.initial = read.text(2);
            s.pref = read.text(3);
            s.birth = read.date(4);
            s.idNo = read.text(5);
            s.sex = read.text(7);
        }
        s.meet = qint32(st.integer(15));
        if (before && before->meet == s.meet) {
            static_cast<MeetColumns&>(s) = *before;
        } else {
            s.meetName = read.text(8);
            s.start = read.date(9);
            s.end = read.date(10);
            s.type = read.text(11);
        }
        s.mtev = read.eventNumber(12, 13);
        s.result = qint32(st.integer(14));
        s.distance = int(st.integer(16));
        s.stroke = int(st.integer(17));
        // Trimmed because the course is later compared with a one-letter target: "Y " would
        // otherwise count as a foreign course and be converted.
        s.course = read.text(18).trimmed();
        s.iR = read.text(19);
        s.age = read.number(20);
        s.fP = read.text(21);
        s.ex = read.text(22);
        s.place = read.number(23);
        s.nt = int(st.integer(24));
        s.score = qint32(st.integer(25));
        s.split = int(st.integer(26));
        swims.push_back(std::move(s));
    }
    return swims;
}

// Compares the stored distance, not the one a converted report lists, so a 500 and a 400 form
// separate groups here even when they are later printed as one event.
bool sameGroup(const Swim& a, const Swim& b) {
    return a.athlete == b.athlete && a.stroke == b.stroke && a.distance == b.distance;
}

// A swim that carries a time (no status code, a time other than 0).
bool timed(const Swim& s) { return s.nt == 0 && s.score != 0; }

} // namespace

// The position is the value of TopTimesOptions::Course, and the code reads the letters: the first
// is the target course, a second letter A means actual times are shown, and both together go into
// the option code. Reordering or rewording the entries changes the report itself.
QStringList CourseOptionCaptions() {
    return {QStringLiteral("YO (Show Yards Only)"),          QStringLiteral("SO (Show SC Meters Only)"),
            QStringLiteral("LO (Show LC Meters Only)"),      QStringLiteral("YY (Convert to Y, Show Y)"),
            QStringLiteral("SS (Convert to SC, Show SC)"),   QStringLiteral("LL (Convert to LC, Show LC)"),
            QStringLiteral("YA (Convert to Y, Show Actual)"), QStringLiteral("SA (Convert to SC, Show Actual)"),
            QStringLiteral("LA (Convert to LC, Show Actual)")};
}

// Indexed by TopTimesOptions::Prelim. The first letters of entries 1 and 2, F and P, are what
// RESULT.F_P is compared with.
QStringList RoundOptionCaptions() {
    return {QStringLiteral("All"), QStringLiteral("Finals Only"), QStringLiteral("Prelims Only")};
}

// Choices 3 to 8 come in two runs of three targets. For 7, k is (7 - 3) % 3 = 1 and 7 is above 5,
// giving "Convert To: SC  Print: Actual"; 3 gives "Convert To: Yards  Print: Yards". Outside 0 to
// 8 the caption is empty.
QString GetCourseCaption(int i) {
    switch (i) {
    case 0: return QStringLiteral("Show Yards Only");
    case 1: return QStringLiteral("Show Short Course Only");
    case 2: return QStringLiteral("Show Long Course Only");
    default: break;
    }
    if (i < 3 || i > 8) return {};
    static const char* targets[] = {"Yards  ", "SC  ", "LC  "};
    static const char* shown[] = {"Yards", "SC", "LC"};
    const int k = (i - 3) % 3;
    return QStringLiteral("Convert To: ") + QString::fromLatin1(targets[k]) + QStringLiteral("Print: ") +
           (i <= 5 ? QString::fromLatin1(shown[k]) : QStringLiteral("Actual"));
}

// Empty for "All" and for values outside the list, so the list is never indexed beyond its end.
static QString roundLetter(const TopTimesOptions& o) {
    return o.Prelim > 0 && o.Prelim < 3 ? RoundOptionCaptions().at(o.Prelim).left(1) : QString();
}

// Also gives a letter for choices 0 to 2, where nothing is converted; the search for an earlier
// best uses it as the course to look in.
static QString targetCourse(const TopTimesOptions& o) {
    return o.Course >= 0 && o.Course <= 8 ? CourseOptionCaptions().at(o.Course).left(1) : QString();
}

// Each of these options narrows the swims that compete for a place, so the stored RESULT.Rank no
// longer fits and the ranks in TRank are used. BuildTopTimes and GetTopTimes both ask here, so the
// ranks computed and the ranks filtered on stay in step.
bool usesWindowRank(const TopTimesOptions& o) {
    return o.chkSince || o.chkUntil || !o.MeetType.trimmed().isEmpty() || o.Prelim > 0;
}

results::WindowRankSettings windowRankSettings(const Session& session, const TopTimesOptions& o) {
    results::WindowRankSettings w;
    w.noDate = session.gNoDate;
    // A limit that is off or has no valid date is passed as gNoDate, the same value given in
    // noDate, so that it can be recognised as no limit.
    w.since = o.chkSince && o.SinceDate.isValid() ? o.SinceDate : session.gNoDate;
    w.until = o.chkUntil && o.UntilDate.isValid() ? o.UntilDate : session.gNoDate;
    w.meetType = o.MeetType.trimmed();
    w.round = roundLetter(o);
    w.athlete = 0;
    w.useLeadOff = session.gUseLeadOff;
    return w;
}

Query GetTopTimes(const Session& session, const TopTimesOptions& o) {
    Query q;
    QString a = sessions::ResultJoinSQL(QString::fromLatin1(kColumns));
    // The swimmer's key is the first parameter and must stay ahead of those for the conditions
    // appended below.
    q.params << o.swimmer.key;
    // The bracket opened here is closed two lines down, after the optional goal rows, so that the
    // ORs stay inside the AND chain.
    a += session.gUseLeadOff ? QStringLiteral(" AND (RESULT.I_R='I' OR RESULT.I_R='L'")
                             : QStringLiteral(" AND (RESULT.I_R='I'");
    a += o.chkGoals ? QStringLiteral(" OR RESULT.I_R='G')") : QStringLiteral(")");
    const bool oneMeet = o.meet > 0;
    const bool convert = o.Course > 2;
    // Conditions are gathered in two strings with a parameter list each. The statement is a
    // followed by b, so bParams is appended after q.params at the end; a condition added to one
    // string with its value in the other list would shift every later binding.
    db::Params bParams;
    QString b;
    if (oneMeet) {
        b += QStringLiteral(" AND RESULT.Meet=?");
        bParams << o.meet;
    }
    // Converting reports read all courses, as swims of other courses are converted later. Choices
    // 0 to 2 become filter numbers 1 to 3.
    if (!convert && !oneMeet) b += sessions::CourseFilterSQL(o.Course + 1);
    if (o.Stroke > 0) {
        b += QStringLiteral(" AND RESULT.Stroke=?");
        bParams << o.Stroke;
    }
    if (o.Distance > 0) {
        b += QStringLiteral(" AND RESULT.Distance=?");
        bParams << distanceOfFilter(o.Distance);
    }
    if (o.Prelim > 0) {
        b += QStringLiteral(" AND RESULT.F_P=?");
        bParams << roundLetter(o);
    }
    // A report of one meet ignores the dates, the meet type and the number of top times, and lists
    // the swimmer's swims there.
    if (!oneMeet) {
        if (o.chkSince && o.SinceDate.isValid()) {
            a += QStringLiteral(" AND MEET.Start>=?");
            q.params << o.SinceDate;
        }
        if (o.chkUntil && o.UntilDate.isValid()) {
            a += QStringLiteral(" AND MEET.Start<=?");
            q.params << o.UntilDate;
        }
        if (!o.MeetType.trimmed().isEmpty()) {
            a += QStringLiteral(" AND MEET.Type=?");
            q.params << o.MeetType.trimmed();
        }
        // A rank of 0 is excluded explicitly, since it would pass the test for "at most N".
        // Converting reports are cut here by rank and once more after conversion, when swims of
        // several courses compete in one event.
        if (o.TopN >= 1) {
            a += usesWindowRank(o) ? QStringLiteral(" AND RESULT.TRank<>0 AND RESULT.TRank<=?")
                                   : QStringLiteral(" AND RESULT.Rank<>0 AND RESULT.Rank<=?");
            q.params << o.TopN;
        }
    }
    QString order = QStringLiteral(" ORDER BY ATHLETE.Last, ATHLETE.First, RESULT.Stroke, RESULT.Distance, "
                                   "COALESCE(RESULT.NT, 0)");
    // Status-coded swims come after the others of an event through the NT term. The descending
    // date matters beyond printing: the improvement pass walks each event backwards to go from the
    // oldest swim to the newest.
    if (o.chkChronological) order += QStringLiteral(", MEET.Start DESC, RESULT.Score");
    else if (o.SortBy < 1) order += QStringLiteral(", RESULT.Score");
    q.sql = a + b + order;
    q.params += bParams;
    return q;
}

TopTimesTitles GetTTReportTitles(const TopTimesOptions& o) {
    TopTimesTitles t;
    t.reportFile = o.meet > 0 ? QStringLiteral("KVRTTName1Meet.rpt") : QStringLiteral("KVRTTName.rpt");
    t.reportTitle = QStringLiteral("Individual Top Times Report");
    t.titleLine = QStringLiteral("Top Times for ") + o.swimmer.name;
    if (o.SortBy == 1 && o.swimmer.age != 0)
        t.titleLine += QStringLiteral(" Age: ") + QString::number(o.swimmer.age);
    // In this mode the since date is the reference for the improvement, so it goes into the title
    // line and is left out of the date line even when chkSince is set.
    const bool seasonalBest = o.chkChronological && o.optImprove == 2;
    if (seasonalBest && o.SinceDate.isValid())
        t.titleLine += QStringLiteral(" (Improvement Since: ") + mediumDate(o.SinceDate) + QLatin1Char(')');
    if (o.chkSince && o.SinceDate.isValid() && !seasonalBest)
        t.dateLine += QStringLiteral("Times since: ") + mediumDate(o.SinceDate) + QStringLiteral("     ");
    if (o.chkUntil && o.UntilDate.isValid())
        t.dateLine += QStringLiteral("Times until: ") + mediumDate(o.UntilDate);
    return t;
}

// With topN 3, course 0 and round 1 the line reads "Number of Top Times: 3  Show Yards Only
// [Finals Only] ". A topN of 1 prints no number, 0 and 9999 both print "All", and the result is
// cut to 78 characters.
QString GetMiscLine(const TopTimesOptions& o, int topN) {
    QString line;
    if (topN != 1)
        line = QStringLiteral("Number of Top Times: ") +
               (topN == 0 || topN == 9999 ? QStringLiteral("All   ") : QString::number(topN) + QStringLiteral("  "));
    line += GetCourseCaption(o.Course) + QStringLiteral("   ");
    if (o.Prelim > 0 && o.Prelim < 3) line += QLatin1Char('[') + RoundOptionCaptions().at(o.Prelim) + QStringLiteral("] ");
    if (!o.MeetType.trimmed().isEmpty()) line += o.MeetType;
    return line.left(78);
}

// The suffix is the two letters of the course choice, such as "YY" for 3. For one meet the number
// of top times is passed as 0, since the selection does not apply it there.
QString TopTimesOptionCode(const Session& session, const TopTimesOptions& o) {
    const QString suffix = o.Course >= 0 && o.Course <= 8 ? CourseOptionCaptions().at(o.Course).left(2) : QString();
    return basReport::BuildReportOptionCode(session, false, o.meet > 0, o.chkChronological, o.meet > 0 ? 0 : o.TopN, suffix);
}

// Drops the CONVERT index and creates it anew, because its fields depend on the report: a
// chronological one puts MEETSTART ahead of the time. The loop runs over a copy of the table
// definition, so deleting does not disturb it.
void AddIndexToReportTable(db::Database& reports, bool chronological) {
    const db::TableDef def = reports.tableDef(QStringLiteral("RMEETI"));
    for (const db::IndexDef& i : def.indexes)
        if (i.name.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0)
            db::deleteIndex(reports, QStringLiteral("RMEETI"), i.name);
    db::IndexDef index;
    index.name = QStringLiteral("CONVERT");
    index.fields << db::IndexField{QStringLiteral("INTSTROKE"), false} << db::IndexField{QStringLiteral("INTDIST"), false};
    if (chronological) index.fields << db::IndexField{QStringLiteral("MEETSTART"), true};
    index.fields << db::IndexField{QStringLiteral("CONVT"), false};
    reports.createIndex(QStringLiteral("RMEETI"), index);
}

// Pairs the long events of yards and metres by the target course. For "Y" an 800 becomes 1000 and
// a 1500 becomes 1650; for the metre courses the reverse. A 400 becomes 500 only with stroke 1, so
// a 400 of another stroke stays a 400. Other distances pass unchanged.
int RenameLongEvent(int distance, int stroke, const QString& course) {
    if (course == QLatin1String("Y")) {
        if (distance == 400 && stroke == 1) return 500;
        if (distance == 800) return 1000;
        if (distance == 1500) return 1650;
        return distance;
    }
    if (distance == 500) return 400;
    if (distance == 1000) return 800;
    if (distance == 1650) return 1500;
    return distance;
}

FillResult LoadReportTableTopTimes(db::Database& user, db::Database& reports, Session& session,
                                   const TopTimesOptions& o, const Query& selection, const FillProgress& progress,
                                   int* rowsWritten, RmeetiRows* kept) {
    // Zeroed first, so a missing index or a cancelled fill leaves the caller with 0 rows.
    if (rowsWritten) *rowsWritten = 0;
    bool hasIndex = false;
    for (const db::IndexDef& i : reports.tableDef(QStringLiteral("RMEETI")).indexes)
        hasIndex = hasIndex || i.name.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0;
    if (!hasIndex) return FillResult::IndexMissing;

    // Must stay unchanged to the end of the function: the keys hold positions in it and the name
    // cache points into it.
    const SwimList swims = readSwims(user, selection);
    const QString toCourse = targetCourse(o);
    const bool convert = o.Course > 2;
    const bool showActual = convert && CourseOptionCaptions().at(o.Course).mid(1, 1) == QLatin1String("A");
    // Improvement needs the date order of the chronological selection; in any other order the
    // backward walk below would not run from old to new.
    const bool improving = o.chkChronological && o.optImprove >= 0 && o.optImprove <= 2;
    const bool bestBefore = o.chkImprove;
    const bool eachMeet = o.optImprove == 0;
    const bool standards = o.chkStandards && !o.standard.table.isEmpty();

    QHash<qint32, QString> comments;
    if (o.chkComments) {
        db::Statement c(user, QStringLiteral("SELECT tblComments.RESULTID, tblComments.Comment FROM tblComments"
                                             " INNER JOIN RESULT ON RESULT.Result = tblComments.RESULTID"
                                             " WHERE RESULT.Athlete = ?"));
        c.bind(1, qint64(o.swimmer.key));
        while (c.next()) comments.insert(qint32(c.integer(0)), c.value(1).toString());
    }

    // The improvement of each timed swim, by its place in the selection.
    std::vector<QVariant> improvement(swims.size());
    if (improving) {
        const auto timeOf = [&](const Swim& s) -> qint64 {
            if (!convert || s.course.isEmpty() || s.course == toCourse) return s.score;
            return results::ConvertTime(session.gConvert, s.distance, s.score, s.stroke, s.course, toCourse);
        };
        // Each pass takes one run of neighbouring swims of the same event. This relies on the
        // selection being ordered by stroke and distance.
        for (size_t first = 0; first < swims.size();) {
            size_t end = first;
            while (end < swims.size() && sameGroup(swims[first], swims[end])) ++end;
            // The group's timed swims, oldest first.
            std::vector<size_t> order;
            // Walks down from end - 1 to first without the unsigned index passing below zero.
            // Among swims of the same date the slower comes first, as the selection lists the
            // faster first.
            for (size_t i = end; i-- > first;)
                if (timed(swims[i])) order.push_back(i);
            if (!order.empty()) {
                const Swim& s = swims[first];
                qint64 baseline = 0;
                // With bestBefore the baseline is a best time looked up up to SinceDate and stays
                // fixed for the group. If it is 0, every improvement of the group stays 0.
                if (bestBefore) {
                    if (convert)
                        baseline = results::GetBest(session, s.athlete, s.distance, s.stroke, toCourse, true,
                                                    session.gNoDate, o.SinceDate, o.MeetType.trimmed())
                                       .converted;
                    else
                        baseline = results::GetFastestByCourseSQL(session, s.athlete, s.distance, s.stroke, toCourse,
                                                                  session.gNoDate, o.SinceDate, o.MeetType.trimmed())
                                       .Score;
                } else {
                    baseline = timeOf(swims[order.front()]);
                }
                // Negative values are faster. Times 6000, 5900, 5950 from oldest to newest give 0,
                // -1.00 and +0.50 when the baseline moves to the swim before, but 0, -1.00 and
                // -0.50 when optImprove is 0 and it stays at the oldest swim.
                for (size_t k = 0; k < order.size(); ++k) {
                    const qint64 t = timeOf(swims[order[k]]);
                    float value = 0.0f;
                    if ((bestBefore || k > 0) && t > 0 && baseline > 0) value = float(t - baseline) / 100.0f;
                    improvement[order[k]] = value;
                    if (!bestBefore && !eachMeet && k > 0) baseline = t;
                }
            }
            first = end;
        }
    }

    // The converted time a kept swim is listed with (CONVT); none for a swim without a time.
    const auto listedTime = [&](const Swim& s) -> std::optional<qint64> {
        // Status-coded swims sort behind every time below 999999. A swim without time or code has
        // no value at all and sorts behind those too.
        if (s.nt != 0) return 999999;
        if (s.score == 0) return std::nullopt;
        // Distances that are no multiple of 25 keep their score: the diving code 9991 leaves 16.
        // The same test stands in buildRow and must stay identical, or CONVT would differ from the
        // time the rows were chosen and sorted by.
        if (convert && s.course != toCourse && !s.course.isEmpty() && s.distance % 25 == 0)
            return results::ConvertTime(session.gConvert, s.distance, s.score, s.stroke, s.course, toCourse);
        return s.score;
    };
    // The distance a swim is listed under: converted times of the long events share one event.
    const auto listedDistance = [&](const Swim& s) {
        return convert ? RenameLongEvent(s.distance, s.stroke, toCourse) : s.distance;
    };

    // The name columns of the swimmer of the row before, kept while the swimmer stays the same.
    const Swim* named = nullptr;
    RmeetiRow names;
    const std::array<Col, 4> nameColumns = {Col::LAST, Col::FIRST, Col::INITIAL, Col::NAME};

    // The row of the n-th swim of the selection.
    const auto buildRow = [&](size_t n) {
        const Swim& s = swims[n];
        RmeetiRow row;
        // Compares the texts rather than the athlete key, since the four texts are all that the
        // name columns depend on.
        if (!named || named->last != s.last || named->first != s.first || named->initial != s.initial ||
            named->pref != s.pref) {
            setNames(names, session, s.last, s.first, s.initial, s.pref);
            named = &s;
        }
        for (const Col c : nameColumns) row[c] = names[c];
        row[Col::ATHLETE] = s.athlete;
        row[Col::BIRTH] = dateValue(s.birth);
        row[Col::SEX] = s.sex;
        row[Col::ID_NO] = s.idNo;
        // Goal rows print "GOAL" for the meet and carry no start date. Their sort key leaves the
        // date out in the same way.
        const bool goal = s.fP == QLatin1String("G");
        row[Col::MEET] = goal ? QStringLiteral("GOAL") : s.meetName;
        row[Col::MEETSTART] = goal ? QVariant() : dateValue(s.start);
        row[Col::MEETEND] = dateValue(s.end);
        row[Col::MEETTYPE] = s.type;
        row[Col::DISTANCE] = basUtil::DistanceText(s.distance);
        row[Col::INTDIST] = s.distance;
        row[Col::STROKE] = basUtil::StrokeText(s.stroke, QStringLiteral("I"));
        row[Col::INTSTROKE] = s.stroke;
        row[Col::I_R] = s.iR;
        row[Col::MEETID] = s.meet;
        row[Col::COURSE] = s.course;
        row[Col::EX] = s.ex;
        if (o.chkComments && comments.contains(s.result)) row[Col::COMMENT] = comments.value(s.result);
        // With SortBy 1 every row gets age 0 and thereby 9999 in LO_HI, so the swims are not
        // divided by age group.
        const int age = o.SortBy == 1 ? 0 : s.age;
        row[Col::AGE] = age;
        int band = 0;
        row[Col::LO_HI] = age == 0 ? 9999 : basUtil::MastersAgeGroup(age, QString(), band);
        row[Col::SORTORDER] = 0;
        row[Col::PLACE] = s.place;

        if (s.nt != 0) {
            // A coded swim that still has a time prints the time with the code beside it in MISC;
            // without a time the code takes the place of the time and the course is blanked.
            if (s.score > 0) {
                row[Col::SCORE] = basUtil::ScoreToTime(s.score, true);
                row[Col::MISC] = basUtil::NTCodeText(s.nt);
            } else {
                row[Col::SCORE] = basUtil::NTCodeText(s.nt);
                row[Col::COURSE] = QString();
            }
            row[Col::CONVT] = 999999;
        } else if (s.score == 0) {
            // Reached only when chkNT is set, because swims with neither time nor code are
            // otherwise left out of the keys.
            row[Col::IMPROV] = 0.0f;
        } else {
            const qint32 rowTime = s.score;
            if (improving && !improvement[n].isNull()) row[Col::IMPROV] = improvement[n];
            row[Col::SCORE] = s.ex.trimmed().isEmpty() ? basUtil::ScoreToTime(rowTime, true)
                                                       : QStringLiteral("x") + basUtil::ScoreToTime(rowTime, false);
            if (standards) {
                // The standard is looked up with the time, distance and course actually swum, not
                // the converted ones. With SortBy 1 the swimmer's age from the options is used, as
                // the row's age is 0 there; an unknown age counts as 99.
                const int stdAge = o.SortBy == 1 ? o.swimmer.age : (age == 0 ? 99 : age);
                int level = 0;
                row[Col::MISC] = sessions::GetStandard(o.standard, level, rowTime, s.sex, s.distance, s.stroke, stdAge,
                                                       s.course, false);
            }
            if (convert && s.course != toCourse && !s.course.isEmpty() && s.distance % 25 == 0) {
                const qint32 c =
                    results::ConvertTime(session.gConvert, s.distance, s.score, s.stroke, s.course, toCourse);
                // CONVT holds the converted time even when the actual one is printed, so both
                // kinds of converting report sort alike.
                row[Col::CONVT] = c;
                if (!showActual) {
                    row[Col::SCORE] = basUtil::ScoreToTime(c, true);
                    row[Col::COURSE] = toCourse;
                } else {
                    row[Col::SCORE] = basUtil::ScoreToTime(s.score, true);
                }
            } else {
                row[Col::CONVT] = rowTime;
            }
        }
        row[Col::F_P] = s.fP;
        // SPLIT receives the key of the RESULT row, not the column RESULT.Split. It is the same
        // key the splits are added under below.
        row[Col::SPLIT] = s.result;
        row[Col::MTEV] = s.mtev;
        const int d = listedDistance(s);
        // Overwrites the distance set above when the event is listed under its counterpart: a 500
        // in a long course report becomes 400 in both the number and the text.
        if (d != s.distance) {
            row[Col::INTDIST] = d;
            row[Col::DISTANCE] = QString::number(d);
        }
        return row;
    };

    // The kept swims' keys, worked out once: the rows are chosen and sorted on them and built one
    // at a time as they are written, so the table is never held in memory as rows.
    struct Key {
        qint64 stroke, distance, athlete;
        std::optional<qint64> time;
        QDate start;
        QString sex;
        size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(swims.size());
    const size_t total = swims.size();
    ProgressPacer pacer;
    for (size_t n = 0; n < total; ++n) {
        const Swim& s = swims[n];
        if (timed(s) || o.chkNT) {
            const bool goal = s.fP == QLatin1String("G");
            // Sex is put in capitals so that "f" and "F" sort together; the row itself keeps the
            // stored spelling.
            keys.push_back({s.stroke, listedDistance(s), s.athlete, listedTime(s), goal ? QDate() : s.start,
                            s.sex.toUpper(), n});
        }
        // The bar and the cancel button are served a few times a second, and once at the end.
        if (!pacer.due() && n + 1 != total) continue;
        if (progress.progress) progress.progress(int((n + 1) * 100 / total));
        // Cancelling returns before the transaction begins, so the report tables keep what they
        // held.
        if (progress.cancelled && progress.cancelled()) return FillResult::Cancelled;
    }

    // Converted reports keep the N fastest per event of a swimmer (ties with the last stay), in
    // selection order.
    if (convert) {
        const auto event = [&](size_t i) { return std::tie(keys[i].stroke, keys[i].distance, keys[i].athlete); };
        const auto convt = [&](size_t i) {
            const auto& t = keys[i].time;
            // A missing, zero or negative time counts as the slowest possible and so cannot take a
            // place among the fastest.
            return !t || *t <= 0 ? std::numeric_limits<qint64>::max() : *t;
        };
        std::vector<size_t> idx(keys.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        // Sorts positions instead of keys, so the keys stay in selection order. Equal times go by
        // the earlier date, and an invalid date, as goals have, comes before any valid one.
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            if (event(a) != event(b)) return event(a) < event(b);
            if (convt(a) != convt(b)) return convt(a) < convt(b);
            return keys[a].start < keys[b].start;
        });
        std::vector<bool> drop(keys.size(), false);
        basReport::ThinningWalk walk;
        walk.count = qsizetype(idx.size());
        walk.sameGroup = [&](qsizetype a, qsizetype b) { return event(idx[size_t(a)]) == event(idx[size_t(b)]); };
        walk.time = [&](qsizetype i) {
            const qint64 t = convt(idx[size_t(i)]);
            // The placeholder for no time is turned back into 0 before the walk sees it.
            return t == std::numeric_limits<qint64>::max() ? 0 : t;
        };
        // The walk counts in sorted order, so its number is translated through idx to the key that
        // is to go.
        walk.drop = [&](qsizetype i) { drop[idx[size_t(i)]] = true; };
        NoPanels none;
        // A copy, because the options are const and the call takes a variable.
        int n = o.TopN;
        basReport::KeepFastestTimes(progress.filter ? *progress.filter : none, walk, false, n);
        size_t kept = 0;
        // Moves the surviving keys forward over the dropped ones, which keeps their order.
        for (size_t i = 0; i < keys.size(); ++i)
            if (!drop[i]) keys[kept++] = std::move(keys[i]);
        keys.resize(kept);
    }

    // The printed order is the table's: by stroke, distance, sex and time unless chronological.
    if (!o.chkChronological) {
        const auto convt = [](const Key& k) { return k.time ? *k.time : std::numeric_limits<qint64>::max(); };
        // Stable, so rows equal in all four values stay in selection order. Keys without a time go
        // last within their sex.
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
            if (a.stroke != b.stroke) return a.stroke < b.stroke;
            if (a.distance != b.distance) return a.distance < b.distance;
            if (a.sex != b.sex) return a.sex < b.sex;
            return convt(a) < convt(b);
        });
    }

    // Emptying and refilling share one transaction. The deletion is also needed when the rows are
    // to be written later, since writeTable expects to find RMEETI empty.
    db::Transaction tx(reports);
    reports.execute(QStringLiteral("DELETE FROM RMEETI"));
    reports.execute(QStringLiteral("DELETE FROM RSPLITS"));
    {
        RmeetiWriter writer(reports, kept);
        for (const Key& k : keys) writer.add(buildRow(k.at));
        writer.finish();
    }
    if (o.Splits > 0) {
        db::TableCursor splits = reports.openTable(QStringLiteral("RSPLITS"));
        for (const Key& k : keys) {
            const Swim& s = swims[k.at];
            // Splits are added for the swim as it was swum, with its own course and distance, even
            // where its row shows converted ones. They are written now, also when the RMEETI rows
            // wait.
            basReport::AddSplitsToReport(session, splits, s.result, s.split, s.course, s.stroke, s.distance, o.Splits);
        }
    }
    tx.commit();
    if (rowsWritten) *rowsWritten = int(keys.size());
    return FillResult::Done;
}

TopTimesBuild BuildTopTimes(db::Database& user, db::Database& reports, Session& session,
                            const TopTimesOptions& o, const FillProgress& progress, bool tableLater) {
    TopTimesBuild b;
    // The option checks come before any database work, so a refused report leaves the ranks and
    // the report tables unchanged.
    if (o.Course < 0 || o.Course > 8) {
        b.status = TopTimesBuild::NoCourse;
        b.message = QStringLiteral("Please select a course.\r\rHELP:  From the opening form, click on Set-up then "
                                   "Favorite-Filters\r     to establish a default Course.");
        return b;
    }
    if (o.chkSince && !o.SinceDate.isValid()) {
        b.status = TopTimesBuild::NoSinceDate;
        b.message = QStringLiteral("Please select a Since Date.");
        return b;
    }
    if (o.chkUntil && !o.UntilDate.isValid()) {
        b.status = TopTimesBuild::NoUntilDate;
        b.message = QStringLiteral("Please select an Until Date.");
        return b;
    }
    b.titles = GetTTReportTitles(o);
    // Must precede the fill, which runs the selection that filters on TRank. For one meet no ranks
    // are needed, as that selection does not filter on them.
    if (usesWindowRank(o) && o.meet == 0) results::AddTRank(user, windowRankSettings(session, o));
    const Query q = GetTopTimes(session, o);
    AddIndexToReportTable(reports, o.chkChronological);
    int written = 0;
    auto kept = std::make_shared<RmeetiRows>();
    // Set before the fill, because the writer decides by it whether the rows go into the table or
    // are only kept.
    kept->setTableLater(tableLater);
    const FillResult r = LoadReportTableTopTimes(user, reports, session, o, q, progress, &written, kept.get());
    if (r == FillResult::IndexMissing) {
        b.status = TopTimesBuild::FillFailed;
        b.message = QStringLiteral("There is a problem with this record file.  Export it and re-import.");
        b.followUp = QStringLiteral("No results to report.");
        return b;
    }
    if (r == FillResult::Cancelled) {
        b.status = TopTimesBuild::FillFailed;
        b.message = QStringLiteral("No results to report.");
        return b;
    }
    // By now the fill has committed, so an empty result leaves RMEETI and RSPLITS empty.
    if (written == 0) {
        b.status = TopTimesBuild::NoResults;
        b.message = QStringLiteral("No Results to Report.");
        return b;
    }
    // This number is only for the printed line. One meet gives 0 and a converting report without a
    // limit gives 9999, and GetMiscLine prints "All" for both.
    const int topN = o.meet > 0 ? 0 : (o.Course > 2 && o.TopN == 0 ? 9999 : o.TopN);
    b.optionCode = TopTimesOptionCode(session, o);
    b.miscLine = GetMiscLine(o, topN);
    b.rows = std::move(kept);
    return b;
}

} // namespace kvr::times
