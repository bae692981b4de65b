#include "core/results/ResultsList.h"

#include "core/app/Session.h"
#include "core/results/Ranking.h"
#include "core/results/WindowRank.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <limits>
#include <algorithm>
#include <vector>
#include <cmath>

namespace kvr::results {

namespace {

// Rows are sorted here rather than by the engine: the rows of a long list would be spilled to a
// work file by its sorter. Same order as "ORDER BY <sort>, [Start DESC,] Score". Each row's keys are
// worked out once into a small record, so a comparison reads neither the row nor its texts.
struct SortKey {
    std::array<qint64, 7> k{};
    int at = 0;
};

// An empty date sorts first; `newest` turns the order round (an empty date then last).
qint64 dateKey(const QDate& d, bool newest) {
    if (!d.isValid()) return newest ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return newest ? -d.toJulianDay() : d.toJulianDay();
}

// The status code with an empty one first.
qint64 statusKey(const ResultRow& r) { return r.NTNull ? std::numeric_limits<qint64>::min() : r.NT; }

void sortRows(QList<ResultRow>& rows, ResultSort sort, bool newestFirst) {
    // Meet names ranked once among themselves, without case: each row then carries its name's rank.
    QHash<QString, qint64> nameRank;
    if (sort == ResultSort::MeetName) {
        QStringList names;
        for (const ResultRow& r : rows)
            if (!nameRank.contains(r.MName)) {
                nameRank.insert(r.MName, 0);
                names.append(r.MName);
            }
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        qint64 rank = 0;
        for (int i = 0; i < names.size(); ++i) {
            if (i > 0 && names.at(i).compare(names.at(i - 1), Qt::CaseInsensitive) != 0) ++rank;
            nameRank[names.at(i)] = rank;
        }
    }
    std::vector<SortKey> keys(rows.size());
    for (int i = 0; i < int(keys.size()); ++i) {
        const ResultRow& r = rows.at(i);
        SortKey& key = keys[i];
        key.at = i;
        auto& k = key.k;
        switch (sort) {
        case ResultSort::EventOrder: k = {r.EventStroke, r.EventDistance, statusKey(r)}; break;
        case ResultSort::Distance: k = {r.Distance, r.Stroke, statusKey(r)}; break;
        case ResultSort::Stroke: k = {r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::StartOldest: k = {dateKey(r.Start, false), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::StartNewest: k = {dateKey(r.Start, true), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::MeetName: k = {nameRank.value(r.MName), r.Stroke, r.Distance, statusKey(r)}; break;
        case ResultSort::LastEntered: k = {-qint64(r.Result)}; break;
        }
        k[4] = newestFirst ? dateKey(r.Start, true) : 0;
        k[5] = r.Score;
        k[6] = r.Result;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) { return a.k < b.k; });
    // The rows are moved once into their places.
    QList<ResultRow> sorted;
    sorted.reserve(rows.size());
    for (const SortKey& key : keys) sorted.append(std::move(rows[key.at]));
    rows = std::move(sorted);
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

const char* const kColumns =
    "RESULT.Result, RESULT.Athlete, RESULT.Meet, RESULT.MtEvent, RESULT.I_R, RESULT.Score, RESULT.F_P, "
    "RESULT.Split, RESULT.Ex, RESULT.NT, RESULT.Age, RESULT.Distance, RESULT.Stroke, RESULT.Place, "
    "RESULT.Rank, RESULT.Course, MTEVENT.MtEv, MTEVENT.MtEvX, MTEVENT.Lo_Hi, MEET.Start, MEET.MName, "
    "ATHLETE.Sex, tblComments.Comment, MTEVENT.Stroke, MTEVENT.Distance";

QString text(const db::Statement& s, int column) {
    if (s.type(column) == db::Statement::Type::Null) return {};
    return QString::fromUtf8(s.text(column));
}

// The texts of a column that repeat from row to row (codes, meet names, sexes): each distinct text
// is made once and shared by the rows that hold it.
class SharedTexts {
public:
    QString operator()(const db::Statement& s, int column) {
        if (s.type(column) == db::Statement::Type::Null) return {};
        const QByteArrayView bytes = s.text(column);
        const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
        const auto found = m_texts.constFind(key);
        if (found != m_texts.constEnd()) return found.value();
        const QString t = QString::fromUtf8(bytes);
        m_texts.insert(QByteArray(bytes.data(), bytes.size()), t);
        return t;
    }

private:
    QHash<QByteArray, QString> m_texts;
};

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

QList<ResultRow> GetResults(db::Database& database, const Session& session, qint32 athlete,
                            const ResultsFilter& f, const WindowRanker& ranker) {
    db::Params params;
    QString sql = QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) +
                  QStringLiteral(" FROM RESULT INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete"
                                 " INNER JOIN MEET ON RESULT.Meet = MEET.Meet"
                                 " INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"
                                 " LEFT JOIN tblComments ON RESULT.Result = tblComments.ResultID"
                                 " WHERE RESULT.Athlete = ?");
    params << athlete;
    // Kinds: individual swims, lead-off legs when they count as swims, other legs on request, goals.
    QStringList kinds{QStringLiteral("'I'")};
    if (session.gUseLeadOff) {
        kinds << QStringLiteral("'L'");
        if (f.showLegs) kinds << QStringLiteral("'N'");
    }
    if (f.showGoals) kinds << QStringLiteral("'G'");
    sql += QStringLiteral(" AND RESULT.I_R IN (") + kinds.join(QLatin1Char(',')) + QLatin1Char(')');
    if (f.meet > 0) {
        sql += QStringLiteral(" AND RESULT.Meet = ?");
        params << f.meet;
    }
    static const char* const letters[] = {"", "Y", "S", "L"};
    if (f.courseIndex >= 1 && f.courseIndex <= 3) {
        // Results without a course still show when they carry a status code or are relays.
        sql += QStringLiteral(" AND (RESULT.Course = ? OR (TRIM(COALESCE(RESULT.Course, '')) = '' AND"
                              " (COALESCE(RESULT.NT, 0) > 0 OR RESULT.Stroke IN (6, 7))))");
        params << QString::fromLatin1(letters[f.courseIndex]);
    }
    if (f.stroke > 0) {
        sql += QStringLiteral(" AND RESULT.Stroke = ?");
        params << f.stroke;
    }
    const int distance = distanceOfEntry(f.distanceIndex, session.gDistances);
    if (distance > 0) {
        sql += QStringLiteral(" AND RESULT.Distance = ?");
        params << distance;
    }
    const bool since = f.useSince && f.since.isValid() && f.since != session.gNoDate;
    if (since) {
        sql += QStringLiteral(" AND MEET.Start >= ?");
        params << f.since;
    }
    const bool meetType = !f.meetType.trimmed().isEmpty();
    if (meetType) {
        sql += QStringLiteral(" AND MEET.Type = ?");
        params << f.meetType;
    }
    if (f.fastest) {
        const int n = fastestCount(f.fastestText);
        if (since || meetType) {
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
            sql += QStringLiteral(" AND RESULT.TRank <> 0 AND RESULT.TRank <= ?");
        } else {
            sql += QStringLiteral(" AND RESULT.Rank <= ?");
        }
        params << n;
    }

    QList<ResultRow> rows;
    SharedTexts shared;
    db::Statement read(database, sql);
    read.bindAll(params);
    while (read.next()) {
        ResultRow r;
        r.Result = number(read, 0);
        r.Athlete = number(read, 1);
        r.Meet = number(read, 2);
        r.MtEvent = number(read, 3);
        r.I_R = shared(read, 4);
        r.Score = number(read, 5);
        r.F_P = shared(read, 6);
        r.Split = number(read, 7);
        r.Ex = shared(read, 8);
        r.NT = number(read, 9);
        r.Age = number(read, 10);
        r.Distance = number(read, 11);
        r.Stroke = number(read, 12);
        r.Place = number(read, 13);
        r.Rank = number(read, 14);
        r.Course = shared(read, 15);
        r.MtEv = number(read, 16);
        r.MtEvX = shared(read, 17);
        r.Lo_Hi = number(read, 18);
        r.Start = storedDate(read, 19);
        r.MName = shared(read, 20);
        r.Sex = shared(read, 21);
        r.Comment = text(read, 22);
        r.EventStroke = number(read, 23);
        r.EventDistance = number(read, 24);
        r.NTNull = read.type(9) == db::Statement::Type::Null;
        rows.append(std::move(r));
    }
    read.reset();
    sortRows(rows, f.sort, f.chronological && !f.fastest);
    return rows;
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
