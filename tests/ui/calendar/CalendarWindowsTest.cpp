#include "core/calendar/CalendarTestSupport.h"

#include "core/calendar/Health.h"
#include "core/calendar/Journal.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "ui/calendar/frmJourn.h"
#include "ui/calendar/frmKVREVENT.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace kvr;
using calendartest::CalendarTest;
using kvrtest::script;

namespace {

const QDate kDay(2026, 12, 7);

// A key pressed on a widget.
void keyClick(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

class CalendarWindowsTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        session().gDBOpen = true;
        session().gClock12 = true;
        script().clear();
    }
    Workspace& ws() { return workspace(); }

    // Runs check on the event editor the calendar opens next, then closes it (Save when save is set).
    void onEditor(frmCalendar& cal, std::function<void(frmKVREVENT&)> check) {
        QObject::disconnect(m_editorHook);
        m_editorHook = QObject::connect(&cal, &frmCalendar::editorOpening, &cal, [this, check](frmKVREVENT* editor) {
            ++editorsShown;
            QTimer::singleShot(0, editor, [editor, check] {
                check(*editor);
                if (editor->isVisible()) editor->reject();
            });
        });
    }
    QStringList entryTexts(const frmCalendar& cal) {
        QStringList out;
        for (const auto& e : cal.SSDay1->entries()) out << e.text;
        return out;
    }

    int editorsShown = 0;
    QMetaObject::Connection m_editorHook;
};

