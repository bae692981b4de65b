#pragma once

#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "support/WindowTest.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QToolButton>

namespace kvrtest {

// Where a window's keys start and what Enter does in its fields, as every window must have them.
struct FormKeys {
    static bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
    // A control the user types into or chooses from: a field, a list or a grid (a calendar's month
    // is a grid of days).
    static bool isField(const QWidget* w) {
        if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->parentWidget() != nullptr;
        return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
               qobject_cast<const QPlainTextEdit*>(w) || w->inherits("kvr::DateBox") ||
               w->inherits("kvr::MonthView");
    }
    // A one-line field of window, where Enter presses its default button, or moves on where it has none
    // (a box inside a spin box, a combo box, a date box or a grid's cell is its control's).
    static bool isOneLineField(const QWidget* w, const QWidget* window) {
        if (!usable(w) || !(w->focusPolicy() & Qt::TabFocus) || w->window() != window->window()) return false;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
                qobject_cast<const QComboBox*>(p) || p->inherits("kvr::DateBox"))
                return false;
        return (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                qobject_cast<const QComboBox*>(w) || qobject_cast<const QRadioButton*>(w));
    }
    static QList<QWidget*> oneLineFields(const QWidget* window) {
        QList<QWidget*> out;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (isOneLineField(w, window)) out << w;
        return out;
    }
    // The form window is part of: the child window itself or the dialog.
    static QPushButton* defaultButton(const QWidget* window) {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isDefault() && usable(b) && b->window() == window->window()) return b;
        return nullptr;
    }
    static QString nameOf(const QWidget* w) {
        if (!w) return QStringLiteral("nothing");
        if (!w->objectName().isEmpty()) return w->objectName();
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) return QStringLiteral("\"%1\"").arg(b->text());
        return QString::fromLatin1(w->metaObject()->className());
    }
    static bool deletes(const QWidget* w) {
        const auto* b = qobject_cast<const QAbstractButton*>(w);
        if (!b) return false;
        for (const QString& text : {b->text(), b->toolTip()})
            if (text.contains(QLatin1String("Delete"), Qt::CaseInsensitive) ||
                text.contains(QLatin1String("Remove"), Qt::CaseInsensitive))
                return true;
        return false;
    }
    // What is wrong with where the keyboard starts in window (start: the control that has it).
    static QStringList startProblems(const QWidget* window, const QWidget* start) {
        if (!start || !window->isAncestorOf(start))
            return {QStringLiteral("the keyboard does not start in the window")};
        const QString at = QStringLiteral(" (%1, %2)").arg(nameOf(start), start->metaObject()->className());
        if (qobject_cast<const QToolBar*>(start->parentWidget()) || qobject_cast<const QToolButton*>(start))
            return {QStringLiteral("the keyboard starts on a tool button") + at};
        if (deletes(start)) return {QStringLiteral("the keyboard starts on a command that deletes") + at};
        // A choice the arrows change, while a list or grid shows a current row: the first Down changes
        // the choice, not the row that looks current.
        if (qobject_cast<const QComboBox*>(start))
            for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
                if (usable(v) && v->window() == window->window() && v->currentIndex().isValid())
                    return {QStringLiteral("the keyboard starts on a choice while %1 shows a current row")
                                .arg(nameOf(v)) + at};
        if (isField(start)) return {};
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (isField(w) && usable(w) && (w->focusPolicy() & Qt::TabFocus) && w->window() == window->window())
                return {QStringLiteral("the keyboard starts outside the fields, lists and grids") + at};
        return {};
    }
    // A form (a window with a one-line field) without a default button: Enter in each of its one-line
    // fields must move the keyboard on, else it does nothing. The keyboard goes back where it was.
    static QStringList defaultProblems(const QWidget* window) {
        const QList<QWidget*> fields = oneLineFields(window);
        if (fields.isEmpty() || defaultButton(window)) return {};
        QStringList out;
        const QPointer<QWidget> before = QApplication::focusWidget();
        for (const QPointer<QWidget>& field : QList<QPointer<QWidget>>(fields.begin(), fields.end())) {
            // A field an earlier Enter hid or disabled, or one the keyboard cannot be put in.
            if (!usable(field)) continue;
            field->setFocus(Qt::TabFocusReason);
            const QPointer<QWidget> in = QApplication::focusWidget();
            if (!in || (in != field && !field->isAncestorOf(in))) continue;
            QTest::keyClick(in, Qt::Key_Return);
            QWidget* now = QApplication::focusWidget();
            if (!field) continue; // the Enter closed the window
            if (!now || now == in || now == field || field->isAncestorOf(now))
                out << QStringLiteral("no default button: Enter in %1 does nothing").arg(nameOf(field));
        }
        if (before && usable(before)) before->setFocus(Qt::OtherFocusReason);
        return out;
    }
    // What is wrong with a question of that text and message-box style: one whose Yes deletes, merges
    // or overwrites has No as its default, so that Enter alone never destroys.
    static QString questionProblem(const QString& text, int style) {
        static const QRegularExpression destroys(
            QStringLiteral(R"(\b(delete|remove|merge|overwrite|purge|erase)|not reversible)"),
            QRegularExpression::CaseInsensitiveOption);
        const int buttons = style & kvr::mb::ButtonsMask;
        if ((buttons != kvr::mb::YesNo && buttons != kvr::mb::YesNoCancel) || !destroys.match(text).hasMatch() ||
            kvr::ScriptedPrompt::defaultButton(style) != kvr::MsgResult::Yes)
            return {};
        return QStringLiteral("the question \"%1\" destroys on Yes, its default").arg(text.simplified().left(90));
    }
    // The names of the windows looked at, by any walk of this run.
    static QSet<QString>& lookedAt() {
        static QSet<QString> names;
        return names;
    }
    // The problems of the modal windows a press opened (each window once).
    static QStringList& modalProblems() {
        static QStringList problems;
        return problems;
    }
    // True the first time a modal window of that name is met (then noted as looked at).
    static bool lookAtModal(QWidget* modal) {
        static QSet<QString> seen;
        if (qobject_cast<QMessageBox*>(modal) || modal->inherits("QFileDialog") || seen.contains(modal->objectName()))
            return false;
        seen << modal->objectName();
        lookedAt() << modal->objectName();
        return true;
    }
};

// While it lives, every popup and every modal window but keep that shows is closed at once, as a
// user who dismisses whatever a pressed button opens. Where keep is given, the windows under it (those
// shown as it was made) stay too: a window keep's press closed leaves its opener to the one who made it.
class ModalCloser {
public:
    explicit ModalCloser(QWidget* keep = nullptr) : m_keep(keep) {
        if (keep)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != keep) m_under << top;
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeOne(); });
        m_timer.start();
    }
    // The windows and popups it closed; the modal windows among them.
    int closed() const { return m_closed; }
    int modalsClosed() const { return m_modals; }

private:
    inline void closeOne();
    QTimer m_timer;
    QPointer<QWidget> m_keep;
    QList<QPointer<QWidget>> m_under;
    int m_waited = 0;
    int m_closed = 0;
    int m_modals = 0;
    bool m_looking = false;
};

