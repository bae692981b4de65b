/*
 * Edits the data of one meet, either a new one or one already stored, as ForEdit tells. After
 * construction, load() fills the boxes from the record, or for a new meet proposes an age-up date;
 * while adding, dateSet() fills empty date boxes from the dates entered. OK runs SaveMeet, which
 * collects the boxes through input() and closes the dialog only when the meet was written. The
 * four date boxes are addressed by index throughout: 0 start, 1 end, 2 age-up, 3 since.
 */
#include "ui/meets/frmMeetMaint.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui_frmMeetMaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace kvr {

// Fills the choices and connects the controls but reads no meet; load() does that. In an edit,
// SaveMeet refuses to work until load() has supplied the meet's number.
frmMeetMaint::frmMeetMaint(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmMeetMaint) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowIcon(ProgramIcon());

    txtName = m_ui->txtName;
    showCharacters(txtName, 46);
    CSCboCourse = m_ui->CSCboCourse;
    // The item shows code and description, while its data holds the code alone, the part that is
    // stored and searched for.
    for (const auto& [code, description] : meets::courseRuleChoices())
        CSCboCourse->addItem(code + QStringLiteral("  ") + description, code);
    // Starts with no course chosen, unlike the meet type, which has an empty item for that;
    // input() then gives an empty course.
    CSCboCourse->setCurrentIndex(-1);
    CSCboMeetType = m_ui->CSCboMeetType;
    CSCboMeetType->addItem(QString(), QString());
    if (m_ws.isOpen()) {
        if (const auto types = sessions::LoadMeetTypeCombo(m_ws.database())) {
            // Leaves out the first entry of the loaded list; the empty item added above takes
            // index 0.
            for (qsizetype i = 1; i < types->size(); ++i) {
                const QString abbr = types->at(i).section(QLatin1Char(';'), 0, 0);
                CSCboMeetType->addItem(abbr + QStringLiteral("  ") + types->at(i).section(QLatin1Char(';'), 1), abbr);
            }
        }
    }
    txtLocation = m_ui->txtLocation;
    txtRemarks = m_ui->txtRemarks;

    SSDateCbo[0] = m_ui->SSDateCbo__0;
    SSDateCbo[1] = m_ui->SSDateCbo__1;
    SSDateCbo[2] = m_ui->SSDateCbo__2;
    SSDateCbo[3] = m_ui->SSDateCbo__3;
    // The index is captured by value, so each box reports its own number after the loop has ended.
    for (int i = 0; i < 4; ++i) connect(SSDateCbo[i], &DateBox::dateChanged, this, [this, i] { dateSet(i); });
    SSChkSince = m_ui->SSChkSince;
    connect(SSChkSince, &QCheckBox::toggled, SSDateCbo[3], &QWidget::setEnabled);

    SSComSave = ButtonArray::find(this, QStringLiteral("SSComSave"), [this](int index) {
        if (index == 0) {
            // A refused save leaves the dialog open with the typed values.
            if (SaveMeet()) accept();
        } else {
            reject();
        }
    });
    // Enter in a box saves, as OK does.
    SSComSave.setDefault(0);

    installHelpKey(this);
}

frmMeetMaint::~frmMeetMaint() = default;

// Returns false when the database is not open or the meet cannot be read. For a new meet the
// number passed in is not used.
bool frmMeetMaint::load(qint32 meet) {
    if (!m_ws.isOpen()) return false;
    if (ForEdit) {
        m_meet = meet;
        std::optional<meets::MeetRecord> record;
        // A read that fails leaves the record empty, so it ends in the same message as a meet that
        // does not exist.
        basErrors::guarded(
            QStringLiteral("frmMeetMaint.LoadFields"),
            [&] {
                record = meets::loadMeet(m_ws.database(), meet);
                return true;
            },
            [] { return false; });
        if (!record) {
            MsgBox(QStringLiteral("Error trying to find Meet record."));
            m_notFound = true;
            return false;
        }
        LoadFields(*record);
        return true;
    }
    const meets::AgeUpDefaults defaults = meets::GetDefaults(m_ws.database());
    // Kept for dateSet, which applies this rule whenever a start or end date is entered.
    m_MtAgeUp = defaults.MtAgeUp;
    if (defaults.ageUp.isValid()) SSDateCbo[2]->setDate(defaults.ageUp);
    return true;
}

void frmMeetMaint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Closes the dialog when load() found no meet. The zero timer puts the close off until the
    // event loop runs again, after the showing is complete.
    if (m_notFound) QTimer::singleShot(0, this, &QDialog::reject);
}

