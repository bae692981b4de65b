/*
 * Carries out the commands on events. AddEvent and ModifyTask fill the fields that describe one
 * event, openEditor hands them to the modal editor, and UpdateDayView then reads the day again.
 * Changes made in the day view itself arrive at entryChanged, which writes only what differs from
 * m_shown, the entries as last read. ModifyTask and DeleteTask first fetch the row again by its
 * id, since the entry on screen may be out of date. Meets go their own way, with a separate dialog
 * for adding and a second question before deleting.
 */
#include "ui/calendar/frmCalendar.h"

#include "core/app/basErrors.h"
#include "core/meets/MeetList.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/meets/frmMeetMaint.h"
#include "platform/text/DateOrder.h"

#include <QCursor>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>

// The calendar's commands on events: add from a picked slot, change, move or stretch, retype and
// delete.
namespace kvr {

// The slot's quarter hour becomes the new event's time: a pick at 9:30 gives 09:30AM to 09:45AM.
// QTime wraps at midnight, so 23:45 ends at 12:00AM. m_slotPicked tells AddEvent to use these
// texts in place of the default times.
void frmCalendar::slotPicked(const QTime& time, bool withMenu, const QPoint& globalPos) {
    m_slotPicked = true;
    aStartTime = time.toString(QStringLiteral("hh:mmAP"));
    aEndTime = time.addSecs(15 * 60).toString(QStringLiteral("hh:mmAP"));
    if (withMenu) mnuAdds->popup(globalPos);
}

// The caller must have set CurEvent, AddNew, the two times and the comment, and for an existing
// event LongEvent too. The date is always the one selected in the month view.
void frmCalendar::openEditor() {
    frmKVREVENT::Input in;
    in.date = SSMonth1->selectedDate();
    in.CurEvent = CurEvent;
    in.AddNew = AddNew;
    in.LongEvent = LongEvent;
    in.aStartTime = aStartTime;
    in.aEndTime = aEndTime;
    in.aComment = aComment;
    in.athlete = m_athlete;
    frmKVREVENT editor(m_ws, in, this);
    // The calendar reads the day again itself once the editor has closed.
    const bool was = m_ownChange;
    m_ownChange = true;
    const bool saved = editor.exec() == QDialog::Accepted;
    // The earlier value is put back, not simply false, so that a call made while the flag was
    // already set leaves it set.
    m_ownChange = was;
    if (saved) LongEvent = editor.LongEvent;
}

// Adds an event on the selected date. If one of the same type and start is found, the user
// decides: Yes adds another a quarter hour later, No opens the existing one, Cancel leaves all as
// it is.
void frmCalendar::AddEvent(int type) {
    if (!open()) return;
    CurEvent = type;
    // A meet needs neither slot nor duplicate check, as it has its own dialog. The inner block
    // destroys that dialog before the marks are loaded again, for all types.
    if (type == calendar::MeetEvent) {
        {
            frmMeetMaint meet(m_ws, this);
            meet.ForEdit = false;
            meet.load();
            meet.exec();
        }
        LoadEvents(-1);
        return;
    }
    const bool clock12 = m_ws.session().gClock12;
    AddNew = true;
    if (!m_slotPicked) {
        aStartTime = calendar::editorTimeText(m_options.defaultStart(type), clock12);
        aEndTime = calendar::editorTimeText(m_options.defaultEnd(type), clock12);
    }
    const QString style = calendar::styleName(type);
    const QDate date = SSMonth1->selectedDate();
    qint32 found = 0;
    try {
        // A start text that cannot be read as a time skips the search, and found stays 0.
        if (const auto start = calendar::parseTimeText(aStartTime))
            found = calendar::findDuplicate(m_ws.database(), m_athlete, date, type, *start);
    } catch (const std::exception& e) {
        showRunError(QStringLiteral("AddEvent: "), e);
    }
    if (found == 0) {
        aComment = style;
    } else {
        const MsgResult answer =
            MsgBox(calendar::addQuestion(style, kvr::dates::numericText(date), aStartTime),
                   mb::YesNoCancel, QStringLiteral("Add New Event"));
        if (answer == MsgResult::Cancel) return;
        // Both times move by 15 minutes, so the length stays: 6:00 to 7:30 becomes 6:15 to 7:45.
        if (answer == MsgResult::Yes) {
            const auto start = calendar::parseTimeText(aStartTime);
            const auto end = calendar::parseTimeText(aEndTime);
            if (start) aStartTime = calendar::editorTimeText(start->addSecs(15 * 60), clock12);
            if (end) aEndTime = calendar::editorTimeText(end->addSecs(15 * 60), clock12);
            aComment = style;
        } else {
            // The existing event is changed instead: the editor works on that row alone.
            const auto row = calendar::eventById(m_ws.database(), found);
            // The row may have gone since it was found; then there is nothing to edit.
            if (!row) return;
            aStartTime = calendar::editorTimeText(row->start.value_or(m_options.defaultStart(type)), clock12);
            aEndTime = calendar::editorTimeText(row->end.value_or(m_options.defaultEnd(type)), clock12);
            aComment = row->comment;
            // These two turn the add into a change: the editor is given the id of the row found.
            AddNew = false;
            LongEvent = found;
        }
    }
    openEditor();
    UpdateDayView();
    // The picked slot is used up; the next add starts from the default times unless a slot is
    // picked again.
    m_slotPicked = false;
}

// Meets pass whoever is shown, because the athlete field of their row holds the meet's number and
// not a swimmer's. With filter 3, only this swimmer's events of type 3 pass; with no filter, all
// of the swimmer's events and every meet.
bool frmCalendar::inFilter(const calendar::EventRow& row) const {
    if (m_filter <= 0) return row.athlete == m_athlete || row.type == calendar::MeetEvent;
    if (row.type != m_filter) return false;
    return m_filter == calendar::MeetEvent || row.athlete == m_athlete;
}

// Edits the selected entry from its stored row, not from what the day view shows.
void frmCalendar::ModifyTask() {
    if (!open()) return;
    CurTask = SSDay1->selectedIndex();
    if (CurTask == -1) {
        MsgBox(QStringLiteral("Please select a task to modify"));
        return;
    }
    const qint32 id = SSDay1->entries().value(CurTask).id;
    std::optional<calendar::EventRow> row;
    try {
        row = calendar::eventById(m_ws.database(), id);
    } catch (const std::exception& e) {
        return showRunError(QStringLiteral("ModifyTask: "), e);
    }
    // The row may have been deleted or moved to another date since the day was read, or be of a
    // type the filter leaves out, as the day view lists those too. The test for a missing row must
    // stay first, since the others read from it.
    if (!row || row->date != SSMonth1->selectedDate() || !inFilter(*row)) {
        MsgBox(QStringLiteral("Didn't find selected event!"));
        return;
    }
    const bool clock12 = m_ws.session().gClock12;
    // Used only to look up default times: a stored type of 9 takes those of type 0, while CurEvent
    // keeps the 9.
    const int type = row->type >= 0 && row->type <= 7 ? row->type : 0;
    aStartTime = calendar::editorTimeText(row->start.value_or(m_options.defaultStart(type)), clock12);
    aEndTime = calendar::editorTimeText(row->end.value_or(m_options.defaultEnd(type)), clock12);
    aComment = row->comment;
    CurEvent = row->type;
    AddNew = false;
    LongEvent = row->id;
    openEditor();
    UpdateDayView();
    // The edited entry stays selected and in view, wherever its new times put it.
    // Gone, the first entry stays selected in view as the day view shows it.
    const QList<DayView::Entry> shown = SSDay1->entries();
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].id == id) {
            CurTask = i;
            SSDay1->setSelectedIndex(i);
            scrollToEntry(i);
        }
    m_slotPicked = false;
}

