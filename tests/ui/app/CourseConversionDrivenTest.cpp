/*
 * Drives the course conversion window with clicks and keys, then compares what it showed and how
 * it closed with the session's gConvert and the Options row. The tests go through withWindow,
 * which arms a handler for the modal window, calls the menu and returns the dialog's result.
 * Inside that call the action works on live widgets; what is needed later is copied into locals
 * and checked once the window is gone. SetUp starts from a new database, so the first values shown
 * are the defaults.
 */
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using namespace kvr;
using kvrtest::script;

namespace {

// Set-up > Course Conversion driven as a user does: the window opened from the menu of a shown main
// window, its fields typed into after a click, its buttons clicked and its keys pressed.
class CourseConversionDrivenTest : public kvrtest::WindowTest {
protected:
    // The script is cleared last, so messages from the set-up cannot upset the tests that expect
    // an empty list.
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        script().clear();
    }

    // Opens the window from the menu and runs action on it; answers how it closed (-1 while open).
    int withWindow(const std::function<void(QDialog*)>& action) {
        // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a window that did not
        // close by itself can be told from a cancelled one.
        int result = -1;
        // The handler is armed before the menu call, because that call does not return until the
        // window has closed.
        kvrtest::expectModal(
            [&](QWidget* w) {
                auto* window = static_cast<QDialog*>(w);
                QObject::connect(window, &QDialog::finished, [&result](int r) { result = r; });
                action(window);
                // A window the action left open is closed as Esc does, so the menu call returns.
                if (window->isVisible()) {
                    // Disconnecting first keeps the forced reject() from writing 0 into result, so
                    // it stays -1.
                    QObject::disconnect(window, &QDialog::finished, nullptr, nullptr);
                    window->reject();
                }
            },
            QStringLiteral("frmConvt"));
        menu(QStringLiteral("mnuConvert"));
        backToMain();
        return result;
    }
    static QLineEdit* field(QWidget* window, int i) {
        return find<QLineEdit>(window, QStringLiteral("txtConvert(%1)").arg(i));
    }
    // Replaces a field's text as the keyboard does: a click into it, Ctrl+A, then the keys.
    static void retype(QLineEdit* box, const QString& text) {
        click(box);
        key(Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text sends no key and would leave the selected old text standing, hence
        // Delete.
        if (text.isEmpty()) key(Qt::Key_Delete);
        else type(text);
    }
    static void ok(QWidget* window) { click(find<QWidget>(window, QStringLiteral("cmdSave(0)"))); }
    // The column name goes into the SQL as it stands, so pass a literal column name.
    double stored(const char* column) {
        return workspace().database().scalar(QStringLiteral("SELECT %1 FROM Options").arg(QLatin1String(column))).toDouble();
    }
};

TEST_F(CourseConversionDrivenTest, ShowsTheFactorsAndSavesThemOnOk) {
    QStringList shown;
    // Both start at the opposite of what is expected, so an action that never ran fails the test.
    bool yardsChosen = false, scChosen = true;
    const int result = withWindow([&](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Course Conversion Setup"));
        for (int i = 0; i < 9; ++i) shown << field(window, i)->text();
        yardsChosen = find<QRadioButton>(window, QStringLiteral("SSOY2L(0)"))->isChecked();
        scChosen = find<QRadioButton>(window, QStringLiteral("SSOY2L(1)"))->isChecked();
        retype(field(window, 0), QStringLiteral("1.2"));
        retype(field(window, 7), QStringLiteral("0.9"));
        click(find<QRadioButton>(window, QStringLiteral("SSOY2L(1)")));
        ok(window);
    });
    EXPECT_EQ(shown, (QStringList{"1.11", "0.8", "0.6", "1", "0.7", "0.8", "0", "0.875", "1.006"}));
    EXPECT_TRUE(yardsChosen);
    EXPECT_FALSE(scChosen);
    EXPECT_EQ(result, QDialog::Accepted);
    const Session& s = session();
    EXPECT_EQ(s.gConvert[0], 1.2);
    EXPECT_EQ(s.gConvert[7], 0.9);
    // The choice of the second radio button is kept in two forms: 2 in gConvert[9] and CvtType,
    // false in gY2L and y2l.
    EXPECT_EQ(s.gConvert[9], 2);
    EXPECT_FALSE(s.gY2L);
    db::RowSet row =
        workspace().database().openRowSet(QStringLiteral("SELECT CvtFactor, Cvt500, CvtType, y2l FROM Options"));
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 0.9);
    EXPECT_EQ(row.value(2).toInt(), 2);
    EXPECT_FALSE(row.value(3).toBool());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(CourseConversionDrivenTest, CancelEscAndAltCLeaveTheFactorsAlone) {
    // Saving 1.2 first moves the stored factor off its default of 1.11, so the loop can tell an
    // untouched value from a reset one.
    withWindow([&](QDialog* window) {
        retype(field(window, 0), QStringLiteral("1.2"));
        ok(window);
    });
    struct Case {
        const char* how;
        std::function<void(QDialog*)> close;
    };
    const Case cases[] = {
        {"Cancel", [](QDialog* w) { click(find<QWidget>(w, QStringLiteral("cmdSave(1)"))); }},
        {"Esc", [](QDialog*) { key(Qt::Key_Escape); }},
        {"Alt+C", [](QDialog*) { key(Qt::Key_C, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QString shownFirst;
        bool closed = false;
        const int result = withWindow([&](QDialog* window) {
            // The window shows what is stored.
            shownFirst = field(window, 0)->text();
            retype(field(window, 0), QStringLiteral("1.5"));
            c.close(window);
            // Read before the action returns, since withWindow closes a window left open and would
            // hide the difference.
            closed = !window->isVisible();
        });
        EXPECT_EQ(shownFirst, QStringLiteral("1.2"));
        EXPECT_TRUE(closed);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(session().gConvert[0], 1.2);
        EXPECT_DOUBLE_EQ(stored("CvtFactor"), 1.2);
    }
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(CourseConversionDrivenTest, AFactorThatIsNoNumberIsRefused) {
    // Letters, nothing, a number with a tail and a decimal comma: none may be taken as a partly
    // read number, such as 1 from "1,2".
    for (const char* typed : {"abc", "", "0.6x", "1,2"}) {
        SCOPED_TRACE(typed);
        script().clear();
        bool stillOpen = false;
        QWidget* focus = nullptr;
        QLineEdit* refused = nullptr;
        double before = -1; // the factor the window shows, as loaded from the database
        const int result = withWindow([&](QDialog* window) {
            refused = field(window, 2);
            before = refused->text().toDouble();
            retype(refused, QString::fromLatin1(typed));
            ok(window);
            stillOpen = window->isVisible();
            focus = focused();
        });
        EXPECT_EQ(script().messages(),
                  QStringList{QStringLiteral("Each conversion factor must be a number (for example 1.11).")});
        EXPECT_TRUE(stillOpen);
        // The refused field takes the keyboard again.
        EXPECT_EQ(focus, refused);
        // The refused window stays open until withWindow closes it, so result is -1 here rather
        // than Rejected.
        EXPECT_NE(result, QDialog::Accepted);
        EXPECT_EQ(before, 0.6);
        EXPECT_EQ(session().gConvert[2], before);
        EXPECT_DOUBLE_EQ(stored("BackTurn"), before);
    }
    // Blanks around a number and a leading point are fine.
    const int result = withWindow([&](QDialog* window) {
        retype(field(window, 2), QStringLiteral(" .65 "));
        ok(window);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(session().gConvert[2], 0.65);
}

TEST_F(CourseConversionDrivenTest, TheWorkedExampleHasRoomForEveryLine) {
    withWindow([&](QDialog* window) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            SCOPED_TRACE(label->text().toStdString());
            // A wrapped label needs the height its text takes at its present width, so only its
            // height is really tested. Other labels need their full size hint.
            const QSize need = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                                 : label->sizeHint();
            // One pixel short is allowed: a need of 100 passes at 99 and fails at 98.
            EXPECT_GE(label->width(), need.width() - 1);
            EXPECT_GE(label->height(), need.height() - 1);
        }
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) window->grab().save(folder + QStringLiteral("/frmConvt.png"));
    });
}

TEST_F(CourseConversionDrivenTest, TheStraightFactorSwitchesTheTurnFieldsAndIsAtMostATenth) {
    struct Case {
        const char* typed;
        int turnFieldsOn;
        const char* fieldAfter;
        bool message;
    };
    // The cases share one window, so each starts from the state the last one left. 0.1 is still
    // allowed and switches the five turn fields off; 0.15 and 2 are refused, which puts "0" back
    // and so switches them on again. ".05" stays as typed.
    const Case cases[] = {Case{"0.02", 0, "0.02", false}, Case{"0.1", 0, "0.1", false}, Case{"0", 5, "0", false},
                          Case{"0.15", 5, "0", true},     Case{".05", 0, ".05", false}, Case{"2", 5, "0", true}};
    withWindow([&](QDialog* window) {
        auto turnsEnabled = [&] {
            int on = 0;
            for (int i = 1; i <= 5; ++i) on += field(window, i)->isEnabled();
            return on;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            script().clear();
            retype(field(window, 6), QString::fromLatin1(c.typed));
            // No Tab or OK comes first, so the window must react to the typing itself.
            EXPECT_EQ(turnsEnabled(), c.turnFieldsOn);
            EXPECT_EQ(field(window, 6)->text(), QString::fromLatin1(c.fieldAfter));
            EXPECT_EQ(script().messages(),
                      c.message ? QStringList{QStringLiteral("Maximum allowable is 0.1 ( 10% )")} : QStringList());
            if (c.message) {
                EXPECT_EQ(script().last().style, mb::OKOnly);
            }
        }
    });
}

} // namespace
