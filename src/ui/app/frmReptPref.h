#pragma once

#include "core/session/PrinterMemory.h"
#include "ui/reports/InstalledPrinters.h"

#include <QDialog>
#include <QList>
#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace Ui {
class frmReptPref;
}

namespace kvr {

class Workspace;

// "Report Preferences": the report header lines, upper-case names, the open age group's name, the
// paper size and the report printer. Modal; OK writes the options and the printer memory, Cancel
// writes nothing (a printer chosen stays the report printer for the session). Open it only while a
// database is open.
class frmReptPref : public QDialog {
    Q_OBJECT
public:
    // printers: what lists the printers offered.
    frmReptPref(Workspace& ws, PrinterList printers, QWidget* parent = nullptr);
    ~frmReptPref() override;

private:
    // Reads the options, the printer memory and the printers into the controls; done once, when
    // the window is first shown. False when the user left at an error.
    bool Activate();
    bool LoadFields();
    bool SaveOptions();

    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& m_ws;
    PrinterList m_printers;
    void cboReportPrinter_Click(int row);

    std::unique_ptr<Ui::frmReptPref> m_ui;
    std::array<QLineEdit*, 2> m_txtRptHead{};
    std::array<QRadioButton*, 3> m_SSOKey{};
    std::array<QRadioButton*, 3> m_optOpenSenior{};
    std::array<QRadioButton*, 3> m_optPaper{};
    QButtonGroup* m_keyGroup = nullptr;
    QButtonGroup* m_openGroup = nullptr;
    QButtonGroup* m_paperGroup = nullptr;
    QComboBox* m_cboReportPrinter = nullptr;
    QStandardItemModel* m_printerRows = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;

    bool m_activated = false;
    bool m_filling = false;
};

} // namespace kvr
