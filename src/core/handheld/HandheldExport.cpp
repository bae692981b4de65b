/*
 * Copies athletes, meets, best times, results, splits, events and entries from the database into
 * staging databases as text, then turns those into files for the handheld. RunExport drives the
 * work: it creates the staging databases, calls the Get functions one after another, writes the
 * handheld files into a subfolder and swaps them into the export folder as a group. GetBestTimes
 * must run before GetBestSplitsAndLaps, because with a since date both select on TRank and only
 * the first calls AddTRank. File failures are collected as text in the outcome for ExportSummary,
 * while exceptions reach the caller after the staging files are deleted.
 */
#include "core/handheld/HandheldExport.h"

#include "core/app/basUtil.h"
#include "core/handheld/HandheldFiles.h"
#include "core/handheld/HandheldTables.h"
#include "core/results/CourseConversion.h"
#include "core/results/Ranking.h"
#include "core/results/WindowRank.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <memory>

namespace kvr::handheld {

namespace {

// Meets that start on this day are left out of LoadResultMeets and GetMeets. Their SQL turns a
// Null start into empty text first, so a meet with no start at all passes the test and is kept; a
// plain comparison with Null would drop it.
const QDate kNoStartDate(1990, 1, 1);
// Counts as no date in isDate. GetEntries also hands it on as the since date when the meet has
// none.
const QDate kEmptyDate(1900, 1, 1);
const QChar CR(u'\r');

// Null, a value that is no date and 1 January 1900 all give false, and callers then fall back to
// empty text, another date or a stored age. The 1990 date above still counts as a date here.
bool isDate(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    const QDate d = v.toDate();
    return d.isValid() && d != kEmptyDate;
}

// A Null stays empty, which StagingWriter::add stores as Null again, so a missing number is not
// exported as 0. A real 0 gives "0".
QString numberText(const QVariant& v) { return (!v.isValid() || v.isNull()) ? QString() : QString::number(v.toLongLong()); }

// Appends rows to SFTable of one staging database in one transaction. Every value is bound; an
// empty text goes in as Null and a longer text is cut to its field's width.
class StagingWriter {
public:
    // The order of fields fixes the order in which add() expects its values. Each width is looked
    // up by name in the staging layout, ignoring case; a field the layout doesn't hold keeps width
    // 0, which means its text is not cut.
    StagingWriter(const QString& folder, int index, const QStringList& fields)
        : m_db(db::Database::open(QDir(folder).filePath(StagingFileNames().at(index)), db::OpenMode::Shared)) {
        const db::TableDef def = StagingLayout(index);
        QStringList names, marks;
        for (const QString& f : fields) {
            int width = 0;
            for (const db::FieldDef& d : def.fields)
                if (d.name.compare(f, Qt::CaseInsensitive) == 0) width = d.size;
            m_widths << width;
            names << QLatin1Char('"') + f + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        m_sql = QStringLiteral("INSERT INTO SFTable (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // Opened once here and kept for all rows, so the rows of one writer belong to a single
        // transaction until commit().
        m_trans = std::make_unique<db::Transaction>(*m_db);
    }
    // The transaction works on m_db, so it has to end before the database is closed.
    ~StagingWriter() {
        m_trans.reset();
        m_db->close();
    }
    // Takes one row, with at most as many values as the constructor had fields, since each
    // position also indexes m_widths. Numbers arrive as text too. With a width of 30, a name of 42
    // characters keeps its first 30.
    void add(const QStringList& values) {
        db::Params params;
        for (int i = 0; i < values.size(); ++i) {
            const QString v = m_widths[i] > 0 ? values[i].left(m_widths[i]) : values[i];
            // A default QVariant binds as Null, which keeps "no value" apart from an empty string
            // in the staging table.
            params << (v.isEmpty() ? QVariant() : QVariant(v));
        }
        m_db->execute(m_sql, params);
    }
    // To be called once after the last row. When an exception leaves a Get function earlier, this
    // is skipped and the destructor ends the transaction without a commit.
    void commit() { m_trans->commit(); }

private:
    std::shared_ptr<db::Database> m_db;
    std::unique_ptr<db::Transaction> m_trans;
    QString m_sql;
    // One entry for each field, in the order of the constructor's list; 0 means no limit.
    QList<int> m_widths;
};

// " AND (<table>.Meet IN (?,?))" with the chosen meets, or nothing.
QString meetsClause(const QString& table, const QList<qint32>& meets, db::Params& params) {
    // An empty choice means no restriction by meet, so the query then covers all meets.
    if (meets.isEmpty()) return {};
    QStringList marks;
    for (qint32 m : meets) {
        marks << QStringLiteral("?");
        // The marks are positional, so the keys must be added in the order the clause takes in the
        // SQL: callers add the parameters of earlier marks first and those of later marks
        // afterwards. Meets 12 and 15 give "IN (?,?)" and append 12, then 15.
        params << m;
    }
    return QStringLiteral(" AND %1.Meet IN (%2)").arg(table, marks.join(QLatin1Char(',')));
}

// Starts with AND, so it must follow a WHERE that already has a condition, in a query that names
// the RESULT table without an alias. Lead-off legs come in only when chosen.
QString kindClause(const ExportChoices& c) {
    return c.useLeadOff ? QStringLiteral(" AND RESULT.I_R IN ('I','L')") : QStringLiteral(" AND RESULT.I_R = 'I'");
}

// Laps from cumulative splits: the first split of a result is its own lap.
struct LapCounter {
    qint32 previousResult = 0;
    qint32 previousSplit = 0;
    int counter = 0;
    // Needs the rows sorted by result and then by split order. Splits 3000, 6200 and 9500 of one
    // result give laps 3000, 3200 and 3300 with counter 1, 2 and 3. The next result starts again
    // with its first split as the lap and counter 1.
    qint32 lap(qint32 result, qint32 split) {
        qint32 lap = split;
        if (result == previousResult) {
            lap = split - previousSplit;
        } else {
            counter = 0;
            previousResult = result;
        }
        previousSplit = split;
        ++counter;
        return lap;
    }
};

void showProgress(ProgressPanel* wait, qint64 done, qint64 total) {
    // Multiplies before dividing, because whole-number division of done by total would stay 0
    // until the end: 1 of 3 gives 33. A total of 0 is skipped, which also avoids dividing by zero.
    if (wait && total > 0) wait->setFloodPercent(int(done * 100 / total));
}

// The rank-1 swim of a course, or with since the fastest timed swim from meets on or after since.
results::FastestSwim fastest(db::Database& database, const results::FastestQuery& q, bool useLeadOff) {
    // One of two fixed texts, put straight into the SQL; everything that comes from the query
    // object is bound instead.
    const QString kinds = useLeadOff ? QStringLiteral("('I','L')") : QStringLiteral("('I')");
    db::Params params{q.athlete, q.distance, q.stroke, q.course};
    QString sql;
    // Without a window the stored rank decides. With one, that rank may belong to a swim outside
    // the dates, so the fastest is found by sorting on Score. The score must then be above 0 and
    // NT unset, as a score of 0 would otherwise sort first.
    if (!q.window) {
        sql = QStringLiteral("SELECT Score, Meet FROM RESULT WHERE Athlete=? AND Distance=? AND Stroke=? AND Course=? "
                             "AND Rank=1 AND I_R IN %1 ORDER BY Score LIMIT 1").arg(kinds);
    } else {
        sql = QStringLiteral("SELECT RESULT.Score, RESULT.Meet FROM RESULT INNER JOIN MEET ON RESULT.Meet=MEET.Meet "
                             "WHERE RESULT.Athlete=? AND RESULT.Distance=? AND RESULT.Stroke=? AND RESULT.Course=? "
                             "AND RESULT.Score>0 AND IFNULL(RESULT.NT,0)=0 AND RESULT.I_R IN %1").arg(kinds);
        if (isDate(q.since)) {
            sql += QStringLiteral(" AND MEET.Start>=?");
            params << q.since;
        }
        // The upper limit is exclusive while the lower one is inclusive: a meet that starts on the
        // until date is not counted, one that starts on the since date is.
        if (isDate(q.until)) {
            sql += QStringLiteral(" AND MEET.Start<?");
            params << q.until;
        }
        if (!q.meetType.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND MEET.Type=?");
            params << q.meetType.trimmed();
        }
        sql += QStringLiteral(" ORDER BY RESULT.Score LIMIT 1");
    }
    db::RowSet rows = database.openRowSet(sql, params);
    // Stays as constructed when no row matches. GetEntries takes a score below 1 as no time found.
    results::FastestSwim swim;
    if (!rows.eof()) {
        swim.score = rows.value(0).toInt();
        swim.meet = rows.value(1).toInt();
        swim.course = q.course;
    }
    return swim;
}

} // namespace

// Gives "05-Mar-04" for 5 March 2004 and empty text for an invalid date, so a listed meet without
// a date shows a blank before its name.
QString MediumDateText(const QDate& date) {
    if (!date.isValid()) return {};
    return date.toString(QStringLiteral("dd-MMM-yy"));
}

// The join leaves only meets that have results, and DISTINCT lists each of them once however many
// results it has. Courses are compared by their first letter in upper case, so "LO" and "l" match.
// Goals meets are left out; the newest meet comes first and the meet key settles equal dates.
QList<ListedMeet> LoadResultMeets(db::Database& database, const QString& course) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT DISTINCT MEET.Meet, MEET.MName, MEET.Start FROM MEET INNER JOIN RESULT ON MEET.Meet=RESULT.Meet "
                       "WHERE upper(substr(IFNULL(MEET.Course,''),1,1))=upper(?) AND IFNULL(MEET.Type,'')<>'G' "
                       "AND IFNULL(MEET.Start,'')<>? ORDER BY MEET.Start DESC, MEET.Meet DESC"),
        {course.left(1), kNoStartDate});
    QList<ListedMeet> list;
    for (; !rows.eof(); rows.moveNext())
        list.append({rows.value(0).toInt(), MediumDateText(rows.value(2).toDate()) + QLatin1Char(' ') + rows.value(1).toString()});
    return list;
}

