#include "ui/reports/frmRptCustom.h"

#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/times/frmRptMeet.h"
#include "ui/reports/times/frmRptTopTimes.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/ToolButtons.h"
#include "ui_frmRptCustom.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace kvr {

namespace {

// Shows the report window the request names, modally, with the memorised settings and in the
// request's mode. False when the request names no report window.
bool runReportWindow(Workspace& ws, const basReport::CustomReportOptions& o, const basReport::ReportWindowRequest& r,
                     QWidget* parent) {
    if (r.window == QLatin1String("frmRptTopTimes")) {
        frmRptTopTimes window(ws, &o, parent);
        window.exec();
        return true;
    }
    if (r.window == QLatin1String("frmRptMeet")) {
        frmRptMeet window(ws, r.forEligibility, r.forEntry, &o, parent);
        window.exec();
        return true;
    }
    return false;
}

constexpr int twips(int t) {
    return t / 15;
}

} // namespace

frmRptCustom::frmRptCustom(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_options(ws.session().CustomReportOptions), m_ui(new Ui::frmRptCustom) {
    QToolBar* tools = makeToolButtons(
        this, {{2, QStringLiteral("Delete"), QStringLiteral("Delete Current Memorized Report"), QStyle::SP_TrashIcon,
                [this] { SSCTool_Click(2); }},
               {4, QStringLiteral("Exit"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { SSCTool_Click(4); }, true}});
    tools->setObjectName(QStringLiteral("vsETools"));
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->layout->insertWidget(0, tools);

    optType = new QButtonGroup(this);
    for (int index : {0, 2, 3, 99})
        optType->addButton(findChild<QRadioButton*>(arrayName(QStringLiteral("optType"), index)), index);
    connect(optType, &QButtonGroup::idClicked, this, &frmRptCustom::optType_Click);

    TDBGRpt = m_ui->TDBGRpt;
    TDBGRpt->setColumnWidth(0, twips(2500));
    TDBGRpt->setColumnWidth(1, twips(2500));
    TDBGRpt->setColumnWidth(2, twips(45));
    askGridRoom(TDBGRpt, 6);
    connect(TDBGRpt->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmRptCustom::headingClick);
    sortsByKeys(TDBGRpt);
    connect(TDBGRpt, &QTableWidget::cellChanged, this, &frmRptCustom::nameEdited);
    connect(TDBGRpt, &QTableWidget::cellDoubleClicked, this, [this](int, int) { cmdOK_Click(); });
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmRptCustom::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmRptCustom::cmdCancel_Click);
    // The keyboard starts in the list and Enter runs its report; the tool bar (with Delete) comes last.
    setKeyboardOrder({optType->button(0), optType->button(2), optType->button(3), optType->button(99), TDBGRpt,
                      m_ui->cmdOK, m_ui->cmdCancel},
                     tools);
    acceptOnEnter(m_ui->cmdOK);
    startsAt(TDBGRpt);

    // The first showing lists the reports, or closes the window when none is memorised (unless
    // the opener has done so already).
    (new ChildWindow(this, &ws))->onActivate([this] {
        if (!m_activated && !Activate()) close();
    });
}

frmRptCustom::~frmRptCustom() = default;

bool frmRptCustom::Activate() {
    m_activated = true;
    m_sort = basReport::MemorisedSort::Type;
    m_typeFilter = 99;
    // The buttons show the filter in force.
    optType->button(99)->setChecked(true);
    ResetCustomReportOptions(m_options);
    return GetReports();
}

bool frmRptCustom::GetReports() {
    if (!m_ws.isOpen()) return false;
    m_rows = basReport::memorisedReports(m_ws.database(), m_typeFilter, m_sort);
    if (m_rows.isEmpty() && m_typeFilter == 99) {
        MsgBox(QStringLiteral("You have not memorized any reports yet.\r\rYou can 'memorize' report settings from the "
                              "following report forms:\rTop Times, Top Times Spread Sheet, Meet Results, \rMeet "
                              "Entries."));
        return false;
    }
    fillGrid(0);
    return true;
}

void frmRptCustom::fillGrid(int currentRow) {
    m_filling = true;
    TDBGRpt->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        auto* name = new QTableWidgetItem(m_rows[r].name);
        auto* type = new QTableWidgetItem(basReport::reportTypeListText(m_rows[r].type));
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        auto* spacer = new QTableWidgetItem;
        spacer->setFlags(Qt::NoItemFlags);
        TDBGRpt->setItem(r, 0, name);
        TDBGRpt->setItem(r, 1, type);
        TDBGRpt->setItem(r, 2, spacer);
    }
    if (!m_rows.isEmpty()) TDBGRpt->selectRow(std::clamp(currentRow, 0, int(m_rows.size()) - 1));
    m_filling = false;
}

