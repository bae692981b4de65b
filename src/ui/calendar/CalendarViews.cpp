#include "ui/calendar/CalendarViews.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kvr {

using calendar::Mark;

// --- CalendarModel ---

void CalendarModel::load(db::Database& database, qint32 athlete, int filter, const QDate& from, const QDate& to) {
    const QList<calendar::EventRow> rows = calendar::loadEvents(database, athlete, filter, from, to);
    m_marks = calendar::marksOf(rows);
    m_from = from;
    m_to = to;
    m_filter = filter;
    m_rows = int(rows.size());
    ++m_queries;
    emit changed();
}

void CalendarModel::setMark(const QDate& date, const Mark& mark) {
    if (mark.style.isEmpty())
        m_marks.remove(date);
    else
        m_marks.insert(date, mark);
    emit changed();
}

QColor styleColor(const QString& style) {
    const int type = int(calendar::StyleArray().indexOf(style));
    if (type < 2) return QColor(Qt::white);
    return QColor::fromRgb(calendar::markColor(type));
}

QString styleLetter(const QString& style) {
    static const QMap<QString, QString> letters = {{"Meet", "M"},   {"Goal", "G"},     {"Meeting", "Mt"},
                                                    {"Note", "N"},   {"Health", "H"},   {"Vacation", "V"},
                                                    {"Multiple", "+"}};
    return letters.value(style);
}

namespace {

// The fill of a marked day: the style's colour, light enough to read the day on.
QColor tint(const QColor& c) {
    QColor t = c;
    t.setAlphaF(0.28f);
    return t;
}

// The picture of a style: a small badge in its colour with its letter.
void paintBadge(QPainter& p, const QRect& r, const QString& style) {
    const QColor c = styleColor(style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(style == u"Multiple" ? QColor(Qt::white) : c);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
    const bool dark = qGray(c.rgb()) < 128;
    p.setPen(dark ? Qt::white : Qt::black);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, styleLetter(style));
    p.restore();
}

int minutesOf(const QTime& t) { return t.hour() * 60 + t.minute(); }
QTime timeOfMinutes(int m) {
    m = std::clamp(m, 0, 23 * 60 + 59);
    return QTime(m / 60, m % 60);
}
int snap(int minutes) { return (minutes + 7) / 15 * 15; }

} // namespace

// --- MonthView ---

MonthView::MonthView(CalendarModel* model, QWidget* parent) : QWidget(parent), m_model(model), m_date(QDate::currentDate()) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(m_model, &CalendarModel::changed, this, qOverload<>(&QWidget::update));
}

void MonthView::setSelectedDate(const QDate& date) {
    if (!date.isValid() || date == m_date) return;
    m_date = date;
    update();
    emit selectionChanged(date);
}

QDate MonthView::firstShown() const {
    const QDate first(m_date.year(), m_date.month(), 1);
    const int start = int(locale().firstDayOfWeek());
    const int back = (first.dayOfWeek() - start + 7) % 7;
    return first.addDays(-back);
}

int MonthView::headerHeight() const { return fontMetrics().height() * 2 + fontMetrics().height() + 8; }
QRect MonthView::headerRect() const { return QRect(0, 0, width(), fontMetrics().height() * 2); }
QRect MonthView::prevRect() const {
    const int h = headerRect().height();
    return QRect(4, 2, h, h - 4);
}
QRect MonthView::nextRect() const {
    const int h = headerRect().height();
    return QRect(width() - h - 4, 2, h, h - 4);
}

QRect MonthView::dayRect(const QDate& date) const {
    const qint64 index = firstShown().daysTo(date);
    if (index < 0 || index >= 42) return {};
    const int top = headerHeight();
    const int w = width() / 7;
    const int h = (height() - top) / 6;
    return QRect(int(index % 7) * w, top + int(index / 7) * h, w, h);
}

