#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kvr {

// The start-up window: at the program's start it checks the reports and system databases, takes the
// last database, opens it, upgrades it and loads its settings, or on the very first run creates the
// data folder and greets the user. With FromOpen set it only opens the database named by gDBPath.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);

    // True when the window is shown only to open the database already named in gDBPath.
    bool FromOpen = false;

    // Shows the window modally and does its work; returns once it has unloaded (on the first run,
    // when the user has pressed cmdDone).
    void Show();

    // The reports database check, then the system database check, each failure with its message.
    void CheckAllTables();

    // True when the last Show was the first run of the program (the greeting was shown).
    bool wasFirstRun() const { return m_firstRun; }

    // Width of the window on the first run, in twips.
    static constexpr int kFirstRunWidthTwips = 5055;

    // Controls
    QLabel* SSPanel1;
    QFrame* SSFRVII;
    QPushButton* cmdDone;

private:
    void Form_Activate();
    void firstRun();
    void openDatabase();
    void setStatus(const QString& text);

    bool m_firstRun = false;
};

} // namespace kvr
