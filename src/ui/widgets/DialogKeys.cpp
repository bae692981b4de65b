#include "ui/widgets/DialogKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace kvr {

namespace {

// Enter in a box moves on: the box is given Tab in its place.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* box, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &tab);
        return true;
    }
};

} // namespace

void enterMovesOn(QWidget* box) {
    if (box) box->installEventFilter(new EnterMovesOn(box));
}

void acceptOnEnter(QPushButton* ok) {
    if (!ok || !ok->window()) return;
    // The program's key handling presses it.
    ok->setDefault(true);
}

} // namespace kvr
