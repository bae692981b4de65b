/*
 * Adds events to a meet, or changes the one selected in the events window. Each option's click
 * handler stores a value to save and a caption part; ShowEvent joins the parts into the summary
 * line, and input() gathers the values for SaveEvent. In edit mode LoadEventForm fills the
 * controls from the selected row of the events window, and step moves that selection and loads
 * again. m_loading tells filling the form from the user's clicks, and m_changed stops stepping
 * away from changes.
 */
#include "ui/meets/frmEvntAdd.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/meets/Entries.h"
#include "core/meets/MeetEditor.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/frmEvent.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/KeyHandling.h"

#include "ui_frmEvntAdd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kvr {

namespace {
// Indexed by the number of the gender option, so the order must match the captions in
// sexOptionCaptions.
const char* const kSexes[] = {"M", "F", "X"};
} // namespace

frmEvntAdd::frmEvntAdd(Workspace& ws, frmEvent& events, bool forEdit, QWidget* parent)
    : QDialog(parent), ForEdit(forEdit), ForResults(events.ForResults), m_ws(ws), m_events(events), m_meet(events.meet()),
      m_ui(new Ui::frmEvntAdd) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowTitle(QStringLiteral("Meet Event Maintenance") +
                   (ForResults ? QStringLiteral(" [Results]") : QStringLiteral(" [Entries]")));
    setWindowIcon(ProgramIcon());

    txtNumber = m_ui->txtNumber;
    fitBoxTo(txtNumber, QStringLiteral("99999"));
    // textEdited is sent for the user's typing only, so the setText here does not call the handler
    // again.
    connect(txtNumber, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) txtNumber->setText(t.toUpper());
    });
    lblEvent = m_ui->lblEvent;
    // Previous and next event of the events list (edit mode).
    CSSpin1 = m_ui->CSSpin1;
    cmdPrev = m_ui->cmdPrev;
    cmdNext = m_ui->cmdNext;
    connect(cmdPrev, &QToolButton::clicked, this, [this] { step(-1); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { step(1); });

    // The option arrays take their captions from the event rules: 24 age ranges in three columns
    // above the typed ages, the distances, the strokes and the genders.
    SSOAge = OptionArray::create(m_ui->fraAge, QStringLiteral("SSOAge"), meets::ageOptionCaptions());
    // Fills column by column with eight to a column: option 11 lands in row 3 of the second
    // column.
    for (int i = 0; i < SSOAge.size(); ++i) m_ui->ageGrid->addWidget(SSOAge[i], i % 8, i / 8);
    txtAge[0] = m_ui->txtAge__0;
    txtAge[1] = m_ui->txtAge__1;
    for (int i = 0; i < 2; ++i) {
        txtAge[i]->setValidator(new QIntValidator(0, 99, txtAge[i]));
        fitBoxTo(txtAge[i], QStringLiteral("9999"));
        // textChanged also fires when the code clears or fills a box, so ageTyped runs then too.
        // ageClicked and LoadEventForm set their values after touching the boxes for that reason.
        connect(txtAge[i], &QLineEdit::textChanged, this, [this, i] { ageTyped(i); });
    }
    lblAge = m_ui->lblAge;
    reserveLabelRoom(lblAge, basUtil::AgeRangeLabelTexts());
    lblInfo = m_ui->lblInfo;
    connect(SSOAge.group(), &QButtonGroup::idClicked, this, &frmEvntAdd::ageClicked);

    SSOptDist = OptionArray::create(m_ui->fraDistance, QStringLiteral("SSOptDist"), meets::distanceOptionCaptions());
    for (int i = 0; i < SSOptDist.size(); ++i) m_ui->distOptions->addWidget(SSOptDist[i]);
    txtDist = m_ui->txtDist;
    txtDist->setValidator(new QIntValidator(0, 99999, txtDist));
    connect(SSOptDist.group(), &QButtonGroup::idClicked, this, &frmEvntAdd::distanceClicked);
    // Emptying the box sets the distance to 0, also when the code empties it.
    connect(txtDist, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_distance = text.trimmed().toInt();
        m_distText = text;
        ShowEvent();
    });

    QStringList strokes = meets::strokeOptionCaptions();
    // These must land at indexes 6 and 7, the stroke codes used for diving, so the captions before
    // them have to number six, the hidden first one included.
    strokes << QStringLiteral("6 Dives") << QStringLiteral("11 Dives");
    SSOptStroke = OptionArray::create(m_ui->fraStroke, QStringLiteral("SSOptStroke"), strokes);
    SSOptStroke[0]->hide(); // stroke codes start at 1
    for (int i = 1; i < SSOptStroke.size(); ++i) m_ui->strokeOptions->addWidget(SSOptStroke[i]);
    // LoadEventForm brings these two back for a diving event.
    SSOptStroke[6]->hide();
    SSOptStroke[7]->hide();
    connect(SSOptStroke.group(), &QButtonGroup::idClicked, this, &frmEvntAdd::strokeClicked);

    SSOSex = OptionArray::create(m_ui->fraSex, QStringLiteral("SSOSex"), meets::sexOptionCaptions());
    for (int i = 0; i < SSOSex.size(); ++i) m_ui->sexOptions->addWidget(SSOSex[i]);
    chkRelay = m_ui->chkRelay;
    lblIR = m_ui->lblIR;
    // Relay applies to result events only; input() leaves it out for entries as well.
    chkRelay->setVisible(ForResults);
    lblIR->setVisible(ForResults);
    connect(SSOSex.group(), &QButtonGroup::idClicked, this, &frmEvntAdd::sexClicked);
    connect(chkRelay, &QCheckBox::toggled, this, [this] { ShowEvent(); });

    // Button 0 saves and leaves the dialog open, so several events can be added in turn; button 1
    // cancels.
    cmdSave = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) {
        if (i == 1) return reject();
        SaveEvent();
        m_changed = false;
    });
    // eventFilter reads this property to recognise a move to Cancel, which skips the number check.
    cmdSave[1]->setProperty("Tag", QStringLiteral("Cancel"));
    acceptOnEnter(cmdSave[0]);

    // The keyboard goes through the controls in the order of the form, the options of each frame
    // in their place.
    QList<QWidget*> order{txtNumber, cmdPrev, cmdNext};
    const auto add = [&order](const OptionArray& options) {
        for (int i = 0; i < options.size(); ++i) order << options[i];
    };
    add(SSOAge);
    order << txtAge[0] << txtAge[1];
    add(SSOptDist);
    order << txtDist;
    add(SSOptStroke);
    add(SSOSex);
    order << chkRelay << cmdSave[0] << cmdSave[1];
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    installHelpKey(this);
    // F4 and F5 step to the previous and next event, and so do PageUp and PageDown with any of Shift,
    // Ctrl or Alt too.
    keyRuns(this, QKeySequence(Qt::Key_F4), [this] { step(-1); });
    keyRuns(this, QKeySequence(Qt::Key_F5), [this] { step(1); });
    // A key sequence matches its modifiers exactly, so each modifier needs a sequence of its own.
    for (const Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        keyRuns(this, QKeySequence(QKeyCombination(shift, Qt::Key_PageUp)), [this] { step(-1); });
        keyRuns(this, QKeySequence(QKeyCombination(shift, Qt::Key_PageDown)), [this] { step(1); });
    }
    // Esc and Enter are the window's before its controls' (Enter saves from any control, a button too),
    // which the shared keys do not do; the number box is checked when it is left.
    installEventFilter(this);
    // Reaches only the controls that exist at this point, so it has to come after the option
    // arrays are created.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    CSSpin1->setVisible(ForEdit);
    if (ForEdit) {
        LoadEventForm();
    } else {
        // The full range, 0 to 99, holds until an age option is clicked.
        m_low = 0;
        m_high = 99;
        if (m_ws.isOpen())
            txtNumber->setText(QString::number(meets::GetHighestMtEv(m_ws.database(), ForResults, m_meet.Meet)));
    }
    m_changed = false;
    ShowEvent();
}

