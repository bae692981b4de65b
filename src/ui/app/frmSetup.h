#pragma once

#include "core/services/Startup.h"

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class frmSetup;
}

namespace kvr {

class Workspace;

// The start-up window: shows the progress of the start-up work (checks of the reports and system
// databases, the last database opened, upgraded and its settings loaded) and, on the very first
// run, greets the user. With OpenPath set it only opens the database at that path. The work is
// Startup's; the window shows it and passes what else it asks on to the main window.
class frmSetup : public QDialog, public StartupWindows {
    Q_OBJECT
public:
    explicit frmSetup(Workspace& workspace, StartupWindows* main = nullptr, QWidget* parent = nullptr);
    ~frmSetup() override;

    // The database the window is shown only to open (empty: the start-up's work).
    QString OpenPath;

    // Shows the window modally and does its work; returns once it has unloaded (on the first run,
    // when the user has pressed cmdDone).
    void Show();

    // Width of the window on the first run, in twips.
    static constexpr int kFirstRunWidthTwips = 5055;

    // What the start-up asks of the windows: status and greeting here, the rest of the main window.
    void showStatus(const QString& text) override;
    void showRecentList(const sessions::RecentDatabaseList& list) override;
    void showGreeting() override;
    void setBusy(bool busy) override;
    void chooseSwimmer() override;
    void openAthleteList() override;
    void openUpdatePage() override;

private:
    // Controls
    QLabel* SSPanel1;
    QFrame* SSFRVII;
    QPushButton* cmdDone;

    Workspace& m_workspace;
    StartupWindows* m_main;
    bool m_firstRun = false;
    std::unique_ptr<Ui::frmSetup> m_ui;
};

} // namespace kvr
