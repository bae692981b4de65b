#include "ui/reports/frmRptOneSwimmer.h"

#include "core/schema/ReportTables.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/services/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/KeepPlace.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmRptOneSwimmer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace kvr {

frmRptOneSwimmer::frmRptOneSwimmer(Workspace& ws, const ResultsListView& list, QWidget* parent)
    : frmRptOneSwimmer(ws, ResultsListSource([list] { return list; }), parent) {}

frmRptOneSwimmer::frmRptOneSwimmer(Workspace& ws, ResultsListSource source, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_list(std::move(source)), m_ui(new Ui::frmRptOneSwimmer) {
    // What the window offers follows the list as it is when the window opens.
    const ResultsListView list = m_list ? m_list() : ResultsListView();
    m_showConversion = list.showConversion;
    m_ui->setupUi(this);
    nameArrays(this);
    SSOSplits = OptionArray::find(this, QStringLiteral("SSOSplits"));
    m_ui->chkFastest->setVisible(basReport::offerFastestOnly(list.courseFilter, list.fastest, list.fastestCount,
                                                             list.showConversion));
    m_ui->SSPInfo->setVisible(false);
    keepPlaceWhenHidden(m_ui->SSPInfo);
    ButtonArray::find(this, QStringLiteral("SSCPrint"), [this](int i) { SSCPrint_Click(i); }).setDefault(0);
    // The keyboard starts on Create Report and Cancel, then goes through the splits and the boxes:
    // each step moves the next control after the one before it, then Cancel goes after Create Report.
    const QList<QWidget*> order{m_ui->SSCPrint__0,  m_ui->SSOSplits__0, m_ui->SSOSplits__1, m_ui->SSOSplits__2,
                                m_ui->SSOSplits__3, m_ui->chkDQ,        m_ui->chkFastest};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
    setTabOrder(m_ui->SSCPrint__0, m_ui->SSCPrint__1);
    new ChildWindow(this, &ws);
}

frmRptOneSwimmer::~frmRptOneSwimmer() = default;

frmRptOneSwimmer* frmRptOneSwimmer::showFor(Workspace& ws, ResultsListSource list, QWidget* resultsWindow) {
    auto* window = new frmRptOneSwimmer(ws, std::move(list), resultsWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
    return window;
}

bool frmRptOneSwimmer::fastestOffered() const {
    return !m_ui->chkFastest->isHidden();
}

void frmRptOneSwimmer::SSCPrint_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (!m_ws.isOpen()) return;
    db::Database* reports = basSetup::ReportTablesForRun(m_ws.session());
    if (!reports) return;
    m_ui->SSPInfo->setVisible(true);
    m_ui->SSPInfo->repaint();
    // The list as the results window shows it now.
    const ResultsListView list = m_list ? m_list() : ResultsListView();
    basReport::OneSwimmerOptions o;
    o.splits = std::max(0, SSOSplits.selected());
    o.includeDQs = m_ui->chkDQ->isChecked();
    o.fastestOnly = fastestOffered() && m_ui->chkFastest->isChecked();
    o.showStandards = list.showStandards;
    o.standard = list.standard;
    o.standardsByCurrentAge = list.standardsByCurrentAge;
    o.currentAge = list.currentAge;
    o.showConversion = m_showConversion;
    // A database error is reported through the program's error exit; nothing crosses the event loop.
    basErrors::guarded(
        QStringLiteral("frmRptOneSwimmer.SSCPrint_Click"),
        [&] {
            const QList<basReport::ListedSwim> swims = basReport::listedSwims(m_ws.database(), list.resultKeys);
            return basReport::OneSwimmerReport(m_ws.session(), m_ws.reportRunner(), *reports, swims, o);
        },
        [] { return false; });
    m_ui->SSPInfo->setVisible(false);
}

} // namespace kvr
