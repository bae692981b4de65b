#include "ui/widgets/WindowFit.h"

#include "ui/widgets/BoxFit.h"
#include "ui/widgets/GridFit.h"
#include "ui/widgets/KeyboardFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace kvr {

namespace {

const char* const kFittedProperty = "kvrWindowFitted";
const char* const kBodyName = "kvrWindowBody";
const char* const kPlacingProperty = "kvrWindowPlacing";
const char* const kCentredAtProperty = "kvrWindowCentredAt";
const char* const kPendingProperty = "kvrWindowPending";
const char* const kLookQueuedProperty = "kvrWindowLookQueued";
const char* const kReportsProperty = "kvrWindowReports";
const char* const kSettlingProperty = "kvrWindowSettling";
const char* const kFractionsProperty = "kvrWindowFractions";
// How long after its first activation a window manager's placing of a window is still followed.
constexpr int kPlacingGrace = 500;
// How long the window manager's reports of a window's place and size must be quiet before they are
// acted on: one placing sends several, and the first may be stale (the place the window had before
// the manager framed it, or a frame measured against an old size).
constexpr int kSettleTime = 100;
// What a look at a window does: keep its frame inside the room, fit it again after it grew, or (sized
// anew before it was on the screen) fit it and centre it on its parent again.
enum Look { KeepInside = 1, Refit = 2, Recentre = 4 };

// A widget that belongs in a button row: a button, a caption, a progress bar, or a plain box of them.
bool rowWidget(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QDialogButtonBox*>(w) ||
        qobject_cast<const QLabel*>(w) || qobject_cast<const QProgressBar*>(w))
        return true;
    const QMetaObject* type = w->metaObject();
    if (type != &QWidget::staticMetaObject && type != &QFrame::staticMetaObject) return false;
    const auto inside = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::all_of(inside.begin(), inside.end(), [](const QWidget* c) { return c->isWindow() || rowWidget(c); });
}

bool holdsPushButton(QLayoutItem* item) {
    if (QWidget* w = item->widget())
        return qobject_cast<QPushButton*>(w) || qobject_cast<QDialogButtonBox*>(w) || !w->findChildren<QPushButton*>().isEmpty();
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (holdsPushButton(l->itemAt(i))) return true;
    return false;
}

// True when item is a row of buttons (with spacing, captions and boxes of buttons).
bool isButtonRow(QLayoutItem* item) {
    if (QWidget* w = item->widget()) return rowWidget(w) && holdsPushButton(item);
    QLayout* l = item->layout();
    if (!l) return false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* part = l->itemAt(i);
        if (part->spacerItem()) continue;
        if (part->widget() && !rowWidget(part->widget())) return false;
        if (part->layout() && !isButtonRow(part)) return false;
    }
    return holdsPushButton(item);
}

// The widgets a layout places (in its sub-layouts too) that are children of parent.
void placedWidgets(QLayout* layout, QWidget* parent, QList<QWidget*>& into) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget(); w && w->parentWidget() == parent)
            into << w;
        else if (QLayout* sub = item->layout())
            placedWidgets(sub, parent, into);
    }
}

// What the window needs at least: its layout's minimum, or the minimum it set itself.
QSize needed(QWidget* window) {
    if (QLayout* layout = window->layout()) layout->activate();
    return window->minimumSizeHint().expandedTo(window->minimumSize());
}

bool fits(const QSize& size, const QSize& room) { return size.width() <= room.width() && size.height() <= room.height(); }

// The frame the window manager puts around a top-level window: its own once shown, else that of
// another shown window of the program; before any is known, room for a usual title bar and border.
// A frame the platform measured against a size the window no longer has is not taken: one with a side
// below nothing or wider than a title bar of a few lines.
bool plausibleFrame(const QMargins& m) {
    constexpr int widest = 100;
    return !m.isNull() && std::min({m.left(), m.top(), m.right(), m.bottom()}) >= 0 &&
           std::max({m.left(), m.top(), m.right(), m.bottom()}) <= widest;
}

