#include "ui/app/frmTechSupport.h"

#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kvr {

frmTechSupport::frmTechSupport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTechSupport"));
    installHelpKey(this);
    setWindowTitle(QStringLiteral("KVR-E Tech Support"));
    setModal(true);

    auto* panel = new QGroupBox(QStringLiteral("Tech Support Options"), this);
    panel->setObjectName(QStringLiteral("pnlMiddle"));
    const QStringList lines = {
        QStringLiteral("Orvane support answers questions about KVR-E."),
        QStringLiteral("Before you ask, note the version and revision date shown in Help > About."),
        QStringLiteral("When the program reported an error, send the file KVRError.Log from the"),
        QStringLiteral("program folder with a description of what you were doing."),
        QStringLiteral("Program updates are offered through the KVR-E web browser."),
    };
    auto* panelLayout = new QVBoxLayout(panel);
    for (int i = 0; i < lines.size(); ++i) {
        auto* line = new QLabel(lines[i], panel);
        line->setObjectName(QStringLiteral("lblSupport(%1)").arg(i));
        panelLayout->addWidget(line);
    }

    // The Close button sits centred in the middle panel.
    m_cmdClose = new QPushButton(QStringLiteral("&Close"), panel);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdClose);
    buttons->addStretch();
    panelLayout->addSpacing(8);
    panelLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}

QPoint frmTechSupport::SupportBoxPosition(const QSize& screen, const QSize& box) {
    // Integer division truncates toward zero, as the old runtime's whole-number division does.
    return {(screen.width() - box.width()) / 2, (screen.height() - box.height()) / 5};
}

void frmTechSupport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.topLeft() + SupportBoxPosition(area.size(), frameGeometry().size()));
    }
}

} // namespace kvr
