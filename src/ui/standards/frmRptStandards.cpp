#include "ui/standards/frmRptStandards.h"

#include "core/reports/engine/StandardsReport.h"
#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

using namespace standards;

frmRptStandards::frmRptStandards(Workspace& ws, bool fromStandardForm, int browserCourse, QWidget* parent,
                                 const QString& standard)
    : QDialog(parent), m_ws(ws), m_fromStandardForm(fromStandardForm),
      m_standard(standard.isEmpty() ? ws.currentStandard() : standard.trimmed()) {
    setObjectName(QStringLiteral("frmRptStandards"));
    setWindowTitle(QStringLiteral("Time Standards Report"));
    cboStandards = new QComboBox;
    cboStandards->setObjectName(QStringLiteral("cboStandards"));
    fillStandardsCombo(cboStandards, ws, m_standard);
    m_standard = cboStandards->currentData().toString();
    // A choice is the program's current standard, and the one printed.
    connect(cboStandards, &QComboBox::activated, this, [this] {
        m_ws.setCurrentStandard(cboStandards->currentData().toString().trimmed());
        m_standard = m_ws.currentStandard();
    });

    optCourse = OptionArray::create(this, QStringLiteral("optCourse"),
                                    {"Yards", "SCM - Short Course Meters ", "LCM - Long Course Meters "});
    SSOOrient = OptionArray::create(this, QStringLiteral("SSOOrient"), {"USS (Portrait)", "Landscape"});
    SSOOrient.select(0);
    connect(optCourse.group(), &QButtonGroup::idClicked, this,
            [this](int k) { m_course = optCourse[k]->text().left(1); });

    auto* courses = new QGroupBox(QStringLiteral("Course"));
    auto* courseBox = new QVBoxLayout(courses);
    for (int i = 0; i < 3; ++i) courseBox->addWidget(optCourse[i]);
    auto* orient = new QGroupBox(QStringLiteral("Report Format"));
    orient->setObjectName(QStringLiteral("SSFOrient"));
    auto* orientBox = new QVBoxLayout(orient);
    orientBox->addWidget(SSOOrient[0]);
    orientBox->addWidget(SSOOrient[1]);

    auto* create = new QPushButton(QStringLiteral("Create Report"));
    create->setObjectName(QStringLiteral("SSCPrint(0)"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("SSCPrint(1)"));
    connect(create, &QPushButton::clicked, this, [this] { SSCPrint_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { SSCPrint_Click(1); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Standard:"), cboStandards);
    auto* options = new QHBoxLayout;
    options->addWidget(courses);
    options->addWidget(orient);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(options);
    main->addLayout(buttons);

    if (m_fromStandardForm) {
        cboStandards->setEnabled(false);
        const int k = browserCourse >= 0 && browserCourse <= 2 ? browserCourse : 0;
        optCourse.select(k);
        m_course = optCourse[k]->text().left(1);
        for (int i = 0; i < 3; ++i) optCourse[i]->setEnabled(false);
    }
    new ChildWindow(this, &ws);
}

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
    basReport::StandardsReport(m_ws.session(), m_standard, m_course, SSOOrient.selected() == 0);
}

} // namespace kvr
