/*
 * Collects the filters for a list of meets and passes them to the report as one options record.
 * The constructor fills the meet types and sets both dates to today. Pressing OK reads the
 * controls afresh, so each run starts from empty options. The dialog stays open after a run, which
 * lets the user change a filter and print again.
 */
#include "ui/reports/frmRptMeets.h"

#include "core/reports/misc/MeetListReport.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SchemaSupport.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"
#include "ui_frmRptMeets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace kvr {

frmRptMeets::frmRptMeets(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmRptMeets) {
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->CSCboMeetType->addItem(QString(), QString());
    if (ws.isOpen())
        if (const auto types = sessions::LoadMeetTypeCombo(ws.database()))
            for (const QString& entry : *types) {
                // An entry is split at its first semicolon only: "A;B;C" gives code "A" and
                // description "B;C". Entries with no code are skipped, so the blank item at the
                // top stays the only one without a code.
                const QString code = entry.section(QLatin1Char(';'), 0, 0);
                if (!code.isEmpty())
                    m_ui->CSCboMeetType->addItem(code + QStringLiteral("  ") + entry.section(QLatin1Char(';'), 1), code);
            }
    m_ui->SSDateSince->setDate(QDate::currentDate());
    m_ui->SSDateUntil->setDate(QDate::currentDate());
    connect(m_ui->chkSince, &QCheckBox::toggled, m_ui->SSDateSince, &QWidget::setEnabled);
    connect(m_ui->chkUntil, &QCheckBox::toggled, m_ui->SSDateUntil, &QWidget::setEnabled);
    optSort = OptionArray::find(this, QStringLiteral("optSort"));
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmRptMeets::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ChildWindow(this, &ws);
}

frmRptMeets::~frmRptMeets() = default;

void frmRptMeets::cmdOK_Click() {
    if (!m_ws.isOpen()) return;
    basReport::MeetListOptions o;
    const int chosen = optSort.selected();
    // Every answer other than 0 or 1 becomes sort 2.
    o.sort = chosen == 0 ? 0 : chosen == 1 ? 1 : 2;
    // A ticked date filter whose box holds no date is left out.
    if (m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate()) {
        o.since = m_ui->SSDateSince->date();
        o.sinceText = m_ui->SSDateSince->text();
    }
    if (m_ui->chkUntil->isChecked() && m_ui->SSDateUntil->hasDate()) {
        o.until = m_ui->SSDateUntil->date();
        o.untilText = m_ui->SSDateUntil->text();
    }
    // Index 0 is the blank item and -1 means no selection; both leave the meet type unset in the
    // options.
    if (m_ui->CSCboMeetType->currentIndex() > 0) o.meetType = m_ui->CSCboMeetType->currentData().toString();
    if (m_ui->CSCboCourse->currentIndex() > 0) o.course = m_ui->CSCboCourse->currentText();
    o.remarks = m_ui->chkRemarks->isChecked();
    // A null result ends the run before any report work.
    db::Database* reports = basSetup::ReportTablesForRun(m_ws.session());
    if (!reports) return;
    basReport::MeetReport(m_ws.session(), m_ws.reportRunner(), m_ws.database(), *reports, o);
}

} // namespace kvr