// With apply false nothing is compared or written, and only the redraw is left to do.
void frmCalendar::entryChanged(int index, bool apply, bool noRedraw) {
    if (index < 0 || index >= SSDay1->entries().size() || !open()) return;
    if (apply) {
        // A copy, because UpdateDayView and changeEntry below alter the day view's list.
        const DayView::Entry e = SSDay1->entries()[index];
        // Only what the user changed of the entry as last read is written.
        const bool known = index < m_shown.size() && m_shown[index].id == e.id;
        const DayView::Entry was = known ? m_shown[index] : DayView::Entry{};
        calendar::EntryChange change;
        // A field left unset in the change is one the user did not touch. Dragging 9:00 to 10:00
        // down to 9:30 to 10:30 sets start and end; stretching the lower edge sets the end alone.
        if (e.start != was.start) change.start = e.start;
        if (e.end != was.end) change.end = e.end;
        if (e.text != was.text) change.text = e.text;
        // An entry dropped where it started ends here without a write.
        if (!change.start && !change.end && !change.text) {
            if (!noRedraw) SSDay1->update();
            return;
        }
        std::optional<QString> stored;
        try {
            stored = calendar::changeInPlace(m_ws.database(), e.id, change);
        } catch (const std::exception& ex) {
            // Nothing was written: the day shows what is stored.
            showRunError(QStringLiteral("UpdateDayView: "), ex);
            UpdateDayView();
            return;
        }
        if (known) {
            m_shown[index] = e;
            // The entry shows the text as stored (a meet's is cut).
            if (stored && *stored != e.text) {
                // m_shown must take the stored text before changeEntry is called. That call is
                // reported here again, and the inner run then finds no difference and returns
                // without writing.
                m_shown[index].text = *stored;
                SSDay1->changeEntry(index, e.start, e.end, *stored);
            }
        }
        eventsChanged();
        // The list of the day follows the change.
        QString lines;
        for (const DayView::Entry& entry : SSDay1->entries()) {
            calendar::DayEntry d;
            d.start = entry.start;
            d.text = entry.text;
            lines += calendar::dayListLine(d, m_ws.session().gClock12);
        }
        txtEvents->setPlainText(lines);
    }
    if (!noRedraw) SSDay1->update();
}

