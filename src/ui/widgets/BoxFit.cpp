#include "ui/widgets/BoxFit.h"

#include "ui/widgets/ControlRoom.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>
#include <algorithm>

namespace kvr {

namespace {

// A box's own least and most width, as its window first gave them, kept on the box.
const char* const kOwnWidths = "kvrBoxOwnWidths";
const char* const kBoxesFitted = "kvrBoxesFitted";
// Marks a row of a window's parts that may turn into a column.
const char* const kStacksWhenShort = "kvrStacksWhenShort";

// The width the box wants: its field's widest value, and its whole text, each up to kBoxChars characters.
int wantedWidth(const QLineEdit* box) {
    const int length = shownFieldLength(box);
    const int field = length > 0 ? boxWidthForWide(box, length) : 0;
    const QString text = box->text();
    return std::max(field, text.isEmpty() ? 0 : std::min(boxWidthFor(box, text), boxWidthForWide(box, kBoxChars)));
}

// The width the window needs; where its body scrolls, what the body's content needs beside it.
int neededWidth(QWidget* window) {
    if (QLayout* layout = window->layout()) layout->invalidate(), layout->activate();
    int width = window->minimumSizeHint().expandedTo(window->minimumSize()).width();
    if (auto* body = window->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody")); body && body->widget()) {
        if (QLayout* layout = body->widget()->layout()) layout->invalidate(), layout->activate();
        // A body taller than its view has a scroll bar beside it, also before the bar first shows.
        int beside = window->width() - body->viewport()->width();
        const QSize least = body->widget()->minimumSizeHint();
        if (least.height() > body->viewport()->height() && !body->verticalScrollBar()->isVisible())
            beside += body->verticalScrollBar()->sizeHint().width();
        width = std::max(width, least.width() + beside);
    }
    return width;
}

} // namespace

int shownFieldLength(const QLineEdit* box) {
    const QWidget* parent = box->parentWidget();
    if (parent && parent->inherits("kvr::DateBox")) return 0;
    if (box->maxLength() < 32767) return std::min(box->maxLength(), kBoxChars);
    // A box of any length that takes text (a folder, a file name) shows kBoxChars of it; not a box of
    // a number (set to the right, or given a most width by its window), nor the edit field of a list.
    const QVariant own = box->property(kOwnWidths);
    const int most = own.isValid() ? own.toSize().height() : box->maximumWidth();
    const bool number = most < QWIDGETSIZE_MAX || (box->alignment() & Qt::AlignRight);
    if (box->isReadOnly() || number || qobject_cast<const QComboBox*>(parent)) return 0;
    return kBoxChars;
}

QList<QLineEdit*> fieldBoxes(const QWidget* window) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QWidget* parent = box->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)) continue;
        bool inGrid = false;
        for (QWidget* p = parent; p && p != window && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<QAbstractItemView*>(p) != nullptr;
        if (!inGrid) boxes << box;
    }
    return boxes;
}

int boxWidthForChars(const QLineEdit* box, int chars) {
    return boxWidthFor(box, QString()) + chars * box->fontMetrics().averageCharWidth();
}

QString wideSample(int chars) { return QString(std::max(chars, 0), QLatin1Char('W')); }

int boxWidthForWide(const QLineEdit* box, int chars) { return boxWidthFor(box, wideSample(chars)); }