// Lists meets through their entries, so a meet without results yet can appear. Unlike
// LoadResultMeets it tests neither the meet type nor the start date, and it cuts the name to 29
// characters.
QList<ListedMeet> GetMeetsWithEntries(db::Database& database, const QString& course) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT DISTINCT MEET.MName, MEET.Start, MEET.Meet FROM ENTRY INNER JOIN MEET ON ENTRY.Meet=MEET.Meet "
                       "WHERE upper(substr(IFNULL(MEET.Course,''),1,1))=upper(?) ORDER BY MEET.Start DESC, MEET.Meet DESC"),
        {course.left(1)});
    QList<ListedMeet> list;
    for (; !rows.eof(); rows.moveNext())
        list.append({rows.value(2).toInt(),
                     MediumDateText(rows.value(1).toDate()) + QLatin1Char(' ') + rows.value(0).toString().left(29)});
    return list;
}

void GetMeets(db::Database& database, const QString& folder, const ExportChoices& choices) {
    // The start date goes in first because its mark stands before those that meetsClause adds.
    db::Params params{kNoStartDate};
    const QString clause = meetsClause(QStringLiteral("MEET"), choices.resultMeets, params);
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Meet, MName, Start, Course FROM MEET WHERE Meet>0 AND IFNULL(Type,'')<>'G' "
                       "AND IFNULL(Start,'')<>?") + clause + QStringLiteral(" ORDER BY Meet"),
        params);
    StagingWriter out(folder, kHistoryMeets, {"MEETID", "MEETNAME", "MEETDATE", "COURSE", "SOURCE"});
    for (; !rows.eof(); rows.moveNext())
        out.add({numberText(rows.value(0)), rows.value(1).toString().left(30), ShortDateText(rows.value(2).toDate()),
                 rows.value(3).toString().left(1), QStringLiteral("A")});
    out.commit();
}

