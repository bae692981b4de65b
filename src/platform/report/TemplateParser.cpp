// Reads the text form of a report template (docs/report-templates.md) into a Template.

#include "platform/report/Template.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace kvr::report {

namespace {

// Turns the text of a report template into a Template in one pass over the lines, followed by a
// closing step for fonts and page checks. A section header sets the current section and, for a
// table, group or band, appends a new entry; the lines below it fill that last entry, so the order
// of lines matters. Small converters turn the text of a value into lengths, flags, levels, keys,
// fonts and expressions. Bad input found here is raised as a TemplateError that takes its line
// from m_line, so that member must be right whenever a converter runs.
struct Attribute {
    QString name;
    QString value;
    int offset = 0; // where the value starts in the attribute text
};

// Serves a single parse: run() does not clear what an earlier run collected, so each text needs
// its own Parser.
class Parser {
public:
    // The split keeps empty lines, so entry i of m_lines is line i + 1 of the text and reported
    // line numbers stay true.
    explicit Parser(const QString& text) : m_lines(text.split(QLatin1Char('\n'))) {}

    Template run();

private:
    enum class Section { None, Report, Fonts, Formulas, Sort, Table, Group, Band };

    // Being noreturn, it may stand as the last statement of a function that returns a value, as in
    // boolean() and repeat(). A caller can rely on nothing after it being run.
    [[noreturn]] void error(const QString& message) const { throw TemplateError(m_line, message); }

    void startSection(const QString& header);
    void keyLine(const QString& key, const QString& value, bool expression, int valueColumn);
    void otherLine(const QString& line);
    void itemLine(const QString& kind, const QString& rest);

    QString unquote(const QString& value) const;
    QList<Attribute> attributes(const QString& text) const;
    int length(const QString& text) const;
    bool boolean(const QString& text) const;
    Band::Repeat repeat(const QString& text) const;
    int level(const QString& text) const;
    FontSpec font(const QString& text, const FontSpec& base) const;
    KeyRef key(const QString& text) const;
    // column: the line's column (from 1) the text starts at, 0 when not known.
    TextTemplate textTemplate(const QString& text, int column = 0) const;
    ExpressionPtr expression(const QString& text, int column) const;

    QStringList m_lines;
    // Counted from 1 and read by error(). 0 stands for trouble that belongs to the template as a
    // whole. After the reading loop run() sets it back to stored lines while it resolves fonts.
    int m_line = 0;
    int m_indent = 0; // where the current line's text starts
    int m_restColumn = 0; // the line's column an item's attributes start at
    // Filled in place while reading. The last entry of tables, groups or bands is the one the
    // current section describes.
    Template m_t;
    Section m_section = Section::None;
    bool m_seenReport = false;
    QSet<QString> m_sectionKeys; // keys given in the current section, to refuse repeats
    QMap<QString, QPair<QString, int>> m_fontTexts; // named fonts by lower-case name: text, line
    // A text item whose font can't be settled yet. It holds positions, not pointers, because the
    // lists of bands and items may move their entries as they grow.
    struct PendingFont {
        int band;
        int item;
        QString text; // empty: the report font
        int line;
        // The item gave no h=, so its height follows from the size of the resolved font.
        bool defaultHeight;
    };
    QList<PendingFont> m_pendingFonts;
    QString m_reportFont;
    // Kept so that a bad report font, noticed only after the last line, is still reported where it
    // was written.
    int m_reportFontLine = 0;
};

Template Parser::run() {
    for (m_line = 1; m_line <= m_lines.size(); ++m_line) {
        QString line = m_lines.at(m_line - 1);
        // Text with Windows line ends leaves a carriage return behind after the split on '\n'.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // '#' and ';' begin a comment only at the start of a line. Further on they belong to the
        // value, which fill=#ffcc00 depends on.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                error(QStringLiteral("a section header ends with ']'"));
            // simplified() leaves single spaces between the words, which lets startSection() cut
            // the name off at the first space.
            startSection(trimmed.mid(1, trimmed.size() - 2).simplified());
            continue;
        }
        if (m_section == Section::None)
            error(QStringLiteral("a report template begins with [report]"));
        // The name ends at the first '=' and the rest is the value, so 'join = A.X = B.Y' gives
        // 'join' and 'A.X = B.Y'. An item such as 'text x=0 w=100' doesn't match, since a second
        // word stands before its '=', and goes to otherLine().
        static const QRegularExpression keyRe(QStringLiteral("^([A-Za-z][A-Za-z0-9_-]*)\\s*(:?)=\\s*(.*)$"));
        const QRegularExpressionMatch m = keyRe.match(trimmed);
        // Only white space stands before the first character of the trimmed text, so its first
        // occurrence in the line is the indent, counted from 0.
        m_indent = int(line.indexOf(trimmed.at(0)));
        // The column counts from 1 in the untrimmed line. For '  name = Sales' the indent is 2 and
        // the value starts at 7 in the trimmed text, which makes column 10.
        if (m.hasMatch())
            keyLine(m.captured(1), m.captured(3).trimmed(), !m.captured(2).isEmpty(), m_indent + int(m.capturedStart(3)) + 1);
        else
            otherLine(trimmed);
    }
    // Reached without [report] only when the text holds nothing but blank lines and comments; any
    // other first line has already been refused. No line is to blame, hence 0.
    m_line = 0;
    if (!m_seenReport)
        error(QStringLiteral("not a report template: [report] is missing"));

