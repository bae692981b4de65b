/*
 * Offers the meets that have entries and exports the chosen one. Activate runs through the base
 * class when the window is first shown and fills m_meets and the meet box in the same order, so a
 * line of the box is an index into the list. OK copies the choices into a settings record and runs
 * the export under the base class's progress bar.
 */
#include "ui/interchange/frmExpEnt.h"

#include "ui_frmExpEnt.h"

#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"

namespace kvr {

frmExpEnt::frmExpEnt(Workspace& ws, QWidget* parent) : ExportWindow(ws, parent), m_ui(std::make_unique<Ui::frmExpEnt>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    bindForm(*m_ui, [this] { ExportEntries(); });
    connect(m_ui->cboMeets, &QComboBox::currentIndexChanged, this, &frmExpEnt::cboMeets_Click);
}

frmExpEnt::~frmExpEnt() = default;

bool frmExpEnt::Activate() {
    if (!startExport(basExp::ExportKind::Entries)) return false;
    m_meets = basExp::GetMeetsWithEntries(m_ws.database());
    if (m_meets.isEmpty()) {
        MsgBox(QStringLiteral("No Meets with Entries are available."));
        return false;
    }
    // Filling the empty box selects its first line, which would signal cboMeets_Click before the
    // current meet is chosen; the handler is called once by hand below instead.
    const QSignalBlocker block(m_ui->cboMeets);
    m_ui->cboMeets->clear();
    for (const basExp::MeetChoice& meet : m_meets)
        m_ui->cboMeets->addItem(basExp::MeetChoiceText(meet));
    m_ui->cboMeets->setCurrentIndex(qMax(basExp::IndexOfMeet(m_meets, m_ws.currentMeet()), 0));
    cboMeets_Click();
    return true;
}

qint32 frmExpEnt::selectedMeet() const {
    const int i = m_ui->cboMeets->currentIndex();
    return i >= 0 && i < m_meets.size() ? m_meets[i].meet : 0;
}

void frmExpEnt::cboMeets_Click() {
    const int i = m_ui->cboMeets->currentIndex();
    if (i < 0 || i >= m_meets.size()) return;
    // A meet exported with actual times only gets the box ticked and locked. Choosing another meet
    // resets the box, so a tick made by hand lasts only until the meet changes.
    const bool oneCourse = basExp::ExportsActualTimesOnly(m_meets[i]);
    m_ui->chkActual->setChecked(oneCourse);
    m_ui->chkActual->setEnabled(!oneCourse);
}

void frmExpEnt::ExportEntries() {
    if (!m_ws.isOpen()) return;
    basExp::EntriesExportSettings s;
    s.meet = selectedMeet();
    s.actualTimes = m_ui->chkActual->isChecked();
    s.folder = exportFolder();
    s.userName = m_ws.session().gUserName; // the OV3 header carries the installation's user name
    runExport([&](std::function<void(int)> progress) {
        s.progress = std::move(progress);
        return basExp::ExportEntries(m_ws.database(), m_ws.session(), s);
    });
}

} // namespace kvr
