/*
 * Checks the creators in basSetup that build the user database tables, first by structure and then
 * by behaviour. The table-driven part runs each creator in kTables and compares the stored fields,
 * indexes and defaults with expected text. The remaining tests insert rows and look at which ones
 * the keys, field sizes and defaults accept or refuse. Tables are created through m_db and read
 * back through userDb(), so both must reach the same database. Failures show up as a false return,
 * a recorded source and a scripted message from a creator, or as an error code from errorOf, where
 * 0 means the insert went through.
 */
#include "core/schema/UserTables.h"

#include "SchemaTestSupport.h"
#include "platform/db/RowSet.h"

#include <QDate>

using namespace kvr;
using namespace schematest;

namespace {

// One expected table: how to create it and what must be found afterwards. fieldCount repeats what
// layout already implies, so a field dropped from both the creator and the layout text is still
// noticed.
struct TableCase {
    const char* table;
    bool (*create)(db::Database&);
    int fieldCount;
    // Fields are separated by spaces, in stored order. For example, "ABBR:T3 DESC:T30 CODE:L+
    // TYPE:B" describes four fields, so fieldCount is 4.
    const char* layout;  // see describe(FieldDef)
    // Indexes are separated by semicolons, each as a name, its fields and optional flags. "" means
    // the table must have no index.
    const char* indexes; // see describe(IndexDef)
    // False means Byte and Integer fields must have no default at all, and Text fields must refuse
    // "". The Text half is not applied to tblWebPages, whose two fields differ from each other.
    bool defaultsPass;   // Text accepts "", Byte and Integer default 0
};

// TableCase::create points to a function with one argument, but four creators take a second flag.
// These wrappers fix it to false, the value used for the user database; the reports test passes
// true.
bool athRecrUser(db::Database& d) { return basSetup::CreateAthRecrTable(d, false); }
bool teamUser(db::Database& d) { return basSetup::CreateTeamTable(d, false); }
bool codeUser(db::Database& d) { return basSetup::CreateCodeTable(d, false); }
bool meetUser(db::Database& d) { return basSetup::CreateMeetTable(d, false); }

// Shared by MTEVENT and MTEVENTE, which must have identical fields. Changing one creator alone
// makes its row in kTables fail.
const char* const kEvents = "Meet:L MtEv:I MtEvX:T1 Lo_Hi:I Course:T1 MtEvent:L+ Distance:I Stroke:I Sex:T1 I_R:T1";

// The order of fields inside a layout matters, because the lists are compared element by element
// and some tests also pick fields by position, such as TYPE at index 3 of CODE. A new table needs
// only a row here to get the structural checks, plus a wrapper if its creator takes more than the
// database.
const TableCase kTables[] = {
    {"Athlete", basSetup::CreateAthleteTable, 32,
     "Athlete:L+ Team1:L Last:T20 First:T20 Initial:T1 Sex:T1 Birth:DT Age:I ID_NO:T17 Citizen:T3 Inactive:BO "
     "Pref:T20 StartTimeDay:DT EndTimeDay:DT StartSwim:DT EndSwim:DT StartDry:DT EndDry:DT StartMeet:DT EndMeet:DT "
     "StartGoal:DT EndGoal:DT StartMeeting:DT EndMeeting:DT StartNote:DT EndNote:DT StartHealth:DT EndHealth:DT "
     "StartVacation:DT EndVacation:DT StartMonth:I KVR2000:BO",
     "ZID=ATHLETE PU; ID_NO=ID_NO; LastName=LAST,FIRST,INITIAL", true},
    {"AthInfo", basSetup::CreateAthInfoTable, 37,
     "Athlete:L Addr:T30 City:T30 ZIP:T10 Cntry:T20 DayP1:T20 EveP1:T20 FaxP1:T20 DayP2:T20 EveP2:T20 FaxP2:T20 "
     "MailTo:T40 MedCondition:T120 Medication:T120 DoctorName:T30 DoctorPhone:T20 EmerContact:T30 EmerPhone:T20 "
     "MailTo2:T40 Addr2:T30 City2:T30 State2:T3 ZIP2:T10 Cntry2:T20 EMail2:T36 SecAddr:T30 SecAddr2:T30 "
     "PrimaryLast:T20 PrimaryFirst1:T20 PrimaryFirst2:T20 SecondaryLast:T20 SecondaryFirst1:T20 SecondaryFirst2:T20 "
     "State:T3 EMail:T36 CellP1:T20 CellP2:T20",
     "ZID=ATHLETE PU", true},
    {"ATHRECR", athRecrUser, 36,
     "Athlete:L Grad:I PicFile:T11 HS_Name:T30 HS_Phone:T20 HS_Addr:T30 HS_City:T20 HS_State:T3 HS_ZIP:T10 "
     "HS_Coach:T30 Oth_Team:T30 Oth_Coach:T30 HS_Study:T20 HS_Rank:I HS_Num:I HS_GPA:SG Activities:T50 Awards:T20 "
     "Add_Info:T50 Camps:T50 T1Score:I Remarks:T50 T3Score1:I T2Score:I Height:I Weight:I Oth_Phone:T20 Picture:T60 "
     "Video:BO Comments:T255 T1Name:T8 T2Name:T8 T3Name:T8 T3SName1:T8 T3SName2:T8 T3Score2:I",
     "ZID=ATHLETE PU", true},
    {"TEAM", teamUser, 12,
     "TCode:T5 TName:T30 LSC:T3 MailTo:T40 TAddr:T30 TCity:T30 TState:T3 TZip:T10 Day:T20 Eve:T20 Fax:T20 EMail:T36",
     "", true},
    {"tblWebPages", basSetup::CreateWebPagesTable, 2, "URL:T100 Comment:T50", "PrimaryKey=URL PU", false},
    {"CUSTOMAGEGROUP", basSetup::CreateCustomAgeGroupTable, 4, "Lo_Hi:I EventNum:I Stroke:I Distance:I",
     "Lo_Hi=LO_HI,STROKE,DISTANCE PU", false},
    {"CUSTOMRPTS", basSetup::CreateCustomRptsTable, 27,
     "Name:T30 Type:I SortBy:I Sex:I Prelim:I Splits:I Stroke:I Distance:I chkIncRelayLO:BO chkStandards:BO "
     "chkSince:BO SinceDate:DT chkImprove:I chkUntil:BO UntilDate:DT Grouping:I MeetType:T3 TopN:I Course:I "
     "chkChronological:BO Orientation:I chkActual:BO chkNoTimes:BO chkBest:I StdName:T8 chkComments:BO chkGoals:BO",
     "", true},
    {"CODE", codeUser, 4, "ABBR:T3 DESC:T30 CODE:L+ TYPE:B", "ZID=ABBR,TYPE PU", true},
    {"MEET", meetUser, 10,
     "Meet:L+ MName:T45 Start:DT End:DT AgeUp:DT Since:DT Course:T2 Location:T45 Remarks:T50 Type:T3",
     "ZID=MEET PU; Name=MNAME,START U; Start=START", true},
    {"MTEVENT", basSetup::CreateMtEventTable, 10, kEvents, "ZID=MTEVENT PU; MtEv=MEET,MTEV,MTEVX U", true},
    {"MTEVENTE", basSetup::CreateMtEventETable, 10, kEvents, "ZID=MTEVENT PU; MtEv=MEET,MTEV,MTEVX U", true},
    {"ENTRY", basSetup::CreateEntryTable, 9,
     "Meet:L Athlete:L I_R:T1 Course:T2 Score:L Ex:T1 MtEvent:L Misc:T1 Entry:L+",
     "ZID=ENTRY PU; Athlete=ATHLETE,MEET,MTEVENT,I_R U; Meet=MEET,MTEVENT,ATHLETE,I_R U; MtEvent=MTEVENT", true},
    {"RESULT", basSetup::CreateResultTable, 19,
     "MEET:L ATHLETE:L I_R:T1 SCORE:L F_P:T1 SPLIT:L EX:T1 ORIGIN:T4 NT:B RESULT:L+ MISC:T1 AGE:I DISTANCE:I "
     "STROKE:I MTEVENT:L PLACE:I RANK:I TRANK:I COURSE:T1",
     "ZID=RESULT PU; Athlete=ATHLETE; Fast=ATHLETE,I_R,DISTANCE,STROKE,COURSE,RANK; "
     "Meet=MEET,ATHLETE,I_R,MTEVENT,F_P U",
     true},
    {"SPLITS", basSetup::CreateSplitsTable, 3, "SplitID:L SplitIndex:B Split:L", "PrimaryKey=SPLITID,SPLITINDEX PU",
     false},
    {"JOURNAL", basSetup::CreateJournalTable, 3, "JDate:DT Subject:T20 Comment:T255", "", true},
    {"tblEvents", basSetup::CreatetblEvents, 7,
     "Athlete:L DATE:DT Type:I StartTime:DT EndTime:DT Comment:T80 ID:L+", "BY_DATE=DATE", true},
    {"tblComments", basSetup::CreatetblComments, 3, "Athlete:L ResultID:L Comment:T50", "ResultID=RESULTID U", true},
    {"tblHealth", basSetup::CreatetblHealth, 11,
     "Athlete:L DATE:DT HR:SG SLEEP:SG WEIGHT:SG WELLNESS:I CALORIES:I BODYFAT:I EXTRA1:I EXTRA2:I ID:L",
     "PrimaryKey=ID PU; BY_DATE=DATE", true},
    {"OPTIONS", basSetup::CreateOptionsTable, 33,
     "Standard:T8 Course:T1 Line1:T40 Line2:T40 RptUCase:BO SysAgeUp:DT MtAgeUp:I MtDate:DT CvtFactor:DB CvtType:B "
     "Cvt500:DB Cvt1650:DB FreeTurn:DB BackTurn:DB BreastTurn:DB FlyTurn:DB IMTurn:DB Straight:DB Y2L:BO "
     "Favorite:T8 PaperSize:B UseLeadOff:BO ImportDir:T60 ExportDir:T60 BackupDir:T60 ReportDir:T60 NoAge:B "
     "PalmImportDir:T60 FavSex:B BackupCheck:B UpdateCheck:B LastBackup:DT DbVersion:T5",
     "", true},
    {"FAVORITES", basSetup::CreateFavoritesTable, 3, "FavName:T8 FavMeetType:T3 FavCourse:T5", "", true},
    {"STDNAME", basSetup::CreateStdNameTable, 27,
     "StdFile:T8 Year:T4 Descript:T25 D1:T4 D2:T4 D3:T4 D4:T4 D5:T4 D6:T4 D7:T4 D8:T4 D9:T4 D10:T4 D11:T4 D12:T4 "
     "D1Des:T15 D2Des:T15 D3Des:T15 D4Des:T15 D5Des:T15 D6Des:T15 D7Des:T15 D8Des:T15 D9Des:T15 D10Des:T15 "
     "D11Des:T15 D12Des:T15",
     "", true},
};

// Adds nothing to the base fixture; it only gives these tests their own suite name. m_db, userDb()
// and session() come from SchemaTest or its support header.
class UserTablesTest : public SchemaTest {};

// Creates the tables one after another in the same database, so a name clash between two creators
// would also fail here. The ASSERT lines leave the whole test at the first table that can't be
// created, since later checks on it would mean nothing.
TEST_F(UserTablesTest, EveryTableHasItsFieldsIndexesAndDefaults) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        ASSERT_TRUE(c.create(*m_db));
        ASSERT_TRUE(userDb().tableExists(table));
        // Stored under the creator's own spelling.
        EXPECT_TRUE(userDb().tableNames().contains(table));

