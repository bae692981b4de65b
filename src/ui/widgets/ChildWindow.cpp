#include "ui/widgets/ChildWindow.h"

#include "ui/widgets/GridFit.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/WindowFit.h"

#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace kvr {

namespace {

const char* const kHelperProperty = "kvrChildWindow";

// The item view of window whose cell editor holds the focus, if any (editors live on the viewport).
QAbstractItemView* editingView(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return focus != view && focus != view->viewport() && view->viewport()->isAncestorOf(focus) ? view : nullptr;
    return nullptr;
}


// Gives the active child window's own keys (its shortcuts and access keys) priority over the main
// window's menus: a key both claim goes to the child window the user works in.
class ChildKeyRouter : public QObject {
public:
    explicit ChildKeyRouter(QMdiArea* area) : QObject(area), m_area(area) {
        setObjectName(name());
        qApp->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kvrChildKeyRouter"); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        QMdiSubWindow* sub = m_area->activeSubWindow();
        QWidget* child = sub ? sub->widget() : nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (!child || !focus || (focus != child && !child->isAncestorOf(focus))) return false;
        auto* shortcutEvent = static_cast<QShortcutEvent*>(event);
        QWidget* owner = qobject_cast<QWidget*>(receiver);
        if (auto* sc = qobject_cast<QShortcut*>(receiver)) owner = qobject_cast<QWidget*>(sc->parent());
        if (owner && (owner == child || child->isAncestorOf(owner))) {
            // The child's own key, but claimed by the menus as well: it is the child's. An access key
            // two items of its menu bar share is always the first item's (never each by turns).
            if (!shortcutEvent->isAmbiguous()) return false;
            if (!qobject_cast<QMenuBar*>(receiver)) return trigger(receiver);
        }
        const QKeySequence key = shortcutEvent->key();
        for (QShortcut* sc : child->findChildren<QShortcut*>()) {
            auto* holder = qobject_cast<QWidget*>(sc->parent());
            if (sc->isEnabled() && sc->key() == key && holder && holder->isVisible()) return trigger(sc);
        }
        for (QAbstractButton* button : child->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && button->shortcut() == key)
                return trigger(button);
        // The child's own menu bar and tabs: a menu opens, a command runs, a tab comes forward.
        for (QMenuBar* bar : child->findChildren<QMenuBar*>()) {
            if (!bar->isVisible()) continue;
            for (QAction* action : bar->actions())
                if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key) {
                    if (action->menu())
                        bar->setActiveAction(action);
                    else
                        action->trigger();
                    return true;
                }
        }
        for (QTabBar* tabs : child->findChildren<QTabBar*>()) {
            if (!tabs->isVisible()) continue;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && QKeySequence::mnemonic(tabs->tabText(i)) == key) {
                    tabs->setCurrentIndex(i);
                    return true;
                }
        }
        for (QLabel* label : child->findChildren<QLabel*>())
            if (label->buddy() && label->isVisible() && label->buddy()->isEnabled() &&
                QKeySequence::mnemonic(label->text()) == key) {
                label->buddy()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        return false;
    }

private:
    static bool trigger(QObject* target) {
        if (auto* sc = qobject_cast<QShortcut*>(target)) {
            emit sc->activated();
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(target)) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
        return false;
    }

    QMdiArea* m_area;
};

// Esc on an open drop-down list (a combo box's popup) closes the list only: the key is kept from
// the shortcuts of the window that holds the list.
class PopupEscapeGuard : public QObject {
public:
    static void install() {
        static PopupEscapeGuard* guard = nullptr;
        if (guard) return;
        guard = new PopupEscapeGuard;
        guard->setParent(qApp);
        qApp->installEventFilter(guard);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !QApplication::activePopupWidget()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) return false;
        key->accept();
        return true;
    }
};

// Sends the posted layout requests until a pass leaves none (at most a few passes).
void runLayoutPasses() {
    struct Counter : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest) ++seen;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    for (int pass = 0; pass < 8; ++pass) {
        const int before = counter.seen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.seen == before) break;
    }
    qApp->removeEventFilter(&counter);
}

} // namespace

