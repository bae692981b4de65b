/*
 * Checks the steps around a conversion: choosing a database name, recording the result for the
 * main program, reading the family list and finding the first-edition folder. Each test runs in a
 * temporary home, where small helper files stand for databases and programs. Dialogs are scripted:
 * answers are queued before the call, and the recorded calls are compared afterwards. The settings
 * tests write rows through the session's system database and read them back through a separate
 * handle, so the session's handle must be closed and reset between steps. The folder tests build
 * small trees and compare both the folder found and the last one examined.
 */
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/converter/ConverterFolders.h"
#include "core/converter/FamilyList.h"
#include "core/converter/NewDatabaseName.h"
#include "core/schema/SystemDatabase.h"
#include "core/session/UserName.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::converter;
using kvrtest::script;

namespace {

// Both the validator test and the prompt test compare against this text, so it must match the
// program's message to the letter.
const QString kInvalid = QStringLiteral(
    "Invalid character in file name.  The file name can not include spaces, slashes, periods, quotes, apostrophes, "
    "dashes ...");

// Missing parent folders are created first, because QFile does not create them. A failed ASSERT
// leaves just this helper, and the calling test carries on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

class ConverterFlowTest : public kvrtest::TempHomeTest {};

// ----- the new database's name

TEST_F(ConverterFlowTest, NamesWithoutRefusedCharactersPassSilently) {
    // A dash and an underscore are accepted, and 25 characters is the longest name that passes
    // without a question.
    for (const QString& name : {QStringLiteral("KVR-Summer2003"), QString(25, QLatin1Char('a')),
                                QStringLiteral("BobbyOnly"), QStringLiteral("Smith_Family")}) {
        // The validator takes the name by reference and may shorten it, so it gets a copy that can
        // be compared with the original.
        QString n = name;
        EXPECT_TRUE(ValidateNewDbName(n)) << name.toStdString();
        EXPECT_EQ(n, name);
    }
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(ConverterFlowTest, RefusedCharactersGiveTheInvalidCharacterMessage) {
    for (const char* bad : {"KVR.Summer", "KVR Summer", "KVR:Summer", "KVR/Summer", "KVR\\Summer", "KVR|Summer",
                            "KVR\"Summer", "KVR'Summer"}) {
        // Clearing the script for each name keeps the message list at exactly one entry, so a
        // message from an earlier name cannot hide a missing one.
        script().clear();
        QString name = QString::fromLatin1(bad);
        EXPECT_FALSE(ValidateNewDbName(name)) << bad;
        ASSERT_EQ(script().messages(), QStringList{kInvalid}) << bad;
        EXPECT_EQ(script().last().title, kConverterTitle);
        // A refused name is left as typed.
        EXPECT_EQ(name, QString::fromLatin1(bad));
    }
}

TEST_F(ConverterFlowTest, AnEmptyNameIsRefusedWithoutAMessage) {
    QString name;
    // The result is false without a dialog, so a caller cannot take false to mean that the user
    // has seen a message.
    EXPECT_FALSE(ValidateNewDbName(name));
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(ConverterFlowTest, ALongNameIsCutOnlyWithTheUsersConsent) {
    // One character over the limit, so the cut drops just the final Z.
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); // 26
    const QString question = QStringLiteral("The name you gave is over 25 characters.\r\n\r\n"
                                            "Truncated to 25 characters it would be: \r\nABCDEFGHIJKLMNOPQRSTUVWXY"
                                            "\r\n\r\nDo you want to use this shorter name?");
    QString name = longName;
    script().answer(MsgResult::No);
    // Answering No refuses the name and must leave the full 26 characters in place.
    EXPECT_FALSE(ValidateNewDbName(name));
    EXPECT_EQ(name, longName);
    ASSERT_EQ(script().messages(), QStringList{question});
    EXPECT_EQ(script().last().title, QStringLiteral("Database Name Truncated"));
    EXPECT_EQ(script().last().style, mb::YesNo);

    script().clear();
    // The same variable still holds the long name, so the question is asked again; this time Yes
    // writes the 25-character form back into it.
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(ValidateNewDbName(name));
    EXPECT_EQ(name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
}

TEST_F(ConverterFlowTest, TheNamePromptOffersARefusedAnswerAgain) {
    // The outer spaces are trimmed before the check, and the period then causes the refusal. The
    // second answer ends the loop.
    script().answerText(QStringLiteral(" Smith.Family ")).answerText(QStringLiteral("SmithFamily"));
    const std::optional<QString> name = AskNewDatabaseName(QStringLiteral("SMITH"));
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, QStringLiteral("SmithFamily"));
    const QList<ScriptedPrompt::Call>& calls = script().calls();
    // The calls are the prompt, the refusal message and the prompt again. The last one offers the
    // trimmed but refused text as its default, so the user can correct it instead of starting
    // over.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].text, QStringLiteral("You can set the database name to something meaningful.\r\nYou can use a maximum "
                                            "of 25 characters for the new name. Do not include slashes, colons, or other "
                                            "special characters.\r\n\r\nExamples: KVR-Summer2003, BobbyOnly, "
                                            "SmithFamily\r\n\r\nThen click OK to start the Conversion."));
    EXPECT_EQ(calls[0].title, QStringLiteral("Change Database Name before Conversion"));
    EXPECT_EQ(calls[0].defaultText, QStringLiteral("SMITH"));
    EXPECT_EQ(calls[1].text, kInvalid);
    EXPECT_EQ(calls[2].defaultText, QStringLiteral("Smith.Family"));
    EXPECT_TRUE(NewDbNamePrompt().startsWith(QStringLiteral("You can set the database name to something meaningful.\r\n")));
    EXPECT_TRUE(NewDbNamePrompt().endsWith(
        QStringLiteral("Examples: KVR-Summer2003, BobbyOnly, SmithFamily\r\n\r\nThen click OK to start the Conversion.")));
}

