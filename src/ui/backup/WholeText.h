#pragma once

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace kvr {

// Keeps the whole text of a word-wrapped label in view: its minimum height becomes the height the
// text needs at the label's narrowest width, so the window's layout never gives it less (at the
// window's first size, or when a progress bar shows below it). Run again after the text changes.
inline void keepWholeText(QLabel* label) {
    if (!label || !label->wordWrap()) return;
    label->ensurePolished();
    label->setMinimumHeight(0);
    const int width = std::max(label->minimumWidth(), label->minimumSizeHint().width());
    label->setMinimumHeight(label->text().isEmpty() ? 0 : label->heightForWidth(width));
}

// The same for every word-wrapped label of window.
inline void keepWholeTexts(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) keepWholeText(label);
}

} // namespace kvr