        const QStringList layout = layoutOf(userDb(), table);
        EXPECT_EQ(layout.size(), c.fieldCount);
        // List equality covers names, types, sizes and order together. The separate size check
        // above gives a quicker hint when a field is missing or extra.
        EXPECT_EQ(layout, tokens(c.layout));
        EXPECT_EQ(indexesOf(userDb(), table), indexList(c.indexes));

        // Defaults and the zero-length rule are not part of the compared layout text, so they are
        // read from the field definitions here.
        for (const db::FieldDef& f : userDb().tableDef(table).fields) {
            SCOPED_TRACE(f.name.toStdString());
            // tblWebPages is left out because one flag can't describe it: URL refuses "" while
            // Comment accepts it. Both are checked by position after the loop.
            if (f.type == db::FieldType::Text && table != QLatin1String("tblWebPages")) {
                EXPECT_EQ(f.allowZeroLength, c.defaultsPass);
            }
            // Long, Single, Double and date fields are not looked at, as the zero default concerns
            // Byte and Integer only. In CODE, for instance, TYPE is checked but the automatic
            // number CODE is not.
            if (f.type == db::FieldType::Byte || f.type == db::FieldType::Integer) {
                if (c.defaultsPass)
                    EXPECT_EQ(f.defaultValue.toInt(), 0) << "default " << f.defaultValue.toString().toStdString();
                else
                    EXPECT_TRUE(f.defaultValue.isNull());
            }
        }
    }
    const db::TableDef pages = userDb().tableDef(QStringLiteral("tblWebPages"));
    EXPECT_FALSE(pages.fields.at(0).allowZeroLength);
    EXPECT_TRUE(pages.fields.at(1).allowZeroLength);
    // A creator reports trouble through a message, so an empty list shows that no creator
    // complained while still returning true.
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

