#include "ui/app/frmHelpAbout.h"

#include "core/app/Session.h"
#include "core/schema/Upgrade.h"
#include "core/session/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

} // namespace

frmHelpAbout::frmHelpAbout(Workspace& workspace, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHelpAbout"));
    installHelpKey(this);
    setWindowTitle(QStringLiteral("About KVR-E"));
    setModal(true);

    auto* lblProduct = label(this, QStringLiteral("lblProduct"), QStringLiteral("Orvane's KVR"));
    auto* lblEdition = label(this, QStringLiteral("lblEdition"), QStringLiteral("ENCORE"));
    QFont big = lblProduct->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    lblProduct->setFont(big);
    lblEdition->setFont(big);

    auto* lblMaker = label(this, QStringLiteral("lblLine(0)"), QStringLiteral("Orvane"));
    auto* lblPurpose = label(this, QStringLiteral("lblLine(1)"),
                             QStringLiteral("Record keeping for competitive swimmers and their families"));
    auto* lblContact = label(this, QStringLiteral("lblLine(2)"),
                             QStringLiteral("For help with the program see Tech Support in the Help menu."));
    m_lblVersion = label(this, QStringLiteral("lblLine(3)"), QString());
    m_lblRevDate = label(this, QStringLiteral("lblRevDate"), QString());

    m_cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {lblProduct, lblEdition})
        layout->addWidget(l);
    layout->addSpacing(12);
    for (QLabel* l : {m_lblVersion, m_lblRevDate})
        layout->addWidget(l);
    layout->addSpacing(12);
    for (QLabel* l : {lblMaker, lblPurpose, lblContact})
        layout->addWidget(l);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Load: the version the database upgrade stamps and the program's revision date.
    m_lblVersion->setText(QStringLiteral("Version ") + basSetup::kCurrentDbVersion);
    m_lblRevDate->setText(RevisionDateText(workspace.session().gRevisionDate));
}

QString frmHelpAbout::RevisionDateText(const QDate& revisionDate) {
    const QString date =
        revisionDate.isValid() ? QLocale::c().toString(revisionDate, QStringLiteral("dd-MMM-yy")) : QString();
    return QStringLiteral("Revision Date : ") + date;
}

} // namespace kvr
