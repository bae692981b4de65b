#include "ui/widgets/KeyboardFocus.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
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
    if (!view) return;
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

void showKeyboardFocus(QWidget* window) {
    if (!window) return;
    auto* frame = new QFocusFrame(window);
    frame->setObjectName(QStringLiteral("keyboardFocusFrame"));
    QPointer<QFocusFrame> guarded(frame);
    const auto follow = [guarded, window](QWidget* now) {
        if (!guarded) return;
        QWidget* target = nullptr;
        if (now && now != window && window->isAncestorOf(now)) {
            QAbstractItemView* grid = editingGrid(now);
            target = grid ? grid : now;
        }
        if (guarded->widget() == target) return;
        guarded->setWidget(target);
        // A control that goes away takes the frame off with it.
        if (target)
            QObject::connect(target, &QObject::destroyed, guarded, [guarded, target] {
                if (guarded && guarded->widget() == target) guarded->setWidget(nullptr);
            });
    };
    QObject::connect(qApp, &QApplication::focusChanged, frame, [follow](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

} // namespace kvr
