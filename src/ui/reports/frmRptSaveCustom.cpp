#include "ui/reports/frmRptSaveCustom.h"

#include "core/session/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmRptSaveCustom::frmRptSaveCustom(Workspace& ws, int RptType, const basReport::CustomReportOptions& options,
                                   QWidget* parent)
    : QDialog(parent), m_ws(ws), m_type(RptType), m_options(options) {
    setObjectName(QStringLiteral("frmRptSaveCustom"));
    setWindowTitle(QStringLiteral("Save as Memorized Report"));
    auto* typeCaption = new QLabel(QStringLiteral("Report Type:"));
    typeCaption->setObjectName(QStringLiteral("lblAth(0)"));
    auto* nameCaption = new QLabel(QStringLiteral("Memorize Report as"));
    nameCaption->setObjectName(QStringLiteral("lblAth(1)"));
    lblType = new QLabel(basReport::reportTypeText(RptType));
    lblType->setObjectName(QStringLiteral("lblType"));
    cboReports = new QComboBox;
    cboReports->setObjectName(QStringLiteral("cboReports"));
    cboReports->setEditable(true);
    cboReports->setInsertPolicy(QComboBox::NoInsert);
    cboReports->setMinimumContentsLength(30);
    if (ws.isOpen()) cboReports->addItems(basReport::memorisedNames(ws.database(), RptType));
    cboReports->setEditText(options.Name);
    auto* info = new QLabel(QStringLiteral("Give your report a meaningful name of up to 30 characters.\n"
                                           "Example: 'End of Season Top 5 LC AAA'\n"
                                           "Example: 'Elite Relay Entries Female'\n"
                                           "Access these reports from the Main Reports menu."));
    info->setObjectName(QStringLiteral("pnlBottext"));
    info->setFrameShape(QFrame::StyledPanel);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmRptSaveCustom::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(typeCaption, 0, 0);
    grid->addWidget(lblType, 0, 1);
    grid->addWidget(nameCaption, 1, 0);
    grid->addWidget(cboReports, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("vsBottBott"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(info);
    main->addLayout(buttons);
    new ChildWindow(this, &ws);
}

void frmRptSaveCustom::cmdOK_Click() {
    if (!m_ws.isOpen()) return;
    switch (basReport::SaveCustomReport(m_ws.database(), cboReports->currentText(), m_type, m_options)) {
    case basReport::SaveOutcome::Saved: accept(); break;
    case basReport::SaveOutcome::EmptyName: reject(); break;
    case basReport::SaveOutcome::Declined:
    case basReport::SaveOutcome::Refused: cboReports->setFocus(); break;
    }
}

} // namespace kvr
