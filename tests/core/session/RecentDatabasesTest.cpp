/*
 * Exercises the list of recently used databases kept in the system database's Settings table,
 * along with the rule for database names and the creation of new files. Rows enter Settings
 * through SaveLastDatabase, which records the session's current path, or through addSetting when a
 * test needs chosen dates. GetLastDatabase reads them back and drops rows whose files have
 * vanished, so a row that should survive needs a real file on disk. Prompts are answered and
 * recorded by the shared script, which tests clear before checking the messages of a later step.
 */
#include "SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/session/RecentDatabases.h"
#include "core/schema/SystemDatabase.h"
#include "platform/db/RowSet.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace kvr;
using kvrtest::script;

namespace {

// Compared whole with the recorded message, so the carriage return in the middle must match as
// well as the words.
const QString kNameRule = QStringLiteral("The database name can not be longer than 20 characters\r"
                                         "and can not include quotes, apostrophes, slashes or colons.");

class RecentDatabasesTest : public sessiontest::SessionTest {
protected:
    // A fatal failure here keeps the test body from running, so sysDb() is not dereferenced when
    // the system database did not open.
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    }
    db::Database& sysDb() { return *session().gSysDB; }

    // An empty file is enough, since these tests need it to exist and do not open it as a
    // database. It closes when f leaves scope.
    QString touch(const QString& name) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return file;
    }
    // Writes the row directly instead of through SaveLastDatabase, so that a test can choose the
    // date and name files that were never opened.
    void addSetting(const QString& full, const QDateTime& when, const QString& standard = QString()) {
        sysDb().execute(
            QStringLiteral("INSERT INTO Settings (FullName, ShortName, StandardFile, Date) VALUES (?, ?, ?, ?)"),
            {full, QStringLiteral("x"), standard, when});
    }
    // Queries the table itself rather than GetLastDatabase, which lets a test tell a row deleted
    // from storage from one merely left out of the list.
    QStringList recordedNewestFirst() {
        QStringList out;
        db::RowSet rows = sysDb().openRowSet(QStringLiteral("SELECT FullName FROM Settings ORDER BY Date DESC"));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << rows.value(0).toString();
        return out;
    }
};

// Validity and message are separate columns because a blank name is refused silently, while the
// other refusals show the rule. The limit is inclusive: 20 letters pass, 21 do not.
TEST_F(RecentDatabasesTest, DatabaseNameRule) {
    struct Case {
        QString name;
        bool valid;
        bool message;
    };
    const Case cases[] = {
        {QStringLiteral("Smith"), true, false},
        {QString(20, QLatin1Char('a')), true, false},
        {QString(21, QLatin1Char('a')), false, true},
        {QStringLiteral("   "), false, false},
        {QStringLiteral("O'Neil"), false, true},
        {QStringLiteral("Say\"Hi"), false, true},
        {QStringLiteral("a:b"), false, true},
        {QStringLiteral("a|b"), false, true},
        {QStringLiteral("a\\b"), false, true},
    };
    for (const Case& c : cases) {
        script().clear();
        EXPECT_EQ(sessions::ValidDBName(c.name, 20), c.valid) << c.name.toStdString();
        EXPECT_EQ(script().messages(), c.message ? QStringList{kNameRule} : QStringList()) << c.name.toStdString();
    }
}

