#include "support/KeyboardWalk.h"
#include "support/SourceWindows.h"
#include "support/WindowsOfWindows.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/BrowserModule.h"
#include "ui/app/FileMenu.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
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
#include <optional>

using namespace kvr;
using kvr::MsgResult;

namespace {

const bool kSandboxOff = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// The questions a menu item asks before any window of its own shows are answered as Esc answers
// them (Cancel, else No, else OK), as a user who leaves each item's first question; the others as
// the test script answers them.
class EscapingPrompt final : public Prompt {
public:
    bool escaping = false;
    QStringList problems; // the questions whose Yes destroys by default
    MsgResult msgBox(const QString& text, int style, const QString& title) override {
        if (const QString p = kvrtest::FormKeys::questionProblem(text, style); !p.isEmpty() && !problems.contains(p))
            problems << p;
        if (escaping && kvrtest::script().pending() == 0)
            kvrtest::script().answer(ScriptedPrompt::defaultButton((style & ~mb::DefaultMask) | mb::DefaultButton3));
        return kvrtest::script().msgBox(text, style, title);
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& text) override {
        return kvrtest::script().inputBox(prompt, title, text);
    }
    QString openFile(const FileDialogSpec& spec) override { return kvrtest::script().openFile(spec); }
    QString saveFile(const FileDialogSpec& spec) override { return kvrtest::script().saveFile(spec); }
    QString openOrCreateFile(const FileDialogSpec& spec) override { return kvrtest::script().openOrCreateFile(spec); }
    QString chooseFolder(const FileDialogSpec& spec) override { return kvrtest::script().chooseFolder(spec); }
};

// What would reach outside the program: web addresses and other programs are noted, not opened;
// no other program of the system is found.
struct NotedLinks final : LinkOpener {
    bool open(const QUrl& url) override {
        opened << url.toString();
        return true;
    }
    QString programPath(const QString&) const override { return {}; }
    bool startProgram(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Notes that the main window was asked to close (the program's end asks its question first).
struct CloseSeen final : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) seen = true;
        return false;
    }
    bool seen = false;
};

// Every window the menus open, walked by keys alone (support/KeyboardWalk.h), closed by Alt+C and Esc.
class KeyboardWalkTest : public kvrtest::KeyboardWalk<kvrtest::WindowsOfWindowsTest> {
protected:
    // True once the window is closed (a button pressed by its access key is clicked a moment later).
    static bool gone(const QPointer<QWidget>& window) {
        for (int i = 0; i < 20 && window && window->isVisible(); ++i) QTest::qWait(25);
        return window.isNull() || !window->isVisible();
    }
    // The close key; a window that asks before closing (Favorite Filters without a default) is
    // answered No, which lets it close.
    static bool closedBy(QWidget* window, int closeKey, Qt::KeyboardModifiers modifiers) {
        // Where an item of the window's menus has Alt+C, Esc closes it (the walk saw Alt+C run the item).
        if (closeKey == Qt::Key_C && !kvrtest::MenuKeys::altCItems(window).isEmpty()) {
            closeKey = Qt::Key_Escape;
            modifiers = Qt::NoModifier;
        }
        QPointer<QWidget> guard(window);
        const qsizetype asked = kvrtest::script().calls().size();
        key(closeKey, modifiers);
        if (gone(guard)) return true;
        if (kvrtest::script().calls().size() == asked) return false;
        kvrtest::script().answer(MsgResult::No);
        key(closeKey, modifiers);
        return gone(guard);
    }

