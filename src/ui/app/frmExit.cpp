#include "ui/app/frmExit.h"

#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui_frmExit.h"

#include <QPushButton>
#include <QRadioButton>

namespace kvr {

frmExit::frmExit(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmExit) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    optExit = {m_ui->optExit__0, m_ui->optExit__1};
    cmdSave = {m_ui->cmdSave__0, m_ui->cmdSave__1};
    for (int i = 0; i < 2; ++i)
        connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
    // Closed by Esc, Alt+C or its close box, the window cancels as its Cancel does: the program stays.
    connect(this, &QDialog::rejected, this, [this] { Login = 2; });
}

frmExit::~frmExit() = default;

void frmExit::cmdSave_Click(int index) {
    if (index == 1) {
        Login = 2;
    } else {
        Login = 0;
        if (optExit[1]->isChecked()) Login = 1;
    }
    accept();
}

} // namespace kvr
