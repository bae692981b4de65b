/*
 * Keeps the marks of a range of dates in one model and paints them as a month of six weeks or as
 * twelve small months. Both views repaint on the model's changed signal and never load anything
 * themselves: a newly shown range has marks only once load or setMark has supplied them. In each
 * view the geometry starts from firstShown, which follows the selected date, so moving the
 * selection can move the whole page. Painting and mouse hits share the same rectangles and cell
 * sizes, and these have to be changed together.
 */
#include "ui/calendar/CalendarViews.h"
#include "platform/text/DateOrder.h"

#include <QFontMetricsF>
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
    // The new marks replace the old ones whole, so dates outside from..to lose theirs. The signal
    // comes last, when marks and range agree.
    const QList<calendar::EventRow> rows = calendar::loadEvents(database, athlete, filter, from, to);
    m_marks = calendar::marksOf(rows);
    m_from = from;
    m_to = to;
    emit changed();
}

// An empty style removes the entry, since the views take a mark without a style as no mark. The
// date is not checked against the loaded range.
void CalendarModel::setMark(const QDate& date, const Mark& mark) {
    if (mark.style.isEmpty())
        m_marks.remove(date);
    else
        m_marks.insert(date, mark);
    emit changed();
}

QColor styleColor(const QString& style, bool yearView) {
    // An unknown style gives -1 and so falls under the same white as the first two entries of the
    // list.
    const int type = int(calendar::StyleArray().indexOf(style));
    if (type < 2) return QColor(Qt::white);
    return QColor::fromRgb(calendar::markColor(type, yearView));
}

QString styleLetter(const QString& style) {
    static const QMap<QString, QString> letters = {{"Meet", "M"},   {"Goal", "G"},     {"Meeting", "Mt"},
                                                    {"Note", "N"},   {"Health", "H"},   {"Vacation", "V"},
                                                    {"Multiple", "+"}};
    // A style not in the table gives an empty string, and its badge is then drawn without a
    // letter.
    return letters.value(style);
}

namespace {

// The fill of a marked day: the style's colour, light enough to read the day on.
QColor tint(const QColor& c) {
    QColor t = c;
    t.setAlphaF(0.28f);
    return t;
}

} // namespace

// Pen, brush, font and antialiasing are changed here, so the painter is saved and restored;
// callers go on drawing with their own settings.
void paintBadge(QPainter& p, const QRect& r, const QString& style) {
    const QColor c = styleColor(style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(style == u"Multiple" ? QColor(Qt::white) : c);
    // An outline reaches one pixel beyond its rectangle's width and height, so the rectangle is
    // made that much smaller to stay inside r.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
    // Letters are white on colours with a grey value under 128 and black on the others.
    const bool dark = qGray(c.rgb()) < 128;
    p.setPen(dark ? Qt::white : Qt::black);
    QFont f = p.font();
    f.setBold(true);
    // Four fifths of the current size but at least 6 points: 10 gives 8, and 7 gives 6 rather than
    // 5.6. A font sized in pixels reports -1 here and so gets 6 too.
    f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, styleLetter(style));
    p.restore();
}

// --- MonthView ---

MonthView::MonthView(CalendarModel* model, QWidget* parent) : QWidget(parent), m_model(model), m_date(QDate::currentDate()) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // update has several overloads; qOverload<>() picks the one without arguments.
    connect(m_model, &CalendarModel::changed, this, qOverload<>(&QWidget::update));
}

// Mouse and keys all come through here. An unchanged date sends no signal, which also ends the
// round when two widgets set each other's date. m_date is stored before the signal, so a receiver
// reads the new day.
void MonthView::setSelectedDate(const QDate& date) {
    if (!date.isValid() || date == m_date) return;
    m_date = date;
    update();
    emit selectionChanged(date);
}

QDate MonthView::firstShown() const {
    const QDate first(m_date.year(), m_date.month(), 1);
    const int start = int(locale().firstDayOfWeek());
    // Days to step back from the 1st to the start of its week; the + 7 keeps the remainder from
    // going negative. With weeks from Sunday (7) and a 1st on Wednesday (3), (3 - 7 + 7) % 7 = 3
    // days back. At most 6 + 31 = 37 cells are needed, so 42 hold any month.
    const int back = (first.dayOfWeek() - start + 7) % 7;
    return first.addDays(-back);
}

// Two text lines for the month's bar, one for the weekdays and 8 pixels of space. With lines of 16
// pixels that is 56, and the weekdays painted from 33 to 52 fit above the days.
int MonthView::headerHeight() const { return fontMetrics().height() * 2 + fontMetrics().height() + 8; }
QRect MonthView::headerRect() const { return QRect(0, 0, width(), fontMetrics().height() * 2); }
// Used both to paint the arrow and to test the click, so the two cannot drift apart.
QRect MonthView::prevRect() const {
    const int h = headerRect().height();
    return QRect(4, 2, h, h - 4);
}
QRect MonthView::nextRect() const {
    const int h = headerRect().height();
    return QRect(width() - h - 4, 2, h, h - 4);
}

