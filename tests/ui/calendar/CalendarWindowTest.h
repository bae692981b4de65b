#pragma once

#include "support/WindowTest.h"

#include "core/calendar/Calendar.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/frmCalendar.h"

#include <QDate>
#include <QList>
#include <QTest>
#include <QTime>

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
    kvr::frmCalendar* openCalendar() {
        menu(QStringLiteral("mnuCalendar"));
        auto* cal = openWindow<kvr::frmCalendar>();
        EXPECT_NE(cal, nullptr);
        return cal;
    }
    // A click on a day of the month view.
    void clickDay(kvr::frmCalendar* cal, const QDate& date) {
        const QRect day = cal->SSMonth1->dayRect(date);
        ASSERT_TRUE(day.isValid());
        QTest::mouseClick(cal->SSMonth1, Qt::LeftButton, Qt::NoModifier, day.center());
        settle();
    }
};

} // namespace kvrtest
