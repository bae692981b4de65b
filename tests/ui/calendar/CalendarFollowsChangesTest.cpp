#include "support/WindowTest.h"
#include "ui/calendar/CalendarWindowTest.h"

#include "core/calendar/Calendar.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/app/frmMDI.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTabBar>
#include <QTest>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The calendar opened from the main window's Calendar menu follows what other windows change in
// the events it shows, and a change made in its day view writes only what the user changed.
class CalendarFollowsChangesTest : public kvrtest::CalendarWindowTest {
protected:
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        session().gClock12 = false;
        chooseSwimmer(ann);
    }
    db::Database& db() { return workspace().database(); }
    // A click on the day view's entry, then F2 and the text typed into the box it asks with.
    void retype(frmCalendar* cal, int index, const QString& text) {
        backToMain();
        activate(cal);
        const QRect entry = find<DayView>(cal, "SSDay1")->entryRect(index);
        find<DayView>(cal, "SSDay1")->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(find<DayView>(cal, "SSDay1"), Qt::LeftButton, Qt::NoModifier, entry.center());
        settle();
        ASSERT_EQ(find<DayView>(cal, "SSDay1")->selectedIndex(), index);
        script().answerText(text);
        key(Qt::Key_F2);
    }
    // The health log from the Health menu, with action run on it; the log is closed afterwards.
    void inHealthLog(const std::function<void(QWidget*)>& action) {
        expectModal(
            [action](QWidget* log) {
                action(log);
                log->close();
            },
            QStringLiteral("frmHealth"));
        menu(QStringLiteral("mnuHealth"));
        backToMain();
    }
    QVariant field(const QString& sql, qint32 key) { return db().scalar(sql, {key}); }

    qint32 ann = 0;
};

TEST_F(CalendarFollowsChangesTest, TheDayViewFollowsTheHealthLogsEditAndDeleteAndARetypeKeepsTheTimes) {
    const QDate day = daysThisMonth(1).first();
    const qint32 id = event(ann, day, calendar::Health, "06:00", "06:15", "Morning");
    addRow(QStringLiteral("tblHealth"), {{"ID", id}, {"Athlete", ann}, {"DATE", day}, {"HR", 60}});
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    clickDay(cal, day);
    ASSERT_EQ(find<DayView>(cal, "SSDay1")->entries().size(), 1);
    ASSERT_EQ(find<DayView>(cal, "SSDay1")->entries()[0].end, QTime(6, 15));

    // Health > Edit: the record now ends at 6:30.
    inHealthLog([](QWidget* log) {
        clickCell(find<QTableView>(log, QStringLiteral("TDBGHealth")), 0, 0);
        onNextModal(
            [](QWidget* editor) {
                auto* end = find<QLineEdit>(editor, QStringLiteral("TextTime(1)"));
                end->setFocus(Qt::MouseFocusReason);
                key(Qt::Key_A, Qt::ControlModifier);
                type(QStringLiteral("06:30"));
                click(find<QAbstractButton>(editor, QStringLiteral("SSCommSave")));
            },
            QStringLiteral("frmKVREVENTHealth"));
        click(find<QWidget>(log, QStringLiteral("SSCTool(1)")));
    });
    ASSERT_EQ(calendar::eventById(db(), id)->end, QTime(6, 30));
    ASSERT_EQ(find<DayView>(cal, "SSDay1")->entries().size(), 1);
    EXPECT_EQ(find<DayView>(cal, "SSDay1")->entries()[0].end, QTime(6, 30));

    // Retyped in the day view: the text changes, the times stay as stored.
    retype(cal, 0, QStringLiteral("Resting pulse"));
    EXPECT_EQ(calendar::eventById(db(), id)->end, QTime(6, 30));
    EXPECT_EQ(calendar::eventById(db(), id)->start, QTime(6, 0));
    EXPECT_EQ(calendar::eventById(db(), id)->comment, QStringLiteral("Resting pulse"));

    // Deleted in the health log: gone from the day view and its mark.
    inHealthLog([](QWidget* log) {
        clickCell(find<QTableView>(log, QStringLiteral("TDBGHealth")), 0, 0);
        script().answer(MsgResult::Yes);
        click(find<QWidget>(log, QStringLiteral("SSCTool(2)")));
    });
    ASSERT_FALSE(calendar::eventById(db(), id).has_value());
    EXPECT_TRUE(find<DayView>(cal, "SSDay1")->entries().isEmpty());
    EXPECT_TRUE(find<CalendarModel>(cal, QString())->mark(day).style.isEmpty());
}