// The keys the program put on the controls of a window (its shortcuts, and the actions it gave a
// control, each working while the keyboard is in that control or inside it), each pressed from its
// control: a key that clicks a button is that button's key; where the mouse drags a list's rows or
// clicks a heading that acts, a key of the list or of a control around it must change the list (or, in
// place of a drag, open a window), and each key of such a list must do something the user sees.
struct MouseKeys {
    // A key of scope: a shortcut or an action of its own.
    struct Held {
        QWidget* scope = nullptr;
        QKeySequence key;
        QPointer<QObject> maker; // the shortcut or the action
        bool works() const {
            if (auto* shortcut = qobject_cast<QShortcut*>(maker)) return shortcut->isEnabled();
            auto* action = qobject_cast<QAction*>(maker);
            return action && action->isEnabled();
        }
    };
    // The keys of scope, working now or not (a menu's items are the menu's).
    static QList<Held> heldBy(QWidget* scope) {
        QList<Held> out;
        if (qobject_cast<QMenu*>(scope) || qobject_cast<QMenuBar*>(scope)) return out;
        for (QShortcut* s : scope->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (s->context() == Qt::WidgetWithChildrenShortcut && !s->key().isEmpty()) out << Held{scope, s->key(), s};
        for (QAction* a : scope->actions())
            if (a->shortcutContext() == Qt::WidgetWithChildrenShortcut && !a->shortcut().isEmpty())
                out << Held{scope, a->shortcut(), a};
        return out;
    }
    // The keys of window and of its controls, working now or not.
    static QList<Held> heldIn(QWidget* window) {
        QList<Held> out = heldBy(window);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window->window()) out << heldBy(w);
        return out;
    }
    // What the user sees of window: the rows, headings and current cell of its lists and grids, and
    // the place and size of each control (the frame that follows the keyboard is where the keyboard is).
    static QStringList looks(const QWidget* window) {
        QStringList out;
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window->window() || qobject_cast<const QFocusFrame*>(w)) continue;
            const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
            out << QStringLiteral("%1 %2,%3 %4x%5").arg(FormKeys::nameOf(w)).arg(at.x()).arg(at.y()).arg(at.width())
                       .arg(at.height());
            if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) out << viewLooks(view);
        }
        return out;
    }
    // What the user sees of a list or grid: its rows, headings and current cell.
    static QStringList viewLooks(const QAbstractItemView* view) {
        QStringList out;
        const QAbstractItemModel* model = view->model();
        if (!model) return out;
        out << QStringLiteral("current %1,%2").arg(view->currentIndex().row()).arg(view->currentIndex().column());
        for (int c = 0; c < model->columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::FontRole),
                             int(Qt::DecorationRole)})
                out << model->headerData(c, Qt::Horizontal, role).toString() +
                           (model->headerData(c, Qt::Horizontal, role).isValid() ? QStringLiteral("+") : QString());
        for (int r = 0; r < model->rowCount() && r < 200; ++r)
            for (int c = 0; c < model->columnCount(); ++c) out << model->index(r, c).data().toString();
        return out;
    }
    static void wait() {
        for (int i = 0; i < 4; ++i) QTest::qWait(10);
    }
    // The windows shown beside window: the other windows, the other child windows of the main window.
    static QList<QWidget*> windowsBeside(const QWidget* window) {
        QList<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window->window() && top->windowType() != Qt::Popup) out << top;
        for (QMdiSubWindow* sub : window->window()->findChildren<QMdiSubWindow*>())
            if (sub->isVisible() && !sub->isAncestorOf(window)) out << sub;
        return out;
    }
    // While it lives, window (and the window that holds it) refuses to close, noting that it was asked:
    // a key that closes the window has done what the user sees, and the walk goes on in the window.
    class CloseRefused : public QObject {
    public:
        explicit CloseRefused(QWidget* window) {
            for (QWidget* w : {window, window->window()}) w->installEventFilter(this);
        }
        bool asked = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::Close) return false;
            asked = true;
            event->ignore();
            return true;
        }
    };
    // What a key pressed in scope did.
    struct Effect {
        // Moved: only the keyboard moved; Taken: the control took the key (it was not pressed)
        enum Kind { Nothing, Moved, Shown, Clicked, Taken } kind = Nothing;
        QPointer<QAbstractButton> button; // Clicked: the first button clicked
        bool opened = false;              // a modal window opened or a message asked
        QList<const QAbstractItemView*> changed; // the lists and grids whose rows or headings changed
        bool acted() const { return kind != Nothing && kind != Taken; }
    };
    // Key pressed in scope: whether it changed what the user sees of window or opened a window, moved
    // the keyboard, or clicked a button of window.
    static Effect acts(QWidget* window, QWidget* scope, const QKeySequence& key) {
        if (!FormKeys::usable(scope)) return {};
        // The keyboard into scope: the control itself, or a control inside it where it takes none.
        const auto inScope = [scope] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == scope || scope->isAncestorOf(focus));
        };
        // A window an earlier press opened and closed may have left none active.
        if (QApplication::activeWindow() != window->window()) {
            window->window()->activateWindow();
            QApplication::setActiveWindow(window->window());
            wait();
        }
        if (!inScope()) scope->setFocus(Qt::TabFocusReason);
        for (QWidget* w : scope->findChildren<QWidget*>())
            if (!inScope() && FormKeys::usable(w) && (w->focusPolicy() & Qt::TabFocus)) w->setFocus(Qt::TabFocusReason);
        wait();
        if (!inScope()) return {};
        QWidget* target = QApplication::focusWidget();
        // A key the control or the program's key handling takes first (a field's Delete, the Alt+C that
        // closes a dialog) does not reach the shortcut from there.
        QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
        override.ignore();
        QCoreApplication::sendEvent(target, &override);
        if (override.isAccepted()) {
            Effect taken;
            taken.kind = Effect::Taken;
            return taken;
        }
        const QStringList before = looks(window);
        QList<std::pair<QPointer<QAbstractItemView>, QStringList>> viewsBefore;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (view->window() == window->window() && view->isVisible())
                viewsBefore << std::pair{view, viewLooks(view)};
        const qsizetype asked = script().calls().size();
        QPointer<QWidget> guard(window);
        Effect out;
        QObject clicks;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window->window())
                QObject::connect(b, &QAbstractButton::clicked, &clicks, [&out, b] {
                    if (!out.button) out.button = b;
                });
        const QList<QWidget*> windows = windowsBeside(window);
        int opened = 0, modals = 0;
        CloseRefused closing(window);
        {
            ModalCloser closer(window->isModal() ? window : nullptr);
            QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
            wait();
            opened = closer.closed();
            modals = closer.modalsClosed();
        }
        // A window the key opened beside this one (a child window of the main window) goes again.
        for (QWidget* w : windowsBeside(window))
            if (!windows.contains(w)) {
                w->close();
                ++opened;
            }
        if (opened) wait();
        QWidget* focus = QApplication::focusWidget();
        out.opened = modals > 0 || script().calls().size() != asked;
        for (const auto& [view, looked] : viewsBefore)
            if (view && viewLooks(view) != looked) out.changed << view;
        // A window or a menu opened, a message asked, the window closed, or what it shows changed.
        if (out.button) out.kind = Effect::Clicked;
        else if (out.opened || opened > 0 || closing.asked || !guard || looks(window) != before)
            out.kind = Effect::Shown;
        else if (focus != target) out.kind = Effect::Moved;
        return out;
    }
    // The problems of window: each drag or click on a heading with no key in its place, and each key of
    // such a list that does nothing. A list or grid is tried from where it stands, then from each of its
    // rows top down (a line at the top cannot move up). clicked gets the buttons a key clicks, each with
    // the key.
    static QStringList problems(QWidget* window, QList<std::pair<QAbstractButton*, QKeySequence>>* clicked = nullptr) {
        // The lists to look at, before any key changes them.
        const QList<MouseUse> used = mouseUsed(window);
        QStringList out;
        QList<std::pair<QWidget*, Effect>> shown; // the keys that changed what the user sees, by control
        QPointer<QWidget> guard(window);
        const QPointer<QWidget> start(QApplication::focusWidget());
        QList<QPointer<QWidget>> scopes{window};
        for (QWidget* w : window->findChildren<QWidget*>()) scopes << w;
        for (QWidget* scope : scopes) {
            if (!guard) break;
            if (!scope || scope->window() != window->window() || !FormKeys::usable(scope)) continue;
            const QList<Held> keys = heldBy(scope);
            for (const Held& held : keys) {
                // A key an earlier press left with nothing to do (a list emptied) is left, as is the key
                // that deletes (what it deletes, the rest of the walk needs).
                if (!held.works() || QKeySequence::keyBindings(QKeySequence::Delete).contains(held.key)) continue;
                const QKeySequence& key = held.key;
                Effect done = acts(window, scope, key);
                // A key that does nothing is tried again where it may stand in for the mouse: the keys
                // of a list or grid, or of a control around one the mouse drags or sorts.
                auto* view = qobject_cast<QAbstractItemView*>(scope);
                const bool forMouse = view || std::any_of(used.begin(), used.end(), [scope](const MouseUse& u) {
                                          return u.view && scope->isAncestorOf(u.view);
                                      });
                if (!done.acted() && view && FormKeys::usable(view) && view->model()) {
                    view->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
                    for (int row = 0; !done.acted() && row < std::min(view->model()->rowCount(), 30); ++row) {
                        if (row > 0) QTest::keyClick(view, Qt::Key_Down);
                        wait();
                        done = acts(window, scope, key);
                    }
                }
                // A sort already in force shows once another key of the scope has sorted otherwise.
                for (const Held& other : keys)
                    if (forMouse && !done.acted() && other.key != key && other.works() &&
                        acts(window, scope, other.key).acted())
                        done = acts(window, scope, key);
                if (done.kind == Effect::Clicked) {
                    if (clicked && done.button) *clicked << std::pair{done.button.data(), key};
                    continue;
                }
                // A key no control lets through to the shortcut is not the shortcut's.
                if (done.kind == Effect::Moved || done.kind == Effect::Taken) continue;
                if (done.opened || !done.changed.isEmpty()) ++pressed();
                if (done.kind == Effect::Shown) shown << std::pair{scope, done};
                // A key of a list the mouse drags or sorts stands in for the mouse there.
                else if (std::any_of(used.begin(), used.end(), [scope](const MouseUse& u) { return u.view == scope; }))
                    out << QStringLiteral("%1 in %2 does nothing the user sees")
                               .arg(key.toString(QKeySequence::NativeText), FormKeys::nameOf(scope));
            }
        }
        if (guard) out << missing(used, shown);
        // The keyboard back where it was, in the window.
        if (guard && QApplication::activeWindow() != window->window()) {
            window->window()->activateWindow();
            QApplication::setActiveWindow(window->window());
        }
        if (start && FormKeys::usable(start)) start->setFocus(Qt::TabFocusReason);
        wait();
        return out;
    }
    // The receivers of a signal of object (counted as QObject itself counts them).
    struct Receivers : QObject {
        static int of(const QObject* object, const char* signal) { return (object->*(&Receivers::receivers))(signal); }
    };
    // True when a click on a heading of view does something of the window's own: the view sorts
    // itself, or more receivers than Qt's own (a fresh view's) take a click or press of the heading.
    static bool headingActs(const QAbstractItemView* view) {
        // Never destroyed: a widget destroyed after the application would crash the run.
        static const QTableView* table = new QTableView;
        static const QTreeView* tree = new QTreeView;
        const auto* asTable = qobject_cast<const QTableView*>(view);
        const auto* asTree = qobject_cast<const QTreeView*>(view);
        if ((asTable && asTable->isSortingEnabled()) || (asTree && asTree->isSortingEnabled())) return true;
        QList<std::pair<const QHeaderView*, const QHeaderView*>> headers; // each with a fresh view's
        if (asTable)
            headers = {{asTable->horizontalHeader(), table->horizontalHeader()},
                       {asTable->verticalHeader(), table->verticalHeader()}};
        else if (asTree)
            headers = {{asTree->header(), tree->header()}};
        for (const auto& [header, fresh] : headers) {
            if (!header || header->isHidden() || !header->sectionsClickable()) continue;
            for (const char* signal : {SIGNAL(sectionClicked(int)), SIGNAL(sectionPressed(int))})
                if (Receivers::of(header, signal) > Receivers::of(fresh, signal)) return true;
        }
        return false;
    }
    // A list whose rows the mouse drags or whose heading's click acts.
    struct MouseUse {
        QPointer<QAbstractItemView> view;
        bool dragged = false, heading = false;
    };
    static QList<MouseUse> mouseUsed(QWidget* window) {
        QList<MouseUse> out;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!FormKeys::usable(view) || view->window() != window->window()) continue;
            const bool dragged = view->dragEnabled() || view->viewport()->acceptDrops();
            // A list with no rows has nothing to sort.
            const bool heading = view->model() && view->model()->rowCount() > 0 && headingActs(view);
            if (dragged || heading) out << MouseUse{view, dragged, heading};
        }
        return out;
    }
    // What the mouse does in window (used) that no key stands in for: a key of the list or of a control
    // around it (shown: the keys that changed what the user sees, by control) that changes the list's
    // rows or headings takes the place of a click on a heading; one that does, or opens a modal window or
    // asks (a merge's chooser), the place of a drag.
    static QStringList missing(const QList<MouseUse>& used, const QList<std::pair<QWidget*, Effect>>& shown) {
        QStringList out;
        for (const MouseUse& use : used) {
            if (!use.view) continue;
            bool sorts = false, drags = false;
            for (const auto& [scope, effect] : shown)
                if (scope == use.view || scope->isAncestorOf(use.view)) {
                    sorts = sorts || effect.changed.contains(use.view);
                    drags = drags || effect.changed.contains(use.view) || effect.opened;
                }
            if (use.dragged && !drags)
                out << QStringLiteral("the rows of %1 are dragged, with no key in place of the drag")
                           .arg(FormKeys::nameOf(use.view));
            if (use.heading && !sorts)
                out << QStringLiteral("a click on a heading of %1 acts, with no key in place of the click")
                           .arg(FormKeys::nameOf(use.view));
        }
        return out;
    }
    // The keys pressed so far that could stand in for a drag or a click on a heading: those that changed
    // a list or grid, opened a modal window or asked.
    static int& pressed() {
        static int count = 0;
        return count;
    }
};

