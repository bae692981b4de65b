#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPalmDirectory;
}

namespace kvr {

class Workspace;

// Chooses the folder where the handheld's backup files are kept and saves it in the options.
// Modal; opened by the handheld import window with the folder it uses.
class frmPalmDirectory : public QDialog {
    Q_OBJECT
public:
    frmPalmDirectory(Workspace& ws, const QString& palmBackupPath, QWidget* parent = nullptr);
    ~frmPalmDirectory() override;

private:
    void LoadFields();
    // Checks the folder of Dir1 and, after the question, saves it.
    void cmdDirectory_Click();
    void chooseFolder();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmPalmDirectory> m_ui;
};

} // namespace kvr
