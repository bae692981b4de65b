#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace kvr {

// The exit dialog of a database with several swimmers: exit the program, switch to another swimmer
// or cancel. The choice is read from Login after the dialog closes.
class frmExit : public QDialog {
    Q_OBJECT
public:
    explicit frmExit(QWidget* parent = nullptr);

    // 0 exit the program, 1 choose another swimmer, 2 cancel. The close box leaves it as it was.
    quint8 Login = 0;

    // Controls
    std::array<QRadioButton*, 2> optExit{};
    std::array<QPushButton*, 2> cmdSave{};

public slots:
    void cmdSave_Click(int index);
};

} // namespace kvr
