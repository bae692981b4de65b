#include "platform_gui/report/Layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <QTextBoundaryFinder>
#include <climits>
#include <cmath>
#include <optional>

namespace kvr::report {

namespace {

// The fonts and fills of laid-out pages, each kept once for the whole program; items hold their
// numbers. Reports use a handful of each.
template <typename T> class SharedTable {
public:
    quint16 index(const T& value) {
        const QMutexLocker lock(&m_mutex);
        if (m_last >= 0 && m_values.at(m_last) == value) return quint16(m_last);
        qsizetype i = m_values.indexOf(value);
        if (i < 0) {
            if (m_values.size() >= 0xFFFF) qFatal("Too many fonts or fills in laid-out reports");
            m_values.append(value);
            i = m_values.size() - 1;
        }
        m_last = int(i);
        return quint16(i);
    }
    T value(quint16 index) const {
        const QMutexLocker lock(&m_mutex);
        return m_values.at(index);
    }
    QList<T> values() const {
        const QMutexLocker lock(&m_mutex);
        return m_values;
    }

private:
    mutable QMutex m_mutex;
    QList<T> m_values;
    int m_last = -1;
};

SharedTable<FontSpec>& fontTable() {
    static SharedTable<FontSpec> table;
    return table;
}

SharedTable<QString>& fillTable() {
    static SharedTable<QString> table;
    return table;
}

} // namespace

DisplayItem DisplayList::at(qsizetype i) const {
    const ItemView v = view(i);
    DisplayItem d;
    d.kind = v.kind;
    d.line = v.line;
    d.rect = v.rect;
    d.text = v.text.toString();
    d.font = fontTable().value(v.font);
    d.align = v.align;
    d.wrap = v.wrap;
    d.penWidth = v.penWidth;
    d.fill = fillTable().value(v.fill);
    return d;
}

DisplayList::ItemView DisplayList::view(qsizetype i) const {
    const Packed& p = m_items.at(i);
    ItemView v;
    v.kind = DisplayItem::Kind(p.kind);
    if (v.kind == DisplayItem::Kind::Line)
        v.line = QLine(p.a, p.b, p.c, p.d);
    else
        v.rect = QRect(p.a, p.b, p.c, p.d);
    v.text = QStringView(m_text).mid(p.textStart, p.textLength);
    v.font = p.font;
    v.fill = p.fill;
    v.align = Qt::Alignment(p.align);
    v.wrap = p.wrap;
    v.penWidth = p.penWidth;
    return v;
}

QList<FontSpec> DisplayList::fonts() { return fontTable().values(); }

QStringList DisplayList::fills() { return fillTable().values(); }

void DisplayList::append(const DisplayItem& d) {
    Packed p;
    if (d.kind == DisplayItem::Kind::Line) {
        p.a = d.line.x1();
        p.b = d.line.y1();
        p.c = d.line.x2();
        p.d = d.line.y2();
    } else {
        p.a = d.rect.x();
        p.b = d.rect.y();
        p.c = d.rect.width();
        p.d = d.rect.height();
    }
    p.textStart = quint32(m_text.size());
    p.textLength = quint32(d.text.size());
    m_text += d.text;
    p.penWidth = d.penWidth;
    p.font = fontTable().index(d.font);
    p.fill = fillTable().index(d.fill);
    p.align = quint16(int(d.align));
    p.kind = quint8(d.kind);
    p.wrap = d.wrap;
    m_items.append(p);
}

void DisplayList::reserve(qsizetype items, qsizetype textLength) {
    m_items.reserve(items);
    m_text.reserve(textLength);
}

void DisplayList::clear() {
    m_items.resize(0);
    m_text.resize(0);
}

DisplayList DisplayList::copy() const {
    DisplayList out;
    out.m_items.reserve(m_items.size());
    out.m_items.append(m_items);
    out.m_text = QString(m_text.constData(), m_text.size());
    return out;
}

void DisplayList::append(const DisplayList& other, qsizetype pos, qsizetype len) {
    const qsizetype end = std::min(other.m_items.size(), pos + len);
    for (qsizetype i = std::max<qsizetype>(pos, 0); i < end; ++i) {
        Packed p = other.m_items.at(i);
        p.textStart = quint32(m_text.size());
        m_text += QStringView(other.m_text).mid(other.m_items.at(i).textStart, p.textLength);
        m_items.append(p);
    }
}

DisplayList DisplayList::mid(qsizetype pos, qsizetype len) const {
    DisplayList out;
    const qsizetype end = len < 0 ? m_items.size() : std::min(m_items.size(), pos + len);
    for (qsizetype i = std::max<qsizetype>(pos, 0); i < end; ++i) {
        Packed p = m_items.at(i);
        p.textStart = quint32(out.m_text.size());
        out.m_text += QStringView(m_text).mid(m_items.at(i).textStart, p.textLength);
        out.m_items.append(p);
    }
    return out;
}

DisplayList& DisplayList::operator+=(const DisplayList& other) {
    const quint32 offset = quint32(m_text.size());
    m_text += other.m_text;
    m_items.reserve(m_items.size() + other.m_items.size());
    for (Packed p : other.m_items) {
        p.textStart += offset;
        m_items.append(p);
    }
    return *this;
}

QFont toQFont(const FontSpec& spec) {
    QFont f(spec.family);
    f.setStyleHint(QFont::SansSerif);
    // Sized in twips and unhinted: a text measures and breaks the same on every device the page is
    // painted on in twips (a point size would be rounded to the device's whole pixels).
    f.setPixelSize(std::max(1, int(std::lround(spec.pointSize * kTwipsPerPoint))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

namespace {

// A device of 1440 dots per inch, so that a pixel is a twip.
QImage& twipDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(std::lround(1440 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QString Layout::breakLongWords(const QString& text, const FontSpec& font, int width) {
    if (width <= 0 || text.isEmpty())
        return text;
    const QFontMetricsF metrics(toQFont(font), &twipDevice());
    // Some room is kept: a printer or screen may set the same glyphs a shade wider.
    const qreal room = width * 0.95;
    if (text.size() * metrics.maxWidth() <= room || metrics.horizontalAdvance(text) <= room)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at).isSpace()) {
            out += text.at(at++);
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(at, end - at);
        at = end;
        if (metrics.horizontalAdvance(word) <= room) {
            out += word;
            continue;
        }
        // Cut between characters (never inside one), each piece as long as fits, at least one character;
        // the first piece starts a line, as breaking at blanks would put it.
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        qsizetype start = 0, fits = 0;
        for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
            if (fits > start && metrics.horizontalAdvance(word.mid(start, next - start)) > room) {
                out += word.mid(start, fits - start) + QLatin1Char('\n');
                start = fits;
            }
            fits = next;
        }
        out += word.mid(start);
    }
    return out;
}

int Layout::wrappedHeight(const QString& text, const FontSpec& font, int width) {
    const QFontMetricsF metrics(toQFont(font), &twipDevice());
    const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return int(std::ceil(r.height()));
}

namespace {

// One band to print for one row, in printing order.
struct Entry {
    const Band* band = nullptr;
    int row = -1;
    int height = 0;
    int listTable = -1; // a listing band: the one-to-many table and its row
    int listRow = -1;
};

// Where each item of a band goes for one row: shown or not, how far it moves up because lines
// above it collapsed, and the band's height.
struct Arrangement {
    QVector<bool> shown;
    QVector<int> shift;
    QVector<QString> texts; // Text and Picture items: what they print
    QVector<int> heights;   // wrapping texts: the height of their lines (empty when none prints)
    int height = 0;
};


// The total length of the parts of the intervals that lie above y.
int lengthAbove(const QList<QPair<int, int>>& intervals, int y) {
    int total = 0;
    int covered = INT_MIN;
    for (const auto& [from, to] : intervals) { // sorted by start
        const int start = std::max(from, covered);
        const int end = std::min(to, y);
        if (end > start)
            total += end - start;
        covered = std::max(covered, to);
    }
    return total;
}

// A group of rows at one level: the entries from start to end (exclusive) print it; its headers
// repeat at the top of a page or column up to lastBody, the last entry that is not a footer.
struct GroupSpan {
    int level = 0;
    int start = 0;
    int end = 0;
    int row = 0; // the group's first row
    int lastBody = -1;
};

// The stream of bands of a report and its groups; the same for every pass over the pages.
struct Stream {
    QList<Entry> entries;
    QList<GroupSpan> groups;
    QMultiHash<int, int> groupsAt; // stream position -> groups starting there
};

class LayoutRun {
public:
    // numbers: per page its number and count, from an earlier pass; empty: counted from 1.
    // deferred: run() only finds where the pages break; page() lays a page's items out.
    LayoutRun(const ReportData& data, const LayoutOptions& options, const QList<QPair<int, int>>& numbers,
              bool deferred = false)
        : m_data(data), m_tpl(data.tpl()), m_page(m_tpl.page), m_options(options), m_numbers(numbers),
          m_deferred(deferred) {}

    // Where a page's own bands are: the rows they print and their items' places in the page.
    struct PageBands {
        int headerRow = -1;
        int headerItems = 0; // the page header's items come first
        int footerRow = -1;
        int footerStart = 0; // the page footer's items come last, from here
    };
    const QList<PageBands>& pageBands() const { return m_pageBands; }
    // The page header's and footer's items of a page laid out before, with this run's page
    // numbers; headerCount: how many of them belong to the header.
    DisplayList pageItems(int page, const PageBands& bands, int* headerCount);

    // stream: the bands of an earlier pass, which page numbers do not change; null: built here.
    Document run(const std::shared_ptr<const Stream>& stream = nullptr);
    // A deferred run's page, laid out now (valid until the next call).
    const DisplayList& page(int index);
    void setNumbers(const QList<QPair<int, int>>& numbers) { m_numbers = numbers; }
    std::shared_ptr<const Stream> stream() const { return m_streamData; }
    // The pages on which a group that restarts the page numbers begins.
    const QSet<int>& restartPages() const { return m_restartPages; }

private:
    Scope scope(const Band& band, int row, int listTable = -1, int listRow = -1) const;
    Scope scope(const Entry& e) const { return scope(*e.band, e.row, e.listTable, e.listRow); }
    Arrangement arrange(const Band& band, const Scope& scope) const;
    // A wrapping item's text with its long words broken, and its height; the texts of page headers
    // and footers come back on every page, so they are measured once.
    struct Wrapped {
        QString text;
        int height = 0;
    };
    const Wrapped& wrapped(const QString& text, const Item& item) const;
    QString picturePath(const Item& item, const Scope& scope) const;
    int bandHeight(const Band& band, const Scope& scope) const;
    // Whether a text's fields and formulas all print as blanks (ReportData::isBlank), from the text
    // it prints where that tells; and whether it prints something on its line.
    bool blank(const Item& item, const QString& text, const Scope& scope) const;
    bool prints(const Item& item, const QString& text, const Scope& scope) const;
    bool printable(const Band& band, const Scope& scope) const;
    void addBands(Band::Kind kind, int level, int row);
    void closeGroup(int index);
    void buildStream();
    // At the top of a page or column: the repeating headers of the groups that go on at entry,
    // open holding the last group begun at each level.
    void repeatHeaders(int entry, const QList<int>& open);

    void startPage(int row);
    void finishPage();
    int placePageHeader(int row); // the body's top
    void placePageFooter(int row);
    void nextColumn(int row);
    void place(const Band& band, const Scope& scope, int x, int y);
    // Nothing but repeated group headers in the column yet.
    bool columnEmpty() const { return m_y == m_columnTop; }
    bool pageEmpty() const { return m_column == 0 && columnEmpty(); }
    int remaining() const { return m_bodyBottom - m_y; }
    int columnX() const;
    PageInfo pageInfo() const {
        const int index = m_forcedPage >= 0 ? m_forcedPage : int(m_doc.pages.size()) - 1;
        if (index >= 0 && index < m_numbers.size())
            return {m_numbers.at(index).first, m_numbers.at(index).second, m_options.printDate, m_options.printTime};
        return {index + 1, 0, m_options.printDate, m_options.printTime};
    }

    const ReportData& m_data;
    const Template& m_tpl;
    const PageSetup& m_page;
    LayoutOptions m_options;
    QList<QPair<int, int>> m_numbers;
    QSet<int> m_restartPages;
    QList<PageBands> m_pageBands;
    int m_forcedPage = -1; // the page whose number texts print, when not the last one
    const bool m_deferred;
    // A deferred run's body bands: where each goes, page by page (from m_pageStart's index).
    struct Placement {
        int entry;
        int x;
        int y;
    };
    QList<Placement> m_placements; // entry -1 - k: the repeated header m_repeats[k]
    QList<Entry> m_repeats;
    QList<int> m_pageStart;
    mutable QHash<QString, QSize> m_pictureSizes; // by file; an invalid size when unreadable
    mutable QHash<const Item*, QHash<QString, Wrapped>> m_wrapped; // by item and text

    std::shared_ptr<Stream> m_building;       // while the stream is built
    std::shared_ptr<const Stream> m_streamData;

    Document m_doc;
    DisplayList m_items; // the items of the page being laid out, in room kept from page to page
    int m_column = 0;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_columnTop = 0; // below the group headers repeated at the column's top
    int m_bodyBottom = 0;
    int m_lastRow = -1;
    int m_headersOnlyRow = -2; // the row whose group headers alone fill the column, else -2
};

Scope LayoutRun::scope(const Band& band, int row, int listTable, int listRow) const {
    Scope s;
    s.row = row;
    s.listTable = listTable;
    s.listRow = listRow;
    // Totals in a group's bands cover the group; elsewhere they cover the report.
    if (band.kind == Band::Kind::GroupHeader || band.kind == Band::Kind::GroupFooter)
        s.level = band.level;
    s.page = pageInfo();
    return s;
}

QString LayoutRun::picturePath(const Item& item, const Scope& scope) const {
    const QString path = m_data.text(item.text, scope).trimmed();
    if (path.isEmpty())
        return QString();
    auto it = m_pictureSizes.constFind(path);
    if (it == m_pictureSizes.constEnd())
        it = m_pictureSizes.insert(path, QImageReader(path).size());
    return it->isValid() && !it->isEmpty() ? path : QString();
}

const LayoutRun::Wrapped& LayoutRun::wrapped(const QString& text, const Item& item) const {
    QHash<QString, Wrapped>& texts = m_wrapped[&item];
    auto it = texts.constFind(text);
    if (it != texts.constEnd())
        return *it;
    if (texts.size() >= 1024)
        texts.clear(); // comments seldom come back: held only while few
    Wrapped w;
    w.text = Layout::breakLongWords(text, item.font, item.w);
    w.height = Layout::wrappedHeight(w.text, item.font, item.w);
    return *texts.insert(text, w);
}

int LayoutRun::bandHeight(const Band& band, const Scope& scope) const {
    // Only wrapping texts and collapsing lines make a band's height depend on its row.
    bool wraps = false;
    for (const Item& item : band.items)
        wraps = wraps || (item.kind == Item::Kind::Text && item.wrap);
    if (wraps)
        return arrange(band, scope).height;
    if (!band.collapseLines)
        return band.height;
    // The height as arrange() gives it, where only whether each line prints something counts:
    // a line's items are looked at until one prints.
    QMap<int, QPair<int, bool>> lines; // top -> height, prints something
    for (const Item& item : band.items) {
        auto& line = lines[item.y];
        line.first = std::max(line.first, item.kind == Item::Kind::Line ? std::abs(item.y2 - item.y) : item.h);
        if (line.second || !m_data.shows(item.showIf, scope))
            continue;
        if (item.kind == Item::Kind::Picture)
            line.second = !picturePath(item, scope).isEmpty();
        else if (item.kind == Item::Kind::Text)
            line.second = prints(item, m_data.text(item.text, scope), scope);
        else
            line.second = true;
    }
    QList<QPair<int, int>> collapsed;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        if (!it.value().second && it.value().first > 0)
            collapsed.append({it.key(), it.key() + it.value().first});
    return band.height - lengthAbove(collapsed, band.height);
}

bool LayoutRun::blank(const Item& item, const QString& text, const Scope& scope) const {
    // Blanks alone: every field and formula in it printed blanks.
    if (text.trimmed().isEmpty())
        return item.text.hasData();
    // A text made of fields and formulas alone is blank when what it prints is.
    bool dataOnly = !item.text.isEmpty();
    for (const TextTemplate::Segment& s : item.text.segments())
        dataOnly = dataOnly && s.placeholder && s.placeholder->isData();
    return dataOnly ? text.trimmed().isEmpty() : m_data.isBlank(item.text, scope);
}

bool LayoutRun::prints(const Item& item, const QString& text, const Scope& scope) const {
    if (text.trimmed().isEmpty())
        return false;
    return !blank(item, text, scope); // a text with suppress-empty shows only when not blank
}

Arrangement LayoutRun::arrange(const Band& band, const Scope& scope) const {
    Arrangement a;
    const int n = int(band.items.size());
    a.shown.resize(n);
    a.shift.fill(0, n);
    a.texts.resize(n);
    for (int i = 0; i < n; ++i) {
        const Item& item = band.items.at(i);
        if (!m_data.shows(item.showIf, scope))
            continue;
        if (item.kind == Item::Kind::Picture) {
            a.texts[i] = picturePath(item, scope);
            a.shown[i] = !a.texts.at(i).isEmpty();
        } else if (item.kind == Item::Kind::Text) {
            a.texts[i] = m_data.text(item.text, scope);
            a.shown[i] = !(item.suppressIfEmpty && blank(item, a.texts.at(i), scope));
            if (item.wrap) {
                const Wrapped& w = wrapped(a.texts.at(i), item);
                if (a.heights.isEmpty())
                    a.heights.fill(0, n);
                a.texts[i] = w.text;
                a.heights[i] = w.height;
            }
        } else {
            a.shown[i] = true;
        }
    }

    // Lines (items with the same top) whose items all print nothing give up their room.
    QList<QPair<int, int>> collapsed;
    if (band.collapseLines) {
        QMap<int, QPair<int, bool>> lines; // top -> height, prints something
        for (int i = 0; i < n; ++i) {
            const Item& item = band.items.at(i);
            const int h = item.kind == Item::Kind::Line ? std::abs(item.y2 - item.y) : item.h;
            bool prints = a.shown.at(i);
            if (prints && item.kind == Item::Kind::Text)
                prints = item.suppressIfEmpty ? !a.texts.at(i).trimmed().isEmpty() : this->prints(item, a.texts.at(i), scope);
            auto& line = lines[item.y];
            line.first = std::max(line.first, h);
            line.second = line.second || prints;
        }
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            if (!it.value().second && it.value().first > 0)
                collapsed.append({it.key(), it.key() + it.value().first});
        for (int i = 0; i < n; ++i) {
            const int y = band.items.at(i).y;
            a.shift[i] = lengthAbove(collapsed, y);
            if (!lines.value(y).second)
                a.shown[i] = false; // a text of blank fields goes with its line
        }
    }
    a.height = band.height - lengthAbove(collapsed, band.height);
    if (a.heights.isEmpty())
        return a; // nothing wraps
    // A wrapping text taller than its box pushes the items wholly below the box down by as much
    // (and by what pushed it), in the order of their tops.
    QVector<int> grown(n, 0);
    QVector<int> wraps;
    for (int i = 0; i < n; ++i) {
        const Item& item = band.items.at(i);
        if (!a.shown.at(i) || item.kind != Item::Kind::Text || !item.wrap)
            continue;
        grown[i] = std::max(0, a.heights.at(i) - item.h);
        wraps.append(i);
    }
    if (wraps.isEmpty())
        return a;
    std::stable_sort(wraps.begin(), wraps.end(), [&](int l, int r) { return band.items.at(l).y < band.items.at(r).y; });
    QVector<int> push(n, 0);
    auto pushAt = [&](int y) {
        int most = 0;
        for (int i : std::as_const(wraps))
            if (band.items.at(i).y < y && band.items.at(i).y + band.items.at(i).h <= y)
                most = std::max(most, push.at(i) + grown.at(i));
        return most;
    };
    for (int i : std::as_const(wraps)) // top down: what pushes a wrapping text lies above it
        push[i] = pushAt(band.items.at(i).y);
    for (int i = 0; i < n; ++i)
        push[i] = pushAt(band.items.at(i).y);
    int bottom = a.height + pushAt(band.height);
    for (int i : std::as_const(wraps)) {
        const Item& item = band.items.at(i);
        bottom = std::max(bottom, item.y - a.shift.at(i) + push.at(i) + item.h + grown.at(i));
    }
    for (int i = 0; i < n; ++i)
        a.shift[i] -= push.at(i);
    a.height = bottom;
    return a;
}

bool LayoutRun::printable(const Band& band, const Scope& scope) const {
    if (!band.visible || !m_data.shows(band.showIf, scope))
        return false;
    if (!band.suppressIfEmpty)
        return true;
    bool hasData = false;
    for (const Item& item : band.items) {
        if (!item.text.hasData())
            continue;
        hasData = true;
        if (!m_data.isBlank(item.text, scope))
            return true;
    }
    return !hasData;
}

void LayoutRun::addBands(Band::Kind kind, int level, int row) {
    for (const Band* band : m_tpl.bandsOf(kind, level)) {
        if (band->repeat == Band::Repeat::Only)
            continue; // printed only where its group goes on over a break
        if (!band->listTable.isEmpty()) {
            const int table = m_tpl.tableIndex(band->listTable);
            for (int listRow : m_data.listRows(row, table)) {
                const Scope s = scope(*band, row, table, listRow);
                if (printable(*band, s))
                    m_building->entries.append({band, row, bandHeight(*band, s), table, listRow});
            }
            continue;
        }
        const Scope s = scope(*band, row);
        if (printable(*band, s))
            m_building->entries.append({band, row, bandHeight(*band, s)});
    }
}

void LayoutRun::closeGroup(int index) {
    GroupSpan& g = m_building->groups[index];
    g.end = int(m_building->entries.size());
    g.lastBody = g.end - 1;
    while (g.lastBody >= g.start && m_building->entries.at(g.lastBody).band->kind == Band::Kind::GroupFooter)
        --g.lastBody;
}

void LayoutRun::repeatHeaders(int entry, const QList<int>& open) {
    const QList<GroupSpan>& groups = m_streamData->groups;
    for (int level = 1; level < open.size(); ++level) {
        if (open.at(level) < 0)
            continue;
        const GroupSpan& g = groups.at(open.at(level));
        if (g.start >= entry || entry > g.lastBody)
            continue; // starts here, or only its footers are left
        for (const Band* band : m_tpl.bandsOf(Band::Kind::GroupHeader, level)) {
            if (band->repeat == Band::Repeat::No)
                continue;
            const Scope s = scope(*band, g.row);
            if (!printable(*band, s))
                continue;
            const int height = bandHeight(*band, s);
            if (m_deferred) {
                m_repeats.append({band, g.row, height});
                m_placements.append({-int(m_repeats.size()), columnX(), m_y});
            } else {
                place(*band, s, columnX(), m_y);
            }
            m_y += height;
        }
    }
    m_columnTop = m_y;
}

void LayoutRun::buildStream() {
    const int rows = m_data.rowCount();
    const int levels = int(m_tpl.groups.size());
    addBands(Band::Kind::ReportHeader, 0, rows > 0 ? 0 : -1);
    QList<int> open(levels + 1, -1); // per level: index in m_groups of the open group
    for (int r = 0; r < rows; ++r) {
        int changed = 1;
        if (r > 0) {
            changed = levels + 1;
            for (int l = 1; l <= levels; ++l)
                if (!m_data.sameGroup(l, r - 1, r)) {
                    changed = l;
                    break;
                }
            for (int l = levels; l >= changed; --l) {
                addBands(Band::Kind::GroupFooter, l, r - 1);
                closeGroup(open.at(l));
            }
        }
        for (int l = changed; l <= levels; ++l) {
            open[l] = int(m_building->groups.size());
            m_building->groups.append({l, int(m_building->entries.size()), 0, r});
            m_building->groupsAt.insert(int(m_building->entries.size()), open.at(l));
            addBands(Band::Kind::GroupHeader, l, r);
        }
        addBands(Band::Kind::Detail, 0, r);
    }
    if (rows > 0)
        for (int l = levels; l >= 1; --l) {
            addBands(Band::Kind::GroupFooter, l, rows - 1);
            closeGroup(open.at(l));
        }
    addBands(Band::Kind::ReportFooter, 0, rows > 0 ? rows - 1 : -1);
}

int LayoutRun::columnX() const {
    const int body = m_page.pageWidth() - m_page.marginLeft - m_page.marginRight;
    const int width = (body - m_page.columnGap * (m_page.columns - 1)) / m_page.columns;
    return m_page.marginLeft + m_column * (width + m_page.columnGap);
}

void LayoutRun::place(const Band& band, const Scope& scope, int x, int y) {
    const Arrangement a = arrange(band, scope);
    for (int i = 0; i < band.items.size(); ++i) {
        if (!a.shown.at(i))
            continue;
        const Item& item = band.items.at(i);
        const int top = y + item.y - a.shift.at(i);
        DisplayItem d;
        switch (item.kind) {
        case Item::Kind::Text: {
            d.kind = DisplayItem::Kind::Text;
            d.text = a.texts.at(i);
            const int h = item.wrap ? std::max(item.h, a.heights.at(i)) : item.h;
            d.rect = QRect(x + item.x, top, item.w, h);
            d.font = item.font;
            d.align = item.align;
            d.wrap = item.wrap;
            break;
        }
        case Item::Kind::Picture: {
            // Scaled to fit the box, keeping its proportions, centred.
            d.kind = DisplayItem::Kind::Picture;
            d.text = a.texts.at(i);
            const QSize size = m_pictureSizes.value(d.text).scaled(item.w, item.h, Qt::KeepAspectRatio);
            d.rect = QRect(x + item.x + (item.w - size.width()) / 2, top + (item.h - size.height()) / 2, size.width(),
                           size.height());
            break;
        }
        case Item::Kind::Line:
            d.kind = DisplayItem::Kind::Line;
            d.line = QLine(x + item.x, top, x + item.x2, top + item.y2 - item.y);
            d.penWidth = item.penWidth;
            break;
        case Item::Kind::Box:
            d.kind = DisplayItem::Kind::Box;
            d.rect = QRect(x + item.x, top, item.w, item.h);
            d.penWidth = item.penWidth;
            d.fill = item.fill;
            break;
        }
        m_items.append(d);
    }
}

int LayoutRun::placePageHeader(int row) {
    int y = m_page.marginTop;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageHeader)) {
        const Scope s = scope(*band, row);
        if (printable(*band, s)) {
            if (!m_deferred || m_forcedPage >= 0)
                place(*band, s, m_page.marginLeft, y);
            y += bandHeight(*band, s);
        }
    }
    return y;
}

void LayoutRun::placePageFooter(int row) {
    int footer = 0;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter))
        if (band->visible)
            footer += band->height;
    int y = m_page.pageHeight() - m_page.marginBottom - footer;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter)) {
        if (!band->visible)
            continue;
        const Scope s = scope(*band, row);
        if (printable(*band, s))
            place(*band, s, m_page.marginLeft, y);
        y += band->height;
    }
}

