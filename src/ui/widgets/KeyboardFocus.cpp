#include "ui/widgets/KeyboardFocus.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFocusFrame>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

namespace kvr {

namespace {

const QString kTabKeys = QStringLiteral("gridTabKeys");

// The grid whose cell editor is (or holds) widget, if any.
QAbstractItemView* editingGrid(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view->viewport()->isAncestorOf(widget) ? view : nullptr;
    return nullptr;
}

void leaveGrid(QAbstractItemView* view, bool forward) {
    commitCellEdit(view);
    // A refused entry may have opened its cell again: the user stays there to mend it.
    if (QWidget* focus = QApplication::focusWidget(); focus && editingGrid(focus) == view) return;
    view->setFocus(Qt::OtherFocusReason);
    // With the grid's own Tab stepping off, the key moves the focus along the window's chain; the
    // grid's Tab keys stand aside meanwhile, or the key would come back to them.
    const QList<QShortcut*> keys = view->findChildren<QShortcut*>(kTabKeys, Qt::FindDirectChildrenOnly);
    for (QShortcut* key : keys) key->setEnabled(false);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(view, &tab);
    for (QShortcut* key : keys) key->setEnabled(true);
}

} // namespace

void commitCellEdit(QAbstractItemView* view) {
    if (!view) return;
    const QModelIndex index = view->currentIndex();
    QWidget* editor = index.isValid() ? view->indexWidget(index) : nullptr;
    QAbstractItemDelegate* delegate = index.isValid() ? view->itemDelegateForIndex(index) : nullptr;
    if (!editor || !delegate) return;
    // The same path as leaving the cell: the view hands the text to the model, then closes the editor.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void tabLeavesGrid(QAbstractItemView* view) {
    if (!view || !view->findChildren<QShortcut*>(kTabKeys, Qt::FindDirectChildrenOnly).isEmpty()) return;
    view->setTabKeyNavigation(false);
    // The keys are taken before an open editor (whose delegate would step to the next cell) sees them.
    for (const bool forward : {true, false}) {
        auto* key = new QShortcut(forward ? QKeySequence(Qt::Key_Tab) : QKeySequence(Qt::SHIFT | Qt::Key_Tab), view);
        key->setObjectName(kTabKeys);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(key, &QShortcut::activated, view, [view, forward] { leaveGrid(view, forward); });
    }
}

void setKeyboardOrder(const QList<QWidget*>& controls, const QWidget* toolbar) {
    QList<QWidget*> chain = controls;
    if (toolbar)
        for (QWidget* button : toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (button->objectName().startsWith(QLatin1String("SSCTool(")) && button->focusPolicy() != Qt::NoFocus)
                chain << button;
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.isEmpty()) chain.first()->setFocus();
}

namespace {

// Takes the frame off its control before the control leaves its parent or goes (a tool bar that is
// destroyed hands its buttons out first): the frame's own watch would measure a parent half gone.
class FrameRelease : public QObject {
public:
    explicit FrameRelease(QFocusFrame* frame) : QObject(frame), m_frame(frame) {}

protected:
    bool eventFilter(QObject* control, QEvent* event) override {
        if ((event->type() == QEvent::ParentAboutToChange || event->type() == QEvent::Destroy) &&
            m_frame->widget() == control) {
            m_frame->setWidget(nullptr);
            deleteLater();
        }
        return false;
    }

private:
    QFocusFrame* m_frame;
};

// The control the frame goes around for control: one that fills a scroll area (a drawn view) or a
// page of stacked pages (a tab) leaves no room around it, so the frame marks what holds it.
QWidget* framedControl(QWidget* control) {
    QWidget* target = control;
    for (int depth = 0; depth < 4 && target; ++depth) {
        QWidget* parent = target->parentWidget();
        if (!parent || target->isWindow() || parent->isWindow()) break;
        auto* area = qobject_cast<QScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent && area->widget() == target &&
            area->objectName() != QLatin1String("kvrWindowBody") && !area->isWindow() &&
            !area->parentWidget()->isWindow())
            target = area;
        else if (qobject_cast<QStackedWidget*>(parent) && target->geometry() == parent->rect() &&
                 !parent->parentWidget()->isWindow())
            target = parent;
        else
            break;
    }
    return target ? target : control;
}

// The window the keyboard goes to when a window of the program closed and left none active: the
// modal window still open, else the main window the closed one belonged to. Another window that
// stays open is left to the platform.
QWidget* windowAfterClose(QWidget* owner) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (owner) return owner->isVisible() && qobject_cast<QMainWindow*>(owner) ? owner : nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
    return nullptr;
}

// Gives the keyboard back once a window of the program closed and left none active (a dialog that a
// message box closed with it, a wait window): the window it leaves takes it, as if clicked. The
// platform may take the activation away a little after the close: that is watched for a moment too.
class KeyboardReturn : public QObject {
public:
    explicit KeyboardReturn(QObject* parent) : QObject(parent) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (!now && !m_watch.hasExpired()) QTimer::singleShot(0, this, [this] { giveBack(); });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide) return false;
        auto* closed = qobject_cast<QWidget*>(watched);
        if (!closed || !closed->isWindow() || closed->windowType() == Qt::Popup ||
            closed->windowType() == Qt::ToolTip || closed->windowType() == Qt::SplashScreen)
            return false;
        m_owner = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        m_watch = QDeadlineTimer(500);
        QTimer::singleShot(0, this, [this] { giveBack(); });
        return false;
    }