void frmMeetMaint::LoadFields(const meets::MeetRecord& record) {
    // The boxes stay silent until the function returns, so filling in stored dates does not count
    // as entering them.
    const QSignalBlocker b0(SSDateCbo[0]), b1(SSDateCbo[1]), b2(SSDateCbo[2]), b3(SSDateCbo[3]);
    CSCboCourse->setCurrentIndex(CSCboCourse->findData(record.Course.trimmed(), Qt::UserRole, Qt::MatchFixedString));
    const int type = CSCboMeetType->findData(record.Type.trimmed(), Qt::UserRole, Qt::MatchFixedString);
    // An unknown type gives -1, which is raised to 0, the empty item. An unknown course stays at
    // -1, with nothing chosen.
    CSCboMeetType->setCurrentIndex(std::max(0, type));
    txtName->setText(record.MName);
    txtLocation->setText(record.Location);
    txtRemarks->setText(record.Remarks);
    SSDateCbo[0]->setDate(record.Start);
    SSDateCbo[1]->setDate(record.End);
    SSDateCbo[2]->setDate(record.AgeUp);
    SSDateCbo[3]->setDate(record.Since);
    // The check box is not blocked, since its toggled signal enables or disables the fourth date
    // box.
    SSChkSince->setChecked(record.useSince && record.Since.isValid());
}

meets::MeetRecord frmMeetMaint::input() const {
    meets::MeetRecord r;
    r.MName = txtName->text();
    // Any index from 0 is a real course, but for the type index 0 is the empty item, hence the
    // different tests.
    r.Course = CSCboCourse->currentIndex() >= 0 ? CSCboCourse->currentData().toString() : QString();
    r.Type = CSCboMeetType->currentIndex() > 0 ? CSCboMeetType->currentData().toString() : QString();
    r.Location = txtLocation->text();
    r.Remarks = txtRemarks->text();
    r.Start = SSDateCbo[0]->date();
    r.End = SSDateCbo[1]->date();
    r.AgeUp = SSDateCbo[2]->date();
    r.useSince = SSChkSince->isChecked();
    r.Since = SSDateCbo[3]->date();
    // Marks boxes with text that was not read as a date, so the save can tell them from empty
    // ones.
    for (int i = 0; i < 4; ++i) r.noDate[i] = SSDateCbo[i]->hasUnreadText();
    return r;
}

// While adding, derives the other dates from a start or end just entered. The rules work on a copy
// of the input, and only the end and age-up dates are copied back, each only into a box without a
// date, so a date already there is kept.
void frmMeetMaint::dateSet(int box) {
    if (ForEdit || box > 1) return;
    meets::MeetRecord r = input();
    meets::applyDateRules(r, box, m_MtAgeUp);
    // Without the blockers, setting the end date here would call dateSet again for box 1.
    const QSignalBlocker b1(SSDateCbo[1]), b2(SSDateCbo[2]);
    if (!SSDateCbo[1]->hasDate() && r.End.isValid()) SSDateCbo[1]->setDate(r.End);
    if (!SSDateCbo[2]->hasDate() && r.AgeUp.isValid()) SSDateCbo[2]->setDate(r.AgeUp);
}

bool frmMeetMaint::SaveMeet() {
    if (!m_ws.isOpen()) return false;
    if (ForEdit && m_meet == 0) return false;
    // Zero tells the save to add a new meet.
    const qint32 editMeet = ForEdit ? m_meet : 0;
    // New calendar days of the meet take the current swimmer's default meet day.
    const basUtil::SwimmerValues swimmer = m_ws.swimmer();
    meets::MeetSaveResult result;
    const bool ran = basErrors::guarded(
        QStringLiteral("frmMeetMaint.SaveMeet"),
        [&] {
            result = meets::SaveMeet(m_ws.database(), m_ws.session(), prompt(), {swimmer.dayStart, swimmer.dayEnd},
                                     editMeet, input());
            return true;
        },
        [] { return false; });
    // A failed write keeps the dialog open, as a refusal does, but moves no focus.
    if (!ran) return false;
    if (!result.saved) {
        // A refused date says how a date is typed, or the dates its box takes.
        using F = meets::MeetSaveResult;
        // Turns the refused field into a date box index, or -1 for the name, the course or no
        // field. A badly typed end date gives 1, so SSDateCbo[1] words the message for its own
        // kind of entry.
        const int box = result.focus == F::Start ? 0 : result.focus == F::End ? 1 : result.focus == F::AgeUp ? 2
                        : result.focus == F::Since ? 3 : -1;
        if (!result.message.isEmpty())
            MsgBox(result.dateForm && box >= 0 ? SSDateCbo[box]->refusal(result.message) : result.message);
        // The keyboard goes to the refused field only after the message has been answered.
        switch (result.focus) {
        case meets::MeetSaveResult::Name: txtName->setFocus(); break;
        case meets::MeetSaveResult::Course: CSCboCourse->setFocus(); break;
        case meets::MeetSaveResult::Start: SSDateCbo[0]->setFocus(); break;
        case meets::MeetSaveResult::End: SSDateCbo[1]->setFocus(); break;
        case meets::MeetSaveResult::AgeUp: SSDateCbo[2]->setFocus(); break;
        case meets::MeetSaveResult::Since: SSDateCbo[3]->setFocus(); break;
        case meets::MeetSaveResult::None: break;
        }
        return false;
    }
    // Uses the number returned by the save, because a new meet has none before it is written.
    m_ws.setCurrentMeet(result.meet);
    return true;
}

} // namespace kvr
