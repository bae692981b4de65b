/*
 * Exercises how a user database is opened, refused, offered for repair, swapped and closed, and
 * what the shared Session holds after each outcome. The tests make files under path(), open them
 * through the fixture's open() or openNew(), then compare session fields, the caption and the
 * messages collected by script(). Answers have to be queued before the open that asks the
 * question, and script().clear() keeps one attempt's messages out of the next count. A refused
 * file leaves the database already open in place, while a successful switch closes it and resets
 * the values that belonged to it.
 */
#include "SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/results/ResultCursor.h"
#include "core/session/RecentDatabases.h"
#include "core/schema/StandardsTables.h"
#include "core/schema/SystemDatabase.h"
#include "platform/db/RowSet.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kvr;
using kvrtest::script;

namespace {

class DatabaseSessionTest : public sessiontest::SessionTest {};

TEST_F(DatabaseSessionTest, ShortNameAndFolderOfAPath) {
    struct Case {
        const char* path;
        const char* shortName;
        const char* folder;
    };
    // Only the last extension is cut, so "Smith.Family.mdb" keeps "Smith.Family". A name without a
    // point, as in "/data/Smith", has no short name although its folder is still found.
    const Case cases[] = {
        {"/data/Smith.Family.mdb", "Smith.Family", "/data"},
        {"/home/u/KVR-E-Data/Smith.mdb", "Smith", "/home/u/KVR-E-Data"},
        {"Smith.mdb", "", "Smith.mdb"}, // no folder: no short name, the whole path as folder
        {"/data/Smith", "", "/data"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sessions::CurrentDbShortName(QString::fromLatin1(c.path)), QString::fromLatin1(c.shortName))
            << c.path;
        EXPECT_EQ(sessions::GetFolderOfPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder)) << c.path;
    }
}

TEST_F(DatabaseSessionTest, ANewDatabaseOpensWithItsSessionValues) {
    const QString file = openNew(QStringLiteral("Family.mdb"));
    const Session& s = session();
    EXPECT_TRUE(s.gDBOpen);
    ASSERT_TRUE(s.gDB);
    EXPECT_TRUE(s.gDB->isOpen());
    EXPECT_EQ(s.gDBPath, file);
    EXPECT_EQ(s.gDBName, QStringLiteral("Family"));
    EXPECT_EQ(s.gDataDir, home());
    EXPECT_TRUE(sessions::IsValidDatabase(*s.gDB));
    // Completed beyond the core tables.
    EXPECT_TRUE(s.gDB->tableExists(QStringLiteral("tblWebPages")));
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(DatabaseSessionTest, TheMarkerIsFoundInAnyLetterCase) {
    auto other = db::Database::create(path(QStringLiteral("marker.mdb")));
    db::TableDef t;
    // This single table with its single field is the whole content of the file, so nothing else is
    // needed for a database to count as valid.
    t.name = QStringLiteral("athlete");
    t.fields = {db::field(QStringLiteral("kvr2000"), db::FieldType::Boolean)};
    other->createTable(t);
    EXPECT_TRUE(sessions::IsValidDatabase(*other));

    auto lacking = db::Database::create(path(QStringLiteral("lacking.mdb")));
    // The definition is reused and keeps the table name "athlete"; with only the field changed, it
    // is the missing field that makes the file invalid.
    t.fields = {db::field(QStringLiteral("Last"), db::FieldType::Boolean)};
    lacking->createTable(t);
    EXPECT_FALSE(sessions::IsValidDatabase(*lacking));
}

TEST_F(DatabaseSessionTest, AFileOfAnotherKindIsRefusedAndTheCurrentDatabaseStaysOpen) {
    const QString family = openNew(QStringLiteral("Family.mdb"));
    // Held for the comparison below: the session must keep this very object, not a second one
    // opened on the same path.
    const auto current = session().gDB;
    const QString other = path(QStringLiteral("Other.mdb"));
    db::Database::create(other)->close(); // a database, but not one of ours

    EXPECT_FALSE(open(other));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
    const Session& s = session();
    EXPECT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDB, current);
    EXPECT_TRUE(s.gDB->isOpen());
    EXPECT_EQ(s.gDBPath, family);
    EXPECT_EQ(s.gDBName, QStringLiteral("Family"));
}

TEST_F(DatabaseSessionTest, AFileOfAnotherKindWithNothingOpenLeavesNoDatabase) {
    const QString other = path(QStringLiteral("Other.mdb"));
    db::Database::create(other)->close();
    EXPECT_FALSE(open(other));
    const Session& s = session();
    EXPECT_FALSE(s.gDBOpen);
    EXPECT_FALSE(s.gDB);
    // A file of another kind leaves no path behind, whereas a damaged file keeps its path in the
    // session and the caption.
    EXPECT_EQ(s.gDBPath, QString());
    EXPECT_EQ(caption(), QStringLiteral("Orvane's KVR ENCORE - Database: No Database Open"));
}

