#include "ui/app/frmReptPref.h"

#include "core/session/Workspace.h"

#include "core/session/ReportPreferences.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/InstalledPrinters.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvr {

namespace {

// Columns of a printer row; the running number (1, 2, 3 ...) is the row's key.
enum PrinterColumn { Device, Driver, Port, Number, ColumnCount };

QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QGroupBox* optionFrame(QWidget* parent, const QString& caption, QButtonGroup* group, const char* name,
                       std::array<QRadioButton*, 3>& buttons, const QString (&captions)[3]) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(captions[i], frame);
        buttons[i]->setObjectName(indexed(name, i));
        group->addButton(buttons[i], i);
        layout->addWidget(buttons[i]);
    }
    layout->addStretch();
    return frame;
}

void select(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

} // namespace

frmReptPref::frmReptPref(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmReptPref"));
    setWindowTitle(QStringLiteral("Report Preferences"));
    setModal(true);
    installHelpKey(this);

    auto* headers = new QGroupBox(QStringLiteral("Report Headers"), this);
    auto* headerLayout = new QFormLayout(headers);
    const QString headerLabels[] = {QStringLiteral("Header 1 :"), QStringLiteral("Header 2 :")};
    for (int i = 0; i < 2; ++i) {
        m_txtRptHead[i] = new QLineEdit(headers);
        m_txtRptHead[i]->setObjectName(indexed("txtRptHead", i));
        m_txtRptHead[i]->installEventFilter(this);
        headerLayout->addRow(headerLabels[i], m_txtRptHead[i]);
    }

    m_keyGroup = new QButtonGroup(this);
    m_openGroup = new QButtonGroup(this);
    m_paperGroup = new QButtonGroup(this);
    const QString keyCaptions[] = {QStringLiteral("As keyed/imported"), QStringLiteral("UPPERCASE Only"),
                                   QStringLiteral("Upper/Lower Case")};
    const QString openCaptions[] = {QStringLiteral("No Designation"), QStringLiteral("Senior"),
                                    QStringLiteral("Open")};
    const QString paperCaptions[] = {QStringLiteral("8 1/2 x 11"), QStringLiteral("8 1/2 x 14"),
                                     QStringLiteral("A4")};
    auto* output = optionFrame(this, QStringLiteral("Output Options"), m_keyGroup, "SSOKey", m_SSOKey, keyCaptions);
    auto* open =
        optionFrame(this, QStringLiteral("Open Events"), m_openGroup, "optOpenSenior", m_optOpenSenior, openCaptions);
    auto* paper = optionFrame(this, QStringLiteral("Paper Size"), m_paperGroup, "optPaper", m_optPaper, paperCaptions);
    for (QRadioButton* b : m_SSOKey) b->installEventFilter(this);
    for (QRadioButton* b : m_optOpenSenior) b->installEventFilter(this);

    // The printer box lists device, driver and port of each printer; the running number is hidden.
    auto* printerFrame = new QGroupBox(QStringLiteral("Report Printer"), this);
    m_printerRows = new QStandardItemModel(0, ColumnCount, this);
    m_cboReportPrinter = new QComboBox(printerFrame);
    m_cboReportPrinter->setObjectName(QStringLiteral("cboReportPrinter"));
    auto* view = new QTreeView(m_cboReportPrinter);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setAllColumnsShowFocus(true);
    m_cboReportPrinter->setModel(m_printerRows);
    m_cboReportPrinter->setView(view);
    m_cboReportPrinter->setModelColumn(Device);
    view->setColumnHidden(Number, true);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_cboReportPrinter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_cboReportPrinter, &QComboBox::currentIndexChanged, this, &frmReptPref::cboReportPrinter_Click);
    auto* printerLayout = new QVBoxLayout(printerFrame);
    printerLayout->addWidget(m_cboReportPrinter);

    // OK and Cancel meet at the middle of the bottom panel.
    const basUtil::OkCancelLayout place = basUtil::LayoutOKCancel(pixelsToTwips(width()));
    const double dpi = logicalDpiX();
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, twipsToPixels(place.buttonTop, dpi), 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    for (QPushButton* b : {m_cmdOK, m_cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(twipsToPixels(place.buttonWidth, dpi), twipsToPixels(place.buttonHeight, dpi));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Enter presses OK.
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmReptPref::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(headers, 0, 0, 1, 3);
    grid->addWidget(output, 1, 0);
    grid->addWidget(open, 1, 1);
    grid->addWidget(paper, 1, 2);
    grid->addWidget(printerFrame, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

bool frmReptPref::Activate() {
    if (m_activated) return true;
    m_activated = true;
    if (!LoadFields()) return false;

    basUtil::GetPrinterInfo(m_ws.session(), defaultPrinterId());
    const basUtil::PrinterId remembered = basUtil::ReportPrinter(m_ws.session());
    const QList<basUtil::PrinterId> printers = m_printers.value_or(installedPrinters());
    m_filling = true;
    m_printerRows->removeRows(0, m_printerRows->rowCount());
    for (int i = 0; i < printers.size(); ++i) {
        const basUtil::PrinterId& p = printers.at(i);
        QList<QStandardItem*> row{new QStandardItem(p.device), new QStandardItem(p.driver),
                                  new QStandardItem(p.port), new QStandardItem(QString::number(i + 1))};
        m_printerRows->appendRow(row);
    }
    m_cboReportPrinter->setCurrentIndex(basUtil::MatchPrinterRow(printers, remembered) - 1);
    m_filling = false;
    return true;
}

bool frmReptPref::LoadFields() {
    const std::optional<basUtil::ReportPreferences> values = basUtil::LoadReportPreferences(m_ws.session());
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
    repaint();
    basUtil::ReportPreferences values;
    values.line1 = m_txtRptHead[0]->text();
    values.line2 = m_txtRptHead[1]->text();
    values.keyOption = m_keyGroup->checkedId();
    values.noAge = m_openGroup->checkedId();
    values.paperSize = m_paperGroup->checkedId();
    const basUtil::OptionsSave result = basUtil::SaveReportPreferences(m_ws.session(), values);
    if (result == basUtil::OptionsSave::Left) {
        reject();
        return false;
    }
    // Not written: the window stays open with the user's entries.
    m_cmdOK->setVisible(true);
    m_cmdCancel->setEnabled(true);
    return result == basUtil::OptionsSave::Saved;
}

void frmReptPref::cmdOK_Click() {
    try {
        if (!SaveOptions()) return;
        basUtil::SavePrinterInfo(m_ws.session());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + basErrors::toError(e).description(), mb::OKOnly, kAppTitle);
    }
    accept();
}

void frmReptPref::cboReportPrinter_Click(int row) {
    if (m_filling || row < 0) return;
    auto text = [&](int column) { return m_printerRows->item(row, column)->text(); };
    basUtil::SetReportPrinter(m_ws.session(), {text(Device), text(Driver), text(Port)});
}

void frmReptPref::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Activate()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool frmReptPref::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // A header box takes the focus with its caret at the start of the text.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->setCursorPosition(0); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
