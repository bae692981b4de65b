/*
 * Draws the entries of one day as blocks on a grid of quarter hours and lets the mouse and keys
 * choose, move and stretch them. Positions are worked out in minutes since midnight, which yOf and
 * timeAt turn into pixels and back. Entries are known by their index in m_entries, and m_column
 * runs parallel to it, so layoutColumns has to follow each change of the list or of its times. A
 * drag is recorded on press, applied on each move and reported once on release.
 */
#include "ui/calendar/DayView.h"

#include "ui/calendar/CalendarViews.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

namespace kvr {

namespace {

int minutesOf(const QTime& t) { return t.hour() * 60 + t.minute(); }
QTime timeOfMinutes(int m) {
    // A QTime cannot hold 24:00, so 23:59 is the latest time there is here.
    m = std::clamp(m, 0, 23 * 60 + 59);
    return QTime(m / 60, m % 60);
}
// Rounds to the nearest quarter hour: 52 gives 59 / 15 * 15 = 45, and 53 gives 60.
int snap(int minutes) { return (minutes + 7) / 15 * 15; }

} // namespace

DayView::DayView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Moves without a pressed button are needed too, to change the cursor over an entry's lower
    // edge.
    setMouseTracking(true);
}

void DayView::clearEntries() {
    m_entries.clear();
    m_column.clear();
    m_selected = -1;
    layoutColumns();
    update();
}

int DayView::addEntry(const Entry& entry) {
    m_entries << entry;
    layoutColumns();
    update();
    // The index is the entry's handle in the signals and in setSelectedIndex, and stays good until
    // clearEntries.
    return int(m_entries.size()) - 1;
}

void DayView::setSelectedIndex(int index) {
    m_selected = index >= 0 && index < m_entries.size() ? index : -1;
    update();
}

void DayView::showSelected() {
    // A scroll area puts its widget in a viewport, so the area is the parent's parent.
    auto* area = parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
    const QRect r = entryRect(m_selected);
    if (!area || area->widget() != this || r.isEmpty()) return;
    // The entry's top and as much of it as the visible hours hold.
    const int half = std::min(r.height(), area->viewport()->height()) / 2;
    // Asks for a point with an equal margin above and below it. For an entry of 400 pixels in a
    // viewport of 300, half is 150, and the range runs from the entry's top to 300 below it.
    area->ensureVisible(r.left(), r.top() + half, 0, half);
}

void DayView::setTimeRange(const QTime& first, const QTime& last) {
    // Rounded down to a quarter, 8:10 to 8:00, so that the slot lines fall on full quarters.
    m_first = timeOfMinutes(minutesOf(first) / 15 * 15);
    m_last = last < first ? first : last;
    // The height wanted depends on the range, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void DayView::changeEntry(int index, const QTime& start, const QTime& end, const QString& text) {
    if (index < 0 || index >= m_entries.size()) return;
    m_entries[index].start = start;
    m_entries[index].end = end;
    m_entries[index].text = text;
    layoutColumns();
    update();
    // Sent last, when times and columns already agree for a receiver that reads them.
    emit entryChanged(index, true, false);
}

int DayView::slotHeight() const { return fontMetrics().height() + 3; }
int DayView::gutter() const { return fontMetrics().horizontalAdvance(QStringLiteral("00:00 AM")) + 12; }

int DayView::yOf(const QTime& time) const {
    // Multiplying first keeps the minutes inside a slot: with slots of 19 pixels, 50 minutes give
    // 950 / 15 = 63. A time before the first one gives a negative position.
    return (minutesOf(time) - minutesOf(m_first)) * slotHeight() / 15;
}

// Rounds down, so a way there and back can lose a minute: 63 pixels give 49. Slot lines convert
// exactly, and the callers that set times round to quarters.
QTime DayView::timeAt(int y) const { return timeOfMinutes(minutesOf(m_first) + y * 15 / std::max(1, slotHeight())); }

QSize DayView::sizeHint() const {
    // The + 1 gives the last time a slot of its own: 8:00 to 17:00 makes 540 / 15 + 1 = 37.
    // paintEvent counts the same way.
    const int slotCount = std::max(4, (minutesOf(m_last) - minutesOf(m_first)) / 15 + 1);
    return QSize(gutter() + fontMetrics().horizontalAdvance(QString(34, QLatin1Char('x'))), slotCount * slotHeight());
}
// The full height is also the minimum, so the slots are scrolled rather than cut off.
QSize DayView::minimumSizeHint() const { return QSize(gutter() + 160, sizeHint().height()); }

