#include "platform_gui/report/ReportPainter.h"

#include "platform/base/FreedMemory.h"

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace kvr::report {

namespace {

QPageLayout pageLayout(const PageSetup& page) {
    const QPageSize size(QSizeF(page.paperWidth / 1440.0, page.paperHeight / 1440.0), QPageSize::Inch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Inch);
}

// Paints pages on one painter. The texts of a report repeat (times, dates, meets), so each text
// is shaped once per font and painted from its glyphs; texts one after another that share a font
// go to the device as one glyph run, which a PDF writes as one text object instead of one each.
// Glyphs that leave no ink (blanks) are left out of the runs: a PDF writes every glyph it is given.
class PagePainter {
public:
    explicit PagePainter(QPainter& painter)
        : m_painter(painter), m_sx(painter.device()->logicalDpiX() / 1440.0),
          m_sy(painter.device()->logicalDpiY() / 1440.0) {}

    void paint(const DisplayList& items);

private:
    // The glyphs of a text that leave ink, in one raw font (a number into m_rawFonts), placed
    // from the line's top-left corner.
    struct Run {
        int font = 0;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // A text laid out on one line as QPainter::drawText lays it out; simple is false where
    // drawText is left to paint it.
    struct Shaped {
        bool simple = false;
        qreal width = 0;   // its natural width, in twips
        qreal advance = 0; // where the next text would start, which aligns it
        qreal height = 0; // its line's height, in twips
        QList<QGlyphRun> glyphRuns; // as laid out, blanks included (only while checking marks)
        QList<Run> runs;
    };
    // The glyphs of digits and the marks times, dates and numbers are written with, in a font
    // where every pair of them shapes as the two glyphs one after the other (no kerning between
    // them): texts of those alone are put together from their glyphs instead of shaped.
    struct Marks {
        bool usable = false;
        QRawFont font;
        int fontNumber = 0;
        qreal height = 0;
        qreal baseline = 0;
        std::array<bool, 128> known{};
        std::array<bool, 128> inked{};
        std::array<quint32, 128> index{};
        std::array<qreal, 128> advance{};
        std::array<qreal, 128> overhang{}; // how far its ink reaches past its advance, at a line's end
    };
    const Shaped& shaped(quint16 font, QStringView text);
    Shaped layOut(const QString& text) const; // as drawText shapes it, in the painter's font
    Marks marks();
    // Measures a text of marks alone into s (no runs); false when it holds anything else.
    static bool measure(const Marks& marks, QStringView text, Shaped& s);
    // Appends the glyphs of a text of marks, from origin, to glyphs and positions.
    static void placeMarks(const Marks& marks, QStringView text, QPointF origin, bool inkedOnly, QList<quint32>& glyphs,
                           QList<QPointF>& positions);
    int rawFontNumber(const QRawFont& font);
    bool inked(int font, quint32 glyph);
    void drawText(const DisplayList::ItemView& d);
    void flush();

    QPainter& m_painter;
    const double m_sx, m_sy;
    QList<FontSpec> m_specs;
    QHash<quint16, QFont> m_fonts;
    int m_font = -1; // the painter's font's number, -1 before the first text
    QHash<quint16, QHash<QString, Shaped>> m_shaped;
    QHash<quint16, int> m_layouts; // per font, the texts shaped so far
    QHash<quint16, Marks> m_marks;
    Shaped m_assembled; // the last text measured from its marks
    const Marks* m_assembledMarks = nullptr; // set while m_assembled is the text to draw
    QList<QRawFont> m_rawFonts;                // the raw fonts of shaped texts, numbered
    QList<QHash<quint32, bool>> m_inked;       // per raw font, whether a glyph leaves ink
    // Glyphs placed on the page and not yet drawn, all of one raw font.
    int m_runFont = -1;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

// Characters that print nothing.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::Nbsp || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

int PagePainter::rawFontNumber(const QRawFont& font) {
    const qsizetype i = m_rawFonts.indexOf(font);
    if (i >= 0)
        return int(i);
    m_rawFonts.append(font);
    m_inked.append(QHash<quint32, bool>());
    return int(m_rawFonts.size() - 1);
}

// A glyph with neither an outline nor a box (a blank) paints nothing.
bool PagePainter::inked(int font, quint32 glyph) {
    QHash<quint32, bool>& known = m_inked[font];
    auto it = known.constFind(glyph);
    if (it == known.constEnd()) {
        const QRawFont& raw = m_rawFonts.at(font);
        const QRectF box = raw.boundingRect(glyph);
        it = known.insert(glyph, (box.width() > 0 && box.height() > 0) || !raw.pathForGlyph(glyph).isEmpty());
    }
    return *it;
}

const PagePainter::Shaped& PagePainter::shaped(quint16 font, QStringView text) {
    m_assembledMarks = nullptr;
    const FontSpec& spec = m_specs.at(font);
    // Line breaks, tabs and other controls, other blanks than spaces at the end and decorations
    // are left to drawText, and so is anything that does not lie on one line. Spaces at the end
    // are laid out as drawText lays them out: they count in the line's advance that aligns it.
    bool plain = !text.isEmpty() && !spec.underline && (text.back() == u' ' || !text.back().isSpace());
    for (QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() != 0x9c && c != QChar::LineSeparator &&
                c != QChar::ParagraphSeparator;
    // Times, dates and numbers are put together from their glyphs each time: cheaper than looking
    // them up, and most of them are printed once.
    auto marks = m_marks.constFind(font);
    if (plain && marks != m_marks.constEnd() && marks->usable && measure(*marks, text, m_assembled)) {
        m_assembledMarks = &*marks;
        return m_assembled;
    }
    QHash<QString, Shaped>& cache = m_shaped[font];
    const QString key = QString::fromRawData(text.data(), text.size()); // looked up in place
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Texts that come back (meets, events, courses) are kept; should a report print more distinct
    // ones than this, they are let go, so that it does not hold all of its texts twice.
    if (cache.size() >= 8192)
        cache.clear();
    Shaped s;
    if (plain) {
        s = layOut(text.toString());
        for (const QGlyphRun& glyphRun : std::as_const(s.glyphRuns)) {
            Run run;
            run.font = rawFontNumber(glyphRun.rawFont());
            const QList<quint32> glyphs = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g)
                if (inked(run.font, glyphs.at(g))) {
                    run.glyphs.append(glyphs.at(g));
                    run.positions.append(positions.at(g));
                }
            if (!run.glyphs.isEmpty())
                s.runs.append(run);
        }
        s.glyphRuns.clear();
        // Worth it for a font that prints many texts; a preview's page mostly has fewer.
        if (++m_layouts[font] == 256)
            m_marks.insert(font, this->marks());
    }
    return *cache.insert(text.toString(), s);
}

PagePainter::Shaped PagePainter::layOut(const QString& text) const {
    Shaped s;
    QTextLayout layout(text, m_painter.font(), m_painter.device());
    QTextOption option;
    option.setTextDirection(m_painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    const bool oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (oneLine && line.textLength() == text.size() && m_painter.layoutDirection() != Qt::RightToLeft) {
        s.simple = true;
        s.width = line.naturalTextWidth();
        s.advance = line.horizontalAdvance();
        s.height = line.height();
        s.glyphRuns = layout.glyphRuns();
        for (const QGlyphRun& run : std::as_const(s.glyphRuns))
            s.simple = s.simple && !run.overline() && !run.underline() && !run.strikeOut() && !run.isRightToLeft();
    }
    return s;
}

PagePainter::Marks PagePainter::marks() {
    static const char kMarks[] = "0123456789:.,-+/ ";
    Marks m;
    bool first = true;
    for (const char* c = kMarks; *c; ++c) {
        const Shaped one = layOut(QString(QLatin1Char(*c)));
        if (!one.simple || one.glyphRuns.size() != 1 || one.glyphRuns.at(0).glyphIndexes().size() != 1)
            return m;
        const QGlyphRun& run = one.glyphRuns.at(0);
        if (first) {
            m.font = run.rawFont();
            m.fontNumber = rawFontNumber(m.font);
            m.height = one.height;
            m.baseline = run.positions().at(0).y();
            first = false;
        } else if (run.rawFont() != m.font || one.height != m.height) {
            return m;
        }
        if (run.positions().at(0) != QPointF(0, m.baseline))
            return m;
        const uchar u = uchar(*c);
        m.known[u] = true;
        m.index[u] = run.glyphIndexes().at(0);
        m.inked[u] = inked(m.fontNumber, m.index[u]);
        m.advance[u] = one.advance;
        m.overhang[u] = one.width - one.advance;
    }
    // Every pair must come out as its two glyphs side by side, measured as one after the other.
    for (const char* a = kMarks; *a; ++a)
        for (const char* b = kMarks; *b; ++b) {
            const QString pair = QString(QLatin1Char(*a)) + QLatin1Char(*b);
            Shaped two;
            if (!measure(m, pair, two))
                return m;
            QList<quint32> glyphs;
            QList<QPointF> positions;
            placeMarks(m, pair, QPointF(0, 0), false, glyphs, positions);
            const Shaped shaped = layOut(pair);
            if (!shaped.simple || shaped.glyphRuns.size() != 1 || shaped.glyphRuns.at(0).rawFont() != m.font ||
                shaped.glyphRuns.at(0).glyphIndexes() != glyphs || shaped.glyphRuns.at(0).positions() != positions ||
                shaped.width != two.width || shaped.advance != two.advance || shaped.height != two.height)
                return m;
        }
    m.usable = true;
    return m;
}

bool PagePainter::measure(const Marks& marks, QStringView text, Shaped& s) {
    if (text.isEmpty())
        return false;
    qreal x = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || !marks.known[u])
            return false;
        x += marks.advance[u];
    }
    s.simple = true;
    s.advance = x;
    s.width = x + marks.overhang[text.back().unicode()];
    s.height = marks.height;
    return true;
}

void PagePainter::placeMarks(const Marks& marks, QStringView text, QPointF origin, bool inkedOnly,
                             QList<quint32>& glyphs, QList<QPointF>& positions) {
    qreal x = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!inkedOnly || marks.inked[u]) {
            glyphs.append(marks.index[u]);
            positions.append(origin + QPointF(x, marks.baseline));
        }
        x += marks.advance[u];
    }
}

void PagePainter::flush() {
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFonts.at(m_runFont));
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
}