QDate MonthView::dateAt(const QPoint& pos) const {
    const int top = headerHeight();
    if (pos.y() < top) return {};
    const int w = std::max(1, width() / 7);
    const int h = std::max(1, (height() - top) / 6);
    const int col = pos.x() / w, row = (pos.y() - top) / h;
    if (col < 0 || col > 6 || row < 0 || row > 5) return {};
    return firstShown().addDays(row * 7 + col);
}

QSize MonthView::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return QSize(7 * fm.horizontalAdvance(QStringLiteral("Vacation  +")), headerHeight() + 6 * fm.height() * 3);
}
QSize MonthView::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return QSize(7 * fm.horizontalAdvance(QStringLiteral("Multi  +")), headerHeight() + 6 * (fm.height() * 2 + 6));
}

void MonthView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    // Header: the month and its arrows.
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(headerRect(), Qt::AlignCenter, locale().toString(m_date, QStringLiteral("MMMM yyyy")));
    p.drawText(prevRect(), Qt::AlignCenter, QStringLiteral("\u25C0"));
    p.drawText(nextRect(), Qt::AlignCenter, QStringLiteral("\u25B6"));
    // Weekdays.
    p.setFont(font());
    const int w = width() / 7;
    const int dayTop = headerRect().bottom() + 2;
    for (int c = 0; c < 7; ++c) {
        const int day = (int(locale().firstDayOfWeek()) - 1 + c) % 7 + 1;
        p.drawText(QRect(c * w, dayTop, w, fm.height() + 4), Qt::AlignCenter,
                   locale().dayName(day, QLocale::ShortFormat));
    }
    // Days.
    const QDate first = firstShown();
    for (int i = 0; i < 42; ++i) {
        const QDate d = first.addDays(i);
        const QRect r = dayRect(d);
        const Mark mark = m_model->mark(d);
        if (!mark.style.isEmpty()) p.fillRect(r, tint(styleColor(mark.style)));
        if (d == m_date) p.fillRect(r, tint(palette().color(QPalette::Highlight)));
        p.setPen(QColor(190, 190, 190));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(d.month() == m_date.month() ? palette().color(QPalette::Text) : QColor(150, 150, 150));
        const QRect inner = r.adjusted(3, 2, -3, -2);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(d.day()));
        if (!mark.style.isEmpty()) {
            const int b = fm.height();
            const int w = std::max(b + 2, fm.horizontalAdvance(styleLetter(mark.style)) + 6);
            paintBadge(p, QRect(inner.right() - w, inner.top(), w, b), mark.style);
            p.setPen(palette().color(QPalette::Text));
            p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, fm.elidedText(mark.text, Qt::ElideRight, inner.width()));
        }
        if (d == m_date) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
}

void MonthView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        if (const QDate d = dateAt(pos); d.isValid()) setSelectedDate(d);
        emit contextMenuAt(e->globalPosition().toPoint());
        return;
    }
    if (prevRect().contains(pos)) return setSelectedDate(m_date.addMonths(-1));
    if (nextRect().contains(pos)) return setSelectedDate(m_date.addMonths(1));
    if (const QDate d = dateAt(pos); d.isValid()) setSelectedDate(d);
}

void MonthView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QDate d = dateAt(e->position().toPoint());
    if (d.isValid()) emit dayDoubleClicked(d);
}

void MonthView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: return setSelectedDate(m_date.addDays(-1));
    case Qt::Key_Right: return setSelectedDate(m_date.addDays(1));
    case Qt::Key_Up: return setSelectedDate(m_date.addDays(-7));
    case Qt::Key_Down: return setSelectedDate(m_date.addDays(7));
    case Qt::Key_PageUp: return setSelectedDate(m_date.addMonths(-1));
    case Qt::Key_PageDown: return setSelectedDate(m_date.addMonths(1));
    case Qt::Key_Return:
    case Qt::Key_Enter: emit dayDoubleClicked(m_date); return;
    default: QWidget::keyPressEvent(e);
    }
}

// --- YearView ---

YearView::YearView(CalendarModel* model, QWidget* parent) : QWidget(parent), m_model(model), m_date(QDate::currentDate()) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(m_model, &CalendarModel::changed, this, qOverload<>(&QWidget::update));
}

