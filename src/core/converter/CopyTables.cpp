/*
 * Copies a first-edition database into the converter's new one, table by table. The SQL copies
 * read the old tables under the schema name firsted, while CopyAthlete and the meet loop of
 * MergeMeetsAndResults read rows through s.old, so both must reach the same database. CopyAthlete
 * comes first because it puts the new athlete's number in the shared CopyState, and the later
 * copies of results, comments, health and events write it into their rows. Old meet and result
 * numbers are turned into new ones through two map tables keyed by s.n and the old number, which
 * keeps equal numbers from different old databases apart.
 */
#include "core/converter/CopyTables.h"

#include "core/app/VbRuntime.h"
#include "core/app/basUtil.h"
#include "core/converter/Conversion.h"
#include "core/converter/ConvertDatabase.h"
#include "core/schema/TableBuilders.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QTime>
#include <limits>

namespace kvr::converter {

namespace {

const QString kMeetMap = QStringLiteral("CVTMEETMAP");
const QString kResultMap = QStringLiteral("CVTRESULTMAP");

// The fields of a row under upper-case names.
QVariantMap upperRow(const db::RowSet& rows) {
    // QVariantMap finds keys by exact letter case, so callers must ask for the upper-case name;
    // "F_Name" would give an invalid value as if the field were missing.
    QVariantMap row;
    const QStringList names = rows.fieldNames();
    for (int i = 0; i < names.size(); ++i) row.insert(names[i].toUpper(), rows.value(i));
    return row;
}

// An invalid value comes from a field the row does not have, a null one from an empty field; both
// count as missing.
bool present(const QVariant& v) { return v.isValid() && !v.isNull(); }

// A text value cut to the width of the field it goes to; Null stays Null.
QVariant cut(const QVariant& v, int size) {
    if (!present(v)) return {};
    return v.toString().left(size);
}

// A text value, a missing one as empty text, cut to the field's width.
QString textOrEmpty(const QVariant& v, int size) { return present(v) ? v.toString().left(size) : QString(); }

// The number at the start of a value's text, for a 16-bit field: 0 when there is none; Null when
// it does not fit.
QVariant leadingNumber(const QVariant& v) {
    // A missing value and a text without a number both give 0. The range is tested before
    // rounding, so 40000 and 32767.4 give Null, while "1250 pts" gives 1250.
    const double value = present(v) ? vb::Val(v.toString()) : 0.0;
    if (value < -32768.0 || value > 32767.0) return {};
    return vb::CInt(value);
}

QVariant singleOf(const QVariant& v) {
    if (!present(v)) return {};
    bool ok = false;
    // Unlike leadingNumber, the whole text must be a number: " 3.5 " gives 3.5, but "3.5/4.0",
    // "3,5" and an empty text give Null.
    const double value = v.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

// Rows a table refuses are left out and the others added, as the old engine's copies did.
int insertIgnoring(db::Database& target, const QString& sql, const db::Params& params) {
    // OR IGNORE works row by row: a row that breaks a unique key or leaves a required field Null
    // is dropped and the statement goes on. The parameters must follow the order of the question
    // marks in the text.
    return target.execute(QStringLiteral("INSERT OR IGNORE INTO ") + sql, params);
}

// Gives every old meet (number above 0) of the database its conversion number.
void mapMeets(CopyState& s) {
    ensureConversionMaps(s.target);
    // CvtID is counted over all old databases together, so meet 5 of database 1 and meet 5 of
    // database 2 get different numbers. A pair that is already mapped keeps its number because the
    // second insert is ignored.
    s.target.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (DbNo, OldID) SELECT ?, MeetID FROM firsted.tblMeets "
                                    "WHERE MeetID > 0 ORDER BY MeetID")
                         .arg(kMeetMap),
                     {s.n});
}

// Finds a number only after mapMeets has run for the same s.n.
QVariant meetConversionNumber(CopyState& s, const QVariant& oldMeet) {
    return s.target.scalar(QStringLiteral("SELECT CvtID FROM %1 WHERE DbNo = ? AND OldID = ?").arg(kMeetMap),
                           {s.n, oldMeet});
}

// The results of one old meet into the new meet whose conversion number is meetId, in the order of
// their old numbers, so that the new keys do not depend on how the old file stores its rows.
void copyResultsOfMeet(CopyState& s, const QVariant& meetId, const QVariant& oldMeet) {
    // meetId need not come from this old database: when two meets are merged it is the number of
    // the meet already in MEET. A missing Relay is stored as 0.
    insertIgnoring(s.target,
                   QStringLiteral("RESULT (MEET, RESULTID, SCORE, DISTANCE, STROKE, PLACE, F_P, RELAY, ATHLETE) "
                                  "SELECT ?, NEWRESULTID, LongTime, DistanceCode, Stroke, Place, substr(Prelim, 1, 1), "
                                  "COALESCE(Relay, 0), ? FROM firsted.tblResults WHERE MeetID = ? ORDER BY RESULTID"),
                   {meetId, s.athlete, oldMeet});
}

// The calendar row of a meet: 7:00am to 12:00pm on its first day, Athlete holding the meet's
// conversion number until the meets are mapped.
void addMeetCalendarRow(CopyState& s, const QVariant& meetId, const QVariant& start, const QString& name) {
    // Type 2 marks the calendar rows made from meets. CopyCalendarEvents skips the old rows of
    // that type, so a meet does not appear twice.
    insertIgnoring(s.target,
                   QStringLiteral("tblEvents (Athlete, Comment, \"DATE\", StartTime, EndTime, Type) "
                                  "VALUES (?, ?, ?, ?, ?, 2)"),
                   {meetId, name.left(80), start, QTime(7, 0), QTime(12, 0)});
}

} // namespace

