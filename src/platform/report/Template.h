#pragma once

#include "platform/base/Error.h"
#include "platform/report/Expression.h"

#include <QList>
#include <QMap>
#include <functional>
#include <QString>
#include <Qt>
#include <optional>

namespace kvr::report {

// Positions and sizes in a template are twips: 1440 to the inch, 20 to the point.
constexpr int kTwipsPerPoint = 20;

// A column of one of the template's tables: "RMEETI.LAST". Names compare without regard to case.
struct FieldRef {
    QString table;
    QString field;
    QString toString() const { return table + QLatin1Char('.') + field; }
};

// One step of a value's formatting, applied in order: "time", "date:MM/dd/yy", "number:2", "upper".
struct Format {
    enum class Kind { Time, Date, Number, Upper, NoZero, If, Before, After };
    Kind kind = Kind::Upper;
    QString pattern; // Date: the date pattern; If, Before, After: the text
    int decimals = 0; // Number
};

// Reads one format: "time", "date:MM/dd/yy", ... Throws kvr::Error (SyntaxError).
Format parseFormat(const QString& text);

// "{...}" inside a text: a table column, a formula, an expression "{= ...}", or a value the layout
// supplies.
struct Placeholder {
    enum class Kind { Field, Formula, PageNumber, PageCount, PrintDate, PrintTime, Title, Expression };
    Kind kind = Kind::Field;
    FieldRef field;  // Field
    QString formula; // Formula: its name as written
    ExpressionPtr expression; // Expression
    QList<Format> formats;
    bool isData() const { return kind == Kind::Field || kind == Kind::Formula || kind == Kind::Expression; }
};

// A text with placeholders: "Page {PageNumber} of {PageCount}". "{{" and "}}" stand for braces.
class TextTemplate {
public:
    struct Segment {
        QString literal;
        std::optional<Placeholder> placeholder;
    };
    // Throws kvr::Error (SyntaxError) with the problem; the parser adds the line number.
    // An ExpressionError inside "{= ...}" gives the column within the text.
    static TextTemplate parse(const QString& text);

    const QList<Segment>& segments() const { return m_segments; }
    bool hasData() const; // holds a field or formula placeholder
    bool uses(Placeholder::Kind kind) const; // also through the expressions it holds
    bool isEmpty() const { return m_segments.isEmpty(); }

private:
    QList<Segment> m_segments;
};

// A font as "Arial 9 bold italic underline": family words, a size in points, style words.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString toString() const;
    bool operator==(const FontSpec&) const = default;
};

// A printed element of a band, placed relative to the band's top-left corner.
struct Item {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    int sourceLine = 0;
    ExpressionPtr showIf; // printed only when true; none: always
    int x = 0, y = 0, w = 0, h = 0; // Text and Box; Line: from (x, y) to (x2, y2)
    int x2 = 0, y2 = 0;
    TextTemplate text; // Text: what it prints; Picture: the image file's path
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;            // Text: break into lines at the width; the band grows to fit
    bool suppressIfEmpty = false; // Text, Picture: not printed when its fields and formulas are all empty
    int penWidth = 15;            // Line and Box border, twips; 0 = no border
    QString fill;                 // Box: "#rrggbb" or empty
};

struct Band {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    Kind kind = Kind::Detail;
    int level = 0; // group bands: the group level, 1 = outermost
    int sourceLine = 0;
    int height = 0;
    bool visible = true;
    bool suppressIfEmpty = false; // left out when all its fields and formulas are empty
    bool newPageBefore = false;
    bool newPageAfter = false;
    ExpressionPtr showIf;      // printed only when true; none: always
    bool collapseLines = false; // a line of items that all print nothing gives up its room
    QString listTable;          // Detail: printed once per row of this one-to-many table
    // Group header: printed again at the top of a page or column where its group goes on (Yes), or
    // only there (Only).
    enum class Repeat { No, Yes, Only };
    Repeat repeat = Repeat::No;
    QList<Item> items;
};

