#pragma once

#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmUnZip;
}

namespace kvr {

class Workspace;

// Unzips an archive the user chooses into the user's ZIPTemp folder, after emptying it, for the
// older programs that read files from there. Shown modally; asks for the archive when shown.
class frmUnZip : public QDialog {
    Q_OBJECT
public:
    explicit frmUnZip(Workspace& ws, QWidget* parent = nullptr);
    ~frmUnZip() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Asks for the archive; false when none usable was chosen (the window then closes).
    bool GetZipFile();
    // OK (0): asks, empties the folder and unzips; Cancel (1). Both close the window.
    void cmdImport_Click(int index);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmUnZip> m_ui;
    QString m_folder;
    QString m_zipPath;
    DialogStart m_start{this}; // the set-up of the first show, once
};

} // namespace kvr