ChildWindow::ChildWindow(QWidget* window, Workspace* workspace, Follows follows)
    : QObject(window), m_window(window), m_workspace(workspace), m_follows(follows) {
    window->setProperty(kHelperProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    window->installEventFilter(this);
    installHelpKey(window);
    PopupEscapeGuard::install();

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &ChildWindow::escape);
    m_altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), window);
    m_altC->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_altC, &QShortcut::activated, this, [this] {
        if (m_window) m_window->close();
    });

    if (m_workspace) {
        Workspace* ws = m_workspace;
        // What the window reads as it opens is what is committed now.
        m_shownSerial = ws->commitSerial();
        // A cell typed but not stored is stored in the database it was typed in before that one goes.
        connect(ws, &Workspace::databaseLeaving, this, [this] {
            if (!m_closing && m_window && m_commit) m_commit();
        });
        connect(ws, &Workspace::databaseChanged, this, [this] { changed(Follow::Database); });
        if (follows.testFlag(Follow::Swimmer))
            connect(ws, &Workspace::swimmerChanged, this, [this] { changed(Follow::Swimmer); });
        if (follows.testFlag(Follow::Meet)) connect(ws, &Workspace::meetChanged, this, [this] { changed(Follow::Meet); });
        if (follows.testFlag(Follow::Standard))
            connect(ws, &Workspace::standardChanged, this, [this] { changed(Follow::Standard); });
        connect(ws, &Workspace::tablesChanged, this, &ChildWindow::rowsChanged);
        if (follows.testFlag(Follow::Swimmers))
            connect(ws, &Workspace::swimmersChanged, this, [this] { kindChanged(Follow::Swimmers); });
        if (follows.testFlag(Follow::Meets))
            connect(ws, &Workspace::meetsChanged, this, [this] { kindChanged(Follow::Meets); });
        if (follows.testFlag(Follow::Standards))
            connect(ws, &Workspace::standardsChanged, this, [this] { kindChanged(Follow::Standards); });
        if (follows.testFlag(Follow::Events))
            connect(ws, &Workspace::eventsChanged, this, [this] { kindChanged(Follow::Events); });
    }
    // The control the keyboard leaves the window from is where it comes back to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (m_window && old && m_window->isAncestorOf(old) && !(now && m_window->isAncestorOf(now))) m_keyboard = old;
    });
    hookFrame();
}

ChildWindow& ChildWindow::onActivate(std::function<void()> steps) {
    m_activate = std::move(steps);
    return *this;
}
ChildWindow& ChildWindow::onChange(std::function<void(Follow)> reload) {
    m_reload = std::move(reload);
    return *this;
}
ChildWindow& ChildWindow::showsTables(const QStringList& tables) {
    return showsTables([tables] { return tables; });
}
ChildWindow& ChildWindow::showsTables(std::function<QStringList()> tables) {
    m_tables = std::move(tables);
    return *this;
}

ChildWindow& ChildWindow::onDelete(std::function<void()> command) {
    if (!m_delete && m_window) {
        auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), m_window);
        del->setContext(Qt::WidgetWithChildrenShortcut);
        connect(del, &QShortcut::activated, this, [this] {
            if (m_delete && !m_closing && !editingView(m_window)) m_delete();
        });
    }
    m_delete = std::move(command);
    return *this;
}
ChildWindow& ChildWindow::onCommit(std::function<bool()> commit) {
    m_commit = std::move(commit);
    return *this;
}
ChildWindow& ChildWindow::withoutAltC() {
    delete m_altC;
    m_altC = nullptr;
    return *this;
}

QMdiSubWindow* ChildWindow::frame() const { return m_frame; }

ChildWindow* ChildWindow::of(const QWidget* window) {
    if (!window) return nullptr;
    return qobject_cast<ChildWindow*>(window->property(kHelperProperty).value<QObject*>());
}

QMdiArea* ChildWindow::areaOf(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
        if (auto* main = qobject_cast<QMainWindow*>(w))
            if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget())) return area;
    }
    return nullptr;
}

