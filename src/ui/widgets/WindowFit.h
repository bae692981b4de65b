#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QTableView;
class QWidget;

namespace kvr {

// Puts the body of window (everything its layout holds but the button row at its foot and the menu
// bar) into a scroll area, so that the window can be smaller than what its body needs while the
// buttons stay in view. The window's own minimum size goes to the body. Does nothing (false) for a
// window without a layout or one already wrapped.
bool scrollWindowBody(QWidget* window);

// The first size and place of a window in its room (the MDI area for a child window, the screen's
// free area for a top-level one). Where what the window needs fits, only a part beyond the room is
// taken back; where it does not, the body scrolls and the window takes the room. frame is the
// window's frame around it (the MDI frame, or the window manager's frame). Without place, only the
// size is fitted: a window not yet placed (a dialog centres itself after its show event) keeps the
// place it is about to take.
void fitWindowIntoRoom(QWidget* window, const QRect& room, const QMargins& frame = QMargins(), bool place = true);

// The width window's frame needs to show its title whole: the title in a bold title font and the
// rest of the title bar (an MDI frame's as its style lays it out; a window manager's icon and
// buttons, each about as wide as its title bar is high, the label's padding and the borders). 0 for
// a window without a title.
int titleWidth(const QWidget* window, const QMargins& frame = QMargins());
// The bold font a title bar's title is measured in, and the width its style gives an MDI frame's label.
QFont titleFont();
int titleLabelWidth(const QMdiSubWindow* frame);

// Widens window (at most to space and its own maximum) so that its frame shows its title whole.
void widenForTitle(QWidget* window, const QSize& space, const QMargins& frame = QMargins());

// Widens the window that holds view (its MDI frame, or a top-level window) by what view lacks to show
// its columns whole, as far as the window's room allows, its frame kept inside the room: for a grid
// whose rows (and so its columns) grew after its window was fitted.
void widenWindowForGrid(QTableView* view);

// Puts a top-level window's frame at fractions of the screen's width and height it leaves free (0.5 and
// 0.5 centre it), and keeps it there while the fitting sizes it anew as it shows, until it is moved.
void placeAtFractions(QWidget* window, double across, double down);

// Cascades the windows of area, each then fitted inside the area; or tiles them, each fitted inside a
// tile of its own.
void arrangeWindows(QMdiArea* area, bool tile = false);

// Fits every top-level window of the program into the free area of its screen at its first showing
// (an application-wide event filter; installing it again does nothing).
void installWindowFitting();

} // namespace kvr
