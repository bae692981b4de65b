/*
 * Drives the time calculator through its own window, with clicks and keystrokes, and compares the
 * texts its boxes then show. SetUp works its way from a new database and one swimmer to the Goals
 * window and from there to the calculator, so a test body starts with the calculator active. Most
 * tests enter values with typeAndLeave, whose closing Tab comes before the results are read with
 * shown.
 */
#include "support/WindowTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The time calculator opened from the Goals window's tool bar, typed into as the user does.
class frmCalcTest : public kvrtest::WindowTest {
protected:
    // Each step needs the one before it. A failed ASSERT here makes gtest skip the test body, so
    // the tests can use calc without checking it for null.
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        menu(QStringLiteral("mnuGoal"), kvr::Menu::Goals::Yards);
        QWidget* goals = activeChild();
        ASSERT_NE(goals, nullptr);
        click(tool(goals, 8));
        // The calculator is sought among the top-level windows by object name; the visibility
        // check passes over a hidden window of the same name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmCalc") && w->isVisible()) calc = w;
        ASSERT_NE(calc, nullptr);
        // key and type are given no widget, so the calculator must be the active window before a
        // test sends keys.
        calc->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(calc, QString::fromLatin1(name)); }
    // Types text over a box's text and leaves it with Tab.
    void typeAndLeave(const char* name, const QString& text) const {
        // The old text is selected and deleted first, so an empty text really leaves the box
        // empty; AnEmptyOrZeroCountBecomesOne relies on that.
        click(box(name));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        if (!text.isEmpty()) type(text);
        key(Qt::Key_Tab);
    }
    QString shown(const char* name) const { return box(name)->text(); }

    QWidget* calc = nullptr;
};

TEST_F(frmCalcTest, TheWindowIsTheTimeCalculatorAboveTheOthers) {
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Time Calculator"));
    EXPECT_TRUE(calc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(calc->isModal());
    auto* exit = find<QPushButton>(calc, QStringLiteral("cmdCalc(1)"));
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    // Exit closes the calculator, which deletes itself once closed.
    const QPointer<QWidget> shown = calc;
    click(exit);
    // The QPointer turns null when the window is destroyed, so the check holds whether the
    // deletion is done or still to come. calc itself must not be used after the click.
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

TEST_F(frmCalcTest, SumAndDifferenceOfTwoTimes) {
    typeAndLeave("txtFrom(0)", QStringLiteral("1:05.3"));
    // Digits without marks are split from the right: 10210 is 1 minute, 02 seconds, 10 hundredths.
    typeAndLeave("txtFrom(1)", QStringLiteral("10210"));
    EXPECT_EQ(shown("txtFrom(0)"), QStringLiteral("01:05.30"));
    EXPECT_EQ(shown("txtFrom(1)"), QStringLiteral("01:02.10"));
    EXPECT_EQ(shown("txtDiff"), QStringLiteral("   03.20")); // 6530 - 6210
    EXPECT_EQ(shown("txtSum"), QStringLiteral(" 2:07.40")); // 12740

    // Swapped, the difference is the same.
    typeAndLeave("txtFrom(0)", QStringLiteral("1:02.10"));
    // Now 6210 - 6530 = -320, shown without its sign.
    typeAndLeave("txtFrom(1)", QStringLiteral("1:05.30"));
    EXPECT_EQ(shown("txtDiff"), QStringLiteral("   03.20"));
}

TEST_F(frmCalcTest, OnlyTimeOneIsDivided) {
    typeAndLeave("txtFrom(0)", QStringLiteral("4:00.00"));
    typeAndLeave("txtFrom(1)", QStringLiteral("30.00"));
    typeAndLeave("txtDivide", QStringLiteral("4"));
    // 24000 / 4 = 6000. Were Time 2 added in, 27000 / 4 would show 1:07.50.
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:00.00"));
    // A fraction divides by the fraction: 24000 / 2.5 = 9600.
    typeAndLeave("txtDivide", QStringLiteral("2.5"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:36.00"));
    // A changed Time 2 leaves the average alone; a changed Time 1 recomputes it with the count.
    typeAndLeave("txtFrom(1)", QStringLiteral("59.99"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:36.00"));
    typeAndLeave("txtFrom(0)", QStringLiteral("25.00"));
    // The count is still 2.5: 2500 / 2.5 = 1000.
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   10.00"));
}

TEST_F(frmCalcTest, AnEmptyOrZeroCountBecomesOne) {
    typeAndLeave("txtFrom(0)", QStringLiteral("1:05.30"));
    for (const QString& count : {QString(), QStringLiteral("0"), QStringLiteral("abc")}) {
        typeAndLeave("txtDivide", count);
        EXPECT_EQ(shown("txtDivide"), QStringLiteral("1")) << count.toStdString();
        EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:05.30")) << count.toStdString();
    }
}

TEST_F(frmCalcTest, AHalfHundredthRoundsToTheEvenNeighbour) {
    typeAndLeave("txtFrom(0)", QStringLiteral("00.25")); // 25 / 2 = 12.5 -> 12
    typeAndLeave("txtDivide", QStringLiteral("2"));
    // Rounding halves up would give 13 here; the next case, 14, rules out simply cutting off the
    // fraction.
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   00.12"));
    typeAndLeave("txtFrom(0)", QStringLiteral("00.27")); // 13.5 -> 14
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   00.14"));
}

TEST_F(frmCalcTest, ATimeOfNothingCountsZeroAndANegativeCountKeepsTheAverage) {
    typeAndLeave("txtFrom(0)", QStringLiteral("1:00.00"));
    typeAndLeave("txtDivide", QStringLiteral("2"));
    typeAndLeave("txtFrom(1)", QStringLiteral("000"));
    EXPECT_EQ(shown("txtFrom(1)"), QString());
    EXPECT_EQ(shown("txtSum"), QStringLiteral(" 1:00.00")); // Time 2 counts 0
    typeAndLeave("txtDivide", QStringLiteral("-3"));
    // Still 6000 / 2 from the earlier count.
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   30.00"));
}

TEST_F(frmCalcTest, EnterMovesOnLikeTab) {
    click(box("txtFrom(0)"));
    type(QStringLiteral("1:05.3"));
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), box("txtFrom(1)"));
    EXPECT_EQ(shown("txtFrom(0)"), QStringLiteral("01:05.30"));
    EXPECT_TRUE(calc->isVisible());
}

} // namespace