// The items of a window's own menus, run by keys as a user runs them: the menu opened by the access
// key of its title, then the item chosen by the arrows and Enter (a command of the bar by its access key).
struct MenuKeys {
    struct Item {
        QPointer<QAction> title, item;
    };
    // The items of window's own menu bars, in a fixed order (a submenu's items after it).
    static QList<Item> itemsOf(const QWidget* window) {
        QList<Item> out;
        std::function<void(QAction*, QMenu*)> add = [&](QAction* title, QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                if (a->menu()) add(title, a->menu());
                else out << Item{title, a};
            }
        };
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->window() == window->window())
                for (QAction* a : bar->actions()) {
                    if (a->menu()) add(a, a->menu());
                    else out << Item{a, a};
                }
        return out;
    }
    // The items of window whose access key is Alt+C: there the key runs the item, never closes the window.
    static QList<QAction*> altCItems(const QWidget* window) {
        QList<QAction*> out;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->window() == window->window())
                for (QAction* a : bar->actions())
                    if (a->isVisible() && a->shortcut().isEmpty() &&
                        QKeySequence::mnemonic(a->text()) == QKeySequence(Qt::ALT | Qt::Key_C))
                        out << a;
        return out;
    }
    // Runs item by keys from the control with the keyboard in window; false when the keys cannot reach
    // it (its menu's title has no access key, or it is disabled or hidden now).
    static bool run(QWidget* window, const Item& it) {
        if (!it.title || !it.item || !it.item->isEnabled() || !it.item->isVisible() || !it.title->isVisible() ||
            !it.title->isEnabled())
            return false;
        const QKeySequence access = QKeySequence::mnemonic(it.title->text());
        if (access.isEmpty()) return false;
        if (!ready(window)) return false;
        return runOnce(it, access);
    }
    // Waits until keys pressed reach window: the window that holds it active, the frame of a child
    // window the active one of its area, the keyboard inside it. An access key both a child window's and
    // the main window's menus claim (the planner's Set&ups, the main Set-&up) is the child's only once
    // its frame is active: before, the two menu bars would take it in turns.
    static bool ready(QWidget* window) {
        if (!window->isVisible()) return false;
        QWidget* top = window->window();
        if (QApplication::activeWindow() != top) {
            top->activateWindow();
            QApplication::setActiveWindow(top);
            if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 2000)) return false;
        }
        for (QWidget* w = window; w && w != top; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea()) {
                QMdiArea* area = sub->mdiArea();
                if (area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
                if (!QTest::qWaitFor([area, sub] { return area->activeSubWindow() == sub; }, 2000)) return false;
            }
        const auto inside = [window] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == window || window->isAncestorOf(focus));
        };
        if (!inside()) window->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor(inside, 2000);
    }
    static bool runOnce(const Item& it, const QKeySequence& access) {
        QWidget* focus = QApplication::focusWidget();
        // No event loop runs between the keys: the menu stays open until its item is chosen.
        QTest::keyClick(focus, access[0].key(), Qt::AltModifier);
        if (it.title == it.item) return true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        QMenu* submenu = nullptr;
        if (!menu->actions().contains(it.item))
            for (QAction* a : menu->actions())
                if (a->menu() && a->menu()->actions().contains(it.item)) submenu = a->menu();
        if (submenu) {
            for (int i = 0; i < 40 && menu->activeAction() != submenu->menuAction(); ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Right);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return false;
        }
        for (int i = 0; i < 40 && menu->activeAction() != it.item; ++i) QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() != it.item) {
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            return false;
        }
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    }
};

