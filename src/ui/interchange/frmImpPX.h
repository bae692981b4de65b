#pragma once

#include "core/app/ProgressPacer.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "core/interchange/import/SdifImport.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace Ui {
class frmImpPX;
}

namespace kvr {

class Workspace;

// Where a results file enters the program: the user picks a file (or a ZIP archive holding one),
// the window reads and certifies it, shows its producer, type, meet and counts, and on "OK"
// imports it into the open database or prints its file report. The passes of the import core
// write the window's counts, status and progress through the ImportWindow interface.
class frmImpPX : public QDialog, public import::ImportWindow {
    Q_OBJECT
public:
    explicit frmImpPX(Workspace& ws, QWidget* parent = nullptr);
    ~frmImpPX() override;

    // Set before the window is shown: file-report mode, and the online service's text files.
    bool forReports = false;
    bool forRVO = false;

    // ImportWindow
    void setProgressVisible(bool visible) override;
    void setFloodPercent(int percent) override;
    void setStatusText(const QString& text) override;
    void setInfo(int index, const QString& text) override;
    void setRecsCaption(int index, const QString& text) override;
    void showCheckedCount(int index, int count) override;
    void showImportedCount(int index, int count) override;
    void setRankVisible(bool visible) override;
    void setCancelEnabled(bool enabled) override;
    void setCancelCaption(const QString& caption) override;
    bool letEventsThrough() override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The file chosen inside the archive at archivePath, or "" (the reason has been shown).
    QString GetPXFileFromZIP(const QString& archivePath);
    // Removes the files unzipped from an archive into the work folder: the file is read into lines
    // before anything is stored, so they are not needed once the run is over or the window closes.
    void removeWorkFiles();
    // Asks for the file, reads and certifies it; true when a file was chosen, read and accepted.
    bool OpenPXFile();
    // The steps of the first display: the file choice and, in import mode, the swimmer check of
    // an OV3 file. False when the window is to close (it has said why).
    bool Activate();
    // cmdImp(0) "OK" runs the import or the report; cmdImp(1) "Cancel" stops a pass or closes.
    void cmdImp_Click(int index);

    QLabel* label(const QString& name, int index) const;
    QPushButton* cmdImp(int index) const;
    // Reads the chosen file into m_lines and tests its first line; false when refused (said why).
    bool ReadImportFile();
    import::ImportOptions options() const;
    void setCountsVisible(const QString& name, bool visible);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmImpPX> m_ui;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;
    import::ImportState m_state;
    QStringList m_lines;
    QString m_path;
    QString m_ext;
    QStringList m_workFiles; // unzipped into the work folder by this window
    // The count and text labels of each row, looked up once: a pass writes them at every record.
    std::array<QLabel*, 5> m_lblChecked{}, m_lblImported{}, m_lblInfo{}, m_lblRecs{};
    // Paces the passes that let events through.
    ProgressPacer m_eventPacer;
    int m_eventsAtStart = 0; // records left at the start of a stage that let events through
    bool m_activated = false;
    bool m_stop = false;
};

} // namespace kvr
