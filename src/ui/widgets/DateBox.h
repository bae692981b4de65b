#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QMenu;
class QToolButton;

namespace kvr {

// The program's date box: a date typed or picked from a drop-down calendar, shown as
// "Mar 05, 2024", from 1900-01-01 to 2050-01-01. The box may be empty (the database's empty date
// 1900-01-01). Every box reads typed dates in the system's order of day, month and year (separated
// by "/", "-" or ".", or run together as six or eight digits), or with the month's name; two-digit years 30-99 are 1930-1999 and 00-29 are
// 2000-2029. A typed date is reported (dateChanged) once it is complete (its four-digit year typed)
// or when editing finishes, never a date read from text still being typed ("12/10/2" is no 2002).
// Text that is no date stays as typed, so the window can say so (expectedForm() tells the form).
// An empty box's calendar opens at today.
class DateBox : public QWidget {
    Q_OBJECT
public:
    static inline const QDate kEmptyDate{1900, 1, 1};
    static inline const QDate kMinimum{1900, 1, 1};
    static inline const QDate kMaximum{2050, 1, 1};

    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    // The dates this box takes (kMinimum to kMaximum unless set), within kMinimum to kMaximum.
    void setRange(const QDate& first, const QDate& last);

    // The date in the box; invalid when the box is empty or its text is no date in range.
    QDate date() const;
    bool isEmpty() const;
    // True when the box holds a date in range.
    bool hasDate() const { return date().isValid(); }
    // True when the box holds text that reads as no date.
    bool hasUnreadText() const { return !isEmpty() && !hasDate(); }
    // Shows date; an invalid date or the empty date empties the box.
    void setDate(const QDate& date);
    void clear();
    QString text() const;

    // The order of day, month and year every box reads typed dates in: 0 month first, 1 day first,
    // 2 year first. The user's (dates::userOrder), the one every numeric date is shown in too.
    static int systemOrder();
    // The typed form of a date in an order ("mm/dd/yyyy"), and the sentence that tells it.
    static QString formText(int order = systemOrder());
    static QString expectedForm(int order = systemOrder());
    // The refusal of this box's text: the message naming the box, then the range of dates it takes
    // when the text is a date outside it, else the form a date is typed in.
    QString refusal(const QString& message) const;
    // "The date must be from Jan 01, 1960 to Jan 01, 2050." for this box's range.
    QString rangeText() const;
    // True when the box holds a whole date that lies outside its range.
    bool outOfRange() const;
    // When the box holds text that reads as no date (or is empty, unless emptyAllowed): shows the
    // refusal (message names the box), gives the box the focus with its text selected and answers
    // true. Answers false when the box holds a date, or nothing where that is allowed.
    bool refuseNoDate(const QString& message, bool emptyAllowed = true);

    QLineEdit* lineEdit() const { return m_edit; }
    // The calendar of the button's menu, made at the first ask.
    QCalendarWidget* calendar() const;
    // Puts the calendar on the box's date, or on today when the box holds none (done as it opens).
    void prepareCalendar();

    // The text of a date as the box shows it ("Mar 05, 2024"); empty for the empty date.
    static QString displayText(const QDate& date);
    // The date a text reads as, in the given order; invalid when it is none or out of range.
    static QDate parse(const QString& text, int order = systemOrder());
    // The same whatever its year: invalid only when the text is no date.
    static QDate read(const QString& text, int order = systemOrder());
    // True when text is a whole date as typed: its year has four digits (numeric dates with the
    // year first: the day has two), so that typing on cannot make it another date.
    static bool isComplete(const QString& text, int order = systemOrder());

signals:
    // The box's date changed: set by the program, picked, typed in full, or left after typing.
    void dateChanged(const QDate& date);
    // The user left the box or picked a date (not when the box goes with its window).
    void editingFinished();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void normalize();
    void picked(const QDate& date);
    void typed();
    void finished();
    // Reports the box's date when it differs from the one reported last.
    void report();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    mutable QCalendarWidget* m_calendar = nullptr; // made as the menu first opens
    QDate m_reported;
    QDate m_first = kMinimum, m_last = kMaximum;
};

} // namespace kvr
