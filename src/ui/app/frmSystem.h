#pragma once

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kvr {

// "System Preferences": the gender designations, relay lead-off ranking, reminder days and meet
// age-up rule of the open database. Modal; OK saves (ranking every result again when the lead-off
// choice changed), Cancel writes nothing. Open it only while a database is open.
class frmSystem : public QDialog {
    Q_OBJECT
public:
    explicit frmSystem(QWidget* parent = nullptr);

    // Fills the controls from the OPTIONS row; false when the user left at an error.
    bool LoadFields();
    // Checks and writes the controls; true when written.
    bool SaveOptions();

    void SSComSave_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeQuietly();

    std::array<QRadioButton*, 3> m_SSOSex{};
    std::array<QRadioButton*, 4> m_SSODate{};
    QButtonGroup* m_sexGroup = nullptr;
    QButtonGroup* m_dateGroup = nullptr;
    QCheckBox* m_chkLeadOff = nullptr;
    QLineEdit* m_txtBackup = nullptr;
    QLineEdit* m_txtUpdate = nullptr;
    QLineEdit* m_SSDMeetAgeup = nullptr;
    QLabel* m_pnlAuto = nullptr;
    std::array<QPushButton*, 2> m_SSComSave{};
    QProgressBar* m_SSPProgress = nullptr;

    bool m_loaded = false;
    bool m_leadOffChanged = false;
};

} // namespace kvr
