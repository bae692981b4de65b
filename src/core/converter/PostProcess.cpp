/*
 * Turns copied rows that still hold old codes and conversion numbers into rows of the new
 * database, mostly by SQL over whole tables. PrepareOldResults and then OffsetOldComments work on
 * the attached copy of one old database; the steps after them work on the new one. They share the
 * fields RESULTID, MeetID, OLDID and OldResultID, so a step that reads one must run before
 * DropConversionFields. SetResultCourses needs conversion numbers in RESULT.MEET and must precede
 * MapResultMeets, while BuildMeetEvents and SetResultAges need the new meet keys and must follow
 * it.
 */
#include "core/converter/PostProcess.h"

#include "core/converter/Conversion.h"
#include "core/converter/ConvertDatabase.h"
#include "core/converter/CopyTables.h"
#include "core/meets/MeetsCommon.h"
#include "core/results/Ranking.h"
#include "core/schema/TableBuilders.h"
#include "platform/db/Database.h"
#include "platform/db/FieldTools.h"
#include "platform/db/IndexTools.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace kvr::converter {

namespace {

// The converter's progress panel as the ranking pass expects one.
class RankPanel final : public ProgressPanel {
public:
    // progress may be null; the panel then ignores every call. The object is not owned and must
    // outlive the panel.
    explicit RankPanel(ConvertProgress* progress) : m_progress(progress) {}
    void setVisible(bool visible) override {
        if (!m_progress) return;
        if (visible)
            m_progress->copyStarted();
        else
            m_progress->copyFinished();
    }
    void setFloodPercent(int percent) override {
        if (m_progress) m_progress->percent(percent);
    }

private:
    ConvertProgress* m_progress;
};

// An exception from work leaves before the commit, so the statements of one step are committed
// together or not at all.
void inTransaction(db::Database& database, const std::function<void()>& work) {
    db::Transaction transaction(database);
    work();
    transaction.commit();
}

// Indexes that let the mapping statements find a result or meet by its conversion number or key
// without reading the whole table for every row; removed with the conversion fields.
const std::pair<const char*, const char*> kLookupIndexes[] = {
    {"RESULT", "RESULTID"}, {"RESULT", "RESULT"}, {"MEET", "MeetID"}};

// The prefix, as in "Cvt_MeetID", keeps these names apart from the lasting indexes, so
// dropLookupIndexes finds exactly the ones made here.
QString lookupIndexName(const char* field) { return QStringLiteral("Cvt_") + QString::fromLatin1(field); }

bool hasIndex(db::Database& database, const QString& table, const QString& name) {
    for (const db::IndexDef& i : database.tableDef(table).indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// May be called before every mapping step: an index that is already there is skipped, and so is
// one whose field does not exist, such as RESULTID after DropConversionFields.
void ensureLookupIndexes(db::Database& database) {
    for (const auto& [table, field] : kLookupIndexes) {
        const QString t = QString::fromLatin1(table);
        if (!database.fieldExists(t, QString::fromLatin1(field)) || hasIndex(database, t, lookupIndexName(field)))
            continue;
        database.createIndex(t, schema::build::index(lookupIndexName(field), {QString::fromLatin1(field)}, false, false));
    }
}

void dropLookupIndexes(db::Database& database) {
    for (const auto& [table, field] : kLookupIndexes)
        if (hasIndex(database, QString::fromLatin1(table), lookupIndexName(field)))
            db::deleteIndex(database, QString::fromLatin1(table), lookupIndexName(field));
}

} // namespace

// The insert must come first, because the update reads the numbers it creates. Result 7 of
// database 1 and result 7 of database 2 are different (DbNo, OldID) pairs and so get different
// numbers. A result without a RESULTID gets no map row, and its NEWRESULTID becomes NULL.
void PrepareOldResults(CopyState& s) {
    ensureConversionMaps(s.target);
    inTransaction(s.target, [&] {
        s.target.execute(QStringLiteral("INSERT OR IGNORE INTO CVTRESULTMAP (DbNo, OldID) SELECT ?, RESULTID "
                                        "FROM firsted.tblResults WHERE RESULTID IS NOT NULL ORDER BY RESULTID"),
                         {s.n});
        s.target.execute(QStringLiteral("UPDATE firsted.tblResults SET NEWRESULTID = (SELECT CvtID FROM CVTRESULTMAP "
                                        "WHERE DbNo = ? AND OldID = tblResults.RESULTID)"),
                         {s.n});
    });
}

// Nothing is added to the old number; it is looked up in the map. PrepareOldResults must therefore
// have run for the same database number, else the subquery finds no row and OLDRESULTID becomes
// NULL. The same happens to a comment whose result does not exist.
void OffsetOldComments(CopyState& s) {
    ensureConversionMaps(s.target);
    s.target.execute(QStringLiteral("UPDATE firsted.tblComments SET OLDRESULTID = (SELECT CvtID FROM CVTRESULTMAP "
                                    "WHERE DbNo = ? AND OldID = tblComments.RESULTID)"),
                     {s.n});
}

// Joins on the meet's conversion number, so it has to run while RESULT.MEET still holds that
// number. A result without a matching meet keeps its COURSE, and OR IGNORE passes over a row whose
// change would break a constraint instead of stopping the update.
void SetResultCourses(db::Database& database) {
    ensureLookupIndexes(database);
    database.execute(QStringLiteral("UPDATE OR IGNORE RESULT SET COURSE = M.Course FROM MEET AS M "
                                    "WHERE M.MeetID = RESULT.MEET"));
}

// Code 1 becomes 25, code 8 becomes 1000 and code 10 becomes 1650; other values stay. Even the
// smallest distance is above 10, so a converted value is not taken for a code by a later pass of
// the loop or by a second run.
void ConvertDistanceCodes(db::Database& database) {
    static const int distances[] = {25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650};
    inTransaction(database, [&] {
        for (int code = 1; code <= 10; ++code)
            database.execute(QStringLiteral("UPDATE RESULT SET DISTANCE = ? WHERE DISTANCE = ?"),
                             {distances[code - 1], code});
    });
}

// The statements build on each other, so their order matters. Relay places become 0 before the
// place codes are tested, which keeps relays out of those tests, and the relay test for "S" comes
// before "S" is given to swim-offs. The codes are cleared last because the tests read them: an
// individual swim with PLACE 444 gets I_R "I", then F_P "T", then PLACE 0. Run it once only; a
// second run would set goals back to "I" with no code left to mark them again.
void ConvertResultCodes(db::Database& database) {
    static const char* const statements[] = {
        // Every relay swim is a lead-off leg without a place; one marked "S" is another leg of a final.
        "UPDATE RESULT SET I_R = 'I' WHERE NOT RELAY",
        "UPDATE RESULT SET I_R = 'L', PLACE = 0 WHERE RELAY",
        "UPDATE RESULT SET I_R = 'N', F_P = 'F', PLACE = 0 WHERE RELAY AND F_P = 'S'",
        // Place codes: goals, time trials and swim-offs; none of them is a place.
        "UPDATE RESULT SET F_P = 'G', I_R = 'G' WHERE PLACE = 666",
        "UPDATE RESULT SET F_P = 'T' WHERE PLACE = 444",
        "UPDATE RESULT SET F_P = 'S' WHERE PLACE = 333",
        "UPDATE RESULT SET PLACE = 0 WHERE PLACE > 332 AND NOT RELAY",
    };
    inTransaction(database, [&] {
        for (const char* sql : statements) database.execute(QString::fromLatin1(sql));
    });
}

// Replaces conversion numbers by the new meet keys in place, so it must run only once: a second
// run would look up the new keys as if they were conversion numbers.
void MapResultMeets(db::Database& database) {
    ensureLookupIndexes(database);
    inTransaction(database, [&] {
        // A result whose meet was not copied keeps no number that could name another meet.
        database.execute(QStringLiteral("UPDATE RESULT SET MEET = (SELECT M.Meet FROM MEET AS M "
                                        "WHERE M.MeetID = RESULT.MEET)"));
        // Rows of Type 2 hold a meet's number in the field Athlete, so they are mapped like the
        // results. Rows with an OLDID are left alone.
        database.execute(QStringLiteral("UPDATE tblEvents SET Athlete = (SELECT M.Meet FROM MEET AS M "
                                        "WHERE M.MeetID = tblEvents.Athlete) WHERE Type = 2 AND OLDID IS NULL"));
        // date() drops a time of day, so a Start of 1990-01-01 08:00 matches too.
        database.execute(QStringLiteral("UPDATE MEET SET Type = 'G' WHERE date(Start) = '1990-01-01'"));
    });
}

// SplitID must be mapped first, because the two updates after it find the result by its new key.
// They also read COURSE, so SetResultCourses has to come before this step; a split whose result
// has another course or none keeps its index. Like MapResultMeets, it must not run twice.
void ConvertSplits(db::Database& database) {
    ensureLookupIndexes(database);
    inTransaction(database, [&] {
        database.execute(QStringLiteral("UPDATE SPLITS SET SplitID = (SELECT R.RESULT FROM RESULT AS R "
                                        "WHERE R.RESULTID = SPLITS.SplitID)"));
        // Indexes 0, 1, 2 become 2, 4, 6 here and 4, 8, 12 in the next statement. The courses of
        // the two statements do not overlap, so no split is scaled twice.
        database.execute(QStringLiteral("UPDATE OR IGNORE SPLITS SET SplitIndex = (SplitIndex + 1) * 2 WHERE EXISTS "
                                        "(SELECT * FROM RESULT AS R WHERE R.RESULT = SPLITS.SplitID "
                                        "AND (R.COURSE = 'Y' OR R.COURSE = 'S'))"));
        database.execute(QStringLiteral("UPDATE OR IGNORE SPLITS SET SplitIndex = (SplitIndex + 1) * 4 WHERE EXISTS "
                                        "(SELECT * FROM RESULT AS R WHERE R.RESULT = SPLITS.SplitID "
                                        "AND R.COURSE = 'L')"));
    });
}

void LinkCommentsToResults(db::Database& database) {
    ensureLookupIndexes(database);
    inTransaction(database, [&] {
        // Cleared first, so that no comment's new key meets another's conversion number.
        database.execute(QStringLiteral("UPDATE tblComments SET ResultID = NULL"));
        // A comment without a matching result stays at NULL, as does one that OR IGNORE passes
        // over because its new key would break a constraint.
        database.execute(QStringLiteral("UPDATE OR IGNORE tblComments SET ResultID = (SELECT R.RESULT FROM RESULT "
                                        "AS R WHERE R.RESULTID = tblComments.OldResultID)"));
    });
}

// Creates one event for each different meet, stroke and distance among the results and links the
// results to it. The sort order puts equal combinations next to each other, so comparing with the
// previous row is enough to find a new group. Distances must already be converted, because the
// event number is computed from them. Results without a matching athlete or meet are dropped by
// the joins and get no event.
void BuildMeetEvents(db::Database& database) {
    inTransaction(database, [&] {
        db::Statement walk(database,
                           QStringLiteral("SELECT R.rowid, R.MEET, R.STROKE, R.DISTANCE, R.COURSE, A.Sex FROM RESULT AS R "
                                          "JOIN ATHLETE AS A ON R.ATHLETE = A.Athlete "
                                          "JOIN MEET AS M ON M.Meet = R.MEET ORDER BY R.MEET, R.STROKE, R.DISTANCE, "
                                          "R.rowid"));
        db::Statement addEvent(database, QStringLiteral("INSERT INTO MTEVENT (MtEv, Lo_HI, Meet, Stroke, Distance, "
                                                        "Course, Sex, I_R) VALUES (?, 99, ?, ?, ?, ?, ?, 'I')"));
        db::Statement newKey(database, QStringLiteral("SELECT MtEvent FROM MTEVENT WHERE rowid = last_insert_rowid()"));
        // The links are only collected during the walk and written after it, so RESULT is not
        // changed while the query is still reading it.
        std::vector<std::pair<qint64, qint64>> links; // result rowid, event key
        QHash<qint64, QSet<int>> taken;                 // meet -> event numbers in use
        bool first = true;
        QVariant prevMeet, prevStroke, prevDistance;
        qint64 event = 0;
        while (walk.next()) {
            const QVariant meet = walk.value(1), stroke = walk.value(2), distance = walk.value(3);
            if (first || meet != prevMeet || stroke != prevStroke || distance != prevDistance) {
                first = false;
                prevMeet = meet;
                prevStroke = stroke;
                prevDistance = distance;
                const qint64 meetKey = meet.toLongLong();
                QSet<int>& used = taken[meetKey];
                // Numbers already stored for the meet are loaded when its first group comes up.
                // From then on the set holds at least the number just added, so the query is not
                // repeated for that meet.
                if (used.isEmpty()) {
                    db::Statement existing(database, QStringLiteral("SELECT MtEv FROM MTEVENT WHERE Meet = ?"));
                    existing.bind(1, meetKey);
                    while (existing.next()) used.insert(int(existing.integer(0)));
                }
                // An event number another event of the meet already has is replaced by a free one
                // above the standard ranges.
                int mtEv = meets::eventDistanceCode(distance.toInt()) + stroke.toInt();
                // If the computed number is 23 and both 23 and 61 are taken, the event gets 62.
                if (used.contains(mtEv))
                    for (mtEv = 61; used.contains(mtEv); ++mtEv) {
                    }
                used.insert(mtEv);
                // Course and sex come from the group's first result, the one with the lowest
                // rowid; later results of the group do not change them.
                addEvent.bind(1, mtEv).bind(2, meet).bind(3, stroke).bind(4, distance);
                addEvent.bind(5, walk.value(4)).bind(6, walk.value(5));
                addEvent.run();
                // The reset makes the reused query run afresh. It must follow the insert directly,
                // since last_insert_rowid() speaks of the connection's latest insert.
                newKey.reset();
                if (newKey.next()) event = newKey.integer(0);
                newKey.reset();
            }
            // Later results of the same group reuse the key in event.
            links.emplace_back(walk.integer(0), event);
        }
        walk.reset();
        db::Statement link(database, QStringLiteral("UPDATE RESULT SET MTEVENT = ? WHERE rowid = ?"));
        for (const auto& [rowid, key] : links) link.bind(1, key).bind(2, rowid).run();
    });
}

// The swimmer is compared as well as the old number, because two old databases can use the same
// number. Both OLDID fields must still exist.
void LinkHealthToEvents(db::Database& database) {
    // The health calendar row of the same swimmer with the record's old number.
    database.execute(QStringLiteral("UPDATE tblHealth SET ID = E.ID FROM tblEvents AS E WHERE E.OLDID = tblHealth.OLDID "
                                    "AND E.Athlete = tblHealth.Athlete AND E.Type = 6"));
}

void RankConvertedResults(db::Database& database, ConvertProgress* progress) {
    RankPanel panel(progress);
    // Individual swims and lead-off legs are placed together.
    results::AddRank(database, true, &panel);
    // Has to follow AddRank, so that -1 is what remains in the goal rows whatever the ranking
    // wrote there. The "G" marks come from ConvertResultCodes.
    database.execute(QStringLiteral("UPDATE RESULT SET \"RANK\" = -1, TRANK = -1 WHERE F_P = 'G' OR I_R = 'G'"));
}

// The lookup indexes go first because SQLite refuses to drop a column that an index still uses.
// Fields and map tables are tested before they are dropped, so a second call finds nothing to do.
// The mapping steps cannot be repeated afterwards.
void DropConversionFields(db::Database& database) {
    dropLookupIndexes(database);
    const std::pair<const char*, const char*> fields[] = {
        {"RESULT", "RESULTID"}, {"MEET", "MeetID"}, {"tblEvents", "OLDID"}, {"tblHealth", "OLDID"},
        {"tblComments", "OldResultID"}};
    for (const auto& [table, field] : fields)
        if (database.fieldExists(QString::fromLatin1(table), QString::fromLatin1(field)))
            db::deleteField(database, QString::fromLatin1(table), QString::fromLatin1(field));
    for (const char* map : {"CVTMEETMAP", "CVTRESULTMAP"})
        if (database.tableExists(QString::fromLatin1(map))) database.dropTable(QString::fromLatin1(map));
}

bool AddConvertedIndexes(db::Database& database, ConvertProgress* progress) {
    using schema::build::index;
    struct Wanted {
        const char* table;
        db::IndexDef def;
    };
    // The spelling of tables and fields varies here, but SQLite compares such names without regard
    // to case, so "Result" and RESULT are one table.
    const Wanted wanted[] = {
        {"Result", index(QStringLiteral("ZID"), {QStringLiteral("Result")}, true, true)},
        {"Result", index(QStringLiteral("Athlete"), {QStringLiteral("Athlete")}, false, false)},
        {"Result", index(QStringLiteral("FAST"),
                         {QStringLiteral("ATHLETE"), QStringLiteral("I_R"), QStringLiteral("DISTANCE"),
                          QStringLiteral("STROKE"), QStringLiteral("COURSE"), QStringLiteral("RANK")},
                         false, false)},
        {"Result", index(QStringLiteral("Meet"),
                         {QStringLiteral("MEET"), QStringLiteral("ATHLETE"), QStringLiteral("I_R"),
                          QStringLiteral("MtEvent"), QStringLiteral("F_P")},
                         false, false)},
        {"Meet", index(QStringLiteral("ZID"), {QStringLiteral("Meet")}, true, true)},
        {"Meet", index(QStringLiteral("Name"), {QStringLiteral("MNAME"), QStringLiteral("START")}, false, false)},
        {"Meet", index(QStringLiteral("Start"), {QStringLiteral("START")}, false, false)},
        {"Splits", index(QStringLiteral("PrimaryKey"), {QStringLiteral("SplitID"), QStringLiteral("SplitIndex")}, true,
                         true)},
    };
    for (const Wanted& w : wanted) {
        const QString table = QString::fromLatin1(w.table);
        bool exists = false;
        for (const db::IndexDef& i : database.tableDef(table).indexes)
            exists = exists || i.name.compare(w.def.name, Qt::CaseInsensitive) == 0;
        // An index of the same name in any letter case counts as present, whatever its fields. For
        // Splits this also skips the removal of duplicates below, which otherwise keeps the lowest
        // rowid: of two rows for split 12 at position 4, the first one stays.
        if (exists) continue;
        // Two splits of one result at one position cannot both stay under the primary index.
        if (w.def.primary && table == QLatin1String("Splits"))
            database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID IS NULL OR SplitIndex IS NULL OR "
                                            "rowid NOT IN (SELECT MIN(rowid) FROM SPLITS GROUP BY SplitID, SplitIndex)"));
        database.createIndex(table, w.def);
    }
    // The returned value tells only whether the relationship was added, not whether indexes were
    // created or already there.
    return AddSplitRelationship(database, progress);
}