void GetAthletes(db::Database& database, const QString& folder, const ExportChoices& choices) {
    db::Params params;
    QString where;
    // Athlete 0 means all athletes, here and in the other Get functions that filter by athlete.
    if (choices.athlete != 0) {
        where = QStringLiteral(" WHERE ATHLETE.Athlete=?");
        params << choices.athlete;
    }
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT ATHLETE.Athlete, ATHLETE.Last, ATHLETE.First, ATHLETE.Pref, ATHLETE.Birth, ATHLETE.Sex, "
                       "ATHINFO.MailTo, ATHINFO.Addr, ATHINFO.City, ATHINFO.State, ATHINFO.ZIP, ATHINFO.FaxP1, "
                       "ATHINFO.DayP1, ATHINFO.EveP1, ATHINFO.EMail, ATHINFO.DoctorName, ATHINFO.DoctorPhone, "
                       "ATHINFO.EmerContact, ATHINFO.EmerPhone, ATHINFO.MedCondition, ATHINFO.Medication "
                       "FROM ATHLETE INNER JOIN ATHINFO ON ATHLETE.Athlete=ATHINFO.Athlete") +
            where + QStringLiteral(" ORDER BY ATHLETE.Last, ATHLETE.First"),
        params);
    StagingWriter out(folder, kAthletes,
                      {"ATHLETEID", "LASTNAME", "FIRSTNAME", "PREFERNAME", "SHOWNAME", "BIRTHDATE", "AGE", "SEX",
                       "CONTNAME", "CONTADDR1", "CONTCITY", "CONTSTATE", "CONTPOSTAL", "CONTFAX", "CONTDPHONE",
                       "CONTEPHONE", "CONTEMAIL", "MEDDOCNAME", "MEDDOCPHON", "MEDEMNAME", "MEDEMPHONE", "MEDEMINFO",
                       "MEDICATION"});
    // A swimmer without a contact row is not exported; no rows at all is no error.
    for (; !rows.eof(); rows.moveNext()) {
        const QString last = rows.value(1).toString().trimmed();
        const QString pref = rows.value(3).toString().trimmed();
        // The preferred name replaces the first name when it isn't blank: Robert Smith, called
        // Bob, is shown as "Smith, Bob".
        const QString shown = last + QStringLiteral(", ") + (pref.isEmpty() ? rows.value(2).toString().trimmed() : pref);
        const QVariant birth = rows.value(4);
        // These eight values match the first eight staging fields. The age is taken on
        // choices.today, and both birth date and age stay empty when no birth date is stored.
        QStringList row{numberText(rows.value(0)), rows.value(1).toString(), rows.value(2).toString(),
                        rows.value(3).toString(), shown, isDate(birth) ? ShortDateText(birth.toDate()) : QString(),
                        isDate(birth) ? QString::number(basUtil::AgeOnDate(birth, choices.today)) : QString(),
                        rows.value(5).toString()};
        // Columns 6 to 20 of the query are the fifteen contact and medical fields, in the same
        // order as the last fifteen staging fields. A column added to one list must be added at
        // the same place in the other.
        for (int i = 6; i <= 20; ++i) row << rows.value(i).toString();
        out.add(row);
    }
    out.commit();
}

