#pragma once

#include <QList>

class QAbstractItemView;
class QScrollArea;
class QWidget;

namespace kvr {

// Tab and Shift+Tab take the keyboard from the grid to the next or previous control of its window,
// also out of an open cell editor, whose text is committed first as leaving the cell does. The
// arrows, Home, End and the page keys stay the grid's own: they and a click change its current row.
void tabLeavesGrid(QAbstractItemView* view);

// Ends an open cell edit of view as leaving the cell does: the typed text goes to the model (which
// takes or refuses it) and the editor closes. Nothing happens when no cell is being edited.
void commitCellEdit(QAbstractItemView* view);

// The Tab order of a window: the controls in the order given, then the SSCTool buttons of toolbar
// in their order; the first control takes the keyboard when the window opens.
void setKeyboardOrder(const QList<QWidget*>& controls, const QWidget* toolbar = nullptr);

// A frame around the control that has the keyboard, in every window of the program (around a grid
// also while one of its cells is being edited; around the scroll area or the tab of a drawn view that
// fills it), so that where the keys go is seen whatever the style shows of it. Also, once a window of
// the program closes and leaves none active, the keyboard goes to the window it leaves (in the main
// window, its active child window). Installed once; later calls do nothing.
void frameKeyboardFocus();
// A control inside area's widget that takes the keyboard (by Tab, Shift+Tab, an access key or a
// click) is scrolled into view, and so are the controls of a tab chosen in the widget (its tabs first).
void keepFocusInView(QScrollArea* area);

// The same frame, asked for by window.
void showKeyboardFocus(QWidget* window);

} // namespace kvr
