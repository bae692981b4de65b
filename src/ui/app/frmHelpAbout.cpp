#include "ui/app/frmHelpAbout.h"

#include "core/app/Session.h"
#include "core/schema/Upgrade.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui_frmHelpAbout.h"
#include "platform/text/DateOrder.h"

#include <QFont>
#include <QLocale>
#include <QPushButton>

namespace kvr {

frmHelpAbout::frmHelpAbout(Workspace& workspace, QWidget* parent) : QDialog(parent), m_ui(new Ui::frmHelpAbout) {
    m_ui->setupUi(this);
    nameArrays(this);
    installHelpKey(this);
    // The product and edition lines: bold, twice the size of the dialog's font.
    QFont big = m_ui->lblProduct->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_ui->lblProduct->setFont(big);
    m_ui->lblEdition->setFont(big);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the version the database upgrade stamps and the program's revision date.
    m_ui->lblLine__3->setText(QStringLiteral("Version ") + basSetup::kCurrentDbVersion);
    m_ui->lblRevDate->setText(RevisionDateText(workspace.session().gRevisionDate));
}

frmHelpAbout::~frmHelpAbout() = default;

QString frmHelpAbout::RevisionDateText(const QDate& revisionDate) {
    const QString date =
        revisionDate.isValid() ? kvr::dates::mediumText(revisionDate) : QString();
    return QStringLiteral("Revision Date : ") + date;
}

} // namespace kvr