    // Fonts are resolved at the end, so that [fonts] may follow the bands that use them.
    m_line = m_reportFontLine;
    // The report font comes first because the named fonts and the fonts of items both take from it
    // what they leave out.
    if (!m_reportFont.isEmpty())
        m_t.font = font(m_reportFont, FontSpec());
    // A named font builds on the report font only. Its text isn't looked up among the other names,
    // so a font's name inside another font's text would be read as a family.
    QMap<QString, FontSpec> named;
    for (auto it = m_fontTexts.cbegin(); it != m_fontTexts.cend(); ++it) {
        m_line = it.value().second;
        named.insert(it.key(), font(it.value().first, m_t.font));
    }
    for (const PendingFont& p : m_pendingFonts) {
        m_line = p.line;
        // The item is changed inside m_t, so this must be a reference; the stored positions hold
        // because nothing is added to or removed from the lists by now.
        Item& item = m_t.bands[p.band].items[p.item];
        // No font text means the report font with its bold, italic and underline. Otherwise a name
        // from [fonts] wins, whatever its case, and other text is read as a font description.
        if (p.text.isEmpty())
            item.font = m_t.font;
        else if (named.contains(p.text.toLower()))
            item.font = named.value(p.text.toLower());
        else
            item.font = font(p.text, m_t.font);
        // One line of text at 1.2 times the font size. At 10 points, with 20 twips to the point,
        // that is 240 twips. It has to follow the choice of the font above.
        if (p.defaultHeight)
            item.h = int(std::lround(item.font.pointSize * kTwipsPerPoint * 1.2));
    }
    m_line = 0;
    // Checked here and not at the margins key, since paper, orientation and margins may come in
    // any order. Margins that add up to exactly the page size are refused too, as nothing would be
    // left to print on.
    const PageSetup& pg = m_t.page;
    if (pg.marginLeft + pg.marginRight >= pg.pageWidth() || pg.marginTop + pg.marginBottom >= pg.pageHeight())
        error(QStringLiteral("the margins leave no room on the page"));
    // Runs last, when the fonts and default heights of the items are filled in.
    m_t.validate();
    return m_t;
}

