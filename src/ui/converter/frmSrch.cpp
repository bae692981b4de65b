/*
 * Offers the roots a search can start from and keeps the pick in m_drive, so that currentDrive()
 * still answers after the dialog has closed.
 */
#include "ui/converter/frmSrch.h"
#include "ui/widgets/DialogKeys.h"

#include "ui_frmSrch.h"

#include "platform_gui/help/HelpKey.h"

#include <QComboBox>
#include <QPushButton>

namespace kvr::converter {

frmSrch::frmSrch(const QStringList& roots, const QString& current, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmSrch>()), m_drive(current) {
    m_ui->setupUi(this);
    installHelpKey(this);
    QStringList offered = roots;
    if (!current.isEmpty() && !offered.contains(current)) offered.prepend(current);
    m_ui->Drive1->addItems(offered);
    m_ui->Drive1->setCurrentIndex(int(offered.indexOf(current)));
    // Connected after the list is filled, so setting the first index does not reach Drive1_Change;
    // m_drive already holds current from the initialiser list.
    connect(m_ui->Drive1, &QComboBox::currentIndexChanged, this, &frmSrch::Drive1_Change);
    connect(m_ui->cmdOk, &QPushButton::clicked, this, &frmSrch::cmdOk_Click);
    acceptOnEnter(m_ui->cmdOk);
    adjustSize();
}

frmSrch::~frmSrch() = default;

void frmSrch::Drive1_Change(int index) {
    const QString chosen = m_ui->Drive1->itemText(index);
    if (!chosen.isEmpty()) m_drive = chosen;
}

void frmSrch::cmdOk_Click() { accept(); }

} // namespace kvr::converter
