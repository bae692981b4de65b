/*
 * Shows the progress of long operations in the main window's status bar or in a separate wait
 * window. The status bar and its hidden progress bar are built once; the wait window comes and
 * goes, and showStatus picks the place for a text by whether that window is visible.
 */
#include "ui/app/StatusPanel.h"

#include "platform/grid/Twips.h"
#include "ui/widgets/frmWait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace kvr {

StatusPanel::StatusPanel(QMainWindow* window) : m_window(window) {
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatusBar"));
    SSPProgress = new QProgressBar(bar);
    SSPProgress->setObjectName(QStringLiteral("SSPProgress"));
    SSPProgress->setRange(0, 100);
    SSPProgress->setValue(0);
    // 3000 twips are 200 pixels at 96 dpi.
    SSPProgress->setMaximumWidth(twipsToPixels(3000, window->logicalDpiX()));
    SSPProgress->setVisible(false);
    bar->addPermanentWidget(SSPProgress);
    window->setStatusBar(bar);
}

frmWait* StatusPanel::waitWindow() {
    if (!m_wait) {
        m_wait = new frmWait(m_window);
        m_wait->adjustSize();
        // Needs the size set by adjustSize, as half of it is taken off the centre point.
        m_wait->move(m_window->mapToGlobal(m_window->rect().center()) - m_wait->rect().center());
    }
    return m_wait;
}

void StatusPanel::unloadWait() {
    if (m_wait) {
        m_wait->hide();
        m_wait->deleteLater();
        // Cleared now because deleteLater destroys the window later; the next waitWindow call then
        // makes a new one.
        m_wait = nullptr;
    }
}

void StatusPanel::showWait(bool shown) {
    if (shown)
        waitWindow()->show();
    else
        unloadWait();
}

void StatusPanel::showStatus(const QString& text) {
    if (m_wait && m_wait->isVisible()) {
        m_wait->setText(text);
        m_wait->repaint();
    } else {
        m_window->statusBar()->showMessage(text);
    }
    // Paint the text now; the user's input waits until the operation is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kvr
