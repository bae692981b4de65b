#include "ui/reports/frmRptOneSwimmer.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/session/Workspace.h"
#include "ui/widgets/ChildWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

frmRptOneSwimmer::frmRptOneSwimmer(Workspace& ws, const ResultsListView& list, QWidget* parent)
    : frmRptOneSwimmer(ws, ResultsListSource([list] { return list; }), parent) {}

frmRptOneSwimmer::frmRptOneSwimmer(Workspace& ws, ResultsListSource source, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_list(std::move(source)) {
    // What the window offers follows the list as it is when the window opens.
    const ResultsListView list = m_list ? m_list() : ResultsListView();
    m_showConversion = list.showConversion;
    setObjectName(QStringLiteral("frmRptOneSwimmer"));
    setWindowTitle(QStringLiteral("Report for One Athlete"));
    auto* frame = new QGroupBox(QStringLiteral("Splits"));
    frame->setObjectName(QStringLiteral("SSFSplits"));
    SSOSplits = OptionArray::create(frame, QStringLiteral("SSOSplits"),
                                    {"None", "Cumulative", "Subtractive", "Legal"});
    SSOSplits.select(0);
    auto* splitsBox = new QVBoxLayout(frame);
    for (int i = 0; i < SSOSplits.size(); ++i) splitsBox->addWidget(SSOSplits[i]);
    chkDQ = new QCheckBox(QStringLiteral("Include DQs and NSs"));
    chkDQ->setObjectName(QStringLiteral("chkDQ"));
    chkFastest = new QCheckBox(QStringLiteral("Show Fastest Only"));
    chkFastest->setObjectName(QStringLiteral("chkFastest"));
    chkFastest->setVisible(basReport::offerFastestOnly(list.courseFilter, list.fastest, list.fastestCount,
                                                       list.showConversion));
    SSPInfo = new QLabel(QStringLiteral("Building Report ...."));
    SSPInfo->setObjectName(QStringLiteral("SSPInfo"));
    SSPInfo->setVisible(false);
    const ButtonArray print = ButtonArray::create(this, QStringLiteral("SSCPrint"), {"Create Report", "Cancel"},
                                                  [this](int i) { SSCPrint_Click(i); });
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addWidget(chkDQ);
    main->addWidget(chkFastest);
    main->addWidget(SSPInfo);
    main->addLayout(print.row());
    setMinimumWidth(320);
    new ChildWindow(this, &ws);
}

frmRptOneSwimmer* frmRptOneSwimmer::showFor(Workspace& ws, const ResultsListView& list, QWidget* resultsWindow) {
    return showFor(ws, ResultsListSource([list] { return list; }), resultsWindow);
}

frmRptOneSwimmer* frmRptOneSwimmer::showFor(Workspace& ws, ResultsListSource list, QWidget* resultsWindow) {
    auto* window = new frmRptOneSwimmer(ws, std::move(list), resultsWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
    return window;
}

bool frmRptOneSwimmer::fastestOffered() const {
    return !chkFastest->isHidden();
}

void frmRptOneSwimmer::SSCPrint_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (!m_ws.isOpen()) return;
    SSPInfo->setVisible(true);
    SSPInfo->repaint();
    // The list as the results window shows it now.
    const ResultsListView list = m_list ? m_list() : ResultsListView();
    basReport::OneSwimmerOptions o;
    o.splits = std::max(0, SSOSplits.selected());
    o.includeDQs = chkDQ->isChecked();
    o.fastestOnly = fastestOffered() && chkFastest->isChecked();
    o.showStandards = list.showStandards;
    o.standardsByCurrentAge = list.standardsByCurrentAge;
    o.currentAge = list.currentAge;
    o.showConversion = m_showConversion;
    // A database error is reported through the program's error exit; nothing crosses the event loop.
    basErrors::guarded(
        QStringLiteral("frmRptOneSwimmer.SSCPrint_Click"),
        [&] {
            const QList<basReport::ListedSwim> swims = basReport::listedSwims(m_ws.database(), list.resultKeys);
            return basReport::OneSwimmerReport(m_ws.session(), schema::require(m_ws.session().gReportsDB), swims, o);
        },
        [] { return false; });
    SSPInfo->setVisible(false);
}

} // namespace kvr
