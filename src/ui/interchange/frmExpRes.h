#pragma once

#include "ui/interchange/ExportWindow.h"

#include <memory>

namespace Ui {
class frmExpRes;
}

namespace kvr {

// Exports results, best times or proof of time (chosen by forBest and forProof before showing) as a
// numbered archive of the PX2 and OV3 files. Shown modally; closes itself when the team or the
// results are missing.
class frmExpRes : public ExportWindow {
    Q_OBJECT
public:
    explicit frmExpRes(Workspace& ws, QWidget* parent = nullptr);
    ~frmExpRes() override;

    bool forBest = false;
    bool forProof = false;

private:
    // The set-up run when the window is shown: false (after its message) when it must close.
    bool Activate() override;
    void ExportResults();
    void courseChosen();
    basExp::ResultsExportSettings settings() const;

    std::unique_ptr<Ui::frmExpRes> m_ui;
    QList<basExp::MeetChoice> m_meets; // the lines of cboMeets after "All Meets"
};

} // namespace kvr
