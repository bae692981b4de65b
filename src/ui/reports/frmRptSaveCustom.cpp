/*
 * Asks for a name and saves a set of report options under it for one report type. The options are
 * copied when the dialog is built, so what is saved is the caller's settings at that moment. The
 * names already memorised for the type are offered in an editable list, and OK closes the dialog
 * or keeps it open according to the outcome of the save.
 */
#include "ui/reports/frmRptSaveCustom.h"

#include "core/services/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmRptSaveCustom.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvr {

frmRptSaveCustom::frmRptSaveCustom(Workspace& ws, int RptType, const basReport::CustomReportOptions& options,
                                   QWidget* parent)
    : QDialog(parent), m_ws(ws), m_type(RptType), m_options(options), m_ui(new Ui::frmRptSaveCustom) {
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->lblType->setText(basReport::reportTypeText(RptType));
    if (ws.isOpen()) m_ui->cboReports->addItems(basReport::memorisedNames(ws.database(), RptType));
    // Set after the list is filled, so that the name from the options is shown and not the first
    // item added.
    m_ui->cboReports->setEditText(options.Name);
    // The name offered is selected: a typed name replaces it, and Enter saves under it.
    if (QLineEdit* name = m_ui->cboReports->lineEdit()) {
        name->setMaxLength(basReport::kReportNameSize);
        name->selectAll();
    }
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmRptSaveCustom::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ChildWindow(this, &ws);
    acceptOnEnter(m_ui->cmdOK);
}

frmRptSaveCustom::~frmRptSaveCustom() = default;

void frmRptSaveCustom::cmdOK_Click() {
    if (!m_ws.isOpen()) return;
    // An empty name closes the dialog as a cancel does. A declined or refused save keeps it open
    // with the focus on the name, so that another can be typed.
    switch (basReport::SaveCustomReport(m_ws.database(), m_ui->cboReports->currentText(), m_type, m_options)) {
    case basReport::SaveOutcome::Saved: accept(); break;
    case basReport::SaveOutcome::EmptyName: reject(); break;
    case basReport::SaveOutcome::Declined:
    case basReport::SaveOutcome::Refused: m_ui->cboReports->setFocus(); break;
    }
}

} // namespace kvr