void GetBestTimes(db::Database& database, const QString& folder, const ExportChoices& choices) {
    // The flag alone is not enough: with an invalid date the export falls back to the stored Rank.
    // GetBestSplitsAndLaps repeats this test and has to stay in step with it.
    const bool since = choices.sinceMode && choices.since.isValid();
    if (since) {
        results::WindowRankSettings settings;
        settings.since = choices.since;
        settings.useLeadOff = choices.useLeadOff;
        // Has to come before the queries below, which pick the rows with TRank 1 for the chosen
        // since date and lead-off setting.
        results::AddTRank(database, settings);
    }
    db::Params params;
    QString where = QStringLiteral(" WHERE RESULT.Athlete>0");
    if (choices.athlete != 0) {
        where = QStringLiteral(" WHERE RESULT.Athlete=?");
        params << choices.athlete;
    }
    where += kindClause(choices);
    if (since) {
        where += QStringLiteral(" AND MEET.Start>=? AND RESULT.TRank=1");
        params << choices.since;
    } else {
        where += QStringLiteral(" AND RESULT.Rank=1");
    }
    where += QStringLiteral(" AND RESULT.Course=?");
    // The course is the last mark in the clause, so it is bound last, after the athlete and the
    // since date when those are present.
    params << choices.course.left(1);
    const QString from = QStringLiteral(" FROM (RESULT INNER JOIN ATHLETE ON RESULT.Athlete=ATHLETE.Athlete) "
                                        "INNER JOIN MEET ON RESULT.Meet=MEET.Meet");
    {
        // The rows and the first writer live in a block of their own, so the best times are
        // committed and their staging database is closed before the meets are read.
        db::RowSet rows = database.openRowSet(
            QStringLiteral("SELECT RESULT.Athlete, RESULT.Stroke, RESULT.Distance, RESULT.Course, MEET.Meet, RESULT.Score, "
                           "RESULT.Age") + from + where + QStringLiteral(" ORDER BY RESULT.Stroke, RESULT.Distance, RESULT.Result"),
            params);
        StagingWriter out(folder, kBest, {"ATHLETEID", "STROKE", "STROKECODE", "DISTANCE", "COURSE", "MEET", "SWIMTIME", "AGE"});
        for (; !rows.eof(); rows.moveNext()) {
            const int stroke = rows.value(1).toInt();
            out.add({numberText(rows.value(0)), StrokeWord(stroke), QString::number(stroke),
                     DistanceText(rows.value(2).toInt()), rows.value(3).toString(), numberText(rows.value(4)),
                     BestTimeText(rows.value(5).toInt()), numberText(rows.value(6))});
        }
        out.commit();
    }
    // Uses the same joins, conditions and parameters as the best times, so each meet named there
    // gets its row here, once.
    db::RowSet meets = database.openRowSet(
        QStringLiteral("SELECT DISTINCT MEET.Meet, MEET.MName, MEET.Start, MEET.Course") + from + where +
            QStringLiteral(" ORDER BY MEET.Meet"),
        params);
    StagingWriter out(folder, kBestMeets, {"MEETID", "MEETNAME", "MEETDATE", "COURSE", "SOURCE"});
    for (; !meets.eof(); meets.moveNext())
        out.add({numberText(meets.value(0)), meets.value(1).toString().left(30), ShortDateText(meets.value(2).toDate()),
                 meets.value(3).toString().left(1), QStringLiteral("A")});
    out.commit();
}

void GetBestSplitsAndLaps(db::Database& database, const QString& folder, const ExportChoices& choices,
                          ProgressPanel* wait) {
    // Selects on the same rank column as GetBestTimes. With a since date it reads TRank without
    // calling AddTRank, so it relies on GetBestTimes having run with the same choices.
    const bool since = choices.sinceMode && choices.since.isValid();
    db::Params params;
    QString where = QStringLiteral(" WHERE RESULT.Athlete>0");
    if (choices.athlete != 0) {
        where = QStringLiteral(" WHERE RESULT.Athlete=?");
        params << choices.athlete;
    }
    where += since ? QStringLiteral(" AND RESULT.TRank=1") : QStringLiteral(" AND RESULT.Rank=1");
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT SPLITS.SplitID, SPLITS.Split, RESULT.Stroke, RESULT.Athlete, RESULT.Distance, RESULT.Course "
                       "FROM (RESULT INNER JOIN SPLITS ON RESULT.Result=SPLITS.SplitID) "
                       "INNER JOIN ATHLETE ON RESULT.Athlete=ATHLETE.Athlete") +
            where + QStringLiteral(" ORDER BY SPLITS.SplitID, SPLITS.SplitIndex"),
        params);
    StagingWriter out(folder, kBestSplits,
                      {"ATHLETEID", "STROKECODE", "DISTANCE", "COURSE", "SPLITNUM", "SPLITTIME", "SPLITLAP"});
    const qint64 total = rows.recordCount();
    // The panel is shown only when there are rows to count, and is hidden again after the commit.
    if (wait && total > 0) wait->setVisible(true);
    LapCounter laps;
    qint64 done = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const qint32 split = rows.value(1).toInt();
        // Must run before the row is built, since lap() also moves laps.counter, which is exported
        // as the split number. The numbers therefore run 1, 2, 3 within a result, whatever
        // SplitIndex holds.
        const qint32 lap = laps.lap(rows.value(0).toInt(), split);
        out.add({numberText(rows.value(3)), QString::number(rows.value(2).toInt()), DistanceText(rows.value(4).toInt()),
                 rows.value(5).toString(), QString::number(laps.counter), basUtil::ScoreToTime(split, true),
                 basUtil::ScoreToTime(lap, true)});
        showProgress(wait, ++done, total);
    }
    out.commit();
    if (wait) wait->setVisible(false);
}

