#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMdiArea>
#include <QPair>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace kvrtest {

// The tallest strip across a dialog that nothing shows in may be this high: the layout's margins and
// spacing, and a little more.
constexpr int kLongestGap = 18;

// The name a check gives a control: its object name, else its class.
inline QString controlName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The strips across a window (one of its own, not a child window of the main window) that show
// nothing, each as "empty band of height px under what lies above it": between two controls, or under
// the lowest one. What shows is a control that has no shown control inside it, a group box, a tab
// page or a list, a framed box; a window's plain containers (its scrolled body) show nothing. A framed
// box of text taller than its lines counts too.
inline QStringList emptyBands(QWidget* window) {
    QStringList out;
    if (!window->isWindow()) return out;
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && !w->isWindow() && w->width() > 0 && w->height() > 0) shown << w;
    // The body and the widget it scrolls are laid out at the window's size: they are containers.
    QList<QWidget*> plain;
    if (auto* body = window->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody")))
        plain << body << body->viewport() << body->widget();
    auto hasShownChild = [&](QWidget* w) {
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (shown.contains(c)) return true;
        return false;
    };
    auto draws = [&](QWidget* w) {
        if (plain.contains(w)) return false;
        // The main window's work area shows its background wherever no child window lies.
        if (qobject_cast<QMdiArea*>(w)) return true;
        if (auto* frame = qobject_cast<QFrame*>(w); frame && frame->frameShape() != QFrame::NoFrame) return true;
        return qobject_cast<QGroupBox*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QAbstractButton*>(w) ||
               !hasShownChild(w);
    };
    QList<QPair<int, int>> spans; // top and bottom in window coordinates
    for (QWidget* w : shown) {
        if (!draws(w)) continue;
        // A control scrolled out of a body's view counts as far as it shows.
        const int top = std::max(w->mapTo(window, QPoint(0, 0)).y(), 0);
        const int bottom = std::min(w->mapTo(window, QPoint(0, w->height())).y(), window->height());
        if (bottom > top) spans.append({top, bottom});
    }
    // A framed box of text shows an empty band above and below its lines when taller than they are (a
    // box of lines at its top, a comment's, keeps room for more lines).
    for (QWidget* w : shown) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->frameShape() == QFrame::NoFrame || label->text().isEmpty() ||
            label->hasScaledContents() || label->textFormat() == Qt::RichText || (label->alignment() & Qt::AlignTop))
            continue;
        // Measured as the label lays its text out (its height for a width counts its minimum height).
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const int flags = Qt::AlignLeft | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, label->text());
        if (room.height() - text.height() > kLongestGap)
            out << QStringLiteral("%1 is %2 px high for %3 px of text")
                       .arg(label->objectName())
                       .arg(label->height())
                       .arg(text.height());
    }
    // A window with nothing that grows down is no taller than its layout asks: the rest would be spread
    // between its rows.
    if (QLayout* layout = window->layout(); layout && !(layout->expandingDirections() & Qt::Vertical)) {
        int asked = std::max(window->sizeHint().height(), window->minimumHeight());
        if (layout->hasHeightForWidth()) asked = std::max(asked, layout->totalHeightForWidth(window->width()));
        if (window->height() - asked > kLongestGap)
            out << QStringLiteral("%1 px taller than its layout asks (%2 of %3)")
                       .arg(window->height() - asked)
                       .arg(window->height())
                       .arg(asked);
    }
    if (spans.isEmpty()) return out;
    std::sort(spans.begin(), spans.end());
    int reached = spans.front().second;
    for (const auto& [top, bottom] : spans) {
        if (top - reached > kLongestGap)
            out << QStringLiteral("empty band of %1 px at %2 (window %3 high)")
                       .arg(top - reached)
                       .arg(reached)
                       .arg(window->height());
        reached = std::max(reached, bottom);
    }
    if (window->height() - reached > kLongestGap)
        out << QStringLiteral("empty band of %1 px under its lowest control (window %2 high)")
                   .arg(window->height() - reached)
                   .arg(window->height());
    return out;
}

// The controls of a window that lie over one another (one hides part of the other), each as
// "a overlaps b in parent": shown siblings in the same parent; the parts of grids, lists, scrolled
// areas, spin boxes, lists, bars and stacked pages are left out.
inline QStringList overlappingControls(QWidget* window) {
    static const char* const composed[] = {"QAbstractScrollArea", "QAbstractSpinBox", "QComboBox", "QToolBar",
                                           "QTabBar", "QTabWidget", "QMdiSubWindow", "QStatusBar", "QMenuBar",
                                           "QDialogButtonBox", "QStackedWidget"};
    static const char* const overlays[] = {"QSizeGrip", "QRubberBand", "QFocusFrame"};
    auto isAny = [](const QWidget* w, const auto& classes) {
        return std::any_of(std::begin(classes), std::end(classes), [w](const char* c) { return w->inherits(c); });
    };
    QStringList out;
    QList<QWidget*> parents{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && !w->isWindow() && !isAny(w, composed)) parents << w;
    for (QWidget* parent : parents) {
        QList<QWidget*> controls;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(window) && !c->isWindow() && !c->rect().isEmpty() && !isAny(c, overlays)) controls << c;
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    out << QStringLiteral("%1 overlaps %2 in %3")
                               .arg(controlName(controls[i]), controlName(controls[j]), controlName(parent));
    }
    return out;
}

} // namespace kvrtest