// A window a press opened, gone into once: Enter in each of its lists whose double click acts, then
// each of its buttons and menu items but those that leave it, pressed by its key (the windows they
// open are looked at in turn), until the window closes.
struct Deeper {
    // A list or grid of window whose double click does something of the window's own.
    static QList<QAbstractItemView*> doubleClicked(const QWidget* window) {
        // Never destroyed: a widget destroyed after the application would crash the run.
        static const QTableView* fresh = new QTableView;
        QList<QAbstractItemView*> out;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (FormKeys::usable(view) && view->window() == window->window() && view->model() &&
                view->model()->rowCount() > 0 && (view->focusPolicy() & Qt::TabFocus) &&
                MouseKeys::Receivers::of(view, SIGNAL(doubleClicked(QModelIndex))) >
                    MouseKeys::Receivers::of(fresh, SIGNAL(doubleClicked(QModelIndex))))
                out << view;
        return out;
    }
    // Enter on the current row of view does what the user sees, as the double click does.
    static QStringList enterInList(QWidget* window, QAbstractItemView* view) {
        const MouseKeys::Effect done = MouseKeys::acts(window, view, QKeySequence(Qt::Key_Return));
        if (done.kind == MouseKeys::Effect::Shown || done.kind == MouseKeys::Effect::Clicked) return {};
        return {QStringLiteral("a double click on %1 acts, Enter there does nothing").arg(FormKeys::nameOf(view))};
    }
    // A button that leaves the window (or ends the program): not pressed here.
    static bool leaves(const QAbstractButton* b) {
        static const QRegularExpression leaving(QStringLiteral("^(cancel|close|exit|ok|done|quit|main)"),
                                                QRegularExpression::CaseInsensitiveOption);
        for (QString text : {b->text(), b->toolTip()})
            if (leaving.match(text.remove(QLatin1Char('&')).trimmed()).hasMatch()) return true;
        return qobject_cast<const QPushButton*>(b) && static_cast<const QPushButton*>(b)->isDefault();
    }
    static QStringList pressEach(QWidget* window) {
        QStringList out;
        QPointer<QWidget> guard(window);
        for (QAbstractItemView* view : doubleClicked(window)) {
            if (!guard || !guard->isVisible()) return out;
            out << enterInList(window, view);
        }
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window->window() && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
                buttons << b;
        for (const QPointer<QAbstractButton>& b : buttons) {
            if (!guard || !guard->isVisible()) return out;
            if (!b || !FormKeys::usable(b) || leaves(b) || !(b->focusPolicy() & Qt::TabFocus)) continue;
            const QList<QWidget*> tops = shown();
            ModalCloser closer(window);
            b->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != b) continue;
            QTest::keyClick(b, Qt::Key_Return);
            MouseKeys::wait();
            closeOthers(tops);
        }
        for (const MenuKeys::Item& it : MenuKeys::itemsOf(window)) {
            if (!guard || !guard->isVisible()) return out;
            if (!it.item || it.item->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Exit"))) continue;
            const QList<QWidget*> tops = shown();
            ModalCloser closer(window);
            MenuKeys::run(window, it);
            MouseKeys::wait();
            closeOthers(tops);
        }
        return out;
    }
    // The windows shown now; then those shown since (a report's preview beside) closed again.
    static QList<QWidget*> shown() {
        QList<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) out << top;
        return out;
    }
    static void closeOthers(const QList<QWidget*>& before) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) && top->windowType() != Qt::Popup && !top->isModal())
                top->close();
    }
};

// The checks every window gets once the keyboard is in it, whichever way it opened (from a menu, from
// another window's menu or button, once a file is chosen): where the keyboard starts, Enter in a form
// without a default button, and the access keys of its menus (Alt+C included), none taken by a key
// that closes the window, each opening its own menu every time it is pressed.
struct OpeningKeys {
    static QStringList look(QWidget* window, const QWidget* start) {
        return FormKeys::startProblems(window, start) + FormKeys::defaultProblems(window) + menuKeyProblems(window);
    }
    // The access keys, then Alt+C; the keyboard goes back where it was.
    static QStringList menuKeyProblems(QWidget* window) {
        const QPointer<QWidget> before = QApplication::focusWidget();
        QStringList out = accessKeyProblems(window);
        if (window->isVisible()) out << altCProblems(window);
        // A menu closed here leaves the platform without an active window, as a window manager would not.
        if (!window->isVisible() || !MenuKeys::ready(window)) return out;
        if (before && FormKeys::usable(before)) before->setFocus(Qt::OtherFocusReason);
        return out;
    }

