#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmExStd;
}

namespace kvr {

class Workspace;

// "Export Standards": writes one standard as NAME.STD or NAME.ST2 into a chosen folder. Shown
// modally from the main window's Standards menu.
class frmExStd : public QDialog {
    Q_OBJECT
public:
    explicit frmExStd(Workspace& ws, QWidget* parent = nullptr);
    ~frmExStd() override;

private:
    void OKButton_Click();
    void chooseFolder();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmExStd> m_ui;
};

} // namespace kvr
