#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

namespace kvr {

void closeOnAltC(QDialog* dialog) {
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), dialog);
    altC->setContext(Qt::WindowShortcut);
    QObject::connect(altC, &QShortcut::activated, dialog, &QDialog::reject);
}

void DialogStart::shown(const std::function<bool()>& setUp) {
    if (!begin()) return;
    if (!setUp()) QTimer::singleShot(0, m_dialog, &QDialog::reject);
}

} // namespace kvr
