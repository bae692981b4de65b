#pragma once

#include "core/workouts/editor/WorkoutLineEdits.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class frmWorkoutLineAddEdit;
}

namespace kvr {

class Workspace;

// The line editor: one workout line typed or changed, a set (repetitions, distance, interval,
// description, energy level, type of work, stroke, and the circuit's repetitions on a circuit's
// first line) or a note. It never touches the database: the caller stores what it returns.
class frmWorkoutLineAddEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutLineAddEdit(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutLineAddEdit() override;

    // Inputs.
    QString LineType = QStringLiteral("S"); // "S" single set, "C" circuit line, "N" note
    QString FromWhere = QStringLiteral("W"); // "W" workout, "S" memorised set, "C" memorised circuit
    QString CaptionText;
    int CirLine = 0;
    workouts::LineValues values; // Reps, CirReps, Dist, Interval, Desc, EnergyNo, WorkAbbr, StrokeAbbr

    // Outputs: Accept and, when it is true, the values above as typed.
    bool Accept() const { return m_accept; }

    // Shows the inputs in the fields (done when shown).
    // "&OK": checks the fields; the dialog stays open after a refusal.

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate();
    void save();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutLineAddEdit> m_ui;
    QLineEdit* txtSet[5] = {};
    QLabel* lblSet[2] = {};
    QComboBox* cboSetDesc = nullptr;
    QComboBox* cboWkCombo[3] = {};
    bool m_accept = false;
};

// Hands the editor one line's values (the dialog is not shown).
void LoadLineEditor(frmWorkoutLineAddEdit& editor, const QString& lineType, const QString& desc, qint32 reps,
                    qint32 dist, qint32 interval, int cirLine, int cirReps, int energyNo, const QString& workAbbr,
                    const QString& strokeAbbr, const QString& fromWhere);

} // namespace kvr