TEST_F(RecentDatabasesTest, ChosenFileNames) {
    struct Case {
        QString chosen;
        bool accepted;
        bool askAgain;
        QString message;
    };
    // The length limit applies to the name without its extension: 20 letters plus ".mdb" pass.
    // "SmithMDB" has no dot, so its ending does not count as an extension and the result is
    // "/d/SmithMDB.mdb".
    const Case cases[] = {
        {QStringLiteral("/d/Smith.MDB"), true, false, {}},
        {QStringLiteral("/d/smith.mdb"), true, false, {}},
        {QStringLiteral("/d/Smith.mdbx"), false, true, QStringLiteral("Not a valid filename: /d/Smith.mdbx")},
        {QStringLiteral("/d/Smith.txt"), false, true, QStringLiteral("Not a valid filename: /d/Smith.txt")},
        {QStringLiteral("/d/Smith"), true, false, {}}, // the extension is added
        {QStringLiteral("/d/SmithMDB"), true, false, {}},
        {QStringLiteral("/d/") + QString(21, QLatin1Char('a')) + QStringLiteral(".mdb"), false, true, kNameRule},
        {QStringLiteral("/d/") + QString(20, QLatin1Char('a')) + QStringLiteral(".mdb"), true, false, {}},
    };
    for (const Case& c : cases) {
        script().clear();
        // Reset for each case, so a true left by an earlier refusal cannot carry over.
        bool askAgain = false;
        const QString result = sessions::CheckChosenDatabaseFile(c.chosen, askAgain);
        // Looks for the dot in the file name alone, so a dot in a folder name would not count as
        // an extension.
        const QString expected = QFileInfo(c.chosen).fileName().contains(QLatin1Char('.')) ? c.chosen : c.chosen + ".mdb";
        EXPECT_EQ(result, c.accepted ? expected : QString()) << c.chosen.toStdString();
        EXPECT_EQ(askAgain, c.askAgain) << c.chosen.toStdString();
        EXPECT_EQ(script().messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(RecentDatabasesTest, TheChooserOpensAgainAfterANameRuleRefusal) {
    // A database of the home folder is open: the chooser starts in its folder.
    openNew(QStringLiteral("Family.mdb"));
    const QString good = path(QStringLiteral("Smith.mdb"));
    // Two answers are queued: the 21-letter name, which is refused, then the good one. The second
    // is consumed only if the chooser opens again.
    script().answerText(path(QString(21, QLatin1Char('a')) + QStringLiteral(".mdb"))).answerText(good);
    EXPECT_EQ(sessions::GetRVFileName(session()), good);
    // The refusal's message is among the recorded calls too, so messages are skipped and just the
    // choosers are counted.
    int choosers = 0;
    for (const auto& call : script().calls())
        if (call.kind != ScriptedPrompt::Kind::Message) {
            ++choosers;
            EXPECT_EQ(call.text, QStringLiteral("Open Existing or Create New Database"));
            EXPECT_EQ(call.title, home());
        }
    EXPECT_EQ(choosers, 2);

    // Cancelling ends the loop with an empty name and no message, unlike a refused name, which
    // asks again.
    script().clear();
    script().answerCancel();
    EXPECT_EQ(sessions::GetRVFileName(session()), QString());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(RecentDatabasesTest, ASixthDatabasePushesTheOldestOut) {
    const QDateTime now = QDateTime::currentDateTime();
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << touch(QStringLiteral("Db%1.mdb").arg(i));
        // Dates run from nine days back for Db1 (-10 + 1) to five days back for Db5 (-10 + 5), so
        // insertion order and age agree and the save below is the newest.
        addSetting(files.last(), now.addDays(-10 + i)); // Db1 the oldest
    }
    Session& s = session();
    openNew(QStringLiteral("Sixth.mdb"));
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), QStringLiteral("AG2024")));

    // Five rows remain and files[0], which is Db1, is the one missing. The stored table is
    // checked, so the old row must really be deleted.
    const QStringList expected{s.gDBPath, files[4], files[3], files[2], files[1]};
    EXPECT_EQ(recordedNewestFirst(), expected);

    // The list refill gives the same order and, with nothing open, the newest database and standard.
    workspace().closeDatabase();
    // Empties the remembered path, so the check on gDBPath further down would notice a refill that
    // wrote the newest file into the session.
    workspace().nameClosedDatabase(QString());
    const sessions::RecentDatabaseList list = sessions::GetLastDatabase(session());
    EXPECT_TRUE(list.showSeparator);
    EXPECT_EQ(list.files, expected);
    EXPECT_EQ(sessions::RememberedStandard(session(), expected.first()), QStringLiteral("AG2024"));
    // The refill names them; the session is left as it was.
    EXPECT_EQ(s.gDBPath, QString());
    EXPECT_EQ(workspace().currentStandard(), QString());
}

TEST_F(RecentDatabasesTest, SavingTheSameDatabaseAgainUpdatesItsRow) {
    openNew(QStringLiteral("O'Brien.mdb")); // a quote mark is just a character
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), QStringLiteral("STD1")));
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), QStringLiteral("STD2")));
    // The second save must find the first row by its path and replace the standard; an insert
    // would give a count of 2.
    EXPECT_EQ(sysDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Settings")).toInt(), 1);
    EXPECT_EQ(sysDb().scalar(QStringLiteral("SELECT StandardFile FROM Settings")).toString(), QStringLiteral("STD2"));
    EXPECT_EQ(script().messages(), QStringList());

    // A file whose name differs only in letter case is another file.
    openNew(QStringLiteral("o'brien.mdb"));
    ASSERT_TRUE(sessions::SaveLastDatabase(session(), QStringLiteral("STD2")));
    EXPECT_EQ(sysDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Settings")).toInt(), 2);
}

TEST_F(RecentDatabasesTest, APathTooLongToStoreIsNotRecorded) {
    // The path is 85 characters long: a slash, 80 letters and ".mdb". No file is needed, because
    // the path is merely named and not opened.
    workspace().nameClosedDatabase(QStringLiteral("/") + QString(80, QLatin1Char('a')) + QStringLiteral(".mdb"));
    EXPECT_FALSE(sessions::SaveLastDatabase(session(), QString()));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("80")));
    EXPECT_EQ(sysDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Settings")).toInt(), 0);

    // A blank path is refused as well; here just the result is checked, not whether a message
    // appears.
    workspace().nameClosedDatabase(QStringLiteral("  "));
    EXPECT_FALSE(sessions::SaveLastDatabase(session(), QString()));
}

