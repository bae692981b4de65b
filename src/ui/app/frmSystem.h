#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QLineEdit>
#include <memory>

namespace Ui {
class frmSystem;
}

namespace kvr {

class Workspace;

// "System Preferences": the gender designations, relay lead-off ranking, reminder days and meet
// age-up rule of the open database. Modal; OK saves (ranking every result again when the lead-off
// choice changed), Cancel writes nothing. Open it only while a database is open.
class frmSystem : public QDialog {
    Q_OBJECT
public:
    explicit frmSystem(Workspace& ws, QWidget* parent = nullptr);
    ~frmSystem() override;

private:
    // Fills the controls from the OPTIONS row; false when the user left at an error.
    bool LoadFields();
    // Checks and writes the controls; true when written.
    bool SaveOptions();

    void SSComSave_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

    QLineEdit* txtFamilyName = nullptr;

private:
    void closeQuietly();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmSystem> m_ui;
    OptionArray m_SSOSex;
    OptionArray m_SSODate;
    ButtonArray m_SSComSave;
    bool m_loaded = false;
    bool m_leadOffChanged = false;
};

} // namespace kvr