// Writes nothing itself: changeEntry reports the new text to entryChanged, which stores it.
// Cancelling gives no value and changes nothing, unlike an emptied text, which is passed on. Text
// is cut to 80 characters.
void frmCalendar::retype(int index) {
    if (index < 0 || index >= SSDay1->entries().size()) return;
    const DayView::Entry e = SSDay1->entries()[index];
    const std::optional<QString> text =
        prompt().inputBox(QStringLiteral("Text of the event:"), QStringLiteral("Calendar"), e.text);
    if (!text) return;
    SSDay1->changeEntry(index, e.start, e.end, text->left(80));
}

// Both questions have No as the default button, so a hasty Enter deletes nothing. A row that is
// gone or outside the filter ends the command without a message.
void frmCalendar::DeleteTask() {
    if (!open()) return;
    const int index = SSDay1->selectedIndex();
    if (index < 0) return;
    const DayView::Entry entry = SSDay1->entries().value(index);
    std::optional<calendar::EventRow> row;
    try {
        row = calendar::eventById(m_ws.database(), entry.id);
    } catch (const std::exception& e) {
        return showRunError(QStringLiteral("SSDay1_DeleteTask: "), e);
    }
    if (!row || !inFilter(*row)) return;
    const QString dateText = kvr::dates::numericText(SSMonth1->selectedDate());
    if (MsgBox(calendar::deleteQuestion(*row, dateText, entry.text), mb::YesNo | mb::DefaultButton2,
               QStringLiteral("Delete event")) != MsgResult::Yes)
        return;
    if (row->type == calendar::MeetEvent) {
        if (MsgBox(calendar::deleteMeetQuestion(row->comment), mb::YesNo | mb::DefaultButton2,
                   QStringLiteral("Delete Meet")) != MsgResult::Yes)
            return;
        // One transaction: the meet with its results, splits, comments, entries, events and calendar rows.
        if (meets::DeleteOneMeet(m_ws.database(), m_ws.session(), row->athlete)) {
            // For a meet's row the athlete field is the meet's number. A deleted meet must not
            // stay the workspace's current one, so 0, for none, takes its place.
            if (m_ws.currentMeet() == row->athlete) m_ws.setCurrentMeet(0);
        }
        // The marks of the whole range are loaded again, as a meet's rows may lie on several days.
        // For other events, UpdateDayView below renews the mark of the selected day.
        LoadEvents(-1);
    } else {
        try {
            calendar::deleteEvent(m_ws.database(), row->id);
        } catch (const std::exception& e) {
            showRunError(QStringLiteral("SSDay1_DeleteTask: "), e);
        }
        eventsChanged();
    }
    UpdateDayView();
}

} // namespace kvr
