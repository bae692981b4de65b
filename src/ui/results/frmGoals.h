#pragma once

#include "core/meets/Goals.h"
#include "core/results/ShownSwimmer.h"

#include "ui/widgets/RowTableModel.h"

#include <QWidget>
#include <memory>

class QTableView;

namespace Ui {
class frmGoals;
}

namespace kvr {

class ChildWindow;
class Workspace;

// What the goals grid shows: one swimmer's goals in one course's goals meet.
struct GoalsTarget {
    qint32 goalsMeet = 0;
    QString course;
    results::ShownSwimmer swimmer;
    bool operator==(const GoalsTarget&) const = default;
};

// A goal typed into a goal cell, with the swimmer, course and event it was typed for.
struct GoalEdit {
    GoalsTarget target;
    meets::EventRow event;
    QString text;
};

// The goal events of the goals window: distance, stroke, the swimmer's goal time and its comment.
class GoalsModel : public RowTableModel<meets::GoalRow> {
    Q_OBJECT
public:
    enum Column { Distance, Stroke, GoalTime, Comments, ColumnCount };
    explicit GoalsModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    // The rows of a target. The same target with the same events is refreshed in place, so that a cell
    // being edited stays open; anything else fills the grid anew.
    void setRows(const GoalsTarget& target, QList<meets::GoalRow> rows);
    void clear();
    const GoalsTarget& target() const { return m_target; }
    // The row of an event of the goals meet, -1 when not listed.
    int rowOf(qint32 mtEvent) const;
    QString cellText(int row, int column) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A changed goal cell, with the target the grid showed while it was edited.
    void goalTyped(const GoalEdit& edit);

private:
    GoalsTarget m_target;
};

// "Goals": a swimmer's goal time, comment and splits for each individual event of one pool course,
// kept in that course's goals meet; prints the goal report. The window shows the current swimmer and
// follows a change of swimmer or database; a typed goal is stored for the swimmer and course it was
// typed for.
class frmGoals : public QWidget {
    Q_OBJECT
public:
    explicit frmGoals(Workspace& ws, QWidget* parent = nullptr);
    ~frmGoals() override;

    // The course the Goals menu asks for ("Y", "S" or "L"): a shown window shows it at once, a new
    // one at its first activation.
    void setCourse(const QString& course);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Each activation: the goals meet of the course asked for and its events are read again.
    void Form_Activate();
    void GetEvents();
    void ShowGoalComments();
    void ShowSplits(int column);
    void Print();
    void TimeCalc();

    // Stores a typed goal that is still open or waiting; false when one was refused (and said so).
    bool commitPending();

    void followed(int what);
    GoalsTarget target() const;
    // Stores the goals typed so far, in the order typed; false when one was refused.
    bool flushPending();
    int currentRow() const;

    Workspace& m_ws;
    QString CurrCourse = QStringLiteral("Y"); // the course asked for
    QTableView* TDBGMtEvents = nullptr;
    ChildWindow* m_child = nullptr;
    GoalsModel* m_model = nullptr;
    results::ShownSwimmer m_swimmer;
    QString m_course;
    qint32 m_goalsMeet = 0;
    QString m_goalsMeetName;
    QList<GoalEdit> m_pending;
    std::unique_ptr<Ui::frmGoals> m_ui;
};

} // namespace kvr
