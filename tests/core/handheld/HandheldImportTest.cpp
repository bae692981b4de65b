// The import of swims timed on the handheld, from handheld backup files the tests write.
#include "HandheldTestSupport.h"

#include "core/handheld/HandheldImport.h"
#include "platform/pdb/PdbFile.h"
#include "platform/pdb/PdbTable.h"

#include <QFile>

using namespace kvr;
using namespace kvr::handheld;
using handheldtest::kTimesColumns;
using handheldtest::writeHandheld;

namespace {

// Takes swims timed on a handheld through the whole import and checks what reaches the family
// database. SetUp writes a set of backup files that match a meet and its entry events, and a test
// may rewrite single files before calling prepare. The steps depend on their order: copy the
// files, convert them, check version and origin, build the import database, then read the meet and
// the rows and import them. ImportRows writes its verdict into the status column of the rows it is
// given, so the tests read the outcome from there.
class HandheldImportTest : public handheldtest::HandheldTest {
protected:
    void SetUp() override {
        HandheldTest::SetUp();
        ann = addSwimmer("Smith", "Ann", QDate(1990, 3, 15));
        bob = addSwimmer("Jones", "Bob", QDate(1991, 6, 1), true, "M");
        meet = addMeet("City Invitational", QDate(2003, 3, 5));
        ev12 = addEvent("MTEVENTE", meet, 12, QVariant(), 100, 1);
        userDb().execute("UPDATE MTEVENTE SET Lo_Hi=1112 WHERE MtEvent=?", {ev12});
        ev7 = addEvent("MTEVENTE", meet, 7, "A", 50, 2);
        userDb().execute("UPDATE MTEVENTE SET Lo_Hi=99 WHERE MtEvent=?", {ev7});
        backup = path("Palm/Ann/Backup");
        work = path("import");
        QDir().mkpath(backup);
        writeAll();
    }

    // The default arguments pass both the version and the origin check, so only a test of those
    // checks has to give its own. The file endings differ in case on purpose of the data: the copy
    // step has to find .pdb and .PDB alike.
    void writeAll(const QString& version = "2.5", const QString& copyright = "(c) 2003 " + OriginText()) {
        const QString a = QString::number(ann), b = QString::number(bob);
        writeHandheld(backup + "/ZRB051700_KVRMEET.pdb",
                      {{"MEETID", 6}, {"MEETNAME", 30}, {"MEETDATE", 10}, {"COURSE", 1}, {"MEETIDTM", 6}, {"SOURCE", 1}},
                      {{QString::number(meet), "City Invitational", "3/5/2003", "L", QString::number(meet), ""}});
        // The five rows take different ways through the import: a plain swim, a disqualified one,
        // a swimmer number the family database does not know, a 200 under event 12, which is a
        // 100, and a swim with a blank time.
        writeHandheld(backup + "/ZRB051700_KVRTIMES.PDB", kTimesColumns,
                      {{a, "Free", "1", "100", "Y", "F", "1", " 1:04.50", "", "2", "", "", "", "F", " 12 ", "1", ""},
                       {a, "Back", "2", "50", "Y", "F", "2", "   35.10", "", "", "", "DQ", "", "F", "  7A", "1", ""},
                       {"999", "Free", "1", "100", "Y", "F", "3", " 1:10.00", "", "", "", "", "", "F", " 12 ", "1", ""},
                       {b, "Free", "1", "200", "Y", "F", "4", " 2:20.00", "", "", "", "", "", "M", " 12 ", "1", ""},
                       {b, "Free", "1", "100", "Y", "F", "5", "   ", "", "", "", "", "", "M", " 12 ", "1", ""}});
        writeHandheld(backup + "/ZRB051700_KVREVENT.pdb",
                      {{"MEETID", 6}, {"EVENTID", 6}, {"EVENTNUM", 4}, {"STROKE", 6}, {"STROKECODE", 1},
                       {"DISTANCE", 5}, {"AGEGROUP", 10}, {"SEX", 1}},
                      {{QString::number(meet), "1", " 12 ", "Free", "1", "  100", "11-12", "F"},
                       {QString::number(meet), "2", "  7A", "Back", "2", "   50", "Open", "F"}});
        // Swim 2 has an empty first split, which must not be stored as a time of zero. SPLITTIME
        // is the running time and SPLITLAP the lap alone.
        writeHandheld(backup + "/ZRB051700_KVRSPLIT.pdb",
                      {{"RESULTID", 6}, {"SPLITNUM", 4}, {"SPLITTIME", 8}, {"SPLITLAP", 8}, {"MEETID", 6}},
                      {{"1", "50", "   30.12", "   30.12", ""}, {"1", "100", " 1:04.50", "   34.38", ""},
                       {"2", "25", "", "", ""}, {"2", "50", "   35.10", "   18.00", ""}});
        // Ann is listed twice here, and her swims must still appear only once each in the rows.
        writeHandheld(backup + "/ZRB051700_KVRATHLT.pdb", {{"ATHLETEID", 6}, {"SHOWNAME", 30}, {"SEX", 1}},
                      {{a, "Smith, Ann", "F"}, {a, "Smith, Ann", "F"}, {b, "Jones, Bob", "M"}, {"999", "Ghost, Gus", "M"}});
        writeHandheld(backup + "/ZRB051700_KVRADMIN.pdb", {{"VERSIONNUM", 10}}, {{version}});
        writeHandheld(backup + "/ZRB051700_KVRCONTROL.PDB", {{"COPYRIGHT", 60}}, {{copyright}});
    }