private:
    void giveBack() {
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return;
        if (QApplication::activePopupWidget()) return;
        QWidget* target = windowAfterClose(m_owner);
        if (!target) return;
        // Activation gives the keyboard to the control that last had it in that window; in the main
        // window, that of the child window the workspace has made active meanwhile.
        auto* main = qobject_cast<QMainWindow*>(target);
        auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
        if (QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr; sub && sub->widget())
            if (QWidget* last = sub->widget()->focusWidget(); last && last->isVisible())
                last->setFocus(Qt::ActiveWindowFocusReason);
        target->activateWindow();
    }

    QPointer<QWidget> m_owner;
    QDeadlineTimer m_watch;
};

} // namespace

void keepFocusInView(QScrollArea* area) {
    if (!area || !qApp) return;
    // Held as a widget: while the area is destroyed (its children's focus going) it is a scroll area no more.
    QWidget* held = area;
    QObject::connect(qApp, &QApplication::focusChanged, area, [held](QWidget*, QWidget* now) {
        auto* area = qobject_cast<QScrollArea*>(held);
        if (!area) return;
        QWidget* body = area->widget();
        if (!now || !body || !body->isAncestorOf(now) || !area->isVisible()) return;
        // The whole control where the view holds it (a text box's cursor alone is not enough), else its
        // cursor or top.
        const QRect rect(now->mapTo(body, QPoint(0, 0)), now->size());
        if (rect.height() <= area->viewport()->height() && rect.width() <= area->viewport()->width())
            area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
        else
            area->ensureWidgetVisible(now);
    });
    // A tab chosen shows its page's controls below its tabs, as far as the view holds them, the tabs first.
    if (QWidget* body = area->widget())
        for (QTabWidget* tabs : body->findChildren<QTabWidget*>())
            QObject::connect(tabs, &QTabWidget::currentChanged, area, [held, tabs] {
                auto* area = qobject_cast<QScrollArea*>(held);
                QWidget* page = tabs->currentWidget();
                if (!area || !page || !area->widget() || !area->isVisible()) return;
                const QPoint tabsAt = tabs->mapTo(area->widget(), QPoint(0, 0));
                const QRect controls = page->childrenRect().translated(page->mapTo(area->widget(), QPoint(0, 0)));
                area->ensureVisible(tabsAt.x(), controls.bottom(), 0, 4);
                area->ensureVisible(tabsAt.x(), tabsAt.y(), 0, 4);
            });
}

void frameKeyboardFocus() {
    static QObject* follower = nullptr;
    if (follower || !qApp) return;
    follower = new QObject(qApp);
    // One frame per window (the main window's frame serves its child windows); a frame that went
    // with a control's parent is made again.
    auto* frames = new QHash<QWidget*, QPointer<QFocusFrame>>;
    QObject::connect(follower, &QObject::destroyed, [frames] { delete frames; });
    const auto follow = [frames](QWidget* now) {
        QWidget* top = now ? now->window() : nullptr;
        if (!top || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip) return;
        QAbstractItemView* grid = editingGrid(now);
        QWidget* target = grid ? grid : framedControl(now);
        QPointer<QFocusFrame>& frame = (*frames)[top];
        if (target->isWindow()) {
            if (frame) frame->setWidget(nullptr);
            return;
        }
        if (!frame) {
            frame = new QFocusFrame(top);
            frame->setObjectName(QStringLiteral("keyboardFocusFrame"));
        }
        if (frame->widget() == target) return;
        delete frame->findChild<FrameRelease*>(QString(), Qt::FindDirectChildrenOnly);
        frame->setWidget(target);
        // Installed after the frame's own watch, so that it is asked first.
        target->installEventFilter(new FrameRelease(frame));
        // A control that goes away takes the frame off with it.
        QPointer<QFocusFrame> guarded = frame;
        QObject::connect(target, &QObject::destroyed, guarded, [guarded, target] {
            if (guarded && guarded->widget() == target) guarded->setWidget(nullptr);
        });
    };
    QObject::connect(qApp, &QApplication::focusChanged, follower, [follow](QWidget*, QWidget* now) { follow(now); });
    // A window that goes away takes its entry along.
    QObject::connect(qApp, &QApplication::focusChanged, follower, [frames](QWidget*, QWidget*) {
        for (auto it = frames->begin(); it != frames->end();) it = it.value() ? std::next(it) : frames->erase(it);
    });
    follow(QApplication::focusWidget());
    qApp->installEventFilter(new KeyboardReturn(follower));
}

void showKeyboardFocus(QWidget* window) {
    if (!window) return;
    frameKeyboardFocus();
}

} // namespace kvr
