/*
 * Lays out the bands of a report template as pages of positioned texts, lines and boxes, measured
 * in twips. A run first flattens rows and groups into a stream of bands with their heights, then
 * walks the stream once and breaks to the next column or page where something does not fit. The
 * stream must be complete before the walk, because break decisions look ahead in it. A template
 * that prints the page count is laid out twice, the second time with the count of the first. The
 * finished pages can also be written out as plain text.
 */
#include "platform/report/Layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace kvr::report {

QFont toQFont(const FontSpec& spec) {
    QFont f(spec.family);
    // Asks Qt for a sans serif font when the family is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

int Layout::wrappedHeight(const QString& text, const FontSpec& font, int width) {
    // Measured on a device of 1440 dots per inch, so that a pixel is a twip.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Qt takes the resolution in dots per metre: 1440 / 0.0254 rounds to 56693.
        const int dotsPerMeter = int(std::lround(1440 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    const QFontMetricsF metrics(toQFont(font), &device);
    // The huge height leaves the text free to wrap to as many lines as it needs. Empty text is
    // measured as a space, so that it still takes up a line.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return int(std::ceil(r.height()));
}

namespace {

// One band to print for one row, in printing order.
struct Entry {
    const Band* band = nullptr;
    // The row the band reads its values from, -1 when the report has no rows.
    int row = -1;
    int height = 0;
};

// A group of rows at one level: the entries from start to end (exclusive) print it.
struct GroupSpan {
    // Counts from 1 for the outermost group, so its template entry is at level - 1.
    int level = 0;
    int start = 0;
    // Stays 0 until the group's footers are in the stream.
    int end = 0;
};

// A single layout pass: run() is called once, as pages and position build up in the members. It
// keeps a reference to the data, which must outlive it.
class LayoutRun {
public:
    LayoutRun(const ReportData& data, const LayoutOptions& options, int pageCount)
        : m_data(data), m_tpl(data.tpl()), m_page(m_tpl.page), m_options(options), m_pageCount(pageCount) {}

    Document run();

private:
    int bandHeight(const Band& band, int row) const;
    bool printable(const Band& band, int row) const;
    void addBands(Band::Kind kind, int level, int row);
    void buildStream();

    void startPage(int row);
    void finishPage();
    void nextColumn(int row);
    void place(const Band& band, int row, int x, int y);
    // Compares positions, so bands of height 0 leave the column empty. Breaks are made only when
    // this is false, which avoids blank columns.
    bool columnEmpty() const { return m_y == m_bodyTop; }
    int remaining() const { return m_bodyBottom - m_y; }
    int columnX() const;
    // The page being filled is already in the list, so the first one has number 1. While the
    // stream is built there is no page yet and the number is 0.
    PageInfo pageInfo() const { return {int(m_doc.pages.size()), m_pageCount, m_options.printDate}; }

    const ReportData& m_data;
    const Template& m_tpl;
    // Refers into m_tpl and is initialised from it, so it must stay declared after it.
    const PageSetup& m_page;
    LayoutOptions m_options;
    int m_pageCount;

    QList<Entry> m_stream;
    QList<GroupSpan> m_groups;
    // Several groups share a position when an outer group's header prints nothing, hence the multi
    // hash.
    QMultiHash<int, int> m_groupsAt; // stream position -> groups starting there

    Document m_doc;
    int m_column = 0;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_bodyBottom = 0;
    // The row of the band placed last, which the page footer reads.
    int m_lastRow = -1;
    int m_headersOnlyRow = -2; // the row whose group headers alone fill the column, else -2
};

int LayoutRun::bandHeight(const Band& band, int row) const {
    int h = band.height;
    for (const Item& item : band.items) {
        if (item.kind != Item::Kind::Text || !item.wrap)
            continue;
        // Must skip the same items as place(), or the height would include text that is not drawn.
        if (item.suppressIfEmpty && m_data.isBlank(item.text, row))
            continue;
        const int textHeight = Layout::wrappedHeight(m_data.text(item.text, row, pageInfo()), item.font, item.w);
        // The band grows to the lowest end of its wrapped texts: with height 300, an item at y 50
        // whose text needs 480 gives 530.
        h = std::max(h, item.y + std::max(item.h, textHeight));
    }
    return h;
}

bool LayoutRun::printable(const Band& band, int row) const {
    if (!band.visible)
        return false;
    if (!band.suppressIfEmpty)
        return true;
    bool hasData = false;
    for (const Item& item : band.items) {
        if (!item.text.hasData())
            continue;
        hasData = true;
        if (!m_data.isBlank(item.text, row))
            return true;
    }
    // A band without data items, such as one with only lines, still prints. One whose data items
    // are all blank does not.
    return !hasData;
}

// Bands that don't print are left out of the stream altogether, so they take no space.
void LayoutRun::addBands(Band::Kind kind, int level, int row) {
    for (const Band* band : m_tpl.bandsOf(kind, level))
        if (printable(*band, row))
            m_stream.append({band, row, bandHeight(*band, row)});
}

void LayoutRun::buildStream() {
    const int rows = m_data.rowCount();
    const int levels = int(m_tpl.groups.size());
    addBands(Band::Kind::ReportHeader, 0, rows > 0 ? 0 : -1);
    QList<int> open(levels + 1, -1); // per level: index in m_groups of the open group
    for (int r = 0; r < rows; ++r) {
        // The first row opens the groups of all levels.
        int changed = 1;
        if (r > 0) {
            // One past the last level means no change, and then neither loop over the levels does
            // anything.
            changed = levels + 1;
            for (int l = 1; l <= levels; ++l)
                if (!m_data.sameGroup(l, r - 1, r)) {
                    // The outermost change counts, because it ends the inner groups too. With 3
                    // levels and a change at level 2, footers 3 and 2 are added, then headers 2
                    // and 3.
                    changed = l;
                    break;
                }
            for (int l = levels; l >= changed; --l) {
                // Footers read the last row of the group they close, not the row that starts the
                // next one.
                addBands(Band::Kind::GroupFooter, l, r - 1);
                m_groups[open.at(l)].end = int(m_stream.size());
            }
        }
        for (int l = changed; l <= levels; ++l) {
            open[l] = int(m_groups.size());
            // Recorded before the header is added, so that the span starts at the header itself.
            m_groups.append({l, int(m_stream.size()), 0});
            m_groupsAt.insert(int(m_stream.size()), open.at(l));
            addBands(Band::Kind::GroupHeader, l, r);
        }
        addBands(Band::Kind::Detail, 0, r);
    }
    // No later row closes the groups still open at the end, so they are closed here, innermost
    // first.
    if (rows > 0)
        for (int l = levels; l >= 1; --l) {
            addBands(Band::Kind::GroupFooter, l, rows - 1);
            m_groups[open.at(l)].end = int(m_stream.size());
        }
    addBands(Band::Kind::ReportFooter, 0, rows > 0 ? rows - 1 : -1);
}

int LayoutRun::columnX() const {
    const int body = m_page.pageWidth() - m_page.marginLeft - m_page.marginRight;
    // With a body of 10000, a gap of 400 and 2 columns, each column is 4800 wide and the second
    // starts 5200 right of the left margin.
    const int width = (body - m_page.columnGap * (m_page.columns - 1)) / m_page.columns;
    return m_page.marginLeft + m_column * (width + m_page.columnGap);
}

void LayoutRun::place(const Band& band, int row, int x, int y) {
    // Needs a page, so startPage() must have run.
    DisplayPage& page = m_doc.pages.last();
    const PageInfo info = pageInfo();
    for (const Item& item : band.items) {
        DisplayItem d;
        switch (item.kind) {
        case Item::Kind::Text: {
            if (item.suppressIfEmpty && m_data.isBlank(item.text, row))
                continue;
            d.kind = DisplayItem::Kind::Text;
            d.text = m_data.text(item.text, row, info);
            int h = item.h;
            // Measured again with the text as drawn, which can hold the page number.
            if (item.wrap)
                h = std::max(h, Layout::wrappedHeight(d.text, item.font, item.w));
            d.rect = QRect(x + item.x, y + item.y, item.w, h);
            d.font = item.font;
            d.align = item.align;
            d.wrap = item.wrap;
            break;
        }
        case Item::Kind::Line:
            d.kind = DisplayItem::Kind::Line;
            d.line = QLine(x + item.x, y + item.y, x + item.x2, y + item.y2);
            d.penWidth = item.penWidth;
            break;
        case Item::Kind::Box:
            d.kind = DisplayItem::Kind::Box;
            d.rect = QRect(x + item.x, y + item.y, item.w, item.h);
            d.penWidth = item.penWidth;
            d.fill = item.fill;
            break;
        }
        page.items.append(d);
    }
}

void LayoutRun::startPage(int row) {
    // Comes first, because place() writes to the last page and pageInfo() counts it.
    m_doc.pages.append(DisplayPage());
    m_column = 0;
    int y = m_page.marginTop;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageHeader))
        if (printable(*band, row)) {
            place(*band, row, m_page.marginLeft, y);
            y += bandHeight(*band, row);
        }
    m_bodyTop = m_y = y;
    // The footer's space is reserved before its row is known, so it counts each visible band at
    // its fixed height, even one that later prints nothing. finishPage() must add up the same
    // bands.
    int footer = 0;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter))
        if (band->visible)
            footer += band->height;
    m_bodyBottom = m_page.pageHeight() - m_page.marginBottom - footer;
    m_headersOnlyRow = -2;
}