void ensureConversionMaps(db::Database& target) {
    using namespace schema::build;
    for (const QString& name : {kMeetMap, kResultMap}) {
        // Only a missing map is created, so each step that needs the maps can call this first
        // without losing the numbers given so far.
        if (target.tableExists(name)) continue;
        db::TableDef def;
        def.name = name;
        def.fields = {lng(QStringLiteral("DbNo")), lng(QStringLiteral("OldID")), autoLong(QStringLiteral("CvtID"))};
        // This index must stay unique over both fields: mapMeets relies on it to refuse a second
        // number for the same old meet, and the joins on the map would otherwise return a row
        // twice.
        def.indexes = {index(QStringLiteral("ZID"), {QStringLiteral("DbNo"), QStringLiteral("OldID")}, true, true),
                       index(QStringLiteral("CvtID"), {QStringLiteral("CvtID")}, false, true)};
        target.createTable(def);
    }
}

// Turns the first row of tblBIO into one row each in ATHLETE, ATHINFO and ATHRECR, committed
// together. With an empty tblBIO nothing is added and s.athlete keeps the value it had.
void CopyAthlete(CopyState& s) {
    db::RowSet bio = s.old.openRowSet(QStringLiteral("SELECT * FROM tblBIO"));
    if (bio.eof()) return;
    const QVariantMap b = upperRow(bio);
    db::Transaction transaction(s.target);

    db::TableCursor athlete = s.target.openTable(QStringLiteral("ATHLETE"));
    athlete.addNew();
    // The number is read from the new row before it is saved, since the two rows below and the
    // later copies link to the athlete by it.
    s.athlete = athlete.value(QStringLiteral("Athlete")).toInt();
    athlete.setValue(QStringLiteral("Last"), cut(b.value(QStringLiteral("L_NAME")), 20));
    // textOrEmpty stores empty text where the old value is missing, while cut, used for the last
    // name, leaves Null. The choice is made field by field throughout this method.
    athlete.setValue(QStringLiteral("First"), textOrEmpty(b.value(QStringLiteral("F_NAME")), 20));
    athlete.setValue(QStringLiteral("Initial"), textOrEmpty(b.value(QStringLiteral("M_NAME")), 1));
    const QVariant sex = b.value(QStringLiteral("SEX"));
    // Only the old value 1 gives F; every other number and a missing value give M.
    athlete.setValue(QStringLiteral("Sex"), present(sex) && sex.toInt() == 1 ? QStringLiteral("F") : QStringLiteral("M"));
    static const char* const dayView[] = {
        "StartMonth", "StartHealth", "EndHealth", "StartMeeting", "EndMeeting", "StartNote", "EndNote",
        "StartVacation", "EndVacation", "StartGoal", "EndGoal", "StartMeet", "EndMeet", "StartSwim", "EndSwim",
        "StartDry", "EndDry", "StartTimeDay", "EndTimeDay"};
    for (const char* field : dayView) {
        const QString name = QString::fromLatin1(field);
        // The day-view settings come from s.familyRow, whose keys must be upper case for this
        // lookup. A setting it lacks is not written, so the new row keeps the value addNew gave
        // it.
        const QVariant value = s.familyRow.value(name.toUpper());
        if (present(value)) athlete.setValue(name, value);
    }
    athlete.setValue(QStringLiteral("Birth"), b.value(QStringLiteral("B_DATE")));
    athlete.update();

    db::TableCursor info = s.target.openTable(QStringLiteral("ATHINFO"));
    info.addNew();
    info.setValue(QStringLiteral("Athlete"), s.athlete);
    info.setValue(QStringLiteral("Addr"), cut(b.value(QStringLiteral("ADD_STREET")), 30));
    info.setValue(QStringLiteral("City"), cut(b.value(QStringLiteral("ADD_CITY")), 30));
    info.setValue(QStringLiteral("State"), cut(b.value(QStringLiteral("ADD_STATE")), 3));
    info.setValue(QStringLiteral("Zip"), cut(b.value(QStringLiteral("ADD_ZIP")), 10));
    info.setValue(QStringLiteral("DayP1"), textOrEmpty(b.value(QStringLiteral("PHONE")), 20));
    info.update();

    db::TableCursor recr = s.target.openTable(QStringLiteral("ATHRECR"));
    recr.addNew();
    struct TextCopy {
        const char* to;
        const char* from;
        int size;
    };
    // Each line names the new field, the old field and the new field's width. The old first test
    // goes to the T3 fields, and the two parts of the second go to T1 and T2. The T3SCORE1 to
    // T2SCORE lines further down follow the same pairing, so a change here must be made there too,
    // or names and scores no longer match.
    static const TextCopy texts[] = {
        {"HS_NAME", "HIGHSCHOOL", 30},   {"HS_ADDR", "HS_ADDRESS", 30},  {"HS_City", "HS_CITY", 20},
        {"HS_ZIP", "HS_ZIP", 10},        {"Comments", "COMMENTS", 255},  {"HS_COACH", "HS_COACH", 30},
        {"OTH_TEAM", "OTHER_TEAM", 30},  {"OTH_COACH", "OTHER_COACH", 30}, {"OTH_PHONE", "OTHER_PHONE", 20},
        {"T3NAME", "PTEST1", 8},         {"T3SNAME1", "PTEST1SCORE1", 8}, {"T3SNAME2", "PTEST1SCORE2", 8},
        {"T1NAME", "PTEST2SCORE1", 8},   {"T2NAME", "PTEST2SCORE2", 8},
    };
    recr.setValue(QStringLiteral("Athlete"), s.athlete);
    for (const TextCopy& t : texts)
        recr.setValue(QString::fromLatin1(t.to), cut(b.value(QString::fromLatin1(t.from)), t.size));
    recr.setValue(QStringLiteral("HS_State"), textOrEmpty(b.value(QStringLiteral("HS_STATE")), 2));
    // HS_GRAD is text in which only the leading number counts: "2003 June" is stored as 2003.
    recr.setValue(QStringLiteral("Grad"), leadingNumber(b.value(QStringLiteral("HS_GRAD"))));
    recr.setValue(QStringLiteral("HS_GPA"), singleOf(b.value(QStringLiteral("HS_GPA"))));
    recr.setValue(QStringLiteral("T3SCORE1"), leadingNumber(b.value(QStringLiteral("TEST1SCORE1"))));
    recr.setValue(QStringLiteral("T3SCORE2"), leadingNumber(b.value(QStringLiteral("TEST1SCORE2"))));
    recr.setValue(QStringLiteral("T1SCORE"), leadingNumber(b.value(QStringLiteral("TEST2SCORE1"))));
    recr.setValue(QStringLiteral("T2SCORE"), leadingNumber(b.value(QStringLiteral("TEST2SCORE2"))));
    recr.update();
    transaction.commit();
}

