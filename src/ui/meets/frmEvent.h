#pragma once

#include "core/meets/Events.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableView;
class QWidget;

namespace kvr {

class Workspace;

// A meet's events: "Event #", letter, "Gen", "Distance", "Stroke", "Age" and a narrow empty column.
class EventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MtEv, MtEvX, Sex, Distance, Stroke, Age, Spare, ColumnCount };
    explicit EventListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The stroke column is wider for result events.
    static QList<GridColumn> columns(bool forResults);
    void setRows(QList<meets::EventRow> rows);
    const QList<meets::EventRow>& rows() const { return m_rows; }
    void setSortedColumn(int column);
    int sortedColumn() const { return m_sorted; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<meets::EventRow> m_rows;
    int m_sorted = 0;
};

// The events window ("Events"): the result events or the entry events of the current meet, with
// filters by gender, age group, stroke and distance, header sorts and deletion; it offers to copy
// entry events for results and the default program when the meet has none.
class frmEvent : public QWidget {
    Q_OBJECT
public:
    // forResults as the opener asks; entry events give way to result events when the meet has results.
    frmEvent(Workspace& ws, bool forResults, QWidget* parent = nullptr);
    ~frmEvent() override;

    bool ForResults = false;

    void GetEvents();
    void LoadAgeGroups();
    void headerClicked(int column);
    void DeleteOneEvent();
    // Adds events, or changes the selected one, in the event editor.
    void Add();
    void Edit();
    // Copies another meet's events into this meet in the copy window.
    void CopyEvents();
    // Closes the meets list (through exitToMainForm) and this window.
    void ExitToMainForm();
    // Runs on each activation: reads the current meet, the caption and the offers.
    void Form_Activate();

    int selectedRow() const;
    void selectRow(int row);
    const QList<meets::EventRow>& rows() const { return m_model->rows(); }
    EventListModel* model() const { return m_model; }
    const meets::EventSort& sort() const { return m_sort; }

    QTableView* TDBGEvents = nullptr;
    QRadioButton* SSOType[2] = {};
    QComboBox* cboSex = nullptr;
    QComboBox* cboAgeGroup = nullptr;
    QComboBox* ComboArray[5] = {};
    QWidget* vsEFilter = nullptr;
    QLabel* lblCaption = nullptr;

signals:
    void closed();
    // "Exit to Main Form": the meets list that opened this window closes too.
    void exitToMainForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConfigureEventGrid();
    void typeChanged();
    void copyOffer();

    Workspace& m_ws;
    EventListModel* m_model = nullptr;
    meets::EventSort m_sort;
    QList<meets::AgeGroupItem> m_ageGroups;
    bool m_loading = true;
    bool m_activationHooked = false;
};

} // namespace kvr
