#pragma once

#include "core/calendar/Calendar.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTime>
#include <QWidget>

class QPainter;

namespace kvr {

// The marks of a range of dates, read with one query per range; the month and the year view draw
// from it.
class CalendarModel : public QObject {
    Q_OBJECT
public:
    explicit CalendarModel(QObject* parent = nullptr) : QObject(parent) {}

    // Reads the events of from..to with the type filter (-1 all) and marks their dates.
    void load(db::Database& database, qint32 athlete, int filter, const QDate& from, const QDate& to);
    calendar::Mark mark(const QDate& date) const { return m_marks.value(date); }
    void setMark(const QDate& date, const calendar::Mark& mark);
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

signals:
    void changed();

private:
    QMap<QDate, calendar::Mark> m_marks;
    QDate m_from, m_to;
};

// The colour of a style name ("Meet" .. "Multiple") in the month view (and its picture) or the year
// view, and the letter of its picture.
QColor styleColor(const QString& style, bool yearView = false);
QString styleLetter(const QString& style);
// The picture of a style: a small badge in its colour with its letter.
void paintBadge(QPainter& p, const QRect& r, const QString& style);

// A month of the calendar: a header with the month, the arrows to the months before and after,
// the weekdays, and six weeks of days each showing its mark (colour, picture and text).
class MonthView : public QWidget {
    Q_OBJECT
public:
    explicit MonthView(CalendarModel* model, QWidget* parent = nullptr);
    QDate selectedDate() const { return m_date; }
    // Selects date (the view shows its month); emits selectionChanged when it differs.
    void setSelectedDate(const QDate& date);
    // The first and last day of the six weeks shown.
    QDate firstShown() const;
    QDate lastShown() const { return firstShown().addDays(41); }
    // The day under a point of the view, invalid outside the days.
    QDate dateAt(const QPoint& pos) const;
    QRect dayRect(const QDate& date) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectionChanged(const QDate& date);
    void dayDoubleClicked(const QDate& date);
    void contextMenuAt(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRect headerRect() const;
    QRect prevRect() const;
    QRect nextRect() const;
    int headerHeight() const;
    CalendarModel* m_model;
    QDate m_date;
};

// Twelve months from the first month of the options, around the selected date; each day carries
// its mark's colour.
class YearView : public QWidget {
    Q_OBJECT
public:
    explicit YearView(CalendarModel* model, QWidget* parent = nullptr);
    void setFirstMonth(int month);
    QDate selectedDate() const { return m_date; }
    void setSelectedDate(const QDate& date);
    // The first day of the first month shown and the last day of the twelfth.
    QDate firstShown() const;
    QDate lastShown() const { return firstShown().addMonths(12).addDays(-1); }
    QDate dateAt(const QPoint& pos) const;
    QRect dayRect(const QDate& date) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChosen(const QDate& date);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The arrow keys and Page Up/Down choose another day as a click does; Enter chooses the day shown.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRect monthRect(int index) const;
    int cellWidth() const;
    int cellHeight() const;
    CalendarModel* m_model;
    QDate m_date;
    int m_firstMonth = 1;
};

} // namespace kvr
