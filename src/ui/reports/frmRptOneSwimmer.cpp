#include "ui/reports/frmRptOneSwimmer.h"

#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "core/session/Workspace.h"
#include "platform/help/HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

frmRptOneSwimmer::frmRptOneSwimmer(Workspace& ws, const ResultsListView& list, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_list(list), m_showConversion(list.showConversion) {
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
    installHelpKey(this);
    closeOnAltC(this);
}

frmRptOneSwimmer* frmRptOneSwimmer::showFor(Workspace& ws, const ResultsListView& list, QWidget* resultsWindow) {
    auto* window = new frmRptOneSwimmer(ws, list, resultsWindow);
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
    basReport::OneSwimmerOptions o;
    o.splits = std::max(0, SSOSplits.selected());
    o.includeDQs = chkDQ->isChecked();
    o.fastestOnly = fastestOffered() && chkFastest->isChecked();
    o.showStandards = m_list.showStandards;
    o.standardsByCurrentAge = m_list.standardsByCurrentAge;
    o.currentAge = m_list.currentAge;
    o.showConversion = m_showConversion;
    const QList<basReport::ListedSwim> swims = basReport::listedSwims(m_ws.database(), m_list.resultKeys);
    basReport::OneSwimmerReport(m_ws.session(), schema::require(m_ws.session().gReportsDB), swims, o);
    SSPInfo->setVisible(false);
}

} // namespace kvr
