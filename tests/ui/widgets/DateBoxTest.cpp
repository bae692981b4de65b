#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

struct ParseCase {
    const char* typed;
    int order;
    QDate expected; // invalid: no date
};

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
        {"Ma 5, 2024", 0, QDate()},
        {"abc", 0, QDate()},
        {"", 0, QDate()},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(DateBox::parse(QString::fromLatin1(c.typed), c.order), c.expected);
    }
}

TEST(DateBoxTest, ATypedDateIsTakenAtOnceAndShownInFullWhenLeft) {
    DateBox box;
    int changed = 0;
    QObject::connect(&box, &DateBox::dateChanged, [&] { ++changed; });
    box.lineEdit()->setText(QStringLiteral("3/5/2024"));
    // Taken while the focus is still in the box.
    EXPECT_EQ(box.date(), QDate(2024, 3, 5));
    EXPECT_EQ(changed, 1);
    emit box.lineEdit()->editingFinished();
    EXPECT_EQ(box.text(), QStringLiteral("Mar 05, 2024"));
    // Text that is no date stays as typed, and the box holds no date.
    box.setText(QStringLiteral("2/30/2024"));
    emit box.lineEdit()->editingFinished();
    EXPECT_EQ(box.text(), QStringLiteral("2/30/2024"));
    EXPECT_FALSE(box.hasDate());
    EXPECT_FALSE(box.isEmpty());
}

TEST(DateBoxTest, EmptyMeansTheEmptyDate) {
    DateBox box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_FALSE(box.date().isValid());
    EXPECT_EQ(box.storedDate(), QDate(1900, 1, 2).addDays(-1));
    box.setDate(QDate(2010, 7, 9));
    EXPECT_EQ(box.text(), QStringLiteral("Jul 09, 2010"));
    EXPECT_EQ(box.storedDate(), QDate(2010, 7, 9));
    box.setDate(DateBox::kEmptyDate);
    EXPECT_TRUE(box.isEmpty());
    box.setDate(QDate(2051, 1, 1)); // out of range
    EXPECT_TRUE(box.isEmpty());
}

TEST(DateBoxTest, TheCalendarOpensAtTheDateOrToday) {
    DateBox box;
    box.prepareCalendar();
    EXPECT_EQ(box.calendar()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(box.calendar()->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(box.calendar()->monthShown(), QDate::currentDate().month());
    EXPECT_EQ(box.calendar()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(box.calendar()->maximumDate(), QDate(2050, 1, 1));
    box.setDate(QDate(1925, 2, 14));
    emit box.calendarButton()->menu()->aboutToShow();
    EXPECT_EQ(box.calendar()->selectedDate(), QDate(1925, 2, 14));
    EXPECT_EQ(box.calendar()->yearShown(), 1925);
    // A day picked is the box's date.
    int finished = 0;
    QObject::connect(&box, &DateBox::editingFinished, [&] { ++finished; });
    emit box.calendar()->clicked(QDate(1926, 3, 1));
    EXPECT_EQ(box.date(), QDate(1926, 3, 1));
    EXPECT_EQ(finished, 1);
}

TEST(ControlArrayTest, OptionsAndButtonsByArrayName) {
    QDialog dialog;
    auto* a = new QRadioButton(&dialog);
    a->setObjectName(QStringLiteral("SSOSex__0"));
    auto* b = new QRadioButton(&dialog);
    b->setObjectName(QStringLiteral("SSOSex__1"));
    auto* other = new QPushButton(&dialog);
    other->setObjectName(QStringLiteral("cmd__x"));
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
    sex.select(7);
    EXPECT_EQ(sex.selected(), 0);

    QList<int> clicks;
    ButtonArray buttons = ButtonArray::create(&dialog, QStringLiteral("cmdSave"),
                                              {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                              [&](int i) { clicks << i; });
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->objectName(), QStringLiteral("cmdSave(1)"));
    EXPECT_FALSE(buttons[0]->autoDefault());
    buttons[1]->click();
    buttons[0]->click();
    EXPECT_EQ(clicks, (QList<int>{1, 0}));
    ButtonArray found = ButtonArray::find(&dialog, QStringLiteral("cmdSave"), [&](int i) { clicks << 10 + i; });
    EXPECT_EQ(found.size(), 2);
    found[1]->click();
    EXPECT_EQ(clicks.last(), 11);
}

} // namespace
