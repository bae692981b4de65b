// The report templates the program ships, read as they are and laid out over made-up rows.

#include "ReportTestData.h"
#include "support/PageItems.h"

#include "platform_gui/report/Layout.h"
#include "platform_gui/report/ReportPainter.h"
#include "support/PdfText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;

namespace {

const QString kFolder = QStringLiteral(":/program/Reports/");

QStringList shippedTemplates() { return QDir(kFolder).entryList(QDir::Files); }

const QImage& twipDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        return image;
    }();
    return device;
}

bool isHeading(const Item& item) {
    for (const TextTemplate::Segment& s : item.text.segments())
        if (s.placeholder)
            return false;
    return !item.text.isEmpty();
}

QString headingText(const Item& item) {
    QString text;
    for (const TextTemplate::Segment& s : item.text.segments())
        text += s.literal;
    return text;
}

// Where a text of a band may print ink, in twips across: a heading where its words are, any other
// text anywhere in its box.
struct Extent {
    const Item* item;
    double left, right;
    double blank; // a blank of its font
    bool heading;
};

Extent extentOf(const Item& item) {
    const QFontMetricsF metrics(toQFont(item.font), &twipDevice());
    Extent e{&item, double(item.x), double(item.x + item.w), metrics.horizontalAdvance(QLatin1Char(' ')),
             isHeading(item)};
    if (!e.heading || item.wrap)
        return e;
    const double width = metrics.horizontalAdvance(headingText(item).trimmed());
    if (item.align & Qt::AlignRight)
        e.left = e.right - width;
    else if (item.align & Qt::AlignHCenter)
        e.left += (item.w - width) / 2;
    e.right = e.left + width;
    return e;
}

QString describe(const Item& item) {
    return QStringLiteral("line %1 (%2)")
        .arg(item.sourceLine)
        .arg(isHeading(item) ? headingText(item) : QStringLiteral("a field"));
}

// The columns a template reads, by upper-case table name.
QMap<QString, QStringList> columnsRead(const Template& t) {
    QMap<QString, QStringList> columns;
    auto read = [&](const Placeholder& p) {
        if (p.kind == Placeholder::Kind::Field && !columns.value(p.field.table.toUpper()).contains(p.field.field))
            columns[p.field.table.toUpper()] << p.field.field;
    };
    t.visitReferences([&](const Placeholder& p, int) { read(p); });
    for (const Group& g : t.groups)
        if (g.key)
            read(*g.key);
    for (const SortField& f : t.sort)
        read(f.key);
    for (const TableSpec& table : t.tables)
        if (table.join == TableSpec::Join::Lookup || table.join == TableSpec::Join::Many)
            for (const FieldRef& field : {table.key, table.other})
                read(Placeholder{Placeholder::Kind::Field, field, {}, {}, {}});
    return columns;
}

// Every table a template reads, with the columns it uses, and the given rows (by upper-case table
// name; values by "TABLE.FIELD" in capitals): what a row does not give stays empty.
std::shared_ptr<MemoryDataSource> tablesFor(const Template& t,
                                            const QMap<QString, QList<QMap<QString, QVariant>>>& rows) {
    const QMap<QString, QStringList> columns = columnsRead(t);
    auto data = std::make_shared<MemoryDataSource>();
    for (const TableSpec& table : t.tables) {
        const QString name = table.name.toUpper();
        QList<QVariantList> values;
        for (const QMap<QString, QVariant>& given : rows.value(name)) {
            QVariantList row;
            for (const QString& column : columns.value(name))
                row << given.value(name + QLatin1Char('.') + column.toUpper());
            values << row;
        }
        data->addTable(table.name, columns.value(name), values);
    }
    return data;
}

} // namespace