QMargins frameOf(const QWidget* window) {
    const auto known = [](const QWidget* w) {
        return w->windowHandle() && plausibleFrame(w->windowHandle()->frameMargins());
    };
    if (known(window)) return window->windowHandle()->frameMargins();
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && known(other)) return other->windowHandle()->frameMargins();
    return QMargins(4, 28, 4, 4);
}

// Puts a window's frame at outside (its frame margins around the window).
void placeFrame(QWidget* window, const QRect& outside, const QMargins& frame) {
    const QRect inner = outside.marginsRemoved(frame);
    if (inner.topLeft() != window->geometry().topLeft()) window->setGeometry(inner);
}

// The top-left corner that puts a frame of that size inside the room (the top-left corner first
// where it cannot all fit).
QPoint insideRoom(const QRect& outside, const QRect& room) {
    return {std::max(room.left(), std::min(outside.left(), room.right() + 1 - outside.width())),
            std::max(room.top(), std::min(outside.top(), room.bottom() + 1 - outside.height()))};
}

// Puts a window's frame at the fractions it asked for of the screen's free width and height.
void placeAtOwnFractions(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPointF at = window->property(kFractionsProperty).toPointF();
    const QRect area = screen->geometry();
    const QMargins frame = frameOf(window);
    QRect outside(QPoint(), window->size().grownBy(frame));
    outside.moveTopLeft({area.left() + int((area.width() - outside.width()) * at.x()),
                         area.top() + int((area.height() - outside.height()) * at.y())});
    outside.moveTopLeft(insideRoom(outside, screen->availableGeometry()));
    placeFrame(window, outside, frame);
}

// Centres a dialog's frame on its parent window's frame, inside the screen's free area: where a dialog
// places itself before the window manager's frame is known, and again after it was sized anew as it showed.
// A window placed at fractions of the screen goes back to them instead.
void centreOnParent(QWidget* window) {
    if (window && window->property(kFractionsProperty).isValid()) {
        placeAtOwnFractions(window);
        return;
    }
    QWidget* parent = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = window ? window->screen() : nullptr;
    if (!qobject_cast<QDialog*>(window) || !parent || !parent->isVisible() || !screen) return;
    const QMargins frame = frameOf(window);
    QRect outside(QPoint(), window->size().grownBy(frame));
    outside.moveCenter(parent->geometry().marginsAdded(frameOf(parent)).center());
    outside.moveTopLeft(insideRoom(outside, screen->availableGeometry()));
    placeFrame(window, outside, frame);
}

// Fits every top-level window into its screen's free area when it first shows.
class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::WindowActivate && type != QEvent::Resize) ||
            !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        if (type == QEvent::Show) {
            shown(w);
            return false;
        }
        if (!w->property(kFittedProperty).toBool()) return false;
        const bool placing = w->property(kPlacingProperty).toBool();
        // The window manager's reports are acted on once they are all in.
        if ((type == QEvent::Move || type == QEvent::Resize) && event->spontaneous() &&
            (placing || w->property(kPendingProperty).toInt() != 0))
            settleReports(w);
        if (type == QEvent::Resize) {
            // A window that grows while it shows (its own adjustSize, a bar or an answer shown) is fitted
            // again where it then runs past the room; one sized anew before it is on the screen (its file
            // read in as it shows) is fitted and centred on its parent again at that size.
            const auto* resize = static_cast<QResizeEvent*>(event);
            // A main window's own sizes are its own: it is only kept inside the room while placed.
            if (qobject_cast<QMainWindow*>(w)) {
                if (placing) look(w, KeepInside);
                return false;
            }
            const bool grew = resize->size().width() > resize->oldSize().width() ||
                              resize->size().height() > resize->oldSize().height();
            const bool own = !event->spontaneous() && w->isVisible();
            if (own && placing && !(w->windowHandle() && w->windowHandle()->isExposed()))
                look(w, Recentre);
            else if (own && grew)
                look(w, Refit);
            else if (placing)
                look(w, KeepInside);
            return false;
        }
        // Until a moment after it is first active, a window is still being placed (the window manager
        // puts its frame around it, and may centre it again once it has grown while being mapped): its
        // frame is kept inside the room, and a last time as the placing ends.
        if (placing) {
            if (type == QEvent::WindowActivate)
                QTimer::singleShot(kPlacingGrace, w, [w] {
                    look(w, KeepInside);
                    w->setProperty(kPlacingProperty, false);
                });
            look(w, KeepInside);
        }
        return false;
    }