// Cells are numbered row by row from firstShown: day 10 is column 3 of row 1. A date outside the
// six weeks gives an empty rectangle. Whole-number division leaves a few pixels unused at the
// right and bottom.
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
    // The reverse of dayRect, with the same divisions. The lower limit of 1 prevents a division by
    // zero in a very small view.
    const int w = std::max(1, width() / 7);
    const int h = std::max(1, (height() - top) / 6);
    const int col = pos.x() / w, row = (pos.y() - top) / h;
    // Rejects the unused strip at the edges: at a width of 703 the cells are 100 wide, and x = 701
    // would give column 7.
    if (col < 0 || col > 6 || row < 0 || row > 5) return {};
    return firstShown().addDays(row * 7 + col);
}

QSize MonthView::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Seven columns wide enough for a long text and three lines a day; the minimum below allows
    // two lines and 6 pixels.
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
    p.drawText(headerRect(), Qt::AlignCenter, kvr::dates::monthText(m_date));
    p.drawText(prevRect(), Qt::AlignCenter, QStringLiteral("\u25C0"));
    p.drawText(nextRect(), Qt::AlignCenter, QStringLiteral("\u25B6"));
    // Weekdays.
    p.setFont(font());
    const int w = width() / 7;
    const int dayTop = headerRect().bottom() + 2;
    for (int c = 0; c < 7; ++c) {
        // Turns the column into Qt's weekday, 1 Monday to 7 Sunday. With weeks from Sunday, column
        // 0 gives 6 % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1.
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
        // Both fills are translucent and lie under the text, so a selected day still shows its
        // mark's colour through the highlight.
        if (!mark.style.isEmpty()) p.fillRect(r, tint(styleColor(mark.style)));
        if (d == m_date) p.fillRect(r, tint(palette().color(QPalette::Highlight)));
        p.setPen(QColor(190, 190, 190));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(d.month() == m_date.month() ? palette().color(QPalette::Text) : QColor(150, 150, 150));
        const QRect inner = r.adjusted(3, 2, -3, -2);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(d.day()));
        if (!mark.style.isEmpty()) {
            const int b = fm.height();
            // As wide as the letter needs, but never narrower than a little over its height, so
            // one letter and two both fit.
            const int w = std::max(b + 2, fm.horizontalAdvance(styleLetter(mark.style)) + 6);
            paintBadge(p, QRect(inner.right() - w, inner.top(), w, b), mark.style);
            p.setPen(palette().color(QPalette::Text));
            p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, fm.elidedText(mark.text, Qt::ElideRight, inner.width()));
        }
        if (d == m_date) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            // Drawn one pixel further in, so the thick frame stays inside its cell and the
            // neighbours painted afterwards do not cover it.
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
}

void MonthView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        // The day is selected before the menu is asked for, so the menu acts on the day under the
        // pointer. Away from the days the selection stays and the menu is still asked for.
        if (const QDate d = dateAt(pos); d.isValid()) setSelectedDate(d);
        emit contextMenuAt(e->globalPosition().toPoint());
        return;
    }
    // addMonths falls back to the month's last day where needed: 31 January becomes 28 or 29
    // February, and going back then gives the 28th or 29th of January.
    if (prevRect().contains(pos)) return setSelectedDate(m_date.addMonths(-1));
    if (nextRect().contains(pos)) return setSelectedDate(m_date.addMonths(1));
    if (const QDate d = dateAt(pos); d.isValid()) setSelectedDate(d);
}

void MonthView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QDate d = dateAt(e->position().toPoint());
    if (d.isValid()) emit dayDoubleClicked(d);
}

// The month's own cursor keys, as a grid has them: the control's keys, not its window's.
void MonthView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: return setSelectedDate(m_date.addDays(-1));
    case Qt::Key_Right: return setSelectedDate(m_date.addDays(1));
    case Qt::Key_Up: return setSelectedDate(m_date.addDays(-7));
    case Qt::Key_Down: return setSelectedDate(m_date.addDays(7));
    case Qt::Key_PageUp: return setSelectedDate(m_date.addMonths(-1));
    case Qt::Key_PageDown: return setSelectedDate(m_date.addMonths(1));
    case Qt::Key_Return:
    // Enter opens the selected day by the same signal as a double click.
    case Qt::Key_Enter: emit dayDoubleClicked(m_date); return;
    // The base class leaves the key unaccepted, so it goes on to the parent.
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
    // firstShown builds a date from this number, so it has to be a real month.
    m_firstMonth = std::clamp(month, 1, 12);
    update();
}

// Unlike the month's, this sends no signal; dateChosen comes only from the mouse and the keys, so
// an owner can set the date without being called back.
void YearView::setSelectedDate(const QDate& date) {
    if (!date.isValid()) return;
    m_date = date;
    update();
}