TEST_F(DatabaseSessionTest, ADatabaseHeldByAnotherProgramIsNamedAndTheCurrentOneKept) {
    const QString family = openNew(QStringLiteral("Family.mdb"));
    const QString busy = path(QStringLiteral("Busy.mdb"));
    // The file is a valid database, so the lock taken below is the one reason left for refusing
    // it.
    ASSERT_TRUE(sessions::CreateDatabaseFile(busy));

    // A lock taken through a descriptor of its own stands for another program holding the file.
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file description, so a second open of the file conflicts with it
    // even inside one process. LOCK_NB makes the call fail at once instead of waiting if the file
    // is already locked.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The attempt has to come before the descriptor is closed, because closing it releases the
    // lock.
    EXPECT_FALSE(open(busy));
    ::close(fd);

    EXPECT_EQ(script().messages(),
              QStringList{busy + QStringLiteral(" Database already opened exclusively by another user.")});
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, family);
}

TEST_F(DatabaseSessionTest, ADamagedFileIsOfferedForRepair) {
    const QString damaged = path(QStringLiteral("Damaged.mdb"));
    // The assertion needs a lambda that returns nothing, and a failure leaves the lambda, not the
    // test. The file is closed when the lambda returns, so the bytes are written out before
    // anything opens the path.
    auto writeGarbage = [&] {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    writeGarbage();

    // No: nothing opens, the path stays in the caption.
    script().answer(MsgResult::No);
    EXPECT_FALSE(open(damaged));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.endsWith(QStringLiteral("\r\n\r\nAttempt to Repair it?")));
    EXPECT_EQ(script().last().style, 52);
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, damaged);
    EXPECT_EQ(caption(), QStringLiteral("Orvane's KVR ENCORE - Database:") + damaged);

    // Yes without a repair available ends as No does, and says the repair could not be done.
    const QString notRepaired = QStringLiteral("The database ") + damaged +
                                QStringLiteral(" could not be repaired. The file has not been changed.");
    const QString wasRepaired = QStringLiteral("The database ") + damaged + QStringLiteral(" was repaired.");
    // Dropping the earlier question makes the counts below cover one attempt: message 0 is the
    // question and message 1 its outcome.
    script().clear();
    script().answer(MsgResult::Yes);
    EXPECT_FALSE(open(damaged));
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().messages().at(1), notRepaired);
    // The size still equals the 4096 bytes written above; the content itself is not compared.
    EXPECT_EQ(QFile(damaged).size(), 4096);

    // A repair that fails says so; the file stays as it was.
    repair = [](const QString&) { return false; };
    script().clear();
    script().answer(MsgResult::Yes);
    EXPECT_FALSE(open(damaged));
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().messages().at(1), notRepaired);
    EXPECT_FALSE(session().gDBOpen);

    // A repair that leaves the file damaged is offered again; one that mends it lets the open go on.
    QStringList repaired;
    int attempts = 0;
    repair = [&](const QString& file) {
        repaired << file;
        // The first call reports success but leaves the garbage in place, so the open fails again
        // and asks again. The second call puts a real database there, and the open after it
        // succeeds.
        if (++attempts == 2) {
            QFile::remove(file);
            EXPECT_TRUE(sessions::CreateDatabaseFile(file));
        }
        return true;
    };
    script().clear();
    // One answer is queued for each question: the open asks after the first failure and once more
    // after the repair that changed nothing.
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    EXPECT_TRUE(open(damaged));
    EXPECT_EQ(repaired, QStringList({damaged, damaged}));
    // Each repair that was done is reported before the file is opened again.
    ASSERT_EQ(script().messages().size(), 4);
    // The messages run question, outcome, question, outcome, which puts the two outcomes at 1 and
    // 3.
    EXPECT_EQ(script().messages().at(1), wasRepaired);
    EXPECT_EQ(script().messages().at(3), wasRepaired);
    EXPECT_TRUE(session().gDBOpen);
}

