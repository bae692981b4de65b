/*
 * Checks which menu items are usable for a given session, current swimmer and sequence of rule
 * calls, and which background picture a swimmer gets. MenuRules keeps the switched states, and
 * isOn() combines them with the session and the swimmer number passed at the time of the question,
 * where 0 means no swimmer. The menu tests therefore set the rules first and then compare a table
 * of item keys with the expected states. The picture tests create files one after another and
 * watch the choice move to the more specific one.
 */
#include "core/app/Session.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "core/session/AthletePictures.h"
#include "core/session/BackgroundPicture.h"
#include "core/session/MenuRules.h"
#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using kvr::MenuRules;

namespace {

struct Expect {
    const char* key;
    bool on;
};

// The text in when is added to a failure together with the key, because the tables of several
// situations are checked through this one function.
void expectItems(const MenuRules& rules, const kvr::Session& s, qint32 athlete, std::initializer_list<Expect> table,
                 const char* when) {
    for (const Expect& e : table)
        EXPECT_EQ(rules.isOn(QString::fromLatin1(e.key), s, athlete), e.on) << when << ": " << e.key;
}

// The switches take an item of the menu's own array, never a bare number or another menu's item.
template <typename Item>
constexpr bool switches = requires(MenuRules& rules, Item item) { rules.set(item, true); };
// Checked while compiling: an overload of set() that began to accept a plain int or an item of the
// Help or Goals menu would stop the build here.
static_assert(switches<kvr::Menu::File::Item> && switches<kvr::Menu::Setup::Preferences>);
static_assert(!switches<int> && !switches<kvr::Menu::Help::Item> && !switches<kvr::Menu::Goals::Item>);

} // namespace

// Menu rules over the session as the program fills it: no database, a new database opened through
// the workspace, or the sample database opened from the menu.
class MenuRulesTest : public kvrtest::TempHomeTest {
protected:
    // Brings the shared session into one of three states and can be called repeatedly in a test.
    // The sample database counts as open, so demo must come with open, or the check of gDBOpen
    // below fails. The returned reference is to the one session, so a later call changes what an
    // earlier reference shows.
    const kvr::Session& sessionWith(bool open, bool demo) {
        workspace().closeDatabase();
        // Clears the sample state left by an earlier call, which would otherwise still be set when
        // an ordinary database is opened next.
        kvr::services::LeaveDemoDatabase(session());
        const QString file = path(QStringLiteral("Family.mdb"));
        if (demo) {
            EXPECT_TRUE(kvr::services::OpenDemoFromMenu(workspace(), {}));
        } else if (open) {
            // The first call in a test creates Family.mdb, and later calls find it and open it
            // again.
            EXPECT_TRUE(QFileInfo::exists(file) ? workspace().openDatabase(file)
                                                : kvrtest::openNewDatabase(workspace(), file));
        }
        kvrtest::script().clear();
        EXPECT_EQ(session().gDBOpen, open);
        EXPECT_EQ(session().gDemoOpen, demo);
        return session();
    }
};

TEST(MenuRules, ItemsAreKeyedByTheirArrayAndIndex) {
    using namespace kvr::Menu;
    // A key is the array's name with the item's index in parentheses, so Backup, index 5 of the
    // file menu, becomes "mnuFile(5)". The tests below write such keys as plain strings.
    EXPECT_EQ(MenuRules::key(File::Backup), QStringLiteral("mnuFile(5)"));
    EXPECT_EQ(MenuRules::key(File::SeparatorAboveInstallUpdate), QStringLiteral("mnuFile(12)"));
    EXPECT_EQ(MenuRules::key(File::Login), QStringLiteral("mnuFile(20)"));
    EXPECT_EQ(MenuRules::key(Setup::DirectoryPreferences), QStringLiteral("mnuPref(4)"));
}

