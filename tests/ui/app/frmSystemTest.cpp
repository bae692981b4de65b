/*
 * Drives System Preferences from the menu and checks what it shows, what it refuses and the
 * ranking that OK can start. A test sets the options row, opens the window, types or clicks, then
 * compares the row, the session and the scripted messages. The age-up date and the update count
 * are each checked before the backup count, and a refused date or count leaves the window open.
 * The derived fixture adds results with a marker rank, so that a ranking run, or its absence,
 * shows in the database.
 */
#include "OptionWindowsTestSupport.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "support/NamedRows.h"
#include "ui/app/frmSystem.h"
#include "ui/widgets/DateBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// Both buttons carry one name with an index: 0 saves and 1 leaves without saving.
const QString kOK = QStringLiteral("SSComSave(0)");
const QString kCancel = QStringLiteral("SSComSave(1)");

class frmSystemTest : public optionstest::OptionWindowTest {
protected:
    void SetUp() override {
        OptionWindowTest::SetUp();
        kvrtest::useDateOrder(0); // date boxes read the system's order; these dates are typed month first
    }
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        OptionWindowTest::TearDown();
    }
    // System Preferences opened from the menu, action run in it.
    void inSystem(const std::function<void(QWidget*)>& action) { inPreferences(0, action); }

    // Opens the window, types the two day counts and presses OK; returns whether the window closed
    // (else Cancel closes it).
    bool saveDays(const QString& backup, const QString& update) {
        // Visibility is read inside the action, while the window is still at hand. A refusal
        // leaves it open, so Esc ends it and a later call can open it again.
        bool closed = false;
        inSystem([&](QWidget* w) {
            typeOver(w, QStringLiteral("txtBackup"), backup);
            typeOver(w, QStringLiteral("txtUpdate"), update);
            clickOn(w, kOK);
            closed = !w->isVisible();
            if (!closed) key(Qt::Key_Escape);
        });
        return closed;
    }
};

TEST_F(frmSystemTest, ShowsTheStoredOptions) {
    setOption("FavSex", 2);
    setOption("UseLeadOff", false);
    setOption("BackupCheck", 12);
    setOption("UpdateCheck", QVariant());
    setOption("MtAgeUp", 2);
    setOption("MtDate", QDate(2024, 3, 15));
    inSystem([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("System Preferences"));
        EXPECT_TRUE(checked(w, QStringLiteral("SSOSex(2)")));
        EXPECT_FALSE(find<QCheckBox>(w, QStringLiteral("chkLeadOff"))->isChecked());
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtBackup"))->text(), QStringLiteral("12"));
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtUpdate"))->text(), QStringLiteral("0")); // missing reads 0
        EXPECT_TRUE(checked(w, QStringLiteral("SSODate(2)")));
        EXPECT_EQ(find<DateBox>(w, QStringLiteral("SSDMeetAgeup"))->text(), QStringLiteral("Mar 15, 2024"));
        EXPECT_EQ(find<DateBox>(w, QStringLiteral("SSDMeetAgeup"))->date(), QDate(2024, 3, 15));
        EXPECT_TRUE(find<QLabel>(w, QStringLiteral("pnlAuto"))->text().startsWith(
            QStringLiteral("KVR-E will automatically remind you to backup and check for updates based on the days "
                           "you enter here.  The range is 1 to 60 days.")));
        EXPECT_TRUE(script().messages().isEmpty());
        // A picture of the window for a look at its layout (written when KVR_SCREENSHOTS names a folder).
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/frmSystem.png")));
        }
        key(Qt::Key_Escape);
    });
}

