#pragma once

#include "core/workouts/memorised/MemorisedSets.h"
#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class frmWorkoutInsertMemCircuit;
}

namespace kvr {

class Workspace;
class XArrayTableModel;

// The library of memorised circuits: titles added, renamed and deleted, the lines of the current
// title inserted, edited and deleted through the line editor, and one circuit chosen for the
// planner with a number of cycles.
class frmWorkoutInsertMemCircuit : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutInsertMemCircuit(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutInsertMemCircuit() override;

    int CyclesForCircuit = 0; // offered in the cycles box when shown
    bool Accept() const { return m_accept; }
    int CyclesForCircuitNew() const { return m_cyclesNew; }
    // The lines of the circuit chosen (intervals in seconds).
    const std::vector<workouts::MemSet>& CirLines() const { return m_lines; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Titles.
    void SetMemNames();
    void Add();
    void Rename();
    void Delete();
    void Select();
    void SelectMemName(qint64 cirNo);
    // Lines of the current title.
    void SetMemSets();
    void InsertMemLine(const QString& lineType);
    void AddEditMemLine();
    void DeleteMemLine();
    void SelectMemLine(int lineNo);

    int currentTitleRow() const; // array rows, 1 when none
    int currentLineRow() const;
    void setCurrentTitleRow(int row);
    void setCurrentLineRow(int row);

    void titleRowChanged();
    bool runEditor(const QString& lineType, const QString& caption, const workouts::LineValues& v,
                   workouts::LineValues& out);
    template <class Body> bool guarded(const char* name, Body&& body);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutInsertMemCircuit> m_ui;
    std::vector<workouts::MemCircuit> m_titles;
    std::vector<workouts::MemSet> m_lines;
    XArray m_titleArray, m_lineArray;
    XArrayTableModel* m_titleModel = nullptr;
    XArrayTableModel* m_lineModel = nullptr;
    QTableView* TDBGridCirName = nullptr;
    QTableView* TDBGridMem = nullptr;
    QLineEdit* txtCycles = nullptr;
    qint64 m_cirNo = 0;
    bool m_accept = false;
    int m_cyclesNew = 0;
    bool m_loading = false;
    workouts::LineValues m_defaults;
};

} // namespace kvr
