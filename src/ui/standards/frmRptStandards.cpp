/*
 * Collects a standard, a course and an orientation and passes them to basReport::StandardsReport.
 * The constructor sets m_standard and, when opened from the browser, m_course; otherwise the
 * option and combo handlers keep them up to date. SSCPrint_Click refuses to print while either is
 * empty.
 */
#include "ui/standards/frmRptStandards.h"

#include "core/reports/engine/StandardsReport.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmRptStandards.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

namespace kvr {

using namespace standards;

frmRptStandards::frmRptStandards(Workspace& ws, bool fromStandardForm, int browserCourse, QWidget* parent,
                                 const QString& standard)
    : QDialog(parent), m_ws(ws), m_fromStandardForm(fromStandardForm),
      m_standard(standard.isEmpty() ? ws.currentStandard() : standard.trimmed()), m_ui(new Ui::frmRptStandards) {
    m_ui->setupUi(this);
    nameArrays(this);
    fillStandardsCombo(m_ui->cboStandards, ws, m_standard);
    // The combo has the last word: m_standard becomes the entry really selected, or empty when the
    // list has none, which SSCPrint_Click then reports.
    m_standard = m_ui->cboStandards->currentData().toString();
    // A choice is the program's current standard, and the one printed.
    connect(m_ui->cboStandards, &QComboBox::activated, this, [this] {
        m_ws.setCurrentStandard(m_ui->cboStandards->currentData().toString().trimmed());
        m_standard = m_ws.currentStandard();
    });

    optCourse = OptionArray::find(this, QStringLiteral("optCourse"));
    SSOOrient = OptionArray::find(this, QStringLiteral("SSOOrient"));
    connect(optCourse.group(), &QButtonGroup::idClicked, this,
            [this](int k) { m_course = optCourse[k]->text().left(1); });
    connect(m_ui->SSCPrint__0, &QPushButton::clicked, this, [this] { SSCPrint_Click(0); });
    acceptOnEnter(m_ui->SSCPrint__0);
    connect(m_ui->SSCPrint__1, &QPushButton::clicked, this, [this] { SSCPrint_Click(1); });

    if (m_fromStandardForm) {
        m_ui->cboStandards->setEnabled(false);
        // A course outside 0 to 2 falls back to 0: 5 becomes 0, while 2 stays 2.
        const int k = browserCourse >= 0 && browserCourse <= 2 ? browserCourse : 0;
        optCourse.select(k);
        m_course = optCourse[k]->text().left(1);
        for (int i = 0; i < 3; ++i) optCourse[i]->setEnabled(false);
    }
    new ChildWindow(this, &ws);
}

frmRptStandards::~frmRptStandards() = default;

void frmRptStandards::SSCPrint_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (m_course.isEmpty()) {
        MsgBox(QStringLiteral("Please select a Course."));
        return;
    }
    if (m_standard.isEmpty()) {
        MsgBox(QStringLiteral("Please select a Standard."));
        return;
    }
    // True is passed when the first orientation option is selected, false otherwise. The window
    // stays open for another print.
    basReport::StandardsReport(m_ws.session(), m_ws.reportRunner(), m_standard, m_course, SSOOrient.selected() == 0);
}

} // namespace kvr
