#pragma once

#include <QElapsedTimer>

namespace kvr {

// Paces the progress a long task shows: due() is true at the first call and then at most once in each
// interval (a few times a second), so the bars are set and the events let through at that pace rather
// than at every step, whose repaints and event passes would slow the work itself.
class ProgressPacer {
public:
    static constexpr qint64 kDefaultMs = 150;
    explicit ProgressPacer(qint64 everyMs = kDefaultMs) : m_everyMs(everyMs) {}
    bool due() {
        if (m_timer.isValid() && m_timer.elapsed() < m_everyMs) return false;
        m_timer.start();
        return true;
    }
    // Counts the interval from now: after a pass of events, so that the pass's own time is not counted.
    void restart() { m_timer.start(); }

private:
    qint64 m_everyMs;
    QElapsedTimer m_timer;
};

} // namespace kvr