TEST_F(DatabaseSessionTest, OpeningAnotherDatabaseClosesTheFirstWithItsValues) {
    openNew(QStringLiteral("First.mdb"));
    Session& s = session();
    // This reference keeps the first database object alive after the session lets it go, so its
    // state can still be asked.
    const auto first = s.gDB;
    // Gives the session a result cursor; without one the checks on gRsResult below would prove
    // nothing.
    results::resultCursor(s);
    s.gFavorite = QStringLiteral("Champs");
    s.gDB->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES ('Reed', 'Ann', 'F')"));
    // The swimmer's number is read back from the row just inserted, so the choice refers to an
    // athlete that exists.
    ASSERT_TRUE(workspace().setCurrentSwimmer(s.gDB->scalar(QStringLiteral("SELECT Athlete FROM ATHLETE")).toInt()));
    // Meet 9 and a count of 2 have no rows behind them. They only need to differ from the 0
    // expected after the switch.
    workspace().setCurrentMeet(9);
    workspace().setSwimmerCount(2);
    // A weak pointer does not keep the cursor alive, so its expiry below shows that no owner was
    // left after the switch.
    const std::weak_ptr<db::TableCursor> cursor = s.gRsResult;

    openNew(QStringLiteral("Second.mdb"));
    // The object still exists through the reference held here, so this shows that it was closed
    // explicitly and not merely released.
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(cursor.expired());
    EXPECT_FALSE(s.gRsAthlete);
    EXPECT_FALSE(s.gRsResult);
    EXPECT_EQ(s.gFavorite, QString());
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    EXPECT_EQ(workspace().currentMeet(), 0);
    EXPECT_EQ(workspace().swimmerCount(), 0);
    EXPECT_EQ(s.gDBName, QStringLiteral("Second"));
    EXPECT_TRUE(s.gDBOpen);
}

TEST_F(DatabaseSessionTest, EachDatabaseReopensWithItsRememberedStandard) {
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    // Both databases hold the three standards; each is left with its own current.
    auto withStandards = [&](const QString& name) {
        const QString file = openNew(name);
        // EXPECT is used because the lambda returns a value, and the ASSERT macros can stand only
        // in functions that return nothing.
        for (const char* standard : {"STDA", "STDB", "STDC"})
            EXPECT_TRUE(schema::CreateStandardsTable(userDb(), QString::fromLatin1(standard)));
        return file;
    };
    const QString a = withStandards(QStringLiteral("A.mdb"));
    workspace().setCurrentStandard(QStringLiteral("STDA"));
    // Saved while A is still the open database, since the standard is recorded for the database
    // the session has open at that moment. Saving after the switch would record it for B.
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), workspace().currentStandard()));
    const QString b = withStandards(QStringLiteral("B.mdb"));
    // B has nothing remembered yet, and A's STDA must not carry over into it.
    EXPECT_EQ(workspace().currentStandard(), QString());
    workspace().setCurrentStandard(QStringLiteral("STDB"));
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), workspace().currentStandard()));

    ASSERT_TRUE(open(a));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("STDA"));
    EXPECT_TRUE(workspace().standard().rows); // loaded with the database, ready for lookups
    // the switch records it again without losing it
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), workspace().currentStandard()));
    ASSERT_TRUE(open(b));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("STDB"));
    ASSERT_TRUE(open(a));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("STDA"));

    // Opening the same file again keeps the standard chosen in this session.
    workspace().setCurrentStandard(QStringLiteral("STDC"));
    // STDC was never saved, and the record for A still says STDA. Reading the record on this
    // reopen would bring STDA back and lose the user's choice.
    ASSERT_TRUE(open(a));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("STDC"));

    // Closed, the database has no standard current.
    workspace().closeDatabase();
    EXPECT_EQ(workspace().currentStandard(), QString());
    // The loaded rows go together with the name, so no lookup can use the standard of a closed
    // database.
    EXPECT_FALSE(workspace().standard().rows);
}

TEST_F(DatabaseSessionTest, ClosingWithNothingOpenIsHarmless) {
    // Two functions of the same name are called, the program's and the test support's. Both have
    // to accept a session without a database and show no message.
    kvr::closeUserDatabase(session());
    kvrtest::closeUserDatabase(session());
    sessions::CloseReportsDB(session());
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(DatabaseSessionTest, AnEmptyPathOpensNothing) {
    workspace().nameClosedDatabase(QString());
    // The path is handed over from the session's own gDBPath. An empty one makes the open fail
    // silently, unlike a damaged or foreign file, which brings up a message.
    EXPECT_FALSE(workspace().openDatabase(session().gDBPath));
    EXPECT_FALSE(session().gDBOpen);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(DatabaseSessionTest, SettingsOfTheOpenedDatabaseAreLoaded) {
    openNew(QStringLiteral("Family.mdb"));
    Session& s = session();
    // Both values are spoiled after the open, so the expected ones can come only from the load.
    // The favourite meet type has to be emptied as well, because no favourite is set in a new
    // database.
    s.gNoDate = QDate();
    s.gFavMeetType = QStringLiteral("HS");
    sessions::LoadDatabaseSettings(session());
    EXPECT_EQ(s.gNoDate, QDate(1900, 1, 1));
    EXPECT_EQ(s.gConvert[0], 1.11);
    EXPECT_EQ(s.gFavMeetType, QString());
    EXPECT_EQ(s.gStrokes.size(), 8);
    EXPECT_EQ(script().messages(), QStringList());
}

} // namespace
