#include "ui/interchange/frmImpPX.h"

#include "ui_frmImpPX.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/ImportReports.h"
#include "core/interchange/import/KvnImport.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace kvr {

using namespace import;

namespace {

const QString kNoValidFile = QStringLiteral("No valid import file selected.");
const QString kStopQuestion = QStringLiteral("Do you want to stop importing this file?");
const QString kStopTitle = QStringLiteral("Orvane's KVR ENCORE");

// A pass lets events through (paints, Cancel) at most this often, not at every record.
constexpr qint64 kEventsEveryMs = 30;
constexpr int kEventsAtStart = 16;

QLabel* labelAt(const std::array<QLabel*, 5>& labels, int index) {
    return index >= 0 && index < int(labels.size()) ? labels[size_t(index)] : nullptr;
}

} // namespace

frmImpPX::frmImpPX(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmImpPX>()), m_eventPacer(kEventsEveryMs) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmImpPX"));
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBarImport"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("StatusBarImport(1)"));
    m_statusBar->addWidget(m_statusPanel, 1);
    layout()->addWidget(m_statusBar);
    layout()->setContentsMargins(9, 9, 9, 0);

    for (int i = 0; i < 5; ++i) {
        m_lblChecked[i] = label(QStringLiteral("lblChecked"), i);
        m_lblImported[i] = label(QStringLiteral("lblImported"), i);
        m_lblInfo[i] = label(QStringLiteral("lblInfo"), i);
        m_lblRecs[i] = label(QStringLiteral("lblRecs"), i);
    }
    m_ui->lblRank->hide();
    m_ui->SSPProgress->hide();
    m_ui->SSPProgress->setRange(0, 100);
    // Splits are wanted by most families; the other options change what is stored and start off.
    m_ui->SSChkImport__3->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = cmdImp(i);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdImp_Click(i); });
    }
    acceptOnEnter(cmdImp(0));
    // A modal window: nothing it shows changes under it; the helper gives its keys and runs the
    // file choice once the window shows.
    (new ChildWindow(this, nullptr, Follow::Nothing))->onActivate([this] {
        if (!m_activated && !Activate()) done(QDialog::Rejected);
    });
}

frmImpPX::~frmImpPX() { removeWorkFiles(); }

QLabel* frmImpPX::label(const QString& name, int index) const {
    return findChild<QLabel*>(arrayName(name, index));
}

QPushButton* frmImpPX::cmdImp(int index) const {
    return findChild<QPushButton*>(arrayName(QStringLiteral("cmdImp"), index));
}

bool frmImpPX::Activate() {
    m_activated = true;
    if (forReports) {
        // Loaded for reports: no options, and the counts are what the report lists.
        m_ui->SSFImp->hide();
        m_ui->SSPCounts->setTitle(QStringLiteral("File Statistics"));
        m_ui->lblSDIF__1->setText(QStringLiteral("DATA Reported"));
        setWindowTitle(QStringLiteral("Export/Import File Reports"));
    }
    // OK waits for the file's check: a click while it runs would act on a file half read.
    cmdImp(0)->setEnabled(false);
    if (!OpenPXFile()) {
        if (m_path.isEmpty()) MsgBox(kNoValidFile);
        return false;
    }
    // The window closes up over the options and counts the file has no use for.
    closeUpOverHidden(this);
    if (!forReports && (m_ext == QLatin1String(".TXT") || m_ext == QLatin1String(".OV3"))) {
        setStatusText(QStringLiteral(" Checking for Athletes... "));
        // The family option is read at OK: the check accepts a file of any family member.
        ImportOptions check = options();
        check.familyMode = true;
        if (!OV3AthleteCheck(m_state, m_lines, m_ws.database(), *this, check)) return false;
    }
    cmdImp(0)->setEnabled(true);
    return true;
}

ImportOptions frmImpPX::options() const {
    ImportOptions o;
    o.overlayResults = m_ui->SSChkImport__0->isChecked();
    o.importSplits = m_ui->SSChkImport__3->isChecked();
    o.saveLeadOff = m_ui->SSChkImport__4->isChecked();
    o.familyMode = m_ui->chkImportAll->isChecked();
    return o;
}

