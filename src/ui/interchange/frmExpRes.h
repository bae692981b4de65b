#pragma once

#include "core/interchange/export/ExportRuns.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmExpRes;
}

namespace kvr {

class Workspace;

// Exports results, best times or proof of time (chosen by forBest and forProof before showing) as a
// numbered archive of the PX2 and OV3 files. Shown modally; closes itself when the team or the
// results are missing.
class frmExpRes : public QDialog {
    Q_OBJECT
public:
    explicit frmExpRes(Workspace& ws, QWidget* parent = nullptr);
    ~frmExpRes() override;

    bool forBest = false;
    bool forProof = false;

    // The set-up run when the window is shown: false (after its message) when it must close.
    bool Activate();
    void ExportResults();
    QString lastArchive() const { return m_lastArchive; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void courseChosen();
    void chooseFolder();
    basExp::ResultsExportSettings settings() const;

    Workspace& m_ws;
    std::unique_ptr<Ui::frmExpRes> m_ui;
    QList<qint32> m_meetIds; // per line of cboMeets; 0 for "All Meets"
    bool m_activated = false;
    QString m_lastArchive;
};

} // namespace kvr
