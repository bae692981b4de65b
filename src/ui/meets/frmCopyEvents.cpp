/*
 * Lets the user pick a source meet and copies its events into m_meet through meets::CopyEvents.
 * The constructor fills cboMeets and m_ids in parallel, and CopyEvents() later uses the box's
 * current row to look up the source id in m_ids. A successful copy swaps the options for the
 * counts and leaves the dialog open; a failed one keeps the options for another try.
 */
#include "ui/meets/frmCopyEvents.h"

#include "core/app/Session.h"
#include "core/meets/CopyEvents.h"
#include "core/meets/MeetEditor.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/DialogKeys.h"

#include "ui_frmCopyEvents.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace kvr {

frmCopyEvents::frmCopyEvents(Workspace& ws, qint32 meet, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_meet(meet), m_ui(new Ui::frmCopyEvents) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowIcon(ProgramIcon());

    cboMeets = m_ui->cboMeets;
    SSOEvent = OptionArray::find(this, QStringLiteral("SSOEvent"));
    SSOEvent.select(0);
    connect(SSOEvent.group(), &QButtonGroup::idClicked, this, [this] { eventChanged(); });
    SSFOptions = m_ui->SSFOptions;
    SSOCopy = OptionArray::find(this, QStringLiteral("SSOCopy"));
    SSOCopy.select(0);
    chkIncludeEntries = m_ui->chkIncludeEntries;
    SSFResults = m_ui->SSFResults;
    lblCopied[0] = m_ui->lblCopied__0;
    lblCopied[1] = m_ui->lblCopied__1;
    lblCopied[2] = m_ui->lblCopied__2;
    // The result of CopyEvents() is dropped here, so neither outcome closes the dialog; only
    // button 1 does.
    cmdDone = ButtonArray::find(this, QStringLiteral("cmdDone"), [this](int i) {
        if (i == 1) return reject();
        CopyEvents();
    });
    acceptOnEnter(cmdDone[0]);
    startsAt(cboMeets);
    installHelpKey(this);

    // The meets of the course of the meet copied into, newest first.
    QString letter;
    if (m_ws.isOpen())
        if (const auto target = meets::loadMeet(m_ws.database(), m_meet)) letter = meets::courseLetter(target->Course);
    // An unopened database, a meet that doesn't load or another letter gives 0, which leads to the
    // placeholder row below.
    const int courseIndex = letter == u"Y" ? 1 : letter == u"S" ? 2 : letter == u"L" ? 3 : 0;
    if (m_ws.isOpen() && courseIndex > 0) {
        const sessions::MeetList list = m_ws.meetList(false, false, courseIndex);
        cboMeets->addItems(list.entries);
        // Dropping the first id lines the list up with the box: row 0 reads list.ids[1], row 1
        // list.ids[2].
        m_ids = list.ids.mid(1);
    } else {
        // m_ids stays empty here, so row 0 fails the range check in CopyEvents() and nothing is
        // copied.
        cboMeets->addItem(QStringLiteral("No Meets Available"));
    }
    cboMeets->setCurrentIndex(0);
}

// Defined here because unique_ptr needs the complete Ui::frmCopyEvents to delete it.
frmCopyEvents::~frmCopyEvents() = default;

void frmCopyEvents::eventChanged() {
    const bool results = SSOEvent.selected() == 1;
    // The tick is not restored when another choice is made later.
    if (results) chkIncludeEntries->setChecked(false);
    chkIncludeEntries->setEnabled(!results);
}

bool frmCopyEvents::CopyEvents() {
    const int item = cboMeets->currentIndex();
    if (!m_ws.isOpen() || item < 0 || item >= m_ids.size()) return false;
    meets::CopyEventsOptions options;
    // A negative selection counts as choice 0.
    options.events = std::max(0, SSOEvent.selected());
    options.kinds = std::max(0, SSOCopy.selected());
    options.includeEntries = chkIncludeEntries->isChecked();
    const meets::CopyEventsResult result =
        meets::CopyEvents(m_ws.database(), prompt(), m_meet, m_ids[item], options);
    if (!result.ok) {
        if (!result.message.isEmpty()) MsgBox(result.message);
        return false;
    }
    // A negative count shows as blank, while 0 shows as "0".
    const auto count = [](int n) { return n < 0 ? QString() : QString::number(n); };
    lblCopied[0]->setText(count(result.entryEventsCopied));
    lblCopied[1]->setText(count(result.entriesCopied));
    lblCopied[2]->setText(count(result.resultEventsCopied));
    SSFOptions->hide();
    SSFResults->show();
    // Prevents a second copy from the same dialog. Button 1 still calls reject(), so exec()
    // returns Rejected even after a copy.
    cmdDone[0]->setEnabled(false);
    cmdDone[1]->setText(QStringLiteral("Close"));
    return true;
}

} // namespace kvr