// The family-name box takes the characters the first-start question takes, by the same rule: one
// the stored files cannot hold, as typed or in the capitals the name is kept in, is refused as it
// is typed, and what was typed around it is kept.
TEST_F(frmSystemTest, TheFamilyNameBoxTakesTheCharactersTheFirstStartQuestionTakes) {
    // The micro sign is refused because of its capital, the Greek letter U+039C, which leaves
    // "LLER". The small u with diaeresis has a capital the files can hold and is kept. U+1EC5 is
    // dropped from the middle of its name, and the letters on both sides stay.
    const struct {
        QString typed, kept, refused;
    } cases[] = {{QStringLiteral("M\u00FCller-O'Brien"), QStringLiteral("M\u00DCLLER-O'BRIEN"), QString()},
                 {QStringLiteral("\u00B5ller"), QStringLiteral("LLER"), QStringLiteral("\u00B5")},
                 {QStringLiteral("Nguy\u1EC5n"), QStringLiteral("NGUYN"), QStringLiteral("\u1EC5")}};
    for (const auto& c : cases) {
        script().clear();
        inSystem([&](QWidget* w) {
            typeOver(w, QStringLiteral("txtFamilyName"), QString());
            // Each character as a keyboard gives it: a key event that carries its text.
            for (const QChar ch : c.typed) {
                // Key_unknown leaves the event's text as the only thing the box can go by, so
                // letters without a Qt key code take the same path as plain ones. The events go to
                // the focused box, which typeOver left on the name.
                QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            settle();
            clickOn(w, kOK);
        });
        EXPECT_EQ(session().gUserName, c.kept) << c.typed.toStdString();
        // A refused character brings one message and does not stop the save; a name taken whole
        // expects an empty list.
        const QStringList told = c.refused.isEmpty() ? QStringList()
                                                     : QStringList{QStringLiteral("A name cannot hold the character \"") +
                                                                   c.refused + QStringLiteral("\"; it was not added.")};
        EXPECT_EQ(script().messages(), told) << c.typed.toStdString();
    }
}

// For a refused pair the two stored values are not looked at; they are 0 as fillers.
struct DaysCase {
    const char* backup;
    const char* update;
    const char* message; // empty: saved
    int storedBackup;
    int storedUpdate;
};

TEST_F(frmSystemTest, DayCountsAreCheckedUpdateFirst) {
    // Counts are rounded before the range check: 60.4 becomes 60 and passes, 60.6 becomes 61 and
    // is refused. A half goes to the even number, so 2.5 stores 2. An empty box counts as 0, which
    // Update allows and Backup refuses. The pair 0 and 61 breaks both ranges and gets the Update
    // message alone, which shows that Update is checked first.
    const DaysCase cases[] = {
        {"0", "7", "Range for Backup Check is 1 to 60.", 0, 0},
        {"61", "7", "Range for Backup Check is 1 to 60.", 0, 0},
        {"", "7", "Range for Backup Check is 1 to 60.", 0, 0},
        {"7", "61", "Range for Update Check is 0 to 60.", 0, 0},
        {"0", "61", "Range for Update Check is 0 to 60.", 0, 0},
        {"60", "60", "", 60, 60},
        {"1", "0", "", 1, 0},
        {"5", "", "", 5, 0},
        {"7.6", "7.4", "", 8, 7},
        {"60.4", "2.5", "", 60, 2},
        {"60.6", "7", "Range for Backup Check is 1 to 60.", 0, 0},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(std::string(c.backup) + " / " + c.update);
        // No case stores 9, so finding it afterwards proves that a refusal wrote nothing, and
        // another value proves that a save did.
        setOption("BackupCheck", 9);
        setOption("UpdateCheck", 9);
        script().clear();
        const bool closed = saveDays(QString::fromLatin1(c.backup), QString::fromLatin1(c.update));
        if (*c.message) {
            ASSERT_EQ(script().messages(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(script().last().style, mb::OKOnly);
            EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
            EXPECT_FALSE(closed);
            EXPECT_EQ(option("BackupCheck").toInt(), 9);
            EXPECT_EQ(option("UpdateCheck").toInt(), 9);
        } else {
            EXPECT_TRUE(script().messages().isEmpty());
            EXPECT_TRUE(closed);
            EXPECT_EQ(option("BackupCheck").toInt(), c.storedBackup);
            EXPECT_EQ(option("UpdateCheck").toInt(), c.storedUpdate);
        }
    }
}

TEST_F(frmSystemTest, ANegativeDayCountReachesTheErrorExit) {
    const QStringList before = optionsRow();
    // The answer is queued before the window opens, as the box comes up during OK. A count of -1
    // gets the program error and not the range message that 61 gets, and after Abort the window
    // closes. The valid backup count of 7 is not stored either, since the whole row is compared.
    script().answer(MsgResult::Abort);
    EXPECT_TRUE(saveDays(QStringLiteral("7"), QStringLiteral("-1")));
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().title, QStringLiteral("Program Error"));
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("Error Source: frmSystem.SaveOptions")));
    EXPECT_EQ(optionsRow(), before);
}

