#pragma once

#include "ui/widgets/WindowFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

namespace kvrtest {

// The width a window's title takes in a title bar: its text in the bold title font.
inline int titleTextWidth(const QString& title) { return QFontMetrics(kvr::titleFont()).horizontalAdvance(title); }

// The titles and captions of a window that do not show whole, each as "what "text" width of needed":
// the window's title in its frame (an MDI frame's label as its style lays it out, less the margin the
// style elides at; a window manager's bar with its icon and buttons, five in all, each as wide as
// the bar is high), the titles of its group boxes, and its one-line labels.
inline QStringList cutTitles(QWidget* window) {
    QStringList out;
    auto cut = [&out](const QString& what, const QString& text, int room, int need) {
        if (room < need) out << QStringLiteral("%1 \"%2\" %3 of %4").arg(what, text).arg(room).arg(need);
    };
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && !sub->windowTitle().isEmpty()) {
        const QString title = sub->windowTitle();
        cut(QStringLiteral("frame title"), title, kvr::titleLabelWidth(sub) - 14, titleTextWidth(title));
    } else if (window->isWindow() && !window->windowTitle().isEmpty()) {
        // Without a window manager's title bar (offscreen: a thin border all round), a usual one.
        QMargins frame(4, 28, 4, 4);
        const QWindow* handle = window->windowHandle();
        if (handle && handle->frameMargins().top() > handle->frameMargins().left()) frame = handle->frameMargins();
        const int buttons = 5 * (frame.top() - frame.left());
        cut(QStringLiteral("window title"), window->windowTitle(), window->width() - buttons,
            titleTextWidth(window->windowTitle()));
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(window) || box->title().isEmpty()) continue;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        cut(box->objectName(), box->title(), box->width() - label.left(), label.width());
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisibleTo(window) || text.isEmpty() || label->wordWrap() ||
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            continue;
        QString shown = text;
        if (label->buddy()) // access-key marks are not shown
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(u'\x01', u'&');
        int need = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            need = std::max(need, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        cut(label->objectName(), text, room, need);
    }
    return out;
}

} // namespace kvrtest
