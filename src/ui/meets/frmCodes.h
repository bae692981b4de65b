#pragma once

#include "core/meets/MeetTypes.h"
#include "ui/widgets/RowTableModel.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;

namespace Ui {
class frmCodes;
class frmCodMt;
}

namespace kvr {

class Workspace;

// The meet-type codes: "Code" and "Description", the sort column's heading yellow.
class CodeListModel : public RowTableModel<meets::CodeRow> {
    Q_OBJECT
public:
    enum Column { Abbr, Desc, ColumnCount };
    explicit CodeListModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) { m_marked = Abbr; }
    static QList<GridColumn> columns();
    void setRows(QList<meets::CodeRow> rows) { resetRows(std::move(rows)); }
    void setSortedColumn(int column) { markColumn(column); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// The list of meet types ("Meet Types"): adds and edits codes in the editor, deletes a code (which
// is cleared from the meets and favourite filters). Modal.
class frmCodes : public QDialog {
    Q_OBJECT
public:
    explicit frmCodes(Workspace& ws, QWidget* parent = nullptr);
    ~frmCodes() override;

private:
    void GetCodes();
    void headerClicked(int column);
    void Add();
    void Edit();
    void DeleteOneCode();

    int selectedRow() const;
    void selectRow(int row);
    const QList<meets::CodeRow>& rows() const { return m_model->rows(); }

    QLabel* lblInfo = nullptr;
    QTableView* TDBGCodes = nullptr;

    void ConfigureCodeGrid();
    void positionOn(const QString& code);

    Workspace& m_ws;
    CodeListModel* m_model = nullptr;
    QString m_sortOrder = QStringLiteral("TYPE,ABBR");
    std::unique_ptr<Ui::frmCodes> m_ui;
};

// The meet-type editor ("Meet Type  Maintenance"): a code of at most three characters and its
// description. Modal; OK saves through the core, Cancel, Esc and Alt+C close.
class frmCodMt : public QDialog {
    Q_OBJECT
public:
    explicit frmCodMt(Workspace& ws, QWidget* parent = nullptr);
    ~frmCodMt() override;

    bool ForEdit = false;
    // Fills the boxes from the row being edited.
    void LoadFields(const meets::CodeRow& row);
    // The code as saved (trimmed).
    QString savedCode() const;

private:
    bool SaveCode();

    QLineEdit* txtCode = nullptr;
    QLineEdit* txtDesc = nullptr;
    Workspace& m_ws;
    QString m_loadedCode;
    std::unique_ptr<Ui::frmCodMt> m_ui;
};

} // namespace kvr
