#pragma once

#include "ui/widgets/BoxFit.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QList>
#include <QPair>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace kvrtest {

namespace boxchecks {

// The most characters a text box must show at once: a longer field may scroll inside its box.
constexpr int kShownChars = 40;

// The text boxes of a window a user types a field into, as the window shows them.
inline QList<QLineEdit*> fieldBoxes(QWidget* window) {
    QList<QLineEdit*> boxes = kvr::fieldBoxes(window);
    boxes.removeIf([window](QLineEdit* box) { return !box->isVisibleTo(window); });
    return boxes;
}

// The boxes the walk types into: the window's text boxes and the edit fields of its lists that take
// typing, as the window shows them.
inline QList<QLineEdit*> typedBoxes(QWidget* window) {
    QList<QLineEdit*> boxes = fieldBoxes(window);
    for (QComboBox* list : window->findChildren<QComboBox*>())
        if (list->isEditable() && list->lineEdit() && list->isVisibleTo(window)) boxes << list->lineEdit();
    return boxes;
}

// The name a box is reported by: its own, or that of the list or date box it is the edit field of.
inline QString boxName(const QLineEdit* box) {
    return box->objectName().isEmpty() && box->parentWidget() ? box->parentWidget()->objectName() : box->objectName();
}

// The date box a text box belongs to, if any.
inline kvr::DateBox* dateBoxOf(QLineEdit* box) { return qobject_cast<kvr::DateBox*>(box->parentWidget()); }

// The widest date a date box shows (its day and year of wide digits, the widest month's name).
inline QString widestDate(const QFontMetrics& fm) {
    QString widest;
    for (int month = 1; month <= 12; ++month) {
        const QString shown = kvr::DateBox::displayText(QDate(2008, month, 28));
        if (fm.horizontalAdvance(shown) > fm.horizontalAdvance(widest)) widest = shown;
    }
    return widest;
}

// The width a box gives its text: its contents as the style lays them out, less its text margins
// and the two pixels a line edit keeps on each side.
inline int textRoom(QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The place of each control of the window that shows, as its parent lays it out: the parts of grids
// (their cells, scroll bars and headings) and of the box typed into are left out.
inline QList<QPair<QPointer<QWidget>, QRect>> placesOf(QWidget* window, QWidget* typedInto) {
    QList<QPair<QPointer<QWidget>, QRect>> places;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w == typedInto || typedInto->isAncestorOf(w)) continue;
        bool inGrid = false;
        for (QWidget* p = w->parentWidget(); p && p != window && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<QAbstractItemView*>(p) != nullptr;
        if (!inGrid) places.append({w, w->geometry()});
    }
    return places;
}

// Replaces the text of the focused box as the keyboard does: all of it selected, then typed over.
inline void typeOver(QLineEdit* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    QApplication::processEvents();
}

// The characters of its field a box must show whole (a box of any length that takes typing, such as
// a folder, forty of them).
inline int shownLength(const QLineEdit* box) { return kvr::shownFieldLength(box); }

} // namespace boxchecks

// Every text box of the window shows its field's widest value (wide letters, up to forty) and its whole
// text (up to forty of them wide) without scrolling, also where the window takes the whole width of its
// room (it then lays its parts out anew to make the width).
inline QStringList narrowBoxes(QWidget* window) {
    using namespace boxchecks;
    QStringList out;
    for (QLineEdit* box : typedBoxes(window)) {
        const QFontMetrics fm = box->fontMetrics();
        const int room = textRoom(box);
        if (dateBoxOf(box) && room < fm.horizontalAdvance(widestDate(fm)))
            out << QStringLiteral("%1 shows %2 px, too narrow for the date \"%3\" of %4 px")
                       .arg(box->parentWidget()->objectName())
                       .arg(room)
                       .arg(widestDate(fm))
                       .arg(fm.horizontalAdvance(widestDate(fm)));
        if (const int chars = shownLength(box); chars > 0 && room < fm.horizontalAdvance(kvr::wideSample(chars)))
            out << QStringLiteral("%1 shows %2 px, too narrow for its %3 wide characters of %4 px")
                       .arg(boxName(box))
                       .arg(room)
                       .arg(chars)
                       .arg(fm.horizontalAdvance(kvr::wideSample(chars)));
        const int text =
            std::min(fm.horizontalAdvance(box->text()), fm.horizontalAdvance(kvr::wideSample(kShownChars)));
        if (room < text)
            out << QStringLiteral("%1 shows %2 px of its text \"%3\" of %4 px")
                       .arg(boxName(box))
                       .arg(room)
                       .arg(box->text())
                       .arg(text);
    }
    return out;
}

// Typing into any field of the window moves no other control: each box that takes typing is typed
// over with its field's longest value of wide letters and with short numbers (values a form may
// refuse), and the places of the window's other shown controls are compared before and after each;
// the wide value, as far as the box took it, shows whole. Then the box's text is typed back. Nothing is
// saved: no Enter is pressed.
inline QStringList movesWhileTyping(QWidget* window) {
    using namespace boxchecks;
    QStringList out;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    for (const QPointer<QLineEdit> box : typedBoxes(window)) {
        if (!box || !window->isVisible() || !box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
        const QString original = box->text();
        const int chars = std::min(box->maxLength(), kShownChars);
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const auto before = placesOf(window, box);
        QStringList values = {kvr::wideSample(chars), QString(chars, QLatin1Char('9')), QStringLiteral("12"),
                              QStringLiteral("0")};
        // A date box takes its widest date as typed, then the text that reads as none.
        if (dateBoxOf(box))
            values.prepend(QString(kvr::DateBox::formText())
                               .replace(QStringLiteral("mm"), QStringLiteral("05"))
                               .replace(QStringLiteral("dd"), QStringLiteral("28"))
                               .replace(QStringLiteral("yyyy"), QStringLiteral("2008")));
        for (const QString& value : values) {
            if (!box || !box->isVisible()) break;
            typeOver(box, value);
            if (value == values.front() && shownLength(box) > 0 &&
                textRoom(box) < box->fontMetrics().horizontalAdvance(box->text()))
                out << QStringLiteral("typing \"%1\" into %2 shows %3 px of its %4")
                           .arg(box->text(), boxName(box))
                           .arg(textRoom(box))
                           .arg(box->fontMetrics().horizontalAdvance(box->text()));
            QStringList moved;
            for (const auto& [w, place] : before) {
                if (!w || !w->isVisibleTo(window)) continue;
                if (w->geometry() != place)
                    moved << QStringLiteral("%1 %2,%3 %4x%5 -> %6,%7 %8x%9")
                                 .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                : w->objectName())
                                 .arg(place.x())
                                 .arg(place.y())
                                 .arg(place.width())
                                 .arg(place.height())
                                 .arg(w->x())
                                 .arg(w->y())
                                 .arg(w->width())
                                 .arg(w->height());
            }
            if (!moved.isEmpty()) {
                out << QStringLiteral("typing \"%1\" into %2 moves %3")
                           .arg(value, boxName(box), moved.join(QStringLiteral("; ")));
                break;
            }
        }
        if (box) typeOver(box, original);
    }
    if (focus && window->isVisible()) focus->setFocus(Qt::OtherFocusReason);
    return out;
}

} // namespace kvrtest