void LayoutRun::finishPage() {
    int footer = 0;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter))
        if (band->visible)
            footer += band->height;
    int y = m_page.pageHeight() - m_page.marginBottom - footer;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter)) {
        if (!band->visible)
            continue;
        if (printable(*band, m_lastRow))
            place(*band, m_lastRow, m_page.marginLeft, y);
        // Moves on even when the band printed nothing, so the bands below keep their places.
        y += band->height;
    }
}

void LayoutRun::nextColumn(int row) {
    // Columns of a page share the body's top and bottom; page headers and footers come only with a
    // new page.
    if (m_column + 1 < m_page.columns) {
        ++m_column;
        m_y = m_bodyTop;
        m_headersOnlyRow = -2;
        return;
    }
    finishPage();
    startPage(row);
}

Document LayoutRun::run() {
    m_doc.page = m_page;
    m_doc.title = m_tpl.name;
    buildStream();
    startPage(m_stream.isEmpty() ? (m_data.rowCount() > 0 ? 0 : -1) : m_stream.first().row);
    bool breakPending = false;
    for (int i = 0; i < m_stream.size(); ++i) {
        const Entry& e = m_stream.at(i);
        const bool isHeader = e.band->kind == Band::Kind::GroupHeader;
        const int columnHeight = m_bodyBottom - m_bodyTop;
        // A break asked for by the band before is dropped if the column is still empty.
        bool breakHere = breakPending && !columnEmpty();
        breakPending = false;

        // A header that asks for a new page gets one, unless only the headers of its own row
        // are above it.
        if (!breakHere && e.band->newPageBefore && !columnEmpty() && m_headersOnlyRow != e.row)
            breakHere = true;
        // A group kept together moves to the next page when it fits there but not here.
        if (!breakHere && !columnEmpty()) {
            for (auto it = m_groupsAt.constFind(i); it != m_groupsAt.constEnd() && it.key() == i; ++it) {
                const GroupSpan& g = m_groups.at(it.value());
                if (!m_tpl.groups.at(g.level - 1).keepTogether)
                    continue;
                int h = 0;
                for (int k = g.start; k < g.end; ++k)
                    h += m_stream.at(k).height;
                // With a column of 12000 and 3000 left, a group of 5000 moves on. One of 13000
                // would not fit in the next column either, so it starts here and is split.
                if (h > remaining() && h <= columnHeight) {
                    breakHere = true;
                    break;
                }
            }
        }
        // Group headers are not left at the bottom of a page without the band that follows them.
        const bool firstHeader = isHeader
                                 && !(i > 0 && m_stream.at(i - 1).band->kind == Band::Kind::GroupHeader
                                      && m_stream.at(i - 1).row == e.row);
        if (!breakHere && firstHeader && !columnEmpty()) {
            // Adds up the headers of this row and the band after them: 400 + 300 + 250 is 950, so
            // with 900 left they all move together.
            int h = 0;
            int k = i;
            while (k < m_stream.size() && m_stream.at(k).band->kind == Band::Kind::GroupHeader && m_stream.at(k).row == e.row)
                h += m_stream.at(k++).height;
            if (k < m_stream.size())
                h += m_stream.at(k).height;
            if (h > remaining() && h <= columnHeight)
                breakHere = true;
        }
        // A band taller than a whole column is placed once the column is empty; bands are never
        // split.
        if (!breakHere && e.height > remaining() && !columnEmpty())
            breakHere = true;
        // Moves to the next column if the page has one, else to a new page.
        if (breakHere)
            nextColumn(e.row);

        place(*e.band, e.row, columnX(), m_y);
        m_y += e.height;
        // Set only after the break above, so that the footer of the page just closed reads the
        // last row printed on it.
        m_lastRow = e.row;
        // True for a header at the top of a column and for further headers of the same row below
        // it. Anything else ends the run, so a later header that asks for a new page gets its
        // break.
        if (isHeader && (m_headersOnlyRow == e.row || m_y - e.height == m_bodyTop))
            m_headersOnlyRow = e.row;
        else
            m_headersOnlyRow = -2;
        // Ignored on the last band, which would otherwise leave an empty page at the end.
        if (e.band->newPageAfter && i + 1 < m_stream.size())
            breakPending = true;
    }
    // Nothing was placed, but the report still gets one page, and its footer needs a row to read.
    if (m_stream.isEmpty())
        m_lastRow = m_data.rowCount() > 0 ? 0 : -1;
    finishPage();
    return m_doc;
}