QMdiSubWindow* ChildWindow::host(QWidget* window, QWidget* from) {
    QMdiArea* area = areaOf(from);
    if (!area) {
        window->show();
        return nullptr;
    }
    if (!area->findChild<QObject*>(ChildKeyRouter::name(), Qt::FindDirectChildrenOnly)) new ChildKeyRouter(area);
    // The frame elides its title again at each of the many resizes and layout passes of its sizing:
    // it is given the title once it has its size.
    const QString title = window->windowTitle();
    if (!title.isEmpty()) window->setWindowTitle(QString());
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Every hosted window closes its frame (and takes the common keys) through the helper: a window
    // that came without one gets one that follows nothing.
    if (!of(window)) new ChildWindow(window, nullptr, Follow::Nothing);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(area->window()->windowIcon());
    // The first size shows the whole layout where the area has room for it (never more than the area
    // where the layout allows it); where it has not, the window takes the area and its body scrolls.
    sub->resize(sub->sizeHint().expandedTo(sub->minimumSizeHint()));
    const QRect room = area->viewport()->rect();
    if (room.isValid() && !room.isEmpty()) fitWindowIntoRoom(sub, room);
    // Added while the active window is maximized, the window is maximized too: it takes the area
    // again (its fitting above only let its body scroll inside it).
    const bool maximized = sub->isMaximized();
    const bool sized = room.isValid() && !room.isEmpty() && !maximized;
    if (maximized) sub->setGeometry(room);
    sub->show();
    if (!title.isEmpty()) {
        // The layout passes the showing asked for, each of which measures the frame's title bar; a
        // pass may ask for another (a box's new size resizes its parent).
        runLayoutPasses();
        window->setWindowTitle(title);
        if (sized) widenForTitle(sub, room.size());
    }
    // The area's placement (or the window's own) may put the frame past an edge: it is moved inside,
    // its title and menus in view where it cannot all fit.
    if (sized) {
        const int x = std::max(0, std::min(sub->x(), room.width() - sub->width()));
        const int y = std::max(0, std::min(sub->y(), room.height() - sub->height()));
        if (x != sub->x() || y != sub->y()) sub->move(x, y);
    }
    area->setActiveSubWindow(sub);
    return sub;
}

void ChildWindow::hookFrame() {
    auto* sub = m_window ? qobject_cast<QMdiSubWindow*>(m_window->parentWidget()) : nullptr;
    if (!sub || sub == m_frame) return;
    m_frame = sub;
    connect(sub, &QMdiSubWindow::aboutToActivate, this, &ChildWindow::queueActivation);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (m_keyboardQueued) return;
        m_keyboardQueued = true;
        // Looked at once the frame has placed the keyboard (after the siblings' closing is through).
        QTimer::singleShot(0, this, &ChildWindow::returnKeyboard);
    });
}

void ChildWindow::returnKeyboard() {
    m_keyboardQueued = false;
    if (m_closing || !m_window || !m_frame || !m_window->isVisible()) return;
    if (QMdiArea* area = m_frame->mdiArea(); !area || area->activeSubWindow() != m_frame) return;
    // A control the user can click into has the keyboard by the user's choice (a click, a key); a
    // tool button, the frame or the window itself got it by the frame's own fallback.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != m_frame && !m_frame->isAncestorOf(focus))) return;
    if (focus != m_frame && focus != m_window && (focus->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) return;
    QWidget* back = m_keyboard;
    if (!back || back == focus || !m_window->isAncestorOf(back) || !back->isVisible() || !back->isEnabled() ||
        back->focusPolicy() == Qt::NoFocus)
        return;
    back->setFocus(Qt::ActiveWindowFocusReason);
}

void ChildWindow::queueActivation() {
    if (m_closing || m_activationQueued) return;
    // The program coming forward again (after another program's window or a passing top-level
    // window) re-activates its active child: no activation of a window that stayed the active child.
    if (m_activatedOnce && m_activeChild) return;
    m_activationQueued = true;
    // Runs once the activation is complete; the timer dies with the window.
    QTimer::singleShot(0, this, &ChildWindow::runActivation);
}

void ChildWindow::runActivation() {
    m_activationQueued = false;
    if (m_closing || !m_window || !m_window->isVisible()) return;
    if (m_frame)
        if (QMdiArea* area = m_frame->mdiArea(); area && area->activeSubWindow() && area->activeSubWindow() != m_frame)
            return;
    m_activatedOnce = true;
    m_activeChild = true;
    if (m_frame && m_frame->mdiArea() && !m_areaHooked) {
        m_areaHooked = true;
        connect(m_frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub != m_frame) m_activeChild = false;
        });
    }
    if (m_activate) m_activate();
}

