#pragma once

#include "core/meets/Events.h"
#include "core/meets/MeetEditor.h"
#include "platform/grid/GridColumn.h"
#include "ui/widgets/RowTableModel.h"

#include <QList>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableView;
class QWidget;

namespace Ui {
class frmEvent;
}

namespace kvr {

class ChildWindow;
class Workspace;

// A meet's events: "Event #", letter, "Gen", "Distance", "Stroke", "Age" and a narrow empty column.
// The heading of the sorted column is yellow.
class EventListModel : public RowTableModel<meets::EventRow> {
public:
    enum Column { MtEv, MtEvX, Sex, Distance, Stroke, Age, Spare, ColumnCount };
    explicit EventListModel(QObject* parent = nullptr) : RowTableModel(columns(false), parent) {}
    // The stroke column is wider for result events.
    static QList<GridColumn> columns(bool forResults);
    void setRows(QList<meets::EventRow> rows) { resetRows(std::move(rows)); }
    void setSortedColumn(int column);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_sorted = 0;
};

// The events window ("Events"): the result events or the entry events of one meet, with filters
// by gender, age group, stroke and distance, header sorts and deletion; it offers to copy entry
// events for results and the default program when the meet has none. It shows the meet it was
// opened for and follows the current meet (the meets list's selection); every command acts on the
// meet it shows. A child window of the main window.
class frmEvent : public QWidget {
    Q_OBJECT
public:
    // forResults as the opener asks; entry events give way to result events when the meet has results.
    frmEvent(Workspace& ws, qint32 meet, bool forResults, QWidget* parent = nullptr);
    ~frmEvent() override;

    bool ForResults = false;

    // The meet the window shows.
    const meets::MeetRecord& meet() const { return m_meet; }
    // Shows the events of another meet (of the kind asked; entry events give way as at opening).
    void showMeet(qint32 meet, bool forResults);

    // The list the event editor steps through: its rows, the selected one, and the list read again.
    int selectedRow() const;
    void selectRow(int row);
    const QList<meets::EventRow>& rows() const { return m_model->rows(); }
    void GetEvents();

signals:
    // "Exit to Main Form": the meets list that opened this window closes too.
    void exitToMainForm();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
    // Runs on each activation: reads the events again, the caption and the offers.
    void Form_Activate();

    QTableView* TDBGEvents = nullptr;
    QRadioButton* SSOType[2] = {};
    QComboBox* cboSex = nullptr;
    QComboBox* cboAgeGroup = nullptr;
    QComboBox* ComboArray[5] = {};
    QWidget* vsEFilter = nullptr;
    QLabel* lblCaption = nullptr;

    void ConfigureEventGrid();
    void typeChanged();
    void copyOffer();
    // Reads the meet the window shows (false when it is gone) and puts its caption up.
    bool loadMeet(qint32 meet);
    // The workspace changed the current meet or the meets.
    void changed(bool meetChanged);
    // Runs a modal window of this one: the meet shown stays while it is open.
    template <class F> void modal(F&& run);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmEvent> m_ui;
    ChildWindow* m_child = nullptr;
    meets::MeetRecord m_meet;
    EventListModel* m_model = nullptr;
    meets::EventSort m_sort;
    QList<meets::AgeGroupItem> m_ageGroups;
    bool m_loading = true;
    int m_modal = 0;
    bool m_changedMeanwhile = false;
    bool m_meetChangedMeanwhile = false;
};

} // namespace kvr