// Takes over every old meet numbered above 0 without comparing it with meets already in MEET;
// MergeMeetsAndResults is the variant that compares. Meets, their calendar rows and the results
// are committed together.
void CopyMeetsAndResults(CopyState& s) {
    db::Transaction transaction(s.target);
    // Must come before the inserts: they take the new meet number from the map, and a meet without
    // an entry there would be left out by the join.
    mapMeets(s);
    insertIgnoring(s.target,
                   QStringLiteral("MEET (MeetID, MName, Start, \"End\", AgeUp, Course, Type) "
                                  "SELECT m.CvtID, substr(t.MeetName, 1, 45), t.StartDate, t.EndDate, t.StartDate, "
                                  "substr(t.Course, 1, 2), CASE WHEN t.CHAMPIONSHIP THEN 'CHP' ELSE '' END "
                                  "FROM firsted.tblMeets AS t JOIN %1 AS m ON m.DbNo = ? AND m.OldID = t.MeetID "
                                  "WHERE t.MeetID > 0 ORDER BY t.MeetID")
                       .arg(kMeetMap),
                   {s.n});
    // The two times come before s.n in the parameters because their question marks stand in the
    // select list, ahead of the one in the join.
    insertIgnoring(s.target,
                   QStringLiteral("tblEvents (Athlete, Comment, \"DATE\", StartTime, EndTime, Type) "
                                  "SELECT m.CvtID, substr(t.MeetName, 1, 80), t.StartDate, ?, ?, 2 "
                                  "FROM firsted.tblMeets AS t JOIN %1 AS m ON m.DbNo = ? AND m.OldID = t.MeetID "
                                  "WHERE t.MeetID > 0 ORDER BY t.MeetID")
                       .arg(kMeetMap),
                   {QTime(7, 0), QTime(12, 0), s.n});
    // A result whose meet is not in the old meets gets no meet; the clean-up removes it.
    insertIgnoring(s.target,
                   QStringLiteral("RESULT (MEET, RESULTID, SCORE, DISTANCE, STROKE, PLACE, F_P, RELAY, ATHLETE) "
                                  "SELECT m.CvtID, r.NEWRESULTID, r.LongTime, r.DistanceCode, r.Stroke, r.Place, "
                                  "substr(r.Prelim, 1, 1), COALESCE(r.Relay, 0), ? FROM firsted.tblResults AS r "
                                  "LEFT JOIN %1 AS m ON m.DbNo = ? AND m.OldID = r.MeetID WHERE r.MeetID > 0 ORDER BY r.RESULTID")
                       .arg(kMeetMap),
                   {s.athlete, s.n});
    transaction.commit();
}

