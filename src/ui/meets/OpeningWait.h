#pragma once

#include "ui/widgets/frmWait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace kvr {

// The wait window shown while a window of the meets opens ("Opening Meets..."). It leaves the
// window that was active the active one, also once it goes.
class OpeningWait {
public:
    explicit OpeningWait(const QString& text) : m_active(QApplication::activeWindow()) {
        m_wait.setText(text);
        m_wait.setAttribute(Qt::WA_ShowWithoutActivating);
        m_wait.show();
        m_wait.repaint();
    }
    ~OpeningWait() {
        m_wait.close();
        // Asked also when it still is the active one: the wait window's own activation may follow.
        if (m_active) m_active->activateWindow();
    }
    OpeningWait(const OpeningWait&) = delete;
    OpeningWait& operator=(const OpeningWait&) = delete;

private:
    QPointer<QWidget> m_active;
    frmWait m_wait;
};

} // namespace kvr