const DisplayList& LayoutRun::page(int index) {
    const PageBands& bands = m_pageBands.at(index);
    m_forcedPage = index;
    m_items.clear();
    placePageHeader(bands.headerRow);
    const QList<Entry>& entries = m_streamData->entries;
    const qsizetype end = index + 1 < m_pageStart.size() ? m_pageStart.at(index + 1) : m_placements.size();
    for (qsizetype k = m_pageStart.at(index); k < end; ++k) {
        const Placement& at = m_placements.at(k);
        const Entry& e = at.entry >= 0 ? entries.at(at.entry) : m_repeats.at(-1 - at.entry);
        place(*e.band, scope(e), at.x, at.y);
    }
    placePageFooter(bands.footerRow);
    m_forcedPage = -1;
    return m_items;
}

void LayoutRun::startPage(int row) {
    m_doc.pages.append(DisplayPage());
    m_items.clear();
    m_column = 0;
    const int y = placePageHeader(row);
    m_bodyTop = m_columnTop = m_y = y;
    m_pageBands.append({row, int(m_items.size()), -1, 0});
    m_pageStart.append(int(m_placements.size()));
    int footer = 0;
    for (const Band* band : m_tpl.bandsOf(Band::Kind::PageFooter))
        if (band->visible)
            footer += band->height;
    m_bodyBottom = m_page.pageHeight() - m_page.marginBottom - footer;
    m_headersOnlyRow = -2;
}