void frmRptCustom::optType_Click(int type) {
    m_typeFilter = type;
    GetReports();
}

void frmRptCustom::headingClick(int column) {
    auto* header = TDBGRpt->horizontalHeaderItem(0);
    auto* typeHeader = TDBGRpt->horizontalHeaderItem(1);
    if (column == 0) {
        m_sort = basReport::MemorisedSort::Name;
        header->setBackground(Qt::yellow);
        typeHeader->setBackground(palette().button());
    } else {
        m_typeToggle = !m_typeToggle;
        m_sort = m_typeToggle ? basReport::MemorisedSort::TypeDesc : basReport::MemorisedSort::Type;
        typeHeader->setBackground(Qt::yellow);
        header->setBackground(palette().button());
    }
    GetReports();
}

void frmRptCustom::nameEdited(int row, int column) {
    if (m_filling || column != 0 || row < 0 || row >= m_rows.size()) return;
    QTableWidgetItem* item = TDBGRpt->item(row, 0);
    // Typed into the cell's editor (not set by the program).
    const bool typed = TDBGRpt->indexWidget(TDBGRpt->model()->index(row, 0)) != nullptr;
    const bool renamed = basReport::renameMemorised(m_ws.database(), m_rows[row].id, item->text());
    if (renamed) m_rows[row].name = item->text().trimmed();
    // The cell shows what is stored: the new name, or the old one after a refusal.
    m_filling = true;
    item->setText(m_rows[row].name);
    m_filling = false;
    if (renamed || !typed) return;
    // After the refusal's message the keyboard goes back into the name, editing again (its editor
    // closed with the message; the focus would fall to the first button of the window). Once the
    // editor's own commit is over.
    const QPersistentModelIndex cell(TDBGRpt->model()->index(row, 0));
    QTimer::singleShot(0, this, [this, cell] {
        if (!cell.isValid() || !isVisible()) return;
        TDBGRpt->setFocus(Qt::OtherFocusReason);
        TDBGRpt->setCurrentIndex(cell);
        TDBGRpt->edit(cell);
    });
}

void frmRptCustom::cmdOK_Click() {
    const int row = TDBGRpt->currentRow();
    if (row < 0 || row >= m_rows.size()) return;
    const std::optional<basReport::ReportWindowRequest> request = basReport::reportWindowFor(m_rows[row].type);
    if (!request) return;
    basReport::SetReportInfo(m_ws.database(), m_rows[row].id, m_options);
    if (!runReportWindow(m_ws, m_options, *request, this)) return;
    // Back from the report window: as on every activation.
    if (!Activate()) reject();
}

void frmRptCustom::cmdCancel_Click() {
    m_options.Name.clear();
    reject();
}

void frmRptCustom::SSCTool_Click(int index) {
    if (index == 4) {
        reject();
        return;
    }
    if (index != 2 || m_rows.isEmpty()) return;
    const int row = std::max(0, TDBGRpt->currentRow());
    if (MsgBox(QStringLiteral("Remove ") + m_rows[row].name + QLatin1Char('?'), mb::YesNo | mb::DefaultButton2) !=
        MsgResult::Yes)
        return;
    basReport::removeMemorised(m_ws.database(), m_rows[row].id);
    m_rows = basReport::memorisedReports(m_ws.database(), m_typeFilter, m_sort);
    if (m_rows.isEmpty()) {
        MsgBox(QStringLiteral("No reports remain.  Exiting..."));
        reject();
        return;
    }
    // The next row, or the previous one when the last was removed.
    fillGrid(row < m_rows.size() ? row : int(m_rows.size()) - 1);
}

} // namespace kvr