// Adds the old meets to those already in MEET and joins a meet to an existing one when both start
// on the same day and the names agree or the user says they are the same. The whole loop is one
// transaction, so the question to the user is asked while it is open.
void MergeMeetsAndResults(CopyState& s) {
    db::Transaction transaction(s.target);
    mapMeets(s);
    // Meets numbered 0 or less are left out here as in the first database.
    db::RowSet meets =
        s.old.openRowSet(QStringLiteral("SELECT * FROM tblMeets WHERE MeetID > 0 ORDER BY StartDate, MeetID"));
    // A meet added in an earlier pass is already in MEET, so two meets of the same old database
    // that start on one day are compared with each other as well.
    for (; !meets.eof(); meets.moveNext()) {
        const QVariantMap old = upperRow(meets);
        const QVariant oldId = old.value(QStringLiteral("MEETID"));
        const QVariant start = old.value(QStringLiteral("STARTDATE"));
        const QString oldName = old.value(QStringLiteral("MEETNAME")).toString().trimmed();

        // The first meet already there on the same first day, dates compared as values.
        QVariant sameMeet;
        // A meet without a start date is not compared with anything and is added as new.
        if (present(start)) {
            db::RowSet found = s.target.openRowSet(
                QStringLiteral("SELECT MeetID, MName, Start FROM MEET WHERE Start = ? ORDER BY Start, rowid LIMIT 1"),
                {start});
            if (!found.eof()) {
                const QString name = found.value(1).toString().trimmed();
                // Names that differ only in letter case or outer spaces are merged without asking:
                // "City Open " and "CITY OPEN" are one meet.
                if (name.toUpper() == oldName.toUpper()) {
                    sameMeet = found.value(0);
                } else {
                    const QString text =
                        QStringLiteral("There is already an existing meet with start date of: ") +
                        basUtil::DateToText(found.value(2).toDate()) + QStringLiteral("  named: ") +
                        found.value(1).toString() + QStringLiteral("\r\r") +
                        QStringLiteral("Would you like to treat this meet, ") + oldName + QStringLiteral(" and ") +
                        name + QStringLiteral(" as the same meet?");
                    if (MsgBox(text, mb::YesNo, QStringLiteral("Same Meet")) == MsgResult::Yes)
                        sameMeet = found.value(0);
                }
            }
        }
        // Only the results are copied for a merged meet, since its MEET and calendar rows exist
        // already. The number mapMeets gave the old meet then stays unused in MEET.
        if (present(sameMeet)) {
            copyResultsOfMeet(s, sameMeet, oldId);
            continue;
        }
        // This number cannot clash with a meet from an earlier database, because all of them draw
        // on the same map.
        const QVariant meetId = meetConversionNumber(s, oldId);
        db::TableCursor meet = s.target.openTable(QStringLiteral("MEET"));
        meet.addNew();
        meet.setValue(QStringLiteral("MeetID"), meetId);
        meet.setValue(QStringLiteral("MName"), oldName.left(45));
        meet.setValue(QStringLiteral("Start"), start);
        meet.setValue(QStringLiteral("End"), old.value(QStringLiteral("ENDDATE")));
        meet.setValue(QStringLiteral("AgeUp"), start);
        // Type is written only for a championship; for other meets it stays as addNew left it.
        if (old.value(QStringLiteral("CHAMPIONSHIP")).toBool()) meet.setValue(QStringLiteral("Type"), QStringLiteral("CHP"));
        meet.setValue(QStringLiteral("Course"), cut(old.value(QStringLiteral("COURSE")), 2));
        meet.update();
        addMeetCalendarRow(s, meetId, start, oldName);
        copyResultsOfMeet(s, meetId, oldId);
    }
    transaction.commit();
}