// Exports the results of the chosen meets whose NT is 0 or Null. RESULTID goes out with each row,
// and GetHistoricSplitsAndLaps writes the same key, which ties the splits to their result. With no
// meets chosen this would cover all meets; RunExport doesn't call it then.
void GetHistoricTimes(db::Database& database, const QString& folder, const ExportChoices& choices) {
    db::Params params;
    QString where = QStringLiteral(" WHERE ATHLETE.Athlete>0");
    if (choices.athlete != 0) {
        where = QStringLiteral(" WHERE ATHLETE.Athlete=?");
        params << choices.athlete;
    }
    where += meetsClause(QStringLiteral("RESULT"), choices.resultMeets, params);
    where += kindClause(choices) + QStringLiteral(" AND IFNULL(RESULT.NT,0)=0");
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT RESULT.Athlete, RESULT.Meet, RESULT.Stroke, RESULT.Distance, RESULT.Course, RESULT.F_P, "
                       "RESULT.Score, RESULT.Place, RESULT.NT, RESULT.Age, ATHLETE.Sex, MEET.Start, RESULT.Result "
                       "FROM (RESULT INNER JOIN ATHLETE ON RESULT.Athlete=ATHLETE.Athlete) "
                       "INNER JOIN MEET ON RESULT.Meet=MEET.Meet") +
            where + QStringLiteral(" ORDER BY RESULT.Stroke, RESULT.Distance, RESULT.Score"),
        params);
    StagingWriter out(folder, kHistory,
                      {"ATHLETEID", "MEETID", "STROKE", "STROKECODE", "DISTANCE", "COURSE", "SWIM", "SWIMTIME", "PLACE",
                       "DQ", "AGE", "SEX", "SWIMDATE", "RESULTID"});
    for (; !rows.eof(); rows.moveNext()) {
        const int stroke = rows.value(2).toInt();
        out.add({numberText(rows.value(0)), numberText(rows.value(1)), StrokeWord(stroke), QString::number(stroke),
                 DistanceText(rows.value(3).toInt()), rows.value(4).toString(), rows.value(5).toString(),
                 HistoryTimeText(rows.value(6).toInt()), numberText(rows.value(7)), StatusWord(rows.value(8).toInt()),
                 numberText(rows.value(9)), rows.value(10).toString(), ShortDateText(rows.value(11).toDate()),
                 numberText(rows.value(12))});
    }
    out.commit();
}

void GetHistoricSplitsAndLaps(db::Database& database, const QString& folder, const ExportChoices& choices,
                              ProgressPanel* wait) {
    db::Params params;
    // A condition that holds for stored results, so that the athlete and meet clauses can both be
    // appended with AND.
    QString where = QStringLiteral(" WHERE RESULT.Result>0");
    if (choices.athlete != 0) {
        where += QStringLiteral(" AND RESULT.Athlete=?");
        params << choices.athlete;
    }
    where += meetsClause(QStringLiteral("RESULT"), choices.resultMeets, params);
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT SPLITS.SplitID, SPLITS.SplitIndex, SPLITS.Split, RESULT.Meet "
                       "FROM (RESULT INNER JOIN SPLITS ON RESULT.Result=SPLITS.SplitID) "
                       "INNER JOIN ATHLETE ON RESULT.Athlete=ATHLETE.Athlete") +
            where + QStringLiteral(" ORDER BY SPLITS.SplitID, SPLITS.SplitIndex"),
        params);
    StagingWriter out(folder, kHistorySplits, {"RESULTID", "SPLITNUM", "SPLITTIME", "SPLITLAP", "MEETID"});
    const qint64 total = rows.recordCount();
    if (wait && total > 0) wait->setVisible(true);
    LapCounter laps;
    qint64 done = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const qint32 split = rows.value(2).toInt();
        const qint32 lap = laps.lap(rows.value(0).toInt(), split);
        // The split number comes from SplitIndex times 25, so index 4 gives 100, unlike the
        // running count in GetBestSplitsAndLaps. Only the lap is taken from the counter here.
        out.add({numberText(rows.value(0)), QString::number(rows.value(1).toInt() * 25), basUtil::ScoreToTime(split, true),
                 basUtil::ScoreToTime(lap, true), numberText(rows.value(3))});
        showProgress(wait, ++done, total);
    }
    out.commit();
    if (wait) wait->setVisible(false);
}

