#pragma once

#include "core/reports/misc/OneSwimmerReport.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

namespace Ui {
class frmRptOneSwimmer;
}

namespace kvr {

class Workspace;

// What the results list hands the one-swimmer report: the swims it lists, in its order, and the
// settings of the list that the report follows.
struct ResultsListView {
    QList<qint32> resultKeys;
    QString courseFilter;        // its course filter, "" for all courses
    bool fastest = false;        // "Fastest"
    int fastestCount = 0;        // how many fastest swims per event
    bool showConversion = false; // "Show Conversion"
    bool showStandards = false;  // "Show Standards"
    standards::CurrentStandard standard; // the standard the list judges times by
    bool standardsByCurrentAge = false;
    int currentAge = 0;
};

// Reads the results list as it is now: the report takes it at each "Create Report".
using ResultsListSource = std::function<ResultsListView()>;

// "Report for One Athlete": prints the swims of the results list, one line each, as the list is
// when "Create Report" is pressed.
class frmRptOneSwimmer : public QDialog {
    Q_OBJECT
public:
    frmRptOneSwimmer(Workspace& ws, ResultsListSource list, QWidget* parent = nullptr);
    // A list that does not change while the window is open.
    frmRptOneSwimmer(Workspace& ws, const ResultsListView& list, QWidget* parent = nullptr);
    ~frmRptOneSwimmer() override;

    // Opens the window without waiting, as a child of the results window, so that it closes with it.
    static frmRptOneSwimmer* showFor(Workspace& ws, ResultsListSource list, QWidget* resultsWindow);

private:
    void SSCPrint_Click(int index);
    bool fastestOffered() const;

    Workspace& m_ws;
    ResultsListSource m_list;
    // "Show Conversion" of the list when the window opened.
    bool m_showConversion;
    std::unique_ptr<Ui::frmRptOneSwimmer> m_ui;
    OptionArray SSOSplits;
};

} // namespace kvr
