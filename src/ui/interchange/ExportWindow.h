#pragma once

#include "core/interchange/export/ExportChoices.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kvr {

class Workspace;

// What the export windows share: the set-up run once when first shown (the window closes when it
// fails), the team labels and starting folder, the folder button, and the progress bar of a run.
class ExportWindow : public QDialog {
    Q_OBJECT
protected:
    ExportWindow(Workspace& ws, QWidget* parent);

    // Takes the controls both forms hold under the same names; OK runs the export, Cancel closes.
    template <class Form> void bindForm(Form& ui, const std::function<void()>& run) {
        bindControls({ui.lblCode, ui.lblName, ui.lblLSC, ui.Dir1, ui.cmdBrowse, ui.OKButton, ui.CancelButton, ui.SSPExp},
                     run);
    }
    // Shows the team and the starting folder; false (after the messages) when the team is missing
    // or the database has nothing of the kind to export.
    bool startExport(basExp::ExportKind kind);
    // The folder typed or chosen for the archive.
    QString exportFolder() const;
    // Runs an export, its progress bar shown while rows are written.
    basExp::ExportOutcome runExport(
        const std::function<basExp::ExportOutcome(std::function<void(int percent)> progress)>& run);

    void showEvent(QShowEvent* event) override;

    Workspace& m_ws;

private:
    // The set-up run when the window is shown: false (after its message) when it must close.
    virtual bool Activate() = 0;

    struct Controls {
        QLabel* lblCode = nullptr;
        QLabel* lblName = nullptr;
        QLabel* lblLSC = nullptr;
        QLineEdit* Dir1 = nullptr;
        QPushButton* cmdBrowse = nullptr;
        QPushButton* OKButton = nullptr;
        QPushButton* CancelButton = nullptr;
        QProgressBar* SSPExp = nullptr;
    };
    void bindControls(const Controls& controls, const std::function<void()>& run);
    void chooseFolder();

    Controls m_controls;
    DialogStart m_start{this}; // the set-up of the first show, once
};

} // namespace kvr