// Exports the events of the one entry meet. Events without a number above 0 and those with a
// stroke of 6 or more are left out; a Null in either column fails the test as well.
void GetEvents(db::Database& database, const QString& folder, const ExportChoices& choices) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Meet, MtEvent, MtEv, MtEvX, Stroke, Distance, Lo_Hi, Sex FROM MTEVENTE "
                       "WHERE Meet=? AND MtEv>0 AND Stroke<6 ORDER BY MtEv, MtEvX"),
        {choices.entryMeet});
    StagingWriter out(folder, kEvents,
                      {"MEETID", "EVENTID", "EVENTNUM", "STROKE", "STROKECODE", "DISTANCE", "AGEGROUP", "SEX"});
    for (; !rows.eof(); rows.moveNext()) {
        const int stroke = rows.value(4).toInt();
        out.add({numberText(rows.value(0)), numberText(rows.value(1)),
                 EventNumberText(rows.value(2).toInt(), rows.value(3).toString()), StrokeWord(stroke),
                 QString::number(stroke), DistanceText(rows.value(5).toInt()), AgeGroupText(rows.value(6).toInt()),
                 rows.value(7).toString()});
    }
    out.commit();
}

// Writes one row for each individual entry of the meet and then a single row for the meet itself.
// Returns the number of entries, which ExportSummary reports.
qint64 GetEntries(db::Database& database, const Session& session, const QString& folder, const ExportChoices& choices) {
    db::Params params;
    QString where = QStringLiteral(" WHERE ATHLETE.Athlete>0");
    if (choices.athlete != 0) {
        where = QStringLiteral(" WHERE ATHLETE.Athlete=?");
        params << choices.athlete;
    }
    where += QStringLiteral(" AND ENTRY.I_R='I' AND ENTRY.Meet=?");
    params << choices.entryMeet;
    // Each table joined once: one row per entry.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT ENTRY.Athlete, ENTRY.Course, ENTRY.Score, ENTRY.Misc, MEET.Course, MEET.AgeUp, MEET.Since, "
                       "MEET.Start, MEET.MName, MEET.Meet, MTEVENTE.Distance, MTEVENTE.Stroke, MTEVENTE.Sex, MTEVENTE.MtEv, "
                       "MTEVENTE.MtEvX, ATHLETE.Birth, ATHLETE.Age "
                       "FROM ((ENTRY INNER JOIN ATHLETE ON ENTRY.Athlete=ATHLETE.Athlete) "
                       "INNER JOIN MTEVENTE ON ENTRY.MtEvent=MTEVENTE.MtEvent) "
                       "INNER JOIN MEET ON ENTRY.Meet=MEET.Meet") +
            where + QStringLiteral(" ORDER BY ENTRY.Entry"),
        params);
    // The meet's values below are read from the first row, so there must be one. Without entries
    // both staging tables stay empty.
    if (rows.eof()) return 0;
    // The age-up date decides the swimmers' ages, with the meet's start as the fallback. All rows
    // belong to one meet, so its columns are read once, before the loop moves on.
    const QVariant ageUp = isDate(rows.value(5)) ? rows.value(5) : rows.value(7);
    const bool hasSince = isDate(rows.value(6));
    const QDate since = hasSince ? rows.value(6).toDate() : kEmptyDate;
    const QString meetCourse = rows.value(4).toString();
    // Only the first letter names the course for lookups and export. The whole text is still
    // needed below, where a final O changes how a missing time is filled: "LO" gives the letter L
    // and takes that branch.
    const QString meetLetter = meetCourse.left(1).toUpper();
    const qint32 meet = rows.value(9).toInt();
    const QDate start = rows.value(7).toDate();
    const QString meetName = rows.value(8).toString();
    // Captures by reference, so it may only be used while this call runs. It also carries the
    // lead-off choice, which the query object doesn't hold.
    const results::FastestLookup lookup = [&database, &choices](const results::FastestQuery& q) {
        return fastest(database, q, choices.useLeadOff);
    };
    qint64 count = 0;
    {
        StagingWriter out(folder, kTimes,
                          {"ATHLETEID", "STROKE", "STROKECODE", "DISTANCE", "AGE", "SEX", "EVENTNUM", "ENTRYTIME", "COURSE"});
        for (; !rows.eof(); rows.moveNext()) {
            ++count;
            const qint32 athlete = rows.value(0).toInt();
            const qint32 entryTime = rows.value(2).toInt();
            const int distance = rows.value(10).toInt();
            const int stroke = rows.value(11).toInt();
            QString timeText, course;
            // The sources of a time are tried in a fixed order: the time entered, then "NT" when
            // Misc is N, then the swimmer's own best. A time on the entry therefore wins even when
            // Misc says N.
            if (entryTime >= 1) {
                timeText = basUtil::ScoreToTime(entryTime, true);
                course = rows.value(1).toString().left(1);
            } else if (rows.value(3).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
                timeText = QStringLiteral("NT");
            } else if (meetCourse.endsWith(QLatin1Char('O'), Qt::CaseInsensitive)) {
                // For these meets only swims in the meet's own course count, without conversion.
                // The until date and meet type are not set, and without a since date the window is
                // off, so the swim ranked 1 is taken.
                results::FastestQuery q;
                q.athlete = athlete;
                q.distance = distance;
                q.stroke = stroke;
                q.course = meetLetter;
                q.window = hasSince;
                q.since = since;
                const results::FastestSwim swim = lookup(q);
                timeText = swim.score >= 1 ? basUtil::ScoreToTime(swim.score, true) : QStringLiteral("NT");
                course = swim.course;
                // "NT" goes out without a course, since no swim stands behind it.
                if (swim.score < 1) course.clear();
            } else {
                const results::BestTime best = results::GetBest(session.gConvert, lookup, athlete, distance, stroke,
                                                                meetLetter, hasSince, since, QDate(), QString());
                // A converted time comes before the swum one. Either way the course exported is
                // the one GetBest reports.
                if (best.converted > 0)
                    timeText = basUtil::ScoreToTime(best.converted, true);
                else if (best.score >= 1)
                    timeText = basUtil::ScoreToTime(best.score, true);
                else
                    timeText = QStringLiteral("NT");
                course = best.course;
            }
            const QVariant birth = rows.value(15);
            // Without a birth date the age stored with the athlete is used, and stays empty when
            // that is Null too.
            const QString age = isDate(birth) ? QString::number(basUtil::AgeOnDate(birth, ageUp)) : numberText(rows.value(16));
            out.add({QString::number(athlete), StrokeWord(stroke), QString::number(stroke), QString::number(distance), age,
                     rows.value(12).toString(), EventNumberText(rows.value(13).toInt(), rows.value(14).toString()),
                     timeText.left(8), course});
        }
        out.commit();
    }
    // The times have been committed and their database closed by now. The meet key is written
    // twice, under MEETID and MEETIDTM.
    StagingWriter out(folder, kEntryMeet, {"MEETID", "MEETDATE", "MEETNAME", "COURSE", "MEETIDTM"});
    out.add({QString::number(meet), ShortDateText(start), meetName.left(30), meetLetter, QString::number(meet)});
    out.commit();
    return count;
}