void YearView::setFirstMonth(int month) {
    m_firstMonth = std::clamp(month, 1, 12);
    update();
}

void YearView::setSelectedDate(const QDate& date) {
    if (!date.isValid()) return;
    m_date = date;
    update();
}

QDate YearView::firstShown() const {
    const int year = m_date.month() >= m_firstMonth ? m_date.year() : m_date.year() - 1;
    return QDate(year, m_firstMonth, 1);
}

int YearView::cellWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8; }
int YearView::cellHeight() const { return fontMetrics().height() + 3; }

QRect YearView::monthRect(int index) const {
    const int w = std::max(width() / 4, 7 * cellWidth() + 8);
    const int h = std::max(height() / 3, 9 * cellHeight());
    return QRect((index % 4) * w, (index / 4) * h, w, h);
}

QRect YearView::dayRect(const QDate& date) const {
    const QDate first = firstShown();
    for (int m = 0; m < 12; ++m) {
        const QDate month = first.addMonths(m);
        if (month.year() != date.year() || month.month() != date.month()) continue;
        const QRect box = monthRect(m);
        const int start = int(locale().firstDayOfWeek());
        const int offset = (month.dayOfWeek() - start + 7) % 7;
        const int index = offset + date.day() - 1;
        const int left = box.left() + (box.width() - 7 * cellWidth()) / 2;
        return QRect(left + (index % 7) * cellWidth(), box.top() + 2 * cellHeight() + (index / 7) * cellHeight(),
                     cellWidth(), cellHeight());
    }
    return {};
}

QDate YearView::dateAt(const QPoint& pos) const {
    const QDate first = firstShown();
    for (QDate d = first; d <= lastShown(); d = d.addDays(1))
        if (dayRect(d).contains(pos)) return d;
    return {};
}

QSize YearView::sizeHint() const { return QSize(4 * (7 * cellWidth() + 16), 3 * (9 * cellHeight() + 6)); }
QSize YearView::minimumSizeHint() const { return QSize(4 * (7 * cellWidth() + 8), 3 * 9 * cellHeight()); }

void YearView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QDate first = firstShown();
    QFont bold = font();
    bold.setBold(true);
    for (int m = 0; m < 12; ++m) {
        const QDate month = first.addMonths(m);
        const QRect box = monthRect(m);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(box.left(), box.top(), box.width(), cellHeight()), Qt::AlignCenter,
                   locale().toString(month, QStringLiteral("MMMM yyyy")));
        p.setFont(font());
        const int left = box.left() + (box.width() - 7 * cellWidth()) / 2;
        for (int c = 0; c < 7; ++c) {
            const int day = (int(locale().firstDayOfWeek()) - 1 + c) % 7 + 1;
            p.drawText(QRect(left + c * cellWidth(), box.top() + cellHeight(), cellWidth(), cellHeight()),
                       Qt::AlignCenter, locale().dayName(day, QLocale::ShortFormat).left(2));
        }
        for (int d = 1; d <= month.daysInMonth(); ++d) {
            const QDate date(month.year(), month.month(), d);
            const QRect r = dayRect(date);
            const Mark mark = m_model->mark(date);
            if (!mark.style.isEmpty()) {
                QColor c = styleColor(mark.style);
                if (mark.style == u"Multiple") c = QColor(160, 160, 160);
                c.setAlphaF(0.55f);
                p.fillRect(r.adjusted(1, 1, -1, -1), c);
            }
            if (date == m_date) {
                p.setPen(QPen(palette().color(QPalette::Highlight), 2));
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
            p.setPen(palette().color(QPalette::Text));
            p.drawText(r, Qt::AlignCenter, QString::number(d));
        }
    }
}

void YearView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QDate d = dateAt(e->position().toPoint());
    if (!d.isValid()) return;
    m_date = d;
    update();
    emit dateChosen(d);
}

// --- DayView ---

DayView::DayView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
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
    return int(m_entries.size()) - 1;
}