frmEvntAdd::~frmEvntAdd() = default;

// Only "Other" opens the two age boxes, and not while the event is locked. Every other option
// empties them and uses its own range.
void frmEvntAdd::ageClicked(int index) {
    int low = 0, high = 99;
    const bool other = basUtil::EnableAgeControls(index, low, high);
    for (QLineEdit* box : txtAge) {
        box->setEnabled(other && !m_locked);
        if (!other) box->clear();
    }
    m_low = low;
    m_high = high;
    if (!other) lblAge->clear();
    // Set after the boxes are emptied, because emptying one runs ageTyped, which writes m_ageText
    // itself.
    m_ageText = other ? lblAge->text() : meets::StripAmpersand(meets::ageOptionCaptions().value(index));
    if (!m_loading) m_changed = true;
    ShowEvent();
}

// box is 0 for the low age and 1 for the high one; both share one label, which also serves as the
// age part of the summary.
void frmEvntAdd::ageTyped(int box) {
    const QString label = basUtil::ShowAgeRangeLabel(box, txtAge[box]->text(), m_low, m_high);
    lblAge->setText(label);
    m_ageText = label;
    ShowEvent();
}

// Option 10 is "Other" and takes the distance from the box. The rest take it from their caption,
// so "100" gives 100, and a caption that is no plain number gives 0.
void frmEvntAdd::distanceClicked(int index) {
    txtDist->setEnabled(index == 10 && !m_locked);
    if (index == 10) {
        m_distance = txtDist->text().trimmed().toInt();
        m_distText = txtDist->text();
    } else {
        if (!m_loading) m_changed = true;
        m_distText = meets::distanceOptionCaptions().value(index);
        m_distance = m_distText.toInt();
    }
    ShowEvent();
}

