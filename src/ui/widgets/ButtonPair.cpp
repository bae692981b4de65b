#include "ui/widgets/ButtonPair.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kvr {

ButtonPair makeButtonPair(QWidget* parent, const QString& okName, const QString& okCaption,
                          const QString& cancelName, const QString& cancelCaption) {
    ButtonPair b;
    b.ok = new QPushButton(okCaption, parent);
    b.ok->setObjectName(okName);
    b.cancel = new QPushButton(cancelCaption, parent);
    b.cancel->setObjectName(cancelName);
    b.ok->setAutoDefault(false);
    b.cancel->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(const ButtonPair& buttons, bool centred) {
    auto* row = new QHBoxLayout;
    if (centred) row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    if (centred) row->addStretch();
    return row;
}

} // namespace kvr