// The inner join drops every split whose SplitID has no entry in the result map under this s.n, so
// the map must be filled for this database before the splits are copied.
void CopySplits(CopyState& s) {
    ensureConversionMaps(s.target);
    insertIgnoring(s.target,
                   QStringLiteral("SPLITS (SplitID, SplitIndex, Split) SELECT m.CvtID, t.SplitIndex, t.Split "
                                  "FROM firsted.tblSplits AS t JOIN %1 AS m ON m.DbNo = ? AND m.OldID = t.SplitID")
                       .arg(kResultMap),
                   {s.n});
}

// The filter looks at the old table's RESULTID, while the number stored comes from its
// OLDRESULTID. A comment whose RESULTID is Null, 0 or negative is left out.
void CopyComments(CopyState& s) {
    // The result's conversion number stands in ResultID until the comments are linked.
    insertIgnoring(s.target,
                   QStringLiteral("tblComments (ResultID, Comment, OldResultID, Athlete) "
                                  "SELECT OLDRESULTID, substr(COMMENT, 1, 50), OLDRESULTID, ? FROM firsted.tblComments "
                                  "WHERE RESULTID > 0"),
                   {s.athlete});
}

// Takes every old row without a filter and keeps its old number in OLDID.
void CopyHealth(CopyState& s) {
    insertIgnoring(s.target,
                   QStringLiteral("tblHealth (\"DATE\", HR, SLEEP, WEIGHT, WELLNESS, CALORIES, BODYFAT, OLDID, Athlete) "
                                  "SELECT \"DATE\", HR, SLEEP, WEIGHT, WELLNESS, CALORIES, BODYFAT, ID, ? "
                                  "FROM firsted.tblHealth"),
                   {s.athlete});
}

// Rows of type 2 are left out because the meet copies write their own calendar rows. A row whose
// TYPE is Null is left out too, since comparing Null with 2 is not true in SQL.
void CopyCalendarEvents(CopyState& s) {
    insertIgnoring(s.target,
                   QStringLiteral("tblEvents (\"DATE\", StartTime, EndTime, Type, Comment, OLDID, Athlete) "
                                  "SELECT \"DATE\", STARTTIME, ENDTIME, \"TYPE\", substr(COMMENT, 1, 80), ID, ? "
                                  "FROM firsted.tblEvents WHERE \"TYPE\" <> 2"),
                   {s.athlete});
}

} // namespace kvr::converter