DisplayList LayoutRun::pageItems(int page, const PageBands& bands, int* headerCount) {
    m_doc.pages.clear();
    m_pageBands.clear();
    m_forcedPage = page;
    startPage(bands.headerRow);
    m_lastRow = bands.footerRow;
    finishPage();
    *headerCount = m_pageBands.last().headerItems;
    return m_doc.pages.last().items;
}

void LayoutRun::finishPage() {
    if (!m_pageBands.isEmpty()) {
        m_pageBands.last().footerRow = m_lastRow;
        m_pageBands.last().footerStart = int(m_items.size());
    }
    if (m_deferred)
        return; // page() lays the page out
    placePageFooter(m_lastRow);
    m_doc.pages.last().items = m_items.copy();
}

void LayoutRun::nextColumn(int row) {
    if (m_column + 1 < m_page.columns) {
        ++m_column;
        m_y = m_columnTop = m_bodyTop;
        m_headersOnlyRow = -2;
        return;
    }
    finishPage();
    startPage(row);
}

Document LayoutRun::run(const std::shared_ptr<const Stream>& stream) {
    m_doc.page = m_page;
    m_doc.title = m_tpl.name;
    if (stream) {
        m_streamData = stream;
    } else {
        m_building = std::make_shared<Stream>();
        buildStream();
        m_streamData = m_building;
        m_building.reset();
    }
    const QList<Entry>& entries = m_streamData->entries;
    const QList<GroupSpan>& groups = m_streamData->groups;
    const QMultiHash<int, int>& groupsAt = m_streamData->groupsAt;
    startPage(entries.isEmpty() ? (m_data.rowCount() > 0 ? 0 : -1) : entries.first().row);
    bool breakPending = false;
    bool repeats = false;
    for (const Band& b : m_tpl.bands)
        repeats = repeats || b.repeat != Band::Repeat::No;
    QList<int> open(repeats ? m_tpl.groups.size() + 1 : 0, -1); // per level: the group begun last
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        const bool isHeader = e.band->kind == Band::Kind::GroupHeader;
        const int columnHeight = m_bodyBottom - m_bodyTop;
        bool newPage = breakPending && !pageEmpty();
        bool breakHere = newPage;
        breakPending = false;

        // A header that asks for a new page gets one (not only the next column), unless only the
        // headers of its own row are above it.
        if (e.band->newPageBefore && !pageEmpty() && m_headersOnlyRow != e.row)
            breakHere = newPage = true;
        // A group kept together moves to the next page when it fits there but not here.
        if (!breakHere && !columnEmpty()) {
            for (auto it = groupsAt.constFind(i); it != groupsAt.constEnd() && it.key() == i; ++it) {
                const GroupSpan& g = groups.at(it.value());
                if (!m_tpl.groups.at(g.level - 1).keepTogether)
                    continue;
                int h = 0;
                for (int k = g.start; k < g.end; ++k)
                    h += entries.at(k).height;
                if (h > remaining() && h <= columnHeight) {
                    breakHere = true;
                    break;
                }
            }
        }
        // Group headers are not left at the bottom of a page without the band that follows them.
        const bool firstHeader = isHeader
                                 && !(i > 0 && entries.at(i - 1).band->kind == Band::Kind::GroupHeader
                                      && entries.at(i - 1).row == e.row);
        if (!breakHere && firstHeader && !columnEmpty()) {
            int h = 0;
            int k = i;
            while (k < entries.size() && entries.at(k).band->kind == Band::Kind::GroupHeader && entries.at(k).row == e.row)
                h += entries.at(k++).height;
            if (k < entries.size())
                h += entries.at(k).height;
            if (h > remaining() && h <= columnHeight)
                breakHere = true;
        }
        if (!breakHere && e.height > remaining() && !columnEmpty())
            breakHere = true;
        if (newPage) {
            finishPage();
            startPage(e.row);
        } else if (breakHere) {
            nextColumn(e.row);
        }
        if (breakHere && repeats)
            repeatHeaders(i, open);
        for (auto it = groupsAt.constFind(i); it != groupsAt.constEnd() && it.key() == i; ++it) {
            const GroupSpan& g = groups.at(it.value());
            if (m_tpl.groups.at(g.level - 1).restartPageNumbers)
                m_restartPages.insert(int(m_doc.pages.size()) - 1);
            if (repeats)
                open[g.level] = it.value();
        }

        if (m_deferred)
            m_placements.append({i, columnX(), m_y});
        else
            place(*e.band, scope(e), columnX(), m_y);
        m_y += e.height;
        m_lastRow = e.row;
        if (isHeader && (m_headersOnlyRow == e.row || m_y - e.height == m_columnTop))
            m_headersOnlyRow = e.row;
        else
            m_headersOnlyRow = -2;
        if (e.band->newPageAfter && i + 1 < entries.size())
            breakPending = true;
    }
    if (entries.isEmpty())
        m_lastRow = m_data.rowCount() > 0 ? 0 : -1;
    finishPage();
    return std::move(m_doc);
}

} // namespace