// Expects the header without its brackets and with single spaces. The first word is matched in
// lower case, while the name after it keeps its case.
void Parser::startSection(const QString& header) {
    const QString word = header.section(QLatin1Char(' '), 0, 0).toLower();
    const QString arg = header.section(QLatin1Char(' '), 1).trimmed();
    // Repeats are refused within one section only; two bands may each have a height.
    m_sectionKeys.clear();
    if (!m_seenReport && word != QLatin1String("report"))
        error(QStringLiteral("a report template begins with [report]"));
    auto noArg = [&] {
        if (!arg.isEmpty())
            error(QStringLiteral("[%1] takes no name").arg(word));
    };
    if (word == QLatin1String("report")) {
        noArg();
        if (m_seenReport)
            error(QStringLiteral("[report] is given twice"));
        m_seenReport = true;
        m_section = Section::Report;
    } else if (word == QLatin1String("fonts")) {
        noArg();
        m_section = Section::Fonts;
    } else if (word == QLatin1String("formulas")) {
        noArg();
        m_section = Section::Formulas;
    } else if (word == QLatin1String("sort")) {
        noArg();
        m_section = Section::Sort;
    } else if (word == QLatin1String("table")) {
        static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!nameRe.match(arg).hasMatch())
            error(QStringLiteral("[table NAME] needs a table name of letters, digits and '_'"));
        if (m_t.tableIndex(arg) >= 0)
            error(QStringLiteral("table %1 is listed twice").arg(arg));
        TableSpec t;
        t.name = arg;
        // The line of the header is kept with the entry, as with groups and bands, so that later
        // messages can point to it.
        t.sourceLine = m_line;
        m_t.tables.append(t);
        m_section = Section::Table;
    } else if (word == QLatin1String("group")) {
        // The number must be one more than the groups read so far: after [group 1] only [group 2]
        // is taken. That way a group's level is its position in the list plus 1.
        const int n = level(arg);
        if (n != m_t.groups.size() + 1)
            error(QStringLiteral("groups are numbered 1, 2, ... in order; expected [group %1]").arg(m_t.groups.size() + 1));
        m_t.groups.append(Group());
        m_t.groups.last().sourceLine = m_line;
        m_section = Section::Group;
    } else {
        static const QMap<QString, Band::Kind> kinds{
            {QStringLiteral("report-header"), Band::Kind::ReportHeader},
            {QStringLiteral("page-header"), Band::Kind::PageHeader},
            {QStringLiteral("group-header"), Band::Kind::GroupHeader},
            {QStringLiteral("detail"), Band::Kind::Detail},
            {QStringLiteral("group-footer"), Band::Kind::GroupFooter},
            {QStringLiteral("page-footer"), Band::Kind::PageFooter},
            {QStringLiteral("report-footer"), Band::Kind::ReportFooter},
        };
        if (!kinds.contains(word))
            error(QStringLiteral("unknown section [%1]").arg(header));
        Band b;
        b.kind = kinds.value(word);
        b.sourceLine = m_line;
        // Only the two group bands carry a level, as in [group-header 2]; a word after any other
        // band's name is refused.
        if (b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter)
            b.level = level(arg);
        else
            noArg();
        m_t.bands.append(b);
        m_section = Section::Band;
    }
}

