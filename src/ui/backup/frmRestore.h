#pragma once

#include "core/services/RestoreArchive.h"
#include "core/backup/UpdateInstall.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmRestore;
}

namespace kvr {

class Workspace;

// Restores a backup or silent archive (Backup 6): over the open database, beside the archive or in
// a chosen folder, under the archived name or a new one; or checks an update archive and prepares
// its install (Backup 13). Asks for the archive when shown and closes itself when none is chosen
// or the archive is refused. The caller opens gDBPath again afterwards and, after a prepared
// update, shuts the program down and swaps the update in.
class frmRestore : public QDialog {
    Q_OBJECT
public:
    explicit frmRestore(Workspace& ws, QWidget* parent = nullptr);
    ~frmRestore() override;

    // 6 restore, 13 install update; set before the window is shown.
    int Backup = 6;
    // The folder the update's file chooser starts in (the browser's download folder).
    QString DownloadPath;

    bool updatePrepared() const { return m_updatePrepared; }
    QString updateVersion() const { return m_version; }
    // Where an update goes; the running program's own unless set (tests).
    void setUpdateTargets(const update::UpdateTargets& targets) { m_targets = targets; }
    const update::UpdateTargets& updateTargets() const { return m_targets; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The activation: asks for the archive and shows what it holds; false (after any message)
    // when the window is to close.
    bool Activate();
    // Option chosen by the user (index 0 to 2).
    void optRestore_Click(int index);
    // "Change Folder": the folder the database goes to with option 2.
    void cmdNewFolder_Click();
    // OK (0) restores or prepares the install; Cancel (1) closes.
    void cmdDoBackup_Click(int index);
    QString GetBackupFileName();
    bool GetZipComments();
    void showUpdateLayout();
    void nameEdited();
    int chosenOption() const;
    backup::RestorePlan plan() const;
    archive::ProgressHandler progressHandler();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRestore> m_ui;
    update::UpdateTargets m_targets;
    DialogStart m_start{this}; // the set-up of the first show, once
    QString m_zipPath;
    QString m_selectedFolder;
    QString m_restoreName;
    QString m_archivedName;
    QString m_memberName;
    QString m_version;
    bool m_restored = false;
    bool m_updatePrepared = false;
};

} // namespace kvr
