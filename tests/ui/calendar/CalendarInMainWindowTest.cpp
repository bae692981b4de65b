#include "support/WindowTest.h"

#include "core/calendar/Calendar.h"
#include "core/session/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/frmCalendar.h"

#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The calendar opened from the main window's Calendar menu, driven by clicks, with the swimmer
// and the database changed while it is open.
class CalendarInMainWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        bob = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
        session().gClock12 = true;
    }
    // Days of the month the calendar opens on, other than today.
    static QList<QDate> daysThisMonth(int count) {
        const QDate today = QDate::currentDate();
        QList<QDate> days;
        for (int d = 10; days.size() < count; ++d)
            if (QDate(today.year(), today.month(), d) != today) days << QDate(today.year(), today.month(), d);
        return days;
    }
    qint32 event(qint32 athlete, const QDate& date, int type, const QString& start, const QString& end,
                 const QString& comment) {
        return addRow(QStringLiteral("tblEvents"),
                      {{"Athlete", athlete},
                       {"DATE", date},
                       {"Type", type},
                       {"Comment", comment},
                       {"StartTime", calendar::storedTime(QTime::fromString(start, "HH:mm"))},
                       {"EndTime", calendar::storedTime(QTime::fromString(end, "HH:mm"))}},
                      QStringLiteral("ID"));
    }
    frmCalendar* openCalendar() {
        menu(QStringLiteral("mnuCalendar"));
        auto* cal = openWindow<frmCalendar>();
        EXPECT_NE(cal, nullptr);
        return cal;
    }
    // A click on a day of the month view.
    void clickDay(frmCalendar* cal, const QDate& date) {
        const QRect day = cal->SSMonth1->dayRect(date);
        ASSERT_TRUE(day.isValid());
        QTest::mouseClick(cal->SSMonth1, Qt::LeftButton, Qt::NoModifier, day.center());
        settle();
    }
    QStringList entryTexts(const frmCalendar* cal) {
        QStringList out;
        for (const DayView::Entry& e : cal->SSDay1->entries()) out << e.text;
        return out;
    }

    qint32 ann = 0, bob = 0;
};

TEST_F(CalendarInMainWindowTest, AnotherSwimmerIsShownAfterLoginAndAnotherDatabaseClosesIt) {
    const QList<QDate> days = daysThisMonth(2);
    const QDate noteDay = days[0], goalDay = days[1];
    event(ann, noteDay, calendar::Note, "08:00", "08:15", "Goggles");
    event(bob, goalDay, calendar::Goal, "09:00", "09:15", "Bob's goal");
    chooseSwimmer(ann);
    QPointer<frmCalendar> cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    clickDay(cal, noteDay);
    ASSERT_EQ(cal->model()->mark(noteDay).style, QStringLiteral("Note"));
    ASSERT_EQ(entryTexts(cal), QStringList{"Goggles"});

    chooseSwimmer(bob);
    ASSERT_FALSE(cal.isNull());
    EXPECT_TRUE(cal->model()->mark(noteDay).style.isEmpty());
    EXPECT_EQ(cal->model()->mark(goalDay).style, QStringLiteral("Goal"));
    EXPECT_TRUE(entryTexts(cal).isEmpty()); // the chosen day shows Bob's events: none
    clickDay(cal, goalDay);
    EXPECT_EQ(entryTexts(cal), QStringList{"Bob's goal"});

    // A database without a current swimmer has no calendar to show.
    openNewDatabase(QStringLiteral("Other.mdb"));
    EXPECT_TRUE(cal.isNull() || !cal->isVisible());
    EXPECT_EQ(openWindow<frmCalendar>(), nullptr);
}

TEST_F(CalendarInMainWindowTest, TheDayViewScrollsToAnEventAfterTheHoursItShowed) {
    const QDate late = daysThisMonth(1).first();
    event(ann, late, calendar::Meeting, "22:30", "23:00", "Late meeting");
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    ASSERT_EQ(cal->SSDay1->lastTime(), QTime(21, 0));
    clickDay(cal, late);
    ASSERT_EQ(entryTexts(cal), QStringList{"Late meeting"});
    EXPECT_GE(cal->SSDay1->lastTime(), QTime(23, 0));
    auto* scroll = cal->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QRect entry = cal->SSDay1->entryRect(0);
    const QRect shown(cal->SSDay1->mapTo(scroll->viewport(), entry.topLeft()), entry.size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(shown))
        << "entry at " << shown.y() << ", viewport height " << scroll->viewport()->height();
}

TEST_F(CalendarInMainWindowTest, TheMenusOpenTheWindowsAndTheExitButtonClosesTheCalendar) {
    chooseSwimmer(ann);
    QPointer<frmCalendar> cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    EXPECT_FALSE(main().PicRVII->isVisible());
    menu(QStringLiteral("mnuCalendar")); // the open calendar comes forward, no second one
    EXPECT_EQ(childWindows().size(), 1);
    EXPECT_EQ(activeChild(), cal.data());
    for (const auto& [item, index, name] : {std::tuple{"mnuHealth", -1, "frmHealth"}, std::tuple{"mnuFile", 18, "frmJourn"}}) {
        QString shown;
        onNextModal([&shown](QWidget* modal) {
            shown = modal->objectName();
            modal->close();
        });
        menu(QString::fromLatin1(item), index);
        EXPECT_EQ(shown, QString::fromLatin1(name));
    }
    activate(cal);
    click(find<QWidget>(cal, QStringLiteral("SSCTool(6)")));
    EXPECT_TRUE(cal.isNull() || !cal->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
    EXPECT_TRUE(main().PicRVII->isVisible());
}

TEST_F(CalendarInMainWindowTest, TheCalendarsTabKeysWinOverTheMainMenus) {
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    click(cal->SSDay1);
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(cal->vsIndexYrMon->currentIndex(), 1);
    key(Qt::Key_M, Qt::AltModifier); // "&Month View", not the main "&Meets"
    EXPECT_EQ(cal->vsIndexYrMon->currentIndex(), 0);
    EXPECT_EQ(childWindows(), QList<QWidget*>{cal});
}

} // namespace
