#include "ui/widgets/KeyboardFocus.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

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

} // namespace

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
        QWidget* target = grid ? grid : now;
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
}

void showKeyboardFocus(QWidget* window) {
    if (!window) return;
    frameKeyboardFocus();
}

} // namespace kvr
