/*
 * Builds two push buttons owned by the given parent, leaving their layout and signal connections
 * to the caller.
 */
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
    // Qt makes buttons inside a QDialog auto-default unless told otherwise.
    b.ok->setAutoDefault(false);
    b.cancel->setAutoDefault(false);
    return b;
}

} // namespace kvr
