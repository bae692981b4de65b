/*
 * Checks how a date box turns typed text, set dates and calendar picks into one date, and how
 * option and button arrays are found by name. Typed text is read in a day, month and year order
 * that holds for the whole program, so tests that type with month first set it through a guard and
 * put it back. Tests of focus need a shown, active window, since a box finishes its text when
 * focus leaves it. The calendar tests start a timer before they open the drop-down, because the
 * opening call returns only after it has closed.
 */
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// The order is 0 for month first, 1 for day first and 2 for year first. It decides how all-number
// text is split; a month name or a leading four-digit year settles the parts by itself.
struct ParseCase {
    const char* typed;
    int order;
    QDate expected; // invalid: no date
};

// A two-digit year falls in either century: 24 and 29 read as 2024 and 2029, 45 as 1945. Both ends
// of the range, 1/1/1900 and 1/1/2050, are still dates, and the days just outside are not. Digits
// without separators need six or eight places: 14032014 is 14 March with day first, but with month
// first it would be month 14 and gives no date. "Ma" fits both March and May and is refused.
TEST(DateBoxTest, TypedTextReadsAsADate) {
    const ParseCase cases[] = {
        {"3/5/2024", 0, QDate(2024, 3, 5)},
        {"03-05-2024", 0, QDate(2024, 3, 5)},
        {"3.5.24", 0, QDate(2024, 3, 5)},
        {"3/5/45", 0, QDate(1945, 3, 5)},
        {"3/5/29", 0, QDate(2029, 3, 5)},
        {"5/3/2024", 1, QDate(2024, 3, 5)},
        {"2024-03-05", 0, QDate(2024, 3, 5)},
        {"Mar 05, 2024", 0, QDate(2024, 3, 5)},
        {"march 5 2024", 0, QDate(2024, 3, 5)},
        {"5 Mar 2024", 0, QDate(2024, 3, 5)},
        {"05-Mar-24", 0, QDate(2024, 3, 5)},
        {"Sept 30, 1931", 0, QDate(1931, 9, 30)},
        {"1/1/1900", 0, QDate(1900, 1, 1)},
        {"1/1/2050", 0, QDate(2050, 1, 1)},
        {"1/2/2050", 0, QDate()},
        {"12/31/1899", 0, QDate()},
        {"2/30/2024", 0, QDate()},
        {"13/1/2024", 0, QDate()},
        {"3/5/202", 0, QDate()},
        {"14032014", 1, QDate(2014, 3, 14)},
        {"03142014", 0, QDate(2014, 3, 14)},
        {"20140314", 2, QDate(2014, 3, 14)},
        {"140314", 1, QDate(2014, 3, 14)},
        {"140314", 2, QDate(2014, 3, 14)},
        {"14032014", 0, QDate()},
        {"1403201", 1, QDate()},
        {"Ma 5, 2024", 0, QDate()},
        {"abc", 0, QDate()},
        {"", 0, QDate()},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(DateBox::parse(QString::fromLatin1(c.typed), c.order), c.expected);
    }
}

