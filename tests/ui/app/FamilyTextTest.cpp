#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/NameBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvr;
using kvrtest::script;

namespace {

// What a family types as it is: names with every letter the stored files hold, header lines up to
// their stored length, dates in the family's own order of day and month.
class FamilyTextTest : public kvrtest::WindowTest {
protected:
    QVariant stored(const QString& sql) { return workspace().database().scalar(sql); }

    // Text typed key by key into the focused widget, letters beyond ASCII too ("ë" from a key map).
    static void typeAny(const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A database with one current swimmer, so the menus are open.
    void openFamily() {
        openNewDatabase();
        chooseSwimmer(WindowTest::addSwimmer(QStringLiteral("Reed"), QStringLiteral("Kim")));
    }

    // The athlete list, opened from the menu.
    QWidget* athleteList() {
        menu(QStringLiteral("mnuAthlete"));
        backToMain(); // the wait window shown while the list opens took the keyboard
        QWidget* list = openWindow<frmAthlete>();
        EXPECT_NE(list, nullptr);
        return list;
    }

    // Adds a swimmer through the list's Add command; record runs on the athlete record before Save.
    void addByRecord(QWidget* list, std::function<void(QWidget*)> record) {
        onNextModal(
            [=](QWidget* w) {
                QApplication::setActiveWindow(w); // the dialog takes the keyboard, as under a window manager
                record(w);
                click(find<QAbstractButton>(w, QStringLiteral("cmdSave(0)")));
            },
            QStringLiteral("frmAthMt"));
        list->findChild<QAction*>(QStringLiteral("mnuAdd"))->trigger();
        settle();
        cancelModalWaits();
    }
};

TEST_F(FamilyTextTest, NameBoxesKeepEveryCharacterTheFileHoldsAndNameTheOneRefused) {
    openFamily();
    QWidget* list = athleteList();
    ASSERT_NE(list, nullptr);
    QString shown;
    addByRecord(list, [&](QWidget* record) {
        auto* first = find<QLineEdit>(record, QStringLiteral("txtFirst"));
        click(first);
        typeAny(QStringLiteral("Zoë \"Jo\"; Ann"));
        // "ł" is no letter of the file's code page: refused, and the message names it.
        typeAny(QStringLiteral("ł"));
        settle();
        shown = first->text();
        click(find<QLineEdit>(record, QStringLiteral("txtPref")));
        typeAny(QStringLiteral("Renée"));
        click(find<QRadioButton>(record, QStringLiteral("SSOSex(0)")));
        click(find<DateBox>(record, QStringLiteral("SSDBirth"))->lineEdit());
        type(QStringLiteral("May 14, 2016"));
        key(Qt::Key_Tab);
    });
    EXPECT_EQ(shown, QStringLiteral("Zoë \"Jo\"; Ann"));
    EXPECT_EQ(script().messages(), QStringList{nameCharacterRefused(QStringLiteral("ł"))});
    EXPECT_EQ(stored(QStringLiteral("SELECT Pref FROM ATHLETE WHERE First <> 'Kim'")).toString(), QStringLiteral("Renée"));
    EXPECT_EQ(stored(QStringLiteral("SELECT First FROM ATHLETE WHERE First <> 'Kim'")).toString(),
              QStringLiteral("Zoë \"Jo\"; Ann"));
}

// The list shows birth dates in the medium form, "14-May-16".
TEST_F(FamilyTextTest, TheAthleteListShowsBirthDatesInTheMediumForm) {
    openNewDatabase();
    chooseSwimmer(addRow(QStringLiteral("ATHLETE"),
                         {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}, {"Birth", QDate(2016, 5, 14)}},
                         QStringLiteral("Athlete")));
    QWidget* list = athleteList();
    ASSERT_NE(list, nullptr);
    auto* grid = find<QTableView>(list, QStringLiteral("TDBGAthlete"));
    QStringList row;
    for (int c = 0; c < grid->model()->columnCount(); ++c) row << grid->model()->index(0, c).data().toString();
    EXPECT_TRUE(row.contains(QStringLiteral("14-May-16"))) << row.join('|').toStdString();
}

// A date typed day first under a day-first locale is the date the family meant, and so under a
// month-first one: the boxes read the order every printed date takes.
TEST_F(FamilyTextTest, TypedBirthDatesTakeTheUsersOrder) {
    struct Case {
        QLocale locale;
        const char* typed;
        const char* first;
    };
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedKingdom), "07/11/2016", "Ann"},
                          {QLocale(QLocale::German, QLocale::Germany), "08/11/2016", "Bea"},
                          {QLocale(QLocale::English, QLocale::UnitedStates), "11/09/2016", "Cy"}};
    openFamily();
    const QLocale before;
    kvrtest::useDateOrder(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        QWidget* list = athleteList();
        ASSERT_NE(list, nullptr);
        addByRecord(list, [&](QWidget* record) {
            click(find<QLineEdit>(record, QStringLiteral("txtFirst")));
            type(QString::fromLatin1(c.first));
            click(find<QRadioButton>(record, QStringLiteral("SSOSex(0)")));
            auto* birth = find<DateBox>(record, QStringLiteral("SSDBirth"));
            EXPECT_EQ(birth->lineEdit()->placeholderText(), DateBox::formText(dates::orderOf(c.locale)));
            click(birth->lineEdit());
            type(QString::fromLatin1(c.typed));
            key(Qt::Key_Tab);
        });
        closeFrame(list);
    }
    QLocale::setDefault(before);
    EXPECT_EQ(stored(QStringLiteral("SELECT Birth FROM ATHLETE WHERE First = 'Ann'")).toDate(), QDate(2016, 11, 7));
    EXPECT_EQ(stored(QStringLiteral("SELECT Birth FROM ATHLETE WHERE First = 'Bea'")).toDate(), QDate(2016, 11, 8));
    EXPECT_EQ(stored(QStringLiteral("SELECT Birth FROM ATHLETE WHERE First = 'Cy'")).toDate(), QDate(2016, 11, 9));
}

// Report Preferences: a header box takes no more than the 40 characters the options keep, so OK
// stores the line without a program error and the window's other choices with it.
TEST_F(FamilyTextTest, HeaderBoxesStopAtTheStoredLength) {
    openFamily();
    const QString typed = QStringLiteral("Blue Dolphins Swim Family of Riverton, California");
    onNextModal(
        [&](QWidget* prefs) {
            QApplication::setActiveWindow(prefs); // the dialog takes the keyboard, as under a window manager
            click(find<QLineEdit>(prefs, QStringLiteral("txtRptHead(0)")));
            type(typed);
            click(find<QLineEdit>(prefs, QStringLiteral("txtRptHead(1)")));
            type(QStringLiteral("Season 2026"));
            click(find<QAbstractButton>(prefs, QStringLiteral("cmdOK")));
        },
        QStringLiteral("frmReptPref"));
    menu(QStringLiteral("mnuPref"), Menu::Setup::ReportPreferences);
    cancelModalWaits();
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("SELECT Line1 FROM OPTIONS")).toString(), typed.left(40));
    EXPECT_EQ(stored(QStringLiteral("SELECT Line2 FROM OPTIONS")).toString(), QStringLiteral("Season 2026"));
}

} // namespace
