#pragma once

#include "ui/interchange/ExportWindow.h"

#include <memory>

namespace Ui {
class frmExpEnt;
}

namespace kvr {

// Exports the entries of one meet as a numbered archive of the PX2 and OV3 entry files for the meet
// host. Shown modally; closes itself when the team or the entries are missing.
class frmExpEnt : public ExportWindow {
    Q_OBJECT
public:
    explicit frmExpEnt(Workspace& ws, QWidget* parent = nullptr);
    ~frmExpEnt() override;

private:
    // The set-up run when the window is shown: false (after its message) when it must close.
    bool Activate() override;
    void ExportEntries();
    // The meet of the selected line (0 for none).
    qint32 selectedMeet() const;
    void cboMeets_Click();

    std::unique_ptr<Ui::frmExpEnt> m_ui;
    QList<basExp::MeetChoice> m_meets;
};

} // namespace kvr
