#pragma once

#include "core/reports/engine/CustomReportOptions.h"
#include "core/reports/times/MeetReports.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QList>
#include <memory>

class QRadioButton;

namespace Ui {
class frmRptMeet;
}

namespace kvr {

class Workspace;

// "Meet Results" / "Meet Entries...": prints the results report or the entries report of one meet
// with the chosen filters, sort, standards, improvement, splits and proof-of-time options.
class frmRptMeet : public QDialog {
    Q_OBJECT
public:
    // forEligibility with forEntry: the entries report; otherwise the results report. fromCustom:
    // the options of a memorised report to put into the controls.
    frmRptMeet(Workspace& ws, bool forEligibility, bool forEntry, const ReportOptionsRecord* fromCustom = nullptr,
               QWidget* parent = nullptr);
    ~frmRptMeet() override;

    const bool forEligibility;
    const bool forEntry;

private:
    // What happens when the window becomes active: the chosen meet becomes current, or, with no
    // meet at all, "No meets available to report." and the window closes. False when it closed.
    bool Form_Activate();
    times::MeetReportOptions options() const;
    void SSCPrint_Click(int index);
    // Builds and prints the report of the window's mode; true when it was printed, shown or written.
    bool PrintMeetReports();
    void cmdCancelPrint_Click();
    void cboMeets_Click();
    void cboStandards_Click();
    void showWait(bool on);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRptMeet> m_ui;
    ReportOptionsRecord m_record;
    QList<qint32> m_meetIds;
    OptionArray optSort, SSOSplits;
    QList<QRadioButton*> SSOPrelim; // indexes 0, 1, 2 and 4
    ButtonArray SSCPrint;
    bool isLoading = true;
    bool hasMeets = false;
    bool cancelPrint = false;
};

} // namespace kvr