namespace {

bool usesPage(const TextTemplate& text) {
    return text.uses(Placeholder::Kind::PageNumber) || text.uses(Placeholder::Kind::PageCount);
}

bool usesPage(const ExpressionPtr& e) {
    if (e)
        for (const Placeholder& p : e->references())
            if (p.kind == Placeholder::Kind::PageNumber || p.kind == Placeholder::Kind::PageCount)
                return true;
    return false;
}

// True when no band but the page header and footer can print a page number, and the page
// header's height cannot change with one.
bool pageBandsAloneUsePages(const Template& tpl) {
    for (const Formula& f : tpl.formulas)
        if (usesPage(f.value) || usesPage(f.expression))
            return false; // a formula may be used anywhere
    for (const Band& b : tpl.bands) {
        if (b.kind == Band::Kind::PageFooter)
            continue;
        if (b.kind == Band::Kind::PageHeader) {
            if (b.showIf || b.suppressIfEmpty || b.collapseLines)
                return false;
            for (const Item& item : b.items)
                if (item.wrap && usesPage(item.text))
                    return false; // its height could change with the number
            continue;
        }
        for (const Item& item : b.items)
            if (usesPage(item.text) || usesPage(item.showIf))
                return false;
    }
    return true;
}

} // namespace

namespace {

class OnDemandPages : public PageMaker {
public:
    OnDemandPages(std::shared_ptr<const ReportData> data, const LayoutOptions& options)
        : m_data(std::move(data)), m_run(*m_data, options, {}, true) {}
    LayoutRun& run() { return m_run; }
    DisplayList page(int index) override { return m_run.page(index); }

private:
    std::shared_ptr<const ReportData> m_data; // the run reads it
    LayoutRun m_run;
};

} // namespace

