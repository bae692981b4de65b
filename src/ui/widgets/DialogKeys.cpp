#include "ui/widgets/DialogKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kvr {

namespace {

const char* const kEnterMeans = "kvrEnterMeans";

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

// Gives control the keyboard when its window first shows (a window's show may hand it elsewhere).
class StartsAt : public QObject {
public:
    StartsAt(QWidget* window, QWidget* control) : QObject(window), m_control(control) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        place();
        // Again once the showing is over: a child window's frame hands the keyboard on as it activates.
        QTimer::singleShot(0, m_control, [control = m_control] {
            QWidget* modal = QApplication::activeModalWidget();
            if (control && control->isEnabled() && control->window()->focusWidget() != control &&
                (!modal || modal == control->window()))
                control->setFocus(Qt::OtherFocusReason);
        });
        deleteLater();
        return false;
    }

private:
    void place() {
        if (m_control && m_control->isEnabled()) m_control->setFocus(Qt::OtherFocusReason);
    }
    QPointer<QWidget> m_control;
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

void startsAt(QWidget* control) {
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    // The form itself (a child window's widget, or the dialog) sees its first show.
    QWidget* form = control;
    while (!form->isWindow() && form->parentWidget() && !form->parentWidget()->inherits("QMdiSubWindow"))
        form = form->parentWidget();
    if (!form->isVisible()) form->installEventFilter(new StartsAt(form, control));
}

void enterMeans(QWidget* formOrField, const QString& what) {
    if (formOrField) formOrField->setProperty(kEnterMeans, what);
}

QString enterMeaning(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QString what = w->property(kEnterMeans).toString();
        if (!what.isEmpty() || w->isWindow()) return what;
    }
    return {};
}

} // namespace kvr