// Where a sort or group key comes from: a column or a formula.
using KeyRef = Placeholder;

// A sort or group key: "RMEETI.LAST", "{RMEETI.LAST}", "@name" or "{@name}".
// Throws kvr::Error (SyntaxError).
KeyRef parseKey(const QString& text);

struct SortField {
    KeyRef key;
    bool descending = false;
    int sourceLine = 0;
};

struct Group {
    enum class Order { Ascending, Descending, Original };
    std::optional<KeyRef> key; // without one the level never changes (a run may set it)
    Order order = Order::Ascending;
    bool keepTogether = false; // start the group on a new page when it fits there but not here
    bool restartPageNumbers = false; // page numbers and counts start again with each group
    int sourceLine = 0;
};

struct TableSpec {
    enum class Join { Main, Lookup, OneRow, Many };
    QString name;
    QString location; // where the table was designed; decides the database it is read from
    Join join = Join::Main;
    FieldRef key;     // Lookup, Many: this table's column ...
    FieldRef other;   // ... equal to this column of a table listed before it
    int sourceLine = 0;
    // True when the location lies in a folder named PROG (any case): the reports database.
    bool readsReportsDatabase() const;
};

struct Formula {
    QString name;
    TextTemplate value; // empty for a formula that only the run sets
    ExpressionPtr expression; // an expression formula ("name := ..."); value is then empty
    int sourceLine = 0;
};

struct PageSetup {
    int paperWidth = 12240; // portrait paper size, twips (US letter by default)
    int paperHeight = 15840;
    bool landscape = false;
    int marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
    int columns = 1;
    int columnGap = 0;
    int pageWidth() const { return landscape ? paperHeight : paperWidth; }
    int pageHeight() const { return landscape ? paperWidth : paperHeight; }
};

// A problem in a template file, with the line it was found on (0 when it concerns the whole file),
// the column when known (0 when not) and the file's name once the template was loaded from one:
// "KVRMeet.RPT: line 12, column 30: expected 'then' after the condition, found the end".
class TemplateError : public kvr::Error {
public:
    TemplateError(int line, const QString& message, int column = 0, const QString& file = QString());
    TemplateError inFile(const QString& file) const { return TemplateError(m_line, m_message, m_column, file); }

private:
    int m_line;
    int m_column;
    QString m_message;
};

// A report template: tables, page setup, formulas, sort fields, groups and bands.
// The file format is described in docs/report-templates.md.
class Template {
public:
    // Throws TemplateError.
    static Template parse(const QString& text);
    // Throws kvr::Error 53 when the file is missing, TemplateError when it cannot be read.
    static Template load(const QString& path);

    QString name;
    QString file; // the file's name when loaded from one
    PageSetup page;
    FontSpec font;
    QList<TableSpec> tables;
    QMap<QString, Formula> formulas; // by lower-case name
    QList<SortField> sort;
    QList<Group> groups; // index 0 = level 1
    QList<Band> bands;   // in file order

    int mainTable() const; // index of the table the rows come from; -1 when none
    int tableIndex(const QString& name) const; // -1 when not a table of the template
    const Formula* formula(const QString& name) const;
    QList<const Band*> bandsOf(Band::Kind kind, int level = 0) const;
    bool usesPlaceholder(Placeholder::Kind kind) const;

    // Checks that fields name the template's tables and formulas exist without cycles.
    // Throws TemplateError; used after parsing and after a run changes sorts or groups.
    void validate() const;
    void checkKey(const KeyRef& key, int line) const;
    // Calls f with every placeholder of the bands, items and formulas, and every field, formula and
    // built-in their expressions read, with the line they are on.
    void visitReferences(const std::function<void(const Placeholder&, int)>& f) const;
    // The line a column of a table is first used on; 0 when unused.
    int lineUsing(const FieldRef& field) const;
};

} // namespace kvr::report