TEST_F(CalendarWindowsTest, MarksStylesFilterAndDayView) {
    event(a, kDay, calendar::Note, "08:00", "08:15", "Goggles");
    event(a, kDay, calendar::SwimWorkout, "05:30", "07:00", "Morning practice");
    event(a, kDay.addDays(1), calendar::SwimWorkout, "05:30", "07:00");
    event(42, kDay.addDays(2), calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    event(b, kDay.addDays(3), calendar::Goal, "09:00", "09:15", "Maya's goal");
    event(a, kDay.addDays(4), calendar::Health, "06:30", "06:45");
    frmCalendar cal(ws());
    EXPECT_EQ(cal.windowTitle(), "Calendar");
    EXPECT_EQ(cal.vsIndexYrMon->tabText(0), "&Month View");
    EXPECT_EQ(cal.vsIndexYrMon->tabText(1), "&Year View");
    cal.SSMonth1->setSelectedDate(kDay.addDays(10));
    cal.activated();
    CalendarModel* m = cal.model();
    EXPECT_EQ(m->mark(kDay).style, "Multiple");
    EXPECT_EQ(m->mark(kDay).text, "Multi");
    EXPECT_TRUE(m->mark(kDay.addDays(1)).style.isEmpty()); // a workout alone
    EXPECT_EQ(m->mark(kDay.addDays(2)).style, "Meet");
    EXPECT_EQ(m->mark(kDay.addDays(2)).text, "Meet");
    EXPECT_TRUE(m->mark(kDay.addDays(3)).style.isEmpty()); // another swimmer's goal
    EXPECT_EQ(m->mark(kDay.addDays(4)).style, "Health");

    // The filter marks one type; activation marks everything again, the filter entry stays.
    ASSERT_EQ(cal.ComboEvent->count(), 7);
    cal.ComboEvent->setCurrentIndex(1); // Meets
    EXPECT_TRUE(m->mark(kDay).style.isEmpty());
    EXPECT_EQ(m->mark(kDay.addDays(2)).style, "Meet");
    cal.activated();
    EXPECT_EQ(cal.ComboEvent->currentText(), "Meets");
    EXPECT_EQ(m->mark(kDay).style, "Multiple");

    // Choosing the date fills the day view by start time; its mark then reads "Multiple".
    cal.SSMonth1->setSelectedDate(kDay);
    EXPECT_EQ(entryTexts(cal), (QStringList{"Morning practice", "Goggles"}));
    EXPECT_EQ(cal.txtEvents->toPlainText(), "05:30AM Morning practice\n08:00AM Goggles\n");
    EXPECT_EQ(m->mark(kDay).text, "Multiple");
    EXPECT_EQ(cal.SSDay1->selectedIndex(), 0);
    EXPECT_EQ(cal.lblDayCaption->text(), QLocale().toString(kDay, QLocale::LongFormat));
    EXPECT_EQ(cal.SSYear1->selectedDate(), kDay);
    // A year view choice moves the month view and the day view.
    emit cal.SSYear1->dateChosen(kDay.addDays(2));
    EXPECT_EQ(cal.SSMonth1->selectedDate(), kDay.addDays(2));
    EXPECT_EQ(entryTexts(cal), QStringList{"Winter Classic"});
    // The whole range both views show is read at once, not day by day.
    const int queries = m->queries();
    cal.SSMonth1->setSelectedDate(kDay.addDays(3));
    EXPECT_EQ(m->queries(), queries);
}

TEST_F(CalendarWindowsTest, DefaultHoursYearStartAndAdjustment) {
    {
        frmCalendar cal(ws());
        EXPECT_EQ(cal.SSDay1->firstTime(), QTime(5, 0));
        EXPECT_EQ(cal.SSDay1->lastTime(), QTime(21, 0));
        EXPECT_EQ(cal.SSYear1->firstMonth(), 1);
    }
    userDb().execute("UPDATE ATHLETE SET StartMonth = 8 WHERE Athlete = ?", {a});
    const qint32 id = event(a, kDay, calendar::Note, "10:00", "09:00", "Backwards");
    event(a, kDay, calendar::Goal, "04:00", "04:30", "Early goal");
    frmCalendar cal(ws());
    EXPECT_EQ(cal.SSYear1->firstMonth(), 9);
    EXPECT_EQ(cal.SSYear1->firstShown(), QDate(QDate::currentDate().month() >= 9 ? QDate::currentDate().year()
                                                                                   : QDate::currentDate().year() - 1,
                                               9, 1));
    script().clear();
    cal.SSMonth1->setSelectedDate(kDay);
    EXPECT_EQ(script().messages(),
              QStringList{"End Time is less or equal to Start Time.\r\nAdjusting to 1 hour difference."});
    EXPECT_EQ(cal.SSDay1->entries().value(1).end, QTime(11, 0));
    // The adjusted end is stored, and showing the day again does not ask again.
    EXPECT_EQ(calendar::eventById(userDb(), id)->end, QTime(11, 0));
    cal.SSMonth1->setSelectedDate(kDay.addDays(1));
    cal.SSMonth1->setSelectedDate(kDay);
    EXPECT_EQ(script().messages().size(), 1);
    // An early event widens the shown hours for good.
    EXPECT_EQ(cal.SSDay1->firstTime(), QTime(4, 0));
    cal.SSMonth1->setSelectedDate(kDay.addDays(1));
    EXPECT_EQ(cal.SSDay1->firstTime(), QTime(4, 0));
}

TEST_F(CalendarWindowsTest, EditorLayoutsAndSaveRules) {
    struct Case {
        int type;
        int twips;
        bool health;
        QString caption;
    } cases[] = {{calendar::Note, 3500, false, "Note"},
                 {calendar::Vacation, 3500, false, "Vacation"},
                 {calendar::Health, 5000, true, "Health"},
                 {calendar::SwimWorkout, 0, false, ""},
                 {calendar::MeetEvent, 0, false, "Meet"}};
    for (const Case& c : cases) {
        frmKVREVENT::Input in;
        in.date = kDay;
        in.CurEvent = c.type;
        in.aStartTime = "8:00 AM";
        in.aEndTime = "9:00 AM";
        frmKVREVENT editor(ws(), in);
        EXPECT_EQ(editor.windowTitle(), "Event Record");
        EXPECT_EQ(editor.layoutTwips(), c.twips);
        EXPECT_EQ(editor.FrameEvent6->isVisibleTo(&editor), c.health);
        EXPECT_EQ(editor.FrameEvent3->title(), c.caption);
        if (c.twips) {
            EXPECT_GE(editor.height(), twipsToPixels(c.twips, editor.logicalDpiY()));
        }
        EXPECT_EQ(editor.SSCommSave->text(), "Save ");
        EXPECT_EQ(editor.SSCommDone->property("Tag").toString(), "Cancel");
    }

    // Saves: end before start refused (window stays), then a health event with its values.
    frmKVREVENT::Input in;
    in.date = kDay;
    in.CurEvent = calendar::Health;
    in.aStartTime = "7:00 AM";
    in.aEndTime = "6:00 AM";
    frmKVREVENT editor(ws(), in);
    editor.TextHealth[1]->setText("72 bpm");
    editor.TextHealth[2]->setText("eight");
    editor.TextHealth[4]->setText("7");
    script().clear();
    editor.SSCommSave->click();
    EXPECT_EQ(script().messages(), QStringList{"Error: End Time can not be earlier than Start Time"});
    EXPECT_TRUE(editor.NoGo);
    EXPECT_EQ(rows("tblEvents"), 0);
    editor.TextTime[1]->setText("7:00 AM");
    editor.SSCommSave->click();
    EXPECT_FALSE(editor.NoGo);
    ASSERT_EQ(rows("tblEvents"), 1);
    const auto values = calendar::healthValuesOf(userDb(), editor.LongEvent);
    EXPECT_DOUBLE_EQ(values[0].toDouble(), 72.0);
    EXPECT_DOUBLE_EQ(values[1].toDouble(), 0.0);
    EXPECT_FALSE(values[2].isValid());
    EXPECT_EQ(values[3].toInt(), 7);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(CalendarWindowsTest, AddAsksOnDuplicateWithThreeAnswers) {
    userDb().execute("UPDATE ATHLETE SET StartNote = ?, EndNote = ?, StartMeeting = ?, EndMeeting = ? WHERE Athlete = ?",
                     {calendar::storedTime(QTime(8, 0)), calendar::storedTime(QTime(8, 30)),
                      calendar::storedTime(QTime(8, 0)), calendar::storedTime(QTime(9, 0)), a});
    const qint32 note = event(a, kDay, calendar::Note, "08:00", "08:30", "Existing note");
    frmCalendar cal(ws());
    cal.SSMonth1->setSelectedDate(kDay);
    const QString question = calendar::addQuestion("Note", QLocale().toString(kDay, QLocale::ShortFormat), "8:00 AM");

    // Yes: a new note 15 minutes later.
    script().clear();
    script().answer(MsgResult::Yes);
    QString start, end;
    bool addNew = false;
    onEditor(cal, [&](frmKVREVENT& e) {
        start = e.TextTime[0]->text();
        end = e.TextTime[1]->text();
        addNew = e.LongEvent == 0;
    });
    cal.AddEvent(calendar::Note);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, question);
    EXPECT_EQ(script().last().title, "Add New Event");
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::YesNoCancel);
    EXPECT_EQ(start, "8:15 AM");
    EXPECT_EQ(end, "8:45 AM");
    EXPECT_TRUE(addNew);
    EXPECT_TRUE(cal.AddNew);

    // No: the editor works on the existing note.
    script().clear();
    script().answer(MsgResult::No);
    QString comment;
    qint32 opened = 0;
    onEditor(cal, [&](frmKVREVENT& e) {
        comment = e.TextComment->toPlainText();
        opened = e.LongEvent;
    });
    cal.AddEvent(calendar::Note);
    EXPECT_EQ(comment, "Existing note");
    EXPECT_EQ(opened, note);
    EXPECT_FALSE(cal.AddNew);

    // Cancel: nothing opens.
    script().clear();
    script().answer(MsgResult::Cancel);
    editorsShown = 0;
    cal.AddEvent(calendar::Note);
    EXPECT_EQ(editorsShown, 0);

    // A meeting at the note's time asks nothing.
    script().clear();
    onEditor(cal, [](frmKVREVENT&) {});
    cal.AddEvent(calendar::Meeting);
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_EQ(editorsShown, 1);
}

