#include "ui/interchange/ExportWindow.h"

#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace kvr {

ExportWindow::ExportWindow(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {}

void ExportWindow::bindControls(const Controls& controls, const std::function<void()>& run) {
    m_controls = controls;
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_controls.OKButton, &QPushButton::clicked, this, run);
    connect(m_controls.CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_controls.cmdBrowse, &QPushButton::clicked, this, &ExportWindow::chooseFolder);
    // The progress bar, beside OK and Cancel, keeps its room while it is hidden: a run neither grows
    // the window nor moves its buttons.
    QSizePolicy bar = m_controls.SSPExp->sizePolicy();
    bar.setRetainSizeWhenHidden(true);
    m_controls.SSPExp->setSizePolicy(bar);
}

void ExportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_start.shown([this] { return Activate(); });
}

bool ExportWindow::startExport(basExp::ExportKind kind) {
    if (!m_ws.isOpen()) return false;
    basExp::ExportTeam team;
    if (!basExp::LoadTeamInfo(m_ws.database(), team)) return false;
    m_controls.lblCode->setText(team.TCode);
    m_controls.lblName->setText(team.tName);
    m_controls.lblLSC->setText(team.LSC);
    if (!basExp::CheckExportRows(m_ws.database(), kind)) return false;
    m_controls.Dir1->setText(basExp::ExportFolder(m_ws.session()));
    return true;
}

QString ExportWindow::exportFolder() const {
    return m_controls.Dir1->text().trimmed();
}

void ExportWindow::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export to Directory:");
    spec.folder = m_controls.Dir1->text();
    const QString folder = prompt().chooseFolder(spec);
    if (!folder.isEmpty()) m_controls.Dir1->setText(folder);
}

basExp::ExportOutcome ExportWindow::runExport(
    const std::function<basExp::ExportOutcome(std::function<void(int percent)> progress)>& run) {
    QProgressBar* bar = m_controls.SSPExp;
    bar->setValue(0);
    // The bar shows once rows are written: a run refused before (no folder to write to) shows none.
    const basExp::ExportOutcome out = run([bar](int percent) {
        bar->setValue(percent);
        bar->setVisible(true);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    bar->setVisible(false);
    if (out.ok) {
        // The job is done: the window stays ready for another export, but Enter now closes it, so a
        // second archive is only made by pressing OK on purpose.
        m_controls.OKButton->setDefault(false);
        m_controls.OKButton->setAutoDefault(false);
        m_controls.CancelButton->setDefault(true);
        m_controls.CancelButton->setFocus();
    }
    return out;
}

} // namespace kvr