namespace {

// Moves a file; the reason in words when it cannot be moved.
QString moveFile(const QString& from, const QString& to) {
    // Empty text means success, so callers test for a reason. The error_code form reports a failed
    // rename as a value rather than an exception, which lets swapInFiles undo its moves. Unlike
    // QFile::rename, this rename replaces an existing target file.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return error ? QString::fromLocal8Bit(error.message().c_str()) : QString();
}

// Puts the new files of outcome, made in fresh, in place of the files of dir of their names, all of
// them or none: the files they replace wait aside until every new one is in, and go back when one
// cannot be put in. A failure is added to outcome; what the undoing could not set right goes to left.
void swapInFiles(const QDir& dir, const QString& fresh, ExportOutcome& outcome) {
    const QString aside = dir.filePath(QStringLiteral("Previous"));
    // Cleared first so that only files of this run can be moved back from it.
    QDir(aside).removeRecursively();
    // Names are added only after their move succeeded, so after a failure these lists tell exactly
    // what has to be undone.
    QStringList setAside, placed;
    // Moves each of the run's files from one folder to the other; false (the failure added) at the first that
    // cannot be moved.
    auto moveAll = [&](const QString& from, const QString& to, bool onlyFiles, QStringList& moved) {
        for (const QString& name : std::as_const(outcome.files)) {
            // Used for the old files: on a first export, or for a file not made before, there is
            // nothing to set aside, and that is no failure.
            if (onlyFiles && !QFileInfo(QDir(from).filePath(name)).isFile()) continue;
            const QString why = moveFile(QDir(from).filePath(name), QDir(to).filePath(name));
            if (!why.isEmpty()) {
                outcome.failures << QStringLiteral("Error creating file for Palm Pilot.  File: ") + name +
                                        QStringLiteral(" (") + why + QLatin1Char(')');
                return false;
            }
            moved << name;
        }
        return true;
    };
    // The order matters: no new file goes in until each old one is aside, and && stops at the
    // first step that fails.
    const bool ok = QDir().mkpath(aside) && moveAll(dir.path(), aside, true, setAside) &&
                    moveAll(fresh, dir.path(), false, placed);
    // moveAll adds its own failure, so an empty list here means the folder for the old files could
    // not be made.
    if (!ok && outcome.failures.isEmpty())
        outcome.failures << QStringLiteral("Error creating file for Palm Pilot.  Folder: ") + aside;
    if (!ok) {
        // The new files go first, then the old ones return to the freed names. If A and B were set
        // aside and only A was placed before B failed, the new A is removed and the old A and B
        // move back.
        for (const QString& name : std::as_const(placed))
            if (!QFile::remove(dir.filePath(name))) outcome.left << name;
        // A name goes to left only once, even when both removing the new file and restoring the
        // old one failed. While left holds a name, the folder with the old files is kept.
        for (const QString& name : std::as_const(setAside))
            if (!moveFile(QDir(aside).filePath(name), dir.filePath(name)).isEmpty() && !outcome.left.contains(name))
                outcome.left << name;
    }
    // The files set aside go once each of them is replaced or back in place.
    if (outcome.left.isEmpty()) QDir(aside).removeRecursively();
}

} // namespace

