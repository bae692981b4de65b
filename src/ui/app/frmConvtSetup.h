#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmConvtSetup;
}

namespace kvr {

class Workspace;

// "Course Conversion Setup": edits the course conversion factors of the open database and the
// results list's conversion preference. Its object name is "frmConvt", the name its help page goes by.
class frmConvtSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmConvtSetup(Workspace& ws, QWidget* parent = nullptr);
    ~frmConvtSetup() override;

private:
    // Enables or disables the five turn fields (txtConvert 1 to 5).
    void EnableTurnFactors(bool on);
    void cmdSave_Click(int index);
    void txtConvert_Change(int index);

    // Controls
    std::array<QLineEdit*, 9> txtConvert{};
    std::array<QRadioButton*, 2> SSOY2L{};
    std::array<QPushButton*, 2> cmdSave{};

    void Form_Load();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmConvtSetup> m_ui;
    OptionArray m_y2l;
    ButtonArray m_buttons;
};

} // namespace kvr
