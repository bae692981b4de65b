#pragma once

#include <QPointer>
#include <QString>

class QMainWindow;
class QProgressBar;

namespace kvr {

class frmWait;

// The main window's status bar with its progress panel SSPProgress, and the wait window that takes
// the status texts while it shows.
class StatusPanel {
public:
    // Puts the status bar on window.
    explicit StatusPanel(QMainWindow* window);

    QProgressBar* SSPProgress;

    // The wait window, created when needed in the middle of the main window.
    frmWait* waitWindow();
    // Closes the wait window.
    void unloadWait();
    // Shows (true) or unloads (false) the wait window.
    void showWait(bool shown);
    // A progress text in the wait window's panel SSPWait while it shows, else in the status bar;
    // painted at once.
    void showStatus(const QString& text);

private:
    QMainWindow* m_window;
    QPointer<frmWait> m_wait;
};

} // namespace kvr
