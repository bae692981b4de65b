#pragma once

#include "core/workouts/editor/SetPermutations.h"
#include "platform/grid/XArray.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QRadioButton;
class QTableView;

namespace Ui {
class frmWorkoutPermutations;
}

namespace kvr {

class Workspace;
class XArrayTableModel;

// The equal-time alternatives of a set: one is chosen, its interval optionally rounded to 5 seconds;
// the rounding choice is kept in the start parameters.
class frmWorkoutPermutations : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutPermutations(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutPermutations() override;

    void setSets(const std::vector<workouts::Permutation>& sets, qint32 dist, int startRow);
    bool Accept() const { return m_accept; }
    int NewReps() const { return m_newReps; }
    qint32 NewInterval() const { return m_newInterval; }

    void done(int result) override;

private:
    int currentRow() const; // 1-based, 0 when none
    void Select();
    void SaveRoundingSetting();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutPermutations> m_ui;
    std::vector<workouts::Permutation> m_sets;
    XArray m_array;
    XArrayTableModel* m_model = nullptr;
    QTableView* TDBGridPerm = nullptr;
    QRadioButton* optRounding[3] = {};
    QStringList m_params;
    bool m_accept = false;
    int m_newReps = 0;
    qint32 m_newInterval = 0;
};

} // namespace kvr
