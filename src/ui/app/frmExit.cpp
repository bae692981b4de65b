#include "ui/app/frmExit.h"

#include "ui/widgets/ChildWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

frmExit::frmExit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("Exit KVR"));
    setModal(true);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    const QString captions[2] = {QStringLiteral("Exit KVR-E"), QStringLiteral("Switch User")};
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optExit[i] = new QRadioButton(captions[i], this);
        optExit[i]->setObjectName(QStringLiteral("optExit(%1)").arg(i));
        options->addWidget(optExit[i]);
    }
    optExit[0]->setChecked(true);

    const QString buttons[2] = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdSave[i] = new QPushButton(buttons[i], this);
        cmdSave[i]->setObjectName(QStringLiteral("cmdSave(%1)").arg(i));
        connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
        row->addWidget(cmdSave[i]);
    }
    cmdSave[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addSpacing(8);
    layout->addLayout(row);
}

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
