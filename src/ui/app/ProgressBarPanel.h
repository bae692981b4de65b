#pragma once

#include "core/results/Ranking.h"

#include <QProgressBar>
#include <QPointer>

namespace kvr {

// A window's SSPProgress bar driven by the ranking passes.
class ProgressBarPanel final : public ProgressPanel {
public:
    explicit ProgressBarPanel(QProgressBar* bar) : m_bar(bar) {}
    void setVisible(bool visible) override {
        if (m_bar) m_bar->setVisible(visible);
    }
    void setFloodPercent(int percent) override {
        if (!m_bar) return;
        m_bar->setValue(percent);
        m_bar->repaint();
    }

private:
    QPointer<QProgressBar> m_bar;
};

} // namespace kvr
