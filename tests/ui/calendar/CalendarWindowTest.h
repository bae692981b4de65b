#pragma once

#include "support/WindowTest.h"

#include "core/calendar/Calendar.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"

#include <QDate>
#include <QList>
#include <QTest>
#include <QTime>
#include <functional>

namespace kvrtest {

// Window tests of the calendar and the health log: calendar rows added to the open database, the
// calendar opened from the Calendar menu and a day of its month view clicked.
class CalendarWindowTest : public WindowTest {
protected:
    // Days of the month the calendar opens on, other than today.
    static QList<QDate> daysThisMonth(int count) {
        const QDate today = QDate::currentDate();
        QList<QDate> days;
        for (int d = 10; days.size() < count; ++d)
            if (QDate(today.year(), today.month(), d) != today) days << QDate(today.year(), today.month(), d);
        return days;
    }
    // A calendar event of the swimmer from start to end ("HH:mm"); its ID.
    qint32 event(qint32 athlete, const QDate& date, int type, const QString& start, const QString& end,
                 const QString& comment) {
        return addRow(QStringLiteral("tblEvents"),
                      {{"Athlete", athlete},
                       {"DATE", date},
                       {"Type", type},
                       {"Comment", comment},
                       {"StartTime", kvr::calendar::storedTime(QTime::fromString(start, "HH:mm"))},
                       {"EndTime", kvr::calendar::storedTime(QTime::fromString(end, "HH:mm"))}},
                      QStringLiteral("ID"));
    }
    // A modal window of that name opened by the step open; act runs in it, and it is closed after.
    void inModalWindow(const QString& name, const std::function<void()>& open,
                       const std::function<void(QWidget*)>& act) {
        bool shown = false;
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                settle();
                act(w);
                if (w->isVisible()) w->close();
            },
            name);
        open();
        cancelModalWaits();
        EXPECT_TRUE(shown) << name.toStdString();
    }
    // The times of the day view's top and bottom rows, a quarter hour each (the view may be taller than
    // its rows).
    static QTime firstHourShown(QWidget* cal) { return find<kvr::DayView>(cal, QStringLiteral("SSDay1"))->timeAt(0); }
    static QTime lastHourShown(QWidget* cal) {
        auto* day = find<kvr::DayView>(cal, QStringLiteral("SSDay1"));
        const QTime bottom = day->timeAt(day->sizeHint().height() - 1);
        return QTime(bottom.hour(), bottom.minute() / 15 * 15);
    }
    // The month of the year view's first title.
    static int firstMonthShown(QWidget* cal) {
        return find<kvr::YearView>(cal, QStringLiteral("SSYear1"))->firstShown().month();
    }
    kvr::frmCalendar* openCalendar() {
        menu(QStringLiteral("mnuCalendar"));
        auto* cal = openWindow<kvr::frmCalendar>();
        EXPECT_NE(cal, nullptr);
        return cal;
    }
    // A click on a day of the month view.
    void clickDay(QWidget* cal, const QDate& date) {
        auto* month = find<kvr::MonthView>(cal, QStringLiteral("SSMonth1"));
        const QRect day = month->dayRect(date);
        ASSERT_TRUE(day.isValid());
        QTest::mouseClick(month, Qt::LeftButton, Qt::NoModifier, day.center());
        settle();
    }
    // A day chosen from the keyboard: a click on the month view's chosen day gives it the focus,
    // then Page Up/Down to the month and the arrow keys to the day.
    void keyToDay(QWidget* cal, const QDate& date) {
        auto* month = find<kvr::MonthView>(cal, QStringLiteral("SSMonth1"));
        QTest::mouseClick(month, Qt::LeftButton, Qt::NoModifier, month->dayRect(month->selectedDate()).center());
        settle();
        ASSERT_EQ(focused(), month);
        auto monthOf = [](const QDate& d) { return d.year() * 12 + d.month(); };
        while (monthOf(month->selectedDate()) != monthOf(date))
            key(monthOf(month->selectedDate()) < monthOf(date) ? Qt::Key_PageDown : Qt::Key_PageUp);
        for (qint64 days = month->selectedDate().daysTo(date); days != 0; days = month->selectedDate().daysTo(date))
            key(days >= 7 ? Qt::Key_Down : days <= -7 ? Qt::Key_Up : days > 0 ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(month->selectedDate(), date);
    }
};

} // namespace kvrtest
