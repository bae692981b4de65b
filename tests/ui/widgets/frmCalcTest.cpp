#include "support/TestEnv.h"
#include "ui/widgets/frmCalc.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace kvr;

namespace {

class frmCalcTest : public kvrtest::TempHomeTest {
protected:
    QLineEdit* box(const char* name) {
        auto* b = calc.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Types text into a box and leaves it, as the user does with Tab.
    void typeAndLeave(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(b, &out);
    }
    QString shown(const char* name) { return box(name)->text(); }

    frmCalc calc;
};

TEST_F(frmCalcTest, TheWindowIsTheTimeCalculatorAboveTheOthers) {
    EXPECT_EQ(calc.objectName(), QStringLiteral("frmCalc"));
    EXPECT_EQ(calc.windowTitle(), QStringLiteral("Time Calculator"));
    EXPECT_TRUE(calc.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(calc.isModal());
    auto* exit = calc.findChild<QPushButton*>(QStringLiteral("cmdCalc(1)"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    calc.show();
    exit->click();
    EXPECT_FALSE(calc.isVisible());
}

TEST_F(frmCalcTest, SumAndDifferenceOfTwoTimes) {
    typeAndLeave("txtFrom(0)", QStringLiteral("1:05.3"));
    typeAndLeave("txtFrom(1)", QStringLiteral("10210"));
    EXPECT_EQ(shown("txtFrom(0)"), QStringLiteral("01:05.30"));
    EXPECT_EQ(shown("txtFrom(1)"), QStringLiteral("01:02.10"));
    EXPECT_EQ(calc.score(0), 6530);
    EXPECT_EQ(calc.score(1), 6210);
    EXPECT_EQ(shown("txtDiff"), QStringLiteral("   03.20")); // 320
    EXPECT_EQ(shown("txtSum"), QStringLiteral(" 2:07.40")); // 12740

    // Swapped, the difference is the same.
    typeAndLeave("txtFrom(0)", QStringLiteral("1:02.10"));
    typeAndLeave("txtFrom(1)", QStringLiteral("1:05.30"));
    EXPECT_EQ(shown("txtDiff"), QStringLiteral("   03.20"));
}

TEST_F(frmCalcTest, OnlyTimeOneIsDivided) {
    typeAndLeave("txtFrom(0)", QStringLiteral("4:00.00"));
    typeAndLeave("txtFrom(1)", QStringLiteral("30.00"));
    typeAndLeave("txtDivide", QStringLiteral("4"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:00.00"));
    // A fraction divides by the fraction: 24000 / 2.5 = 9600.
    typeAndLeave("txtDivide", QStringLiteral("2.5"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:36.00"));
    // A changed Time 2 leaves the average alone; a changed Time 1 recomputes it with the count.
    typeAndLeave("txtFrom(1)", QStringLiteral("59.99"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral(" 1:36.00"));
    typeAndLeave("txtFrom(0)", QStringLiteral("25.00"));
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
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   00.12"));
    typeAndLeave("txtFrom(0)", QStringLiteral("00.27")); // 13.5 -> 14
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   00.14"));
}

TEST_F(frmCalcTest, ATimeOfNothingCountsZeroAndANegativeCountKeepsTheAverage) {
    typeAndLeave("txtFrom(0)", QStringLiteral("1:00.00"));
    typeAndLeave("txtDivide", QStringLiteral("2"));
    typeAndLeave("txtFrom(1)", QStringLiteral("000"));
    EXPECT_EQ(shown("txtFrom(1)"), QString());
    EXPECT_EQ(calc.score(1), 0);
    EXPECT_EQ(shown("txtSum"), QStringLiteral(" 1:00.00"));
    typeAndLeave("txtDivide", QStringLiteral("-3"));
    EXPECT_EQ(shown("txtAverage"), QStringLiteral("   30.00"));
}

TEST_F(frmCalcTest, EnterMovesOnLikeTab) {
    calc.show();
    calc.activateWindow();
    QLineEdit* time1 = box("txtFrom(0)");
    time1->setFocus();
    QApplication::processEvents();
    if (!time1->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    time1->setText(QStringLiteral("1:05.3"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(time1, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(box("txtFrom(1)")->hasFocus());
    EXPECT_EQ(time1->text(), QStringLiteral("01:05.30"));
    EXPECT_TRUE(calc.isVisible());
}

} // namespace