// Creating a table twice must not replace it. The row added between the two calls is the evidence:
// if the second call dropped and rebuilt MEET, the final count would be 0 instead of 1.
TEST_F(UserTablesTest, ACreatorFailsOnAnExistingTableAndKeepsIt) {
    ASSERT_TRUE(basSetup::CreateMeetTable(*m_db, false));
    addRow(userDb(), QStringLiteral("MEET"), {{"MName", "Spring Invite"}});
    EXPECT_FALSE(basSetup::CreateMeetTable(*m_db, false));
    // The recorded source must name the creator that failed, so the text here changes if the
    // routine is renamed.
    EXPECT_EQ(session().gErrSource, QStringLiteral("basSetup.CreateMeetTable"));
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("Program Error"));
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("MEET")), 1);
}

// With the database closed the creator must return false and record its own name instead of
// letting the error escape. Exactly one message is expected, so the failure may not be reported
// twice.
TEST_F(UserTablesTest, ACreatorWithoutAnOpenDatabaseReportsAndFails) {
    m_db->close();
    EXPECT_FALSE(basSetup::CreateJournalTable(*m_db));
    EXPECT_EQ(session().gErrSource, QStringLiteral("basSetup.CreateJournalTable"));
    EXPECT_EQ(kvrtest::script().messages().size(), 1);
}

