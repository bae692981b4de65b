#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace kvr {

class Workspace;

// "Export Standards": writes one standard as NAME.STD or NAME.ST2 into a chosen folder. Shown
// modally from the main window's Standards menu.
class frmExStd : public QDialog {
    Q_OBJECT
public:
    explicit frmExStd(Workspace& ws, QWidget* parent = nullptr);

    void OKButton_Click();
    void chooseFolder();

private:
    Workspace& m_ws;
    QComboBox* cboStandards = nullptr;
    QLineEdit* Dir1 = nullptr;
    QProgressBar* SSPImp = nullptr;
};

} // namespace kvr