TEST_F(CalendarWindowsTest, SavingThroughTheCalendarAndPickedSlot) {
    frmCalendar cal(ws());
    cal.SSMonth1->setSelectedDate(kDay);
    emit cal.SSDay1->slotPicked(QTime(14, 30), false, {});
    EXPECT_EQ(cal.aStartTime, "02:30PM");
    EXPECT_EQ(cal.aEndTime, "02:45PM");
    onEditor(cal, [](frmKVREVENT& e) {
        EXPECT_EQ(e.TextTime[0]->text(), "02:30PM");
        EXPECT_EQ(e.TextComment->toPlainText(), "Goal");
        e.TextComment->setPlainText("Swim the 100 free under a minute");
        e.SSCommSave->click();
    });
    cal.AddEvent(calendar::Goal);
    ASSERT_EQ(cal.SSDay1->entries().size(), 1);
    EXPECT_EQ(cal.SSDay1->entries()[0].start, QTime(14, 30));
    EXPECT_EQ(cal.SSDay1->entries()[0].text, "Swim the 100 free under a minute");
    EXPECT_EQ(cal.model()->mark(kDay).style, "Goal");
}

TEST_F(CalendarWindowsTest, ModifyRefusalsAndInPlaceChanges) {
    frmCalendar cal(ws());
    cal.activated();
    onEditor(cal, [](frmKVREVENT&) { ADD_FAILURE() << "no editor expected"; });
    cal.SSMonth1->setSelectedDate(kDay);
    script().clear();
    cal.ModifyTask();
    EXPECT_EQ(script().messages(), QStringList{"Please select a task to modify"});

    const qint32 note = event(a, kDay, calendar::Note, "08:00", "08:15", "Note text");
    cal.UpdateDayView();
    cal.ComboEvent->setCurrentIndex(1); // Meets
    script().clear();
    cal.ModifyTask();
    EXPECT_EQ(script().messages(), QStringList{"Didn't find selected event!"});
    cal.ComboEvent->setCurrentIndex(0);

    // Alt+Down moves the entry a quarter hour later, Shift+Down stretches it; both are kept.
    cal.SSDay1->setSelectedIndex(0);
    keyClick(cal.SSDay1, Qt::Key_Down, Qt::AltModifier);
    keyClick(cal.SSDay1, Qt::Key_Down, Qt::ShiftModifier);
    auto row = calendar::eventById(userDb(), note);
    EXPECT_EQ(row->start, QTime(8, 15));
    EXPECT_EQ(row->end, QTime(8, 45));
    // Retyping keeps the whole text.
    const QString longText = "Order the new team suits before the holiday invitational starts";
    script().answerText(longText);
    keyClick(cal.SSDay1, Qt::Key_F2);
    EXPECT_EQ(calendar::eventById(userDb(), note)->comment, longText);
    EXPECT_EQ(cal.SSDay1->entries()[0].text, longText);
}

