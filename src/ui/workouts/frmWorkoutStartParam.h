#pragma once

#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class frmWorkoutStartParam;
}

namespace kvr {

class Workspace;

// The defaults with which the planner starts new work: a new workout's start time, rest and course,
// the pace distance, and a new set's repetitions, distance, interval and description.
class frmWorkoutStartParam : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutStartParam(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutStartParam() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load(); // reads the start parameters (creating the file when missing)
    void save(); // "&OK"

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutStartParam> m_ui;
    QStringList m_params;
    DialogStart m_start{this}; // the set-up of the first show, once
};

} // namespace kvr
