#include "support/KeyboardWalk.h"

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
using kvr::MsgResult;

namespace {

// Every window the menus open, walked by keys alone (support/KeyboardWalk.h), closed by Alt+C and Esc.
class KeyboardWalkTest : public kvrtest::KeyboardWalk<kvrtest::WindowTest> {
protected:
    // True once the window is closed (a button pressed by its access key is clicked a moment later).
    static bool gone(const QPointer<QWidget>& window) {
        for (int i = 0; i < 20 && window && window->isVisible(); ++i) QTest::qWait(25);
        return window.isNull() || !window->isVisible();
    }
    // The close key; a window that asks before closing (Favorite Filters without a default) is
    // answered No, which lets it close.
    static bool closedBy(QWidget* window, int closeKey, Qt::KeyboardModifiers modifiers) {
        QPointer<QWidget> guard(window);
        const qsizetype asked = kvrtest::script().calls().size();
        key(closeKey, modifiers);
        if (gone(guard)) return true;
        if (kvrtest::script().calls().size() == asked) return false;
        kvrtest::script().answer(MsgResult::No);
        key(closeKey, modifiers);
        return gone(guard);
    }

    // Opens the window of item and runs act on it (a modal window from inside its own event loop);
    // the window's name, empty when item opened none.
    QString open(QAction* item, const std::function<void(QWidget*)>& act) {
        QString name;
        onNextModal([&](QWidget* modal) {
            settle();
            name = modal->objectName();
            QPointer<QWidget> guard(modal);
            act(modal);
            if (guard && guard->isVisible()) guard->close();
        });
        const int before = int(main().mdiArea()->subWindowList().size());
        item->trigger();
        settle();
        cancelModalWaits();
        backToMain();
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            m_child = activeChild();
            if (!m_child) return QStringLiteral("(none)");
            name = m_child->objectName();
            act(m_child);
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
            m_child = nullptr;
        }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        return name;
    }

    // After a press in a child window: the windows the press opened are closed, the child is active again.
    void tidyAfterPress(QWidget* window) override {
        if (!m_child || window != m_child) return KeyboardWalk::tidyAfterPress(window);
        // The grids and the keys in place of the mouse of a window a press opened (the meet browser's
        // events, entries and results by name) are walked too, once.
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList())
            if (sub->widget() != m_child && sub->widget() && !m_gridsOf.contains(sub->widget()->objectName())) {
                m_gridsOf << sub->widget()->objectName();
                activate(sub->widget());
                for (const QString& p : gridProblems(sub->widget()) + kvrtest::MouseKeys::problems(sub->widget()))
                    m_opened << sub->widget()->objectName() + ": " + p;
            }
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList())
            if (sub->widget() != m_child) sub->close();
        settle();
        backToMain();
        if (m_child->isVisible()) activate(m_child);
    }

    QPointer<QWidget> m_child;
    QStringList m_gridsOf, m_opened;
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
    int pressed = 0;
    for (QAction* item : items) {
        QStringList found;
        QList<Press> presses;
        QString windowName;
        // The walk, closed by Alt+C; then opened again and closed by Esc.
        for (const auto& [closeKey, modifiers] :
             {std::pair{int(Qt::Key_C), Qt::KeyboardModifiers(Qt::AltModifier)},
              std::pair{int(Qt::Key_Escape), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
            const bool first = closeKey == Qt::Key_C;
            bool closed = false;
            const QString name = open(item, [&](QWidget* window) {
                if (first) {
                    const Walked w = walk(window);
                    found << w.problems;
                    presses = w.presses;
                }
                closed = closedBy(window, closeKey, modifiers);
            });
            if (name.isEmpty()) break;
            if (first) walked << (windowName = name);
            if (!closed)
                found << QStringLiteral("%1 does not close on %2")
                             .arg(name, QKeySequence(closeKey | modifiers).toString());
        }
        // Every button the walk reached, pressed by its key (the window opened again where a press closed it).
        for (int next = 0, opened = 0; next < presses.size() && opened < 20; ++opened) {
            const int from = next;
            open(item, [&](QWidget* window) { next = pressAll(window, presses, from, found); });
            if (next == from) ++next; // the press closed the window as it opened
        }
        pressed += int(presses.size());
        for (const QString& p : found) problems << item->objectName() + " " + windowName + ": " + p;
    }
    problems << m_opened << kvrtest::FormKeys::modalProblems();
    EXPECT_GE(walked.size(), 20) << walked.join(' ').toStdString();
    // The grids with editable or tick columns are walked too, and their ticks set by Space.
    EXPECT_GE(gridsWalked(), 3);
    EXPECT_GE(ticksSet(), 1);
    // The keys in place of a drag or a click on a heading or a picture: the merges, the sorts of the
    // lists (meets, events, meet types, results, journal, workouts, code lists, memorised sets), the
    // planner's line moves, the recruiting picture's.
    EXPECT_GE(kvrtest::MouseKeys::pressed(), 30);
    std::cout << walked.size() << " windows, " << gridsWalked() << " grids walked, " << ticksSet()
              << " ticks set by Space, " << pressed - pressesLeft() << " buttons pressed by keys (" << pressesLeft()
              << " left, changed by an earlier press), " << kvrtest::MouseKeys::pressed()
              << " keys in place of the mouse pressed" << std::endl;
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems\n" << problems.join('\n').toStdString();
}

} // namespace