DisplayList Document::pageItems(int index) const {
    if (maker)
        return maker->page(index);
    return pages.at(index).items;
}

static Document layoutPages(const ReportData& data, const LayoutOptions& options,
                            const std::shared_ptr<const ReportData>& onDemand = nullptr);

Document Layout::run(const ReportData& data, const LayoutOptions& options) {
    Document doc = layoutPages(data, options);
    if (options.measure)
        doc.overflows = measure(doc);
    return doc;
}

Document Layout::runOnDemand(std::shared_ptr<const ReportData> data, const LayoutOptions& options) {
    if (options.measure)
        return run(*data, options);
    return layoutPages(*data, options, data);
}

// onDemand: the data again, when the pages are to be laid out as they are asked for.
static Document layoutPages(const ReportData& data, const LayoutOptions& options,
                            const std::shared_ptr<const ReportData>& onDemand) {
    LayoutOptions o = options;
    if (!o.printDate.isValid())
        o.printDate = QDate::currentDate();
    if (!o.printTime.isValid())
        o.printTime = QTime::currentTime();
    std::shared_ptr<OnDemandPages> maker;
    std::optional<LayoutRun> eager;
    if (onDemand)
        maker = std::make_shared<OnDemandPages>(onDemand, o);
    else
        eager.emplace(data, o, QList<QPair<int, int>>());
    LayoutRun& first = maker ? maker->run() : *eager;
    Document doc = first.run();
    if (maker) {
        doc.madePages = doc.pageCount();
        doc.pages.clear();
        doc.maker = maker;
    }
    // Page numbers and counts do not change the pagination, so a second pass can print them once
    // the pages are known.
    bool restarts = false;
    for (const Group& g : data.tpl().groups)
        restarts = restarts || g.restartPageNumbers;
    if (!restarts && !data.tpl().usesPlaceholder(Placeholder::Kind::PageCount))
        return doc;
    QList<QPair<int, int>> numbers;
    for (int p = 0; p < doc.pageCount(); ++p)
        numbers.append({p > 0 && restarts && first.restartPages().contains(p) ? 1 : (p > 0 ? numbers.last().first + 1 : 1), 0});
    for (int p = doc.pageCount() - 1; p >= 0; --p)
        numbers[p].second = p + 1 < numbers.size() && numbers.at(p + 1).first > 1 ? numbers.at(p + 1).second
                                                                                   : numbers.at(p).first;
    LayoutRun second(data, o, numbers);
    if (!pageBandsAloneUsePages(data.tpl()))
        return second.run(first.stream());
    if (maker) {
        // The body prints no page number: the pages are laid out with their numbers when asked for.
        first.setNumbers(numbers);
        return doc;
    }
    // Only the page headers and footers print page numbers, and the header's height does not
    // depend on them: the body stays as it is and only the page bands are laid out again.
    for (int p = 0; p < doc.pageCount(); ++p) {
        const LayoutRun::PageBands& bands = first.pageBands().at(p);
        int headerCount = 0;
        const DisplayList items = second.pageItems(p, bands, &headerCount);
        DisplayList& page = doc.pages[p].items;
        DisplayList joined;
        joined.reserve(items.size() + bands.footerStart - bands.headerItems, items.textLength() + page.textLength());
        joined.append(items, 0, headerCount);
        joined.append(page, bands.headerItems, bands.footerStart - bands.headerItems);
        joined.append(items, headerCount, items.size() - headerCount);
        page = std::move(joined); // room for the old page bands' texts is all it has to spare
    }
    return doc;
}