// The flag true goes with the reports database. The four creators that have the flag must write to
// the database they are given, so the user database has to stay empty, and the layouts must match
// the same kTables rows as the user variants.
TEST_F(UserTablesTest, ReportsVariantsBuildTheSameLayoutInTheReportsDatabaseOnly) {
    session().gReportsDB = db::Database::create(path(QStringLiteral("Reports.mdb")));
    // Refers to the same object the creators receive below, so gReportsDB must not be replaced
    // while this reference is in use.
    db::Database& reports = *session().gReportsDB;
    ASSERT_TRUE(basSetup::CreateAthRecrTable(*session().gReportsDB, true));
    ASSERT_TRUE(basSetup::CreateCodeTable(*session().gReportsDB, true));
    ASSERT_TRUE(basSetup::CreateMeetTable(*session().gReportsDB, true));
    ASSERT_TRUE(basSetup::CreateTeamTable(*session().gReportsDB, true));
    EXPECT_TRUE(userDb().tableNames().isEmpty());

    for (const TableCase& c : kTables) {
        const QString table = QString::fromLatin1(c.table);
        // Only four of the tables exist here, so the others are skipped. A skipped table can't
        // fail in this loop; the comparison of names after it makes sure that exactly the expected
        // four are present.
        if (!reports.tableExists(table)) continue;
        SCOPED_TRACE(c.table);
        EXPECT_EQ(layoutOf(reports, table), tokens(c.layout));
        EXPECT_EQ(indexesOf(reports, table), indexList(c.indexes));
    }
    EXPECT_EQ(upperNames(reports.tableNames()), upperNames({"ATHRECR", "CODE", "MEET", "TEAM"}));

    // The reports pass gives Integer fields 0 but leaves Byte fields alone.
    const db::TableDef code = reports.tableDef(QStringLiteral("CODE"));
    // Positions follow the layouts in kTables: index 3 of CODE is TYPE, a Byte, and index 0 is
    // ABBR, a Text. Index 1 of ATHRECR, used below, is Grad, an Integer.
    EXPECT_TRUE(code.fields.at(3).defaultValue.isNull());
    EXPECT_TRUE(code.fields.at(0).allowZeroLength);
    EXPECT_EQ(reports.tableDef(QStringLiteral("ATHRECR")).fields.at(1).defaultValue.toInt(), 0);
}