// Handles 'key = value' and 'key := expression' for the current section. rawValue is trimmed but
// may still have its quotes, and valueColumn is where it starts on the line.
void Parser::keyLine(const QString& keyName, const QString& rawValue, bool isExpression, int valueColumn) {
    const QString k = keyName.toLower();
    if (m_section == Section::Sort)
        error(QStringLiteral("[sort] lists fields as +TABLE.FIELD or -TABLE.FIELD"));
    // Compared in lower case, so 'Height' and 'height' count as the same key. In [formulas] this
    // also stops one name from being given once with '=' and once with ':='.
    if (m_sectionKeys.contains(k))
        error(QStringLiteral("'%1' is given twice in this section").arg(keyName));
    m_sectionKeys.insert(k);
    if (isExpression && m_section != Section::Formulas)
        error(QStringLiteral("':=' gives a formula its expression; other settings take '='"));
    // Handled before unquote() because quotes in an expression are part of the expression. The
    // formula is filed under its lower-case name, while f.name keeps the spelling for display.
    if (isExpression) {
        Formula f;
        f.name = keyName;
        f.expression = expression(rawValue, valueColumn);
        f.sourceLine = m_line;
        m_t.formulas.insert(k, f);
        return;
    }
    const QString value = unquote(rawValue);
    // unquote() drops the opening quote, so the text begins one column further right than the raw
    // value.
    const int textColumn = rawValue.startsWith(QLatin1Char('"')) ? valueColumn + 1 : valueColumn;

    switch (m_section) {
    case Section::Report:
        if (k == QLatin1String("name")) {
            m_t.name = value;
        } else if (k == QLatin1String("paper")) {
            // Sizes are in twips, 1440 to the inch: letter is 8.5 by 11 inches, so 12240 by 15840.
            // A4 is 210 by 297 mm, rounded to the nearest twip.
            const QString p = value.toLower();
            if (p == QLatin1String("letter")) {
                m_t.page.paperWidth = 12240;
                m_t.page.paperHeight = 15840;
            } else if (p == QLatin1String("legal")) {
                m_t.page.paperWidth = 12240;
                m_t.page.paperHeight = 20160;
            } else if (p == QLatin1String("a4")) {
                m_t.page.paperWidth = 11906;
                m_t.page.paperHeight = 16838;
            } else {
                // The value is split at spaces, so a unit must touch its number: '8in 10in' works,
                // while '8 in 10 in' makes four parts and is refused.
                const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (parts.size() != 2)
                    error(QStringLiteral("paper is letter, legal, a4 or a width and a height"));
                m_t.page.paperWidth = length(parts.at(0));
                m_t.page.paperHeight = length(parts.at(1));
                // length() takes no sign, so this catches zero, including a size so small that it
                // rounds to 0.
                if (m_t.page.paperWidth <= 0 || m_t.page.paperHeight <= 0)
                    error(QStringLiteral("the paper needs a width and a height"));
            }
        } else if (k == QLatin1String("orientation")) {
            // Only the flag is set; the paper's width and height stay as given, so it makes no
            // difference whether paper comes before or after.
            if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                m_t.page.landscape = false;
            else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                m_t.page.landscape = true;
            else
                error(QStringLiteral("orientation is portrait or landscape"));
        } else if (k == QLatin1String("margins")) {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() == 1) {
                const int m = length(parts.at(0));
                m_t.page.marginLeft = m_t.page.marginTop = m_t.page.marginRight = m_t.page.marginBottom = m;
            } else if (parts.size() == 4) {
                m_t.page.marginLeft = length(parts.at(0));
                m_t.page.marginTop = length(parts.at(1));
                m_t.page.marginRight = length(parts.at(2));
                m_t.page.marginBottom = length(parts.at(3));
            } else {
                error(QStringLiteral("margins are one length or four (left top right bottom)"));
            }
        } else if (k == QLatin1String("font")) {
            // Kept as text until run() has read all lines.
            m_reportFont = value;
            m_reportFontLine = m_line;
        } else if (k == QLatin1String("columns")) {
            bool ok = false;
            m_t.page.columns = value.toInt(&ok);
            if (!ok || m_t.page.columns < 1 || m_t.page.columns > 10)
                error(QStringLiteral("columns is a number from 1 to 10"));
        } else if (k == QLatin1String("column-gap")) {
            m_t.page.columnGap = length(value);
        } else {
            error(QStringLiteral("unknown key '%1' in [report]").arg(keyName));
        }
        return;
    case Section::Fonts:
        // Only the text and its line are stored here; a mistake in the font shows when run()
        // resolves it.
        m_fontTexts.insert(k, {value, m_line});
        return;
    case Section::Formulas: {
        Formula f;
        f.name = keyName;
        // With a plain '=' the formula is a text template, held in f.value, and f.expression is
        // left alone.
        f.value = textTemplate(value, textColumn);
        f.sourceLine = m_line;
        m_t.formulas.insert(k, f);
        return;
    }
    case Section::Table: {
        TableSpec& t = m_t.tables.last();
        if (k == QLatin1String("location")) {
            t.location = value;
        } else if (k == QLatin1String("join")) {
            // join and rows may come in either order, so both branches look at what the other has
            // set. one-row and rows = all exclude each other, whichever is read first.
            if (value.compare(QLatin1String("one-row"), Qt::CaseInsensitive) == 0) {
                if (t.join == TableSpec::Join::Many)
                    error(QStringLiteral("rows = all goes with a join TABLE.FIELD = TABLE.FIELD"));
                t.join = TableSpec::Join::OneRow;
                return;
            }
            const QStringList sides = value.split(QLatin1Char('='));
            if (sides.size() != 2)
                error(QStringLiteral("join is one-row or TABLE.FIELD = TABLE.FIELD"));
            KeyRef a = key(sides.at(0));
            KeyRef b = key(sides.at(1));
            if (a.kind != Placeholder::Kind::Field || b.kind != Placeholder::Kind::Field)
                error(QStringLiteral("a join compares two fields"));
            // The two sides may be written either way round. In [table Orders], 'Customers.Id =
            // Orders.CustomerId' is swapped so that key is Orders.CustomerId and other is
            // Customers.Id.
            if (b.field.table.compare(t.name, Qt::CaseInsensitive) == 0)
                std::swap(a, b);
            if (a.field.table.compare(t.name, Qt::CaseInsensitive) != 0)
                error(QStringLiteral("one side of the join must be a field of %1").arg(t.name));
            // An earlier rows = all has already set Many, which must not be turned back into a
            // lookup.
            if (t.join != TableSpec::Join::Many)
                t.join = TableSpec::Join::Lookup;
            t.key = a.field;
            t.other = b.field;
        } else if (k == QLatin1String("rows")) {
            if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
                if (t.join == TableSpec::Join::OneRow || (t.join == TableSpec::Join::Main && m_sectionKeys.contains(QStringLiteral("join"))))
                    error(QStringLiteral("rows = all goes with a join TABLE.FIELD = TABLE.FIELD"));
                t.join = TableSpec::Join::Many;
            } else if (value.compare(QLatin1String("first"), Qt::CaseInsensitive) != 0) {
                // 'first' is accepted without changing anything: a join on fields is already a
                // Lookup unless rows = all makes it Many.
                error(QStringLiteral("rows is first or all"));
            }
        } else {
            error(QStringLiteral("unknown key '%1' in [table]").arg(keyName));
        }
        return;
    }
    case Section::Group: {
        Group& g = m_t.groups.last();
        if (k == QLatin1String("field")) {
            g.key = key(value);
            // Moves the group's line from its header to its field, so that a later message about
            // the key points to where the key is written.
            g.sourceLine = m_line;
        } else if (k == QLatin1String("order")) {
            const QString o = value.toLower();
            if (o == QLatin1String("ascending"))
                g.order = Group::Order::Ascending;
            else if (o == QLatin1String("descending"))
                g.order = Group::Order::Descending;
            else if (o == QLatin1String("original"))
                g.order = Group::Order::Original;
            else
                error(QStringLiteral("order is ascending, descending or original"));
        } else if (k == QLatin1String("keep-together")) {
            g.keepTogether = boolean(value);
        } else if (k == QLatin1String("restart-page-numbers")) {
            g.restartPageNumbers = boolean(value);
        } else {
            error(QStringLiteral("unknown key '%1' in [group]").arg(keyName));
        }
        return;
    }
    case Section::Band: {
        Band& b = m_t.bands.last();
        if (k == QLatin1String("height"))
            b.height = length(value);
        else if (k == QLatin1String("suppress-empty"))
            b.suppressIfEmpty = boolean(value);
        else if (k == QLatin1String("new-page-before"))
            b.newPageBefore = boolean(value);
        else if (k == QLatin1String("new-page-after"))
            b.newPageAfter = boolean(value);
        else if (k == QLatin1String("visible"))
            b.visible = boolean(value);
        else if (k == QLatin1String("show-if"))
            b.showIf = expression(value, textColumn);
        else if (k == QLatin1String("collapse-lines"))
            b.collapseLines = boolean(value);
        else if (k == QLatin1String("list"))
            b.listTable = value;
        else if (k == QLatin1String("repeat"))
            b.repeat = repeat(value);
        else
            error(QStringLiteral("unknown key '%1' in a band").arg(keyName));
        return;
    }
    case Section::Sort:
    case Section::None:
        break;
    }
    // A guard for the last two cases. run() refuses lines before the first section and the check
    // at the top refuses keys in [sort], so neither normally gets here.
    error(QStringLiteral("unexpected line"));
}