    // A control that closes the window (its text or tip starts with Cancel, Close, Exit or Quit).
    static bool closing(const QString& text) {
        static const QRegularExpression leaving(QStringLiteral("^(cancel|close|exit|quit)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        return leaving.match(QString(text).remove(QLatin1Char('&')).trimmed()).hasMatch();
    }
    struct Holder {
        QString name;
        bool closes = false, menu = false, ownKey = false; // ownKey: it has a key of its own besides
    };
    // The access keys of window's menu bars, buttons, labels and tabs, each with what holds it (the
    // closing Alt+C where no command of the window takes that key).
    static QMap<QKeySequence, QList<Holder>> accessKeys(QWidget* window) {
        QMap<QKeySequence, QList<Holder>> held;
        const auto own = [window](const QWidget* w) {
            return w->window() == window->window() && w->isVisibleTo(window) && w->isEnabled();
        };
        const auto add = [&held](const QString& text, Holder h) {
            if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty()) held[key] << h;
        };
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (own(bar))
                for (QAction* a : bar->actions())
                    if (a->isVisible() && !a->isSeparator())
                        add(a->text(), {QString(a->text()).remove(QLatin1Char('&')), !a->menu() && closing(a->text()),
                                        true, !a->shortcut().isEmpty()});
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (own(b)) add(b->text(), {FormKeys::nameOf(b), closing(b->text()) || closing(b->toolTip())});
        for (QLabel* l : window->findChildren<QLabel*>())
            if (own(l) && l->buddy()) add(l->text(), {FormKeys::nameOf(l->buddy())});
        const QKeySequence altC(Qt::ALT | Qt::Key_C);
        if (!qobject_cast<QMainWindow*>(window) && !kvr::altCTaken(window))
            held[altC] << Holder{QStringLiteral("the closing Alt+C"), true};
        return held;
    }
    // An access key of the window's menus that a closing key takes, or that another control shares
    // where neither has a key of its own besides; then each menu of the bar, opened by its access key
    // twice, opens each time and the window stays.
    static QStringList accessKeyProblems(QWidget* window) {
        QStringList out;
        const QMap<QKeySequence, QList<Holder>> held = accessKeys(window);
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            const QList<Holder>& hs = it.value();
            if (hs.size() < 2 || std::none_of(hs.begin(), hs.end(), [](const Holder& h) { return h.menu; })) continue;
            QStringList names;
            int closes = 0, keyless = 0;
            for (const Holder& h : hs) {
                names << h.name;
                closes += h.closes;
                keyless += !h.ownKey;
            }
            const QString key = it.key().toString(QKeySequence::NativeText);
            if (closes > 0 && closes < hs.size() && keyless > 1)
                out << QStringLiteral("%1 of a menu is taken by a closing key (%2)")
                           .arg(key, names.join(QStringLiteral(", ")));
            else if (closes == 0 && keyless > 1)
                out << QStringLiteral("%1 is the access key of %2, none with a key of its own")
                           .arg(key, names.join(QStringLiteral(" and ")));
        }
        for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
            if (bar->window() != window->window() || !bar->isVisibleTo(window)) continue;
            for (QAction* title : bar->actions()) {
                const QKeySequence access = QKeySequence::mnemonic(title->text());
                if (!title->menu() || !title->isVisible() || !title->isEnabled() || access.isEmpty()) continue;
                for (int time = 1; time <= 2 && window->isVisible(); ++time) {
                    if (!MenuKeys::ready(window)) return out << QStringLiteral("the keys do not reach the window");
                    QSignalSpy shows(title->menu(), &QMenu::aboutToShow);
                    bool asked = false;
                    {
                        MouseKeys::CloseRefused refused(window);
                        QTest::keyClick(QApplication::focusWidget(), access[0].key(), Qt::AltModifier);
                        asked = refused.asked;
                        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                        MouseKeys::wait();
                        asked = asked || refused.asked;
                    }
                    if (shows.count() != 1 || asked) {
                        out << QStringLiteral("%1 pressed a %2 time does not open the menu %3%4")
                                   .arg(access.toString(QKeySequence::NativeText),
                                        time == 1 ? QStringLiteral("first") : QStringLiteral("second"),
                                        QString(title->text()).remove(QLatin1Char('&')),
                                        asked ? QStringLiteral(" (the window is asked to close)") : QString());
                        break;
                    }
                }
            }
        }
        return out;
    }
    // Where an item of window's own menu bar has Alt+C as its access key, Alt+C runs it and leaves the
    // window open (the closing key elsewhere).
    static QStringList altCProblems(QWidget* window) {
        const QList<QAction*> items = MenuKeys::altCItems(window);
        if (items.isEmpty() || !items.first()->isEnabled()) return {};
        QAction* item = items.first();
        QSignalSpy runs(item, &QAction::triggered);
        const QList<QWidget*> windows = MouseKeys::windowsBeside(window);
        bool closing = false;
        {
            MouseKeys::CloseRefused refused(window);
            ModalCloser closer(window->isWindow() && window->isModal() ? window : nullptr);
            if (!MenuKeys::ready(window)) return {QStringLiteral("the keys do not reach the window")};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            for (int t = 0; t < 20 && runs.count() == 0 && !refused.asked; ++t) QTest::qWait(25);
            closing = refused.asked;
        }
        for (QWidget* w : MouseKeys::windowsBeside(window))
            if (!windows.contains(w)) w->close();
        MouseKeys::wait();
        if (runs.count() == 1 && !closing && window->isVisible()) return {};
        return {QStringLiteral("Alt+C closes the window instead of running \"%1\"")
                    .arg(QString(item->text()).remove(QLatin1Char('&')).trimmed())};
    }

    // The controls of window where Enter presses its default button, where it has one: its one-line
    // fields, and in a window of its own its lists and grids whose double click does nothing.
    static QList<QWidget*> enterFields(QWidget* window) {
        QList<QWidget*> out = FormKeys::oneLineFields(window);
        if (!window->isWindow()) return out;
        const QList<QAbstractItemView*> acting = Deeper::doubleClicked(window);
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
            if (FormKeys::usable(v) && v->window() == window && (v->focusPolicy() & Qt::TabFocus) &&
                !acting.contains(v))
                out << v;
        return out;
    }
    // Enter in field (the keyboard there), and on along the way where Enter moves on as Tab does, presses
    // ok exactly once; else what is wrong.
    static QString enterPresses(QWidget* window, QWidget* field, QPushButton* ok) {
        QPointer<QWidget> guard(window);
        QSignalSpy clicks(ok, &QAbstractButton::clicked);
        const QString name = FormKeys::nameOf(ok), in = FormKeys::nameOf(field);
        {
            ModalCloser closer(window->isModal() ? window : nullptr);
            for (int t = 0; t < 30 && clicks.count() == 0 && guard && guard->isVisible(); ++t) {
                QWidget* focus = QApplication::focusWidget();
                if (!focus || !window->isAncestorOf(focus)) break;
                QTest::keyClick(focus, Qt::Key_Return);
                for (int w = 0; w < 4 && clicks.count() == 0; ++w) QTest::qWait(10);
            }
            QTest::qWait(20);
        }
        if (clicks.count() == 1) return {};
        return QStringLiteral("Enter in %1 presses the default button %2 %3 times").arg(in, name).arg(clicks.count());
    }
    // Enter in a window another window opened, as the last keys before it goes: on the current row of
    // each list whose double click acts it acts; in each grid and one-line field of a form with a default
    // button it presses that button once (the press may close the window: the next are left).
    static QStringList enterEach(QWidget* window) {
        QStringList out;
        // A dialog of Qt's own (the printer's) keeps its own default.
        if (!QByteArray(window->metaObject()->className()).startsWith("kvr::")) return out;
        QPointer<QWidget> guard(window);
        for (QAbstractItemView* list : Deeper::doubleClicked(window)) {
            if (!guard || !guard->isVisible()) return out;
            if (!list->currentIndex().isValid()) {
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_Down);
            }
            out << Deeper::enterInList(window, list);
        }
        if (!guard || !guard->isVisible() || !window->isWindow()) return out;
        QList<QPointer<QWidget>> fields;
        for (QWidget* f : enterFields(window)) fields << f;
        for (const QPointer<QWidget>& field : fields) {
            QPushButton* ok = FormKeys::defaultButton(window);
            if (!guard || !guard->isVisible() || !ok || !field || !FormKeys::usable(field)) return out;
            field->setFocus(Qt::TabFocusReason);
            QWidget* in = QApplication::focusWidget();
            if (!in || (in != field && !field->isAncestorOf(in))) continue;
            if (const QString p = enterPresses(window, field, ok); !p.isEmpty()) out << p;
        }
        return out;
    }
};