TEST_F(CalendarWindowsTest, DeleteEventsAndMeets) {
    const qint32 meetNo = addRow(userDb(), "MEET", {{"MName", "Winter Classic"}, {"Start", kDay}, {"Course", "Y"}},
                                 "Meet")
                              .toInt();
    const qint32 result =
        addRow(userDb(), "RESULT", {{"Meet", meetNo}, {"Athlete", a}, {"Distance", 100}, {"Stroke", 1}}, "Result")
            .toInt();
    addRow(userDb(), "tblComments", {{"Athlete", a}, {"ResultID", result}, {"Comment", "Fast"}});
    event(meetNo, kDay, calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    event(meetNo, kDay.addDays(1), calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    const qint32 h = event(a, kDay, calendar::Health, "18:00", "18:15");
    health(h, a, kDay, 55);
    frmCalendar cal(ws());
    cal.SSMonth1->setSelectedDate(kDay);
    ASSERT_EQ(cal.SSDay1->entries().size(), 2);

    // The meet: No to the second question deletes nothing.
    cal.SSDay1->setSelectedIndex(0);
    script().clear();
    script().answer(MsgResult::Yes).answer(MsgResult::No);
    cal.DeleteTask();
    ASSERT_EQ(script().calls().size(), 2);
    EXPECT_EQ(script().calls()[0].title, "Delete event");
    EXPECT_TRUE(script().calls()[0].text.startsWith("Event: Meet on "));
    EXPECT_TRUE(script().calls()[0].text.endsWith("\r\nComment: Winter Classic\r\n\r\nAre you sure you wish to remove this event?"));
    EXPECT_EQ(script().calls()[1].title, "Delete Meet");
    EXPECT_EQ(script().calls()[1].text, "Warning: This will remove all the results from:\r\nWinter Classic\r\n"
                                        "Do you still wish to delete this meet?");
    EXPECT_EQ(rows("MEET"), 1);
    // Yes to both: the meet with everything of it in one go.
    script().clear();
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    cal.SSDay1->setSelectedIndex(0);
    cal.DeleteTask();
    EXPECT_EQ(rows("MEET"), 0);
    EXPECT_EQ(rows("RESULT"), 0);
    EXPECT_EQ(rows("tblComments"), 0);
    EXPECT_EQ(rows("tblEvents", "Type = 2"), 0);
    ASSERT_EQ(cal.SSDay1->entries().size(), 1);
    // A health event goes with its health row.
    script().clear();
    script().answer(MsgResult::Yes);
    cal.SSDay1->setSelectedIndex(0);
    keyClick(cal.SSDay1, Qt::Key_Delete);
    EXPECT_EQ(rows("tblEvents"), 0);
    EXPECT_EQ(rows("tblHealth"), 0);
    EXPECT_TRUE(cal.SSDay1->entries().isEmpty());
}

TEST_F(CalendarWindowsTest, PrintFillsTheMonth) {
    event(a, kDay, calendar::Note, "08:00", "08:15", "Goggles");
    frmCalendar cal(ws());
    cal.SSMonth1->setSelectedDate(kDay);
    cal.findChild<QAction*>("mnuPrint")->trigger();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(count(reportsDb(), "CALENDAR"), 31);
    EXPECT_EQ(column(reportsDb(), "RPTWINRV", "Title").first(), "Calendar for Owen Wrenfield");
}

TEST_F(CalendarWindowsTest, HealthLogEmptyRefusalsAndGraphOptions) {
    frmHealth log(ws());
    EXPECT_EQ(log.windowTitle(), "Health");
    EXPECT_FALSE(log.sinceDate().has_value());
    EXPECT_FALSE(log.untilDate().has_value());
    const QStringList headings = {"Date", "Start Time", "Heart Rate", "Sleep", "Weight", "Wellness", "Comment", ""};
    for (int c = 0; c < headings.size(); ++c) EXPECT_EQ(log.model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    for (int button : {1, 2, 5}) {
        script().clear();
        log.toolAction(button);
        EXPECT_EQ(script().messages(), QStringList{"There are no Health Records to work with."}) << button;
    }
    // The graph commands open the graph window.
    EXPECT_TRUE(log.findChild<QToolButton*>("SSCTool(7)")->isEnabled());
    EXPECT_TRUE(log.findChild<QAction*>("mnuGraph")->isEnabled());
    script().clear();
    EXPECT_FALSE(log.graphRequest().has_value());
    EXPECT_EQ(script().messages(), QStringList{"You mush select at least one Health item to graph."});
    log.chkHealth[2]->setChecked(true);
    const auto g = log.graphRequest();
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->Hr);
    EXPECT_FALSE(g->Sleep);
    EXPECT_TRUE(g->Weight);
    EXPECT_FALSE(g->Wellness);
    EXPECT_EQ(g->GraphType, 99);
    // On an empty log the Graph button refuses as the other buttons do; the menu's Graph opens the
    // graph window, which says why it draws nothing and closes.
    script().clear();
    log.toolAction(7);
    EXPECT_EQ(script().messages(), QStringList{"There are no Health Records to work with."});
    script().clear();
    log.findChild<QAction*>("mnuGraph")->trigger();
    EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});

    // Add works through the health editor (default times 5:00 AM to 9:00 PM when none are set).
    QObject::connect(&log, &frmHealth::windowOpening, &log, [](QDialog* w) {
        QTimer::singleShot(0, w, [w] {
            auto* editor = qobject_cast<frmKVREVENTHealth*>(w);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->windowTitle(), "Health Record");
            EXPECT_EQ(editor->TextTime[0]->text(), "5:00 AM");
            EXPECT_EQ(editor->TextTime[1]->text(), "9:00 PM");
            EXPECT_TRUE(editor->SSDateHealth->isVisibleTo(editor));
            EXPECT_FALSE(editor->LabelDate->isVisibleTo(editor));
            editor->SSDateHealth->setDate(QDate(2026, 11, 1));
            editor->TextHealth[1]->setText("56");
            editor->SSCommSave->click();
        });
    });
    log.toolAction(0);
    ASSERT_EQ(log.rows().size(), 1);
    EXPECT_EQ(log.rows()[0].date, QDate(2026, 11, 1));
    EXPECT_DOUBLE_EQ(log.rows()[0].values[0].toDouble(), 56.0);
}

