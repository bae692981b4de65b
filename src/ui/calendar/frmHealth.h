#pragma once

#include "core/calendar/Health.h"
#include "ui/widgets/RowTableModel.h"

#include <QDialog>
#include <memory>
#include <optional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace Ui {
class frmHealth;
class frmRptHealth;
}

namespace kvr {

class DateBox;
class GraphWindows;
class Workspace;

// The health log's rows: date, start time, the four values and the comment.
class HealthListModel : public RowTableModel<health::HealthRow> {
    Q_OBJECT
public:
    enum Column { Date, Start, Hr, Sleep, Weight, Wellness, Comment, Closing, ColumnCount };
    explicit HealthListModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<health::HealthRow> rows, bool clock12) {
        resetRows(std::move(rows), [&] { m_clock12 = clock12; });
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool m_clock12 = true;
};

// The health log ("Health"): the current swimmer's health records between two dates; adds,
// changes and deletes them through the health event editor and opens the health report. Modal.
class frmHealth : public QDialog {
    Q_OBJECT
public:
    // graphs: what opens the health graph.
    frmHealth(Workspace& ws, GraphWindows& graphs, QWidget* parent = nullptr);
    ~frmHealth() override;

    // The records listed.
    const QList<health::HealthRow>& rows() const { return m_model->rows(); }

private:
    // The tool bar's actions by button number (0 add, 1 change, 2 delete, 5 print, 6 close, 7 graph).
    void toolAction(int button);
    // The graph of the ticked values over the picked dates (the menu's Graph, without the list test).
    void graph();
    void RefreshGrid();
    bool DeleteHealth();
    // The graph's settings from the pickers and the ticked values; none (after the message) when
    // no value is ticked.
    std::optional<health::GraphRequest> graphRequest();

    int selectedRow() const;
    void selectRow(int row);

    QTableView* TDBGHealth = nullptr;
    DateBox* SSDateCombo1[2] = {};
    QCheckBox* chkHealth[4] = {};

    void ConfigureHealthGrid();
    void fill(bool allDates);
    void takeDateRange();
    void pickerChanged(int picker);
    // Refuses a filter box left holding text that is no date (the list stays as it was).
    void pickerLeft(int picker);
    // The filter boxes' refusal, naming the box.
    static QString pickerRefusal(int picker);

    Workspace& m_ws;
    GraphWindows& m_graphs;
    qint32 m_athlete = 0; // the swimmer whose log is shown: the current one when it opened
    HealthListModel* m_model = nullptr;
    std::optional<QDate> m_since, m_until;
    qint32 m_reselect = 0;
    bool m_loading = true;
    std::unique_ptr<Ui::frmHealth> m_ui;
};

// The health report window ("Health Reports"): optional since and until dates and the order, then
// "Create Report" fills HEALTH and prints KVRHealth.RPT. Modal; stays open for further reports.
class frmRptHealth : public QDialog {
    Q_OBJECT
public:
    explicit frmRptHealth(Workspace& ws, QWidget* parent = nullptr);
    ~frmRptHealth() override;

private:
    // 1 date descending, 2 ascending. True when the report ran.
    bool HealthReport(int sortOrder);
    health::ReportSelection selection(int sortOrder) const;
    // Refuses a ticked date box holding text that is no date; true when one was refused.
    bool refuseDates();

    QCheckBox* chkSince = nullptr;
    QCheckBox* chkUntil = nullptr;
    DateBox* SSDateSince = nullptr;
    DateBox* SSDateUntil = nullptr;
    QRadioButton* optSort[3] = {};
    QProgressBar* SSPProgress = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRptHealth> m_ui;
};

} // namespace kvr