// --- Rows the tables accept and refuse ---

TEST_F(UserTablesTest, AthleteRowsTakeTheirDefaultsAndNamesNeedNotBeUnique) {
    ASSERT_TRUE(basSetup::CreateAthleteTable(*m_db));
    // The same map is inserted twice, with the same name and the same empty ID_NO. Both inserts
    // must succeed because the ID_NO and LastName indexes are not unique, and the key Athlete is
    // numbered automatically, so each row gets its own.
    const QVariantMap swimmer{{"Last", "Smith"}, {"First", "Ann"}, {"Initial", ""}, {"ID_NO", ""}};
    addRow(userDb(), QStringLiteral("ATHLETE"), swimmer);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("ATHLETE"), swimmer); }), 0);

    db::TableCursor c = userDb().openTable(QStringLiteral("ATHLETE"));
    c.moveFirst();
    EXPECT_EQ(c.value(QStringLiteral("Age")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("StartMonth")).toInt(), 0);
    // Long and date fields have no default and stay null when not supplied, unlike the Integer
    // fields Age and StartMonth above, which read as 0.
    EXPECT_TRUE(c.value(QStringLiteral("Team1")).isNull());
    EXPECT_TRUE(c.value(QStringLiteral("StartTimeDay")).isNull());
    EXPECT_FALSE(c.value(QStringLiteral("KVR2000")).toBool());
    EXPECT_GT(c.value(QStringLiteral("Athlete")).toInt(), 0);
}

// Athlete is a plain Long and the primary key in both tables, so the caller supplies the number
// and a second row with 1 is refused.
TEST_F(UserTablesTest, OneInfoAndOneRecruitingRowPerSwimmer) {
    ASSERT_TRUE(basSetup::CreateAthInfoTable(*m_db));
    ASSERT_TRUE(basSetup::CreateAthRecrTable(*m_db, false));
    // The first table is stored as AthInfo but addressed as ATHINFO, so this also relies on table
    // names being matched without regard to case.
    for (const char* table : {"ATHINFO", "ATHRECR"}) {
        SCOPED_TRACE(table);
        addRow(userDb(), QString::fromLatin1(table), {{"Athlete", 1}});
        EXPECT_EQ(errorOf([&] { addRow(userDb(), QString::fromLatin1(table), {{"Athlete", 1}}); }), err::DuplicateKey);
    }
    db::TableCursor c = userDb().openTable(QStringLiteral("ATHRECR"));
    c.moveFirst();
    EXPECT_EQ(c.value(QStringLiteral("Height")).toInt(), 0);
    // The zero default does not extend to Single fields: an unset HS_GPA stays null, so it can be
    // told apart from a real 0.
    EXPECT_TRUE(c.value(QStringLiteral("HS_GPA")).isNull());
    EXPECT_FALSE(c.value(QStringLiteral("Video")).toBool());
}

TEST_F(UserTablesTest, MeetNamesAreUniquePerStartDate) {
    ASSERT_TRUE(basSetup::CreateMeetTable(*m_db, false));
    const QDate d1(2024, 3, 1), d2(2024, 3, 8);
    addRow(userDb(), QStringLiteral("MEET"), {{"MName", "Spring Invite"}, {"Start", d1}});
    EXPECT_EQ(errorOf([&] {
                  // The unique index on MNAME and START compares text without regard to case, so
                  // changing only the capitals still counts as the same meet on that date.
                  addRow(userDb(), QStringLiteral("MEET"), {{"MName", "SPRING INVITE"}, {"Start", d1}});
              }),
              err::DuplicateKey);
    // Changing either part of the index is enough: the same name a week later passes, and so does
    // another name on the first date.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("MEET"), {{"MName", "Spring Invite"}, {"Start", d2}}); }),
              0);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("MEET"), {{"MName", "Dual Meet"}, {"Start", d1}}); }), 0);
}