TEST_F(CalendarWindowsTest, HealthLogPickersChangeAndDelete) {
    for (const auto& [d, hr] : QList<QPair<QDate, int>>{{QDate(2026, 11, 15), 53}, {QDate(2026, 11, 1), 56},
                                                        {QDate(2026, 11, 8), 55}}) {
        const qint32 id = event(a, d, calendar::Health, "06:30", "06:45", "Morning check");
        health(id, a, d, hr);
    }
    const qint32 other = event(b, QDate(2026, 11, 8), calendar::Health, "06:30", "06:45");
    health(other, b, QDate(2026, 11, 8), 60);
    frmHealth log(ws());
    EXPECT_EQ(log.SSDateCombo1[0]->date(), QDate(2026, 11, 1));
    EXPECT_EQ(log.SSDateCombo1[1]->date(), QDate(2026, 11, 15));
    ASSERT_EQ(log.rows().size(), 3);
    EXPECT_EQ(log.model()->index(0, HealthListModel::Start).data().toString(), "6:30 AM");
    log.SSDateCombo1[0]->setDate(QDate(2026, 11, 8));
    EXPECT_EQ(log.rows().size(), 2);
    log.SSDateCombo1[0]->setDate(QDate(2026, 11, 20)); // after the end date
    EXPECT_TRUE(log.rows().isEmpty());
    log.SSDateCombo1[0]->setDate(QDate(2026, 11, 1));

    // A change to the record's own times is accepted and the record stays current.
    log.selectRow(1);
    QObject::connect(&log, &frmHealth::windowOpening, &log, [](QDialog* w) {
        QTimer::singleShot(0, w, [w] {
            auto* editor = qobject_cast<frmKVREVENTHealth*>(w);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->TextTime[0]->text(), "06:30AM");
            EXPECT_FALSE(editor->SSDateHealth->isVisibleTo(editor));
            editor->TextHealth[1]->setText("54");
            editor->SSCommSave->click();
            EXPECT_EQ(editor->result(), QDialog::Accepted);
        });
    });
    log.toolAction(1);
    EXPECT_EQ(log.selectedRow(), 1);
    EXPECT_DOUBLE_EQ(log.rows()[1].values[0].toDouble(), 54.0);

    script().clear();
    script().answer(MsgResult::No);
    log.toolAction(2);
    EXPECT_EQ(log.rows().size(), 3);
    script().answer(MsgResult::Yes);
    const qint32 gone = log.rows()[1].id;
    log.toolAction(2);
    EXPECT_EQ(log.rows().size(), 2);
    EXPECT_EQ(rows("tblEvents", QString("ID = %1").arg(gone)), 0);
    EXPECT_EQ(rows("tblHealth", QString("ID = %1").arg(gone)), 0);
    EXPECT_EQ(log.selectedRow(), 0);
}