// Month and day are compared as one number. For a birth on 1990-06-15 that number is 615: a meet
// on 2003-06-14 gives 2003 - 1990 - 1 + 0 = 12, and one on 2003-06-15 gives 13. A birth on 29
// February (229) counts from 1 March (301) in other years.
void SetResultAges(db::Database& database) {
    db::RowSet swimmers = database.openRowSet(QStringLiteral("SELECT Athlete, Birth FROM ATHLETE"));
    inTransaction(database, [&] {
        for (; !swimmers.eof(); swimmers.moveNext()) {
            const QDate birth = swimmers.value(1).toDate();
            // Results of a swimmer without a valid birth date keep the AGE they have, as do
            // results of a meet without a start date.
            if (!birth.isValid()) continue;
            // Whole years on the meet's first day; one year more on the birthday itself.
            database.execute(
                QStringLiteral("UPDATE RESULT SET AGE = CAST(strftime('%Y', M.Start) AS INTEGER) - ? - 1 + "
                               "CASE WHEN CAST(strftime('%m', M.Start) AS INTEGER) * 100 + "
                               "CAST(strftime('%d', M.Start) AS INTEGER) >= ? THEN 1 ELSE 0 END "
                               "FROM MEET AS M WHERE M.Meet = RESULT.MEET AND RESULT.ATHLETE = ? "
                               "AND M.Start IS NOT NULL"),
                {birth.year(), birth.month() * 100 + birth.day(), swimmers.value(0)});
        }
    });
}

} // namespace kvr::converter
