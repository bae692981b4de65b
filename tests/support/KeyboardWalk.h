#pragma once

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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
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
    // The problems of the modal windows a press opened (each window once).
    static QStringList& modalProblems() {
        static QStringList problems;
        return problems;
    }
    // True the first time a window of that name is looked at.
    static bool lookAtModal(QWidget* modal) {
        static QSet<QString> seen;
        if (qobject_cast<QMessageBox*>(modal) || modal->inherits("QFileDialog") || seen.contains(modal->objectName()))
            return false;
        seen << modal->objectName();
        for (const QString& p : startProblems(modal, modal->focusWidget()) + defaultProblems(modal))
            modalProblems() << modal->objectName() + QStringLiteral(" (opened by a button): ") + p;
        return true;
    }
};

// While it lives, every popup and every modal window but keep that shows is closed at once, as a
// user who dismisses whatever a pressed button opens.
class ModalCloser {
public:
    explicit ModalCloser(QWidget* keep = nullptr) : m_keep(keep) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeOne(); });
        m_timer.start();
    }
    // The windows and popups it closed.
    int closed() const { return m_closed; }

private:
    inline void closeOne();
    QTimer m_timer;
    QPointer<QWidget> m_keep;
    int m_waited = 0;
    int m_closed = 0;
    bool m_looking = false;
};