// Takes the lines that aren't 'key = value': fields in [sort] and items in a band. Every other
// section refuses them.
void Parser::otherLine(const QString& line) {
    if (m_section == Section::Sort) {
        SortField s;
        QString text = line;
        // The sign is cut off before the key is read: '-Orders.Date' sorts Orders.Date descending.
        // Without a sign the default of SortField stands.
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
            s.descending = text.startsWith(QLatin1Char('-'));
            text = text.mid(1);
        }
        s.key = key(text);
        s.sourceLine = m_line;
        m_t.sort.append(s);
        return;
    }
    if (m_section != Section::Band)
        error(QStringLiteral("expected key = value"));
    const QString kind = line.section(QLatin1Char(' '), 0, 0).toLower();
    // The kind is followed by one space, and columns count from 1, hence 2. For 'text x=5' without
    // an indent this gives 4 + 2 = 6, the column of the x.
    m_restColumn = m_indent + int(kind.size()) + 2;
    itemLine(kind, line.section(QLatin1Char(' '), 1));
}

// Reads one item and adds it to the last band. The item is appended only after all its attributes
// have passed, and a text item also leaves an entry in m_pendingFonts.
void Parser::itemLine(const QString& kind, const QString& rest) {
    Item item;
    item.sourceLine = m_line;
    // Each kind lists the attributes it knows, so a misspelt or misplaced one is an error and not
    // silently ignored.
    QSet<QString> allowed;
    if (kind == QLatin1String("text")) {
        item.kind = Item::Kind::Text;
        allowed = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                   QStringLiteral("value"), QStringLiteral("field"), QStringLiteral("format"),
                   QStringLiteral("align"), QStringLiteral("font"), QStringLiteral("wrap"),
                   QStringLiteral("suppress-empty")};
    } else if (kind == QLatin1String("picture")) {
        item.kind = Item::Kind::Picture;
        allowed = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                   QStringLiteral("value"), QStringLiteral("field"), QStringLiteral("suppress-empty")};
    } else if (kind == QLatin1String("line")) {
        item.kind = Item::Kind::Line;
        allowed = {QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                   QStringLiteral("width")};
    } else if (kind == QLatin1String("box")) {
        item.kind = Item::Kind::Box;
        allowed = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                   QStringLiteral("width"), QStringLiteral("fill")};
    } else {
        error(QStringLiteral("unknown item '%1' (text, picture, line or box)").arg(kind));
    }
    allowed.insert(QStringLiteral("show-if"));

    QMap<QString, QString> attrs;
    QMap<QString, int> columns; // where each value starts on the line
    for (const Attribute& a : attributes(rest)) {
        const QString name = a.name.toLower();
        if (!allowed.contains(name))
            error(QStringLiteral("unknown attribute '%1' of %2").arg(a.name, kind));
        if (attrs.contains(name))
            error(QStringLiteral("attribute '%1' is given twice").arg(a.name));
        attrs.insert(name, a.value);
        // For 'text value="Page"' the attributes start at column 6 and the value at offset 7, so
        // its text is at column 13.
        columns.insert(name, m_restColumn + a.offset);
    }
    if (attrs.contains(QStringLiteral("show-if")))
        item.showIf = expression(attrs.value(QStringLiteral("show-if")), columns.value(QStringLiteral("show-if")));
    // need() insists that the attribute is there but lets a length of 0 through; kinds that can't
    // do with 0 check that themselves.
    auto need = [&](const QString& name) {
        if (!attrs.contains(name))
            error(QStringLiteral("%1 needs %2=").arg(kind, name));
        return length(attrs.value(name));
    };
    auto optional = [&](const QString& name, int fallback) {
        return attrs.contains(name) ? length(attrs.value(name)) : fallback;
    };

    bool defaultHeight = false;
    switch (item.kind) {
    case Item::Kind::Text: {
        item.x = optional(QStringLiteral("x"), 0);
        item.y = optional(QStringLiteral("y"), 0);
        item.w = need(QStringLiteral("w"));
        defaultHeight = !attrs.contains(QStringLiteral("h"));
        // The 0 is a placeholder when h= is missing; run() replaces it once the font is known.
        item.h = optional(QStringLiteral("h"), 0);
        const bool hasValue = attrs.contains(QStringLiteral("value"));
        const bool hasField = attrs.contains(QStringLiteral("field"));
        // Equal means both or neither, and both cases are refused.
        if (hasValue == hasField)
            error(QStringLiteral("text needs either value= or field="));
        if (hasField) {
            // field= is shorthand for a template with one placeholder: field=Orders.Total
            // format=0.00 becomes '{Orders.Total|0.00}'.
            QString text = QLatin1Char('{') + attrs.value(QStringLiteral("field"));
            if (attrs.contains(QStringLiteral("format")))
                text += QLatin1Char('|') + attrs.value(QStringLiteral("format"));
            // No column is passed, since this text was put together here and its positions don't
            // match those on the line.
            item.text = textTemplate(text + QLatin1Char('}'));
            // A value with braces of its own could close the placeholder early and add further
            // text, as in 'A.B} and {C.D'. The result must be a single segment that stands for
            // data.
            if (item.text.segments().size() != 1 || !item.text.hasData())
                error(QStringLiteral("field= names one TABLE.FIELD or @formula"));
        } else {
            if (attrs.contains(QStringLiteral("format")))
                error(QStringLiteral("format= goes with field=; in value= write {TABLE.FIELD|format}"));
            item.text = textTemplate(attrs.value(QStringLiteral("value")), columns.value(QStringLiteral("value")));
        }
        const QString align = attrs.value(QStringLiteral("align"), QStringLiteral("left")).toLower();
        if (align == QLatin1String("left"))
            item.align = Qt::AlignLeft;
        else if (align == QLatin1String("center") || align == QLatin1String("centre"))
            item.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            item.align = Qt::AlignRight;
        else
            error(QStringLiteral("align is left, center or right"));
        // The attribute must be looked for first: a missing one reads as empty text, which
        // boolean() refuses.
        item.wrap = attrs.contains(QStringLiteral("wrap")) && boolean(attrs.value(QStringLiteral("wrap")));
        item.suppressIfEmpty = attrs.contains(QStringLiteral("suppress-empty"))
                               && boolean(attrs.value(QStringLiteral("suppress-empty")));
        if (item.w <= 0)
            error(QStringLiteral("text needs a width above 0"));
        break;
    }
    case Item::Kind::Picture: {
        item.x = optional(QStringLiteral("x"), 0);
        item.y = optional(QStringLiteral("y"), 0);
        item.w = need(QStringLiteral("w"));
        // A picture has no font to take a height from, so unlike a text it must give h=.
        item.h = need(QStringLiteral("h"));
        if (item.w <= 0 || item.h <= 0)
            error(QStringLiteral("picture needs a width and a height above 0"));
        const bool hasValue = attrs.contains(QStringLiteral("value"));
        if (hasValue == attrs.contains(QStringLiteral("field")))
            error(QStringLiteral("picture needs either value= (the file) or field="));
        if (hasValue) {
            item.text = textTemplate(attrs.value(QStringLiteral("value")), columns.value(QStringLiteral("value")));
        } else {
            item.text = textTemplate(QLatin1Char('{') + attrs.value(QStringLiteral("field")) + QLatin1Char('}'));
            if (item.text.segments().size() != 1 || !item.text.hasData())
                error(QStringLiteral("field= names one TABLE.FIELD or @formula"));
        }
        item.suppressIfEmpty = attrs.contains(QStringLiteral("suppress-empty"))
                               && boolean(attrs.value(QStringLiteral("suppress-empty")));
        break;
    }
    case Item::Kind::Line:
        // A line keeps its start in x and y and its end in x2 and y2; w and h aren't used.
        item.x = need(QStringLiteral("x1"));
        item.y = need(QStringLiteral("y1"));
        item.x2 = need(QStringLiteral("x2"));
        item.y2 = need(QStringLiteral("y2"));
        // 15 twips is 0.75 point, the pen width of lines and boxes that give none.
        item.penWidth = optional(QStringLiteral("width"), 15);
        break;
    case Item::Kind::Box:
        item.x = need(QStringLiteral("x"));
        item.y = need(QStringLiteral("y"));
        item.w = need(QStringLiteral("w"));
        item.h = need(QStringLiteral("h"));
        item.penWidth = optional(QStringLiteral("width"), 15);
        item.fill = attrs.value(QStringLiteral("fill"));
        // An empty fill, given or left out, stays empty and skips the colour check.
        if (!item.fill.isEmpty()) {
            static const QRegularExpression colourRe(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!colourRe.match(item.fill).hasMatch())
                error(QStringLiteral("fill is a colour #rrggbb"));
            item.fill = item.fill.toLower();
        }
        break;
    }
    Band& band = m_t.bands.last();
    band.items.append(item);
    // Both positions are taken after the append, hence the - 1. A missing font= reads as empty
    // text, which run() takes as the report font.
    if (item.kind == Item::Kind::Text)
        m_pendingFonts.append({int(m_t.bands.size()) - 1, int(band.items.size()) - 1,
                               attrs.value(QStringLiteral("font")), m_line, defaultHeight});
}

