#include "ui/athletes/frmMerge.h"

#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmMerge.h"

#include <QAbstractButton>
#include <QPushButton>

namespace kvr {

frmMerge::frmMerge(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmMerge) {
    m_ui->setupUi(this);
    nameArrays(this);
    const QList<QAbstractButton*> buttons = findArray(this, QStringLiteral("cmdMerge"));
    for (int i = 0; i < buttons.size(); ++i) {
        connect(buttons[i], &QAbstractButton::clicked, this, [this, i] {
            m_option = i;
            accept();
        });
    }
    // Enter keeps the user editing: neither merging nor saving happens by a key pressed in passing.
    if (auto* keepEditing = qobject_cast<QPushButton*>(buttons.value(2))) {
        acceptOnEnter(keepEditing);
        startsAt(keepEditing);
    }
}

frmMerge::~frmMerge() = default;

void frmMerge::reject() {
    m_option = 2;
    QDialog::reject();
}

} // namespace kvr
