#pragma once

#include "core/services/SampleDatabase.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class frmDemoInfo;
}

namespace kvr {

class frmMDI;

// The welcome window of the sample database: what it holds and that its changes are not kept.
class frmDemoInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmDemoInfo(QWidget* parent = nullptr);
    ~frmDemoInfo() override;

    // The welcome text of pnlInfo.
    static QString InfoText();

private:
    // Controls
    QLabel* pnlInfo;
    QPushButton* cmdOK;

    std::unique_ptr<Ui::frmDemoInfo> m_ui;
};

// The window steps of opening the sample database on the main window: the start-up window with
// FromOpen to open the copy, this welcome window, the swimmer choice and the main window's menus.
services::DemoHooks demoDatabaseHooks(frmMDI* mdi);

} // namespace kvr