// Quotes let a value keep spaces at its ends, which run() would otherwise trim. Text that doesn't
// start with a quote comes back unchanged, backslashes included.
QString Parser::unquote(const QString& value) const {
    if (!value.startsWith(QLatin1Char('"')))
        return value;
    QString out;
    int i = 1;
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            out += value.at(++i);
        } else if (c == QLatin1Char('"')) {
            break;
        } else {
            out += c;
        }
    }
    // The loop ends early only at a closing quote, so reaching the end means there was none.
    if (i >= value.size())
        error(QStringLiteral("a quoted text without its closing '\"'"));
    if (!value.mid(i + 1).trimmed().isEmpty())
        error(QStringLiteral("text after the closing '\"'"));
    return out;
}

// Splits 'name=value name="quoted value"' into its parts in the order written. Names are neither
// checked nor compared here; itemLine() does that.
QList<Attribute> Parser::attributes(const QString& text) const {
    QList<Attribute> list;
    int i = 0;
    const int n = text.size();
    while (true) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const int nameStart = i;
        while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('-')))
            ++i;
        const QString name = text.mid(nameStart, i - nameStart);
        // The '=' must follow the name directly, so 'x = 5' is refused. The message quotes up to
        // 20 characters from the start of the name.
        if (name.isEmpty() || i >= n || text.at(i) != QLatin1Char('='))
            error(QStringLiteral("expected name=value at '%1'").arg(text.mid(nameStart).left(20)));
        ++i;
        QString value;
        int offset = i;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            // Moved past the opening quote, so that the offset points to the first character of
            // the value itself.
            offset = i;
            bool closed = false;
            for (; i < n; ++i) {
                const QChar c = text.at(i);
                if (c == QLatin1Char('\\') && i + 1 < n) {
                    value += text.at(++i);
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                error(QStringLiteral("a quoted text without its closing '\"'"));
        } else {
            // Without quotes the value runs to the next white space and may be empty; for a
            // length, 'x=' then fails in length().
            while (i < n && !text.at(i).isSpace())
                value += text.at(i++);
        }
        list.append({name, value, offset});
    }
    return list;
}