TEST_F(RecentDatabasesTest, RowsOfVanishedFilesAreDropped) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString kept = touch(QStringLiteral("Kept.mdb"));
    // The vanished file has the newest date, so a refill that trusted the first row without
    // checking the disk would list it.
    addSetting(path(QStringLiteral("Gone.mdb")), now, QStringLiteral("GONE"));
    addSetting(kept, now.addDays(-1), QStringLiteral("KEPT"));
    sessions::RecentDatabaseList list = sessions::GetLastDatabase(session());
    EXPECT_EQ(list.files, QStringList{kept});
    EXPECT_EQ(sessions::RememberedStandard(session(), kept), QStringLiteral("KEPT"));
    // The refill deletes the stale row from Settings as well as leaving it out of the returned
    // list.
    EXPECT_EQ(recordedNewestFirst(), QStringList{kept});

    // Every file gone: the separator shows with no items and no database is named.
    QFile::remove(kept);
    list = sessions::GetLastDatabase(session());
    EXPECT_TRUE(list.showSeparator);
    EXPECT_EQ(list.files, QStringList());
}

TEST_F(RecentDatabasesTest, AnOpenDatabaseKeepsItsPathWhenTheListIsRefilled) {
    const QString family = openNew(QStringLiteral("Family.mdb"));
    addSetting(touch(QStringLiteral("Other.mdb")), QDateTime::currentDateTime(), QStringLiteral("OTHER"));
    const sessions::RecentDatabaseList list = sessions::GetLastDatabase(session());
    // Opening a database does not record it by itself: Family.mdb is open and exists, yet
    // Other.mdb is the single item.
    EXPECT_EQ(list.files.size(), 1);
    EXPECT_EQ(session().gDBPath, family);
    EXPECT_TRUE(session().gDBOpen);
    // The newest row carries the standard OTHER, but the refill must not make it current while
    // another database is open.
    EXPECT_EQ(workspace().currentStandard(), QString());
}

TEST_F(RecentDatabasesTest, ARecentItemWhoseFileIsGone) {
    workspace().nameClosedDatabase(QStringLiteral("/current.mdb"));
    EXPECT_FALSE(sessions::CheckRecentFile(path(QStringLiteral("Gone.mdb"))));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("That file no longer exists.")});
    // The check must not touch the session, so the path named beforehand is still there after the
    // refusal.
    EXPECT_EQ(session().gDBPath, QStringLiteral("/current.mdb"));
    EXPECT_TRUE(sessions::CheckRecentFile(touch(QStringLiteral("Here.mdb"))));
}

TEST_F(RecentDatabasesTest, CreatingADatabaseLeavesTheOpenOneAlone) {
    const QString family = openNew(QStringLiteral("Family.mdb"));
    // The handle is kept beside the path, so the checks cover the database object itself and not
    // just its name.
    const auto current = session().gDB;
    const QString created = path(QStringLiteral("New.mdb"));
    ASSERT_TRUE(workspace().createDatabase(created));
    EXPECT_TRUE(QFile::exists(created));
    EXPECT_EQ(session().gDB, current);
    EXPECT_TRUE(current->isOpen());
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, family);

    // A file that cannot be created is reported; the open database stays as it was.
    script().clear();
    // The parent folders do not exist, so creation fails. The script was cleared just before, so
    // the one message counted belongs to this attempt.
    EXPECT_FALSE(workspace().createDatabase(path(QStringLiteral("no/such/folder/X.mdb"))));
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().title, QStringLiteral("Program Error"));
    EXPECT_EQ(session().gDB, current);
    EXPECT_EQ(session().gDBPath, family);
    (void)family;
}

} // namespace
