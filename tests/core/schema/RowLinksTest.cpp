#include "core/app/Session.h"
#include "core/schema/RowLinks.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/db/TableDef.h"
#include "support/DataCheck.h"
#include "support/SessionDatabase.h"
#include "support/TestEnv.h"

using namespace kvr;

namespace {

// A user database opened as File > Open does, with one swimmer, meet, result event, entry event,
// result and calendar entry of that swimmer and a workout, all keyed 1 (the meet's calendar row 2).
class RowLinksTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("Links.mdb"))));
        for (const char* sql :
             {"INSERT INTO ATHLETE (Athlete, Last, First) VALUES (1, 'Reed', 'Ivy')",
              "INSERT INTO MEET (Meet, MName, Start) VALUES (1, 'Open', '2024-03-02')",
              "INSERT INTO MTEVENT (MtEvent, Meet, MtEv, Distance, Stroke, I_R) VALUES (1, 1, 1, 50, 1, 'I')",
              "INSERT INTO MTEVENTE (MtEvent, Meet, MtEv, Distance, Stroke, I_R) VALUES (1, 1, 1, 50, 1, 'I')",
              "INSERT INTO RESULT (RESULT, MEET, ATHLETE, MTEVENT, I_R, SCORE) VALUES (1, 1, 1, 1, 'I', 3000)",
              "INSERT INTO tblEvents (ID, Athlete, \"DATE\", Type) VALUES (1, 1, '2024-03-01', 0)",
              "INSERT INTO WkParam (wk_ptr, wk_num, group_abbr) VALUES (1, 1, '1')"})
            db().execute(QString::fromLatin1(sql));
    }
    db::Database& db() const { return *session().gDB; }
    // Every value of every row of the table.
    QString rows(const QString& table) const {
        QStringList out;
        db::RowSet r = db().openRowSet(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        for (; !r.eof(); r.moveNext())
            for (int i = 0; i < r.fieldNames().size(); ++i) out << r.value(i).toString();
        return out.join(QLatin1Char('|'));
    }
    qint64 count(const QString& table) const {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
};

struct Write {
    const char* table; // where the row goes
    const char* sql;   // its write, naming key 9 where nothing is
    const char* text;  // what the refusal says
};

// Each kind of row refused, insert and change alike, naming the row that is gone; a good write of
// the same kind goes through.
TEST_F(RowLinksTest, ARowNamingAMissingRowIsRefusedAndNothingIsWritten) {
    const Write writes[] = {
        {"ENTRY", "INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (9, 1, 1, 'I')",
         "The meet of this entry no longer exists, so the entry was not saved."},
        {"ENTRY", "INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (1, 1, 9, 'I')",
         "The event of this entry no longer exists, so the entry was not saved."},
        {"ENTRY", "INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (1, 9, 1, 'I')",
         "The swimmer of this entry no longer exists, so the entry was not saved."},
        {"RESULT", "INSERT INTO RESULT (MEET, ATHLETE, MTEVENT, I_R, F_P) VALUES (1, 1, 9, 'I', 'P')",
         "The event of this result no longer exists, so the result was not saved."},
        {"RESULT", "UPDATE RESULT SET ATHLETE = 9 WHERE RESULT = 1",
         "The swimmer of this result no longer exists, so the result was not saved."},
        {"RESULT", "UPDATE RESULT SET MEET = 9 WHERE RESULT = 1",
         "The meet of this result no longer exists, so the result was not saved."},
        {"SPLITS", "INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (9, 2, 1500)",
         "The result of this split no longer exists, so the split was not saved."},
        {"tblComments", "INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (1, 9, 'Fast')",
         "The result of this comment no longer exists, so the comment was not saved."},
        {"tblEvents", "INSERT INTO tblEvents (Athlete, \"DATE\", Type) VALUES (9, '2024-03-02', 2)",
         "The meet of this calendar entry no longer exists, so the calendar entry was not saved."},
        {"tblEvents", "UPDATE tblEvents SET Athlete = 9 WHERE ID = 1",
         "The swimmer of this calendar entry no longer exists, so the calendar entry was not saved."},
        {"tblHealth", "INSERT INTO tblHealth (Athlete, ID, HR) VALUES (1, 9, 60)",
         "The calendar entry of this health record no longer exists, so the health record was not saved."},
        {"ATHINFO", "INSERT INTO ATHINFO (Athlete, City) VALUES (9, 'Fernvale')",
         "The swimmer of this contact record no longer exists, so the contact record was not saved."},
        {"WkParam", "INSERT INTO WkParam (wk_num, group_abbr) VALUES (2, '9')",
         "The swimmer of this workout no longer exists, so the workout was not saved."},
        {"Workout", "INSERT INTO Workout (wk_ptr, wk_line) VALUES (9, 1)",
         "The workout of this workout line no longer exists, so the workout line was not saved."},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.sql);
        const QString table = QString::fromLatin1(w.table);
        const QString before = rows(table);
        try {
            db().execute(QString::fromLatin1(w.sql));
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 3201);
            EXPECT_EQ(e.description(), QString::fromLatin1(w.text));
        }
        EXPECT_EQ(rows(table), before);
    }
    // The same kinds with every named row in place.
    for (const char* sql : {"INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (1, 1, 1, 'I')",
                            "INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (1, 2, 1500)",
                            "INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (1, 1, 'Fast')",
                            "INSERT INTO tblEvents (Athlete, \"DATE\", Type) VALUES (1, '2024-03-02', 2)",
                            "INSERT INTO tblHealth (Athlete, ID, HR) VALUES (1, 1, 60)",
                            "INSERT INTO Workout (wk_ptr, wk_line) VALUES (1, 1)",
                            // The generic owner of a workout names no swimmer.
                            "INSERT INTO WkParam (wk_num, group_abbr) VALUES (3, '0')",
                            "INSERT INTO WkParam (wk_num, group_abbr) VALUES (4, ' ')",
                            "INSERT INTO WkParam (wk_num, group_abbr) VALUES (5, '---')",
                            "UPDATE RESULT SET SCORE = 2900, RANK = 1 WHERE RESULT = 1"})
        EXPECT_NO_THROW(db().execute(QString::fromLatin1(sql))) << sql;
    EXPECT_EQ(kvrtest::orphanRows(db()), QStringList());
}

