#include "StartupSupport.h"
#include "support/SessionDatabase.h"

#include "core/athletes/CurrentSwimmer.h"
#include "core/session/Options.h"
#include "core/app/basUtil.h"
#include "platform/grid/Twips.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

using namespace kvr;
using kvrtest::script;
using startuptest::Swimmer;

namespace {

// The swimmer choice on an open database, inside a main window.
class LoginTest : public startuptest::StartupTest {
protected:
    void open(const QList<Swimmer>& swimmers) {
        const QString file = makeDatabase(QStringLiteral("Family.mdb"), swimmers, false);
        session().gDBPath = file;
        ASSERT_TRUE(kvrtest::openUserDatabase(kvr::session()));
        basUtil::LoadDatabaseSettings(kvr::session());
        script().clear();
    }
    startuptest::QuietMain main{workspace()};
};

TEST_F(LoginTest, NoSwimmerSaysSoAndChangesNothing) {
    open({});
    Session& s = session();
    s.gAthleteCount = 3; // left from another database
    frmLogin login(workspace(), &main);
    login.Show();
    EXPECT_FALSE(login.wasShown());
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("You must add at least one Swimmer before you can use KVR-E.\r\r"
                                         "You can Cancel out of the Add Athlete Form if you intend\r"
                                         "to convert a KVR database or open a different database. ")});
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(s.gAthlete, 0);
    EXPECT_EQ(s.gAthleteCount, 0);
}

TEST_F(LoginTest, OneSwimmerIsTakenWithoutBeingShown) {
    open({Swimmer{QStringLiteral("Robert"), QStringLiteral("Smith"), QStringLiteral("Bo"), {}, QDate(2012, 3, 15)}});
    frmLogin login(workspace(), &main);
    login.Show();
    const Session& s = session();
    EXPECT_FALSE(login.wasShown());
    EXPECT_NE(s.gAthlete, 0);
    EXPECT_EQ(s.gAthleteName, QStringLiteral("Bo Smith"));
    EXPECT_EQ(s.gAthletePref, QStringLiteral("BO"));
    EXPECT_EQ(s.gAthleteFirst, QStringLiteral("ROBERT"));
    EXPECT_EQ(s.gAthleteLast, QStringLiteral("SMITH"));
    EXPECT_EQ(s.gAthleteBirth, QDate(2012, 3, 15));
    EXPECT_EQ(s.gAthleteAge, basUtil::AgeOnDate(QDate(2012, 3, 15), QDate::currentDate()));
    EXPECT_EQ(s.gAthleteCount, 1);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E for Bo Smith"));
    // Nothing to choose: the Login item is off.
    EXPECT_FALSE(main.menuItem(QStringLiteral("mnuFile"), 20)->isEnabled());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(LoginTest, LayoutFollowsTheNumberOfSwimmers) {
    // Twips of the design: the window shrinks by (255 + 50) per missing swimmer; OK stands 200
    // below the last option.
    EXPECT_EQ(frmLogin::heightFor(4) - frmLogin::heightFor(2), 610);
    EXPECT_EQ(frmLogin::heightFor(4), frmLogin::kDesignHeight);
    EXPECT_EQ(frmLogin::okTopFor(4), 1775);
    EXPECT_EQ(frmLogin::okTopFor(2), 600 + 255 + 200);

    struct Case {
        QList<Swimmer> swimmers;
        QStringList listed; // by first name
    };
    const Swimmer anna{QStringLiteral("Anna"), QStringLiteral("Zed")};
    const Swimmer carl{QStringLiteral("Carl"), QStringLiteral("Adams"), {}, QStringLiteral("J")};
    const Swimmer dora{QStringLiteral("Dora"), QStringLiteral("Brown"), QStringLiteral("  ")};
    const Swimmer ben{QStringLiteral("Ben"), QStringLiteral("Young")};
    const QList<Case> cases = {
        {{carl, anna}, {QStringLiteral("Anna Zed"), QStringLiteral("Carl J Adams")}},
        {{dora, ben, carl, anna},
         {QStringLiteral("Anna Zed"), QStringLiteral("Ben Young"), QStringLiteral("Carl J Adams"),
          QStringLiteral("   Brown")}},
    };
    for (const Case& c : cases) {
        open(c.swimmers);
        const int n = int(c.swimmers.size());
        QStringList listed;
        QList<bool> hidden;
        int height = 0, okTop = 0;
        onModal(QStringLiteral("frmLogin"), [&](QWidget* w) {
            auto* login = static_cast<frmLogin*>(w);
            for (QRadioButton* o : login->optAthlete) {
                hidden << o->isHidden();
                if (!o->isHidden()) listed << o->text();
            }
            height = login->height();
            okTop = login->cmdSave[0]->y();
            for (QRadioButton* o : login->optAthlete) EXPECT_FALSE(o->isChecked());
            login->optAthlete[n - 1]->click();
            login->cmdSave[0]->click();
        });
        frmLogin login(workspace(), &main);
        login.Show();
        EXPECT_TRUE(login.wasShown());
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(hidden, (QList<bool>{false, false, n < 3, n < 4}));
        EXPECT_EQ(height, twipsToPixels(frmLogin::heightFor(n), login.logicalDpiY()));
        EXPECT_EQ(okTop, twipsToPixels(frmLogin::okTopFor(n), login.logicalDpiY()));
        EXPECT_EQ(session().gAthleteName, c.listed.last());
        EXPECT_EQ(session().gAthleteCount, n);
        kvrtest::closeUserDatabase(kvr::session());
        QFile::remove(session().gDBPath);
    }
}

TEST_F(LoginTest, OkWantsAChoiceAndTheCaptionFollowsEachClick) {
    open({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith"), {}, {}, QDate(2010, 1, 2)},
          Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    Session& s = session();
    QStringList captions;
    onModal(QStringLiteral("frmLogin"), [&](QWidget* w) {
        auto* login = static_cast<frmLogin*>(w);
        login->cmdSave[0]->click();
        EXPECT_TRUE(login->isVisible());
        login->optAthlete[0]->click();
        captions << main.windowTitle();
        login->optAthlete[1]->click();
        captions << main.windowTitle();
        login->cmdSave[0]->click();
    });
    // The previous swimmer's age must not stay with one who has no birth date.
    s.gAthleteAge = 14;
    frmLogin login(workspace(), &main);
    login.Show();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please select a swimmer.")});
    EXPECT_EQ(captions, (QStringList{QStringLiteral("KVR-E for Anna Smith"), QStringLiteral("KVR-E for Bo Smith")}));
    EXPECT_EQ(s.gAthleteName, QStringLiteral("Bo Smith"));
    EXPECT_EQ(s.gAthleteBirth, QDate(1900, 1, 1));
    EXPECT_EQ(s.gAthleteAge, 0);
    EXPECT_EQ(s.gAthleteSex, QStringLiteral("F"));
}

TEST_F(LoginTest, TheLoginItemShowsTheChoice) {
    open({Swimmer{QStringLiteral("Anna"), QStringLiteral("Smith")}, Swimmer{QStringLiteral("Bo"), QStringLiteral("Smith")}});
    main.ActivateMainMenu(true);
    session().gAthlete = 1;
    main.ActivateMainMenu(true);
    bool shown = false;
    onModal(QStringLiteral("frmLogin"), [&](QWidget* w) {
        shown = true;
        auto* login = static_cast<frmLogin*>(w);
        login->optAthlete[1]->click();
        login->cmdSave[0]->click();
    });
    main.menuItem(QStringLiteral("mnuFile"), 20)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(session().gAthleteName, QStringLiteral("Bo Smith"));
}

} // namespace