// Runs the whole export into folder. step and wait may be empty; the export then goes on without
// messages or progress. A file that can't be written or moved shows up in the outcome's failures,
// while other errors are thrown.
ExportOutcome RunExport(db::Database& database, const Session& session, const ExportChoices& choices, const QString& folder,
                        const std::function<void(const QString&)>& step, ProgressPanel* wait) {
    auto say = [&step](const QString& text) {
        if (step) step(text);
    };
    QDir().mkpath(folder);
    // Staging files of an interrupted run would otherwise be in the way of the new ones.
    DeleteStagingFiles(folder);
    ExportOutcome outcome;
    try {
        // All of them are created up front, including those of steps that may be skipped, because
        // the writers open an existing database and the loop below goes through each staging
        // index. They are closed at once so that each writer can open its own.
        for (int index : {kAthletes, kEntryMeet, kHistoryMeets, kBestMeets, kBest, kHistory, kTimes, kEvents,
                          kHistorySplits, kBestSplits, kAgeGroups})
            CreateStagingDatabase(folder, index)->close();
        say(QStringLiteral("Exporting Athletes"));
        GetAthletes(database, folder, choices);
        GetMeets(database, folder, choices);
        say(QStringLiteral("Exporting Best Times"));
        GetBestTimes(database, folder, choices);
        GetBestSplitsAndLaps(database, folder, choices, wait);
        // An empty list skips both steps here, whereas meetsClause would read it as all meets.
        if (!choices.resultMeets.isEmpty()) {
            say(QStringLiteral("Exporting Meet Results"));
            GetHistoricTimes(database, folder, choices);
            say(QStringLiteral("Exporting Splits"));
            GetHistoricSplitsAndLaps(database, folder, choices, wait);
            outcome.resultMeets = int(choices.resultMeets.size());
        }
        if (choices.entryMeet != 0) {
            say(QStringLiteral("Exporting Meet Entries"));
            GetEvents(database, folder, choices);
            outcome.entries = GetEntries(database, session, folder, choices);
        }
        say(QStringLiteral("Preparing Files for Hot-Sync"));
        // The new files are made beside the last good export, which stays until all are complete.
        const QDir dir(folder);
        const QString fresh = dir.filePath(QStringLiteral("New"));
        // Removes what an earlier run may have left, so the folder holds new files only.
        QDir(fresh).removeRecursively();
        QDir().mkpath(fresh);
        // A failed file doesn't end the loop, so the user gets the reasons for all of them at
        // once.
        for (int index = 0; index < kStagingCount; ++index) {
            const QString base = StagingBaseNames().at(index);
            QString why;
            const QString name = WriteHandheldFile(dir.filePath(StagingFileNames().at(index)), base, fresh, &why);
            if (name.isEmpty())
                outcome.failures << QStringLiteral("Error creating file for Palm Pilot.  File: ") + base +
                                        (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
            else
                outcome.files << name;
        }
        // With a single failure nothing is swapped in and the earlier export stays as it is. The
        // swap can add failures of its own, so the list is tested again below.
        if (outcome.failures.isEmpty()) swapInFiles(dir, fresh, outcome);
        QDir(fresh).removeRecursively();
        // After a failure none of the new files counts as delivered, so the outcome must not name
        // them.
        if (!outcome.failures.isEmpty()) outcome.files.clear();
    } catch (...) {
        // The staging files are deleted on this path too before the exception goes on to the
        // caller.
        DeleteStagingFiles(folder);
        throw;
    }
    DeleteStagingFiles(folder);
    return outcome;
}

// Picks one of three texts: failed with files that could not be put back, failed with the folder
// as it was, or done. The first case is tested before the second, since it also has failures and
// must name the files concerned.
QString ExportSummary(const ExportOutcome& outcome) {
    if (!outcome.failures.isEmpty() && !outcome.left.isEmpty())
        return QStringLiteral("The export to KVR-E Mobile failed, and these files of the folder could not be set "
                              "back as they were: ") +
               outcome.left.join(QStringLiteral(", ")) + QLatin1Char('.') + CR + CR + outcome.failures.join(CR);
    if (!outcome.failures.isEmpty())
        return QStringLiteral("The export to KVR-E Mobile failed; no files were prepared for Hot-Sync.") + CR + CR +
               outcome.failures.join(CR);
    // Best times and athletes are exported in each run, so their lines are fixed. Results and
    // entries are optional and get a line only when their count is above 0.
    QString text = QStringLiteral("Exported Best Times") + CR + QStringLiteral("Exported Athlete Information") + CR;
    if (outcome.resultMeets > 0)
        text += QStringLiteral("Exported Results for ") + QString::number(outcome.resultMeets) + QStringLiteral(" meets") + CR;
    if (outcome.entries > 0) text += QStringLiteral("Exported ") + QString::number(outcome.entries) + QStringLiteral(" Entries");
    return text + CR + CR + QStringLiteral("Prepare your Palm Pilot for Hot-Sync and click OK.");
}

} // namespace kvr::handheld