// The unique index covers MEET, MTEV and MTEVX together. Event 5 with "" and event 5 with "A" can
// stand side by side in meet 1, a second "" is refused, "a" collides with "A", and meet 2 may use
// number 5 again.
TEST_F(UserTablesTest, EventNumbersAreUniquePerMeetAndLetter) {
    ASSERT_TRUE(basSetup::CreateMtEventTable(*m_db));
    ASSERT_TRUE(basSetup::CreateMtEventETable(*m_db));
    for (const char* table : {"MTEVENT", "MTEVENTE"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        addRow(userDb(), t, {{"Meet", 1}, {"MtEv", 5}, {"MtEvX", ""}});
        EXPECT_EQ(errorOf([&] { addRow(userDb(), t, {{"Meet", 1}, {"MtEv", 5}, {"MtEvX", "A"}}); }), 0);
        EXPECT_EQ(errorOf([&] { addRow(userDb(), t, {{"Meet", 1}, {"MtEv", 5}, {"MtEvX", ""}}); }), err::DuplicateKey);
        EXPECT_EQ(errorOf([&] { addRow(userDb(), t, {{"Meet", 1}, {"MtEv", 5}, {"MtEvX", "a"}}); }), err::DuplicateKey);
        EXPECT_EQ(errorOf([&] { addRow(userDb(), t, {{"Meet", 2}, {"MtEv", 5}, {"MtEvX", ""}}); }), 0);
    }
    // Meet 2 has exactly one row, so the result is unambiguous. The row set is read straight after
    // opening, whereas the table cursors in this file are moved to the first row before reading.
    db::RowSet c = userDb().openRowSet(QStringLiteral("SELECT Distance, Lo_Hi FROM MTEVENT WHERE Meet = 2"));
    EXPECT_EQ(c.value(QStringLiteral("Distance")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("Lo_Hi")).toInt(), 0);
}

TEST_F(UserTablesTest, OneResultPerMeetSwimmerKindEventAndRound) {
    ASSERT_TRUE(basSetup::CreateResultTable(*m_db));
    const QVariantMap finals{{"MEET", 1}, {"ATHLETE", 2}, {"I_R", "I"}, {"MTEVENT", 3}, {"F_P", "F"}};
    addRow(userDb(), QStringLiteral("RESULT"), finals);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("RESULT"), finals); }), err::DuplicateKey);
    // Only F_P differs from the first row. As it is the last field of the unique Meet index, that
    // is enough to make the row distinct.
    QVariantMap prelims = finals;
    prelims[QStringLiteral("F_P")] = QStringLiteral("P");
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("RESULT"), prelims); }), 0);
    // Equal ranks of one swimmer are fine.
    QVariantMap other = finals;
    other[QStringLiteral("MTEVENT")] = 4;
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("RESULT"), other); }), 0);

    db::TableCursor c = userDb().openTable(QStringLiteral("RESULT"));
    c.moveFirst();
    // None of these fields was supplied in the inserted rows, so the zeros come from the Byte and
    // Integer defaults.
    for (const char* f : {"NT", "AGE", "PLACE", "RANK", "TRANK"})
        EXPECT_EQ(c.value(QString::fromLatin1(f)).toInt(), 0) << f;
}

// Two unique indexes cover the same four fields in different orders, so a repeated combination is
// refused. Changing I_R alone, from "I" to "E", makes a new one.
TEST_F(UserTablesTest, AnEntryPerSwimmerEventAndKind) {
    ASSERT_TRUE(basSetup::CreateEntryTable(*m_db));
    const QVariantMap entry{{"Meet", 1}, {"Athlete", 2}, {"MtEvent", 3}, {"I_R", "I"}};
    addRow(userDb(), QStringLiteral("ENTRY"), entry);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("ENTRY"), entry); }), err::DuplicateKey);
    QVariantMap relay = entry;
    relay[QStringLiteral("I_R")] = QStringLiteral("E");
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("ENTRY"), relay); }), 0);
}

