#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QFont>
#include <QLine>
#include <QRect>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace kvr::report {

// One thing to paint, in twips from the page's top-left corner.
struct DisplayItem {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRect rect;    // Text, Box; Picture: the image scaled into its box, centred
    QLine line;    // Line
    QString text;  // Text; Picture: the image file
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    int penWidth = 0;
    QString fill;
};

} // namespace kvr::report
Q_DECLARE_TYPEINFO(kvr::report::DisplayItem, Q_RELOCATABLE_TYPE);
namespace kvr::report {

// The display list of a page, held compactly: the texts of the page in one buffer, the fonts and
// fills by number in tables the whole program shares. Items are read back as DisplayItems.
class DisplayList {
public:
    DisplayList() = default;
    DisplayList(std::initializer_list<DisplayItem> items) {
        for (const DisplayItem& item : items)
            append(item);
    }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    DisplayItem at(qsizetype i) const;
    DisplayItem operator[](qsizetype i) const { return at(i); }

    // An item read in place, for painting: its text is a view into the page's buffer and its font
    // and fill are numbers into fonts() and fills().
    struct ItemView {
        DisplayItem::Kind kind;
        QRect rect;
        QLine line;
        QStringView text;
        quint16 font;
        quint16 fill;
        Qt::Alignment align;
        bool wrap;
        int penWidth;
    };
    ItemView view(qsizetype i) const;
    // The fonts and fills items are numbered by, as they are now (numbers only grow).
    static QList<FontSpec> fonts();
    static QStringList fills();
    void append(const DisplayItem& item);
    void append(const DisplayList& other, qsizetype pos, qsizetype len); // len of its items from pos
    qsizetype textLength() const { return m_text.size(); }
    void reserve(qsizetype items, qsizetype textLength);
    void clear();   // no items, keeping the room
    DisplayList copy() const; // the items in no more room than they take
    // The items from pos on (len of them; all when negative).
    DisplayList mid(qsizetype pos, qsizetype len = -1) const;
    DisplayList& operator+=(const DisplayList& other);

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DisplayItem;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = DisplayItem;
        const_iterator(const DisplayList* list, qsizetype at) : m_list(list), m_at(at) {}
        DisplayItem operator*() const { return m_list->at(m_at); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

    private:
        const DisplayList* m_list;
        qsizetype m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // Text, Box, Picture: x, y, width, height; Line: x1, y1, x2, y2.
    struct Packed {
        qint32 a, b, c, d;
        quint32 textStart;
        quint32 textLength;
        qint32 penWidth;
        quint16 font;
        quint16 fill;
        quint16 align;
        quint8 kind;
        bool wrap;
    };
    QList<Packed> m_items;
    QString m_text;
};

struct DisplayPage {
    DisplayList items;
};

// A text that does not fit its box: one without wrap that is wider than the box (it is cut), a
// wrapping one that breaks into more lines than it holds, or one whose printed words come closer
// than a blank to those of a text beside it on the same line (they read as one word or overlap).
struct Overflow {
    enum class Kind { Cut, Wrapped, Touching };
    Kind kind = Kind::Cut;
    int page = 0;     // from 0
    QString text;     // Touching: the two texts, left first, joined by " | "
    int width = 0;    // the box's width in twips; Touching: the blank a text needs before the next
    int needed = 0;   // the width of the text's widest line in twips; Touching: the gap left
};

// Lays out the pages of a document laid out on demand, one at a time.
class PageMaker {
public:
    virtual ~PageMaker() = default;
    virtual DisplayList page(int index) = 0;
};

// A laid-out report: its pages as display lists, ready for the preview, the printer or a PDF.
// A document laid out on demand knows its pages' breaks and lays a page's items out when they are
// asked for (pages then stays empty).
struct Document {
    QString title;
    PageSetup page;
    QList<DisplayPage> pages;
    QList<Overflow> overflows; // filled when the layout was asked to measure
    std::shared_ptr<PageMaker> maker; // set when laid out on demand
    int madePages = 0;                // the pages the maker lays out

    int pageCount() const { return maker ? madePages : int(pages.size()); }
    // The items of a page, laid out now when the document is laid out on demand.
    DisplayList pageItems(int index) const;
};

struct LayoutOptions {
    QDate printDate; // the date {PrintDate} prints; today when not set
    QTime printTime; // the time {PrintTime} prints; now when not set
    bool measure = false; // report every text that does not fit its box in Document::overflows
};

// Lays a report out into pages: the page header at the top and the page footer at the bottom of
// every page, the report header first, then for every row the footers of the groups it closes,
// the headers of the groups it opens and the detail bands, then the report footer.
class Layout {
public:
    static Document run(const ReportData& data, const LayoutOptions& options = {});
    // The same pages, each laid out when it is painted: only the page breaks are worked out now.
    // Laid out in full when measuring, or when a text of the body prints a page number.
    static Document runOnDemand(std::shared_ptr<const ReportData> data, const LayoutOptions& options = {});

    // A wrapping text with every word wider than the width (twips) broken onto lines of their own,
    // between characters, so that breaking at blanks prints all of it; other texts as they are.
    static QString breakLongWords(const QString& text, const FontSpec& font, int width);
    // The height in twips of a text broken into lines of the width (twips) in the font.
    static int wrappedHeight(const QString& text, const FontSpec& font, int width);
    // The texts of the laid-out pages that do not fit their boxes, page by page.
    static QList<Overflow> measure(const Document& doc);
};

// The Qt font of a font of a template, for measuring and painting in twips: its pixel is a twip.
QFont toQFont(const FontSpec& spec);

} // namespace kvr::report
