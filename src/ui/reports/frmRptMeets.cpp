#include "ui/reports/frmRptMeets.h"

#include "core/reports/misc/MeetListReport.h"
#include "core/schema/SchemaSupport.h"
#include "core/session/SqlClauses.h"
#include "core/session/Workspace.h"
#include "ui/widgets/ButtonPair.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

frmRptMeets::frmRptMeets(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmRptMeets"));
    setWindowTitle(QStringLiteral("Meet Reports"));

    auto* filters = new QGroupBox(QStringLiteral("Meet Filters"));
    filters->setObjectName(QStringLiteral("SSFrame2"));
    CSCboMeetType = new QComboBox;
    CSCboMeetType->setObjectName(QStringLiteral("CSCboMeetType"));
    CSCboMeetType->addItem(QString(), QString());
    if (ws.isOpen())
        if (const auto types = basUtil::LoadMeetTypeCombo(ws.database()))
            for (const QString& entry : *types) {
                const QString code = entry.section(QLatin1Char(';'), 0, 0);
                if (!code.isEmpty())
                    CSCboMeetType->addItem(code + QStringLiteral("  ") + entry.section(QLatin1Char(';'), 1), code);
            }
    CSCboCourse = new QComboBox;
    CSCboCourse->setObjectName(QStringLiteral("CSCboCourse"));
    CSCboCourse->addItems({QString(), QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")});
    auto* filterForm = new QFormLayout(filters);
    filterForm->addRow(QStringLiteral("Meet Type:"), CSCboMeetType);
    filterForm->addRow(QStringLiteral("Course:"), CSCboCourse);

    auto* dates = new QGroupBox(QStringLiteral("Date Filters"));
    dates->setObjectName(QStringLiteral("SSFrame1"));
    chkSince = new QCheckBox(QStringLiteral("Meets Since"));
    chkSince->setObjectName(QStringLiteral("chkSince"));
    chkUntil = new QCheckBox(QStringLiteral("Meets Until"));
    chkUntil->setObjectName(QStringLiteral("chkUntil"));
    SSDateSince = new DateBox;
    SSDateSince->setObjectName(QStringLiteral("SSDateSince"));
    SSDateUntil = new DateBox;
    SSDateUntil->setObjectName(QStringLiteral("SSDateUntil"));
    SSDateSince->setDate(QDate::currentDate());
    SSDateUntil->setDate(QDate::currentDate());
    SSDateSince->setEnabled(false);
    SSDateUntil->setEnabled(false);
    connect(chkSince, &QCheckBox::toggled, SSDateSince, &QWidget::setEnabled);
    connect(chkUntil, &QCheckBox::toggled, SSDateUntil, &QWidget::setEnabled);
    auto* dateGrid = new QGridLayout(dates);
    dateGrid->addWidget(chkSince, 0, 0);
    dateGrid->addWidget(SSDateSince, 0, 1);
    dateGrid->addWidget(chkUntil, 1, 0);
    dateGrid->addWidget(SSDateUntil, 1, 1);

    auto* sortBy = new QGroupBox(QStringLiteral("Sort by"));
    sortBy->setObjectName(QStringLiteral("SSFSortBy"));
    optSort = OptionArray::create(sortBy, QStringLiteral("optSort"),
                                  {"Meet Name", "Start Date Descending", "Start Date Ascending"});
    optSort.select(1);
    auto* sortBox = new QVBoxLayout(sortBy);
    for (int i = 0; i < optSort.size(); ++i) sortBox->addWidget(optSort[i]);

    chkRemarks = new QCheckBox(QStringLiteral("Include Remarks"));
    chkRemarks->setObjectName(QStringLiteral("chkRemarks"));

    // Parentless until the layout takes them, so they come last in the tab order.
    const ButtonPair pair = makeButtonPair(nullptr, QStringLiteral("cmdOK"), QStringLiteral("Create Report"),
                                           QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    connect(pair.ok, &QPushButton::clicked, this, &frmRptMeets::cmdOK_Click);
    connect(pair.cancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = buttonRow(pair, true);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(filters);
    left->addWidget(dates);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(sortBy);
    right->addWidget(chkRemarks);
    right->addStretch();
    top->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    new ChildWindow(this, &ws);
}

void frmRptMeets::cmdOK_Click() {
    if (!m_ws.isOpen()) return;
    basReport::MeetListOptions o;
    const int chosen = optSort.selected();
    o.sort = chosen == 0 ? 0 : chosen == 1 ? 1 : 2;
    // A ticked date filter whose box holds no date is left out.
    if (chkSince->isChecked() && SSDateSince->hasDate()) {
        o.since = SSDateSince->date();
        o.sinceText = SSDateSince->text();
    }
    if (chkUntil->isChecked() && SSDateUntil->hasDate()) {
        o.until = SSDateUntil->date();
        o.untilText = SSDateUntil->text();
    }
    if (CSCboMeetType->currentIndex() > 0) o.meetType = CSCboMeetType->currentData().toString();
    if (CSCboCourse->currentIndex() > 0) o.course = CSCboCourse->currentText();
    o.remarks = chkRemarks->isChecked();
    basReport::MeetReport(m_ws.session(), m_ws.database(), schema::require(m_ws.session().gReportsDB), o);
}

} // namespace kvr
