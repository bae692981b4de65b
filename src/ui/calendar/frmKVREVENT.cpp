/*
 * Two dialogs that add or change one calendar event share a base class that owns the form, the
 * check of the time boxes and the save. The base constructor builds the form and copies its
 * widgets into members; a derived constructor then fills them, one from the Input handed over, the
 * other from a health record read by ID. Save collects the texts into an EventInput, which the
 * base gives to calendar::saveEvent, and the dialog is accepted only when that succeeded. A time
 * box is checked as it loses the focus, so m_timeRefused carries a refusal over to the save.
 */
#include "ui/calendar/frmKVREVENT.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/calendar/Health.h"
#include "core/services/Workspace.h"
#include "platform/base/Error.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui_frmKVREVENT.h"
#include "platform/text/DateOrder.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kvr {

namespace {
// The box a run-time error of a procedure of these windows shows.
void showRunError(const QString& label, const std::exception& e) {
    const Error error = basErrors::toError(e);
    MsgBox(label + error.description() + QStringLiteral(" Error Number: ") + QString::number(error.number()));
}
} // namespace

// The text is cut after the change: 79 characters and a paste of 5 at the end make 84, which a
// limit of 80 cuts back to 80. Setting the text fires textChanged again, and that inner call
// returns at once because the text now fits.
void limitLength(QPlainTextEdit* box, int maxLength) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength) return;
        QTextCursor cursor = box->textCursor();
        // setPlainText moves the cursor to the start, so its place is kept first, capped because a
        // place beyond the cut text would not be valid.
        const int position = std::min(cursor.position(), maxLength);
        box->setPlainText(text.left(maxLength));
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
}