TEST(MenuRules, ClosedDatabaseLeavesOpeningRestoreAndHelp) {
    kvr::Session s;
    MenuRules rules;
    rules.ActivateMainMenu(false);
    expectItems(rules, s, 0,
                {{"mnuFiles", true}, {"mnuFile(0)", true}, {"mnuFile(1)", true}, {"mnuFile(2)", true},
                 {"mnuFile(6)", true}, {"mnuHelps", true}, {"mnuFile(21)", true}, {"mnuFile(3)", false},
                 {"mnuFile(5)", false}, {"mnuFile(8)", false}, {"mnuFile(20)", false}, {"mnuAthlete", false},
                 {"mnuMeets", false}, {"mnuPref(0)", false}, {"mnuPref(4)", false}, {"mnuInternet", false},
                 {"mnuWkWorkoutSetup", false}},
                "closed");
    // The session still has no database, so these items come on through the switch alone.
    rules.ActivateMainMenu(true);
    expectItems(rules, s, 0, {{"mnuFile(5)", true}, {"mnuAthlete", true}, {"mnuPref(4)", true}, {"mnuInternet", true}},
                "open");
}

TEST_F(MenuRulesTest, DatabaseWithoutSwimmerOverridesWhatTheProceduresSet) {
    const kvr::Session& s = sessionWith(true, false);
    MenuRules rules;
    // Whatever was switched, only adding a swimmer, changing databases and help are usable.
    for (const bool on : {true, false}) {
        rules.ActivateMainMenu(on);
        rules.set(kvr::Menu::File::RepairCompactDatabase, true);
        // Swimmer 0 in an open database overrides the switches: mnuAthlete stays on after
        // ActivateMainMenu(false), and mnuMeets stays off after ActivateMainMenu(true).
        expectItems(rules, s, 0,
                    {{"mnuAthlete", true}, {"mnuOptions", true}, {"mnuInternet", true}, {"mnuFile(8)", false},
                     {"mnuFile(20)", false}, {"mnuMeets", false}, {"mnuTeam", false}, {"mnuPref(3)", false}},
                    on ? "switched on" : "switched off");
    }
    // With a swimmer current the procedures' settings hold again.
    rules.ActivateMainMenu(true);
    // No athlete 7 exists in this new database; the rules go by the number passed. The override is
    // worked out at the time of the question, so the stored switches are still there underneath.
    expectItems(rules, s, 7, {{"mnuFile(8)", true}, {"mnuMeets", true}, {"mnuTeam", true}}, "swimmer");
}

TEST_F(MenuRulesTest, DatabaseMenusFollowTheSampleDatabaseAndAClosedDatabase) {
    struct Case {
        bool on, demo, open;
        bool backup, restore, separator, login;
    };
    // The rows fit four rules: backup needs on without the sample, restore needs a database that
    // is not the sample, the separator shows when nothing is open, and login needs an open
    // database. In the third row on is false and the ordinary database is open, which gives backup
    // off, restore on, separator off and login on.
    for (const Case& c : {Case{true, false, true, true, true, false, true},
                          Case{true, true, true, false, false, false, true},
                          Case{false, false, true, false, true, false, true},
                          Case{false, false, false, false, true, true, false}}) {
        const kvr::Session& s = sessionWith(c.open, c.demo);
        MenuRules rules;
        rules.ActivateMainMenu(true);
        // Switched off beforehand, so that the separator being on in the last row has to come from
        // EnableDatabaseMenus.
        rules.set(kvr::Menu::File::SeparatorAboveInstallUpdate, false);
        rules.EnableDatabaseMenus(c.on, s);
        const std::string when = "on " + std::to_string(c.on) + " demo " + std::to_string(c.demo) + " open " +
                                 std::to_string(c.open);
        // Swimmer 1 is passed so that the override for a missing swimmer does not hide the states
        // under test.
        expectItems(rules, s, 1,
                    {{"mnuFile(5)", c.backup}, {"mnuFile(6)", c.restore}, {"mnuFile(12)", c.separator},
                     {"mnuFile(20)", c.login}, {"mnuFile(7)", c.on}, {"mnuResults", c.on}},
                    when.c_str());
    }
}

