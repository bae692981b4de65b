#pragma once

#include "core/standards/StandardsImportFile.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class frmImpSt;
}

namespace kvr {

class Workspace;

// "Import Standards": asks for a .STD or .ST2 file, checks it whole, previews its designators and
// first standard, lets the user rename it, and imports it as a standard of the open database.
// Shown modally from the main window's Standards menu; OpenStandardFile false means close.
class frmImpSt : public QDialog {
    Q_OBJECT
public:
    explicit frmImpSt(Workspace& ws, QWidget* parent = nullptr);
    ~frmImpSt() override;

    // Asks for the file and reads it; false (after saying why) when there is nothing to import. The
    // Standards menu calls it before showing the window.
    bool OpenStandardFile();

private:
    void cmdImport_Click(int index);
    void ShowOneStandard();

    Workspace& m_ws;
    QString m_shortName;
    QString m_path;
    standards::StandardsFileContent m_content;
    std::unique_ptr<Ui::frmImpSt> m_ui;
    QLineEdit* txtTime[48] = {};
};

} // namespace kvr