    // Must run after the last change to the backup files, since it works on a copy of them. The
    // ASSERT macros need a void function, and a failed one leaves only this helper, not the test
    // that called it.
    void prepare() {
        ASSERT_TRUE(CopyPalmFilesToRVDirectory(backup, work));
        QString why;
        // A result of -1 means that every file was converted; any other value tells where the
        // conversion stopped.
        ASSERT_EQ(ConvertToMDB(work, &why), -1) << why.toStdString();
        ASSERT_GE(GetQuellinVersion(work), 2);
        ASSERT_TRUE(GetCopyRight(work));
        BuildImportDatabase(work);
    }

    qint32 ann = 0, bob = 0, meet = 0, ev12 = 0, ev7 = 0;
    QString backup, work;
};

TEST(HandheldImportCodes, AgeGroupsAndLeadingNumbers) {
    struct Case {
        QString text;
        int loHi;
    };
    // A range joins both ages, low times 100 plus high: 9-10 gives 910. "10&U" has no low age and
    // gives 10, "15&O" takes 99 as its high age and gives 1599, and an empty text counts as Open,
    // 99.
    for (const Case& c : QList<Case>{{"Open", 99}, {"", 99}, {"9-10", 910}, {"11-12", 1112}, {"10&U", 10},
                                     {"15&O", 1599}, {"open", 99}})
        EXPECT_EQ(GetLoHi(c.text), c.loHi) << c.text.toStdString();
    EXPECT_EQ(LeadingNumber("12"), 12);
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // a time gives its minutes and "2.5" gives 2.
    EXPECT_EQ(LeadingNumber(" 1:05.32"), 1);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("2.5"), 2);
}

TEST_F(HandheldImportTest, FindsTheBackupFolderAndSavesIt) {
    QDir().mkpath(path("Palm/Zed/Backup"));
    QFile::copy(backup + "/ZRB051700_KVRTIMES.PDB", path("Palm/Zed/Backup/zrb051700_kvrtimes.pdb"));
    EXPECT_EQ(FindBackupFolder(path("Palm")), backup + "/");
    EXPECT_EQ(FindBackupFolder(path("Nowhere")), "");
    EXPECT_EQ(GetSavedPalmDirectory(userDb()), "");
    // The limit of 60 characters includes the slash added at the end. A slash and 58 letters make
    // 59, and the added one makes 60, which fits. One letter more would make 61: it is refused,
    // and the folder saved before stays.
    EXPECT_TRUE(SavePalmDirectory(userDb(), "/" + QString(58, 'a')));
    EXPECT_EQ(GetSavedPalmDirectory(userDb()).size(), 60);
    EXPECT_FALSE(SavePalmDirectory(userDb(), "/" + QString(59, 'a')));
    EXPECT_EQ(GetSavedPalmDirectory(userDb()), "/" + QString(58, 'a') + "/");
}

TEST_F(HandheldImportTest, VersionAndOriginAreChecked) {
    struct Case {
        QString version, copyright;
        int wantVersion;
        bool wantOrigin;
    };
    const QList<Case> cases = {{"1.9", OriginText(), 1, true},
                               {"2", "x" + OriginText() + "y", 2, true},
                               {"2.5", OriginText().toLower(), 2, false},
                               {"", "", 0, false}};
    for (const Case& c : cases) {
        writeAll(c.version, c.copyright);
        ASSERT_TRUE(CopyPalmFilesToRVDirectory(backup, work));
        ASSERT_EQ(ConvertToMDB(work), -1);
        EXPECT_EQ(GetQuellinVersion(work), c.wantVersion) << c.version.toStdString();
        EXPECT_EQ(GetCopyRight(work), c.wantOrigin) << c.copyright.toStdString();
    }
}

