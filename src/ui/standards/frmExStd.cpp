/*
 * Lets the user pick a standard and a folder, then hands both to exportStandard. The constructor
 * preselects the current standard and the folder kept in the options, chooseFolder replaces that
 * folder, and OKButton_Click asks for confirmation before it writes. The folder is held in Dir1's
 * text, which both methods read.
 */
#include "ui/standards/frmExStd.h"

#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmExStd.h"

#include <QDate>
#include <QDir>
#include <QPushButton>

namespace kvr {

using namespace standards;

frmExStd::frmExStd(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmExStd) {
    m_ui->setupUi(this);
    fillStandardsCombo(m_ui->cboStandards, ws, ws.currentStandard());
    const QString folder = optionsFolder(ws.database(), QStringLiteral("ExportDir"));
    m_ui->Dir1->setText(folder.isEmpty() ? QDir::homePath() : folder);
    m_ui->SSPImp->hide();
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(m_ui->OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    acceptOnEnter(m_ui->OKButton);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    new ChildWindow(this, &ws);
}

// Defined here because unique_ptr needs the complete Ui::frmExStd to delete it, and the header
// merely declares that class.
frmExStd::~frmExStd() = default;

void frmExStd::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export to Directory:");
    spec.folder = m_ui->Dir1->text();
    const QString chosen = prompt().chooseFolder(spec);
    if (chosen.isEmpty()) return;
    // A folder that is missing or not writable is refused before Dir1 changes, so the earlier
    // choice stays.
    if (!QFileInfo(chosen).isDir() || !QFileInfo(chosen).isWritable()) {
        MsgBox(QStringLiteral("Folder ") + chosen + QStringLiteral(" is not ready."));
        return;
    }
    m_ui->Dir1->setText(chosen);
}

void frmExStd::OKButton_Click() {
    const QString name = m_ui->cboStandards->currentData().toString().trimmed();
    const QString folder = m_ui->Dir1->text();
    if (MsgBox(QStringLiteral("Export: ") + name + QStringLiteral("\r\nTo: ") + folder + QLatin1Char('?'), mb::YesNo,
               QStringLiteral("Export Record File")) != MsgResult::Yes)
        return;
    if (name.isEmpty()) return;
    // The chosen standard becomes the current one (the windows that follow it are told), then it
    // is written.
    m_ws.setCurrentStandard(name);
    const Outcome o = exportStandard(m_ws.database(), name, folder, QDate::currentDate());
    // An empty message shows nothing. The dialog stays open either way, so another standard can be
    // exported until Cancel closes it.
    if (!o.message.isEmpty()) MsgBox(o.message);
}

} // namespace kvr