QDate YearView::firstShown() const {
    // The twelve months begin on or before the selected date. With a first month of 9, March 2024
    // shows September 2023 to August 2024, and October 2024 starts at September 2024.
    const int year = m_date.month() >= m_firstMonth ? m_date.year() : m_date.year() - 1;
    return QDate(year, m_firstMonth, 1);
}

// A day's cell is roomy where the view is large, and narrows (to two pixels beside its number, its
// line's height) so that four months across and three down fit a small window.
int YearView::cellWidth() const {
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("00"));
    // A quarter of the width less 4 pixels, shared by seven days, within limits set by the font.
    // At a width of 800 that is 196 / 7 = 28; with digits 14 wide the limit of 22 applies.
    return std::clamp((width() / 4 - 4) / 7, digits + 2, digits + 8);
}
int YearView::cellHeight() const {
    // Three rows of months with nine lines each make 27: the name, the weekdays, up to six weeks
    // and one line of space.
    return std::clamp(height() / 27, fontMetrics().height(), fontMetrics().height() + 3);
}

QRect YearView::monthRect(int index) const {
    // A month never gets smaller than its cells need, so in a view below its minimum size the last
    // ones run over the edge instead of overlapping.
    const int w = std::max(width() / 4, 7 * cellWidth() + 4);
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
        // The cell counted from the start of the first week: with the 1st in column 3, the 15th is
        // cell 3 + 14 = 17, in column 3 of row 2.
        const int index = offset + date.day() - 1;
        const int left = box.left() + (box.width() - 7 * cellWidth()) / 2;
        return QRect(left + (index % 7) * cellWidth(), box.top() + 2 * cellHeight() + (index / 7) * cellHeight(),
                     cellWidth(), cellHeight());
    }
    // The date is in none of the twelve months; the empty rectangle contains no point.
    return {};
}

QDate YearView::dateAt(const QPoint& pos) const {
    const QDate first = firstShown();
    // Trying each day against dayRect keeps one copy of the geometry, at the cost of up to 366
    // tries per click. Names, weekdays and gaps give an invalid date.
    for (QDate d = first; d <= lastShown(); d = d.addDays(1))
        if (dayRect(d).contains(pos)) return d;
    return {};
}

QSize YearView::sizeHint() const {
    // Uses the largest cell that cellWidth and cellHeight allow, as the minimum below uses the
    // smallest; the limits there and the sizes here belong together.
    return QSize(4 * (7 * (fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8) + 16), 3 * (9 * (fontMetrics().height() + 3) + 6));
}
QSize YearView::minimumSizeHint() const {
    return QSize(4 * (7 * (fontMetrics().horizontalAdvance(QStringLiteral("00")) + 2) + 4),
                 27 * fontMetrics().height());
}

void YearView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QDate first = firstShown();
    QFont bold = font();
    bold.setBold(true);
    // Where the cells are narrow the days are drawn a little smaller, so that numbers side by side
    // keep a gap between them.
    QFont days = font();
    // Half a point at a time until two digits and 5 pixels fit the cell. The limit of 6 points
    // ends the loop even if they never fit.
    while (QFontMetricsF(days).horizontalAdvance(QStringLiteral("00")) + 5 > cellWidth() && days.pointSizeF() > 6)
        days.setPointSizeF(days.pointSizeF() - 0.5);
    for (int m = 0; m < 12; ++m) {
        const QDate month = first.addMonths(m);
        const QRect box = monthRect(m);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(box.left(), box.top(), box.width(), cellHeight()), Qt::AlignCenter,
                   kvr::dates::monthText(month));
        p.setFont(days);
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
                QColor c = styleColor(mark.style, true);
                // The year view gives several events on a day a fixed grey, whatever colour the
                // style has.
                if (mark.style == u"Multiple") c = QColor(160, 160, 160);
                c.setAlphaF(0.55f);
                // Fill, frame and number are drawn in this order, so the number stays readable on
                // top.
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
    // Stored before the signal, as in the keys. Choosing the same day again sends the signal too.
    // A day clicked is already within the twelve months, so the page does not move.
    m_date = d;
    update();
    emit dateChosen(d);
}

// The year's own cursor keys, as the month's.
void YearView::keyPressEvent(QKeyEvent* e) {
    QDate d;
    switch (e->key()) {
    case Qt::Key_Left: d = m_date.addDays(-1); break;
    case Qt::Key_Right: d = m_date.addDays(1); break;
    case Qt::Key_Up: d = m_date.addDays(-7); break;
    case Qt::Key_Down: d = m_date.addDays(7); break;
    case Qt::Key_PageUp: d = m_date.addMonths(-1); break;
    case Qt::Key_PageDown: d = m_date.addMonths(1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: d = m_date; break;
    // Returns before d, still invalid here, could replace the selected date.
    default: QWidget::keyPressEvent(e); return;
    }
    // A step past the last month shown turns the page: with a first month of 1, Right on 31
    // December shows the next year.
    m_date = d;
    update();
    emit dateChosen(d);
}

} // namespace kvr