TEST_F(UserTablesTest, SplitsAreKeyedByResultAndIndex) {
    ASSERT_TRUE(basSetup::CreateSplitsTable(*m_db));
    addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", 1}, {"SplitIndex", 4}, {"Split", 3010}});
    // The key is SplitID with SplitIndex, so (1, 4) is refused again even though Split changes
    // from 3010 to 3020.
    EXPECT_EQ(errorOf([&] {
                  addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", 1}, {"SplitIndex", 4}, {"Split", 3020}});
              }),
              err::DuplicateKey);
    // SplitIndex is a Byte, which holds 0 to 255, so 256 doesn't fit. The next insert leaves out
    // SplitID, which is part of the primary key and can't be null. Both checks accept any error,
    // without fixing which one.
    EXPECT_NE(errorOf([&] { addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", 1}, {"SplitIndex", 256}}); }), 0);
    EXPECT_NE(errorOf([&] { addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitIndex", 8}}); }), 0);
}

TEST_F(UserTablesTest, WebPagesNeedADistinctNonEmptyAddress) {
    ASSERT_TRUE(basSetup::CreateWebPagesTable(*m_db));
    addRow(userDb(), QStringLiteral("tblWebPages"), {{"URL", "https://example.org"}, {"Comment", ""}});
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("tblWebPages"), {{"URL", "https://example.org"}}); }),
              err::DuplicateKey);
    // "" and a missing URL are refused for different reasons: the field doesn't allow zero length,
    // and a primary key can't be null.
    EXPECT_NE(errorOf([&] { addRow(userDb(), QStringLiteral("tblWebPages"), {{"URL", ""}}); }), 0);
    EXPECT_NE(errorOf([&] { addRow(userDb(), QStringLiteral("tblWebPages"), {{"Comment", "no address"}}); }), 0);
    EXPECT_EQ(errorOf([&] {
                  addRow(userDb(), QStringLiteral("tblWebPages"), {{"URL", "u2"}, {"Comment", QString(51, 'c')}});
              }),
              err::FieldTooSmall);
    // Only the first insert succeeded, so a count of 1 shows that the refused rows left nothing
    // behind, including the one with 51 characters for the 50 of Comment.
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("tblWebPages")), 1);
}

TEST_F(UserTablesTest, OneCommentPerResultAndHealthKeyedByCalendarEntry) {
    ASSERT_TRUE(basSetup::CreatetblComments(*m_db));
    ASSERT_TRUE(basSetup::CreatetblHealth(*m_db));
    ASSERT_TRUE(basSetup::CreatetblEvents(*m_db));
    addRow(userDb(), QStringLiteral("tblComments"), {{"Athlete", 1}, {"ResultID", 7}, {"Comment", "PB"}});
    EXPECT_EQ(errorOf([&] {
                  addRow(userDb(), QStringLiteral("tblComments"), {{"Athlete", 1}, {"ResultID", 7}, {"Comment", "x"}});
              }),
              err::DuplicateKey);

    const QDate day(2024, 5, 1);
    addRow(userDb(), QStringLiteral("tblHealth"), {{"ID", 9}, {"DATE", day}});
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("tblHealth"), {{"ID", 9}, {"DATE", day}}); }),
              err::DuplicateKey);
    // ID in tblHealth is a plain Long and the primary key, not an automatic number, so leaving it
    // out is an error. The date may repeat, as the next insert with ID 10 shows.
    EXPECT_NE(errorOf([&] { addRow(userDb(), QStringLiteral("tblHealth"), {{"DATE", day}}); }), 0);
    addRow(userDb(), QStringLiteral("tblHealth"), {{"ID", 10}, {"DATE", day}});
    db::RowSet h = userDb().openRowSet(QStringLiteral("SELECT WELLNESS, HR FROM tblHealth WHERE ID = 10"));
    EXPECT_EQ(h.value(QStringLiteral("WELLNESS")).toInt(), 0);
    EXPECT_TRUE(h.value(QStringLiteral("HR")).isNull());

    // Unlike tblHealth, tblEvents numbers its own rows, so ID is left out. Two rows on the same
    // date are accepted because BY_DATE is not unique, and the second must get the higher number.
    addRow(userDb(), QStringLiteral("tblEvents"), {{"DATE", day}});
    addRow(userDb(), QStringLiteral("tblEvents"), {{"DATE", day}});
    db::TableCursor e = userDb().openTable(QStringLiteral("tblEvents"));
    e.moveFirst();
    const int first = e.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(e.value(QStringLiteral("Type")).toInt(), 0);
    e.moveNext();
    EXPECT_GT(e.value(QStringLiteral("ID")).toInt(), first);
}