QString quote(const QString& text) {
    QString s = text;
    // Backslashes go first; otherwise those added for quotes and line ends would be doubled as
    // well.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('"'), QLatin1String("\\\""));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString alignName(Qt::Alignment a) {
    // Tests single bits, so vertical alignment flags don't matter; what is neither centred nor
    // right counts as left.
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

} // namespace

Document Layout::run(const ReportData& data, const LayoutOptions& options) {
    LayoutOptions o = options;
    // Set once here, so both passes print the same date even if midnight falls between them.
    if (!o.printDate.isValid())
        o.printDate = QDate::currentDate();
    // The page count is not known yet, so this pass works with 0.
    Document doc = LayoutRun(data, o, 0).run();
    // Texts do not change the pagination, so a second pass can print the page count.
    if (data.tpl().usesPlaceholder(Placeholder::Kind::PageCount))
        doc = LayoutRun(data, o, doc.pageCount()).run();
    return doc;
}

QString Document::dumpPage(int index) const {
    // The index counts from 0 and must be a page that exists; the printed number counts from 1.
    QString out = QStringLiteral("page %1 of %2\n").arg(index + 1).arg(pageCount());
    for (const DisplayItem& d : pages.at(index).items) {
        switch (d.kind) {
        case DisplayItem::Kind::Text:
            // The three texts go into the last arg() call together, so a "%1" inside the report's
            // own text is not taken for a place to fill.
            out += QStringLiteral("  text %1,%2 %3x%4 %5 [%6] %7\n")
                       .arg(d.rect.x())
                       .arg(d.rect.y())
                       .arg(d.rect.width())
                       .arg(d.rect.height())
                       .arg(alignName(d.align) + (d.wrap ? QStringLiteral(" wrap") : QString()), d.font.toString(),
                            quote(d.text));
            break;
        case DisplayItem::Kind::Line:
            out += QStringLiteral("  line %1,%2-%3,%4 w%5\n")
                       .arg(d.line.x1())
                       .arg(d.line.y1())
                       .arg(d.line.x2())
                       .arg(d.line.y2())
                       .arg(d.penWidth);
            break;
        case DisplayItem::Kind::Box:
            out += QStringLiteral("  box %1,%2 %3x%4 w%5%6\n")
                       .arg(d.rect.x())
                       .arg(d.rect.y())
                       .arg(d.rect.width())
                       .arg(d.rect.height())
                       .arg(d.penWidth)
                       .arg(d.fill.isEmpty() ? QString() : QStringLiteral(" fill ") + d.fill);
            break;
        }
    }
    return out;
}

QString Document::dump() const {
    QString out;
    for (int i = 0; i < pageCount(); ++i)
        out += dumpPage(i);
    return out;
}

QStringList Document::texts(int index) const {
    QStringList list;
    // Texts come in the order they were placed: page headers, body, page footers.
    for (const DisplayItem& d : pages.at(index).items)
        if (d.kind == DisplayItem::Kind::Text)
            list.append(d.text);
    return list;
}

} // namespace kvr::report