// The keys that stand in for the mouse where it drags or clicks a heading or a picture (kvr::keysRunIn
// of each control): each is pressed, and must change what the user sees or open a window.
struct MouseKeys {
    // What the user sees of window: the rows, headings and current cell of its lists and grids, and
    // the place and size of each control.
    static QStringList looks(const QWidget* window) {
        QStringList out;
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window->window()) continue;
            const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
            out << QStringLiteral("%1 %2,%3 %4x%5").arg(FormKeys::nameOf(w)).arg(at.x()).arg(at.y()).arg(at.width())
                       .arg(at.height());
            const auto* view = qobject_cast<const QAbstractItemView*>(w);
            const QAbstractItemModel* model = view ? view->model() : nullptr;
            if (!model) continue;
            out << QStringLiteral("current %1,%2").arg(view->currentIndex().row()).arg(view->currentIndex().column());
            for (int c = 0; c < model->columnCount(); ++c)
                for (int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole),
                                 int(Qt::FontRole), int(Qt::DecorationRole)})
                    out << model->headerData(c, Qt::Horizontal, role).toString() +
                               (model->headerData(c, Qt::Horizontal, role).isValid() ? QStringLiteral("+") : QString());
            for (int r = 0; r < model->rowCount() && r < 200; ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    out << model->index(r, c).data().toString();
        }
        return out;
    }
    static void wait() {
        for (int i = 0; i < 4; ++i) QTest::qWait(10);
    }
    // Key pressed in scope: true when it changed what the user sees of window or opened a window.
    static bool acts(QWidget* window, QWidget* scope, const QKeySequence& key) {
        if (!FormKeys::usable(scope)) return false;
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
        if (!inScope()) return false;
        QWidget* target = QApplication::focusWidget();
        const QStringList before = looks(window);
        const qsizetype asked = script().calls().size();
        QPointer<QWidget> guard(window);
        int opened = 0;
        {
            ModalCloser closer(window->isModal() ? window : nullptr);
            QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
            wait();
            opened = closer.closed();
        }
        // A window opened, a message asked, or what the window shows changed.
        return opened > 0 || script().calls().size() != asked || !guard || looks(window) != before;
    }
    // The problems of window: each key that does nothing the user sees. A list or grid is tried from
    // where it stands, then from each of its rows top down (a line at the top cannot move up).
    static QStringList problems(QWidget* window) {
        QStringList out = missing(window);
        QList<QWidget*> scopes{window};
        scopes << window->findChildren<QWidget*>();
        for (QWidget* scope : scopes) {
            if (scope->window() != window->window()) continue;
            for (const QKeySequence& key : kvr::keysRunIn(scope)) {
                ++pressed();
                bool done = acts(window, scope, key);
                auto* view = qobject_cast<QAbstractItemView*>(scope);
                if (!done && view && FormKeys::usable(view) && view->model()) {
                    view->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
                    for (int row = 0; !done && row < std::min(view->model()->rowCount(), 30); ++row) {
                        if (row > 0) QTest::keyClick(view, Qt::Key_Down);
                        wait();
                        done = acts(window, scope, key);
                    }
                }
                // A sort already in force shows once another key of the scope has sorted otherwise.
                for (const QKeySequence& other : kvr::keysRunIn(scope))
                    if (!done && other != key && acts(window, scope, other)) done = acts(window, scope, key);
                if (!done)
                    out << QStringLiteral("%1 in %2 does nothing the user sees")
                               .arg(key.toString(QKeySequence::NativeText), FormKeys::nameOf(scope));
            }
        }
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
    // What the mouse does in window that no key stands in for: a drag of a list's rows or a click on
    // a heading that acts (the keys of the list or of a control around it take its place).
    static QStringList missing(QWidget* window) {
        QStringList out;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!FormKeys::usable(view) || view->window() != window->window()) continue;
            const bool dragged = view->dragEnabled() || view->viewport()->acceptDrops();
            // A list with no rows has nothing to sort.
            const bool heading = view->model() && view->model()->rowCount() > 0 && headingActs(view);
            if (!dragged && !heading) continue;
            QList<QKeySequence> keys;
            for (QWidget* w = view; w; w = w == window ? nullptr : w->parentWidget()) keys << kvr::keysRunIn(w);
            if (!keys.isEmpty()) continue;
            if (dragged)
                out << QStringLiteral("the rows of %1 are dragged, with no key in place of the drag")
                           .arg(FormKeys::nameOf(view));
            if (heading)
                out << QStringLiteral("a click on a heading of %1 acts, with no key in place of the click")
                           .arg(FormKeys::nameOf(view));
        }
        return out;
    }
    // The keys pressed so far.
    static int& pressed() {
        static int count = 0;
        return count;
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
    if (!modal || modal == m_keep || !modal->isVisible()) return;
    // The window is looked at once its keyboard is placed (a moment after it shows).
    if (!modal->focusWidget() && ++m_waited < 40) return;
    m_waited = 0;
    m_looking = true;
    if (FormKeys::lookAtModal(modal))
        for (const QString& p : MouseKeys::problems(modal))
            FormKeys::modalProblems() << modal->objectName() + QStringLiteral(" (opened by a button): ") + p;
    m_looking = false;
    ++m_closed;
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
        enum How { Enter, AccessKey, OwnKey, EnterInField, Command } how = Enter;
        QKeySequence key;
        int field = -1; // EnterInField: the index of the field among the window's one-line fields
    };                  // Command: button is the index of the command among the window's keyed commands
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
    // The commands of window's own menus that have a key of their own (Recruit in the Athletes
    // window), but for the keys in place of the mouse, which are pressed as such.
    static QList<QAction*> keyedCommandsOf(const QWidget* window) {
        QList<QKeySequence> mouseKeys = kvr::keysRunIn(window);
        for (const QWidget* w : window->findChildren<QWidget*>()) mouseKeys << kvr::keysRunIn(w);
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
        if (!start || !window->isAncestorOf(start)) return {{QStringLiteral("the keyboard is not in the window")}, {}};
        out.problems << FormKeys::startProblems(window, start) << FormKeys::defaultProblems(window);
        if (FormKeys::defaultButton(window))
            for (int f = 0; f < FormKeys::oneLineFields(window).size(); ++f)
                out.presses << Press{-1, Press::EnterInField, {}, f};
        QList<QWidget*> reached{start};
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
            for (int i = 0; i < reached.size() && i < 40; ++i) names << reached[i]->objectName();
            out.problems
                << QStringLiteral("Tab does not come round to %1 (%2)").arg(start->objectName(), names.join(' '));
        }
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
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                const int index = int(buttons.indexOf(b));
                const bool pushed = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
                const QList<kvr::ButtonKey> own = kvr::keysOf(b);
                if (tabbed && r_focusable(b) && pushed) out.presses << Press{index, Press::Enter, {}};
                else if (!own.isEmpty()) {
                    out.presses << Press{index, Press::OwnKey, own.first().key};
                    ok = true;
                } else if (!b->shortcut().isEmpty()) {
                    out.presses << Press{index, Press::OwnKey, b->shortcut()};
                    ok = true;
                } else if (!tabbed && !QKeySequence::mnemonic(b->text()).isEmpty()) {
                    out.presses << Press{index, Press::AccessKey, QKeySequence::mnemonic(b->text())};
                    ok = true;
                }
                ok = ok || commands.contains(plain(b->text())) || commands.contains(plain(b->toolTip()));
            }
            ok = ok || keys.contains(w->objectName());
            if (!ok)
                out.problems << QStringLiteral("%1 (%2) is not reached by the keyboard")
                                    .arg(nameOf(w), w->metaObject()->className());
        }
        const QList<QAction*> keyed = keyedCommandsOf(window);
        for (int i = 0; i < keyed.size(); ++i) out.presses << Press{i, Press::Command, keyed[i]->shortcut()};
        out.problems << gridProblems(window);
        // The keys that stand in for a drag or a click on a heading or a picture.
        out.problems << MouseKeys::problems(window);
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
        const QList<QWidget*> fields = FormKeys::oneLineFields(window);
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
        QPointer<QWidget> guard(window);
        QSignalSpy clicks(ok, &QAbstractButton::clicked);
        const QString name = FormKeys::nameOf(ok), in = FormKeys::nameOf(field);
        {
            ModalCloser closer(window->isModal() ? window : nullptr);
            for (int t = 0; t < 30 && clicks.count() == 0 && guard && guard->isVisible(); ++t) {
                if (!window->isAncestorOf(Base::focused())) break;
                Base::key(Qt::Key_Return);
                for (int w = 0; w < 4 && clicks.count() == 0; ++w) QTest::qWait(10);
            }
            QTest::qWait(20);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window->window() && top->windowType() != Qt::Popup &&
                !qobject_cast<QMainWindow*>(top))
                top->close();
        Base::settle();
        if (clicks.count() != 1)
            problems << QStringLiteral("Enter in %1 presses the default button %2 %3 times")
                            .arg(in, name)
                            .arg(clicks.count());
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
                if (!window->isAncestorOf(Base::focused())) window->setFocus(Qt::TabFocusReason);
                for (int t = 0; t < 300 && Base::focused() != b; ++t) Base::key(Qt::Key_Tab);
                if (Base::focused() != b) { // no longer on the way of Tab after an earlier press
                    ++pressesLeft();
                    continue;
                }
                how = QStringLiteral("Enter");
            } else if (p.how == Press::OwnKey) {
                // The control the key is pressed in, of this window (the walk may have seen another
                // opening of it).
                QWidget* scope = nullptr;
                for (const kvr::ButtonKey& own : kvr::keysOf(b))
                    if (own.key == p.key && !scope) scope = own.scope;
                if (scope) {
                    if (!usable(scope)) {
                        ++pressesLeft();
                        continue;
                    }
                    scope->setFocus(Qt::TabFocusReason);
                }
                how = p.key.toString();
            } else {
                how = p.key.toString();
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
                Base::key(int(k.key()), k.keyboardModifiers());
                // An access key clicks a moment later, as a click does.
                for (int t = 0; t < 20 && clicks.count() == 0; ++t) QTest::qWait(25);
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