// Complete is stricter than readable. With the year last, "12/10/20" may still grow into
// "12/10/2024", so it has to wait, as does 140320, which may become 14032014. With the year first,
// 24/03/05 already ends in its day and counts as whole.
TEST(DateBoxTest, OnlyAWholeDateIsComplete) {
    const struct {
        const char* typed;
        int order;
        bool complete;
    } cases[] = {
        {"12/10/2", 0, false},  {"12/10/20", 0, false},   {"12/10/202", 0, false}, {"12/10/2024", 0, true},
        {"Jan 10, 20", 0, false}, {"Jan 10, 2020", 0, true}, {"10 Jan 2020", 1, true}, {"2024-03-5", 0, false},
        {"2024-03-05", 0, true}, {"24/03/05", 2, true},     {"140320", 1, false}, {"14032014", 1, true}, {"abc", 0, false},       {"", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(DateBox::isComplete(QString::fromLatin1(c.typed), c.order), c.complete) << c.typed;
    EXPECT_EQ(DateBox::formText(0), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(DateBox::formText(1), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DateBox::formText(2), QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(DateBox::expectedForm(1), QStringLiteral("Type the date as dd/mm/yyyy or pick it from the calendar."));
    // Boxes read the system's order (its short date format) and show its form while empty.
    kvrtest::useDateOrder(-1);
    // A default-made QLocale is the current default, kept here so that the end of the test can put
    // it back for the tests that follow.
    const QLocale before;
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        int order;
        const char* form;
    } systems[] = {
        {QLocale::English, QLocale::UnitedStates, 0, "mm/dd/yyyy"},
        {QLocale::English, QLocale::UnitedKingdom, 1, "dd/mm/yyyy"},
        {QLocale::German, QLocale::Germany, 1, "dd/mm/yyyy"},
        {QLocale::Japanese, QLocale::Japan, 2, "yyyy/mm/dd"},
    };
    for (const auto& system : systems) {
        QLocale::setDefault(QLocale(system.language, system.territory));
        EXPECT_EQ(DateBox::systemOrder(), system.order) << system.form;
        // The box is made anew for each locale, after the default has changed, so its placeholder
        // comes from that system's order.
        EXPECT_EQ(DateBox().lineEdit()->placeholderText(), QString::fromLatin1(system.form));
    }
    QLocale::setDefault(before);
}

// Every box reads the program's one order of typed dates; these tests type month first.
struct MonthFirst {
    // The order is shared by the whole program. The destructor sets -1, the system's order, even
    // when a failed ASSERT leaves the test early, so later tests do not inherit month first.
    MonthFirst() { kvrtest::useDateOrder(0); }
    ~MonthFirst() { kvrtest::useDateOrder(-1); }
};

// The date is reported by two routes: while typing, as soon as the text is whole, and on leaving
// the box, when shorter text that still reads as a date is taken too.
TEST(DateBoxTest, ATypedDateIsReportedWhenWholeOrWhenTheBoxIsLeft) {
    const MonthFirst order;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new DateBox(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    // Focus moves between the two fields only in an active window, and the reports on leaving
    // depend on that move.
    QApplication::setActiveWindow(&window);
    QList<QDate> reported;
    QObject::connect(box, &DateBox::dateChanged, [&](const QDate& d) { reported << d; });
    box->setFocus();
    // "12/10/2" is no date of 2002: nothing is reported until the year is whole.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("12/10/2"));
    EXPECT_TRUE(reported.isEmpty());
    // These keys pass through 12/10/20 and 12/10/202 before reaching 12/10/2024, and only the last
    // of them adds a report.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("024"));
    EXPECT_EQ(reported, QList<QDate>{QDate(2024, 12, 10)});
    // "Jan 10, 20" is reported as 2020 only when the box is left so.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Jan 10, 20"));
    EXPECT_EQ(reported.size(), 1);
    next->setFocus();
    // value(1) gives an invalid date when the entry is absent, so a lost report fails this check
    // instead of stopping the run.
    EXPECT_EQ(reported.value(1), QDate(2020, 1, 10));
    EXPECT_EQ(box->text(), QStringLiteral("Jan 10, 2020"));
    // Text that is no date stays as typed, and the box holds no date.
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("2/30/2024"));
    next->setFocus();
    EXPECT_EQ(box->text(), QStringLiteral("2/30/2024"));
    EXPECT_FALSE(box->hasDate());
    EXPECT_TRUE(box->hasUnreadText());
    EXPECT_EQ(reported.value(2), QDate());
}

// Deleting a widget that has focus also takes the focus from it. That must not count as the user
// leaving the box, or handlers would run while the window is being torn down.
TEST(DateBoxTest, ABoxThatGoesWithItsWindowFinishesNothing) {
    const MonthFirst order;
    for (const bool wholeWindow : {false, true}) {
        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        auto* other = new QLineEdit(window);
        auto* box = new DateBox(window);
        layout->addWidget(other);
        layout->addWidget(box);
        window->show();
        QApplication::setActiveWindow(window);
        box->setFocus();
        // The text is left half typed on purpose: it reads as a date but is not whole, so leaving
        // the box in the usual way would finish it and report 2020.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("3/5/20"));
        int finished = 0, changed = 0;
        // Connected after the typing, so both counters hold only what the deletion itself sets
        // off.
        QObject::connect(box, &DateBox::editingFinished, [&] { ++finished; });
        QObject::connect(box, &DateBox::dateChanged, [&] { ++changed; });
        if (wholeWindow)
            delete window;
        else
            delete box;
        EXPECT_EQ(finished, 0) << wholeWindow;
        EXPECT_EQ(changed, 0) << wholeWindow;
        // Deleting the window has already deleted the box as its child; deleting the box alone
        // leaves the window to be freed here.
        if (!wholeWindow) delete window;
    }
}

TEST(DateBoxTest, EmptyMeansTheEmptyDate) {
    DateBox box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_FALSE(box.date().isValid());
    box.setDate(QDate(2010, 7, 9));
    EXPECT_EQ(box.text(), QStringLiteral("Jul 09, 2010"));
    EXPECT_EQ(box.date(), QDate(2010, 7, 9));
    // The empty date is a value that setDate accepts: it clears the text, and the date then reads
    // as invalid.
    box.setDate(DateBox::kEmptyDate);
    EXPECT_TRUE(box.isEmpty());
    box.setDate(QDate(2051, 1, 1)); // out of range
    EXPECT_TRUE(box.isEmpty());
}

// A box takes the dates of its range; a whole date typed outside it is refused with the range,
// other text with the form a date is typed in.
TEST(DateBoxTest, ADateOutsideTheBoxsRangeIsRefusedWithTheRange) {
    const MonthFirst order;
    const QString form = DateBox::expectedForm(0);
    DateBox workout;
    workout.setRange(QDate(1960, 1, 1), QDate(2050, 1, 1));
    DateBox plain;
    const struct {
        DateBox* box;
        const char* typed;
        QDate date;
        const char* second; // the refusal's second line; empty: the form
    } cases[] = {
        {&workout, "1/1/1960", QDate(1960, 1, 1), ""},
        {&workout, "12/31/1959", {}, "The date must be from Jan 01, 1960 to Jan 01, 2050."},
        {&workout, "1/2/2050", {}, "The date must be from Jan 01, 1960 to Jan 01, 2050."},
        {&plain, "12/31/1959", QDate(1959, 12, 31), ""},
        {&plain, "12/31/1899", {}, "The date must be from Jan 01, 1900 to Jan 01, 2050."},
        {&plain, "2/30/2024", {}, ""},
        {&plain, "12/31/189", {}, ""}, // a year being typed: no whole date yet
    };
    for (const auto& c : cases) {
        // Several cases share one box, so the text of the case before must go first or the new
        // keys would be added to it.
        c.box->lineEdit()->clear();
        QTest::keyClicks(c.box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->date(), c.date) << c.typed;
        const QString second = *c.second ? QString::fromLatin1(c.second) : form;
        // The refusal can be asked for after an accepted date too; it then names the form, as it
        // does for text that is no whole date. A carriage return parts the title from the second
        // line.
        EXPECT_EQ(c.box->refusal(QStringLiteral("Invalid Date")), QStringLiteral("Invalid Date\r") + second) << c.typed;
    }
    // June 1959 lies within the general range from 1900 but before this box's own start in 1960,
    // so the box ends up empty. The calendar's first day follows the same range.
    workout.setDate(QDate(1959, 6, 1)); // shown only within the range
    EXPECT_TRUE(workout.isEmpty());
    EXPECT_EQ(workout.calendar()->minimumDate(), QDate(1960, 1, 1));
}

// A click on the box's calendar button; inMenu runs once its drop-down calendar is open (the drop-down
// runs its own event loop until it closes).
// A date box alone in window, shown as the active window.
DateBox* shownBoxIn(QWidget& window) {
    // The window owns the box, so the pointer is good only as long as the caller's window lives.
    auto* box = new DateBox(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    return box;
}

// The click blocks while the drop-down is open, so the work is done by a timer that fires inside
// the drop-down's own event loop. It looks every 10 ms for an active popup, then runs inMenu once
// and closes what is left open.
void openCalendar(DateBox& box, const std::function<void(QCalendarWidget*)>& inMenu) {
    auto* button = box.findChild<QToolButton*>(QStringLiteral("dateCalendar"));
    ASSERT_NE(button, nullptr);
    bool ran = false;
    auto* poll = new QTimer(&box);
    QObject::connect(poll, &QTimer::timeout, &box, [&, poll] {
        if (!QApplication::activePopupWidget()) return;
        // Stopped before inMenu runs, since events handled in there could fire the timer again and
        // run inMenu a second time.
        poll->stop();
        ran = true;
        inMenu(QApplication::activePopupWidget()->findChild<QCalendarWidget*>());
        // Whatever inMenu did, the drop-down is gone before the click returns.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    poll->start(10);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    poll->deleteLater();
    // Without this check a calendar that never opened would skip the expectations in inMenu and
    // the test would still pass.
    EXPECT_TRUE(ran);
}

TEST(DateBoxTest, TheCalendarOpensAtTheDateOrToday) {
    QWidget window;
    DateBox* box = shownBoxIn(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    openCalendar(*box, [](QCalendarWidget* calendar) {
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
        EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
        EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
        EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2050, 1, 1));
        // Escape closes the calendar without picking, so the box must still be empty although
        // today was highlighted.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    EXPECT_TRUE(box->isEmpty());
    // A date far from today shows that the calendar opens at the box's own month and not at the
    // current one.
    box->setDate(QDate(1925, 2, 14));
    // A day picked is the box's date: the next day, with the arrow key and Enter.
    int finished = 0;
    QObject::connect(box, &DateBox::editingFinished, [&] { ++finished; });
    openCalendar(*box, [&finished](QCalendarWidget* calendar) {
        finished = 0; // the box's text was left for the calendar: counted from the pick on
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(1925, 2, 14));
        EXPECT_EQ(calendar->yearShown(), 1925);
        // The day grid inside the calendar is what handles arrows and Enter, so the keys are sent
        // to it directly.
        auto* days = calendar->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
    });
    EXPECT_EQ(box->date(), QDate(1925, 2, 15));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// By keys alone: Alt+Down in the box opens its calendar (its button takes no focus), the arrows move
// the day and Enter picks it; keys go where a keyboard sends them while the calendar is open.
TEST(DateBoxTest, AltDownOpensTheCalendarAndTheKeysPickADay) {
    QWidget window;
    DateBox* box = shownBoxIn(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setDate(QDate(2024, 3, 5));
    box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box->lineEdit());
    // The popup is looked up again for each key, as a key may close it or move the focus. The key
    // goes to the focused widget inside the popup, or to the popup itself when none has focus.
    const auto popupKey = [](Qt::Key k) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, k);
    };
    bool opened = false;
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&, poll] {
        if (!QApplication::activePopupWidget()) return;
        poll->stop();
        opened = true;
        QTest::qWait(20); // as a user reads the calendar before the first key
        // Down moves a week and Right a day: from 5 March to the 12th, then to the 13th, which
        // Enter picks.
        popupKey(Qt::Key_Down);
        popupKey(Qt::Key_Right);
        popupKey(Qt::Key_Return);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    poll->start(10);
    // This call returns only once the calendar has closed, so the timer above has to be running
    // already.
    QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    // The handler refers to locals declared after the window. As a child of the window the timer
    // would outlive them, so it is deleted here.
    delete poll;
    EXPECT_TRUE(opened);
    EXPECT_EQ(box->date(), QDate(2024, 3, 13));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(ControlArrayTest, OptionsAndButtonsByArrayName) {
    QDialog dialog;
    auto* a = new QRadioButton(&dialog);
    a->setObjectName(QStringLiteral("SSOSex__0"));
    auto* b = new QRadioButton(&dialog);
    b->setObjectName(QStringLiteral("SSOSex__1"));
    auto* other = new QPushButton(&dialog);
    other->setObjectName(QStringLiteral("cmd__x"));
    // Only a number after the double underscore marks an array member: SSOSex__0 becomes
    // SSOSex(0), while cmd__x keeps its name. The renaming comes before find, which looks members
    // up by the array's name.
    nameArrays(&dialog);
    EXPECT_EQ(a->objectName(), QStringLiteral("SSOSex(0)"));
    EXPECT_EQ(b->objectName(), QStringLiteral("SSOSex(1)"));
    EXPECT_EQ(other->objectName(), QStringLiteral("cmd__x"));

    OptionArray sex = OptionArray::find(&dialog, QStringLiteral("SSOSex"));
    EXPECT_EQ(sex.size(), 2);
    EXPECT_EQ(sex.selected(), -1);
    sex.select(1);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(sex.selected(), 1);
    sex.select(0);
    EXPECT_FALSE(b->isChecked());
    // There is no option 7, so the call changes nothing and option 0 stays selected.
    sex.select(7);
    EXPECT_EQ(sex.selected(), 0);

    QList<int> clicks;
    ButtonArray buttons = ButtonArray::create(&dialog, QStringLiteral("cmdSave"),
                                              {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                              [&](int i) { clicks << i; });
    ASSERT_EQ(dialog.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cmdSave"))).size(), 2);
    // The row goes into the window's layout, as every window puts it.
    (new QVBoxLayout(&dialog))->addLayout(buttons.row());
    EXPECT_EQ(buttons[1]->objectName(), QStringLiteral("cmdSave(1)"));
    // Qt makes push buttons in a dialog auto-default unless told otherwise; the array turns that
    // off for its buttons.
    EXPECT_FALSE(buttons[0]->autoDefault());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto press = [](QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    };
    press(buttons[1]);
    press(buttons[0]);
    EXPECT_EQ(clicks, (QList<int>{1, 0}));
    // Adding 10 tells this handler's calls from those of the one given to create: button 1 gives
    // 11 and button 0 gives 10.
    ButtonArray found = ButtonArray::find(&dialog, QStringLiteral("cmdSave"), [&](int i) { clicks << 10 + i; });
    press(found[1]);
    EXPECT_EQ(clicks.last(), 11);
    press(found[0]);
    EXPECT_EQ(clicks.last(), 10);
    // An index past the last button gives a null pointer, so callers can test for a button that is
    // not there.
    EXPECT_EQ(found[2], nullptr);
}

} // namespace
