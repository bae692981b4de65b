#include "ui/widgets/KeyHandling.h"

#include "ui/widgets/KeyboardFocus.h"

#include "platform_gui/help/HelpWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

namespace kvr {

namespace {

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// The form a control belongs to: the child window of the main window that holds it, or its window.
QWidget* formOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->widget() == w) return w;
        if (w->isWindow()) return w;
    }
    return nullptr;
}

// The grid whose cell editor is (or holds) widget, if any.
QAbstractItemView* editedGrid(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view->viewport()->isAncestorOf(widget) ? view : nullptr;
    return nullptr;
}

// The default button of form, where it has one that can be pressed.
QPushButton* defaultButton(QWidget* form) {
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isDefault() && usable(button) && formOf(button) == form) return button;
    return nullptr;
}


// Whether a double click on a row of a view does something of its window's own.
struct ViewSignals : QAbstractItemView {
    static bool doubleClickActs(const QAbstractItemView* view) {
        return (view->*(&ViewSignals::isSignalConnected))(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked));
    }
};

class KeyHandler : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: return keyPress(receiver, static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            // Alt+C closes a secondary window even where its own menu bar has an item of that access key.
            if (auto* widget = qobject_cast<QWidget*>(receiver);
                widget && widget == QApplication::focusWidget() &&
                closes(widget->window(), static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::FocusIn:
            // Every grid lets Tab go on to the next control (a combo box's list stays as it is).
            if (auto* grid = qobject_cast<QTableView*>(receiver); grid && grid->window()->windowType() != Qt::Popup)
                tabLeavesGrid(grid);
            return false;
        case QEvent::Show:
            if (auto* box = qobject_cast<QMessageBox*>(receiver)) boxShown(box);
            else if (auto* dialog = qobject_cast<QDialog*>(receiver)) noAutomaticDefault(dialog);
            return false;
        case QEvent::Hide:
            if (auto* box = qobject_cast<QMessageBox*>(receiver)) boxHidden(box);
            return false;
        default: return false;
        }
    }

private:
    // Only the default button a window of ours declares is pressed by Enter in a field: the dialog would
    // otherwise make one of its buttons the default once shown (a helper such as Browse...). Enter on a
    // focused button presses it all the same.
    static void noAutomaticDefault(QDialog* dialog) {
        if (!QByteArray(dialog->metaObject()->className()).startsWith("kvr::")) return;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (!button->isDefault() && button->window() == dialog) button->setAutoDefault(false);
    }

    bool keyPress(QObject* receiver, QKeyEvent* key) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget) return false;
        QWidget* focus = QApplication::focusWidget();
        // The closing and help keys: the window sees them before its controls.
        if (widget == focus || (widget->isWindow() && !focus)) {
            if (closingKey(widget->window(), key)) return true;
        }
        if (auto* bar = qobject_cast<QMenuBar*>(receiver); bar && bar == m_bar) return barKey(bar, key);
        if (auto* option = qobject_cast<QRadioButton*>(receiver)) return radioArrow(option, key);
        if (auto* box = qobject_cast<QLineEdit*>(receiver); box && box == focus) return leaveCellSideways(box, key);
        // Enter and F10 reach the window last, once the focused control and its parents let them through.
        if (!widget->isWindow()) return false;
        if (focus && focus->window() != widget) focus = nullptr;
        if (isEnter(key)) return enter(focus);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) return openMainMenu(widget);
        return false;
    }

    // True when key is Alt+C and closes window (a secondary window without a button of its own for it).
    static bool closes(QWidget* window, const QKeyEvent* key) {
        if (key->key() != Qt::Key_C || key->modifiers() != Qt::AltModifier || !secondary(window) ||
            altCTaken(window))
            return false;
        return qobject_cast<QDialog*>(window) || !window->windowFlags().testFlag(Qt::CustomizeWindowHint) ||
               window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    }
    // A window the shared closing and help keys act on: not a popup, a message box or a main window.
    static bool secondary(QWidget* window) {
        return window->windowType() != Qt::Popup && !qobject_cast<QMainWindow*>(window) &&
               !qobject_cast<QMessageBox*>(window) && !QApplication::activePopupWidget();
    }

    // Alt+C, F1 and Esc of a secondary window (dialogs close on Esc themselves, the main windows and
    // their child windows have their own keys).
    static bool closingKey(QWidget* window, const QKeyEvent* key) {
        const bool plain = key->modifiers() == Qt::NoModifier;
        const bool altC = key->key() == Qt::Key_C && key->modifiers() == Qt::AltModifier;
        if (!altC && !(plain && (key->key() == Qt::Key_F1 || key->key() == Qt::Key_Escape))) return false;
        if (!secondary(window)) return false;
        if (key->key() == Qt::Key_F1 && plain) {
            basErrors::ShowHelpTopic(window);
            return true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            // Esc is the dialog's own.
            if (!altC || altCTaken(dialog)) return false;
            dialog->reject();
            return true;
        }
        // A window without a close box (the wait window) is closed by the program alone.
        if (window->windowFlags().testFlag(Qt::CustomizeWindowHint) && !window->windowFlags().testFlag(Qt::WindowCloseButtonHint))
            return false;
        if ((altC && !altCTaken(window)) || (key->key() == Qt::Key_Escape && plain)) {
            window->close();
            return true;
        }
        return false;
    }

    bool enter(QWidget* focus) {
        if (!focus) return false;
        if ((qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) && usable(focus)) {
            static_cast<QAbstractButton*>(focus)->click();
            return true;
        }
        QWidget* form = formOf(focus);
        QPushButton* ok = form ? defaultButton(form) : nullptr;
        // Enter on a row of a list does what a double click on the row does, where no default button
        // of a window of its own takes it.
        if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && (!ok || !form->isWindow()) &&
                                                                   view->currentIndex().isValid() &&
                                                                   ViewSignals::doubleClickActs(view)) {
            emit view->doubleClicked(view->currentIndex());
            return true;
        }
        if (!ok) return false;
        // A grid of a child window keeps Enter: only windows of their own press their default button from a grid.
        if (qobject_cast<QAbstractItemView*>(focus) && !form->isWindow()) return false;
        // As a click does: the field is left first (its checks on leaving run), then OK is pressed.
        ok->setFocus(Qt::OtherFocusReason);
        if (ok->hasFocus()) {
            // A message the press shows gives the keyboard back to the field, not to the button.
            const QPointer<QWidget> before = std::exchange(m_pressedFrom, QPointer<QWidget>(focus));
            const QPointer<QWidget> from(focus);
            const QPointer<QPushButton> pressed(ok);
            ok->click();
            m_pressedFrom = before;
            // A window that stays open after its press (a list that runs a report) keeps the keyboard
            // where the user was, unless the press put it elsewhere.
            if (pressed && pressed->window()->focusWidget() == pressed && usable(from))
                from->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }

    // Left at the start of a cell editor's text, or Right at its end, moves to the next cell as in the
    // grid itself (the text is committed as leaving the cell does), so the arrows reach every column.
    static bool leaveCellSideways(QLineEdit* box, QKeyEvent* key) {
        const bool left = key->key() == Qt::Key_Left, right = key->key() == Qt::Key_Right;
        if ((!left && !right) || key->modifiers() != Qt::NoModifier || box->hasSelectedText()) return false;
        if ((left && box->cursorPosition() > 0) || (right && box->cursorPosition() < box->text().size())) return false;
        QAbstractItemView* grid = editedGrid(box);
        if (!grid) return false;
        QKeyEvent move(QEvent::KeyPress, key->key(), Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
        return true;
    }

    // The main window's menus from any window inside it: F10 opens the first one, and the keyboard
    // stays on the menu bar while the arrows walk along it (also over its items without a menu).
    bool openMainMenu(QWidget* window) {
        auto* main = qobject_cast<QMainWindow*>(window);
        QMenuBar* bar = main ? main->menuBar() : nullptr;
        const QList<QAction*> items = bar && bar->isVisible() ? barItems(bar) : QList<QAction*>();
        if (items.isEmpty()) return false;
        if (QWidget* focus = QApplication::focusWidget(); focus != bar) m_barReturn = focus;
        m_bar = bar;
        // A command chosen from a menu ends the walk; the keyboard goes back unless the command took it.
        if (!bar->property("kvrMenuKeys").toBool()) {
            bar->setProperty("kvrMenuKeys", true);
            connect(bar, &QMenuBar::triggered, this, [this, bar] {
                if (m_bar == bar) leaveBar(bar);
            });
        }
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(items.first());
        return true;
    }
    static QList<QAction*> barItems(QMenuBar* bar) {
        QList<QAction*> items;
        for (QAction* action : bar->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) items << action;
        return items;
    }
    // A key on the menu bar while no menu of it is open.
    bool barKey(QMenuBar* bar, QKeyEvent* key) {
        if (QApplication::activePopupWidget() || key->modifiers() != Qt::NoModifier) return false;
        const QList<QAction*> items = barItems(bar);
        const qsizetype at = items.indexOf(bar->activeAction());
        if (at < 0) return false;
        QAction* item = items[at];
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const qsizetype next = (at + (key->key() == Qt::Key_Left ? items.size() - 1 : 1)) % items.size();
            bar->setActiveAction(nullptr);
            bar->setActiveAction(items[next]);
            return true;
        }
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (item->menu()) {
                bar->setActiveAction(nullptr);
                bar->setActiveAction(item);
            } else {
                leaveBar(bar);
                item->trigger();
            }
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F10:
            leaveBar(bar);
            return true;
        default: return false;
        }
    }
    void leaveBar(QMenuBar* bar) {
        bar->setActiveAction(nullptr);
        m_bar = nullptr;
        // Only while the keyboard is still on the bar: a command may have given it to its window.
        if (bar->hasFocus()) {
            if (usable(m_barReturn)) m_barReturn->setFocus(Qt::MenuBarFocusReason);
            else bar->clearFocus();
        }
        m_barReturn = nullptr;
    }

    // The arrows move to the next option of the group and choose it, where the style alone would
    // only move the keyboard when no option was chosen yet.
    bool radioArrow(QRadioButton* option, QKeyEvent* key) {
        const int k = key->key();
        if (m_resending || key->modifiers() != Qt::NoModifier ||
            (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Left && k != Qt::Key_Right) || !option->autoExclusive())
            return false;
        m_resending = true;
        QKeyEvent again(key->type(), k, key->modifiers(), key->text(), key->isAutoRepeat());
        QCoreApplication::sendEvent(option, &again);
        m_resending = false;
        auto* next = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        if (next && next != option && next->parentWidget() == option->parentWidget() && !next->isChecked() &&
            next->autoExclusive() && usable(next))
            next->click();
        key->setAccepted(again.isAccepted());
        return true;
    }

    // The control the user was in when a message box showed has the keyboard again when it closes
    // (a cell editor that went meanwhile leaves it to its grid).
    void boxShown(QMessageBox* box) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || box->isAncestorOf(focus)) return;
        if (usable(m_pressedFrom) && focus->window() == m_pressedFrom->window()) focus = m_pressedFrom;
        m_before.insert(box, {focus, editedGrid(focus)});
    }
    void boxHidden(QMessageBox* box) {
        const auto it = m_before.find(box);
        if (it == m_before.end()) return;
        const Before before = it.value();
        m_before.erase(it);
        QWidget* back = usable(before.control) ? before.control.data() : before.grid.data();
        if (!usable(back)) return;
        back->setFocus(Qt::OtherFocusReason);
        // A cell editor the grid closes once the message is answered (the message refused what the
        // editor was committing) leaves the keyboard to its grid, not to the window's first control.
        if (back == before.control && before.grid) new EditorClosing(back, before.grid);
    }

    // Watches a cell editor until the event loop runs again: when it hides, its grid takes the keyboard.
    class EditorClosing : public QObject {
    public:
        EditorClosing(QWidget* editor, QWidget* grid) : QObject(editor), m_grid(grid) {
            editor->installEventFilter(this);
            QTimer::singleShot(0, this, [this] { deleteLater(); });
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide && usable(m_grid)) m_grid->setFocus(Qt::OtherFocusReason);
            return false;
        }

    private:
        QPointer<QWidget> m_grid;
    };

    struct Before {
        QPointer<QWidget> control;
        QPointer<QWidget> grid;
    };
    QHash<QMessageBox*, Before> m_before;
    QPointer<QWidget> m_pressedFrom; // the field whose Enter is pressing its window's default button
    QPointer<QMenuBar> m_bar;
    QPointer<QWidget> m_barReturn;
    bool m_resending = false;
};

} // namespace

void installKeyHandling() {
    static KeyHandler* handler = nullptr;
    if (handler || !qApp) return;
    handler = new KeyHandler;
    handler->setParent(qApp);
    qApp->installEventFilter(handler);
    frameKeyboardFocus();
}

bool altCTaken(const QWidget* window) {
    const QKeySequence altC(Qt::ALT | Qt::Key_C);
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->shortcut() == altC && button->isEnabled() && button->isVisibleTo(window)) return true;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* item : bar->actions())
            if (item->isVisible() && item->shortcut().isEmpty() && QKeySequence::mnemonic(item->text()) == altC)
                return true;
    return false;
}

} // namespace kvr