void PagePainter::drawText(const DisplayList::ItemView& d) {
    if (m_font != d.font) {
        auto it = m_fonts.constFind(d.font);
        if (it == m_fonts.constEnd())
            it = m_fonts.insert(d.font, toQFont(m_specs.at(d.font)));
        m_painter.setFont(*it);
        m_font = d.font;
    }
    // A text of blanks alone prints nothing (unless underlined).
    if (!m_specs.at(d.font).underline && std::all_of(d.text.begin(), d.text.end(), isBlank))
        return;
    const QRectF r(d.rect);
    int flags = int(d.align) | Qt::AlignTop;
    if (d.wrap)
        flags |= Qt::TextWordWrap;
    const Shaped* s = d.wrap ? nullptr : &shaped(d.font, d.text);
    if (s && !s->simple && d.text.isEmpty())
        return; // drawText prints nothing
    // drawText checks the text's natural width against its box (and clips a text that does not
    // fit: it paints those) and aligns the text by its advance.
    auto offset = [&](qreal width) {
        if (flags & Qt::AlignRight)
            return r.width() - width;
        if (flags & Qt::AlignHCenter)
            return (r.width() - width) / 2;
        return qreal(0);
    };
    if (!s || !s->simple || !r.contains(QRectF(r.x() + offset(s->width), r.y(), s->width, std::ceil(s->height)))) {
        flush();
        m_painter.drawText(r, flags, d.text.toString());
        return;
    }
    // Placed as drawText places a line: its origin cut to 1/64 pixels, then the glyphs from it.
    const QPointF origin(std::trunc((r.x() + offset(s->advance)) * 64) / 64, std::trunc(r.y() * 64) / 64);
    if (m_assembledMarks) {
        const Marks& marks = *m_assembledMarks;
        if (!m_glyphs.isEmpty() && m_runFont != marks.fontNumber)
            flush();
        m_runFont = marks.fontNumber;
        placeMarks(marks, d.text, origin, true, m_glyphs, m_positions);
        return;
    }
    for (const Run& run : s->runs) {
        if (!m_glyphs.isEmpty() && run.font != m_runFont)
            flush();
        m_runFont = run.font;
        m_glyphs += run.glyphs;
        for (const QPointF& p : run.positions)
            m_positions.append(origin + p);
    }
}

