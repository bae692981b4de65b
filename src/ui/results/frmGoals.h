#pragma once

#include "core/results/Goals.h"

#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QWidget>

class QTableView;

namespace kvr {

class Workspace;

// The goal events of the goals window: distance, stroke, the swimmer's goal time and its comment.
class GoalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Distance, Stroke, GoalTime, Comments, ColumnCount };
    explicit GoalsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<results::GoalRow> rows);
    const QList<results::GoalRow>& rows() const { return m_rows; }
    QString cellText(int row, int column) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void goalTyped(int row, const QString& text);

private:
    QList<results::GoalRow> m_rows;
};

// "Goals": the current swimmer's goal time, comment and splits for each individual event of one pool
// course, kept in that course's goals meet; prints the goal report.
class frmGoals : public QWidget {
    Q_OBJECT
public:
    explicit frmGoals(Workspace& ws, QWidget* parent = nullptr);
    ~frmGoals() override;

    // The course ("Y", "S" or "L"); read again at each activation.
    QString CurrCourse = QStringLiteral("Y");

    // Each activation: the goals meet and its events are read again.
    void Form_Activate();
    void GetEvents();
    // A goal typed into the goal cell of a row.
    void typeGoal(int row, const QString& text);
    void ShowGoalComments();
    void ShowSplits(int column);
    void Print();
    void TimeCalc();

    qint32 goalsMeet() const { return m_goalsMeet; }
    const QString& goalsMeetName() const { return m_goalsMeetName; }
    GoalsModel* model() const { return m_model; }
    QTableView* TDBGMtEvents = nullptr;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int currentRow() const;
    Workspace& m_ws;
    GoalsModel* m_model = nullptr;
    qint32 m_goalsMeet = 0;
    QString m_goalsMeetName;
    bool m_activationHooked = false;
};

} // namespace kvr