TEST_F(HandheldImportTest, ADamagedFileStopsTheConversionThere) {
    QFile split(backup + "/ZRB051700_KVRSPLIT.pdb");
    ASSERT_TRUE(split.open(QIODevice::ReadWrite));
    // Seventy bytes are less than the header of a Palm database, so the file cannot even be opened
    // as one.
    split.resize(70);
    split.close();
    ASSERT_TRUE(CopyPalmFilesToRVDirectory(backup, work));
    QString why;
    // The value 3 is the place of the split file in the conversion order. The athletes table is
    // missing as well, because nothing after the damaged file is converted.
    EXPECT_EQ(ConvertToMDB(work, &why), 3);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(work + "/SPLITS.MDB"));
    EXPECT_FALSE(QFile::exists(work + "/ATHLETES.MDB"));
}

TEST_F(HandheldImportTest, TimedSwimsBecomeRankedResultsWithSplits) {
    prepare();
    const auto info = GetMeetInfo(userDb(), work);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->meet, meet);
    // The course comes from the meet file, which says L, although the timed rows themselves say Y.
    EXPECT_EQ(info->courseWord, "LCM");
    auto rows = GetPalmResults(work);
    ASSERT_EQ(rows.size(), 4); // blank time left out; swimmers listed once
    EXPECT_EQ(rows[0].values[colName], "Ghost, Gus");
    EXPECT_EQ(rows[1].values[colName], "Jones, Bob");
    EXPECT_EQ(rows[2].values[colAgeGroup], "11-12");
    // The mark selects a row for the import. Clearing it further down gives this same row the
    // status Not Selected.
    rows[3].mark = true;

    EXPECT_TRUE(ImportRows(userDb(), *info, rows, false, true, work));
    QStringList statuses;
    for (const PalmRow& r : rows) statuses << r.values[colStatus];
    EXPECT_EQ(statuses, (QStringList{"Unknown Swimmer", "Event Mismatch", "Added", "Added"}));
    // The meet got its result events from the entry events before matching.
    EXPECT_EQ(count("MTEVENT WHERE Meet=?", {meet}), 2);
    EXPECT_EQ(count("RESULT WHERE Meet=?", {meet}), 2);
    const qint32 free = userDb().scalar("SELECT Result FROM RESULT WHERE Meet=? AND Stroke=1", {meet}).toInt();
    EXPECT_EQ(field("RESULT", "Result", free, "Score").toInt(), 6450);
    EXPECT_EQ(field("RESULT", "Result", free, "Place").toInt(), 2);
    // The age is the one on the day of the meet: on 5 March 2003 Ann is ten days short of 13.
    EXPECT_EQ(field("RESULT", "Result", free, "Age").toInt(), 12);
    EXPECT_EQ(field("RESULT", "Result", free, "NT").toInt(), 0);
    const qint32 back = userDb().scalar("SELECT Result FROM RESULT WHERE Meet=? AND Stroke=2", {meet}).toInt();
    // A disqualified swim is stored with its own NT code, and its time of 35.10 is kept beside it.
    EXPECT_EQ(field("RESULT", "Result", back, "NT").toInt(), 5);
    EXPECT_EQ(field("RESULT", "Result", back, "Score").toInt(), 3510);
    // Long course: indexes 2, 4; an empty split time leaves a gap.
    EXPECT_EQ(count("SPLITS WHERE SplitID=?", {free}), 2);
    // The lap is stored, 34.38, not the running time of 1:04.50. The index follows the place of
    // the split in its swim, two for each: the 50 of the backstroke is its second split and gets
    // 4, while the 50 of the freestyle is the first and gets 2.
    EXPECT_EQ(userDb().scalar("SELECT Split FROM SPLITS WHERE SplitID=? AND SplitIndex=4", {free}).toInt(), 3438);
    EXPECT_EQ(userDb().scalar("SELECT SplitIndex FROM SPLITS WHERE SplitID=?", {back}).toInt(), 4);

    // Again: existing results are duplicates unless overwritten.
    EXPECT_TRUE(ImportRows(userDb(), *info, rows, false, true, work));
    EXPECT_EQ(rows[2].values[colStatus], "Duplicate");
    // A wrong score is planted so that the overwrite has something to put right; otherwise Updated
    // could be reported without a write being noticed.
    userDb().execute("UPDATE RESULT SET Score=1 WHERE Result=?", {free});
    rows[3].mark = false;
    EXPECT_TRUE(ImportRows(userDb(), *info, rows, true, true, work));
    EXPECT_EQ(rows[2].values[colStatus], "Updated");
    EXPECT_EQ(rows[3].values[colStatus], "Not Selected");
    EXPECT_EQ(field("RESULT", "Result", free, "Score").toInt(), 6450);
    EXPECT_EQ(count("RESULT WHERE Meet=?", {meet}), 2);

    RankImportedRecords(userDb(), true);
    EXPECT_EQ(rankOf(free), 1);

    CleanUpMDBs(work);
    EXPECT_TRUE(QDir(work).entryList({"*.mdb", "*.MDB", "*.pdb", "*.PDB"}, QDir::Files).isEmpty());
}