    // Opens the window of item and runs act on it (a modal window from inside its own event loop, a
    // child window, or a window of its own beside the main window such as the help); the window's name,
    // empty when item opened none. The questions item asks before its window shows are left by Esc.
    // The window acted on is the first the keyboard goes to (not a wait window the item shows while it
    // works); the windows that follow it are closed as they show.
    QString open(QAction* item, const std::function<void(QWidget*)>& act) {
        QString name;
        std::optional<kvrtest::ModalCloser> after;
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        kvrtest::onNextModal(
            [&](QWidget* modal) {
                m_prompt.escaping = false;
                settle();
                name = modal->objectName();
                QPointer<QWidget> guard(modal);
                act(modal);
                if (guard && guard->isVisible()) guard->close();
                after.emplace();
            },
            {}, [since](QWidget* modal) { return modal->focusWidget() || since->elapsed() > 2000; });
        QList<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) shown << top;
        const int before = int(main().mdiArea()->subWindowList().size());
        m_prompt.escaping = true;
        item->trigger();
        m_prompt.escaping = false;
        settle();
        cancelModalWaits();
        after.reset();
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            backToMain();
            m_child = name.isEmpty() ? activeChild() : nullptr;
            if (m_child) {
                name = m_child->objectName();
                act(m_child);
            }
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
            m_child = nullptr;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || shown.contains(top) || top->windowType() == Qt::Popup || top->isModal()) continue;
            QPointer<QWidget> guard(top);
            if (name.isEmpty()) {
                top->activateWindow();
                QApplication::setActiveWindow(top);
                settle();
                name = top->objectName();
                act(top);
            }
            if (guard && guard->isVisible()) guard->close();
            settle();
        }
        backToMain();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        // An item that opened another database (a recent one): the walk goes back to its own, the
        // windows the other one opened closed (the athlete list that follows a swimmer choice left).
        if (workspace().isOpen() && session().gDBPath != m_database) {
            m_otherDatabase << item->objectName();
            const auto closeChildren = [this] {
                // With what they open as they close or come forward (the record of a first swimmer offered).
                kvrtest::ModalCloser closer;
                for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
                for (int i = 0; i < 10; ++i) QTest::qWait(10);
            };
            closeChildren();
            openDemo();
            closeChildren();
            backToMain();
        }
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
                kvrtest::FormKeys::lookedAt() << sub->widget()->objectName();
                QStringList found = kvrtest::OpeningKeys::look(sub->widget(), focused());
                found << gridProblems(sub->widget()) << kvrtest::MouseKeys::problems(sub->widget());
                // Then its buttons and menu items, so that the windows they open are looked at too, and Enter.
                if (sub->widget()->isVisible()) found << kvrtest::Deeper::pressEach(sub->widget());
                if (sub->widget()->isVisible()) found << kvrtest::OpeningKeys::enterEach(sub->widget());
                for (const QString& p : found)
                    m_opened << sub->widget()->objectName() + ": " + p;
            }
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList())
            if (sub->widget() != m_child) sub->close();
        settle();
        backToMain();
        if (m_child->isVisible()) activate(m_child);
    }

    // The controls of window Tab can reach.
    static qsizetype keyboardControls(const QWidget* window) {
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        return std::count_if(all.begin(), all.end(), [window](const QWidget* c) {
            return c->isVisibleTo(window) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus);
        });
    }
    // The checks of the walk on a window a step opened (support/WindowsOfWindows.h), once the keyboard
    // is in it (Enter last, as it goes: OpeningKeys::enterEach); found gets what is wrong.
    void lookByKeys(QWidget* window, QStringList& found) {
        kvrtest::FormKeys::lookedAt() << window->objectName();
        // A window shown while a command works (a wait window) holds nothing the keyboard must reach.
        if (keyboardControls(window) == 0) return;
        // The window system makes a window that shows active a moment later.
        if (!window->isWindow()) {
            backToMain();
            activate(window);
        }
        if (!window->isAncestorOf(focused()) &&
            !QTest::qWaitFor([window] { return window->isAncestorOf(focused()); }, 500) && window->isWindow()) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            settle();
        }
        for (const QString& p : kvrtest::OpeningKeys::look(window, focused())) found << window->objectName() + ": " + p;
    }
    // Meets the windows steps open, each looked at by keys; a window that shows while a command works
    // (a wait window) is looked at as it shows: it holds nothing the keyboard must reach.
    struct KeysAsTheyShow : WindowsAsTheyShow {
        explicit KeysAsTheyShow(KeyboardWalkTest& walk)
            : WindowsAsTheyShow([&walk, this](QWidget* w) { walk.lookByKeys(w, m_found); },
                                [this](QWidget* w) { shown(w); },
                                [this](QWidget* w) {
                                    for (const QString& p : kvrtest::OpeningKeys::enterEach(w))
                                        m_found << w->objectName() + ": " + p;
                                }) {}
        // What was wrong in the windows met, once the steps are done. A window that showed and went while
        // a command worked (a wait window) counts as looked at where it held nothing the keyboard reaches.
        QStringList problems() {
            for (const auto& [name, controls] : m_passing)
                if (controls == 0) kvrtest::FormKeys::lookedAt() << name;
            return m_found;
        }

    private:
        void shown(QWidget* w) {
            if (!w->isWindow() || w->isModal()) return;
            m_passing << std::pair{w->objectName(), keyboardControls(w)};
        }
        QStringList m_found;
        QList<std::pair<QString, qsizetype>> m_passing;
    };

    QPointer<QWidget> m_child;
    QStringList m_gridsOf, m_opened;
    EscapingPrompt m_prompt;
    // The database the walk goes on with, and the items that opened another.
    QString m_database;
    QStringList m_otherDatabase;
};