// Puts each entry, in list order, into the first column whose last entry has ended by its start.
// With 9:00-10:00, 9:30-10:30 and 10:00-11:00 the columns are 0, 1 and 0, as an end equal to the
// next start is no overlap. An entry added after a later one may take a further column without
// overlapping it.
void DayView::layoutColumns() {
    m_column.clear();
    QList<QTime> columnEnds;
    for (const Entry& e : m_entries) {
        int col = 0;
        while (col < columnEnds.size() && columnEnds[col] > e.start) ++col;
        if (col == columnEnds.size()) columnEnds << e.end;
        else columnEnds[col] = e.end;
        m_column << col;
    }
    // At least 1 even without entries, since entryRect divides by it.
    m_columns = {int(std::max<qsizetype>(1, columnEnds.size()))};
}

QRect DayView::entryRect(int index) const {
    if (index < 0 || index >= m_entries.size()) return {};
    const Entry& e = m_entries[index];
    const int columns = m_columns.value(0, 1);
    // All entries share the width of the fullest part of the day. Below 40 pixels they stop
    // shrinking and run past the right edge.
    const int w = std::max(40, (width() - gutter() - 4) / columns);
    const int top = yOf(e.start);
    // A short entry still gets a whole slot, so that its text can be read and the mouse can catch
    // it.
    const int h = std::max(slotHeight(), yOf(e.end) - top);
    return QRect(gutter() + m_column.value(index) * w, top, w - 2, h);
}

int DayView::entryAt(const QPoint& pos) const {
    // Later entries are painted over earlier ones, so the search runs backwards to find the one on
    // top.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i)
        if (entryRect(i).contains(pos)) return i;
    return -1;
}

void DayView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int slotCount = std::max(4, (minutesOf(m_last) - minutesOf(m_first)) / 15 + 1);
    const bool clock12 = m_clock12;
    for (int s = 0; s < slotCount; ++s) {
        const int y = s * slotHeight();
        const QTime t = timeOfMinutes(minutesOf(m_first) + s * 15);
        const bool hour = t.minute() == 0;
        p.setPen(hour ? QColor(170, 170, 170) : QColor(225, 225, 225));
        p.drawLine(gutter() - (hour ? 8 : 0), y, width(), y);
        if (hour || s == 0) {
            p.setPen(palette().color(QPalette::Text));
            p.drawText(QRect(2, y, gutter() - 10, slotHeight()), Qt::AlignRight | Qt::AlignVCenter,
                       calendar::dayViewTimeText(t, clock12));
        }
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        const QRect r = entryRect(i);
        QColor c = QColor::fromRgb(calendar::dayColor(e.type));
        QColor fill = c;
        fill.setAlphaF(0.35f);
        // White goes first, so the grid lines do not show through the translucent colour.
        p.fillRect(r, QColor(Qt::white));
        p.fillRect(r, fill);
        p.fillRect(QRect(r.left(), r.top(), 5, r.height()), c);
        p.setPen(i == m_selected ? QPen(palette().color(QPalette::Highlight), 2) : QPen(QColor(120, 120, 120), 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const int b = fm.height();
        const QString style = calendar::styleName(e.type);
        const int badge = std::max(b + 2, fm.horizontalAdvance(styleLetter(style)) + 6);
        if (!style.isEmpty()) paintBadge(p, QRect(r.left() + 8, r.top() + 1, badge, b), style);
        const int textLeft = r.left() + 8 + (style.isEmpty() ? 0 : badge + 4);
        p.setPen(palette().color(QPalette::Text));
        const QString line = calendar::dayViewTimeText(e.start, clock12) + QStringLiteral("-") +
                             calendar::dayViewTimeText(e.end, clock12) + QStringLiteral("  ") + e.text;
        const QRect textRect(textLeft, r.top() + 1, r.right() - textLeft - 2, r.height() - 2);
        // Text wraps only where two lines fit; otherwise it is one line, shortened with dots.
        if (r.height() >= 2 * fm.height() + 2)
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        else
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(line, Qt::ElideRight, textRect.width()));
    }
}

