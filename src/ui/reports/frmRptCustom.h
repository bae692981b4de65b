#pragma once

#include "core/reports/misc/MemorisedReports.h"

#include <QDialog>
#include <QList>
#include <memory>

class QButtonGroup;
class QTableWidget;

namespace Ui {
class frmRptCustom;
}

namespace kvr {

class Workspace;

// "Memorized Reports": lists the memorised report settings, filters them by type, sorts, renames
// and removes them, and runs one in its report window.
class frmRptCustom : public QDialog {
    Q_OBJECT
public:
    explicit frmRptCustom(Workspace& ws, QWidget* parent = nullptr);
    ~frmRptCustom() override;

private:
    // What the window does each time it becomes active: all types by type, the settings record
    // reset, the list read again. False when nothing is memorised (the window has said so and is to
    // close).
    bool Activate();

    void cmdOK_Click();
    void cmdCancel_Click();
    void SSCTool_Click(int index);
    void optType_Click(int type);
    void headingClick(int column);
    bool GetReports();
    void fillGrid(int currentRow);
    void nameEdited(int row, int column);

    Workspace& m_ws;
    basReport::CustomReportOptions& m_options; // the session's record
    std::unique_ptr<Ui::frmRptCustom> m_ui;
    QList<basReport::MemorisedRow> m_rows;
    int m_typeFilter = 99;
    basReport::MemorisedSort m_sort = basReport::MemorisedSort::Type;
    bool m_typeToggle = false;
    bool m_filling = false;
    bool m_activated = false;
    QTableWidget* TDBGRpt = nullptr;
    QButtonGroup* optType = nullptr;
};

} // namespace kvr
