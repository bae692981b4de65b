/*
 * Checks how the current swimmer is settled when a database opens: with no swimmer a message
 * appears and none is current, a single one is taken silently, and several bring up the choice
 * window. The tests also cover that window's layout and its use from the File menu. Window
 * handlers and scripted answers have to be set before the start or menu call that uses them; the
 * workspace, the main window's caption and the script's messages are compared afterwards.
 */
#include "StartupSupport.h"
#include "support/SessionDatabase.h"

#include "core/athletes/CurrentSwimmer.h"
#include "core/session/Options.h"
#include "core/app/basUtil.h"
#include "platform/grid/Twips.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QPointer>

using namespace kvr;
using kvrtest::script;
using startuptest::Swimmer;

namespace {

// The swimmer choice as the program shows it: at the start on the last database, after File >
// Open/New, and from File > Login.
class LoginTest : public startuptest::StartupTest {
protected:
    // Starts the program on a database with these swimmers, the choice answered with the first.
    startuptest::QuietMain& startOn(const QList<Swimmer>& swimmers) {
        makeDatabase(QStringLiteral("Family.mdb"), swimmers);
        // Comes after the database is made, so that the program starts from default session values
        // and not from those of the setup.
        session() = Session{};
        // With fewer than two swimmers no choice appears, so there is nothing to answer.
        if (swimmers.size() > 1) answerLogin(0);
        startuptest::QuietMain& main = startProgram<startuptest::QuietMain>();
        // Drops the messages of the start, so a test compares only those its own steps cause.
        script().clear();
        return main;
    }
    // Opens a database with these swimmers through File > Open/New; what shows meanwhile is answered
    // by the waits set before.
    void openWith(const QString& name, const QList<Swimmer>& swimmers) {
        const QString file = makeDatabase(name, swimmers, false);
        // Queued before the menu call, which asks for the file while it runs.
        script().answerText(file);
        menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
        // A failure here leaves only this helper, because ASSERT_EQ returns from the function it
        // stands in; the calling test goes on.
        ASSERT_EQ(session().gDBPath, file);
    }
    // Whether the swimmer choice showed while action ran.
    bool loginShownBy(const std::function<void()>& action) {
        bool shown = false;
        // The window may rightly stay away, so this wait is optional, unlike expectModal. It holds
        // a reference to the local flag and must therefore be cancelled before the method returns,
        // or a later choice window would write to a dead variable.
        onNextModal([&shown](QWidget* login) {
            shown = true;
            login->close();
        }, QStringLiteral("frmLogin"));
        action();
        cancelModalWaits();
        return shown;
    }
};

TEST_F(LoginTest, NoSwimmerSaysSoAndChangesNothing) {
    // Three swimmers in the database before: their count must not stay.
    startOn({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}, Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")},
             Swimmer{QStringLiteral("Cy"), QStringLiteral("Smith")}});
    // Makes sure there is an old count to lose; otherwise the final check for 0 would prove
    // nothing.
    ASSERT_EQ(workspace().swimmerCount(), 3);
    EXPECT_FALSE(loginShownBy([this] { openWith(QStringLiteral("Empty.mdb"), {}); }));
    const QString noSwimmer = QStringLiteral("You must add at least one Swimmer before you can use KVR-E.\r\r"
                                             "You can Cancel out of the Add Athlete Form if you intend\r"
                                             "to convert a KVR database or open a different database. ");
    EXPECT_EQ(script().messages(), QStringList{noSwimmer});
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    EXPECT_EQ(workspace().swimmerCount(), 0);
}

