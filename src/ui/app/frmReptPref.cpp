/*
 * Edits a database session's report options and its report printer in one modal dialog. The
 * constructor only wires the controls; the first show event runs Activate, which loads the stored
 * values and then fills the printer list. The two parts are kept differently: header lines and
 * option choices stay in the controls until OK saves them, while picking a printer changes the
 * session at once. The option groups use the stored numbers as button ids, so loading and saving
 * need no translation.
 */
#include "ui/app/frmReptPref.h"

#include "core/services/Workspace.h"

#include "core/session/ReportPreferences.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/InstalledPrinters.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmReptPref.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace kvr {

namespace {

// Columns of a printer row; the running number (1, 2, 3 ...) is the row's key.
enum PrinterColumn { Device, Driver, Port, Number, ColumnCount };

// The three option buttons name(0) .. name(2) of the form in one group whose ids are the indexes.
QButtonGroup* optionGroup(QWidget* window, const char* name, std::array<QRadioButton*, 3>& buttons) {
    auto* group = new QButtonGroup(window);
    // The loop index becomes the button's id, so checking the third paper button makes checkedId()
    // return 2, and that is the number saved as paperSize.
    for (int i = 0; i < 3; ++i) {
        buttons[i] = window->findChild<QRadioButton*>(arrayName(QLatin1String(name), i));
        group->addButton(buttons[i], i);
    }
    return group;
}

// An index with no button in the group, such as 3 or -1, leaves the group's current choice as it
// is.
void select(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

} // namespace

frmReptPref::frmReptPref(Workspace& ws, PrinterList printers, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_printers(std::move(printers)), m_ui(new Ui::frmReptPref) {
    m_ui->setupUi(this);
    nameArrays(this);
    installHelpKey(this);
    m_txtRptHead = {m_ui->txtRptHead__0, m_ui->txtRptHead__1};
    for (QLineEdit* box : m_txtRptHead) {
        box->installEventFilter(this);
        // The limit also cuts text set by code, so a longer stored line would be shown shortened
        // by LoadFields.
        box->setMaxLength(sessions::kHeaderLineLength);
    }
    m_keyGroup = optionGroup(this, "SSOKey", m_SSOKey);
    m_openGroup = optionGroup(this, "optOpenSenior", m_optOpenSenior);
    m_paperGroup = optionGroup(this, "optPaper", m_optPaper);
    // Enter in a header box or on these options moves on; the move ends on OK, where Enter saves.
    for (QLineEdit* box : m_txtRptHead) enterMovesOn(box);
    for (QRadioButton* b : m_SSOKey) enterMovesOn(b);
    for (QRadioButton* b : m_optOpenSenior) enterMovesOn(b);

    // The printer box lists device, driver and port of each printer; the running number is hidden.
    m_printerRows = new QStandardItemModel(0, ColumnCount, this);
    m_cboReportPrinter = m_ui->cboReportPrinter;
    auto* view = new QTreeView(m_cboReportPrinter);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setAllColumnsShowFocus(true);
    m_cboReportPrinter->setModel(m_printerRows);
    // The view gets its columns from the box's model, so the model has to be in place before the
    // Number column can be hidden below.
    m_cboReportPrinter->setView(view);
    m_cboReportPrinter->setModelColumn(Device);
    view->setColumnHidden(Number, true);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_cboReportPrinter, &QComboBox::currentIndexChanged, this, &frmReptPref::cboReportPrinter_Click);

    // OK and Cancel meet at the middle of the bottom panel.
    const basUtil::OkCancelLayout place = basUtil::LayoutOKCancel(pixelsToTwips(width()));
    const double dpi = logicalDpiX();
    m_cmdOK = m_ui->cmdOK;
    m_cmdCancel = m_ui->cmdCancel;
    m_ui->buttons->setContentsMargins(0, twipsToPixels(place.buttonTop, dpi), 0, 0);
    for (QPushButton* b : {m_cmdOK, m_cmdCancel})
        b->setMinimumSize(twipsToPixels(place.buttonWidth, dpi), twipsToPixels(place.buttonHeight, dpi));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmReptPref::cmdOK_Click);
    acceptOnEnter(m_cmdOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
frmReptPref::~frmReptPref() = default;

bool frmReptPref::Activate() {
    if (m_activated) return true;
    // Set before loading, so a failed load is not tried again on a later show event.
    m_activated = true;
    if (!LoadFields()) return false;

    sessions::GetPrinterInfo(m_ws.session(), defaultPrinterId());
    const sessions::PrinterId remembered = sessions::ReportPrinter(m_ws.session());
    const QList<sessions::PrinterId> printers = m_printers();
    // Filling an empty combo box makes its first row current and emits currentIndexChanged.
    // Without this flag, cboReportPrinter_Click would take that for a user's choice and overwrite
    // the session's report printer.
    m_filling = true;
    m_printerRows->removeRows(0, m_printerRows->rowCount());
    for (int i = 0; i < printers.size(); ++i) {
        const sessions::PrinterId& p = printers.at(i);
        QList<QStandardItem*> row{new QStandardItem(p.device), new QStandardItem(p.driver),
                                  new QStandardItem(p.port), new QStandardItem(QString::number(i + 1))};
        m_printerRows->appendRow(row);
    }
    // The match is a running number counted from 1, the box's index counts from 0: number 2
    // selects index 1. A result of 0 becomes -1, which leaves no printer selected.
    m_cboReportPrinter->setCurrentIndex(sessions::MatchPrinterRow(printers, remembered) - 1);
    m_filling = false;
    return true;
}

bool frmReptPref::LoadFields() {
    const std::optional<sessions::ReportPreferences> values = sessions::LoadReportPreferences(m_ws.session());
    if (!values) return false;
    m_txtRptHead[0]->setText(values->line1);
    m_txtRptHead[1]->setText(values->line2);
    select(m_keyGroup, values->keyOption);
    select(m_openGroup, values->noAge);
    select(m_paperGroup, values->paperSize);
    return true;
}

bool frmReptPref::SaveOptions() {
    m_cmdOK->setVisible(false);
    m_cmdCancel->setEnabled(false);
    // Paints the changed buttons immediately, since the save below runs before control returns to
    // the event loop.
    repaint();
    sessions::ReportPreferences values;
    values.line1 = m_txtRptHead[0]->text();
    values.line2 = m_txtRptHead[1]->text();
    // checkedId() is -1 when no button of the group is checked, and that value is passed on as it
    // is.
    values.keyOption = m_keyGroup->checkedId();
    values.noAge = m_openGroup->checkedId();
    values.paperSize = m_paperGroup->checkedId();
    const sessions::OptionsSave result = sessions::SaveReportPreferences(m_ws.session(), values);
    // Left closes the dialog as cancelled from here, so the caller must not accept it afterwards;
    // the false result sees to that.
    if (result == sessions::OptionsSave::Left) {
        reject();
        return false;
    }
    // Not written: the window stays open with the user's entries.
    m_cmdOK->setVisible(true);
    m_cmdCancel->setEnabled(true);
    return result == sessions::OptionsSave::Saved;
}

void frmReptPref::cmdOK_Click() {
    try {
        // Printer information is written only after the options were saved.
        if (!SaveOptions()) return;
        sessions::SavePrinterInfo(m_ws.session());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + basErrors::toError(e).description(), mb::OKOnly, kAppTitle);
    }
    accept();
}

void frmReptPref::cboReportPrinter_Click(int row) {
    // Row -1 means the selection was cleared, so there is no item to read.
    if (m_filling || row < 0) return;
    auto text = [&](int column) { return m_printerRows->item(row, column)->text(); };
    sessions::SetReportPrinter(m_ws.session(), {text(Device), text(Driver), text(Port)});
}

void frmReptPref::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Queued, so that the dialog closes from the event loop and not in the middle of its own show
    // handling.
    if (!Activate()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool frmReptPref::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A header box takes the focus with its caret at the start of the text.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->setCursorPosition(0); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