void ChildWindow::changed(Follow what) {
    if (m_closing || !m_window) return;
    const bool gone = what == Follow::Database &&
                      (!m_follows.testFlag(Follow::Database) || (m_workspace && !m_workspace->isOpen()));
    if (gone || !m_reload) {
        // Another database: the window closes without writing anything into what is open now.
        m_discard = gone;
        m_window->close();
        m_discard = false;
        return;
    }
    m_reload(what);
}

void ChildWindow::upToDate() {
    if (m_workspace) m_shownSerial = m_workspace->commitSerial();
}

void ChildWindow::rowsChanged(const QSet<QString>& tables) {
    m_reloadedForNotice = false;
    if (m_closing || !m_window || !m_workspace) return;
    // Only commits after the rows the window shows were read are news to it.
    bool news = false;
    if (m_tables)
        for (const QString& table : m_tables()) {
            const QString name = table.toUpper();
            news = news || (tables.contains(name) && m_workspace->tableSerial(name) > m_shownSerial);
        }
    const quint64 serial = m_workspace->commitSerial();
    if (!news) {
        // The kinds of rows that come with this notice were shown already too when nothing is news.
        m_reloadedForNotice = m_shownSerial >= serial;
        return;
    }
    m_reloadedForNotice = true;
    m_changedTables = tables;
    reloadForNotice(Follow::Rows);
    m_changedTables.clear();
}

void ChildWindow::kindChanged(Follow what) {
    if (m_reloadedForNotice || m_closing || !m_window) return;
    reloadForNotice(what);
}

void ChildWindow::reloadForNotice(Follow what) {
    // A cell typed but not stored is stored (or refused, and said) for the row it was typed in before
    // the rows are read again; the reload then shows every commit so far, that one too.
    if (m_reload && m_commit) m_commit();
    changed(what);
    if (m_workspace) m_shownSerial = m_workspace->commitSerial();
}

void ChildWindow::escape() {
    if (!m_window) return;
    if (QAbstractItemView* view = editingView(m_window)) {
        // The first Esc cancels the cell edit: the editor's own handling gets the key.
        if (QWidget* editor = QApplication::focusWidget()) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &key);
        }
        if (editingView(m_window) == view) view->setFocus();
        return;
    }
    m_window->close();
}

bool ChildWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::ParentChange:
            hookFrame();
            break;
        case QEvent::Show:
            if (m_altC && altCTaken(m_window)) withoutAltC();
            keepGridsFitted(m_window);
            if (!m_activatedOnce) queueActivation();
            break;
        case QEvent::Close:
            if (!m_discard && !m_closing && m_commit && !m_commit()) {
                event->ignore();
                return true;
            }
            m_closing = true;
            afterClose();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChildWindow::afterClose() {
    // Once the close is through, the frame closes too; a window that refused its close goes on as
    // before. A window that deletes itself on closing takes this helper with it: the frame does
    // this on its own then.
    QPointer<ChildWindow> self(this);
    QPointer<QWidget> window(m_window);
    QPointer<QMdiSubWindow> frame(m_frame);
    QObject* context = frame ? static_cast<QObject*>(frame.data()) : this;
    QTimer::singleShot(0, context, [self, window, frame] {
        if (window && window->isVisible()) {
            if (self) self->m_closing = false;
            return;
        }
        if (frame && frame->isVisible()) frame->close();
    });
}

} // namespace kvr
