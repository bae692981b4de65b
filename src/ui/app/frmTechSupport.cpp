/*
 * Shows the support box and, at each show, moves it to the place SupportBoxPosition computes for
 * the screen it is on.
 */
#include "ui/app/frmTechSupport.h"

#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui_frmTechSupport.h"

#include <QPushButton>
#include <QScreen>

namespace kvr {

frmTechSupport::frmTechSupport(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmTechSupport) {
    m_ui->setupUi(this);
    nameArrays(this);
    installHelpKey(this);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

frmTechSupport::~frmTechSupport() = default;

QPoint frmTechSupport::SupportBoxPosition(const QSize& screen, const QSize& box) {
    // Integer division truncates toward zero, as the old runtime's whole-number division does.
    return {(screen.width() - box.width()) / 2, (screen.height() - box.height()) / 5};
}

void frmTechSupport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        // The frame size counts the title bar, and topLeft() carries the result over to a screen
        // that does not start at 0,0. On a 1920x1080 screen a 400x280 frame lands at (760, 160)
        // from that corner.
        move(area.topLeft() + SupportBoxPosition(area.size(), frameGeometry().size()));
    }
}

} // namespace kvr