// Returns whole twips, rounded to the nearest: 1.5in gives 2160 and 10mm gives 567. A number
// without a unit is already in twips. The pattern has no sign, so the result is never negative.
int Parser::length(const QString& text) const {
    static const QRegularExpression re(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*(pt|in|mm|cm)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed().toLower());
    if (!m.hasMatch())
        error(QStringLiteral("'%1' is not a length (twips, or a number with pt, in, mm or cm)").arg(text));
    const double number = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    double twips = number;
    if (unit == QLatin1String("pt"))
        twips = number * kTwipsPerPoint;
    else if (unit == QLatin1String("in"))
        twips = number * 1440;
    else if (unit == QLatin1String("mm"))
        twips = number * 1440 / 25.4;
    else if (unit == QLatin1String("cm"))
        twips = number * 1440 / 2.54;
    // Tested before the conversion, so that the rounded number fits an int.
    if (twips > 1e6)
        error(QStringLiteral("'%1' is too large").arg(text));
    return int(std::lround(twips));
}

bool Parser::boolean(const QString& text) const {
    const QString v = text.trimmed().toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    error(QStringLiteral("'%1' is not yes or no").arg(text));
}

// Takes the same words as boolean() plus 'only', which is why it can't simply call it.
Band::Repeat Parser::repeat(const QString& text) const {
    const QString v = text.trimmed().toLower();
    if (v == QLatin1String("only"))
        return Band::Repeat::Only;
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
        return Band::Repeat::Yes;
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
        return Band::Repeat::No;
    error(QStringLiteral("repeat is yes, no or only"));
}