TEST_F(LoginTest, OneSwimmerIsTakenWithoutBeingShown) {
    makeDatabase(QStringLiteral("Family.mdb"),
                 {Swimmer{QStringLiteral("Robert"), QStringLiteral("Smith"), QStringLiteral("Bo"), {}, QDate(2012, 3, 15)}});
    session() = Session{};
    startuptest::QuietMain* started = nullptr;
    // The program starts inside the watched action, so a choice shown during the start is noticed.
    // Calling startOn first would start it too early.
    EXPECT_FALSE(loginShownBy([&] { started = &startProgram<startuptest::QuietMain>(); }));
    ASSERT_NE(started, nullptr);
    EXPECT_NE(workspace().currentSwimmer(), 0);
    // The full name takes the preferred Bo in place of Robert, while the single name fields below
    // hold upper case.
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Bo Smith"));
    EXPECT_EQ(workspace().swimmer().pref, QStringLiteral("BO"));
    EXPECT_EQ(workspace().swimmer().first, QStringLiteral("ROBERT"));
    EXPECT_EQ(workspace().swimmer().last, QStringLiteral("SMITH"));
    EXPECT_EQ(workspace().swimmer().birth, QDate(2012, 3, 15));
    // The age depends on the day the test runs, so it is computed here and not written as a
    // number.
    EXPECT_EQ(workspace().swimmer().age, basUtil::AgeOnDate(QDate(2012, 3, 15), QDate::currentDate()));
    EXPECT_EQ(workspace().swimmerCount(), 1);
    EXPECT_EQ(started->windowTitle(), QStringLiteral("KVR-E for Bo Smith"));
    // Nothing to choose: the Login item is off.
    EXPECT_FALSE(started->menuItem(QStringLiteral("mnuFile"), Menu::File::Login)->isEnabled());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(LoginTest, LayoutFollowsTheNumberOfSwimmers) {
    // Twips of the design: the window shrinks by (255 + 50) per missing swimmer; OK stands 200
    // below the last option.
    EXPECT_EQ(frmLogin::heightFor(4) - frmLogin::heightFor(2), 610);
    EXPECT_EQ(frmLogin::heightFor(4), frmLogin::kDesignHeight);
    EXPECT_EQ(frmLogin::okTopFor(4), 1775);
    // OK moves further than the window grows: from two to four swimmers it drops 1775 - 1055 = 720
    // twips, while the height gains only 610.
    EXPECT_EQ(frmLogin::okTopFor(2), 600 + 255 + 200);

    struct Case {
        QList<Swimmer> swimmers;
        QStringList listed; // by first name
    };
    const Swimmer anna{QStringLiteral("Anna"), QStringLiteral("Zed")};
    const Swimmer carl{QStringLiteral("Carl"), QStringLiteral("Adams"), {}, QStringLiteral("J")};
    const Swimmer dora{QStringLiteral("Dora"), QStringLiteral("Brown"), QStringLiteral("  ")};
    const Swimmer ben{QStringLiteral("Ben"), QStringLiteral("Young")};
    // The swimmers are given out of order, so the expected lists also prove the sorting: Carl,
    // Anna must be shown as Anna, Carl.
    const QList<Case> cases = {
        {{carl, anna}, {QStringLiteral("Anna Zed"), QStringLiteral("Carl J Adams")}},
        {{dora, ben, carl, anna},
         {QStringLiteral("Anna Zed"), QStringLiteral("Ben Young"), QStringLiteral("Carl J Adams"),
          QStringLiteral("Dora Brown")}}, // a preferred name of blanks only counts as none
    };
    QDir().mkpath(dataFolder());
    startProgram<startuptest::QuietMain>();
    int k = 0;
    for (const Case& c : cases) {
        const int n = int(c.swimmers.size());
        QStringList listed;
        QList<bool> hidden;
        // The measured values start at 0 and the expected ones at -1, so a handler that never ran
        // makes the comparisons fail instead of matching by chance.
        int height = 0, okTop = 0, expectedHeight = -1, expectedOkTop = -1;
        kvrtest::expectModal(
            [&](QWidget* login) {
                // All four options exist whatever the number of swimmers; the surplus ones are
                // hidden, not absent.
                for (int i = 0; i < 4; ++i) {
                    auto* option = find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(i));
                    hidden << option->isHidden();
                    EXPECT_FALSE(option->isChecked());
                }
                listed = listedSwimmers(login);
                height = login->height();
                okTop = find<QWidget>(login, QStringLiteral("cmdSave(0)"))->y();
                // The design's height is the outside of the window: no empty band under OK.
                expectedHeight = twipsToPixels(frmLogin::heightFor(n) - frmLogin::kFrameHeight, login->logicalDpiY());
                expectedOkTop = twipsToPixels(frmLogin::okTopFor(n), login->logicalDpiY());
                // Taking the last option ties the name check below to the list's order: with two
                // swimmers, index 1 must give Carl J Adams.
                pickSwimmer(login, n - 1);
            },
            QStringLiteral("frmLogin"));
        // The counter gives each case a file of its own, Family1.mdb and then Family2.mdb.
        openWith(QStringLiteral("Family%1.mdb").arg(++k), c.swimmers);
        EXPECT_EQ(listed, c.listed);
        // For n = 2 the last two entries are true; for n = 4 none is.
        EXPECT_EQ(hidden, (QList<bool>{false, false, n < 3, n < 4}));
        EXPECT_EQ(height, expectedHeight);
        EXPECT_EQ(okTop, expectedOkTop);
        EXPECT_EQ(workspace().swimmer().name, c.listed.last());
        EXPECT_EQ(workspace().swimmerCount(), n);
    }
}