TEST_F(CalendarWindowsTest, HealthReportWindowSelection) {
    for (const QDate& d : {QDate(2026, 11, 1), QDate(2026, 11, 8), QDate(2026, 11, 15)}) {
        const qint32 id = event(a, d, calendar::Health, "06:30", "06:45");
        health(id, a, d, 55);
    }
    frmRptHealth report(ws());
    EXPECT_EQ(report.windowTitle(), "Health Reports");
    EXPECT_FALSE(report.SSDateSince->isEnabled());
    report.chkSince->setChecked(true);
    EXPECT_TRUE(report.SSDateSince->isEnabled());
    report.SSDateSince->setDate(QDate(2026, 11, 8));
    report.optSort[2]->setChecked(true);
    report.cmdOk->click();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(count(reportsDb(), "HEALTH"), 2);
    EXPECT_TRUE(column(reportsDb(), "RPTWINRV", "Title").first().startsWith("Health (by  Date Ascending)  Since: "));
    EXPECT_EQ(jobs[0].settings.sortFields, QStringList{"+{HEALTH.DATE}"});
    EXPECT_TRUE(session().gReportFormulas.isEmpty());
    EXPECT_FALSE(report.SSPProgress->isVisible());
}

TEST_F(CalendarWindowsTest, JournalListEditAndRefusals) {
    frmJourn j(ws());
    EXPECT_EQ(j.windowTitle(), "Journal");
    EXPECT_FALSE(j.editMode());
    script().clear();
    j.toolAction(1);
    EXPECT_EQ(script().messages(), QStringList{"You must first add a Jornal Entry before you can use the Edit command."});
    j.toolAction(2); // nothing to remove
    EXPECT_EQ(script().calls().size(), 1);

    EXPECT_EQ(j.txtSubject->maxLength(), 20);
    struct Add {
        QDate date;
        QString subject, comment;
    } adds[] = {{QDate(2026, 2, 22), "  Regionals ", "Best meet"},
                {QDate(2026, 7, 26), "LC Champs", "Sunny"},
                {QDate(2026, 12, 6), "Holiday", "Fly leg"}};
    for (const Add& add : adds) {
        j.toolAction(0);
        EXPECT_TRUE(j.editMode());
        j.SSDate->setDate(add.date);
        j.txtSubject->setText(add.subject);
        j.txtJournal->setPlainText(add.comment);
        j.findChild<QPushButton*>("cmdSave(0)")->click();
        EXPECT_FALSE(j.editMode());
    }
    ASSERT_EQ(j.rows().size(), 3);
    EXPECT_EQ(j.rows()[0].subject, "Regionals");
    EXPECT_EQ(j.model()->index(0, 0).data().toString(), "Feb 22, 2026");

    // A blank subject is refused and the frame stays; the comment box takes 255 characters at most.
    j.toolAction(0);
    j.txtSubject->setText("   ");
    j.txtJournal->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(j.txtJournal->toPlainText().size(), 255);
    script().clear();
    j.findChild<QPushButton*>("cmdSave(0)")->click();
    EXPECT_EQ(script().messages(), QStringList{"You must enter a subject for this Journal Entry"});
    EXPECT_TRUE(j.editMode());
    // The Delete key does nothing while an entry is typed.
    keyClick(&j, Qt::Key_Delete);
    EXPECT_EQ(script().calls().size(), 1);
    j.findChild<QPushButton*>("cmdSave(1)")->click();
    EXPECT_FALSE(j.editMode());
    EXPECT_EQ(j.rows().size(), 3);

    // Date heading: newest, oldest, newest first; the heading turns yellow.
    const QStringList newest = {"Holiday", "LC Champs", "Regionals"};
    for (const QStringList& order : {newest, QStringList{"Regionals", "LC Champs", "Holiday"}, newest}) {
        j.TDBGJournal->horizontalHeader()->sectionClicked(0);
        QStringList subjects;
        for (const auto& e : j.rows()) subjects << e.subject;
        EXPECT_EQ(subjects, order);
    }
    EXPECT_EQ(j.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));

    // Removing the last row makes the new last row current.
    j.selectRow(2);
    script().clear();
    script().answer(MsgResult::Yes);
    keyClick(&j, Qt::Key_Delete);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().title, "Remove Journal Entry");
    EXPECT_EQ(j.rows().size(), 2);
    EXPECT_EQ(j.selectedRow(), 1);
}

} // namespace