TEST_F(MenuRulesTest, SwimmerChoiceOffersLoginOnlyWithSeveralSwimmers) {
    const kvr::Session& s = sessionWith(true, false);
    MenuRules rules;
    for (const int count : {1, 3}) {
        // Choosing a swimmer and announcing a change must agree on login: with a count of 1 it is
        // off after both calls, with 3 it is on after both.
        rules.swimmerChosen(5, count);
        EXPECT_EQ(rules.isOn(QStringLiteral("mnuFile(20)"), s, 5), count != 1) << count;
        rules.swimmerChanged(s, 5, count, true);
        EXPECT_EQ(rules.isOn(QStringLiteral("mnuFile(20)"), s, 5), count != 1) << count;
    }
    // A second swimmer added or one of two deleted while the first is current.
    rules.swimmerChosen(5, 1);
    // Swimmer 5 stays current while the count goes from 1 to 2 and back, so login follows the
    // count without a new choice.
    rules.swimmersCounted(5, 2);
    EXPECT_TRUE(rules.isOn(QStringLiteral("mnuFile(20)"), s, 5));
    rules.swimmersCounted(5, 1);
    EXPECT_FALSE(rules.isOn(QStringLiteral("mnuFile(20)"), s, 5));
    // No swimmer and no database: a swimmer change leaves the menus of the closed database.
    const kvr::Session closed;
    rules.ActivateMainMenu(false);
    // The change arrives after the menus were switched off, and it must not switch them on again.
    rules.swimmerChanged(closed, 0, 0, false);
    EXPECT_FALSE(rules.isOn(QStringLiteral("mnuAthlete"), closed, 0));
}

class BackgroundPictureTest : public kvrtest::TempHomeTest {
protected:
    // Creates an empty file, with its folder if needed, and returns its canonical path. The file
    // has to exist by then, because Qt gives an empty canonical path for a missing one.
    QString make(const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(file).canonicalFilePath();
    }
    // Made canonical like the result of make(), so that links or ".." in a folder's path cannot
    // make two names of one file differ.
    static QString chosen(const kvr::Session& s, qint32 athlete, const QString& first) {
        return QFileInfo(kvr::BackgroundPicture::forSwimmer(s, athlete, first)).canonicalFilePath();
    }
};

TEST_F(BackgroundPictureTest, SwimmersOwnThenFirstNameThenTheProgramsPicture) {
    kvr::Session& s = session();
    // Asked before any picture is made: with nothing to fall back on, the result is an empty path
    // and not the name of a missing file.
    EXPECT_TRUE(kvr::BackgroundPicture::forSwimmer(s, 0, QString()).isEmpty());
    const QString program = make(programFolder() + QStringLiteral("/kvr-e.PNG"));
    EXPECT_EQ(chosen(s, 0, QString()), program);

    // The first name's picture, found whatever its letter case; a name with separators and points
    // still names a file in the program folder only.
    make(home() + QStringLiteral("/Ann.bmp"));
    const QString first = QStringLiteral("../Ann");
    // Ann.bmp exists in the home folder only, so "../Ann" still yields the program's picture.
    EXPECT_EQ(chosen(s, 0, first), program);
    const QString named = make(programFolder() + QStringLiteral("/ANN.BMP"));
    // Now "../Ann" is reduced to "Ann" and matches ANN.BMP in the program folder.
    EXPECT_EQ(chosen(s, 0, first), named);

    // Swimmer 4 has no picture yet and falls back to the first name's; once a file exists at the
    // swimmer's own path, it wins over both others.
    EXPECT_EQ(chosen(s, 4, first), named);
    const QString own = make(kvr::athletes::AthletePicturePath(s, 4));
    EXPECT_EQ(chosen(s, 4, first), own);
}