TEST_F(CalendarFollowsChangesTest, AChangeInTheDayViewWritesOnlyWhatTheUserChanged) {
    const QDate day = daysThisMonth(1).first();
    const qint32 id = event(ann, day, calendar::Note, "08:00", "08:15", "Goggles");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    clickDay(cal, day);
    ASSERT_EQ(find<DayView>(cal, "SSDay1")->entries().size(), 1);

    // Written meanwhile by something the calendar does not hear of.
    db().execute(QStringLiteral("UPDATE tblEvents SET EndTime = ?, Comment = ? WHERE ID = ?"),
                 {calendar::storedTime(QTime(9, 0)), QStringLiteral("Goggles and cap"), id});

    // Retyped: only the text is written.
    retype(cal, 0, QStringLiteral("Fins"));
    EXPECT_EQ(calendar::eventById(db(), id)->start, QTime(8, 0));
    EXPECT_EQ(calendar::eventById(db(), id)->end, QTime(9, 0));
    EXPECT_EQ(calendar::eventById(db(), id)->comment, QStringLiteral("Fins"));

    // Moved a quarter hour later with the keyboard: only the times are written.
    db().execute(QStringLiteral("UPDATE tblEvents SET Comment = ? WHERE ID = ?"), {QStringLiteral("Fins and snorkel"), id});
    find<DayView>(cal, "SSDay1")->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(calendar::eventById(db(), id)->start, QTime(8, 15));
    EXPECT_EQ(calendar::eventById(db(), id)->comment, QStringLiteral("Fins and snorkel"));
}

TEST_F(CalendarFollowsChangesTest, RetypingAMeetsEntrySetsTheMeetsRemarksToTheFirstThirtyCharacters) {
    const QDate day = daysThisMonth(1).first();
    const qint32 meet = addMeet(QStringLiteral("Winter Classic"), day.toString(Qt::ISODate));
    const qint32 id = event(meet, day, calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    clickDay(cal, day);
    ASSERT_EQ(find<DayView>(cal, "SSDay1")->entries().size(), 1);

    const QString text = QStringLiteral("Winter Classic at the Lakeview Natatorium, warm-ups 7 am");
    ASSERT_EQ(text.size(), 56);
    retype(cal, 0, text);
    EXPECT_EQ(calendar::eventById(db(), id)->comment, text.left(30));
    EXPECT_EQ(field(QStringLiteral("SELECT Remarks FROM MEET WHERE Meet = ?"), meet).toString(), text.left(30));
    EXPECT_EQ(calendar::eventById(db(), id)->start, QTime(7, 0));
    EXPECT_EQ(calendar::eventById(db(), id)->end, QTime(17, 0));
    EXPECT_EQ(find<DayView>(cal, "SSDay1")->entries()[0].text, text.left(30));
}

TEST_F(CalendarFollowsChangesTest, VacationIsMagentaInTheMonthViewAndCyanInTheYearView) {
    const QList<QDate> days = daysThisMonth(4);
    event(ann, days[0], calendar::Vacation, "08:00", "09:00", "Away");
    event(ann, days[1], calendar::Goal, "08:00", "09:00", "Goal");
    event(ann, days[2], calendar::Health, "08:00", "09:00", "Health");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    clickDay(cal, days[3]); // none of the three is the chosen date
    ASSERT_EQ(find<CalendarModel>(cal, QString())->mark(days[0]).style, QStringLiteral("Vacation"));

    // The colour a day is drawn in, away from its number, badge and text.
    const auto monthColour = [cal](const QDate& d) {
        const QImage image = find<MonthView>(cal, "SSMonth1")->grab().toImage();
        const QRect r = find<MonthView>(cal, "SSMonth1")->dayRect(d);
        return image.pixelColor(r.right() - 4, r.center().y()).rgb();
    };
    EXPECT_EQ(monthColour(days[0]), monthColour(days[1])); // magenta, as a goal
    EXPECT_NE(monthColour(days[0]), monthColour(days[2]));

    // A click on the Year View tab.
    QTabBar* tabs = find<QTabWidget>(cal, QStringLiteral("vsIndexYrMon"))->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    settle();
    ASSERT_TRUE(find<YearView>(cal, "SSYear1")->isVisible());
    const auto yearColour = [cal](const QDate& d) {
        const QImage image = find<YearView>(cal, "SSYear1")->grab().toImage();
        const QRect r = find<YearView>(cal, "SSYear1")->dayRect(d);
        return image.pixelColor(r.left() + 2, r.top() + 2).rgb();
    };
    EXPECT_NE(yearColour(days[0]), yearColour(days[1])); // cyan in the year view
    const QColor vacation = QColor::fromRgb(yearColour(days[0]));
    EXPECT_GT(vacation.green(), vacation.red());
    EXPECT_GT(vacation.blue(), vacation.red());
}

} // namespace