// A whole transaction is refused with its failing row; the file keeps no trigger (its format stays),
// and the guard outlives a rebuild of a table it names.
TEST_F(RowLinksTest, TheGuardLeavesTheFileAsItWasAndOutlivesATableRebuild) {
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                         "'%links%'")).toInt(), 0);
    {
        db::Transaction transaction(db());
        db().execute(QStringLiteral("INSERT INTO MEET (Meet, MName, Start) VALUES (2, 'Second', '2024-04-02')"));
        EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R)"
                                                 " VALUES (2, 1, 1, 'I')")),
                     Error);
    }
    EXPECT_EQ(count(QStringLiteral("MEET")), 1);
    EXPECT_EQ(count(QStringLiteral("ENTRY")), 0);

    // A rebuild of the named table and of the naming one.
    db::FieldDef wider = db().tableDef(QStringLiteral("MEET")).fields.at(1);
    wider.allowZeroLength = false;
    db().alterField(QStringLiteral("MEET"), wider);
    db::FieldDef misc = db().tableDef(QStringLiteral("ENTRY")).fields.at(7);
    misc.allowZeroLength = false;
    db().alterField(QStringLiteral("ENTRY"), misc);
    EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (9, 1, 1, 'I')")),
                 Error);
    EXPECT_NO_THROW(
        db().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (1, 1, 1, 'I')")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                         "'%links%'")).toInt(), 0);
}