void DayView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QPoint pos = e->position().toPoint();
    const int hit = entryAt(pos);
    if (e->button() == Qt::RightButton) {
        if (hit >= 0) setSelectedIndex(hit);
        emit rightClicked(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (hit < 0) {
        setSelectedIndex(-1);
        // The start of the slot under the pointer, so 9:20 gives 9:15. A single click sends false
        // and no point, a double click true and the place on the screen.
        if (pos.x() >= gutter()) emit slotPicked(timeOfMinutes(minutesOf(timeAt(pos.y())) / 15 * 15), false, {});
        return;
    }
    setSelectedIndex(hit);
    const QRect r = entryRect(hit);
    // The lowest five pixels stretch the entry, the rest moves it; mouseMoveEvent shows the cursor
    // by the same limit.
    m_drag = pos.y() >= r.bottom() - 4 ? Drag::Stretch : Drag::Move;
    m_dragIndex = hit;
    m_dragOriginal = m_entries[hit];
    // Keeps the entry from jumping to the pointer: held at 9:20, an entry from 9:00 has an offset
    // of 20, and a pointer at 10:25 gives 10:05, rounded to 10:00.
    m_dragOffsetMinutes = minutesOf(timeAt(pos.y())) - minutesOf(m_entries[hit].start);
}

void DayView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_drag == Drag::None) {
        const int hit = entryAt(pos);
        setCursor(hit >= 0 && pos.y() >= entryRect(hit).bottom() - 4 ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    Entry& entry = m_entries[m_dragIndex];
    const int at = minutesOf(timeAt(pos.y()));
    if (m_drag == Drag::Move) {
        const int length = minutesOf(m_dragOriginal.end) - minutesOf(m_dragOriginal.start);
        // The length stays whole at the day's ends: an entry of 60 minutes starts at 22:59 at the
        // latest and ends at 23:59.
        const int start = std::clamp(snap(at - m_dragOffsetMinutes), 0, 24 * 60 - 1 - length);
        entry.start = timeOfMinutes(start);
        entry.end = timeOfMinutes(start + length);
    } else {
        // A stretched entry keeps at least 15 minutes.
        entry.end = timeOfMinutes(std::max(minutesOf(entry.start) + 15, snap(at)));
    }
    layoutColumns();
    update();
}

void DayView::mouseReleaseEvent(QMouseEvent*) {
    if (m_drag == Drag::None) return;
    const int index = m_dragIndex;
    const bool changed = m_entries[index].start != m_dragOriginal.start || m_entries[index].end != m_dragOriginal.end;
    // The drag is ended before the signal, so a receiver finds none under way; the index was
    // copied for that reason.
    m_drag = Drag::None;
    m_dragIndex = -1;
    if (changed) emit entryChanged(index, true, false);
}

void DayView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int hit = entryAt(pos);
    if (hit >= 0) {
        // Qt sends this in place of the second press, so no drag starts here; the first click has
        // already gone through mousePressEvent.
        setSelectedIndex(hit);
        emit entryActivated(hit);
    } else if (pos.x() >= gutter()) {
        emit slotPicked(timeOfMinutes(minutesOf(timeAt(pos.y())) / 15 * 15), true, e->globalPosition().toPoint());
    }
}

// The day's own keys (a list's arrows, Alt and Shift moving and stretching an entry, Delete, F2
// and Enter on the entry chosen): the control's keys, not its window's.
void DayView::keyPressEvent(QKeyEvent* e) {
    const int n = int(m_entries.size());
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    // Sent even with no entry selected, unlike F2 and Enter.
    case Qt::Key_Delete: emit deleteRequested(); return;
    case Qt::Key_F2:
        if (m_selected >= 0) emit retypeRequested(m_selected);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0) emit entryActivated(m_selected);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = e->key() == Qt::Key_Up ? -15 : 15;
        if ((alt || shift) && m_selected >= 0) {
            Entry& entry = m_entries[m_selected];
            int start = minutesOf(entry.start), end = minutesOf(entry.end);
            if (alt) {
                // Alt moves the entry, and takes precedence when Shift is held too. A step that
                // would leave the day is refused whole: an end of 23:45 cannot go to 24:00.
                if (start + step < 0 || end + step > 24 * 60 - 1) return;
                start += step;
                end += step;
            } else {
                // Shift moves the end alone and keeps it after the start: 9:00-9:15 cannot shrink,
                // while 9:00-9:20 becomes 9:00-9:05.
                if (end + step <= start || end + step > 24 * 60 - 1) return;
                end += step;
            }
            // Each key press reports its change at once. The reference to the entry is not used
            // afterwards, since a receiver may change the list.
            changeEntry(m_selected, timeOfMinutes(start), timeOfMinutes(end), entry.text);
            showSelected();
            return;
        }
        if (n == 0) return;
        // With nothing selected, Up and Down both choose the first entry; at either end the
        // selection stays. The order is that of adding, not of time.
        setSelectedIndex(m_selected < 0 ? 0 : std::clamp(m_selected + (step < 0 ? -1 : 1), 0, n - 1));
        showSelected();
        return;
    }
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace kvr