private:
    static QScreen* screenOf(QWidget* w) { return w->screen() ? w->screen() : QGuiApplication::primaryScreen(); }
    // The first showing: the window is fitted into the room. A window the program did not move keeps the
    // place it takes (a dialog's frame is centred on its parent's frame once its size is fitted).
    static void shown(QWidget* w) {
        // A message box sizes itself around its text within the screen (its layout is its own, not to be
        // wrapped).
        if (w->property(kFittedProperty).toBool() || qobject_cast<QMessageBox*>(w)) return;
        const Qt::WindowType kind = w->windowType();
        if (kind != Qt::Window && kind != Qt::Dialog && kind != Qt::Tool && kind != Qt::Sheet) return;
        w->setProperty(kFittedProperty, true);
        w->setProperty(kPlacingProperty, true);
        // A main window sizes and places itself by its own rules; while the window manager places it,
        // its frame is only kept inside the room.
        if (qobject_cast<QMainWindow*>(w)) return;
        QScreen* screen = screenOf(w);
        if (!screen) return;
        const bool fractions = w->property(kFractionsProperty).isValid();
        const bool moved = w->testAttribute(Qt::WA_Moved) && !fractions;
        fitWindowIntoRoom(w, screen->availableGeometry(), frameOf(w), moved);
        // Its grids follow their rows, as a child window's do: grown columns widen it where there is room.
        keepGridsFitted(w);
        if (moved) return;
        centreOnParent(w);
        w->setProperty(kCentredAtProperty, w->pos());
    }
    // Looks at the window once the events now queued are handled, or once the window manager's reports
    // have settled.
    static void look(QWidget* w, Look what) {
        w->setProperty(kPendingProperty, w->property(kPendingProperty).toInt() | what);
        if (w->property(kSettlingProperty).toBool() || w->property(kLookQueuedProperty).toBool()) return;
        w->setProperty(kLookQueuedProperty, true);
        QTimer::singleShot(0, w, [w] {
            w->setProperty(kLookQueuedProperty, false);
            lookNow(w);
        });
    }
    // A report of the window manager came: the window is looked at once none has come for a while.
    static void settleReports(QWidget* w) {
        const int count = w->property(kReportsProperty).toInt() + 1;
        w->setProperty(kReportsProperty, count);
        w->setProperty(kSettlingProperty, true);
        QTimer::singleShot(kSettleTime, w, [w, count] {
            if (w->property(kReportsProperty).toInt() != count) return;
            w->setProperty(kSettlingProperty, false);
            lookNow(w);
        });
    }
    static void lookNow(QWidget* w) {
        if (w->property(kSettlingProperty).toBool()) return;
        const int what = w->property(kPendingProperty).toInt();
        w->setProperty(kPendingProperty, 0);
        QScreen* screen = screenOf(w);
        if (!what || !screen || !w->isVisible()) return;
        const QRect room = screen->availableGeometry();
        const QVariant centredAt = w->property(kCentredAtProperty);
        // A window at its fractions that grew is placed at them again at its new size.
        const bool atFractions = w->property(kFractionsProperty).isValid() && centredAt.isValid() &&
                                 centredAt.toPoint() == w->pos();
        if (((what & Recentre) && centredAt.isValid() && centredAt.toPoint() == w->pos()) ||
            ((what & Refit) && atFractions)) {
            fitWindowIntoRoom(w, room, frameOf(w), false);
            centreOnParent(w);
            keepInside(w);
            w->setProperty(kCentredAtProperty, w->pos());
        } else if ((what & (Refit | Recentre)) && !room.contains(w->geometry().marginsAdded(frameOf(w)))) {
            fitWindowIntoRoom(w, room, frameOf(w), true);
        } else {
            keepInside(w);
        }
    }
    // Moves the window's frame inside the room, its top-left corner first where it cannot all fit.
    static void keepInside(QWidget* w) {
        QScreen* screen = screenOf(w);
        if (!screen || !w->isVisible()) return;
        const QRect room = screen->availableGeometry();
        const QMargins frame = frameOf(w);
        QRect outside = w->geometry().marginsAdded(frame);
        if (room.contains(outside)) return;
        outside.moveTopLeft(insideRoom(outside, room));
        placeFrame(w, outside, frame);
    }
};

} // namespace