// The checks are made at the first write of a linked table, not at the open; a rollback that takes
// them back leaves the next write checked all the same, by a statement and by a table's own insert.
TEST_F(RowLinksTest, AWriteAfterARolledBackFirstWriteIsStillChecked) {
    const QString file = db().path();
    workspace().closeDatabase();
    ASSERT_TRUE(workspace().openDatabase(file));
    const auto ownTriggers = [this] {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'")).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("RESULT")), 1);
    EXPECT_EQ(ownTriggers(), 0);

    db().beginTrans();
    db().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (1, 1, 1, 'I')"));
    EXPECT_GT(ownTriggers(), 0);
    db().rollback();
    EXPECT_EQ(ownTriggers(), 0);

    const QString missing = QStringLiteral("The meet of this entry no longer exists, so the entry was not saved.");
    try {
        db().execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (9, 1, 1, 'I')"));
        ADD_FAILURE() << "a missing meet was let through";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), missing);
    }
    db().beginTrans();
    db().execute(QStringLiteral("UPDATE RESULT SET SCORE = 3100 WHERE RESULT = 1"));
    db().rollback();
    db::TableCursor entries = db().openTable(QStringLiteral("ENTRY"));
    entries.addNew();
    for (const auto& [field, value] : {std::pair{"Meet", 9}, {"Athlete", 1}, {"MtEvent", 1}})
        entries.setValue(QString::fromLatin1(field), value);
    entries.setValue(QStringLiteral("I_R"), QStringLiteral("I"));
    EXPECT_THROW(entries.update(), Error);
    EXPECT_EQ(count(QStringLiteral("ENTRY")), 0);
}

// The check every window test ends with names the table, the row and what is gone.
TEST_F(RowLinksTest, OrphanRowsNameTheTableTheRowAndWhatIsGone) {
    db().execute(QStringLiteral("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (1, 2, 1500)"));
    db().execute(QStringLiteral("INSERT INTO ENTRY (Entry, Meet, Athlete, MtEvent, I_R) VALUES (4, 1, 1, 1, 'I')"));
    db().execute(QStringLiteral("DELETE FROM MTEVENTE"));
    db().execute(QStringLiteral("DELETE FROM ATHLETE"));
    const QStringList orphans = kvrtest::orphanRows(db());
    EXPECT_TRUE(orphans.contains(QStringLiteral("ENTRY row Entry=4 MtEvent=1 Meet=1: its event is missing from "
                                                "MTEVENTE")))
        << orphans.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(orphans.contains(QStringLiteral("RESULT row RESULT=1 ATHLETE=1: its swimmer is missing from ATHLETE")));
    EXPECT_TRUE(orphans.contains(QStringLiteral("WkParam row wk_ptr=1 group_abbr=1: its swimmer is missing from "
                                                "ATHLETE")));
    // The split's result is still there.
    for (const QString& line : orphans) EXPECT_FALSE(line.startsWith(QLatin1String("SPLITS"))) << line.toStdString();
}

// A file that lacks a table a link names, or a column a link reads: the rows of that link's table go
// unguarded, every other table stays guarded.
TEST_F(RowLinksTest, ALinkTheFileCannotHoldIsLeftOutAndTheOthersStay) {
    const QString file = db().path();
    workspace().closeDatabase();
    const std::shared_ptr<db::Database> other = db::Database::open(file);
    other->dropTable(QStringLiteral("tblEvents"));
    other->execute(QStringLiteral("ALTER TABLE ATHRECR RENAME COLUMN Athlete TO Swimmer"));
    schema::guardRowLinks(*other);
    EXPECT_NO_THROW(other->execute(QStringLiteral("INSERT INTO tblHealth (Athlete, ID, HR) VALUES (1, 9, 60)")));
    EXPECT_NO_THROW(other->execute(QStringLiteral("INSERT INTO ATHRECR (Swimmer, Grad) VALUES (9, 2020)")));
    for (const char* sql : {"INSERT INTO ENTRY (Meet, Athlete, MtEvent, I_R) VALUES (9, 1, 1, 'I')",
                            "INSERT INTO ATHINFO (Athlete, City) VALUES (9, 'Fernvale')",
                            "UPDATE RESULT SET ATHLETE = 9 WHERE RESULT = 1"})
        EXPECT_THROW(other->execute(QString::fromLatin1(sql)), Error) << sql;
    other->close();
}

} // namespace