TEST_F(frmSystemTest, TheFixedAgeUpDateIsCheckedFirst) {
    // Empty text, letters, an impossible month and a day missing even from a leap year must be
    // refused alike. The backup count is wrong as well, so a single message about the date shows
    // that checking stops at the first failure.
    for (const char* text : {"", "13/45/2020", "abc", "2/30/2024"}) {
        SCOPED_TRACE(text);
        script().clear();
        inSystem([&](QWidget* w) {
            clickOn(w, QStringLiteral("SSODate(2)"));
            typeOver(w, QStringLiteral("SSDMeetAgeup"), QString::fromLatin1(text));
            typeOver(w, QStringLiteral("txtBackup"), QStringLiteral("0")); // would be refused too
            clickOn(w, kOK);
            EXPECT_EQ(script().messages(), QStringList{QStringLiteral("You must enter a valid Age-Up Date.")});
            EXPECT_TRUE(w->isVisible());
            key(Qt::Key_Escape);
        });
        EXPECT_TRUE(option("MtDate").isNull());
    }
}

TEST_F(frmSystemTest, TheAgeUpRuleAndDateAreStored) {
    kvrtest::useDateOrder(0); // dates typed month first
    struct Restore {
        ~Restore() { kvrtest::useDateOrder(-1); }
    } restore;
    inSystem([&](QWidget* w) {
        clickOn(w, QStringLiteral("SSODate(2)"));
        clickOn(w, QStringLiteral("SSOSex(1)"));
        // Month first this is March 5; read day first it would be May 3, so the stored date also
        // proves the order.
        typeOver(w, QStringLiteral("SSDMeetAgeup"), QStringLiteral("3/5/2024"));
        clickOn(w, kOK);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(option("MtAgeUp").toInt(), 2);
    EXPECT_EQ(option("MtDate").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(option("FavSex").toInt(), 1);
    // Another rule ignores the date box and keeps the stored date.
    inSystem([&](QWidget* w) {
        clickOn(w, QStringLiteral("SSODate(3)"));
        // Under rule 2 such text is refused with a message. Rule 3 must neither check it nor write
        // it, or March 5 would be lost.
        typeOver(w, QStringLiteral("SSDMeetAgeup"), QStringLiteral("nonsense"));
        clickOn(w, kOK);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(option("MtAgeUp").toInt(), 3);
    EXPECT_EQ(option("MtDate").toDate(), QDate(2024, 3, 5));
    EXPECT_TRUE(script().messages().isEmpty());
}

// Three results of one swimmer in the same stroke, distance and course, differing in kind and
// score. Ranking three rows cannot give 77, so that rank marks a row no ranking has touched.
class frmSystemRankTest : public frmSystemTest {
protected:
    void SetUp() override {
        frmSystemTest::SetUp();
        const qint32 meet = addMeet(QStringLiteral("Winter Open"));
        m_individual = addResult(meet, 1, QStringLiteral("I"), 5000);
        m_leadOff = addResult(meet, 2, QStringLiteral("L"), 5100);
        m_leg = addResult(meet, 3, QStringLiteral("N"), 5200);
        // The tests count clicks from a box that is on, so the stored option and the session's
        // copy must both start as true. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(option("UseLeadOff").toBool());
        ASSERT_TRUE(session().gUseLeadOff);
    }
    // A 100 yard free swim of the swimmer, ranked 77th, after its event.
    qint32 addResult(qint32 meet, qint32 event, const QString& kind, qint32 score) {
        kvrtest::addEventIfMissing(userDb(), QStringLiteral("MTEVENT"), event, meet, kind);
        return addRow(QStringLiteral("RESULT"),
                      {{"Athlete", swimmer}, {"I_R", kind}, {"Course", "Y"}, {"Score", score}, {"NT", 0},
                       {"Stroke", 1}, {"Distance", 100}, {"Meet", meet}, {"MtEvent", event}, {"F_P", "F"},
                       {"Rank", 77}},
                      QStringLiteral("Result"));
    }
    int rankOf(qint32 result) const {
        return userDb().scalar(QStringLiteral("SELECT Rank FROM RESULT WHERE Result = ?"), {result}).toInt();
    }
    // Clicks the lead-off box `toggles` times, presses OK; the flood bar's fills to 100 are counted.
    int toggleAndSave(int toggles) {
        int full = 0;
        inSystem([&](QWidget* w) {
            // valueChanged comes only when the value differs from the last one, so two passes
            // count as 2 only if the bar drops below 100 in between. With w as context the
            // connection ends with the window.
            QObject::connect(find<QProgressBar>(w, QStringLiteral("SSPProgress")), &QProgressBar::valueChanged, w,
                             [&full](int value) { full += value == 100 ? 1 : 0; });
            for (int i = 0; i < toggles; ++i) clickOn(w, QStringLiteral("chkLeadOff"));
            clickOn(w, kOK);
            EXPECT_FALSE(w->isVisible());
        });
        return full;
    }
    qint32 m_individual = 0, m_leadOff = 0, m_leg = 0;
};

TEST_F(frmSystemRankTest, SwitchingLeadOffRanksEveryResultOnce) {
    EXPECT_EQ(toggleAndSave(1), 2); // the individual pass and the relay-leg pass, once each
    EXPECT_FALSE(option("UseLeadOff").toBool());
    EXPECT_FALSE(session().gUseLeadOff);
    // Without lead-off ranking each kind is placed on its own.
    EXPECT_EQ(rankOf(m_individual), 1);
    EXPECT_EQ(rankOf(m_leadOff), 1);
    EXPECT_EQ(rankOf(m_leg), 1);

    // Switching back on places lead-off swims among the individual ones: 5000 stays first and 5100
    // becomes second, where it was first in its own kind. The ranks of the first save must be
    // replaced.
    EXPECT_EQ(toggleAndSave(1), 2);
    EXPECT_TRUE(option("UseLeadOff").toBool());
    EXPECT_EQ(rankOf(m_individual), 1);
    EXPECT_EQ(rankOf(m_leadOff), 2);
}

TEST_F(frmSystemRankTest, NoRankingWhenTheLeadOffChoiceEndsAsStored) {
    // Two clicks bring the box back to the stored value. What counts is the state at OK against
    // the stored one, not the clicks, so no pass runs and 77 stays.
    EXPECT_EQ(toggleAndSave(2), 0);
    EXPECT_EQ(toggleAndSave(0), 0); // other settings only
    EXPECT_EQ(rankOf(m_individual), 77);
    EXPECT_EQ(rankOf(m_leg), 77);
    EXPECT_TRUE(option("UseLeadOff").toBool());
}

TEST_F(frmSystemRankTest, CancelWritesNothingAndSaysNothing) {
    // Taken before the window opens, so that a write to any column shows as a difference.
    const QStringList before = optionsRow();
    inSystem([&](QWidget* w) {
        clickOn(w, QStringLiteral("chkLeadOff"));
        clickOn(w, QStringLiteral("SSOSex(2)"));
        clickOn(w, QStringLiteral("SSODate(3)"));
        typeOver(w, QStringLiteral("txtBackup"), QStringLiteral("30"));
        clickOn(w, kCancel);
        EXPECT_FALSE(w->isVisible());
    });
    // Nothing was used or written, so there is nothing to warn about.
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(optionsRow(), before);
    EXPECT_TRUE(session().gUseLeadOff);
    // The marker rank shows that clicking the box starts no ranking by itself; that needs OK.
    EXPECT_EQ(rankOf(m_individual), 77);
}

TEST_F(frmSystemRankTest, EscClosesWithoutSavingOrWarning) {
    const QStringList before = optionsRow();
    inSystem([&](QWidget* w) {
        clickOn(w, QStringLiteral("chkLeadOff"));
        key(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(optionsRow(), before);
}

TEST_F(frmSystemRankTest, AltCClosesWithoutTheCancelWarning) {
    const QStringList before = optionsRow();
    inSystem([&](QWidget* w) {
        clickOn(w, QStringLiteral("chkLeadOff"));
        // Alt+C belongs to the window, not to the Cancel button (whose click warns).
        EXPECT_TRUE(find<QPushButton>(w, kCancel)->shortcut().isEmpty());
        key(Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(w->isVisible());
        // Still open here only if the check above failed; Esc then ends the window so that the run
        // can go on.
        if (w->isVisible()) key(Qt::Key_Escape);
    });
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(optionsRow(), before);
}

} // namespace
