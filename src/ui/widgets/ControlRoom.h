#pragma once

class QLineEdit;
class QString;
class QTableView;

namespace kvr {

// The width a one-line box takes to show text whole: the text with the box's margins and frame.
int boxWidthFor(const QLineEdit* box, const QString& text);

// A box whose width is its field's: exactly as wide as the widest value it takes (e.g. "00:00.00"),
// so that a layout neither squeezes nor stretches it.
void fitBoxTo(QLineEdit* box, const QString& widest);

// A box wide enough for chars average characters at least; it may stretch wider.
void showCharacters(QLineEdit* box, int chars);

// Asks room for a grid: its shown columns as wide as they are set, with its row heading and a
// vertical scroll bar beside them, and (rows above 0) rows rows under its column heading. Where a
// window's room is smaller, the fitting step lets the grid scroll inside it.
void askGridRoom(QTableView* view, int rows);

} // namespace kvr
