#pragma once

#include "core/services/BackupArchive.h"
#include "core/backup/UpdateInstall.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmBackup;
}

namespace kvr {

class Workspace;

// Backs the open database up into a numbered archive in a chosen folder (Backup 0), or makes an
// update archive of this installation (Backup 1). Shown modally; closes after OK or Cancel. The
// backup leaves the database closed: the caller opens it again.
class frmBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmBackup(Workspace& ws, QWidget* parent = nullptr);
    ~frmBackup() override;

    // 0 backup, 1 Create Update; set before the window is shown.
    int Backup = 0;

    // The installation Create Update passes on: the running program's unless set.
    void setUpdateTargets(const update::UpdateTargets& targets) { m_targets = targets; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The window's start: caption, information text and the start folder for the mode.
    void Activate();
    // OK (index 0) runs the mode's work; both buttons close the window.
    void cmdDoBackup_Click(int index);
    // The folder the archive goes to.
    QString folder() const;
    void setFolder(const QString& folder);
    void chooseFolder();
    archive::ProgressHandler progressHandler();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmBackup> m_ui;
    DialogStart m_start{this}; // the set-up of the first show, once
    update::UpdateTargets m_targets = update::CurrentTargets();
};

} // namespace kvr