void widenForTitle(QWidget* window, const QSize& space, const QMargins& frame) {
    const int need = std::min({titleWidth(window, frame) - frame.left() - frame.right(), space.width(),
                               window->maximumWidth()});
    if (window->width() < need) window->resize(need, window->height());
}

bool scrollWindowBody(QWidget* window) {
    QLayout* top = window ? window->layout() : nullptr;
    if (!top || qobject_cast<QMainWindow*>(window) || window->findChild<QScrollArea*>(QLatin1String(kBodyName), Qt::FindDirectChildrenOnly)) return false;
    top->activate();
    const QSize layoutLeast = top->totalMinimumSize();
    const QSize ownLeast = window->minimumSize();
    const QMargins margins = top->contentsMargins();
    QPointer<QWidget> focus = window->focusWidget();

    // The button row at the foot of a column layout stays outside the scrolling body.
    QLayoutItem* row = nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(top); box && box->direction() == QBoxLayout::TopToBottom) {
        int last = box->count() - 1;
        while (last > 0 && box->itemAt(last)->isEmpty()) --last;
        if (last > 0 && isButtonRow(box->itemAt(last))) row = box->takeAt(last);
    }
    QWidget* menuBar = top->menuBar();
    if (menuBar) top->setMenuBar(nullptr);

    QList<QWidget*> moving;
    placedWidgets(top, window, moving);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kBodyName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("kvrWindowBodyWidget"));
    // The body is in the window before the widgets move in: they keep their place in its tab order.
    scroll->setWidget(body);
    body->setLayout(top); // the layout leaves the window for the body, its widgets follow
    for (QWidget* w : moving) {
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        w->setParent(body);
        w->setHidden(hidden);
    }
    // The keyboard's control and a chosen tab's page are kept in view.
    keepFocusInView(scroll);
    // What the window asked for itself is now what the body asks for.
    body->setMinimumSize(ownLeast.width() > layoutLeast.width() ? ownLeast.width() : 0,
                         ownLeast.height() > layoutLeast.height() ? ownLeast.height() : 0);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (menuBar) outer->setMenuBar(menuBar);
    outer->addWidget(scroll, 1);
    if (row) {
        auto* foot = new QVBoxLayout;
        foot->setContentsMargins(margins.left(), std::max(margins.bottom(), 6), margins.right(), margins.bottom());
        if (QLayout* rowLayout = row->layout())
            foot->addLayout(rowLayout);
        else {
            foot->addWidget(row->widget());
            delete row;
        }
        outer->addLayout(foot);
    }
    scroll->show();
    outer->activate();
    if (focus && focus->isVisibleTo(window) && QApplication::focusWidget() != focus) focus->setFocus();
    return true;
}

QFont titleFont() {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int titleLabelWidth(const QMdiSubWindow* frame) {
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = frame->windowState();
    bar.text = frame->windowTitle();
    bar.fontMetrics = QFontMetrics(titleFont());
    bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, frame).width();
}