// Swims timed without a round are stored with no round (Null); importing them again finds them,
// as a duplicate or, with overwrite, to update them.
TEST_F(HandheldImportTest, SwimsWithoutARoundAreFoundAgain) {
    // The sixth column, F in the usual data, is left blank here. The file is rewritten before
    // prepare, which copies it.
    const QString a = QString::number(ann);
    writeHandheld(backup + "/ZRB051700_KVRTIMES.PDB", kTimesColumns,
                  {{a, "Free", "1", "100", "Y", "", "1", " 1:04.50", "", "2", "", "", "", "F", " 12 ", "1", ""},
                   {a, "Back", "2", "50", "Y", "", "2", "   35.10", "", "", "", "", "", "F", "  7A", "1", ""}});
    prepare();
    const auto info = GetMeetInfo(userDb(), work);
    ASSERT_TRUE(info);
    auto rows = GetPalmResults(work);
    ASSERT_EQ(rows.size(), 2);
    // Each run starts from what the one before left. In SQL, Null never equals Null, so a plain
    // comparison of the round would miss the stored swims and add them a second time. The last run
    // shows that an updated swim can still be found.
    const struct {
        bool overwrite;
        const char* status;
    } runs[] = {{false, "Added"}, {false, "Duplicate"}, {true, "Updated"}, {false, "Duplicate"}};
    for (const auto& run : runs) {
        EXPECT_TRUE(ImportRows(userDb(), *info, rows, run.overwrite, true, work));
        for (const PalmRow& r : rows) EXPECT_EQ(r.values[colStatus], run.status) << run.status;
        EXPECT_EQ(count("RESULT WHERE Meet=?", {meet}), 2) << run.status;
        EXPECT_EQ(count("RESULT WHERE Meet=? AND F_P IS NULL", {meet}), 2) << run.status;
    }
}

// An import that fails part way writes nothing, and no row is left showing "Added".
TEST_F(HandheldImportTest, ARolledBackImportShowsNoRowAdded) {
    prepare();
    const auto info = GetMeetInfo(userDb(), work);
    ASSERT_TRUE(info);
    auto rows = GetPalmResults(work);
    ASSERT_EQ(rows.size(), 4);
    // The trigger refuses only the backstroke, so the freestyle, earlier in the list, can already
    // be written when the import fails. The count of 0 shows that it was taken back too, and its
    // status has to follow.
    userDb().execute("CREATE TRIGGER refuse_back BEFORE INSERT ON RESULT WHEN NEW.Stroke = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(ImportRows(userDb(), *info, rows, false, true, work));
    EXPECT_EQ(count("RESULT WHERE Meet=?", {meet}), 0);
    for (const PalmRow& r : rows) {
        EXPECT_NE(r.values[colStatus], "Added") << r.values[colName].toStdString();
        EXPECT_NE(r.values[colStatus], "Updated") << r.values[colName].toStdString();
    }
}

TEST_F(HandheldImportTest, AMeetWithAnotherStartDateIsNotFound) {
    // The meet keeps its number and name and moves by one day, while the handheld file still says
    // 3/5/2003. A matching number alone is therefore not enough to find the meet.
    userDb().execute("UPDATE MEET SET Start=? WHERE Meet=?", {QDate(2003, 3, 6), meet});
    prepare();
    EXPECT_FALSE(GetMeetInfo(userDb(), work));
}

} // namespace
