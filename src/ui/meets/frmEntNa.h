#pragma once

#include "core/meets/Entries.h"
#include "platform/grid/GridColumn.h"
#include "ui/widgets/RowTableModel.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QTableView;

namespace Ui {
class frmEntNa;
}

namespace kvr {

class ChildWindow;
class EntryTimeDelegate;
class Workspace;

// The swimmers of the entries window with their ages for the meet.
class EntryAthleteModel : public RowTableModel<meets::SwimmerRow> {
public:
    enum Column { Last, First, Initial, Sex, Birth, Age, Pref, Spare, ColumnCount };
    explicit EntryAthleteModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<meets::SwimmerRow> rows, qint32 current);
    // The program's current swimmer, whose names are marked.
    void setCurrent(qint32 current);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    qint32 m_current = 0;
};

// The eligible events of the selected swimmer: entered, best time, entry time and exhibition mark.
class EntryGridModel : public RowTableModel<meets::EntryGridRow> {
public:
    enum Column { MtEv, MtEvX, Sex, Distance, Stroke, Age, Entered, BestTime, CustomTime, Exhib, Spare, ColumnCount };
    explicit EntryGridModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<meets::EntryGridRow> rows) { resetRows(std::move(rows)); }
    // The same events read again (entries and times changed): the cells change in place, so the
    // current cell and an open editor stay.
    void refreshRows(QList<meets::EntryGridRow> rows);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// "Entries by Name": the swimmers of the database and, for the selected one, the meet's entry
// events they may swim, where entries, entry times and exhibition marks are made. It holds the meet
// it was opened for; a typed time is stored for the swimmer and event of the cell it was typed in.
// A child window of the main window that follows the swimmers and the meets.
class frmEntNa : public QWidget {
    Q_OBJECT
public:
    frmEntNa(Workspace& ws, qint32 meet, QWidget* parent = nullptr);
    ~frmEntNa() override;

signals:
    // "Exit to Main Form": the meets list that opened this window closes too.
    void exitToMainForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* TDBGEntry = nullptr;
    void GetAthletes();
    void GetEntries();
    void selectAthlete(int row);
    // A click on the "Entered" or "Exhib" cell of an event row.
    void clickEntered(int row);
    void clickExhib(int row);
    // Ends an open time edit and stores a time typed but not yet stored; false when it was refused.
    bool commitEdit();
    // The entry grid's current cell moved to `index` (by the mouse, or by an arrow or Tab key).
    void cursorMove(const QModelIndex& index);
    // Closes the meets list (through exitToMainForm) and this window.
    void ExitToMainForm();
    // The time calculator, modeless.
    void showCalculator();
    // Print (SSCTool(5)): the entries report of this window's meet.
    void PrintEntries();

    QTableView* TDBGAthlete = nullptr;
    QLabel* lblCaption = nullptr;

    // A time edit: the swimmer and event of the cell, taken when the edit began, and the text then.
    struct TimeEdit {
        qint32 athlete = 0;
        meets::EventRow event;
        QString before;
        QString text; // the typed text, once the edit ended with a change
    };
    // A time edit began on the cell at index; it ended with the text typed.
    void editStarted(const QModelIndex& index);
    void editEnded(const QString& text);
    // Stores the time typed but not yet stored; false when it was refused.
    bool storePending();
    // Stores a typed time of the swimmer in the event and shows it; false when it was refused.
    bool storeTime(qint32 athlete, meets::EventRow event, const QString& text);
    // The workspace changed the swimmers, the current swimmer or the meets.
    void changed(int what);
    // Refills the grid's cells for the same swimmer (after a change).
    void refresh();
    // Puts the cursor on the row's "Custom Time" cell, editing it when asked.
    void toCustomTime(int row, bool edit);
    // The last key typed in the grid (or its editor) was an arrow or Tab.
    void noteKey(int key);
    // A click into the current cell or a typed character begins an edit of that cell.
    void beginEdit(const QModelIndex& index);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmEntNa> m_ui;
    ChildWindow* m_child = nullptr;
    meets::EntryMeet m_meet;
    EntryAthleteModel* m_athletes = nullptr;
    EntryGridModel* m_entries = nullptr;
    EntryTimeDelegate* m_delegate = nullptr;
    std::optional<TimeEdit> m_edit;    // the time edit open
    std::optional<TimeEdit> m_pending; // a time typed and left, not yet stored
    qint32 mAthlete = 0;
    int mAge = 0;
    QString mSex;
    bool mSkipCursorMove = false;
    bool mTabPressed = false;
    bool mArrowPressed = false;
    bool m_pressOnCurrent = false;
};

} // namespace kvr