void frmImpPX::cmdImp_Click(int index) {
    if (index == 1) {
        if (m_state.gBusy) {
            if (MsgBox(kStopQuestion, mb::YesNo | mb::Question, kStopTitle) == MsgResult::Yes) {
                m_stop = true;
                m_state.gBusy = false;
            }
            return;
        }
        QDialog::reject();
        return;
    }
    if (m_path.isEmpty()) return;
    const ImportOptions o = options();
    if (!forReports && m_ext != QLatin1String(".KVN") && !o.familyMode && !m_state.gCurrentSwimmerFound) {
        // Only other members of the family are in the file: nothing to import without the family box.
        TellNoResults(m_state);
        return;
    }
    setStatusText(forReports ? QStringLiteral(" Building Report... ") : QStringLiteral(" Importing File... "));
    cmdImp(0)->setEnabled(false);
    // One run per window: from now on Enter presses what is left to press, Cancel (Close after the run).
    cmdImp(0)->setDefault(false);
    acceptOnEnter(cmdImp(1));
    m_stop = false;
    Session& session = m_ws.session();
    if (forReports) {
        const bool ov3 = m_ext == QLatin1String(".OV3") || m_ext == QLatin1String(".TXT");
        const bool ok = ov3 ? OV3Report(m_state, m_lines, session, m_ws.reportRunner(), *this)
                            : SDIFReport(m_state, m_lines, session, m_ws.reportRunner(), *this);
        removeWorkFiles();
        if (!ok) {
            m_state.gImportProblem = QStringLiteral("Error creating report.");
            basErrors::ShowProgramError(m_state.gImportProblem);
        }
        return;
    }
    if (o.familyMode && m_state.gFamily.isEmpty()) m_state.gFamily = LoadFamily(m_ws.database());
    m_state.gFamilyMode = o.familyMode;
    ImportOutcome outcome;
    if (m_ext == QLatin1String(".TXT") || m_ext == QLatin1String(".OV3"))
        outcome = OV3Import(m_state, m_lines, m_ws.database(), session, *this, o);
    else if (m_ext == QLatin1String(".SD3") || m_ext == QLatin1String(".PX2"))
        outcome = SDIFImport(m_state, m_lines, m_ws.database(), session, *this, o);
    else if (m_ext == QLatin1String(".KVN"))
        outcome = ImportKVNFile(m_state, m_lines, m_ws.database(), session, *this);
    else
        return;
    // Whatever the outcome, the run has what it needs of the file in its lines.
    removeWorkFiles();
    if (outcome.ok && outcome.exceptionReportWanted) PrintExceptionReport(m_state, session, m_ws.reportRunner());
    // A run that stopped has said why and that nothing of the file was imported.
    // The pass may have been stopped by Cancel: the button closes the window from now on.
    m_state.gBusy = false;
}

void frmImpPX::reject() {
    // A running pass uses the window: Esc, Alt+C and the close box only offer to stop it.
    if (m_state.gBusy) {
        cmdImp_Click(1);
        return;
    }
    QDialog::reject();
}

void frmImpPX::closeEvent(QCloseEvent* event) {
    if (m_state.gBusy) {
        event->ignore();
        cmdImp_Click(1);
        return;
    }
    QDialog::closeEvent(event);
}

void frmImpPX::setCountsVisible(const QString& name, bool visible) {
    for (int i = 0; i < 5; ++i)
        if (QLabel* l = label(name, i)) l->setVisible(visible);
}

void frmImpPX::setProgressVisible(bool visible) { m_ui->SSPProgress->setVisible(visible); }

void frmImpPX::setFloodPercent(int percent) { m_ui->SSPProgress->setValue(std::clamp(percent, 0, 100)); }

void frmImpPX::setStatusText(const QString& text) {
    m_statusPanel->setText(text);
    m_statusPanel->repaint();
    // A pass or stage that starts lets events through at its first records (a Cancel waiting, the
    // first counts), then every kEventsEveryMs.
    m_eventsAtStart = kEventsAtStart;
}

void frmImpPX::setInfo(int index, const QString& text) {
    if (QLabel* l = labelAt(m_lblInfo, index)) l->setText(text);
}

void frmImpPX::setRecsCaption(int index, const QString& text) {
    if (QLabel* l = labelAt(m_lblRecs, index)) l->setText(text);
}

void frmImpPX::showCheckedCount(int index, int count) {
    if (QLabel* l = labelAt(m_lblChecked, index)) l->setText(QString::number(count));
}

void frmImpPX::showImportedCount(int index, int count) {
    if (QLabel* l = labelAt(m_lblImported, index)) l->setText(QString::number(count));
}

void frmImpPX::setRankVisible(bool visible) {
    m_ui->lblRank->setVisible(visible);
}

void frmImpPX::setCancelEnabled(bool enabled) { cmdImp(1)->setEnabled(enabled); }

void frmImpPX::setCancelCaption(const QString& caption) { cmdImp(1)->setText(caption); }

bool frmImpPX::letEventsThrough() {
    if (m_eventsAtStart > 0 || m_eventPacer.due()) {
        if (m_eventsAtStart > 0) --m_eventsAtStart;
        QCoreApplication::processEvents();
        m_eventPacer.restart();
    }
    if (m_stop) m_state.gBusy = false;
    return !m_stop;
}

} // namespace kvr
