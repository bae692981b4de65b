#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QRadioButton;

namespace kvr {

class Workspace;

// The defaults with which the planner starts new work: a new workout's start time, rest and course,
// the pace distance, and a new set's repetitions, distance, interval and description.
class frmWorkoutStartParam : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutStartParam(Workspace& ws, QWidget* parent = nullptr);
    void load(); // reads the start parameters (creating the file when missing)
    void save(); // "&OK"

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workspace& m_ws;
    QStringList m_params;
    bool m_loaded = false;
    QLineEdit* txtStartTime = nullptr;
    QLineEdit* txtRestPeriod[2] = {};
    QLineEdit* txtNumReps[2] = {};
    QLineEdit* txtSetDist = nullptr;
    QLineEdit* txtDesc = nullptr;
    QRadioButton* optYards[2] = {};
    QRadioButton* optBaseInterval[2] = {};
};

} // namespace kvr
