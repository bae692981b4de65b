/*
 * Runs a dialog's set-up once; when it fails, the event loop rejects the dialog later.
 */
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <QKeySequence>
#include <QTimer>

namespace kvr {

void DialogStart::shown(const std::function<bool()>& setUp) {
    if (!begin()) return;
    if (!setUp()) QTimer::singleShot(0, m_dialog, &QDialog::reject);
}

} // namespace kvr