namespace {

// A control fitted to its text: a text box, or a list that takes typing, with the width it wants.
struct Sized {
    QWidget* control;
    int wanted;
};

// The width a list that takes typing adds around its edit field: its frame and its arrow.
int besideEditField(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    option.rect = QRect(0, 0, 400, list->sizeHint().height());
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    return option.rect.width() - field.width();
}

// The window's text boxes and its lists that take typing (not those of grids), each with its width wanted.
QList<Sized> sizedControls(const QWidget* window) {
    QList<Sized> out;
    for (QLineEdit* box : fieldBoxes(window)) out.append({box, wantedWidth(box)});
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (!list->isEditable() || !list->lineEdit()) continue;
        bool inGrid = false;
        for (QWidget* p = list->parentWidget(); p && p != window && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<QAbstractItemView*>(p) != nullptr || qobject_cast<QAbstractSpinBox*>(p) != nullptr;
        if (inGrid) continue;
        const int edit = wantedWidth(list->lineEdit());
        out.append({list, edit > 0 ? edit + besideEditField(list) : 0});
    }
    return out;
}

// The rows of window that may turn into columns and have not yet, in the order the window made them.
QList<QBoxLayout*> rowsToStack(const QWidget* window) {
    QList<QBoxLayout*> rows;
    for (QBoxLayout* row : window->findChildren<QBoxLayout*>())
        if (row->property(kStacksWhenShort).toBool() && row->direction() == QBoxLayout::LeftToRight) rows << row;
    return rows;
}

} // namespace

void stackWhenShort(QBoxLayout* row) { row->setProperty(kStacksWhenShort, true); }

void fitTextBoxes(QWidget* window, int roomWidth) {
    const QList<Sized> boxes = sizedControls(window);
    if (boxes.isEmpty()) return;
    for (const Sized& box : boxes)
        if (!box.control->property(kOwnWidths).isValid())
            box.control->setProperty(kOwnWidths, QSize(box.control->minimumWidth(), box.control->maximumWidth()));
    // Each box as wide as it wants, up to cap pixels (none narrower than its window made it).
    auto widen = [&](int cap) {
        for (const Sized& box : boxes) {
            const QSize own = box.control->property(kOwnWidths).toSize();
            const int width = std::min(box.wanted, cap);
            box.control->setMinimumWidth(std::max(own.width(), width));
            box.control->setMaximumWidth(std::max(own.height(), width));
        }
    };
    // Once fitted, the boxes change again only to give back their width when the window has grown
    // past its room since (they keep still otherwise).
    if (window->property(kBoxesFitted).toBool()) {
        if (neededWidth(window) > roomWidth) widen(0);
        return;
    }
    window->setProperty(kBoxesFitted, true);
    int widest = 0;
    for (const Sized& box : boxes) widest = std::max(widest, box.wanted);
    widen(widest);
    // Parts side by side that leave the boxes too little width go one below the other.
    for (QBoxLayout* row : rowsToStack(window)) {
        if (neededWidth(window) <= roomWidth) return;
        row->setDirection(QBoxLayout::TopToBottom);
    }
    if (neededWidth(window) <= roomWidth) return;
    // A window too wide for its room even with its boxes as its layout made them is left to scroll.
    widen(0);
    if (neededWidth(window) > roomWidth) return;
    // The room is short: the widest cap at which the window still fits, so that it takes the whole
    // room before any box scrolls.
    int fitting = 0, over = widest;
    while (over - fitting > 1) {
        const int cap = (fitting + over) / 2;
        widen(cap);
        (neededWidth(window) <= roomWidth ? fitting : over) = cap;
    }
    widen(fitting);
    neededWidth(window);
}

void refitTextBoxes(QWidget* window, int roomWidth) {
    if (!window->property(kBoxesFitted).toBool()) return;
    window->setProperty(kBoxesFitted, false);
    fitTextBoxes(window, roomWidth);
}

void reserveLabelRoom(QLabel* label, const QStringList& texts) {
    const QString shown = label->text();
    int width = label->minimumWidth();
    for (const QString& text : texts) {
        label->setText(text);
        width = std::max(width, label->sizeHint().width());
    }
    label->setText(shown);
    label->setMinimumWidth(width);
}

void closeUpOverHidden(QWidget* window) {
    QLayout* layout = window->layout();
    if (!layout) return;
    // The inner layouts of the parts hidden learn of it first (their requests wait in the queue).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout->invalidate();
    layout->activate();
    int height = window->sizeHint().expandedTo(window->minimumSize()).height();
    if (layout->hasHeightForWidth()) height = std::max(height, layout->totalHeightForWidth(window->width()));
    if (height < window->height()) window->resize(window->width(), height);
}

} // namespace kvr