void DayView::setSelectedIndex(int index) {
    m_selected = index >= 0 && index < m_entries.size() ? index : -1;
    update();
}

void DayView::setTimeRange(const QTime& first, const QTime& last) {
    m_first = timeOfMinutes(minutesOf(first) / 15 * 15);
    m_last = last < first ? first : last;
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
    emit entryChanged(index, true, false);
}

int DayView::slotHeight() const { return fontMetrics().height() + 3; }
int DayView::gutter() const { return fontMetrics().horizontalAdvance(QStringLiteral("00:00 AM")) + 12; }

int DayView::yOf(const QTime& time) const {
    return (minutesOf(time) - minutesOf(m_first)) * slotHeight() / 15;
}

QTime DayView::timeAt(int y) const { return timeOfMinutes(minutesOf(m_first) + y * 15 / std::max(1, slotHeight())); }

QSize DayView::sizeHint() const {
    const int slotCount = std::max(4, (minutesOf(m_last) - minutesOf(m_first)) / 15 + 1);
    return QSize(gutter() + fontMetrics().horizontalAdvance(QString(34, QLatin1Char('x'))), slotCount * slotHeight());
}
QSize DayView::minimumSizeHint() const { return QSize(gutter() + 160, sizeHint().height()); }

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
    m_columns = {int(std::max<qsizetype>(1, columnEnds.size()))};
}

QRect DayView::entryRect(int index) const {
    if (index < 0 || index >= m_entries.size()) return {};
    const Entry& e = m_entries[index];
    const int columns = m_columns.value(0, 1);
    const int w = std::max(40, (width() - gutter() - 4) / columns);
    const int top = yOf(e.start);
    const int h = std::max(slotHeight(), yOf(e.end) - top);
    return QRect(gutter() + m_column.value(index) * w, top, w - 2, h);
}

int DayView::entryAt(const QPoint& pos) const {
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
        if (pos.x() >= gutter()) emit slotPicked(timeOfMinutes(minutesOf(timeAt(pos.y())) / 15 * 15), false, {});
        return;
    }
    setSelectedIndex(hit);
    const QRect r = entryRect(hit);
    m_drag = pos.y() >= r.bottom() - 4 ? Drag::Stretch : Drag::Move;
    m_dragIndex = hit;
    m_dragOriginal = m_entries[hit];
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
        const int start = std::clamp(snap(at - m_dragOffsetMinutes), 0, 24 * 60 - 1 - length);
        entry.start = timeOfMinutes(start);
        entry.end = timeOfMinutes(start + length);
    } else {
        entry.end = timeOfMinutes(std::max(minutesOf(entry.start) + 15, snap(at)));
    }
    layoutColumns();
    update();
}

void DayView::mouseReleaseEvent(QMouseEvent*) {
    if (m_drag == Drag::None) return;
    const int index = m_dragIndex;
    const bool changed = m_entries[index].start != m_dragOriginal.start || m_entries[index].end != m_dragOriginal.end;
    m_drag = Drag::None;
    m_dragIndex = -1;
    if (changed) emit entryChanged(index, true, false);
}

void DayView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int hit = entryAt(pos);
    if (hit >= 0) {
        setSelectedIndex(hit);
        emit entryActivated(hit);
    } else if (pos.x() >= gutter()) {
        emit slotPicked(timeOfMinutes(minutesOf(timeAt(pos.y())) / 15 * 15), true, e->globalPosition().toPoint());
    }
}

void DayView::keyPressEvent(QKeyEvent* e) {
    const int n = int(m_entries.size());
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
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
                if (start + step < 0 || end + step > 24 * 60 - 1) return;
                start += step;
                end += step;
            } else {
                if (end + step <= start || end + step > 24 * 60 - 1) return;
                end += step;
            }
            changeEntry(m_selected, timeOfMinutes(start), timeOfMinutes(end), entry.text);
            return;
        }
        if (n == 0) return;
        setSelectedIndex(m_selected < 0 ? 0 : std::clamp(m_selected + (step < 0 ? -1 : 1), 0, n - 1));
        return;
    }
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace kvr