// Used for [group N] and for the bands of a group. Empty text isn't a number, so a header without
// its level fails here as well.
int Parser::level(const QString& text) const {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 10)
        error(QStringLiteral("a group level is a number from 1 to 10"));
    return n;
}

// Reads words in any order, such as 'Times New Roman 11 bold'. Family and size come from base when
// they aren't given.
FontSpec Parser::font(const QString& text, const FontSpec& base) const {
    FontSpec f = base;
    // Styles aren't inherited. With the report font 'Arial 10 bold', an item with font=12 gets
    // Arial at 12 points, not bold.
    f.bold = f.italic = f.underline = false;
    QStringList family;
    bool sized = false;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString w = word.toLower();
        bool isNumber = false;
        const double size = word.toDouble(&isNumber);
        // Any word that reads as a number is taken as the size, so a family name can't contain
        // one, and a second number is an error.
        if (isNumber) {
            if (sized || size < 1 || size > 200)
                error(QStringLiteral("'%1' needs one size from 1 to 200 points").arg(text));
            f.pointSize = size;
            sized = true;
        } else if (w == QLatin1String("bold")) {
            f.bold = true;
        } else if (w == QLatin1String("italic")) {
            f.italic = true;
        } else if (w == QLatin1String("underline")) {
            // 'regular' sets nothing, but it makes the text non-empty. An item with font=regular
            // therefore drops the report font's bold, which leaving font= out would keep.
            f.underline = true;
        } else if (w == QLatin1String("regular")) {
        } else {
            // Words that mean nothing else form the family name, in their original case and joined
            // by single spaces.
            family.append(word);
        }
    }
    if (!family.isEmpty())
        f.family = family.join(QLatin1Char(' '));
    return f;
}

KeyRef Parser::key(const QString& text) const {
    // A TemplateError passes on as it is, and any other kvr::Error is turned into one with the
    // current line. The more specific handler has to stand first.
    try {
        return parseKey(text);
    } catch (const TemplateError&) {
        throw;
    } catch (const kvr::Error& e) {
        error(e.description());
    }
}

TextTemplate Parser::textTemplate(const QString& text, int column) const {
    try {
        return TextTemplate::parse(text);
    } catch (const TemplateError&) {
        throw;
    } catch (const ExpressionError& e) {
        // Both columns count from 1, hence the - 1: a text at column 13 with an error at its
        // column 3 gives column 15. When the start isn't known, 0 is passed on.
        throw TemplateError(m_line, e.message(), column > 0 ? column + e.column() - 1 : 0);
    } catch (const kvr::Error& e) {
        error(e.description());
    }
}

ExpressionPtr Parser::expression(const QString& text, int column) const {
    try {
        // Only an ExpressionError is given a line and column here; any other exception passes
        // through unchanged.
        return Expression::parse(text);
    } catch (const ExpressionError& e) {
        throw TemplateError(m_line, e.message(), column > 0 ? column + e.column() - 1 : 0);
    }
}

} // namespace

// The way in from outside. It returns a complete Template or throws; a half-read one never reaches
// the caller.
Template Template::parse(const QString& text) {
    return Parser(text).run();
}

} // namespace kvr::report
