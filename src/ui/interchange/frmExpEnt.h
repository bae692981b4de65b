#pragma once

#include "core/interchange/export/ExportRuns.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmExpEnt;
}

namespace kvr {

class Workspace;

// Exports the entries of one meet as a numbered archive of the PX2 and OV3 entry files for the meet
// host. Shown modally; closes itself when the team or the entries are missing.
class frmExpEnt : public QDialog {
    Q_OBJECT
public:
    explicit frmExpEnt(Workspace& ws, QWidget* parent = nullptr);
    ~frmExpEnt() override;

    // The set-up run when the window is shown: false (after its message) when it must close.
    bool Activate();
    void ExportEntries();
    // The meet of the selected line (0 for none).
    qint32 selectedMeet() const;
    QString lastArchive() const { return m_lastArchive; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cboMeets_Click();
    void chooseFolder();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmExpEnt> m_ui;
    QList<basExp::MeetChoice> m_meets;
    bool m_activated = false;
    QString m_lastArchive;
};

} // namespace kvr
