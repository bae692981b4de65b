#pragma once

#include "core/reports/engine/CustomReportOptions.h"
#include "core/reports/times/TopTimesReport.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class frmRptTopTimes;
}

namespace kvr {

class Workspace;

// "Top Times Report": the options of the current swimmer's top-times report (one meet or all, a
// date window, meet type, round, stroke and distance, the course shown or converted to, goals,
// comments, splits, standards and improvement), kept consistent with one another and mirrored into
// the report's option record; "Create Report" builds and prints the report.
class frmRptTopTimes : public QDialog {
    Q_OBJECT
public:
    // fromCustom: the options of a memorised report to put into the controls; none for a fresh one.
    explicit frmRptTopTimes(Workspace& ws, const ReportOptionsRecord* fromCustom = nullptr, QWidget* parent = nullptr);
    ~frmRptTopTimes() override;

private:
    // The options as the controls hold them.
    times::TopTimesOptions options() const;
    void SSCPrint_Click(int index);
    // The whole build and run; true when the report was printed, shown or written.
    bool PrintTTReport();
    void cmdCancelPrint_Click();
    void cboMeets_Click();
    void cboStandards_Click();
    void chkSince_Click();
    void chkUntil_Click();
    void chkChronological_Click();
    void optImprove_Click(int index);
    void CSSpinTopN_Change();
    void setCourseOptionsAllEnabled();
    void applyFavourite();
    void applyCustom(const ReportOptionsRecord& r);
    void showWait(bool on);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRptTopTimes> m_ui;
    ReportOptionsRecord m_record;
    QList<qint32> m_meetIds;
    OptionArray SSOCourse, SSOPrelim, SSOSplits, optSort, optImprove;
    ButtonArray SSCPrint;
    bool isLoading = true;
    bool cancelPrint = false;
    int savedTopN = 1;
};

} // namespace kvr