// Long names of wide letters show whole: each choice as wide as its name, inside the window.
TEST_F(LoginTest, LongNamesShowWhole) {
    const Swimmer first{QString(20, QLatin1Char('W')), QString(20, QLatin1Char('M'))};
    const Swimmer second{QStringLiteral("Ann"), QString(20, QLatin1Char('W'))};
    QDir().mkpath(dataFolder());
    startProgram<startuptest::QuietMain>();
    QStringList cut;
    kvrtest::expectModal(
        [&](QWidget* login) {
            for (int i = 0; i < 2; ++i) {
                auto* option = find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(i));
                // QRect::right() is x + width - 1, so an option that ends on the window's last
                // pixel column has right() == width() - 1 and passes; one pixel more counts as
                // cut.
                if (option->width() < option->sizeHint().width() || option->geometry().right() >= login->width())
                    cut << QStringLiteral("%1: %2 of %3 at %4 in %5")
                               .arg(option->text())
                               .arg(option->width())
                               .arg(option->sizeHint().width())
                               .arg(option->x())
                               .arg(login->width());
            }
            pickSwimmer(login, 0);
        },
        QStringLiteral("frmLogin"));
    openWith(QStringLiteral("Long.mdb"), {first, second});
    // The collected lines give each cut option's text, width, wanted width, position and window
    // width, so a failure can be read without a picture.
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LoginTest, OkWantsAChoiceAndTheCaptionFollowsEachClick) {
    startuptest::QuietMain& main =
        startOn({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith"), {}, {}, QDate(2010, 1, 2)},
                 Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    // The previous swimmer's age must not stay with one who has no birth date.
    ASSERT_EQ(workspace().swimmer().name, QStringLiteral("Anna Smith"));
    // A nonzero age beforehand gives the later check for 0 its meaning.
    ASSERT_NE(workspace().swimmer().age, 0);
    QStringList captions;
    kvrtest::expectModal(
        [&](QWidget* login) {
            // Pressed with nothing chosen: the window must stay open, and the script records the
            // request to select a swimmer.
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
            EXPECT_TRUE(login->isVisible());
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
            // Read before OK is pressed, since the caption has to change with the click on an
            // option itself.
            captions << main.windowTitle();
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(1)")));
            captions << main.windowTitle();
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::Login);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please select a swimmer.")});
    EXPECT_EQ(captions, (QStringList{QStringLiteral("KVR-E for Anna Smith"), QStringLiteral("KVR-E for Bo Smith")}));
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Bo Smith"));
    // Bo was added without a birth date. He is given 1 January 1900, and his age is 0 instead of
    // being counted from that year.
    EXPECT_EQ(workspace().swimmer().birth, QDate(1900, 1, 1));
    EXPECT_EQ(workspace().swimmer().age, 0);
    EXPECT_EQ(workspace().swimmer().sex, QStringLiteral("F"));
}

TEST_F(LoginTest, TheLoginItemShowsTheChoice) {
    startOn({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}, Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    bool shown = false;
    kvrtest::expectModal(
        [&shown](QWidget* login) {
            shown = true;
            pickSwimmer(login, 1);
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::Login);
    EXPECT_TRUE(shown);
    // The start had chosen Anna, so Bo can only come from the pick made in this window.
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Bo Smith"));
}

} // namespace
