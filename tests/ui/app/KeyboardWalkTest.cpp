#include "support/WindowTest.h"

#include "ui/app/frmMDI.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QSet>
#include <QTextEdit>
#include <iostream>

using namespace kvr;

namespace {

// Every window the menus open, walked by keys alone: Tab goes round the whole window and stays in
// it, every control the mouse can use is reached by Tab, by an access key or by a command of the
// window's menus, and Alt+C and Esc close the window.
class KeyboardWalkTest : public kvrtest::WindowTest {
protected:
    // The controls a click can use.
    static bool isControl(const QWidget* w) {
        if (qobject_cast<const QLineEdit*>(w))
            return !w->parentWidget()->inherits("QAbstractSpinBox") && !w->parentWidget()->inherits("QComboBox") &&
                   !w->parentWidget()->inherits("kvr::DateBox");
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
               qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || w->inherits("kvr::DateBox");
    }
    static QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

    // What is wrong with the keyboard in window, the control with the keyboard being in it.
    static QStringList walkProblems(QWidget* window) {
        QStringList out;
        QWidget* start = focused();
        if (!start || !window->isAncestorOf(start)) return {QStringLiteral("the keyboard is not in the window")};
        QList<QWidget*> reached{start};
        bool round = false;
        for (int i = 0; i < 200; ++i) {
            key(Qt::Key_Tab);
            QWidget* now = focused();
            if (!now || (now != window && !window->isAncestorOf(now))) {
                out << QStringLiteral("Tab leaves the window at %1").arg(now ? now->objectName() : QStringLiteral("nothing"));
                break;
            }
            if (now == start) {
                round = true;
                break;
            }
            reached << now;
        }
        if (!round && out.isEmpty()) out << QStringLiteral("Tab does not come round to %1").arg(start->objectName());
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
            if (label->buddy() && !QKeySequence::mnemonic(label->text()).isEmpty()) keys << label->buddy()->objectName();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A grid's headings and corner are parts of the grid.
            if (!w->isVisible() || !w->isEnabled() || !isControl(w) || w->inherits("QHeaderView") ||
                w->inherits("QTableCornerButton"))
                continue;
            bool ok = false;
            for (QWidget* r : reached) {
                // The control itself, a part of it, or a whole it is part of (a date box's calendar
                // button); an option of a group whose chosen option Tab reaches is reached by the arrows.
                ok = ok || r == w || w->isAncestorOf(r) || r->isAncestorOf(w) || r->focusProxy() == w || w->focusProxy() == r;
                ok = ok || (qobject_cast<QRadioButton*>(w) && qobject_cast<QRadioButton*>(r) && r->parentWidget() == w->parentWidget());
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                ok = ok || !b->shortcut().isEmpty() || !QKeySequence::mnemonic(b->text()).isEmpty();
                ok = ok || commands.contains(plain(b->text())) || commands.contains(plain(b->toolTip()));
            }
            ok = ok || keys.contains(w->objectName());
            if (!ok) out << QStringLiteral("%1 (%2) is not reached by the keyboard").arg(w->objectName(), w->metaObject()->className());
        }
        out << gridProblems(window);
        return out;
    }