QList<Overflow> Layout::measure(const Document& doc) {
    QList<Overflow> out;
    QHash<QString, QFontMetricsF> metricsOf;
    // Where a line of printed text starts and ends on the page, in twips.
    struct Ink {
        double left, right;
        int top, bottom;
        double blank;
        QString text;
    };
    for (int p = 0; p < doc.pageCount(); ++p) {
        QList<Ink> inks;
        for (const DisplayItem& d : doc.pageItems(p)) {
            if (d.kind != DisplayItem::Kind::Text || d.text.trimmed().isEmpty())
                continue;
            const QString key = d.font.toString();
            auto it = metricsOf.find(key);
            if (it == metricsOf.end())
                it = metricsOf.insert(key, QFontMetricsF(toQFont(d.font), &twipDevice()));
            const QStringList lines = d.text.split(QLatin1Char('\n'));
            if (d.wrap) {
                // More lines than the text's own line breaks give: the text was broken to fit.
                const QRectF r = it->boundingRect(QRectF(0, 0, d.rect.width(), 1e7), Qt::TextWordWrap, d.text);
                if (r.height() > it->lineSpacing() * lines.size() + 1)
                    out.append({Overflow::Kind::Wrapped, p, d.text, d.rect.width(), int(std::ceil(r.width()))});
                continue;
            }
            // Blanks at a line's edges print nothing, so only the rest must fit.
            double widest = 0, leading = 0;
            for (const QString& line : lines) {
                qsizetype first = 0, last = line.size();
                while (first < last && line.at(first).isSpace())
                    ++first;
                while (last > first && line.at(last - 1).isSpace())
                    --last;
                const double lead = d.align & Qt::AlignLeft ? it->horizontalAdvance(line.left(first)) : 0;
                const double used = it->horizontalAdvance(line.left(last));
                if (used > widest) {
                    widest = used;
                    leading = lead;
                }
            }
            if (widest > d.rect.width() + 0.5)
                out.append({Overflow::Kind::Cut, p, d.text, d.rect.width(), int(std::ceil(widest))});
            const double inked = std::min<double>(widest, d.rect.width()) - leading;
            double left = d.rect.left() + leading;
            if (d.align & Qt::AlignRight)
                left = d.rect.left() + d.rect.width() - inked;
            else if (d.align & Qt::AlignHCenter)
                left = d.rect.left() + (d.rect.width() - inked) / 2;
            inks.append({left, left + inked, d.rect.top(), d.rect.top() + int(std::ceil(it->height())),
                         it->horizontalAdvance(QLatin1Char(' ')), d.text});
        }
        // Texts on one line whose words meet: less than a blank of the left one's font between.
        for (int i = 0; i < inks.size(); ++i)
            for (int j = 0; j < inks.size(); ++j) {
                const Ink& a = inks.at(i);
                const Ink& b = inks.at(j);
                if (i == j || a.left > b.left || (a.left == b.left && i > j))
                    continue;
                const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                if (overlap * 2 <= std::min(a.bottom - a.top, b.bottom - b.top))
                    continue;
                const double gap = b.left - a.right;
                if (gap < a.blank - 0.5)
                    out.append({Overflow::Kind::Touching, p, a.text + QStringLiteral(" | ") + b.text, int(std::ceil(a.blank)),
                                int(std::floor(gap))});
            }
    }
    return out;
}

} // namespace kvr::report
