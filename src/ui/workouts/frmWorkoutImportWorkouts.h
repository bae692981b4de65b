#pragma once

#include "core/workouts/memorised/WorkoutImport.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/PathLabel.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class frmWorkoutImportWorkouts;
}

namespace kvr {

class Workspace;

// Imports the workouts of a workout export file (.wk3), plain or inside a "*WorkoutExport*.zip",
// as new workouts of the current swimmer.
class frmWorkoutImportWorkouts : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutImportWorkouts(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutImportWorkouts() override;
    bool Daily = true;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lets the user choose the file and reads it; false when there is nothing to import.
    bool OpenWorkoutFile();
    // Reads and checks the file at path; false after the message of the failure.
    bool ImportWorkouts(const QString& path);
    // OK: imports what was read.
    void ok();
    QString GetWorkoutFileFromZip(const QString& archive);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutImportWorkouts> m_ui;
    workouts::Wk3File m_file;
    workouts::ImportOutcome m_outcome;
    QString m_fileName;
    bool m_cancelled = false; // the first file choice was cancelled: the window closes without a word
    DialogStart m_start{this}; // the set-up of the first show, once
    PathLabel* lblClfile = nullptr;
    QLabel* lblInfo[4] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kvr