    static int& gridsWalked() {
        static int walked = 0;
        return walked;
    }
    // Every grid's editable and tick columns are reached by the arrows (from its first cell, Right
    // walks the row; an open cell editor is left at the end of its text).
    static QStringList gridProblems(QWidget* window) {
        QStringList out;
        for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = grid->model();
            if (!grid->isVisible() || !grid->isEnabled() || !model || model->rowCount() == 0 || grid->window() != window->window() ||
                grid->focusPolicy() == Qt::NoFocus)
                continue;
            QSet<int> wanted, reached;
            for (int c = 0; c < model->columnCount(); ++c) {
                const Qt::ItemFlags flags = model->flags(model->index(0, c));
                const bool tick = model->index(0, c).data(Qt::CheckStateRole).isValid();
                if ((flags & Qt::ItemIsEnabled) && ((flags & Qt::ItemIsEditable) || tick)) wanted << c;
            }
            if (wanted.isEmpty()) continue;
            ++gridsWalked();
            grid->setFocus(Qt::TabFocusReason);
            key(Qt::Key_Home);
            reached << grid->currentIndex().column();
            for (int i = 0; i < 3 * model->columnCount(); ++i) {
                key(Qt::Key_Right);
                reached << grid->currentIndex().column();
            }
            // An open editor goes without storing (Esc on the grid itself would close the window).
            if (focused() && grid->viewport()->isAncestorOf(focused())) key(Qt::Key_Escape);
            for (int c : wanted)
                if (!reached.contains(c))
                    out << QStringLiteral("%1 column %2 is not reached by the arrows").arg(grid->objectName()).arg(c);
        }
        return out;
    }

    // True once the window is closed (a button pressed by its access key is clicked a moment later).
    static bool gone(const QPointer<QWidget>& window) {
        for (int i = 0; i < 20 && window && window->isVisible(); ++i) QTest::qWait(25);
        return window.isNull() || !window->isVisible();
    }

    // Opens the window of item, walks it (with walk) and closes it with closeKey; the window's name.
    QString visit(QAction* item, int closeKey, Qt::KeyboardModifiers modifiers, bool walk, QStringList& problems) {
        QString name;
        bool closed = false;
        onNextModal([&](QWidget* modal) {
            settle();
            name = modal->objectName();
            if (walk) problems << walkProblems(modal);
            QPointer<QWidget> guard(modal);
            key(closeKey, modifiers);
            closed = gone(guard);
            if (!closed) modal->close();
        });
        const int before = int(main().mdiArea()->subWindowList().size());
        item->trigger();
        settle();
        cancelModalWaits();
        backToMain();
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            QWidget* child = activeChild();
            if (!child) return QStringLiteral("(none)");
            name = child->objectName();
            if (walk) problems << walkProblems(child);
            QPointer<QWidget> guard(child);
            key(closeKey, modifiers);
            closed = gone(guard);
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
        }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        if (!name.isEmpty() && !closed) problems << QStringLiteral("%1 does not close on %2").arg(name, QKeySequence(closeKey | modifiers).toString());
        return name;
    }
};

TEST_F(KeyboardWalkTest, EveryWindowOfTheMenusIsWalkedAndClosedByKeys) {
    openDemo();
    kvrtest::script().clear();
    // Items that end the program, replace the database or reach outside are left out.
    const QStringList skipped = {"mnuFile(0)", "mnuFile(1)", "mnuFile(2)", "mnuFile(3)", "mnuFile(8)", "mnuFile(13)",
                                 "mnuFile(14)", "mnuFile(21)", "mnuInternet", "mnuHelp(0)", "mnuHelp(1)"};
    QList<QAction*> items;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
            if (item->menu()) {
                collect(item->menu());
                continue;
            }
            if (skipped.contains(item->objectName()) || item->objectName().startsWith("mnuLastFile")) continue;
            items << item;
        }
    };
    for (QAction* top : main().menuBar()->actions()) {
        if (top->menu())
            collect(top->menu());
        else if (top->isEnabled() && top->isVisible())
            items << top;
    }
    QStringList problems, walked;
    for (QAction* item : items) {
        QStringList found;
        const QString name = visit(item, Qt::Key_C, Qt::AltModifier, true, found);
        if (name.isEmpty()) continue;
        walked << name;
        visit(item, Qt::Key_Escape, Qt::NoModifier, false, found);
        for (const QString& p : found) problems << item->objectName() + " " + name + ": " + p;
    }
    EXPECT_GE(walked.size(), 20) << walked.join(' ').toStdString();
    // Gaps not closed yet, each named: the date boxes' calendar button has no key; the meet browser's
    // letter buttons, the standards browser's and the planner's command buttons take no focus and have
    // no key of their own; Tab in the results list does not come round; Favorite Filters asks its
    // closing question on Alt+C. Any other problem fails.
    const QStringList known = {"dateCalendar (QToolButton)", "frmMeets: cmdLetter(", "frmStan: SSCTool(",
                               "frmWorkout: cmdAddEdit(", "frmResults: Tab does not come round",
                               "frmFav: frmFav does not close on Alt+C"};
    QStringList gaps, others;
    for (const QString& p : problems) {
        bool isKnown = false;
        for (const QString& k : known) isKnown = isKnown || p.contains(k);
        (isKnown ? gaps : others) << p;
    }
    // The grids with editable or tick columns are walked too.
    EXPECT_GE(gridsWalked(), 3);
    std::cout << gridsWalked() << " grids walked; " << gaps.size() << " known keyboard gaps\n" << gaps.join('\n').toStdString() << std::endl;
    EXPECT_TRUE(others.isEmpty()) << others.size() << " problems\n" << others.join('\n').toStdString();
}

} // namespace
