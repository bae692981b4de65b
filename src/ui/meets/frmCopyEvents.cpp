#include "ui/meets/frmCopyEvents.h"

#include "core/app/Session.h"
#include "core/meets/CopyEvents.h"
#include "core/meets/MeetEditor.h"
#include "core/session/SqlClauses.h"
#include "core/session/Workspace.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/ProgramStart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvr {

frmCopyEvents::frmCopyEvents(Workspace& ws, qint32 meet, QWidget* parent) : QDialog(parent), m_ws(ws), m_meet(meet) {
    setObjectName(QStringLiteral("frmCopyEvents"));
    setWindowTitle(QStringLiteral("Copy Events"));
    setWindowIcon(ProgramStart::ProgramIcon());

    cboMeets = new QComboBox(this);
    cboMeets->setObjectName(QStringLiteral("cboMeets"));
    cboMeets->setMinimumContentsLength(40);

    auto* eventFrame = new QGroupBox(QStringLiteral("Copy Options"), this);
    SSOEvent = OptionArray::create(eventFrame, QStringLiteral("SSOEvent"),
                                   {QStringLiteral("Entry Events"), QStringLiteral("Results Events"), QStringLiteral("Both")});
    auto* eventLayout = new QHBoxLayout(eventFrame);
    for (int i = 0; i < SSOEvent.size(); ++i) eventLayout->addWidget(SSOEvent[i]);
    SSOEvent.select(0);
    connect(SSOEvent.group(), &QButtonGroup::idClicked, this, [this] { eventChanged(); });

    SSFOptions = new QGroupBox(QStringLiteral("Copy Options"), this);
    SSFOptions->setObjectName(QStringLiteral("SSFOptions"));
    SSOCopy = OptionArray::create(SSFOptions, QStringLiteral("SSOCopy"),
                                  {QStringLiteral("All Events"), QStringLiteral("Individual Events Only"),
                                   QStringLiteral("Relay Events Only")});
    SSOCopy.select(0);
    chkIncludeEntries = new QCheckBox(QStringLiteral("Also Copy Entries "), SSFOptions);
    chkIncludeEntries->setObjectName(QStringLiteral("chkIncludeEntries"));
    auto* optionsLayout = new QVBoxLayout(SSFOptions);
    for (int i = 0; i < SSOCopy.size(); ++i) optionsLayout->addWidget(SSOCopy[i]);
    optionsLayout->addWidget(chkIncludeEntries);

    SSFResults = new QGroupBox(QStringLiteral("Results"), this);
    SSFResults->setObjectName(QStringLiteral("SSFResults"));
    auto* resultsLayout = new QFormLayout(SSFResults);
    const QStringList counted = {QStringLiteral("Entry Events Copied:"), QStringLiteral("Entries Copied:"),
                                 QStringLiteral("Result Events Copied:")};
    for (int i = 0; i < 3; ++i) {
        lblCopied[i] = new QLabel(SSFResults);
        lblCopied[i]->setObjectName(arrayName(QStringLiteral("lblCopied"), i));
        resultsLayout->addRow(counted[i], lblCopied[i]);
    }
    SSFResults->hide();

    cmdDone = ButtonArray::create(this, QStringLiteral("cmdDone"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                    [this](int i) {
                                        if (i == 1) return reject();
                                        CopyEvents();
                                    });

    auto* layout = new QVBoxLayout(this);
    auto* from = new QFormLayout;
    from->addRow(QStringLiteral("Copy from Meet:"), cboMeets);
    layout->addLayout(from);
    layout->addWidget(eventFrame);
    layout->addWidget(SSFOptions);
    layout->addWidget(SSFResults);
    layout->addLayout(cmdDone.row());
    installHelpKey(this);
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    connect(altC, &QShortcut::activated, this, &QDialog::reject);

    // The meets of the course of the meet copied into, newest first.
    QString letter;
    if (m_ws.isOpen())
        if (const auto target = meets::loadMeet(m_ws.database(), m_meet)) letter = meets::courseLetter(target->Course);
    const int courseIndex = letter == u"Y" ? 1 : letter == u"S" ? 2 : letter == u"L" ? 3 : 0;
    if (m_ws.isOpen() && courseIndex > 0) {
        const basUtil::MeetList list = basUtil::LoadMeetArray(m_ws.session(), false, false, courseIndex);
        cboMeets->addItems(list.entries);
        m_ids = list.ids.mid(1);
    } else {
        cboMeets->addItem(QStringLiteral("No Meets Available"));
    }
    cboMeets->setCurrentIndex(0);
}

frmCopyEvents::~frmCopyEvents() = default;

void frmCopyEvents::eventChanged() {
    const bool results = SSOEvent.selected() == 1;
    if (results) chkIncludeEntries->setChecked(false);
    chkIncludeEntries->setEnabled(!results);
}

bool frmCopyEvents::CopyEvents() {
    const int item = cboMeets->currentIndex();
    if (!m_ws.isOpen() || item < 0 || item >= m_ids.size()) return false;
    meets::CopyEventsOptions options;
    options.events = std::max(0, SSOEvent.selected());
    options.kinds = std::max(0, SSOCopy.selected());
    options.includeEntries = chkIncludeEntries->isChecked();
    const meets::CopyEventsResult result =
        meets::CopyEvents(m_ws.database(), prompt(), m_meet, m_ids[item], options);
    if (!result.ok) {
        if (!result.message.isEmpty()) MsgBox(result.message);
        return false;
    }
    const auto count = [](int n) { return n < 0 ? QString() : QString::number(n); };
    lblCopied[0]->setText(count(result.entryEventsCopied));
    lblCopied[1]->setText(count(result.entriesCopied));
    lblCopied[2]->setText(count(result.resultEventsCopied));
    SSFOptions->hide();
    SSFResults->show();
    cmdDone[0]->setEnabled(false);
    cmdDone[1]->setText(QStringLiteral("Close"));
    return true;
}

} // namespace kvr