EventEditorBase::EventEditorBase(Workspace& ws, const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_athlete(ws.currentSwimmer()), m_ui(new Ui::frmKVREVENT) {
    m_ui->setupUi(this);
    nameArrays(this);
    // setupUi has already applied the form's own name and title, so those of the concrete editor
    // must be set after it.
    setObjectName(name);
    setWindowTitle(caption);
    setWindowIcon(ProgramIcon());

    FrameEvent3 = m_ui->FrameEvent__3;
    FrameEvent6 = m_ui->FrameEvent__6;
    dateRow = m_ui->dateRow;
    LabelDate = m_ui->LabelDate;
    TextTime[0] = m_ui->TextTime__0;
    TextTime[1] = m_ui->TextTime__1;
    TextComment = m_ui->TextComment;
    // Element 0 stays null, so loops over these boxes must start at 1.
    TextHealth[1] = m_ui->TextHealth__1;
    TextHealth[2] = m_ui->TextHealth__2;
    TextHealth[3] = m_ui->TextHealth__3;
    TextHealth[4] = m_ui->TextHealth__4;
    SSCommSave = m_ui->SSCommSave;
    SSCommDone = m_ui->SSCommDone;

    // The boxes are as wide as the longest value they take.
    for (QLineEdit* box : TextTime) {
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 AMM")) + 12);
        box->installEventFilter(this);
    }
    TextComment->setMinimumWidth(TextComment->fontMetrics().averageCharWidth() * 40);
    TextComment->setFixedHeight(TextComment->fontMetrics().lineSpacing() * 3 + 12);
    TextComment->installEventFilter(this);
    limitLength(TextComment, 80);
    for (int i = 1; i <= 4; ++i) {
        TextHealth[i]->setMaximumWidth(TextHealth[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 16);
        TextHealth[i]->installEventFilter(this);
    }
    // reject is virtual, so this runs the override below, which holds off the time check.
    // SSCommSave is connected by the derived classes, as each collects its input differently.
    connect(SSCommDone, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

// Defined here because the unique_ptr needs the full Ui class to delete it, and the header only
// declares that class.
EventEditorBase::~EventEditorBase() = default;

// Selects the whole text of a box that gains the focus and checks a time box that loses it. The
// event is then passed on, so the box still handles it. The selection waits for the event loop,
// since the mouse press that gave the focus would otherwise clear it by placing the cursor.
bool EventEditorBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* line = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, line, &QLineEdit::selectAll);
        if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) QTimer::singleShot(0, text, &QPlainTextEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (watched == TextTime[i]) checkTimeBox(i);
    }
    return QDialog::eventFilter(watched, event);
}

void EventEditorBase::reject() {
    // Esc, Alt+C and the close box close as Cancel does: the time box being left is not checked.
    m_checking = true;
    // A FocusOut sent while this runs reaches checkTimeBox, which returns at once because
    // m_checking is set.
    QDialog::reject();
    m_checking = false;
}

// Box 0 is the start time and box 1 the end time. m_checking keeps the check from starting again
// when its own message takes the focus away from a box.
void EventEditorBase::checkTimeBox(int box) {
    if (m_checking) return;
    // Leaving for Cancel runs no check.
    QWidget* next = QApplication::focusWidget();
    if (next && next->property("Tag").toString() == u"Cancel") return;
    const QString typed = TextTime[box]->text();
    // m_openedTimes is filled by keepOpenedTimes, which runs for a changed event only; a new event
    // has no time to compare with.
    if (calendar::showsTime(typed, m_openedTimes[box])) return;
    m_checking = true;
    bool explained = false;
    const QString result = basUtil::ValidClockTime(typed, &explained);
    // A refused time is named with what was typed; the click that left the box saves nothing.
    if (result.isEmpty() && !typed.trimmed().isEmpty()) {
        if (!explained)
            MsgBox((box == 0 ? QStringLiteral("Invalid Start Time: ") : QStringLiteral("Invalid End Time: ")) + typed.trimmed());
        // save returns false while this is set. The zero timer clears it once control is back in
        // the event loop; without that no later Save could succeed.
        m_timeRefused = true;
        QTimer::singleShot(0, this, [this] { m_timeRefused = false; });
    }
    // The box takes the normalised time, or is emptied when the result is empty.
    TextTime[box]->setText(result);
    m_checking = false;
    // The change of focus that led here is still under way, so the focus is brought back from the
    // event loop afterwards.
    if (result.isEmpty()) QTimer::singleShot(0, TextTime[box], [b = TextTime[box]] { b->setFocus(); });
}

// Reads the boxes themselves, so it must be called after both times have been filled in.
void EventEditorBase::keepOpenedTimes() {
    for (int i = 0; i < 2; ++i) m_openedTimes[i] = calendar::parseTimeText(TextTime[i]->text());
}

void EventEditorBase::showHealthValues(const calendar::HealthValues& values) {
    for (int i = 1; i <= 4; ++i) {
        const QVariant& v = values[size_t(i - 1)];
        // Value 0 goes to box 1 and value 3 to box 4. A stored 72.50 shows as 72.5, and a stored 0
        // shows as 0, not as an empty box.
        TextHealth[i]->setText(v.isValid() && !v.isNull() ? QString::number(v.toDouble()) : QString());
    }
}

// Returns true only when the core stored the event; on any other way out the caller keeps the
// window open with the texts as typed.
bool EventEditorBase::save(const calendar::EventInput& input) {
    // The click on Save that left a refused time box saves nothing.
    if (!m_ws.isOpen() || m_timeRefused) return false;
    calendar::SaveOutcome out;
    try {
        out = calendar::saveEvent(m_ws.database(), m_athlete, input);
    } catch (const std::exception& e) {
        // Nothing was written; the window stays open.
        showRunError(QStringLiteral("SaveEventRecord: "), e);
        return false;
    }
    if (!out.ok) {
        MsgBox(out.message);
        // focus is an index into TextTime, 0 for the start and 1 for the end; a negative value
        // means that no time box is to blame.
        if (out.focus >= 0) TextTime[out.focus]->setFocus();
        return false;
    }
    // Set before the dialog closes, so whoever opened it can read the ID afterwards, also that of
    // a new event.
    LongEvent = out.id;
    return true;
}

// --- frmKVREVENT ---

frmKVREVENT::frmKVREVENT(Workspace& ws, const Input& input, QWidget* parent)
    : EventEditorBase(ws, QStringLiteral("frmKVREVENT"), QStringLiteral("Event Record"), parent), m_input(input) {
    // save passes m_athlete to the core, so this decides whose event is written.
    if (input.athlete != 0) m_athlete = input.athlete;
    sDate = kvr::dates::numericText(input.date);
    LabelDate->setText(kvr::dates::longText(input.date));
    TextTime[0]->setText(input.aStartTime);
    TextTime[1]->setText(input.aEndTime);
    TextComment->setPlainText(input.aComment);
    FrameEvent3->setTitle(calendar::styleName(input.CurEvent));
    // LongEvent must be set before ShowHealthRecord below reads the record by it. For a new event
    // it stays 0 until the save.
    if (!input.AddNew) {
        LongEvent = input.LongEvent;
        keepOpenedTimes();
    }
    connect(SSCommSave, &QPushButton::clicked, this, [this] {
        SaveEventRecord();
        if (!NoGo) accept();
    });
    switch (input.CurEvent) {
    case calendar::Health:
        m_layoutTwips = 5000;
        FrameEvent6->setVisible(true);
        ShowHealthRecord();
        break;
    case calendar::Goal:
    case calendar::Meeting:
    case calendar::Note:
    case calendar::Vacation:
        m_layoutTwips = 3500;
        FrameEvent6->setVisible(false);
        break;
    default:
        FrameEvent6->setVisible(false);
        break;
    }
    adjustSize();
    // 1440 twips make an inch, so 5000 twips at 96 dots per inch are about 333 pixels. The larger
    // height wins, so the contents are not cut off.
    if (m_layoutTwips > 0) resize(width(), std::max(height(), twipsToPixels(m_layoutTwips, logicalDpiY())));
}

// On an error or a missing record the boxes are left as they are and the window still opens.
void frmKVREVENT::ShowHealthRecord() {
    if (m_input.AddNew) {
        showHealthValues({});
        return;
    }
    bool found = false;
    calendar::HealthValues values;
    try {
        values = calendar::healthValuesOf(m_ws.database(), LongEvent, &found);
    } catch (const std::exception& e) {
        return showRunError(QStringLiteral("Form_Load: "), e);
    }
    if (!found) {
        MsgBox(QStringLiteral("Record not found."));
        return;
    }
    showHealthValues(values);
}

void frmKVREVENT::SaveEventRecord() {
    calendar::EventInput in;
    in.addNew = m_input.AddNew;
    in.id = LongEvent;
    in.type = m_input.CurEvent;
    in.date = m_input.date;
    in.startText = TextTime[0]->text();
    in.endText = TextTime[1]->text();
    in.comment = TextComment->toPlainText();
    // The health texts go along for every event type, also when their frame is hidden.
    for (int i = 1; i <= 4; ++i) in.health[size_t(i - 1)] = TextHealth[i]->text();
    NoGo = !save(in);
}

// --- frmKVREVENTHealth ---

frmKVREVENTHealth::frmKVREVENTHealth(Workspace& ws, bool forEdit, qint32 eventId, QWidget* parent)
    : EventEditorBase(ws, QStringLiteral("frmKVREVENTHealth"), QStringLiteral("Health Record"), parent),
      ForEdit(forEdit), m_eventId(eventId) {
    SSDateHealth = new DateBox(dateRow);
    SSDateHealth->setObjectName(QStringLiteral("SSDateHealth"));
    SSDateHealth->setDate(QDate::currentDate());
    // The cast is unchecked: the form must give dateRow a horizontal layout.
    auto* dateLayout = static_cast<QHBoxLayout*>(dateRow->layout());
    auto* dateCaption = new QLabel(QStringLiteral("Date"), dateRow);
    dateCaption->setObjectName(QStringLiteral("lblDate"));
    dateCaption->setBuddy(SSDateHealth);
    dateLayout->insertWidget(0, dateCaption);
    dateLayout->insertWidget(1, SSDateHealth);
    // The date is typed first: it leads the tab order, before the times.
    QWidget* const tabOrder[] = {SSDateHealth, TextTime[0], TextTime[1], TextComment, TextHealth[1],
                                 TextHealth[2], TextHealth[3], TextHealth[4], SSCommSave, SSCommDone};
    // Each call links one neighbouring pair, so ten widgets need nine calls.
    for (size_t i = 1; i < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    FrameEvent6->setVisible(true);
    connect(SSCommSave, &QPushButton::clicked, this, [this] {
        if (SaveEventRecord()) accept();
    });
    if (ForEdit) {
        dateCaption->setVisible(false);
        SSDateHealth->setVisible(false);
        LabelDate->setVisible(true);
        LongEvent = m_eventId;
    } else {
        LabelDate->setVisible(false);
        startsAt(SSDateHealth);
        // The swimmer's default health times; missing ones are 5:00 AM and 9:00 PM as in the calendar.
        try {
            // These times are not kept as opened times, so they are checked like typed ones. After
            // an error the editor still opens for typing.
            const calendar::CalendarOptions options =
                calendar::GetOptions(m_ws.database(), m_athlete);
            const bool clock12 = m_ws.session().gClock12;
            TextTime[0]->setText(calendar::editorTimeText(options.defaultStart(calendar::Health), clock12));
            TextTime[1]->setText(calendar::editorTimeText(options.defaultEnd(calendar::Health), clock12));
        } catch (const std::exception& e) {
            showRunError(QStringLiteral("Form_Load: "), e);
        }
    }
    ShowHealthRecord();
    adjustSize();
}

void frmKVREVENTHealth::ShowHealthRecord() {
    if (!ForEdit) {
        showHealthValues({});
        return;
    }
    std::optional<health::HealthRow> row;
    try {
        row = health::healthRow(m_ws.database(), m_eventId);
    } catch (const std::exception& e) {
        return showRunError(QStringLiteral("Form_Load: "), e);
    }
    if (!row) return;
    showHealthValues(row->values);
    // The picker is hidden during a change, but SaveEventRecord takes the date from it, so it must
    // be filled here.
    SSDateHealth->setDate(row->date);
    TextTime[0]->setText(row->start ? calendar::dayViewTimeText(*row->start, m_ws.session().gClock12) : QString());
    TextTime[1]->setText(row->end ? calendar::dayViewTimeText(*row->end, m_ws.session().gClock12) : QString());
    keepOpenedTimes();
    // The label prefers healthDate and falls back on the row's date, while the picker and so the
    // save use the row's date.
    LabelDate->setText(kvr::dates::longText(row->healthDate.isValid() ? row->healthDate : row->date));
    TextComment->setPlainText(row->comment);
}

// The date check is skipped for a change, because the hidden picker offers nothing to type into.
bool frmKVREVENTHealth::SaveEventRecord() {
    // A new record is stored on the date typed, or not at all.
    if (!ForEdit && SSDateHealth->refuseNoDate(QStringLiteral("Invalid Date"), false)) return false;
    calendar::EventInput in;
    in.addNew = !ForEdit;
    in.id = m_eventId;
    in.type = calendar::Health;
    in.date = SSDateHealth->date();
    in.startText = TextTime[0]->text();
    in.endText = TextTime[1]->text();
    in.comment = TextComment->toPlainText();
    for (int i = 1; i <= 4; ++i) in.health[size_t(i - 1)] = TextHealth[i]->text();
    return save(in);
}

} // namespace kvr
