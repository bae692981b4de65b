#pragma once

#include "core/workouts/editor/CodeSetups.h"
#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace Ui {
class frmWorkoutSetupEnergyEdit;
}

namespace kvr {

class Workspace;
class XArrayTableModel;

// The nine energy levels: code, name and stress index of each, edited or blanked.
class frmWorkoutSetupEnergy : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutSetupEnergy(Workspace& ws, QWidget* parent = nullptr);

private:
    void SetEnergyLevels();
    void Edit();
    void DeleteOneCode();
    void setCurrentRow(int row);
    int currentRow() const;

    Workspace& m_ws;
    XArray m_array;
    XArrayTableModel* m_model = nullptr;
    QTableView* TDBGridEnergy = nullptr;
};

// One energy level's code, name and stress index.
class frmWorkoutSetupEnergyEdit : public QDialog {
    Q_OBJECT
public:
    frmWorkoutSetupEnergyEdit(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutSetupEnergyEdit() override;
    int EnergyLevel = 0;
    QString EnergyAbbr, EnergyName, EnergyStress;
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutSetupEnergyEdit> m_ui;
};

} // namespace kvr