void ModalCloser::closeOne() {
    if (m_looking) return;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++m_closed;
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_keep || !modal->isVisible() || m_under.contains(modal)) return;
    // The window is looked at once its keyboard is placed (a moment after it shows).
    if (!modal->focusWidget() && ++m_waited < 40) return;
    m_waited = 0;
    m_looking = true;
    if (FormKeys::lookAtModal(modal)) {
        QStringList found = OpeningKeys::look(modal, modal->focusWidget());
        found << MouseKeys::problems(modal) << Deeper::pressEach(modal) << OpeningKeys::enterEach(modal);
        for (const QString& p : found)
            FormKeys::modalProblems() << modal->objectName() + QStringLiteral(" (opened by a button): ") + p;
    }
    m_looking = false;
    ++m_closed;
    ++m_modals;
    if (!modal->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else if (!modal->close()) modal->hide();
}

// The keyboard walk of a window: Tab goes round the whole window and stays in it; every control the
// mouse can use is reached by Tab, by an access key, by a key of its own or by a command of the
// window's menus; every grid's editable and tick columns are reached by the arrows and Space sets a
// tick; then every button reached is pressed by its key (Enter after Tab, its access key, its own
// key), and each press must click it exactly once.
template <class Base> class KeyboardWalk : public Base {
protected:
    using Base::Base;

    // How the walk presses a button: the index of the button among the window's buttons, the key.
    struct Press {
        int button = 0;
        enum How { Enter, AccessKey, OwnKey, EnterInField, Command, MenuItem, EnterInList } how = Enter;
        QKeySequence key;
        int field = -1; // EnterInField: the index of the field among those where Enter presses OK
    };                  // Command: button is the index of the command among the window's keyed commands;
                        // MenuItem: of the item among its menus' items (MenuKeys); EnterInList: field is
                        // the index of the list among those whose double click acts
    struct Walked {
        QStringList problems;
        QList<Press> presses;
    };

    // The window's own buttons, in a fixed order from one opening to the next: those of a popup it
    // holds (a date box's calendar, made as it first opens) are the popup's.
    static QList<QAbstractButton*> buttonsOf(const QWidget* window) {
        QList<QAbstractButton*> own;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window->window()) own << b;
        return own;
    }
    // The commands of window's own menus that have a key of their own, but for the keys the window's
    // controls hold, which are pressed as such (MouseKeys).
    static QList<QAction*> keyedCommandsOf(const QWidget* window) {
        QList<QKeySequence> mouseKeys;
        for (const MouseKeys::Held& held : MouseKeys::heldIn(const_cast<QWidget*>(window))) mouseKeys << held.key;
        QList<QAction*> out;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                for (QAction* item : a->menu() ? a->menu()->actions() : QList<QAction*>{a})
                    if (!item->shortcut().isEmpty() && !mouseKeys.contains(item->shortcut()) && !out.contains(item))
                        out << item;
        return out;
    }
    static QString nameOf(const QWidget* w) { return FormKeys::nameOf(w); }

    // The controls a click can use.
    static bool isControl(const QWidget* w) {
        if (qobject_cast<const QLineEdit*>(w))
            return !w->parentWidget()->inherits("QAbstractSpinBox") && !w->parentWidget()->inherits("QComboBox") &&
                   !w->parentWidget()->inherits("kvr::DateBox");
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
               qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
               w->inherits("kvr::DateBox");
    }
    static QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }
    static bool usable(const QWidget* w) { return FormKeys::usable(w); }

    // Walks window, the control with the keyboard being in it: where the keyboard starts, the default
    // button of a form, Tab round the window.
    static Walked walk(QWidget* window) {
        Walked out;
        QWidget* start = Base::focused();
        FormKeys::lookedAt() << window->objectName();
        if (!start || !window->isAncestorOf(start)) return {{QStringLiteral("the keyboard is not in the window")}, {}};
        out.problems << FormKeys::startProblems(window, start) << FormKeys::defaultProblems(window);
        if (FormKeys::defaultButton(window))
            for (int f = 0; f < OpeningKeys::enterFields(window).size(); ++f)
                out.presses << Press{-1, Press::EnterInField, {}, f};
        // Held as guarded pointers: a cell editor Tab passed through goes as the grid is left.
        QList<QPointer<QWidget>> reached{start};
        const QPointer<QWidget> guard(window), first(start);
        bool round = false;
        for (int i = 0; i < 300; ++i) {
            Base::key(Qt::Key_Tab);
            QWidget* now = Base::focused();
            if (!now || (now != window && !window->isAncestorOf(now))) {
                out.problems << QStringLiteral("Tab leaves the window at %1")
                                    .arg(now ? now->objectName() : QStringLiteral("nothing"));
                break;
            }
            if (now == start) {
                round = true;
                break;
            }
            reached << now;
        }
        if (!round && out.problems.isEmpty()) {
            QStringList names;
            for (int i = 0; i < reached.size() && i < 40; ++i)
                if (reached[i]) names << reached[i]->objectName();
            out.problems << QStringLiteral("Tab does not come round to %1 (%2)")
                                .arg(first ? first->objectName() : QStringLiteral("a control gone"), names.join(' '));
        }
        if (!guard) return out;
        reached.removeAll(nullptr);
        // Commands of the window's own menus.
        QStringList commands;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions()) {
                commands << plain(a->text());
                if (a->menu())
                    for (QAction* item : a->menu()->actions()) commands << plain(item->text());
            }
        QStringList keys;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() && !QKeySequence::mnemonic(label->text()).isEmpty())
                keys << label->buddy()->objectName();
        const QList<QAbstractButton*> buttons = buttonsOf(window);
        // The buttons Enter does not press, looked at once the keys the controls hold have been pressed.
        struct Unpressed {
            QPointer<QAbstractButton> button;
            bool tabbed = false, ok = false;
        };
        QList<Unpressed> unpressed;
        const auto unreached = [](const QWidget* w) {
            return QStringLiteral("%1 (%2) is not reached by the keyboard")
                .arg(nameOf(w), w->metaObject()->className());
        };
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A grid's headings and corner are parts of the grid; a popup's controls are the popup's.
            if (!usable(w) || !isControl(w) || w->inherits("QHeaderView") || w->inherits("QTableCornerButton") ||
                w->window() != window->window())
                continue;
            bool tabbed = false;
            for (QWidget* r : reached)
                tabbed = tabbed || r == w || w->isAncestorOf(r) || r->isAncestorOf(w) || r->focusProxy() == w ||
                         w->focusProxy() == r;
            bool ok = tabbed;
            // An option of a group whose chosen option Tab reaches is reached by the arrows.
            for (QWidget* r : reached)
                ok = ok || (qobject_cast<QRadioButton*>(w) && qobject_cast<QRadioButton*>(r) &&
                            r->parentWidget() == w->parentWidget());
            ok = ok || keys.contains(w->objectName());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                const bool pushed = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
                ok = ok || commands.contains(plain(b->text())) || commands.contains(plain(b->toolTip()));
                if (tabbed && r_focusable(b) && pushed) out.presses << Press{int(buttons.indexOf(b)), Press::Enter, {}};
                else unpressed << Unpressed{b, tabbed, ok};
                continue;
            }
            if (!ok) out.problems << unreached(w);
        }
        const QList<QAction*> keyed = keyedCommandsOf(window);
        for (int i = 0; i < keyed.size(); ++i) out.presses << Press{i, Press::Command, keyed[i]->shortcut()};
        const QList<MenuKeys::Item> items = MenuKeys::itemsOf(window);
        for (int i = 0; i < items.size(); ++i)
            // An item with a key of its own is pressed by that key (as a command, or as a key a control holds).
            if (items[i].item->shortcut().isEmpty()) out.presses << Press{i, Press::MenuItem, {}};
        for (int i = 0; i < Deeper::doubleClicked(window).size(); ++i)
            out.presses << Press{-1, Press::EnterInList, {}, i};
        out.problems << gridProblems(window);
        if (!guard) return {out.problems << QStringLiteral("the window went as its grids were walked"), {}};
        // The keys the controls hold: those that stand in for a drag or a click on a heading or a
        // picture, and those that click a button.
        QList<std::pair<QAbstractButton*, QKeySequence>> clicked;
        out.problems << MouseKeys::problems(window, &clicked);
        if (!guard) return {out.problems << QStringLiteral("the window went as its controls' keys were pressed"), {}};
        out.problems << OpeningKeys::menuKeyProblems(window);
        if (!guard) return {out.problems << QStringLiteral("the window went as its menu keys were pressed"), {}};
        for (const Unpressed& u : unpressed) {
            QAbstractButton* b = u.button;
            if (!b) continue;
            const int index = int(buttons.indexOf(b));
            bool ok = u.ok;
            QKeySequence own;
            for (const auto& [button, key] : clicked)
                if (button == b && own.isEmpty()) own = key;
            if (!own.isEmpty()) {
                out.presses << Press{index, Press::OwnKey, own};
                ok = true;
            } else if (!b->shortcut().isEmpty()) {
                out.presses << Press{index, Press::OwnKey, b->shortcut()};
                ok = true;
            } else if (!u.tabbed && !QKeySequence::mnemonic(b->text()).isEmpty()) {
                out.presses << Press{index, Press::AccessKey, QKeySequence::mnemonic(b->text())};
                ok = true;
            }
            if (!ok) out.problems << unreached(b);
        }
        return out;
    }
    // A button Tab stops on (a button inside a control Tab reaches, such as a date box's, is not).
    static bool r_focusable(const QAbstractButton* b) { return b->focusPolicy() & Qt::TabFocus; }

    static int& gridsWalked() {
        static int walked = 0;
        return walked;
    }
    static int& ticksSet() {
        static int set = 0;
        return set;
    }
    // Every grid's editable and tick columns are reached by the arrows (from its first cell, Right
    // walks the row; an open cell editor is left at the end of its text), and Space on a tick cell
    // sets or clears it (a second Space gives back what it was).
    static QStringList gridProblems(QWidget* window) {
        QStringList out;
        for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = grid->model();
            if (!usable(grid) || !model || model->rowCount() == 0 || grid->window() != window->window() ||
                grid->focusPolicy() == Qt::NoFocus)
                continue;
            QSet<int> wanted, reached, ticks;
            for (int c = 0; c < model->columnCount(); ++c) {
                const Qt::ItemFlags flags = model->flags(model->index(0, c));
                const bool tick = model->index(0, c).data(Qt::CheckStateRole).isValid();
                if ((flags & Qt::ItemIsEnabled) && ((flags & Qt::ItemIsEditable) || tick)) wanted << c;
                // A tick the user sets (not a mark the grid shows, such as the current swimmer's).
                if ((flags & Qt::ItemIsEnabled) && tick && (flags & Qt::ItemIsUserCheckable)) ticks << c;
            }
            if (wanted.isEmpty()) continue;
            ++gridsWalked();
            grid->setFocus(Qt::TabFocusReason);
            Base::key(Qt::Key_Home);
            const int row = grid->currentIndex().row();
            QSet<int> ticked;
            const auto look = [&] {
                const QModelIndex at = grid->currentIndex();
                reached << at.column();
                if (!ticks.contains(at.column()) || ticked.contains(at.column()) || at.row() != row) return;
                ticked << at.column();
                const QVariant before = at.data(Qt::CheckStateRole);
                Base::key(Qt::Key_Space);
                const QVariant set = model->index(row, at.column()).data(Qt::CheckStateRole);
                Base::key(Qt::Key_Space);
                const QVariant again = model->index(row, at.column()).data(Qt::CheckStateRole);
                if (set == before)
                    out << QStringLiteral("%1 column %2: Space does not set the tick")
                               .arg(grid->objectName())
                               .arg(at.column());
                else if (again != before)
                    out << QStringLiteral("%1 column %2: a second Space does not give the tick back")
                               .arg(grid->objectName())
                               .arg(at.column());
                else ++ticksSet();
            };
            look();
            for (int i = 0; i < 3 * model->columnCount(); ++i) {
                Base::key(Qt::Key_Right);
                look();
            }
            // An open editor goes without storing (Esc on the grid itself would close the window).
            if (Base::focused() && grid->viewport()->isAncestorOf(Base::focused())) Base::key(Qt::Key_Escape);
            for (int c : wanted)
                if (!reached.contains(c))
                    out << QStringLiteral("%1 column %2 is not reached by the arrows").arg(grid->objectName()).arg(c);
        }
        return out;
    }

    // Buttons the press pass left: disabled, hidden or off the way of Tab after an earlier press.
    static int& pressesLeft() {
        static int left = 0;
        return left;
    }
    // After a press: whatever the press opened is gone again and window has the keyboard.
    virtual void tidyAfterPress(QWidget* window) {
        if (!window->isVisible()) return;
        window->window()->activateWindow();
        QApplication::setActiveWindow(window->window());
        Base::settle();
    }

    // Enter in the field of that index (and on along the way Enter moves on, where the form moves on)
    // presses the form's default button exactly once.
    static void enterInField(QWidget* window, int index, QStringList& problems) {
        const QList<QWidget*> fields = OpeningKeys::enterFields(window);
        QPushButton* ok = FormKeys::defaultButton(window);
        if (index >= fields.size() || !ok) {
            ++pressesLeft();
            return;
        }
        QWidget* field = fields[index];
        field->setFocus(Qt::TabFocusReason);
        if (Base::focused() != field && !field->isAncestorOf(Base::focused())) {
            ++pressesLeft();
            return;
        }
        const QString problem = OpeningKeys::enterPresses(window, field, ok);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window->window() && top->windowType() != Qt::Popup &&
                !qobject_cast<QMainWindow*>(top))
                top->close();
        Base::settle();
        if (!problem.isEmpty()) problems << problem;
    }

    // The key of a command of window's own menus runs it once; a window it opens is looked at
    // (as one a button opens) and closed.
    static void pressCommand(QWidget* window, const Press& p, QStringList& problems) {
        const QList<QAction*> keyed = keyedCommandsOf(window);
        QAction* command = p.button < keyed.size() ? keyed[p.button] : nullptr;
        if (!command || !command->isEnabled() || command->shortcut() != p.key) {
            ++pressesLeft();
            return;
        }
        if (!window->isAncestorOf(Base::focused())) window->setFocus(Qt::TabFocusReason);
        QSignalSpy runs(command, &QAction::triggered);
        {
            ModalCloser closer(window->isWindow() && window->isModal() ? window : nullptr);
            Base::key(int(p.key[0].key()), p.key[0].keyboardModifiers());
            for (int t = 0; t < 20 && runs.count() == 0; ++t) QTest::qWait(25);
            QTest::qWait(20);
        }
        Base::settle();
        if (runs.count() != 1)
            problems << QStringLiteral("%1 pressed by %2 runs it %3 times")
                            .arg(plain(command->text()), p.key.toString())
                            .arg(runs.count());
    }

    // An item of window's own menus run by keys once (the windows it opens are looked at as those a
    // button opens), or Enter in a list whose double click acts.
    static void pressMenuOrList(QWidget* window, const Press& p, QStringList& problems) {
        if (p.how == Press::EnterInList) {
            const QList<QAbstractItemView*> lists = Deeper::doubleClicked(window);
            if (p.field >= lists.size()) {
                ++pressesLeft();
                return;
            }
            problems << Deeper::enterInList(window, lists[p.field]);
            Base::settle();
            return;
        }
        const QList<MenuKeys::Item> items = MenuKeys::itemsOf(window);
        if (p.button >= items.size() || !items[p.button].item) {
            ++pressesLeft();
            return;
        }
        QSignalSpy runs(items[p.button].item.data(), &QAction::triggered);
        QList<QWidget*> tops;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) tops << top;
        {
            ModalCloser closer(window->isWindow() && window->isModal() ? window : nullptr);
            if (!MenuKeys::run(window, items[p.button])) {
                ++pressesLeft();
                return;
            }
            for (int t = 0; t < 20 && runs.count() == 0; ++t) QTest::qWait(25);
            QTest::qWait(20);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !tops.contains(top) && top->windowType() != Qt::Popup) top->close();
        Base::settle();
        if (runs.count() != 1)
            problems << QStringLiteral("%1 chosen by keys runs it %2 times")
                            .arg(plain(items[p.button].item->text()))
                            .arg(runs.count());
    }

    // The controls of window holding key where it works now, nearest button first (the deepest
    // parent they share).
    static QList<QWidget*> holdersOf(QWidget* window, const QKeySequence& key, const QWidget* button) {
        const auto depth = [](const QWidget* w) {
            int d = 0;
            for (; w; w = w->parentWidget()) ++d;
            return d;
        };
        const auto near = [&](const QWidget* scope) {
            const QWidget* shared = scope;
            while (shared && shared != button && !shared->isAncestorOf(button)) shared = shared->parentWidget();
            return depth(shared);
        };
        QList<QWidget*> out;
        for (const MouseKeys::Held& held : MouseKeys::heldIn(window))
            if (held.key == key && held.works() && usable(held.scope) && !out.contains(held.scope)) out << held.scope;
        std::stable_sort(out.begin(), out.end(), [&](QWidget* a, QWidget* b) { return near(a) > near(b); });
        return out;
    }

    // Presses the buttons of presses from the one at from on, each by its key, while window stays
    // open; the index of the next press when window closed, presses.size() when all were pressed.
    int pressAll(QWidget* window, const QList<Press>& presses, int from, QStringList& problems) {
        QPointer<QWidget> guard(window);
        const QWidget* modal = window->isWindow() && window->isModal() ? window : nullptr;
        for (int i = from; i < presses.size(); ++i) {
            if (!guard || !guard->isVisible()) return i;
            const Press& p = presses[i];
            if (p.how == Press::EnterInField) {
                enterInField(window, p.field, problems);
                if (guard) tidyAfterPress(window);
                continue;
            }
            if (p.how == Press::Command) {
                pressCommand(window, p, problems);
                if (guard) tidyAfterPress(window);
                continue;
            }
            if (p.how == Press::MenuItem || p.how == Press::EnterInList) {
                pressMenuOrList(window, p, problems);
                if (guard) tidyAfterPress(window);
                continue;
            }
            const QList<QAbstractButton*> buttons = buttonsOf(window);
            QAbstractButton* b = p.button >= 0 && p.button < buttons.size() ? buttons[p.button] : nullptr;
            // A button an earlier press disabled or hid is left.
            if (!usable(b)) {
                ++pressesLeft();
                continue;
            }
            const QString name = nameOf(b);
            QString how;
            if (p.how == Press::Enter) {
                // A window an earlier press opened and closed may have left none active.
                if (QApplication::activeWindow() != window->window()) {
                    window->window()->activateWindow();
                    QApplication::setActiveWindow(window->window());
                }
                if (!window->isAncestorOf(Base::focused())) window->setFocus(Qt::TabFocusReason);
                for (int t = 0; t < 300 && Base::focused() && Base::focused() != b; ++t) Base::key(Qt::Key_Tab);
                if (Base::focused() != b) { // no longer on the way of Tab after an earlier press
                    ++pressesLeft();
                    continue;
                }
                how = QStringLiteral("Enter");
            } else {
                how = p.key.toString();
            }
            // Where the key is pressed: the control with the keyboard (nullptr), or for a key a control
            // holds each control of this opening that holds it (the walk saw another opening), nearest
            // the button first, until one clicks the button.
            QList<QWidget*> scopes{nullptr};
            if (p.how == Press::OwnKey) {
                scopes = holdersOf(window, p.key, b);
                if (scopes.isEmpty() && b->shortcut() == p.key) scopes = {nullptr};
                if (scopes.isEmpty()) {
                    ++pressesLeft();
                    continue;
                }
            }
            QSignalSpy clicks(b, &QAbstractButton::clicked);
            QList<QWidget*> tops;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) tops << top;
            {
                ModalCloser closer(const_cast<QWidget*>(modal));
                const QKeyCombination k = p.how == Press::AccessKey ? QKeyCombination(Qt::AltModifier, p.key[0].key())
                                          : p.how == Press::Enter   ? QKeyCombination(Qt::Key_Return)
                                                                    : p.key[0];
                for (QWidget* scope : scopes) {
                    if (clicks.count() > 0 || !guard || (scope && !usable(scope))) continue;
                    if (scope) scope->setFocus(Qt::TabFocusReason);
                    Base::key(int(k.key()), k.keyboardModifiers());
                    // An access key clicks a moment later, as a click does.
                    for (int t = 0; t < 20 && clicks.count() == 0; ++t) QTest::qWait(25);
                }
                QTest::qWait(20);
            }
            // A window the press opened beside this one (a report's preview) goes again.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !tops.contains(top) && top->windowType() != Qt::Popup) top->close();
            Base::settle();
            if (clicks.count() != 1)
                problems << QStringLiteral("%1 pressed by %2 clicks it %3 times").arg(name, how).arg(clicks.count());
            if (guard) tidyAfterPress(window);
        }
        return int(presses.size());
    }
};

} // namespace kvrtest
