#include "ui/standards/frmExStd.h"

#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

using namespace standards;

frmExStd::frmExStd(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmExStd"));
    setWindowTitle(QStringLiteral("Export Standards"));
    cboStandards = new QComboBox;
    cboStandards->setObjectName(QStringLiteral("cboStandards"));
    fillStandardsCombo(cboStandards, ws, ws.currentStandard());
    Dir1 = new QLineEdit;
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumWidth(300);
    const QString folder = optionsFolder(ws.database(), QStringLiteral("ExportDir"));
    Dir1->setText(folder.isEmpty() ? QDir::homePath() : folder);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    connect(browse, &QPushButton::clicked, this, [this] { chooseFolder(); });
    SSPImp = new QProgressBar;
    SSPImp->setObjectName(QStringLiteral("SSPImp"));
    SSPImp->hide();

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Dir1, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Available Standards:"), cboStandards);
    form->addRow(QStringLiteral("Export to Directory:"), folderRow);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(SSPImp);
    main->addLayout(buttons);
    new ChildWindow(this, &ws);
}

void frmExStd::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export to Directory:");
    spec.folder = Dir1->text();
    const QString chosen = prompt().chooseFolder(spec);
    if (chosen.isEmpty()) return;
    if (!QFileInfo(chosen).isDir() || !QFileInfo(chosen).isWritable()) {
        MsgBox(QStringLiteral("Folder ") + chosen + QStringLiteral(" is not ready."));
        return;
    }
    Dir1->setText(chosen);
}

void frmExStd::OKButton_Click() {
    const QString name = cboStandards->currentData().toString().trimmed();
    const QString folder = Dir1->text();
    if (MsgBox(QStringLiteral("Export: ") + name + QStringLiteral("\r\nTo: ") + folder + QLatin1Char('?'), mb::YesNo,
               QStringLiteral("Export Record File")) != MsgResult::Yes)
        return;
    if (name.isEmpty()) return;
    // The chosen standard becomes the current one (the windows that follow it are told), then it
    // is written.
    m_ws.setCurrentStandard(name);
    const Outcome o = exportStandard(m_ws.session(), m_ws.database(), name, folder, QDate::currentDate());
    if (!o.message.isEmpty()) MsgBox(o.message);
}

} // namespace kvr