int titleWidth(const QWidget* window, const QMargins& frame) {
    if (!window || window->windowTitle().isEmpty()) return 0;
    const int text = QFontMetrics(titleFont()).horizontalAdvance(window->windowTitle());
    // An MDI frame's own title bar: all but its label, and the margin the style keeps inside it.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window))
        return text + sub->width() - titleLabelWidth(sub) + 16;
    // A window manager's title bar: its icon and buttons (each about as wide as the bar is high), the
    // padding around its label and its borders.
    const int bar = frame.top() > frame.left() ? frame.top() - frame.left() : 24;
    return text + 5 * bar + frame.left() + frame.right() + 24;
}

void fitWindowIntoRoom(QWidget* window, const QRect& room, const QMargins& frame, bool place) {
    if (!window || !room.isValid()) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    QWidget* inner = sub ? sub->widget() : window;
    const QSize space = room.size().shrunkBy(frame);
    widenForTitle(window, space, frame);
    fitTextBoxes(window, space.width());
    QSize wanted = window->size().expandedTo(needed(window));
    // Grids are as wide as their columns where the room allows: in a room too narrow for them they
    // take what it has, and scroll sideways. (A child window's frame asks for its widget's hint.)
    if (const QList<QTableView*> widened = widenGridsToColumns(inner); !widened.isEmpty()) {
        if (sub && sub->layout()) sub->layout()->invalidate();
        const int decoration = sub ? sub->sizeHint().width() - inner->sizeHint().width() : 0;
        const auto least = [&] {
            if (!sub) return needed(window).width();
            return inner->minimumSizeHint().expandedTo(inner->minimumSize()).width() + decoration;
        };
        if (const int excess = least() - space.width(); excess > 0) narrowWidenedGrids(widened, excess);
        if (sub && sub->layout()) sub->layout()->invalidate();
        const int asked = std::max(window->sizeHint().width(), least());
        wanted.setWidth(std::max(wanted.width(), std::min(asked, space.width())));
    }
    if (!fits(needed(window), space) && inner) {
        // Grids sized to all their columns (or rows) scroll inside instead; then the body scrolls.
        const QSize need = needed(window);
        for (QAbstractItemView* grid : inner->findChildren<QAbstractItemView*>()) {
            if (!grid->isVisibleTo(inner)) continue;
            if (need.width() > space.width() && grid->minimumWidth() > 0) grid->setMinimumWidth(0);
            if (need.height() > space.height() && grid->minimumHeight() > 0) grid->setMinimumHeight(0);
            invalidateLayoutsUpTo(grid, inner);
        }
        if (sub && sub->layout()) sub->layout()->invalidate();
        if (!fits(needed(window), space) && scrollWindowBody(inner)) {
            if (sub && sub->layout()) sub->layout()->invalidate();
            // The boxes were given room in a window without a scroll bar: fitted again beside it.
            refitTextBoxes(window, space.width());
        }
    }
    QSize size = wanted.boundedTo(space).expandedTo(needed(window));
    // Wrapped text takes the height it needs at that width, as far as the room allows.
    if (QLayout* layout = window->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), std::min(layout->totalHeightForWidth(size.width()), space.height())));
    if (size != window->size()) window->resize(size);
    // A body that scrolls up and down takes the width of its scroll bar beside it, as far as the
    // room allows, so that it does not scroll sideways as well.
    if (auto* body =
            inner ? inner->findChild<QScrollArea*>(QLatin1String(kBodyName), Qt::FindDirectChildrenOnly) : nullptr;
        body && body->widget()) {
        for (QWidget* w : {window, inner})
            if (QLayout* layout = w->layout()) layout->invalidate(), layout->activate();
        const QSize least = body->widget()->minimumSizeHint().expandedTo(body->widget()->minimumSize());
        const QSize view = body->maximumViewportSize();
        const int bar = body->verticalScrollBar()->sizeHint().width();
        if (least.height() > view.height() && least.width() + bar > view.width())
            window->resize(std::min(space.width(), size.width() + least.width() + bar - view.width()), size.height());
    }
    // Grids left narrower than their columns and a vertical scroll bar take the room from columns wider
    // than their cells.
    if (inner) {
        for (QWidget* w : {window, inner})
            if (QLayout* layout = w->layout()) layout->activate();
        for (QTableView* grid : inner->findChildren<QTableView*>())
            if (grid->isVisibleTo(inner)) giveColumnsWay(grid);
    }
    if (!place) return;
    // The frame lies inside the room (its top-left corner first where it cannot all fit).
    QRect outside = window->geometry().marginsAdded(frame);
    const QPoint to = insideRoom(outside, room);
    if (to != outside.topLeft()) {
        outside.moveTopLeft(to);
        if (window->isWindow())
            window->setGeometry(outside.marginsRemoved(frame));
        else
            window->move(to);
    }
}

