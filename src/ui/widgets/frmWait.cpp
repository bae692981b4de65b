/*
 * Shows a text panel in a titled dialog-style window; the form object is owned here and deleted by
 * hand.
 */
#include "ui/widgets/frmWait.h"

#include "ui_frmWait.h"

namespace kvr {

frmWait::frmWait(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ui(new Ui::frmWait) {
    m_ui->setupUi(this);
    SSPWait = m_ui->SSPWait;
}

void frmWait::setText(const QString& text) { SSPWait->setText(text); }

frmWait::~frmWait() {
    delete m_ui;
}

} // namespace kvr
