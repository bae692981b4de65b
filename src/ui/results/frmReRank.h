#pragma once

#include "core/results/WindowRank.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmReRank;
}

namespace kvr {

class Workspace;

// "Please Wait": ranks the swims of a window of meets (TRank) while the caller waits, with its
// progress, and closes when done. The settings are given with each run.
class frmReRank : public QDialog {
    Q_OBJECT
public:
    frmReRank(Workspace& ws, const results::WindowRankSettings& settings, QWidget* parent = nullptr);
    ~frmReRank() override;

    // Runs a ranking window for the settings.
    static bool Rank(Workspace& ws, const results::WindowRankSettings& settings, QWidget* parent);

private:
    // Shows the window over the caller, ranks and closes it. False when the ranking failed (the
    // user was told).
    bool AddTRank();

    Workspace& m_ws;
    results::WindowRankSettings m_settings;
    std::unique_ptr<Ui::frmReRank> m_ui;
};

} // namespace kvr
