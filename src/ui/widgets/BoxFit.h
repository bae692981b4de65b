#pragma once

#include <QStringList>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace kvr {

// The most characters a text box is widened for: a longer field scrolls inside its box.
constexpr int kBoxChars = 40;

// The characters of its field a box shows whole: its field's length up to kBoxChars, kBoxChars where
// it takes text of any length; 0 for a date box's field, a box read only, a box of a number (set to
// the right, or given a most width by its window) and a list's edit field (each keeps its own width).
int shownFieldLength(const QLineEdit* box);

// The text boxes of window a user types a field into: not those inside a spin box, a list or a grid.
QList<QLineEdit*> fieldBoxes(const QWidget* window);

// The width at which box shows chars average characters without scrolling.
int boxWidthForChars(const QLineEdit* box, int chars);

// A value of chars wide letters: what a box of that length is made wide enough to show whole.
QString wideSample(int chars);
// The width at which box shows chars wide letters (its field's widest value) without scrolling.
int boxWidthForWide(const QLineEdit* box, int chars);

// Gives each text box of window room for its field's widest value and its whole text, up to kBoxChars
// characters, as far as the window then still fits roomWidth: where it would not, its rows that may
// turn into columns turn, one by one, and where it still would not, the window takes the whole room
// and the boxes share what is left, none less than the window's own layout gave them.
void fitTextBoxes(QWidget* window, int roomWidth);
// Lets a row of parts of a window turn into a column when the window's room is too narrow for its
// text boxes to show their values whole beside each other (the fitting of the boxes turns it).
void stackWhenShort(QBoxLayout* row);

// Fits the boxes of window again from the start: its body has come to scroll since they were fitted.
void refitTextBoxes(QWidget* window, int roomWidth);

// Lays a label out with room for the widest of the texts it may show, so that nothing beside it
// moves when its text changes.
void reserveLabelRoom(QLabel* label, const QStringList& texts);

// Takes back the height a shown window no longer needs once some of its parts are hidden, so that
// no empty band stays where they were.
void closeUpOverHidden(QWidget* window);

} // namespace kvr
