#include "ui/widgets/DialogKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kvr {

namespace {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Gives field Tab in place of Enter.
bool moveOn(QWidget* field) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
    return true;
}

// Enter on a row of a list runs what a double click on it runs.
class EnterOnRow : public QObject {
public:
    EnterOnRow(QAbstractItemView* view, std::function<void()> run) : QObject(view), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The check comes first: a view being destroyed still sends events (its focus going) as a
        // plain widget, and is no longer a view.
        if (!isEnter(event)) return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        // A cell being edited has the keys itself: the view sees only those of its rows.
        if (!view || !view->currentIndex().isValid()) return false;
        m_run();
        return true;
    }

private:
    std::function<void()> m_run;
};

// Enter in a box moves on: the box is given Tab in its place.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* box, QEvent* event) override {
        return isEnter(event) && moveOn(static_cast<QWidget*>(box));
    }
};

// The one-line field of form that has the keyboard, if any (not a grid's cell editor, nor the box of a
// list that drops down).
QWidget* oneLineFieldIn(const QWidget* form) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !form->isAncestorOf(focus)) return nullptr;
    for (const QWidget* p = focus->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return nullptr;
    const bool oneLine = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                         qobject_cast<QComboBox*>(focus) || qobject_cast<QRadioButton*>(focus);
    return oneLine ? focus : nullptr;
}

// Enter that a one-line field of the form let through (the key reaches the form after the field)
// moves on from that field.
class FieldsMoveOn : public QObject {
public:
    explicit FieldsMoveOn(QObject* form) : QObject(form) {}

protected:
    bool eventFilter(QObject* form, QEvent* event) override {
        if (!isEnter(event)) return false;
        QWidget* field = oneLineFieldIn(static_cast<QWidget*>(form));
        return field && moveOn(field);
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

void enterOnRow(QAbstractItemView* view, std::function<void()> run) {
    if (view && run) view->installEventFilter(new EnterOnRow(view, std::move(run)));
}

void enterMovesOnIn(QWidget* form) {
    if (form) form->installEventFilter(new FieldsMoveOn(form));
}

} // namespace kvr
