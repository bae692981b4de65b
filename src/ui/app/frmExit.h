#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QPushButton;
class QRadioButton;

namespace Ui {
class frmExit;
}

namespace kvr {

// The exit dialog of a database with several swimmers: exit the program, switch to another swimmer
// or cancel. The choice is read from Login after the dialog closes.
class frmExit : public QDialog {
    Q_OBJECT
public:
    explicit frmExit(QWidget* parent = nullptr);
    ~frmExit() override;

    // 0 exit the program, 1 choose another swimmer, 2 cancel (also when the window is closed otherwise).
    quint8 Login = 0;

private:
    void cmdSave_Click(int index);

    // Controls
    std::array<QRadioButton*, 2> optExit{};
    std::array<QPushButton*, 2> cmdSave{};

    std::unique_ptr<Ui::frmExit> m_ui;
};

} // namespace kvr