void frmEvntAdd::strokeClicked(int index) {
    // The option's index is the stroke code itself, which is why the hidden option 0 has to stay
    // in the array.
    m_stroke = index;
    m_strokeText = SSOptStroke[index] ? SSOptStroke[index]->text() : QString();
    if (!m_loading) m_changed = true;
    ShowEvent();
}

void frmEvntAdd::sexClicked(int index) {
    // An index outside 0 to 2 gives an empty gender.
    m_sex = index >= 0 && index < 3 ? QString::fromLatin1(kSexes[index]) : QString();
    m_sexText = meets::sexOptionCaptions().value(index);
    if (!m_loading) m_changed = true;
    ShowEvent();
}

// Fills the form from the row selected in the events window, and leaves it as it is when no row is
// selected.
void frmEvntAdd::LoadEventForm() {
    if (!ForEdit) return;
    const int row = m_events.selectedRow();
    if (row < 0) return;
    const meets::EventRow e = m_events.rows()[row];
    m_editing = e.MtEvent;
    // Keeps the click handlers called below from marking the form as changed.
    m_loading = true;
    const meets::EventInput in = meets::loadEventInput(e);
    txtNumber->setText(in.numberText);
    chkRelay->setChecked(in.relay);
    // Distance: its option, or "Other" with the distance typed.
    const int dist = basUtil::DistanceIndex(e.Distance);
    // Selecting an option in code sends no idClicked, so here and below the matching handler is
    // called by hand to update the held values.
    SSOptDist.select(dist);
    txtDist->setText(dist == 10 ? QString::number(e.Distance) : QString());
    distanceClicked(dist);
    // Stroke: the diving options only for a diving event.
    const bool diving = e.Stroke == 6 || e.Stroke == 7;
    SSOptStroke[6]->setVisible(diving);
    SSOptStroke[7]->setVisible(diving);
    if (e.Stroke >= 1 && e.Stroke <= 7) {
        SSOptStroke.select(e.Stroke);
        strokeClicked(e.Stroke);
    } else {
        SSOptStroke.clear();
        // A stroke without an option is still held, so input() hands back the code the event had.
        m_stroke = e.Stroke;
        m_strokeText.clear();
    }
    // Age group: its option, or "Other" with the typed ages.
    SSOAge.select(in.ageOption);
    ageClicked(in.ageOption);
    if (in.ageOption == 11) {
        txtAge[0]->setText(in.lowText);
        txtAge[1]->setText(in.highText);
    }
    // Lo_Hi packs both ages into one number: 1112 gives 11 and 12, and 99 gives 0 and 99.
    m_low = e.Lo_Hi / 100;
    m_high = e.Lo_Hi % 100;
    const int sex = QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}.indexOf(e.Sex);
    if (sex >= 0) {
        SSOSex.select(sex);
        sexClicked(sex);
    } else {
        SSOSex.clear();
        m_sex = e.Sex;
        m_sexText.clear();
    }
    // Set last, because the caption or the box text may have given another number than the one
    // stored with the event.
    m_distance = e.Distance;
    m_loading = false;
    m_changed = false;
    ShowEvent();
    // Comes after all the filling, since it also disables the boxes the handlers above may have
    // enabled.
    if (ForResults && m_ws.isOpen() && meets::EventHasResults(m_ws.database(), e.MtEvent)) DisableControls();
}

void frmEvntAdd::DisableControls() {
    // Everything but frames and labels is locked; OK and Cancel stay, and so do the diving options,
    // the only change an event with results may take.
    m_locked = true;
    // QAbstractButton takes in the options, the relay box and the previous and next buttons alike.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) w->setEnabled(false);
    }
    cmdSave[0]->setEnabled(true);
    cmdSave[1]->setEnabled(true);
    SSOptStroke[6]->setEnabled(true);
    SSOptStroke[7]->setEnabled(true);
}