TEST_F(UserTablesTest, OptionsStoredDefaultsAndSizes) {
    ASSERT_TRUE(basSetup::CreateOptionsTable(*m_db));
    // Line1 takes exactly its 40 characters, the longest text that fits. Everything else is left
    // out, so the values read below are the stored defaults.
    addRow(userDb(), QStringLiteral("OPTIONS"), {{"Line1", QString(40, 'x')}});
    db::TableCursor c = userDb().openTable(QStringLiteral("OPTIONS"));
    c.moveFirst();
    // Course and UseLeadOff have defaults of their own, "Y" and true, which the layout text in
    // kTables doesn't show. This is where they are pinned down.
    EXPECT_EQ(c.value(QStringLiteral("Course")).toString(), QStringLiteral("Y"));
    EXPECT_FALSE(c.value(QStringLiteral("RptUCase")).toBool());
    EXPECT_TRUE(c.value(QStringLiteral("UseLeadOff")).toBool());
    for (const char* f : {"MtAgeUp", "CvtType", "PaperSize", "NoAge", "FavSex", "BackupCheck", "UpdateCheck"}) {
        // The null check is needed because toInt() on a null QVariant also gives 0, so the
        // comparison alone couldn't tell a stored zero from a missing value.
        EXPECT_FALSE(c.value(QString::fromLatin1(f)).isNull()) << f;
        EXPECT_EQ(c.value(QString::fromLatin1(f)).toInt(), 0) << f;
    }
    EXPECT_TRUE(c.value(QStringLiteral("CvtFactor")).isNull());

    // One character over the limit must raise an error rather than be cut off: 41 for the 40 of
    // Line1, and 61 for the 60 of ImportDir.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("OPTIONS"), {{"Line1", QString(41, 'x')}}); }),
              err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("OPTIONS"), {{"ImportDir", QString(61, 'x')}}); }),
              err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("OPTIONS"), {{"Line2", ""}, {"Favorite", ""}}); }), 0);
}

TEST_F(UserTablesTest, CatalogueTablesHaveNoKeys) {
    ASSERT_TRUE(basSetup::CreateFavoritesTable(*m_db));
    ASSERT_TRUE(basSetup::CreateStdNameTable(*m_db));
    ASSERT_TRUE(basSetup::CreateCustomRptsTable(*m_db));
    ASSERT_TRUE(basSetup::CreateCustomAgeGroupTable(*m_db));
    // The second pass inserts the same rows again, which would collide with any unique index on
    // these three tables. CUSTOMAGEGROUP is kept out of the loop because it does have a key.
    for (int i = 0; i < 2; ++i) {
        addRow(userDb(), QStringLiteral("FAVORITES"), {{"FavName", "Fav"}});
        addRow(userDb(), QStringLiteral("STDNAME"), {{"StdFile", "AG2024"}});
        addRow(userDb(), QStringLiteral("CUSTOMRPTS"), {{"Name", "Top 3"}, {"Type", 0}});
    }
    // FavName holds 8 characters, so 9 is the shortest text that must be refused. Having no key
    // doesn't loosen the size limits.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("FAVORITES"), {{"FavName", QString(9, 'f')}}); }),
              err::FieldTooSmall);

    db::TableCursor r = userDb().openTable(QStringLiteral("CUSTOMRPTS"));
    r.moveFirst();
    EXPECT_EQ(r.value(QStringLiteral("TopN")).toInt(), 0);
    EXPECT_FALSE(r.value(QStringLiteral("chkGoals")).toBool());
    EXPECT_TRUE(r.value(QStringLiteral("SinceDate")).isNull());

    // Custom age groups: one row per age group, stroke and distance, whatever the event number.
    addRow(userDb(), QStringLiteral("CUSTOMAGEGROUP"),
           {{"Lo_Hi", 1112}, {"Stroke", 1}, {"Distance", 50}, {"EventNum", 1}});
    EXPECT_EQ(errorOf([&] {
                  addRow(userDb(), QStringLiteral("CUSTOMAGEGROUP"),
                         {{"Lo_Hi", 1112}, {"Stroke", 1}, {"Distance", 50}, {"EventNum", 2}});
              }),
              err::DuplicateKey);
}

} // namespace
