#include "ui/widgets/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace kvr {

namespace {

// A key the focused widget and its parents let through reaches its window last: Enter that arrives
// there from a focused push button presses the button, before a dialog would press its default one.
class ButtonEnterKey : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* window = qobject_cast<QWidget*>(receiver);
        if (!window || !window->isWindow()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || button->window() != window || !button->isVisible() || !button->isEnabled()) return false;
        button->click();
        return true;
    }
};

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

// Enter that a field of the dialog let through presses OK the way a click does: the field is left
// first (its checks on leaving run), then OK is pressed.
class AcceptOnEnter : public QObject {
public:
    explicit AcceptOnEnter(QPushButton* ok) : QObject(ok), m_ok(ok) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_ok->isVisible() || !m_ok->isEnabled()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        m_ok->setFocus(Qt::OtherFocusReason);
        if (m_ok->hasFocus()) m_ok->click();
        return true;
    }

private:
    QPushButton* m_ok;
};

} // namespace

void enterMovesOn(QWidget* box) {
    if (box) box->installEventFilter(new EnterMovesOn(box));
}

void installButtonEnterKey() {
    static ButtonEnterKey* filter = nullptr;
    if (filter || !qApp) return;
    filter = new ButtonEnterKey;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void acceptOnEnter(QPushButton* ok) {
    if (!ok || !ok->window()) return;
    ok->setDefault(true);
    ok->window()->installEventFilter(new AcceptOnEnter(ok));
}

} // namespace kvr
