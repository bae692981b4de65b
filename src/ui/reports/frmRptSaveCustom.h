#pragma once

#include "core/reports/misc/MemorisedReports.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmRptSaveCustom;
}

namespace kvr {

class Workspace;

// "Save as Memorized Report": saves a report window's settings under a name for its report type.
class frmRptSaveCustom : public QDialog {
    Q_OBJECT
public:
    // RptType: 0 top times, 1 top-times spreadsheet, 2 meet results, 3 meet entries.
    frmRptSaveCustom(Workspace& ws, int RptType, const basReport::CustomReportOptions& options,
                     QWidget* parent = nullptr);
    ~frmRptSaveCustom() override;

    QString frmIndex; // the caller's place among the open windows, as the caller gives it

private:
    void cmdOK_Click();

    Workspace& m_ws;
    int m_type;
    basReport::CustomReportOptions m_options;
    std::unique_ptr<Ui::frmRptSaveCustom> m_ui;
};

} // namespace kvr