// The age goes out as the option and the two typed texts; m_low and m_high are not part of it.
meets::EventInput frmEvntAdd::input() const {
    meets::EventInput in;
    in.numberText = txtNumber->text();
    in.ageOption = SSOAge.selected();
    in.lowText = txtAge[0]->text();
    in.highText = txtAge[1]->text();
    in.distance = m_distance;
    in.stroke = m_stroke;
    in.sex = m_sex;
    in.relay = ForResults && chkRelay->isChecked();
    return in;
}

void frmEvntAdd::ShowEvent() {
    QStringList parts;
    // Blank parts are dropped so that no double spaces appear: with only the distance 100 chosen
    // and the relay box checked, the line reads "100 Relay".
    for (const QString& part : {m_sexText, m_ageText, m_distText, m_strokeText})
        if (!part.trimmed().isEmpty()) parts << part.trimmed();
    lblEvent->setText(parts.join(QLatin1Char(' ')) + (chkRelay->isChecked() ? QStringLiteral(" Relay") : QString()));
}

void frmEvntAdd::ClearForm() {
    // The distance and stroke are chosen anew for the next event; a distance or stroke that came
    // from an option stays held until then.
    SSOptDist.clear();
    SSOptStroke.clear();
    txtDist->clear();
    txtDist->setEnabled(false);
    ShowEvent();
}

// Saves what input() gathers under the key in m_editing, then brings the events window up to date.
// Returns true only when the event was stored.
bool frmEvntAdd::SaveEvent() {
    if (!m_ws.isOpen() || m_meet.Meet == 0) return false;
    const meets::SaveEventResult result =
        meets::SaveEvent(m_ws.database(), prompt(), ForResults, m_meet.Meet, m_meet.Course, m_events.rows(), m_editing, input());
    if (!result.message.isEmpty()) MsgBox(result.message);
    // Compared with the message's exact wording, so the text here and the one meets::SaveEvent
    // returns must change together.
    if (result.message == u"Bad Event Number") {
        txtNumber->setFocus();
        return false;
    }
    if (result.saved) {
        m_events.GetEvents();
        // The saved event is found by its key, as the sort order decides its row. If the filters
        // hide it, the selection GetEvents made stays.
        for (int r = 0; r < m_events.rows().size(); ++r)
            if (m_events.rows()[r].MtEvent == result.mtEvent) m_events.selectRow(r);
        if (!ForEdit) ClearForm();
    }
    // While adding, the number box proposes the next number after a save and after a refused one.
    if (!ForEdit && result.nextNumber > 0) txtNumber->setText(QString::number(result.nextNumber));
    return result.saved;
}

void frmEvntAdd::step(int direction) {
    if (!ForEdit) return;
    if (m_changed) {
        MsgBox(meets::saveBeforeSteppingMessage());
        return;
    }
    const int count = int(m_events.rows().size());
    if (count == 0) return;
    // At either end the clamp keeps the row, so stepping back from row 0 loads the same event
    // again. With nothing selected (-1), a step forward goes to row 0.
    const int row = std::clamp(m_events.selectedRow() + direction, 0, count - 1);
    m_events.selectRow(row);
    LoadEventForm();
    m_changed = false;
}

// On a refused number the text is selected and the focus comes back, so that typing replaces it.
void frmEvntAdd::numberLeft() {
    const meets::Outcome check = meets::checkNumberBox(txtNumber->text(), m_events.rows(), m_editing);
    if (check.ok) return;
    if (!check.message.isEmpty()) MsgBox(check.message);
    txtNumber->selectAll();
    txtNumber->setFocus();
}

// Returns true when the key has been dealt with; eventFilter then keeps it from the control.
bool frmEvntAdd::keyPreview(int key) {
    switch (key) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Return:
    // Key_Return is the main key and Key_Enter the one on the number pad.
    case Qt::Key_Enter:
        // As a click on OK (never disabled) does.
        cmdSave[0]->click();
        return true;
    default: return false;
    }
}

bool frmEvntAdd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyPreview(key->key())) return true;
    } else if (event->type() == QEvent::FocusOut && watched == txtNumber) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming forward is no leaving of the box, nor is a move to Cancel.
        const QWidget* to = QApplication::focusWidget();
        const bool toCancel = to && to->property("Tag").toString() == u"Cancel";
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toCancel && !m_closing &&
            txtNumber->isEnabled())
            numberLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void frmEvntAdd::done(int result) {
    // Set before the base class hides the dialog, which takes the focus from the box and would
    // otherwise bring up the number check during closing.
    m_closing = true; // closing is no leaving of the number box
    QDialog::done(result);
}

void frmEvntAdd::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_changed = false;
}

} // namespace kvr
