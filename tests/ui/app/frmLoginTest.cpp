#include "StartupSupport.h"

#include "core/session/CurrentSwimmer.h"
#include "core/session/Options.h"
#include "core/app/basUtil.h"
#include "platform/db/RowSet.h"
#include "platform/grid/Twips.h"
#include "ui/app/frmConvt.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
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
        ASSERT_TRUE(basUtil::OpenLocalDB(kvr::session()));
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
        basUtil::CloseCurrentDB(kvr::session());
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

// ---------------------------------------------------------------------------------------------
// Course conversion set-up

class ConvertSetupTest : public LoginTest {};

TEST_F(ConvertSetupTest, ShowsTheFactorsAndSavesThemOnOk) {
    open({});
    frmConvt window(main.workspace(), &main);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Course Conversion Setup"));
    QStringList shown;
    for (QLineEdit* t : window.txtConvert) shown << t->text();
    EXPECT_EQ(shown, (QStringList{"1.11", "0.8", "0.6", "1", "0.7", "0.8", "0", "0.875", "1.006"}));
    EXPECT_TRUE(window.SSOY2L[0]->isChecked());
    EXPECT_FALSE(window.SSOY2L[1]->isChecked());

    window.txtConvert[0]->setText(QStringLiteral("1.2"));
    window.txtConvert[7]->setText(QStringLiteral("0.9"));
    window.SSOY2L[1]->setChecked(true);
    window.cmdSave[0]->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const Session& s = session();
    EXPECT_EQ(s.gConvert[0], 1.2);
    EXPECT_EQ(s.gConvert[7], 0.9);
    EXPECT_EQ(s.gConvert[9], 2);
    EXPECT_FALSE(s.gY2L);
    db::RowSet row = s.gDB->openRowSet(QStringLiteral("SELECT CvtFactor, Cvt500, CvtType, y2l FROM Options"));
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 0.9);
    EXPECT_EQ(row.value(2).toInt(), 2);
    EXPECT_FALSE(row.value(3).toBool());

    // Cancel leaves database and session alone; the window shows what is stored.
    frmConvt again(main.workspace(), &main);
    EXPECT_EQ(again.txtConvert[0]->text(), QStringLiteral("1.2"));
    again.txtConvert[0]->setText(QStringLiteral("1.5"));
    again.cmdSave[1]->click();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(s.gConvert[0], 1.2);
    EXPECT_DOUBLE_EQ(s.gDB->scalar(QStringLiteral("SELECT CvtFactor FROM Options")).toDouble(), 1.2);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(ConvertSetupTest, AFactorThatIsNoNumberIsRefused) {
    open({});
    const double stored = session().gConvert[2];
    for (const char* typed : {"abc", "", "0.6x", "1,2"}) {
        SCOPED_TRACE(typed);
        frmConvt window(main.workspace(), &main);
        script().clear();
        window.txtConvert[2]->setText(QString::fromLatin1(typed));
        window.cmdSave[0]->click();
        EXPECT_EQ(script().messages(),
                  QStringList{QStringLiteral("Each conversion factor must be a number (for example 1.11).")});
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_EQ(session().gConvert[2], stored);
        EXPECT_DOUBLE_EQ(session().gDB->scalar(QStringLiteral("SELECT BackTurn FROM Options")).toDouble(), stored);
    }
    // Blanks around a number and a leading point are fine.
    frmConvt window(main.workspace(), &main);
    window.txtConvert[2]->setText(QStringLiteral(" .65 "));
    window.cmdSave[0]->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(session().gConvert[2], 0.65);
}

TEST_F(ConvertSetupTest, TheWorkedExampleHasRoomForEveryLine) {
    open({});
    frmConvt window(main.workspace(), &main);
    window.show();
    QCoreApplication::processEvents();
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        SCOPED_TRACE(label->text().toStdString());
        const QSize need = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                             : label->sizeHint();
        EXPECT_GE(label->width(), need.width() - 1);
        EXPECT_GE(label->height(), need.height() - 1);
    }
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (!folder.isEmpty()) window.grab().save(folder + QStringLiteral("/frmConvt.png"));
}

TEST_F(ConvertSetupTest, TheStraightFactorSwitchesTheTurnFieldsAndIsAtMostATenth) {
    open({});
    frmConvt window(main.workspace(), &main);
    auto turnsEnabled = [&] {
        int on = 0;
        for (int i = 1; i <= 5; ++i) on += window.txtConvert[i]->isEnabled();
        return on;
    };
    struct Case {
        const char* typed;
        int turnFieldsOn;
        const char* fieldAfter;
        bool message;
    };
    for (const Case c : {Case{"0.02", 0, "0.02", false}, Case{"0.1", 0, "0.1", false}, Case{"0", 5, "0", false},
                         Case{"0.15", 5, "0", true}, Case{".05", 0, ".05", false}, Case{"2", 5, "0", true}}) {
        script().clear();
        window.txtConvert[6]->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(turnsEnabled(), c.turnFieldsOn) << c.typed;
        EXPECT_EQ(window.txtConvert[6]->text(), QString::fromLatin1(c.fieldAfter)) << c.typed;
        EXPECT_EQ(script().messages(),
                  c.message ? QStringList{QStringLiteral("Maximum allowable is 0.1 ( 10% )")} : QStringList())
            << c.typed;
        if (c.message) {
            EXPECT_EQ(script().last().style, mb::OKOnly);
        }
    }
}

} // namespace
