#pragma once

#include "ui/widgets/GridFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTableView>
#include <QWidget>

namespace kvrtest {

// The headings of a window's shown grids that do not show whole at its present size, each as
// "grid: "heading" width x height of needed width x height" (line breaks of a heading as |).
inline QStringList cutHeadings(QWidget* window) {
    QStringList out;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        QHeaderView* header = view->horizontalHeader();
        if (!view->model() || !view->isVisibleTo(window) || header->isHidden()) continue;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
            const QSize need = kvr::gridHeadingSize(view, c);
            if (header->sectionSize(c) < need.width() || header->height() < need.height())
                out << QStringLiteral("%1: \"%2\" %3x%4 of %5x%6")
                           .arg(view->objectName(),
                                view->model()->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char('|')))
                           .arg(header->sectionSize(c))
                           .arg(header->height())
                           .arg(need.width())
                           .arg(need.height());
        }
    }
    return out;
}

// The text a widget shows: access-key marks removed.
inline QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The captions, labels, button texts, group titles and list entries shown in a window that are
// narrower than their text (cut or elided by their own width; a part scrolled out of view is not
// cut), each as "name "text" width of needed".
inline QStringList cutTexts(QWidget* window) {
    QStringList out;
    auto cut = [&](const QWidget* w, const QString& text, int width, int need) {
        if (width < need) out << QStringLiteral("%1 \"%2\" %3 of %4").arg(w->objectName(), text).arg(width).arg(need);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Plain one-line captions only: pictures, wrapped and rich texts lay themselves out.
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')) || !label->pixmap().isNull() ||
                Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText)
                continue;
            const QString shown = label->textFormat() == Qt::PlainText ? text : shownText(text);
            cut(label, shown, label->contentsRect().width() - 2 * label->margin(),
                metrics.horizontalAdvance(shown));
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            if (button->text().isEmpty()) continue;
            cut(button, shownText(button->text()), button->width(), button->sizeHint().width());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty() || push->text().contains(QLatin1Char('\n'))) continue;
            cut(push, shownText(push->text()), push->width(), metrics.horizontalAdvance(shownText(push->text())) + 6);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
            option.lineWidth = 1;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            cut(group, shownText(group->title()), group->width() - title.left(), metrics.horizontalAdvance(shownText(group->title())));
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // The entry shown in a list box that cannot be typed into shows whole.
            if (box->isEditable() || box->currentText().isEmpty()) continue;
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            cut(box, box->currentText(), field.width(), metrics.horizontalAdvance(box->currentText()));
        }
    }
    return out;
}

} // namespace kvrtest

