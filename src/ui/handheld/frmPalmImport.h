#pragma once

#include "core/handheld/HandheldImport.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmPalmImport;
}

namespace kvr {

class Workspace;
class PalmResultsModel;

// Brings the swims timed on the handheld back as results: finds and reads the handheld's backup
// files, lists the timed swims with an import mark each, and saves the marked ones with their
// splits. Modal; every import gets a fresh window. Closing after an import brings ranks up to date.
class frmPalmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmPalmImport(Workspace& ws, QWidget* parent = nullptr);
    ~frmPalmImport() override;

    // The backup folder in use (with its closing separator).
    QString PalmBackupPath;
    // Where the search looks for the handheld user folders when no folder is saved: ~/Palm.
    static QString DefaultPalmRoot();

protected:
    void done(int result) override;

private:
    // The start-up sequence; false when the window must close.
    bool Activate();
    // Saves the marked rows (Import).
    void OKButton_Click();
    // Close: re-ranks after an import, then closes.
    void CancelButton_Click();
    void cmdDirectory_Click();
    const QList<handheld::PalmRow>& rows() const;
    bool CreateImportMDB();
    void ConfigurePalmGrid();
    void RankImportedRecords();
    void status(const QString& text);
    void sortBy(int column);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmPalmImport> m_ui;
    std::unique_ptr<PalmResultsModel> m_model;
    QString m_work;
    std::optional<handheld::MeetInfo> m_meet;
    bool m_imported = false;
    bool m_activated = false;
};

} // namespace kvr