void PagePainter::paint(const DisplayList& items) {
    m_painter.save();
    // Painted in twips, as the page was laid out: texts break and align the same on every device.
    m_painter.scale(m_sx, m_sy);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_font = -1;
    m_specs = DisplayList::fonts();
    const QStringList fills = DisplayList::fills();
    bool textPen = false; // the painter's pen is the texts' one
    for (qsizetype i = 0; i < items.size(); ++i) {
        const DisplayList::ItemView d = items.view(i);
        if (d.kind == DisplayItem::Kind::Text) {
            if (!textPen) {
                m_painter.setPen(Qt::black);
                textPen = true;
            }
            drawText(d);
            continue;
        }
        flush();
        textPen = false; // lines and boxes set their own pens
        switch (d.kind) {
        case DisplayItem::Kind::Text: break;
        case DisplayItem::Kind::Line: {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(double(d.penWidth), 0.5 / m_sx)); // at least half a device pixel
            m_painter.setPen(pen);
            m_painter.drawLine(QPointF(d.line.p1()), QPointF(d.line.p2()));
            break;
        }
        case DisplayItem::Kind::Picture: {
            const QImage image(d.text.toString());
            if (!image.isNull())
                m_painter.drawImage(QRectF(d.rect), image);
            break;
        }
        case DisplayItem::Kind::Box: {
            const QString& fill = fills.at(d.fill);
            if (!fill.isEmpty())
                m_painter.fillRect(QRectF(d.rect), QColor(fill));
            if (d.penWidth > 0) {
                QPen pen(Qt::black);
                pen.setWidthF(d.penWidth);
                m_painter.setPen(pen);
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(QRectF(d.rect));
            }
            break;
        }
        }
    }
    flush();
    m_painter.restore();
}