TEST_F(ConverterFlowTest, CancelOrAnEmptyAnswerNamesNothing) {
    script().answerCancel();
    EXPECT_FALSE(AskNewDatabaseName(QString()));
    // Three spaces trim to an empty answer, which counts as a cancel: no name comes back, no
    // message appears and the prompt is not repeated.
    script().answerText(QStringLiteral("   "));
    EXPECT_FALSE(AskNewDatabaseName(QString()));
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(ConverterFlowTest, ShortNamesAndTargetPaths) {
    // The short name is the text between the last slash or backslash and the last period, so
    // Smith.Family.mdb gives Smith.Family. A path that lacks either the separator or the period
    // gives an empty string.
    const struct {
        const char* path;
        const char* shortName;
    } cases[] = {
        {"/home/x/KVR-E-Data/SmithFamily.MDB", "SmithFamily"},
        {"C:\\KVR-E-Data\\SmithFamily.MDB", "SmithFamily"},
        {"/data/Smith.Family.mdb", "Smith.Family"},
        {"/data/NoPeriod", ""},
        {"SmithFamily.MDB", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewDbShortName(QString::fromLatin1(c.path)), QString::fromLatin1(c.shortName)) << c.path;
    // The folder is passed with its closing slash; the result has a single slash and the .MDB
    // ending.
    EXPECT_EQ(TargetPathFor(QStringLiteral("/home/x/KVR-E-Data/"), QStringLiteral("Smith")),
              QStringLiteral("/home/x/KVR-E-Data/Smith.MDB"));
}

// ----- the record for the main program

QStringList settingsRows() {
    // Opens its own shared handle instead of using the session's, so what it reads is what was
    // really stored in the file.
    const auto sys = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
    // Newest first; rowid settles the order of rows that carry the same date.
    db::RowSet rows = sys->openRowSet(QStringLiteral("SELECT * FROM Settings ORDER BY Date DESC, rowid DESC"));
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << rows.value(QStringLiteral("FullName")).toString() + QLatin1Char('|') +
                   rows.value(QStringLiteral("ShortName")).toString();
    return out;
}

void addSettingsRow(const QString& path, const QDateTime& when) {
    // OpenSystemDB fills the session's gSysDB. It is closed and reset below so that the code under
    // test starts without an open system database.
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    session().gSysDB->execute(QStringLiteral("INSERT INTO Settings (FullName, ShortName, Date) VALUES (?, ?, ?)"),
                              {path, NewDbShortName(path), when});
    session().gSysDB->close();
    session().gSysDB.reset();
}

TEST_F(ConverterFlowTest, TheConvertedDatabaseBecomesTheNewestOfFiveRows) {
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    // The dates run from 2 January 2020 for Old1 to 6 January for Old5, so Old1 is the oldest, and
    // all five lie before the date that the save writes.
    for (int i = 1; i <= 5; ++i) addSettingsRow(QStringLiteral("/data/Old%1.mdb").arg(i), base.addDays(i));
    const QString target = path(QStringLiteral("KVR-E-Data/SmithFamily.MDB"));

    EXPECT_TRUE(SaveLastDatabase(session(), target));

    const QStringList rows = settingsRows();
    // The save would make six rows; the list is held at five by dropping the oldest, Old1, while
    // Old2 stays.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.first(), target + QStringLiteral("|SmithFamily"));
    EXPECT_FALSE(rows.contains(QStringLiteral("/data/Old1.mdb|Old1")));
    EXPECT_TRUE(rows.contains(QStringLiteral("/data/Old2.mdb|Old2")));
    EXPECT_FALSE(session().gSysDB) << "the system database is closed again";
}

TEST_F(ConverterFlowTest, AKnownPathOnlyGetsTheNewDate) {
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    const QString target = QStringLiteral("/data/Family.MDB");
    // The target starts one day older than the other row, so it can come first afterwards only if
    // its date was renewed. Two rows in the result show that no second row was added for the known
    // path.
    addSettingsRow(target, base);
    addSettingsRow(QStringLiteral("/data/Other.mdb"), base.addDays(1));

    EXPECT_TRUE(SaveLastDatabase(session(), target));

    EXPECT_EQ(settingsRows(), (QStringList{QStringLiteral("/data/Family.MDB|Family"),
                                           QStringLiteral("/data/Other.mdb|Other")}));
}

TEST_F(ConverterFlowTest, NoPathWritesNothingAndALongNameIsCutToItsField) {
    // A path of blanks is refused before the system database is even created, which the missing
    // file proves.
    EXPECT_FALSE(SaveLastDatabase(session(), QStringLiteral("   ")));
    EXPECT_FALSE(QFile::exists(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb"))));

    // The name has 25 letters, the longest the validator accepts, but the ShortName field keeps
    // 20, so it ends at T. The full path is stored uncut.
    const QString target = QStringLiteral("/d/ABCDEFGHIJKLMNOPQRSTUVWXY.MDB");
    EXPECT_TRUE(SaveLastDatabase(session(), target));
    EXPECT_EQ(settingsRows(), QStringList{target + QStringLiteral("|ABCDEFGHIJKLMNOPQRST")});
}

TEST_F(ConverterFlowTest, TheUserNameComesFromTheInstallation) {
    EXPECT_EQ(InstallationUserName(), QString());
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    // Stored with outer spaces and in lower case, the name must come back trimmed and in capitals.
    sessions::StoreUserName(*session().gSysDB, QStringLiteral("  smith family "));
    session().gSysDB->close();
    session().gSysDB.reset();
    EXPECT_EQ(InstallationUserName(), QStringLiteral("SMITH FAMILY"));
}

// ----- the family list

TEST_F(ConverterFlowTest, FamilyListRowsAndTheDatabasesConverted) {
    // The swimmer of row n + 1 is the one of KVR<n>.MDB: every swimmer listed is converted, also
    // after a blank row (a swimmer no longer kept).
    const struct {
        // The first row is the family name and the rest are swimmers by position. In the first
        // case row 1 is First, row 2 is blank and row 3 is Second, which gives databases 1 and 3.
        QStringList rows;
        QString family;
        QStringList swimmers;
        // Runs parallel to swimmers: entry i is the database number of swimmer i. Blank rows are
        // left out of both lists but still use up a number.
        QList<int> databases;
    } cases[] = {
        {{"FAMILY", "First", "", "Second"}, "FAMILY", {"First", "Second"}, {1, 3}},
        {{"FAMILY", "First", "  ", "Second", "Third"}, "FAMILY", {"First", "Second", "Third"}, {1, 3, 4}},
        {{"FAMILY", "A", "B", "C"}, "FAMILY", {"A", "B", "C"}, {1, 2, 3}},
        {{"FAMILY", "", "A"}, "FAMILY", {"A"}, {2}},
        {{"FAMILY"}, "FAMILY", {}, {}},
        {{}, "", {}, {}},
    };
    for (const auto& c : cases) {
        const FamilyList list = BuildFamilyList(c.rows);
        EXPECT_EQ(list.familyName, c.family) << c.rows.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(list.swimmers, c.swimmers) << c.rows.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(list.databases, c.databases) << c.rows.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(ConverterFlowTest, AFamilyFileThatCannotBeReadIsRefusedWithAReason) {
    // The file holds a single letter, so it exists but cannot be read as a database.
    const QString file = path(QStringLiteral("kvr/DRELLAN.MDB"));
    touch(file);
    EXPECT_EQ(FamilyDatabasePath(path(QStringLiteral("kvr"))), file);
    // The old entry shows that a failed read empties the list, so a caller cannot go on with names
    // from an earlier file.
    QStringList names{QStringLiteral("stale")};
    QString error;
    JetFamilySource source;
    EXPECT_FALSE(source.readNames(file, &names, &error));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// ----- where the first edition is

TEST_F(ConverterFlowTest, TheNormalLocationIsFoundInAnyLetterCase) {
    const QString root = home();
    EXPECT_EQ(FindNormalLocation(root), QString());
    // The candidates are listed whether or not they exist; here neither folder has been made yet.
    EXPECT_EQ(NormalLocations(root),
              (QStringList{root + QStringLiteral("/Program Files/kvr/"),
                           root + QStringLiteral("/.wine/drive_c/Program Files/kvr/")}));

    // Folder and file differ in letter case from the listed location. The path returned must use
    // the spelling on disk, since a case-sensitive file system would not open the other one.
    touch(root + QStringLiteral("/.wine/drive_c/Program Files/KVR/kvr1.mdb"));
    EXPECT_EQ(FindNormalLocation(root), root + QStringLiteral("/.wine/drive_c/Program Files/KVR/"));

    // Both locations now hold a database, and the earlier one in the list wins over the Wine
    // folder.
    touch(root + QStringLiteral("/program files/kvr/KVR2.MDB"));
    EXPECT_EQ(FindNormalLocation(root), root + QStringLiteral("/program files/kvr/"));

    // Another root has no Wine location of its own.
    const QString other = path(QStringLiteral("disk"));
    QDir().mkpath(other);
    EXPECT_EQ(NormalLocations(other), QStringList{other + QStringLiteral("/Program Files/kvr/")});
    EXPECT_FALSE(HasFirstEditionDatabase(other));
    touch(other + QStringLiteral("/Program Files/kvr/DRELLAN.MDB"));
    EXPECT_EQ(FindNormalLocation(other), QString()) << "the family file alone is no first-edition database";
}

TEST_F(ConverterFlowTest, TheSearchFindsKvrExeDepthFirstInNameOrder) {
    // The match in b/deep comes before the one in c, although c lies nearer the root: a branch is
    // finished before its next sibling is entered.
    const QString root = path(QStringLiteral("drive"));
    touch(root + QStringLiteral("/a/readme.txt"));
    touch(root + QStringLiteral("/b/deep/Kvr.Exe"));
    touch(root + QStringLiteral("/c/KVR.EXE"));
    QStringList shown;
    SearchControl control;
    // The root is cut off so that the folders can be compared as short relative paths.
    control.folderShown = [&](const QString& f) { shown << f.mid(root.size()); };
    QString last;

    EXPECT_EQ(FindFileRecursive(root, QStringLiteral("KVR.EXE"), control, &last), root + QStringLiteral("/b/deep/"));
    // The folder c is not reported, because the search stops at the first match.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/"), QStringLiteral("/a/"), QStringLiteral("/b/"),
                                  QStringLiteral("/b/deep/")}));
    EXPECT_EQ(last, root + QStringLiteral("/b/deep/"));
}

TEST_F(ConverterFlowTest, NotFoundAndCancelledSearchesGiveTheLastFolderExamined) {
    const QString root = path(QStringLiteral("drive"));
    touch(root + QStringLiteral("/a/x.txt"));
    touch(root + QStringLiteral("/b/y.txt"));
    QString last;
    // Without a match the result is empty, and the last folder holds the end of the walk.
    EXPECT_EQ(FindFileRecursive(root, QStringLiteral("KVR.EXE"), {}, &last), QString());
    EXPECT_EQ(last, root + QStringLiteral("/b/"));

    touch(root + QStringLiteral("/b/KVR.EXE"));
    int entries = 0;
    SearchControl stop;
    // The first call returns true and the second false, so the search stops while still in the
    // root and does not reach the file in b.
    stop.keepGoing = [&] { return ++entries < 2; };
    EXPECT_EQ(FindFileRecursive(root, QStringLiteral("KVR.EXE"), stop, &last), QString());
    EXPECT_EQ(last, root + QStringLiteral("/"));
}

TEST_F(ConverterFlowTest, TheSearchNeverFollowsLinksOrEntersSystemFolders) {
    const QString root = path(QStringLiteral("drive"));
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    touch(elsewhere + QStringLiteral("/KVR.EXE"));
    QDir().mkpath(root);
    // The file can be reached from the root only through this link, so an empty result proves that
    // the link was not followed. The loop link below would lead back into the root again and
    // again.
    ASSERT_TRUE(QFile::link(elsewhere, root + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/loop")));
    EXPECT_EQ(FindFileRecursive(root, QStringLiteral("KVR.EXE"), {}), QString());

    for (const char* folder : {"/proc", "/proc/1", "/sys/kernel", "/dev", "/dev/shm"})
        EXPECT_TRUE(IsExcludedFolder(QString::fromLatin1(folder))) << folder;
    // Whole folder names count, not mere prefixes: /devices and /system are allowed although they
    // begin like /dev and /sys.
    for (const char* folder : {"/", "/home", "/devices", "/system"})
        EXPECT_FALSE(IsExcludedFolder(QString::fromLatin1(folder))) << folder;
    // The exclusion also holds for the folder where the search starts, not just for those met on
    // the way.
    EXPECT_EQ(FindFileRecursive(QStringLiteral("/proc"), QStringLiteral("KVR.EXE"), {}), QString());
}

TEST_F(ConverterFlowTest, RootsStartWithTheHomeFolderAndLeaveSystemMountsOut) {
    const QStringList roots = SearchRoots();
    ASSERT_GE(roots.size(), 2);
    EXPECT_EQ(roots[0], QDir::homePath());
    EXPECT_EQ(roots[1], QStringLiteral("/"));
    // removeDuplicates changes the list and returns how many entries it removed, so it works on a
    // copy, and 0 means that no root is listed twice.
    QStringList once = roots;
    EXPECT_EQ(once.removeDuplicates(), 0);
    for (const QString& root : roots) EXPECT_FALSE(IsExcludedFolder(root)) << root.toStdString();
    EXPECT_EQ(DefaultSearchRoot(), QDir::homePath());
}

TEST_F(ConverterFlowTest, WorkAndDataFoldersAreTheProgramsOwn) {
    EXPECT_EQ(ConverterWorkFolder(), QDir(programFolder()).filePath(QStringLiteral("KVR-ETemp")));
    // Asking for the folder is enough to have it on disk; the test creates neither of the two
    // itself.
    EXPECT_TRUE(QFileInfo(ConverterWorkFolder()).isDir());
    EXPECT_EQ(ConverterDataFolder(), home() + QStringLiteral("/KVR-E-Data"));
    EXPECT_TRUE(QFileInfo(ConverterDataFolder()).isDir());
}

} // namespace
