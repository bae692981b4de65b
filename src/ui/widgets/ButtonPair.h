#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kvr {

// The accept and cancel buttons at the foot of a dialog.
struct ButtonPair {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Makes the two buttons on parent with the given object names and captions. Enter in a box
// does not press them (not auto-default): the boxes move on or act on it themselves.
ButtonPair makeButtonPair(QWidget* parent, const QString& okName, const QString& okCaption,
                          const QString& cancelName, const QString& cancelCaption);

} // namespace kvr
