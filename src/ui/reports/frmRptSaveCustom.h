#pragma once

#include "core/reports/misc/MemorisedReports.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace kvr {

class Workspace;

// "Save as Memorized Report": saves a report window's settings under a name for its report type.
class frmRptSaveCustom : public QDialog {
    Q_OBJECT
public:
    // RptType: 0 top times, 1 top-times spreadsheet, 2 meet results, 3 meet entries.
    frmRptSaveCustom(Workspace& ws, int RptType, const basReport::CustomReportOptions& options,
                     QWidget* parent = nullptr);

    int RptType() const { return m_type; }
    QString frmIndex; // the caller's place among the open windows, as the caller gives it
    void cmdOK_Click();

private:
    Workspace& m_ws;
    int m_type;
    basReport::CustomReportOptions m_options;
    QComboBox* cboReports = nullptr;
    QLabel* lblType = nullptr;
};

} // namespace kvr