// In every shipped template no two texts of a band that print on one line share room: their boxes
// do not overlap, a heading fits its box, and a heading's words stand at least two blanks from the
// next text's room, so that two headings never read as one ("Start Heart Rate") and no value runs
// into its label. Texts that both print only on a condition may take turns in one place.
TEST(ShippedTemplates, TextsOfABandNeitherOverlapNorCrowdTheirHeadings) {
    QStringList problems;
    for (const QString& file : shippedTemplates()) {
        const Template t = Template::load(kFolder + file);
        for (const Band& band : t.bands) {
            QList<Extent> texts;
            for (const Item& item : band.items)
                if (item.kind == Item::Kind::Text)
                    texts.append(extentOf(item));
            for (const Extent& e : texts)
                if (e.heading && e.right - e.left > e.item->w + 0.5)
                    problems << QStringLiteral("%1 %2: wider than its box").arg(file, describe(*e.item));
            for (qsizetype i = 0; i < texts.size(); ++i)
                for (qsizetype j = i + 1; j < texts.size(); ++j) {
                    const Extent* a = &texts.at(i);
                    const Extent* b = &texts.at(j);
                    const Item& ia = *a->item;
                    const Item& ib = *b->item;
                    if (std::min(ia.y + ia.h, ib.y + ib.h) <= std::max(ia.y, ib.y) || (ia.showIf && ib.showIf))
                        continue; // not on one line, or taking turns
                    if (a->left > b->left)
                        std::swap(a, b);
                    const bool boxesOverlap = ia.x < ib.x + ib.w && ib.x < ia.x + ia.w;
                    if (boxesOverlap && !(a->heading && b->heading))
                        problems << QStringLiteral("%1 %2 and %3: their boxes overlap")
                                        .arg(file, describe(ia), describe(ib));
                    else if ((a->heading || b->heading)
                             && b->left - a->right < 2 * (a->heading ? a->blank : b->blank) - 0.5)
                        problems << QStringLiteral("%1 %2 and %3: %4 twips apart")
                                        .arg(file, describe(*a->item), describe(*b->item))
                                        .arg(b->left - a->right, 0, 'f', 0);
                }
        }
    }
    EXPECT_GE(shippedTemplates().size(), 20);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// Every shipped template prints the header record's lines and the free-text comments whole at the
// longest their fields take, in wide capitals: they wrap (and push what lies below them down)
// instead of being cut at their box.
TEST(ShippedTemplates, HeaderLinesAndCommentsPrintWholeAtTheirLongest) {
    // The header record's texts and the comment fields, with the lengths of their fields.
    const QMap<QString, int> longest{
        {QStringLiteral("RPTWINRV.LICENSE"), 60},  {QStringLiteral("RPTWINRV.HEADER1"), 78},
        {QStringLiteral("RPTWINRV.HEADER2"), 78},  {QStringLiteral("RPTWINRV.DATELINE"), 78},
        {QStringLiteral("RPTWINRV.TITLE"), 88},    {QStringLiteral("RPTWINRV.TEAMLINE"), 78},
        {QStringLiteral("RPTWINRV.MEETLINE"), 78}, {QStringLiteral("RPTWINRV.MISCLINE"), 78},
        {QStringLiteral("CALENDAR.COMMENT"), 80},  {QStringLiteral("HEALTH.COMMENT"), 80},
        {QStringLiteral("RMEETI.COMMENT"), 50},    {QStringLiteral("RTT4ONE.COMMENT"), 50},
    };
    auto wide = [](const QString& name, int length) {
        QString text = name.section(QLatin1Char('.'), 1) + QLatin1Char(' ');
        while (text.size() < length)
            text += text.size() % 8 == 7 ? QLatin1Char(' ') : (text.size() % 2 ? QLatin1Char('W') : QLatin1Char('M'));
        return text.left(length);
    };
    QStringList problems;
    int printed = 0;
    for (const QString& file : shippedTemplates()) {
        const Template t = Template::load(kFolder + file);
        // The main table and the header record one row: the long texts in their fields.
        QMap<QString, QVariant> row;
        for (auto it = longest.cbegin(); it != longest.cend(); ++it)
            row[it.key()] = wide(it.key(), it.value());
        QMap<QString, QList<QMap<QString, QVariant>>> rows;
        for (const TableSpec& table : t.tables)
            if (table.join == TableSpec::Join::Main || table.join == TableSpec::Join::OneRow)
                rows[table.name.toUpper()] = {row};
        const QMap<QString, QStringList> columns = columnsRead(t);
        QStringList values; // those the template reads
        for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
            const QString table = it.key().section(QLatin1Char('.'), 0, 0);
            if (columns.value(table).contains(it.key().section(QLatin1Char('.'), 1), Qt::CaseInsensitive))
                values << row.value(it.key()).toString();
        }
        const std::shared_ptr<MemoryDataSource> data = tablesFor(t, rows);
        ReportData bound(t, reporttest::resolver(data));
        LayoutOptions options;
        options.measure = true;
        const Document doc = Layout::run(bound, options);
        for (const Overflow& o : doc.overflows)
            if (o.kind == Overflow::Kind::Cut)
                problems << QStringLiteral("%1: cut \"%2\" (%3 of %4 twips)")
                                .arg(file, o.text)
                                .arg(o.needed)
                                .arg(o.width);
        QString all;
        for (int p = 0; p < doc.pageCount(); ++p)
            all += kvrtest::pageTexts(doc, p).join(QLatin1Char('|'));
        all.remove(QLatin1Char('\n'));
        for (const QString& value : values) {
            ++printed;
            if (!all.contains(value))
                problems << QStringLiteral("%1: \"%2\" is not printed").arg(file, value);
        }
    }
    EXPECT_GT(printed, 60);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// A group heading that prints a text prints it again where its group goes on over a page, in every
// shipped template.
TEST(ShippedTemplates, EveryGroupHeadingRepeatsWhereItsGroupGoesOn) {
    QStringList missing;
    for (const QString& file : shippedTemplates()) {
        const Template t = Template::load(kFolder + file);
        for (int level = 1; level <= t.groups.size(); ++level) {
            bool texts = false, repeats = false;
            for (const Band* band : t.bandsOf(Band::Kind::GroupHeader, level)) {
                repeats = repeats || band->repeat != Band::Repeat::No;
                for (const Item& item : band->items)
                    texts = texts || item.kind == Item::Kind::Text;
            }
            if (texts && !repeats)
                missing << QStringLiteral("%1 group %2").arg(file).arg(level);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// An event's top times and a swimmer's statistics table that go on over a page break: the next page
// starts with the event's name, or with the swimmer's name and the table's column titles and rule,
// marked as continued.
TEST(ShippedTemplates, TopTimesAndStatisticsHeadTheNextPageWithTheGroupGoingOn) {
    using Row = QMap<QString, QVariant>;
    struct Case {
        const char* file;
        QList<Row> rows;
        QStringList first; // what the group's first page prints above its rows
        QStringList next;  // what the next page prints above them
        QString line;      // a row's text
    };
    QList<Row> swims;
    for (int i = 0; i < 80; ++i)
        swims << Row{{"RMEETI.INTSTROKE", 1}, {"RMEETI.INTDIST", 100}, {"RMEETI.DISTANCE", "100"},
                     {"RMEETI.STROKE", "Free"}, {"RMEETI.SCORE", "1:00.00"}, {"RMEETI.MEET", "Spring Open"}};
    const QString heading = QStringLiteral("       Date  Total Yds    Free  %"); // cells of 11 characters
    const QString rule = QStringLiteral("----------- ---------- ----------");
    QList<Row> stats;
    auto line = [&](const QString& text, const char* type) {
        stats << Row{{"DKSTATS.TEXT_LINE", text}, {"DKSTATS.ITEM_TYPE", type}, {"DKSTATS.GROUP_NAME", "Pat Lake"}};
    };
    line(heading, "B");
    line(rule, "B");
    for (int i = 0; i < 80; ++i)
        line(QStringLiteral("   01/01/26     12,000      8,000 67"), "N");
    line(rule, "B");
    line(QStringLiteral("      Total    960,000    640,000 67"), "B");
    const Case cases[] = {
        {"KVRTTName.rpt", swims, {"100 Free"}, {"100 Free (continued)"}, "1:00.00"},
        {"KVRTTName1Meet.rpt", swims, {"100 Free"}, {"100 Free (continued)"}, "1:00.00"},
        {"KVRdkstats.rpt", stats, {"Pat Lake", heading, rule}, {"Pat Lake (continued)", heading, rule},
         "   01/01/26     12,000      8,000 67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Template t = Template::load(kFolder + QString::fromUtf8(c.file));
        const QString main = t.tables.at(t.mainTable()).name.toUpper();
        const Row title{{"RPTWINRV.TITLE", "Report"}};
        const ReportData data(t, reporttest::resolver(tablesFor(t, {{main, c.rows}, {"RPTWINRV", {title}}})));
        const Document doc = Layout::run(data);
        ASSERT_GE(doc.pageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            // The texts above the page's first row, without the page header's.
            QStringList texts = kvrtest::pageTexts(doc, page);
            texts = texts.mid(0, texts.indexOf(c.line));
            const QStringList& expected = page == 0 ? c.first : c.next;
            EXPECT_EQ(texts.mid(texts.size() - expected.size()), expected) << "page " << page + 1;
        }
    }
}

// The health and calendar prints written to PDF hold what they lay out: the health headings apart
// ("Heart Rate" not covered by "Start"), a title with both its dates whole, and a long comment of wide
// capitals wrapped with none of its words lost.
TEST(ShippedTemplates, HealthAndCalendarPdfsHoldTheirHeadingsTitlesAndCommentsWhole) {
    const QString title = QStringLiteral("Health (by Dates Descending)  Since: Oct 12, 2026  Until: Dec 17, 2026");
    QStringList words;
    for (int i = 0; words.join(QLatin1Char(' ')).size() < 70; ++i)
        words << QStringLiteral("WMW%1").arg(QChar(u'A' + i));
    const QString comment = words.join(QLatin1Char(' '));
    struct Case {
        const char* file;
        QStringList texts; // each must show whole
    };
    const Case cases[] = {{"KVRHealth.RPT", {QStringLiteral("Heart Rate"), QStringLiteral("Start"), title}},
                          {"KVRCalendar.RPT", {}}};
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Template t = Template::load(kFolder + QLatin1String(c.file));
        QMap<QString, QVariant> row{{QStringLiteral("RPTWINRV.TITLE"), title},
                                    {QStringLiteral("CALENDAR.COMMENT"), comment},
                                    {QStringLiteral("HEALTH.COMMENT"), comment}};
        QMap<QString, QList<QMap<QString, QVariant>>> rows;
        for (const TableSpec& table : t.tables)
            if (table.join == TableSpec::Join::Main || table.join == TableSpec::Join::OneRow)
                rows[table.name.toUpper()] = {row};
        ReportData bound(t, reporttest::resolver(tablesFor(t, rows)));
        LayoutOptions options;
        options.measure = true;
        const Document doc = Layout::run(bound, options);
        const QString pdf = folder.filePath(QString::fromLatin1(c.file) + QStringLiteral(".pdf"));
        ASSERT_TRUE(writePdf(doc, pdf));
        const QString text = kvrtest::pdfText(pdf);
        const QString flat = text.simplified();
        for (const QString& whole : c.texts)
            EXPECT_TRUE(flat.contains(whole.simplified())) << whole.toStdString() << "\n" << text.toStdString();
        for (const QString& word : words)
            EXPECT_TRUE(flat.contains(word)) << word.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Start Heart Rate"))) << text.toStdString();
    }
}