void arrangeWindows(QMdiArea* area, bool tile) {
    if (!area) return;
    const QRect room = area->viewport()->rect();
    if (tile) {
        // Tiles in rows and columns, each window fitted inside its own tile (its body scrolls where the
        // tile is smaller than it needs), so that none covers another; the last row's share its width.
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible() && !sub->isMinimized()) shown << sub;
        const int count = int(shown.size());
        if (count == 0) return;
        int columns = 1;
        while (columns * columns < count) ++columns;
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            const int row = i / columns, inRow = row == rows - 1 ? count - row * columns : columns;
            const int column = i % columns;
            const int left = room.left() + room.width() * column / inRow, top = room.top() + room.height() * row / rows;
            const QRect cell(QPoint(left, top), QPoint(room.left() + room.width() * (column + 1) / inRow - 1,
                                                       room.top() + room.height() * (row + 1) / rows - 1));
            QMdiSubWindow* sub = shown[i];
            if (sub->isMaximized()) sub->showNormal();
            sub->setGeometry(cell);
            fitWindowIntoRoom(sub, cell);
        }
        return;
    }
    area->cascadeSubWindows();
    // The arrangement gives each window the size it asks for, which may run past the area: each is
    // fitted into the area from the place it was given, or into the whole area where that is too small.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isVisible() || sub->isMinimized() || sub->isMaximized() || room.contains(sub->geometry())) continue;
        const QRect below(sub->pos(), room.bottomRight());
        fitWindowIntoRoom(sub, fits(needed(sub), below.size()) ? below : room);
    }
}

void widenWindowForGrid(QTableView* view) {
    if (!view || !view->isVisible() || view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
    const int lack = std::min(gridColumnsWidth(view), view->maximumWidth()) - view->width();
    if (lack <= 0) return;
    QWidget* window = view->window();
    QRect room;
    QMargins frame;
    for (QWidget* p = view->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p); sub && sub->mdiArea()) {
            window = sub;
            room = sub->mdiArea()->viewport()->rect();
            break;
        }
    if (!room.isValid()) {
        QScreen* screen = window->screen();
        if (!screen || qobject_cast<QMainWindow*>(window)) return;
        room = screen->availableGeometry();
        frame = frameOf(window);
    }
    if (window->isMaximized() || window->isMinimized() || window->isFullScreen()) return;
    const int width =
        std::min({window->width() + lack, room.width() - frame.left() - frame.right(), window->maximumWidth()});
    if (width <= window->width()) return;
    window->resize(width, window->height());
    QRect outside = window->geometry().marginsAdded(frame);
    if (const QPoint to = insideRoom(outside, room); to != outside.topLeft()) {
        outside.moveTopLeft(to);
        if (window->isWindow())
            placeFrame(window, outside, frame);
        else
            window->move(to);
    }
}

void placeAtFractions(QWidget* window, double across, double down) {
    if (!window) return;
    window->setProperty(kFractionsProperty, QPointF(across, down));
    placeAtOwnFractions(window);
    // Once fitted, this is the program's place for it: kept as the fitting sizes it anew.
    if (window->property(kFittedProperty).toBool()) window->setProperty(kCentredAtProperty, window->pos());
}

void installWindowFitting() {
    static QPointer<WindowFitter> fitter;
    if (fitter || !qApp) return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace kvr
