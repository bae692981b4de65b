#pragma once

#include "core/calendar/Journal.h"
#include "ui/widgets/RowTableModel.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolBar;

namespace Ui {
class frmJourn;
}

namespace kvr {

class DateBox;
class Workspace;

// The journal's rows: date ("MMM dd, yyyy"), subject, comment; the sorted column's heading yellow.
class JournalListModel : public RowTableModel<journal::Entry> {
    Q_OBJECT
public:
    enum Column { Date, Subject, Comment, ColumnCount };
    explicit JournalListModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<journal::Entry> rows) { resetRows(std::move(rows)); }
    void setMarked(int column) { markColumn(column); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// The journal ("Journal"): the database's dated entries; adds, changes and removes them in an edit
// frame below the list. Modal.
class frmJourn : public QDialog {
    Q_OBJECT
public:
    explicit frmJourn(Workspace& ws, QWidget* parent = nullptr);
    ~frmJourn() override;

    const QList<journal::Entry>& rows() const { return m_model->rows(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GetJournalEntries();
    // Tool bar buttons 0 add, 1 change, 2 remove, 5 close.
    void toolAction(int button);
    void HideGrid(bool Show);
    void ClearFields();
    void LoadFields();
    void Save();
    void Cancel();
    void headerClicked(int column);
    void DeleteOneEntry();
    bool editMode() const;

    int selectedRow() const;
    void selectRow(int row);

    QTableView* TDBGJournal = nullptr;
    QGroupBox* SSFJournal = nullptr;
    DateBox* SSDate = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtJournal = nullptr;

    void ConfigureJournalGrid();

    Workspace& m_ws;
    JournalListModel* m_model = nullptr;
    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_listActions;
    journal::JournalSort m_sort;
    bool m_editing = false;
    qint64 m_editKey = 0;
    QSize m_listSize; // the window's size when the list was left for the entry fields
    std::unique_ptr<Ui::frmJourn> m_ui;
};

} // namespace kvr
