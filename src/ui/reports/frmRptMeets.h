#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmRptMeets;
}

namespace kvr {

class Workspace;

// "Meet Reports": prints the list of meets, filtered by dates, meet type and course.
class frmRptMeets : public QDialog {
    Q_OBJECT
public:
    explicit frmRptMeets(Workspace& ws, QWidget* parent = nullptr);
    ~frmRptMeets() override;

private:
    void cmdOK_Click();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRptMeets> m_ui;
    OptionArray optSort;
};

} // namespace kvr
