#pragma once

#include "platform/archive/ArchiveResult.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmConvertRestore;
}

namespace kvr::converter {

// "Convert a KVR Backup": asks for the first edition's backup archive (KVRBACK.ZIP), shows its
// name, date and comment, and on OK extracts it into the converter's work folder.
class frmConvertRestore : public QDialog {
    Q_OBJECT
public:
    explicit frmConvertRestore(const QString& workFolder, QWidget* parent = nullptr);
    ~frmConvertRestore() override;

    // True after a successful extraction.
    bool FileRestored() const { return m_fileRestored; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Asks for the archive and shows what it is; false when none was chosen (the window is then
    // to close). Runs once, when the window is first shown.
    bool Activate();
    // OK (0) restores the archive and closes; Cancel (1) closes.
    void cmdDoBackup_Click(int index);
    QString GetBackupFileName();
    void GetZipComments();
    bool RestoreRVDatabase();
    archive::ProgressHandler progressHandler();

    std::unique_ptr<Ui::frmConvertRestore> m_ui;
    QString m_workFolder;
    QString m_backupPath;
    DialogStart m_start{this}; // the set-up of the first show, once
    bool m_fileRestored = false;
};

} // namespace kvr::converter