TEST_F(KeyboardWalkTest, EveryWindowOfTheMenusIsWalkedAndClosedByKeys) {
    // A database of the user's with two swimmers first, opened by File > Open/New as a user does (the
    // first swimmer chosen): the File menu then lists it among the recent databases.
    const QString family = openNewDatabase(QStringLiteral("Home.mdb"));
    addSwimmer(QStringLiteral("Smith"), QStringLiteral("Anna"));
    addSwimmer(QStringLiteral("Smith"), QStringLiteral("Bo"), QStringLiteral("M"));
    kvrtest::script().answerText(family);
    kvrtest::expectModal(
        [](QWidget* choice) {
            click(find<QAbstractButton>(choice, QStringLiteral("optAthlete(0)")));
            click(find<QAbstractButton>(choice, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    ASSERT_NE(workspace().currentSwimmer(), 0);
    // The demo database, its welcome and the choice of a swimmer looked at by keys as they show.
    QStringList problems;
    {
        KeysAsTheyShow demo(*this);
        demo.inside(QStringLiteral("frmDemoInfo"), QStringLiteral("cmdOK"));
        demo.inside(QStringLiteral("frmLogin"), [](QWidget* login) {
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        });
        menu(QStringLiteral("mnuFile"), Menu::File::OpenDemoDatabase);
        settle();
        ASSERT_TRUE(session().gDemoOpen);
        problems = demo.problems();
    }
    ASSERT_TRUE(childWindows().isEmpty());
    m_database = session().gDBPath;
    kvrtest::script().clear();
    setPrompt(&m_prompt);
    // The web browser as the program has it, from its module; the addresses and programs that would
    // reach outside are noted.
    BrowserModule browsers(QStringLiteral(KVR_WEB_MODULE_DIR));
    main().setBrowserWindows(&browsers);
    NotedLinks links;
    openLinksWith(&links);
    // The handheld installer is in place: Install KVR-E Mobile hands it on to be started.
    QFile installer(FileMenu::MobileInstallerPath());
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();
    CloseSeen closing;
    main().installEventFilter(&closing);
    QList<QAction*> items;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
            if (item->menu()) {
                collect(item->menu());
                continue;
            }
            items << item;
        }
    };
    for (QAction* top : main().menuBar()->actions()) {
        if (top->menu())
            collect(top->menu());
        else if (top->isEnabled() && top->isVisible())
            items << top;
    }
    QStringList walked;
    int pressed = 0;
    QStringList windowless, endings;
    for (QAction* item : items) {
        QStringList found;
        QList<Press> presses;
        QString windowName;
        const qsizetype asked = kvrtest::script().calls().size();
        closing.seen = false;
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
            if (name.isEmpty()) {
                // An item that acts at once: what it said (a question left by Esc, a file chooser
                // cancelled) is noted.
                if (first) {
                    QStringList said;
                    for (qsizetype c = asked; c < kvrtest::script().calls().size(); ++c)
                        said << kvrtest::script().calls()[c].text.section(QLatin1Char('\r'), 0, 0);
                    windowless << item->objectName() + " (" + said.join(" / ") + ")";
                }
                break;
            }
            if (first) walked << (windowName = name);
            if (!closed)
                found << QStringLiteral("%1 does not close on %2")
                             .arg(name, QKeySequence(closeKey | modifiers).toString());
        }
        // The window came as the main window was asked to close: one of its buttons ends the program,
        // so it is walked and left by Alt+C and Esc, its buttons not pressed.
        if (closing.seen) {
            endings << item->objectName() + " " + windowName;
            presses.clear();
        }
        // Every button the walk reached, pressed by its key (the window opened again where a press closed it).
        for (int next = 0, opened = 0; next < presses.size() && opened < 20; ++opened) {
            const int from = next;
            open(item, [&](QWidget* window) { next = pressAll(window, presses, from, found); });
            if (next == from) ++next; // the press closed the window as it opened
        }
        pressed += int(presses.size());
        for (const QString& p : found) problems << item->objectName() + " " + windowName + ": " + p;
        // The walk goes on in the program it started with, on the same database.
        if (!main().isVisible() || !workspace().isOpen() || session().gDBPath != m_database) {
            problems << item->objectName() + " " + windowName + ": the program or its database did not stay";
            break;
        }
    }
    main().removeEventFilter(&closing);
    // The windows other windows open, from the demo database with its son current; then those that
    // show once a file is chosen, in a database of their own.
    chooseSwimmer(1);
    {
        KeysAsTheyShow deeper(*this);
        openWindowsOfWindows(deeper);
        problems << deeper.problems();
    }
    // The demo database left as a user leaves it, for one of the user's own: the recent one.
    onNextModal([](QWidget* login) { login->close(); }, QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuLastFile"), 0);
    settle();
    cancelModalWaits();
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
    ASSERT_FALSE(session().gDemoOpen);
    // Questions before a window shows (Install Update's, to restart the program after its reports ran)
    // are left by Esc.
    m_prompt.escaping = true;
    openWindowsOfFiles([&](QWidget* window, const QString& after) {
        // Enter last, once the steps in the window (Create Update's folder and OK) are done.
        const bool stepsFollow = after.isEmpty() && window->findChild<QPushButton*>(QStringLiteral("cmdBrowse"));
        if (after.isEmpty()) lookByKeys(window, problems);
        // The handheld import's folder window, from its button.
        if (auto* folder = window->findChild<QPushButton*>(QStringLiteral("cmdDirectory")); folder && after.isEmpty()) {
            kvrtest::ModalCloser closer(window);
            folder->setFocus(Qt::TabFocusReason);
            key(Qt::Key_Return);
            settle();
        }
        if (!stepsFollow && window->isVisible())
            for (const QString& p : kvrtest::OpeningKeys::enterEach(window))
                problems << window->objectName() + ": " + p;
    });
    m_prompt.escaping = false;
    openLinksWith(nullptr);
    main().setBrowserWindows(nullptr);
    setPrompt(&kvrtest::script());
    problems << m_opened << kvrtest::FormKeys::modalProblems() << m_prompt.problems;
    EXPECT_GE(walked.size(), 20) << walked.join(' ').toStdString();
    // The grids with editable or tick columns are walked too, and their ticks set by Space.
    EXPECT_GE(gridsWalked(), 3);
    EXPECT_GE(ticksSet(), 1);
    // The keys in place of a drag or a click on a heading or a picture: the merges, the sorts of the
    // lists (meets, events, meet types, results, journal, workouts, code lists, memorised sets), the
    // planner's line moves, the recruiting picture's.
    EXPECT_GE(kvrtest::MouseKeys::pressed(), 30);
    std::cout << "Walked: " << walked.join(' ').toStdString() << std::endl;
    std::cout << walked.size() << " windows, " << gridsWalked() << " grids walked, " << ticksSet()
              << " ticks set by Space, " << pressed - pressesLeft() << " buttons pressed by keys (" << pressesLeft()
              << " left, changed by an earlier press), " << kvrtest::MouseKeys::pressed()
              << " keys in place of the mouse pressed" << std::endl
              << "Without a window: " << windowless.join(", ").toStdString() << std::endl
              << "Left by keys before the program ends: " << endings.join(", ").toStdString() << std::endl
              << "Reached outside: " << links.opened.join(", ").toStdString() << std::endl
              << "Opened another database: " << m_otherDatabase.join(", ").toStdString() << std::endl;
    EXPECT_EQ(links.opened.join(' ').toStdString(), FileMenu::MobileInstallerPath().toStdString());
    // The recent database is reached too.
    EXPECT_TRUE(m_otherDatabase.contains(QStringLiteral("mnuLastFile(0)"))) << m_otherDatabase.join(' ').toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems\n" << problems.join('\n').toStdString();
    // Every window of this program's sources is reached (the converter's are its own walk's).
    kvrtest::FormKeys::lookedAt() << main().objectName();
    const QStringList converter = kvrtest::windowsOfTheSources(QStringLiteral(KVR_UI_SOURCES "/converter"));
    QStringList unreached;
    for (const QString& name : kvrtest::windowsOfTheSources(QStringLiteral(KVR_UI_SOURCES)))
        if (!kvrtest::FormKeys::lookedAt().contains(name) && !converter.contains(name)) unreached << name;
    std::cout << kvrtest::FormKeys::lookedAt().size() << " windows looked at" << std::endl;
    EXPECT_EQ(unreached, QStringList());
}

} // namespace
