#pragma once

#include "core/calendar/Calendar.h"
#include "ui/calendar/DayView.h"
#include "ui/widgets/ChildWindow.h"

#include <QSet>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <exception>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;

namespace kvr {

class Workspace;
class CalendarModel;
class MonthView;
class YearView;

// The calendar ("Calendar"): the current swimmer's events and every meet as marks in a month and a
// year view, the events of the chosen day in a day view; adds, changes, moves and deletes events
// and prints the month. A child window of the main window: it shows the swimmer current when it
// opened, follows a change of swimmer and of the meets, and closes when no swimmer is left.
class frmCalendar : public QWidget {
    Q_OBJECT
public:
    explicit frmCalendar(Workspace& ws, QWidget* parent = nullptr);
    ~frmCalendar() override;

private:
    // What the event editor is handed.
    QStringList StyleArray;
    QString aStartTime, aEndTime, aComment;
    int CurEvent = 0;
    bool AddNew = false;
    qint32 LongEvent = 0;
    int CurTask = -1;
    QTime MinTime, MaxTime;

    void LoadEvents(int filter);
    void LoadCalendar();
    void UpdateDayView();
    void AddEvent(int type);
    void ModifyTask();
    void GetOptions();
    void PrintCalendar();
    void DeleteTask();
    // The window became the active one: every event is marked again.
    void activated();
    // The workspace changed what the calendar shows: another swimmer (or database) is loaded anew;
    // changed meets, events (health records among them) and swimmers' values are shown again.
    void reload(Follow what);
    // A time slot of the day view was picked (withMenu: the add menu pops up at globalPos).
    void slotPicked(const QTime& time, bool withMenu, const QPoint& globalPos);
    // The day view's entry index was moved, stretched or retyped.
    void entryChanged(int index, bool apply, bool noRedraw);
    void retype(int index);
    void filterChosen(int entry);

    QTabWidget* vsIndexYrMon = nullptr;
    MonthView* SSMonth1 = nullptr;
    YearView* SSYear1 = nullptr;
    DayView* SSDay1 = nullptr;
    QLabel* lblDayCaption = nullptr;
    QPlainTextEdit* txtEvents = nullptr;
    QComboBox* ComboEvent = nullptr;
    QMenu* mnuAdds = nullptr;

    // Loads the marks of the range both views show with the current filter (one query).
    void loadShownRange();
    void monthDateChanged(const QDate& date);
    void openEditor();
    bool inFilter(const calendar::EventRow& row) const;
    void closeWindow();
    bool open() const;
    // The swimmer's options: the day view's hours and the year view's first month.
    void takeOptions();
    // Shows the day view's entry from its start on.
    void scrollToEntry(int index);
    // Marks and the day view read again after a change made elsewhere, the selected event kept.
    void followChange();
    // Tells the other windows that the calendar changed events (its own windows then not reloading).
    void eventsChanged();
    // "<label><description> Error Number: <number>" for a failed read or write.
    static void showRunError(const QString& label, const std::exception& e);

    Workspace& m_ws;
    ChildWindow* m_child = nullptr;
    qint32 m_athlete = 0;
    CalendarModel* m_model = nullptr;
    QScrollArea* m_dayScroll = nullptr;
    calendar::CalendarOptions m_options;
    int m_filter = -1;
    bool m_loading = true;
    bool m_slotPicked = false;
    QSet<qint32> m_warned; // events whose end-before-start message was shown
    // The day view's entries as last read: a change in place writes what differs from them.
    QList<DayView::Entry> m_shown;
    bool m_ownChange = false; // the calendar's own change is being announced or edited
};

} // namespace kvr