// The pages of a document laid out on demand, laid out on a thread of their own a few pages ahead
// of the painter, so that the layout of the next pages and the writing of this one overlap. The
// layout reads only the document's data; the painter reads only the finished pages.
class PagesAhead {
public:
    explicit PagesAhead(const Document& doc) : m_doc(doc), m_thread([this] { layOut(); }) {}
    ~PagesAhead() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

    // The next page's items, in page order; throws what the layout threw.
    DisplayList next() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_failure; });
        if (m_ready.empty())
            std::rethrow_exception(m_failure);
        DisplayList items = std::move(m_ready.front());
        m_ready.pop_front();
        // The layout is woken when half the pages ahead are taken, not at every page: under load a
        // thread that is woken waits its turn for a while.
        const bool wake = m_ready.size() == kAhead / 2;
        lock.unlock();
        if (wake)
            m_changed.notify_all();
        return items;
    }

private:
    static constexpr size_t kAhead = 32; // a page of items takes some tens of KB
    void layOut() {
        try {
            for (int i = 0; i < m_doc.pageCount(); ++i) {
                DisplayList items = m_doc.pageItems(i);
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_ready.size() < kAhead || m_stop; });
                if (m_stop)
                    return;
                m_ready.push_back(std::move(items));
                lock.unlock();
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
        }
        m_changed.notify_all();
    }

    const Document& m_doc;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<DisplayList> m_ready;
    std::exception_ptr m_failure;
    bool m_stop = false;
    std::thread m_thread; // last: started once the rest is set up
};

// Paints every page on a paged device whose painter is already begun.
void paintAll(QPainter& painter, QPagedPaintDevice& device, const Document& doc) {
    // Each page's buffers come from the heap instead of fresh memory pages (five times faster).
    kvr::keepBlocksInHeap(24 << 20);
    PagePainter pages(painter);
    std::optional<PagesAhead> ahead;
    if (doc.maker && doc.pageCount() > 1)
        ahead.emplace(doc);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        pages.paint(ahead ? ahead->next() : doc.pageItems(i));
    }
}

} // namespace

void paintPage(QPainter& painter, const Document& doc, int pageIndex) { PagePainter(painter).paint(doc.pageItems(pageIndex)); }

bool writePdf(const Document& doc, const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given for the PDF file."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("KVR-E"));
        writer.setPageLayout(pageLayout(doc.page));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("Cannot write %1.").arg(path));
        paintAll(painter, writer, doc);
        painter.end();
    }
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool printDocument(const Document& doc, const QString& printerName, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QPrinterInfo info;
    if (!printerName.isEmpty())
        info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return fail(QStringLiteral("No printer is installed."));
        return fail(QStringLiteral("No default printer is set."));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayout(doc.page));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Cannot print on %1.").arg(info.printerName()));
    paintAll(painter, printer, doc);
    if (!painter.end())
        return fail(QStringLiteral("Printing on %1 failed.").arg(info.printerName()));
    return true;
}

} // namespace kvr::report
