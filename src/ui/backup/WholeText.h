#pragma once

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace kvr {

// Keeps the whole text of a word-wrapped label in view: its minimum height becomes the height the
// text needs at the label's width in its shown window (at its narrowest width before), so the
// window's layout never gives it less (when a progress bar shows below it) nor more (an empty band
// around the text). Run again after the text changes.
inline void keepWholeText(QLabel* label) {
    if (!label || !label->wordWrap()) return;
    label->ensurePolished();
    label->setMinimumHeight(0);
    int width = std::max(label->minimumWidth(), label->minimumSizeHint().width());
    if (label->window()->isVisible()) {
        label->window()->adjustSize();
        width = std::max(width, label->width());
    }
    label->setMinimumHeight(label->text().isEmpty() ? 0 : label->heightForWidth(width));
}

// The same for every word-wrapped label of window.
inline void keepWholeTexts(QWidget* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->wordWrap()) label->setMinimumHeight(0);
    for (QLabel* label : labels) keepWholeText(label);
}

} // namespace kvr
