/*
 * Lays out small report templates over rows held in memory and checks which texts land on which
 * page, and where, in twips. A test fills a data source, takes a template from smallTemplate or
 * parses its own, and usually hands both to the layout helper, which applies the run's settings,
 * binds template to data and runs the layout. The finished document is read back as texts of a
 * page, as a dump of items with positions, or directly as display items. Band heights are round
 * numbers, so the expected page breaks can be worked out by hand from the template.
 */
#include "ReportTestData.h"

#include "platform_gui/report/Layout.h"
#include "support/PageItems.h"
#include "platform/report/RunSettings.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;
using reporttest::addSwim;

namespace {

// A small page: 4000 x 3000 twips without margins. The page header takes 400 and the footer 200,
// leaving 2400 for the body: twelve detail lines of 200.
const QString kSmall = QStringLiteral(R"TPL([report]
name = Small
paper = 4000 3000
margins = 0
font = Arial 8

[table RMEETI]
location = PROG/Reports/KVRReports.MDB
[table RPTWINRV]
location = PROG/Reports/KVRReports.MDB
join = one-row

[formulas]
name = "{RMEETI.LAST}, {RMEETI.FIRST}"

[sort]
+RMEETI.CONVT

%GROUP%

[page-header]
height = 400
text x=0 y=0 w=4000 h=400 field=RPTWINRV.Title

[detail]
height = 200
text x=0 y=0 w=4000 h=200 value="D {RMEETI.FIRST} {RMEETI.CONVT|time}"

[page-footer]
height = 200
text x=0 y=0 w=4000 h=200 value="Page {PageNumber} of {PageCount}"
)TPL");

// A group costs 500 twips on top of its details: 300 for the header and 200 for the footer. The
// marker stands inside the [group 1] section, so what replaces it is read as a setting of that
// group. The footer prints a field of a row, which lets tests see which row a footer reads.
const QString kGroup = QStringLiteral(R"TPL([group 1]
field = @name
%KEEP%

[group-header 1]
height = 300
text x=0 y=0 w=4000 h=300 value="H {@name}"

[group-footer 1]
height = 200
text x=0 y=0 w=4000 h=200 value="F {RMEETI.FIRST}"
)TPL");

// A tall page of one column for the texts of a table RMEETI.
const QString kMeetPage = QStringLiteral(R"TPL([report]
paper = 8000 30000
margins = 0
font = DejaVu Sans 10
[table RMEETI]
location = PROG/r.mdb
)TPL");

// Builds the template text from the inside out: the keep-together marker is filled in the group
// text first, then the group text takes the place of its own marker in the page. A marker that is
// not wanted is replaced by nothing, so the parser does not meet it. Without grouped, keepTogether
// has no effect.
Template smallTemplate(bool grouped, bool keepTogether = false) {
    QString group = grouped ? kGroup : QString();
    group.replace(QStringLiteral("%KEEP%"), keepTogether ? QStringLiteral("keep-together = yes") : QString());
    // QString::replace changes the string in place, so it works on a copy and leaves the shared
    // constant as it was.
    QString text = kSmall;
    return Template::parse(text.replace(QStringLiteral("%GROUP%"), group));
}

// Takes the template by value because the run's settings are written into it; a test can lay out
// the same template again without traces of an earlier run.
Document layout(Template tpl, const std::shared_ptr<MemoryDataSource>& data, const RunSettings& settings = {},
                const QMap<QString, QString>& formulas = {}) {
    // The settings must be in the template before it is bound to the data, since the binding is
    // given the template as it stands at that moment.
    applyRunSettings(tpl, settings);
    const ReportData bound(tpl, reporttest::resolver(data), formulas);
    LayoutOptions options;
    // A fixed date keeps printed dates the same on whatever day the tests run; the column test
    // expects it as "February 29, 2024".
    options.printDate = QDate(2024, 2, 29);
    return Layout::run(bound, options);
}

// Adds count swims of one swimmer with times 1:00.01, 1:00.02, ... in reverse order.
void addSwims(MemoryDataSource& data, const QString& last, const QString& first, int count) {
    // Counting down writes the slowest swim first, so a test that expects rising times passes only
    // if the layout really sorted the rows. Times are in hundredths of a second: 6000 + 1 prints
    // as 1:00.01.
    for (int i = count; i >= 1; --i)
        addSwim(data, last, first, 1, 100, 6000 + i);
}

} // namespace

TEST(ReportLayout, PageHeaderAndPageNumbersOnEveryPageWithRowsInSortOrder) {
    auto data = reporttest::swims();
    // Thirty lines at twelve a page fill two pages and leave six lines for the third.
    addSwims(*data, QStringLiteral("Smith"), QStringLiteral("Bob"), 30);
    const Document doc = layout(smallTemplate(false), data);
    ASSERT_EQ(doc.pageCount(), 3);
    QStringList details;
    for (int p = 0; p < 3; ++p) {
        const QStringList texts = kvrtest::pageTexts(doc, p);
        EXPECT_EQ(texts.first(), QStringLiteral("Swims by Swimmer"));
        EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of 3").arg(p + 1));
        // Drops the page header at the front and the footer at the end, so that the detail lines
        // of the pages join into one run that can be checked across the breaks.
        details += texts.mid(1, texts.size() - 2);
    }
    ASSERT_EQ(details.size(), 30);
    EXPECT_EQ(details.first(), QStringLiteral("D Bob 1:00.01"));
    EXPECT_EQ(details.at(11), QStringLiteral("D Bob 1:00.12"));
    EXPECT_EQ(details.last(), QStringLiteral("D Bob 1:00.30"));
    EXPECT_EQ(kvrtest::pageTexts(doc, 1).at(1), QStringLiteral("D Bob 1:00.13")); // twelve lines a page
}

TEST(ReportLayout, DisplayListDumpGivesPositionsInTwips) {
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Smith"), QStringLiteral("Bob"), 1, 100, 6234);
    // The body starts at 400, right under the page header. The footer stands at 3000 - 200 = 2800
    // although a single detail line leaves most of the body empty: it is tied to the foot of the
    // page, not to the last row.
    const QString expected = QStringLiteral(
        "page 1 of 1\n"
        "  text 0,0 4000x400 left [Arial 8] \"Swims by Swimmer\"\n"
        "  text 0,400 4000x200 left [Arial 8] \"D Bob 1:02.34\"\n"
        "  text 0,2800 4000x200 left [Arial 8] \"Page 1 of 1\"\n");
    EXPECT_EQ(kvrtest::documentItems(layout(smallTemplate(false), data)), expected);

    // With margins the printed positions are those of the paper, not of the band: the text at
    // 10,20 comes out at 110,220, so the left margin is 100 and the top one 200. The line's end
    // moves the same way, from 3800 to 3900.
    const Template lines = Template::parse(QStringLiteral(
        "[report]\npaper = 4000 3000\nmargins = 100 200 100 100\n[report-header]\nheight = 600\n"
        "text x=10 y=20 w=1000 h=300 align=center font=\"Helvetica 12 bold italic\" value=\"Say \\\"hi\\\"\"\n"
        "line x1=0 y1=500 x2=3800 y2=500 width=20\nbox x=0 y=0 w=3800 h=600 fill=#EEEEEE\n"));
    // The box gives no line width and is dumped with 15, and its fill comes back in lower case.
    // Items appear in the order in which the template lists them.
    EXPECT_EQ(kvrtest::documentItems(layout(lines, data)),
              QStringLiteral("page 1 of 1\n"
                             "  text 110,220 1000x300 center [Helvetica 12 bold italic] \"Say \\\"hi\\\"\"\n"
                             "  line 100,700-3900,700 w20\n"
                             "  box 100,200 3800x600 w15 fill #eeeeee\n"));
}

TEST(ReportLayout, GroupHeadersAndFootersAtEveryChangeOfGroup) {
    auto data = reporttest::swims();
    // The two swimmers' rows are mixed and out of time order, so both the grouping and the sort
    // inside a group have work to do.
    addSwim(*data, QStringLiteral("Smith"), QStringLiteral("Bob"), 1, 100, 6300);
    addSwim(*data, QStringLiteral("Jones"), QStringLiteral("Amy"), 1, 100, 6500);
    addSwim(*data, QStringLiteral("Smith"), QStringLiteral("Bob"), 1, 50, 2900);
    addSwim(*data, QStringLiteral("Jones"), QStringLiteral("Amy"), 2, 100, 7000);
    addSwim(*data, QStringLiteral("Smith"), QStringLiteral("Bob"), 1, 200, 14000);
    const Document doc = layout(smallTemplate(true), data);
    // Amy's group takes 300 + 2 x 200 + 200 = 900 and Bob's 300 + 3 x 200 + 200 = 1100. Together
    // they need 2000 of the 2400, so no page break disturbs the list below.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(kvrtest::pageTexts(doc, 0),
              QStringList({"Swims by Swimmer", "H Jones, Amy", "D Amy 1:05.00", "D Amy 1:10.00", "F Amy",
                           "H Smith, Bob", "D Bob 29.00", "D Bob 1:03.00", "D Bob 2:20.00", "F Bob", "Page 1 of 1"}));

    // The run groups on another key and order and sorts the other way.
    RunSettings s;
    // The final D turns the groups round, so Bob comes before Amy. Only the key changes: the
    // header goes on printing the name formula.
    s.groupConditions = {QStringLiteral("GROUP1;{RMEETI.FIRST};ANYCHANGE;D")};
    // The minus sign sorts downwards, which puts 2:20.00 first. The empty second entry must be
    // accepted and add no sort key.
    s.sortFields = {QStringLiteral("-{RMEETI.CONVT}"), QString()};
    const Document other = layout(smallTemplate(true), data, s);
    EXPECT_EQ(kvrtest::pageTexts(other, 0),
              QStringList({"Swims by Swimmer", "H Smith, Bob", "D Bob 2:20.00", "D Bob 1:03.00", "D Bob 29.00",
                           "F Bob", "H Jones, Amy", "D Amy 1:10.00", "D Amy 1:05.00", "F Amy", "Page 1 of 1"}));

    // A formula the run sets replaces the template's: every row in one group.
    const Document one = layout(smallTemplate(true), data, {}, {{QStringLiteral("NAME"), QStringLiteral("Everyone")}});
    EXPECT_EQ(kvrtest::pageTexts(one, 0).filter(QStringLiteral("H ")), QStringList({"H Everyone"}));
}

TEST(ReportLayout, GroupInOriginalOrderFollowsTheRowsAsWritten) {
    Template t = smallTemplate(true);
    // Changes the parsed template directly. The key becomes the flag that addSwim takes as its
    // last argument below.
    t.groups[0].key = parseKey(QStringLiteral("RMEETI.SPLIT"));
    t.groups[0].order = Group::Order::Original;
    // The template's sort goes too, so that nothing but the order of writing decides where a row
    // stands.
    t.sort.clear();
    auto data = reporttest::swims();
    // A flag that flips from one block of rows to the next, as a builder writes it.
    for (int i = 0; i < 5; ++i)
        addSwim(*data, QStringLiteral("N%1").arg(i), QString::number(i), 1, 100, 6000 + i, QDate(2003, 4, 5), i < 2 ? 1 : (i < 4 ? 0 : 1));
    const Document doc = layout(t, data);
    // Three groups need 3 x 300 + 5 x 200 + 3 x 200 = 2500 twips, 100 more than the body holds, so
    // the last footer falls on a second page and the texts are gathered over the pages.
    QStringList texts;
    for (int p = 0; p < doc.pageCount(); ++p)
        texts += kvrtest::pageTexts(doc, p);
    EXPECT_EQ(texts.filter(QStringLiteral("D ")).join(QLatin1Char(',')), QStringLiteral("D 0 1:00.00,D 1 1:00.01,D 2 1:00.02,D 3 1:00.03,D 4 1:00.04"));
    // The flags run 1, 1, 0, 0, 1. A new group starts at each change, so the last row does not
    // join the first two although its flag is the same. The footer reads the last row of its
    // group, hence 1, 3 and 4.
    EXPECT_EQ(texts.filter(QStringLiteral("F ")), QStringList({"F 1", "F 3", "F 4"}));
}

TEST(ReportLayout, GroupHeaderIsNotLeftAloneAtThePageBottom) {
    auto data = reporttest::swims();
    // Amy's group takes 300 + 8 x 200 + 200 = 2100 of the 2400: Bob's header would fit in the
    // 300 left, but not with his first swim.
    addSwims(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 8);
    // The header needs 300 and the first swim 200, so 500 must be free before the header may be
    // printed at the foot of a page.
    addSwims(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 2);
    const Document doc = layout(smallTemplate(true), data);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(kvrtest::pageTexts(doc, 0).filter(QStringLiteral("Brown")), QStringList());
    // The group starts afresh at the top of the second page, with its first row directly after the
    // header, so no row was lost or printed early at the break.
    EXPECT_EQ(kvrtest::pageTexts(doc, 1).mid(0, 3), QStringList({"Swims by Swimmer", "H Brown, Bob", "D Bob 1:00.01"}));
    EXPECT_TRUE(
        kvrtest::pageItems(doc, 1).contains(QStringLiteral("text 0,400 4000x300 left [Arial 8] \"H Brown, Bob\"")));
}

TEST(ReportLayout, GroupKeptTogetherMovesWholeToTheNextPage) {
    auto data = reporttest::swims();
    // Amy: 300 + 5 x 200 + 200 = 1500, leaving 900; Bob's group needs 1300.
    addSwims(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 5);
    addSwims(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 4);
    const Document loose = layout(smallTemplate(true, false), data);
    // The 900 left on the page are used up exactly by 300 + 3 x 200, which also shows that a band
    // ending right at the limit still fits.
    EXPECT_EQ(kvrtest::pageTexts(loose, 0).filter(QStringLiteral("Bob")).size(), 4); // header and three swims
    const Document kept = layout(smallTemplate(true, true), data);
    ASSERT_EQ(kept.pageCount(), 2);
    EXPECT_EQ(kvrtest::pageTexts(kept, 0).filter(QStringLiteral("Bob")), QStringList());
    // The six texts are the header, four swims and the footer.
    EXPECT_EQ(kvrtest::pageTexts(kept, 1).filter(QStringLiteral("Bob")).size(), 6);
    EXPECT_EQ(kvrtest::pageTexts(kept, 1).last(), QStringLiteral("Page 2 of 2"));
}

TEST(ReportLayout, NewPageBeforeEachGroupFromTheRunsSectionFormat) {
    auto data = reporttest::swims();
    addSwims(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 2);
    addSwims(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 2);
    addSwims(*data, QStringLiteral("Clark"), QStringLiteral("Cy"), 2);
    RunSettings s;
    // The entry names the first group's header and its T asks for a new page before it, though the
    // template itself sets no such thing.
    s.sectionFormats = {QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255")};
    const Document doc = layout(smallTemplate(true), data, s);
    // Three groups give three pages: the break before the first group must be dropped, because
    // nothing but the page header has been printed by then.
    ASSERT_EQ(doc.pageCount(), 3); // no empty first page
    const char* names[] = {"H Adams, Amy", "H Brown, Bob", "H Clark, Cy"};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(kvrtest::pageTexts(doc, p).at(1), QString::fromUtf8(names[p]));
        EXPECT_EQ(kvrtest::pageTexts(doc, p).filter(QStringLiteral("H ")).size(), 1);
        EXPECT_EQ(kvrtest::pageTexts(doc, p).last(), QStringLiteral("Page %1 of 3").arg(p + 1));
    }

    // Both levels with a new page: the outer header is not left alone on a page of its own.
    RunSettings two;
    // Adds a second group level that the template does not have. Each swimmer has a first name of
    // their own, so the outer and inner groups change at the same rows, and the two requested
    // breaks must come out as one.
    two.groupConditions = {QStringLiteral("GROUP2;{RMEETI.FIRST};ANYCHANGE;A")};
    two.sectionFormats = {QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255"),
                          QStringLiteral("GROUPHDR.1.0;X;T;X;X;T;X;X;X;255.255.255")};
    EXPECT_EQ(layout(smallTemplate(true), data, two).pageCount(), 3);
}

TEST(ReportLayout, JoinedRowsAndEmptyBandsAndTextsLeftOut) {
    // The items give no y and the report names no font; the positions and the Arial 10 checked
    // below come from the defaults.
    const Template t = Template::parse(QStringLiteral(R"TPL([report]
paper = 4000 3000
margins = 0
[table RMEETI]
location = PROG/r.mdb
[table RSPLITS]
location = PROG/r.mdb
join = RSPLITS.SPLITID = RMEETI.SPLIT
[detail]
height = 200
text x=0 w=2000 h=200 value="{RMEETI.FIRST}"
text x=2000 w=2000 h=200 value="({RMEETI.MEET})" suppress-empty=yes
[detail]
height = 200
suppress-empty = yes
text x=0 w=4000 h=200 value="Splits: {RSPLITS.F1|time} {RSPLITS.F2|time}"
)TPL"));
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("A"), QStringLiteral("one"), 1, 100, 6000, QDate(2003, 4, 5), 11);
    addSwim(*data, QStringLiteral("B"), QStringLiteral("two"), 1, 100, 6100, QDate(2003, 4, 5), 12);
    // The meet is empty here, so the second text disappears together with its literal brackets.
    // The row also matches no RSPLITS row, and it must still be printed: the join does not drop
    // rows without a partner.
    data->addRow(QStringLiteral("RMEETI"), {QStringLiteral("C"), QStringLiteral("three"), QStringLiteral("Free"),
                                            QStringLiteral("100"), 6200, QDate(2003, 4, 5), QString(), 0, 1, 100});
    // Row 11 has two times to print. Row 12 exists but holds a null and an empty string, and both
    // have to count as empty even though the band also contains the fixed word "Splits:".
    data->addTable(QStringLiteral("RSPLITS"), {QStringLiteral("SPLITID"), QStringLiteral("F1"), QStringLiteral("F2")},
                   {{11, 2950, 6000}, {12, QVariant(), QString()}});
    const Document doc = layout(t, data);
    EXPECT_EQ(kvrtest::pageTexts(doc, 0),
              QStringList({"one", "(Spring Open)", "Splits: 29.50 1:00.00", "two", "(Spring Open)", "three"}));
    // The splits band of "two" is left out without leaving a gap.
    EXPECT_TRUE(kvrtest::pageItems(doc, 0).contains(QStringLiteral("text 0,600 2000x200 left [Arial 10] \"three\"")));
}

TEST(ReportLayout, NoRowsStillPrintsThePageWithTheHeaderRecord) {
    auto data = reporttest::swims();
    // The group's header and footer stay away when there are no rows, even though the template is
    // grouped. The title comes from the one-row table, which does not depend on a swim being
    // there.
    const Document doc = layout(smallTemplate(true), data);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(kvrtest::pageTexts(doc, 0), QStringList({"Swims by Swimmer", "Page 1 of 1"}));
}

TEST(ReportLayout, ColumnsFillDownThenAcrossAndPrintDateIsTheRunsDate) {
    // Two columns with a gap of 200 are (4000 - 200) / 2 = 1900 wide, so the second starts at
    // 2100. The body is 1000 - 200 = 800 high and holds two details of 400 a column, four a page.
    const Template t = Template::parse(QStringLiteral(R"TPL([report]
paper = 4000 1000
margins = 0
columns = 2
column-gap = 200
[table RMEETI]
location = PROG/r.mdb
[detail]
height = 400
text x=0 w=1000 h=200 field=RMEETI.FIRST
[page-footer]
height = 200
text x=0 w=4000 h=200 value="{PrintDate|date:MMMM d, yyyy}"
)TPL"));
    auto data = reporttest::swims();
    for (int i = 1; i <= 5; ++i)
        addSwim(*data, QStringLiteral("L"), QString::number(i), 1, 100, 6000);
    const Document doc = layout(t, data);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString page1 = kvrtest::pageItems(doc, 0);
    EXPECT_TRUE(page1.contains(QStringLiteral("text 0,0 1000x200 left [Arial 10] \"1\"")));
    EXPECT_TRUE(page1.contains(QStringLiteral("text 0,400 1000x200 left [Arial 10] \"2\"")));
    EXPECT_TRUE(page1.contains(QStringLiteral("text 2100,0 1000x200 left [Arial 10] \"3\"")));
    EXPECT_TRUE(page1.contains(QStringLiteral("text 2100,400 1000x200 left [Arial 10] \"4\"")));
    // The fifth row opens the second page. The footer belongs to the page and not to a column, so
    // it is printed once, across the full width.
    EXPECT_EQ(kvrtest::pageTexts(doc, 1), QStringList({"5", "February 29, 2024"}));
}

TEST(ReportLayout, WrappedTextGrowsItsBand) {
    const Template t = Template::parse(QStringLiteral(R"TPL([report]
paper = 4000 30000
margins = 0
[table RMEETI]
location = PROG/r.mdb
[detail]
height = 240
text x=0 w=1500 h=240 field=RMEETI.MEET wrap=yes
)TPL"));
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("L"), QStringLiteral("F"), 1, 100, 6000);
    // The table set here takes the place of the RMEETI rows added before: only its three rows are
    // printed.
    data->addTable(QStringLiteral("RMEETI"), {QStringLiteral("MEET")},
                   {{QStringLiteral("Short")},
                    {QStringLiteral("A long meet name that does not fit on one line of an inch")},
                    {QStringLiteral("Next")}});
    const Document doc = layout(t, data);
    const DisplayList& items = doc.pages.at(0).items;
    ASSERT_EQ(items.size(), 3);
    // A text that fits on one line leaves the band at its template height; growth sets in only
    // where the lines need it.
    EXPECT_EQ(items.at(0).rect.height(), 240);
    EXPECT_GT(items.at(1).rect.height(), 400);
    // The next row starts exactly where the grown text ends, so the growth belongs to the band and
    // not just to the item drawn in it.
    EXPECT_EQ(items.at(2).rect.y(), items.at(1).rect.y() + items.at(1).rect.height());
}

// A word longer than its wrapping box (a comment typed without blanks) is broken onto the next lines:
// every character is printed, each line fits the box, and the words around it stay whole.
TEST(ReportLayout, AWordLongerThanItsWrappingBoxIsBrokenOntoTheNextLines) {
    const Template t = Template::parse(kMeetPage + QStringLiteral(R"TPL([detail]
height = 240
text x=0 w=3000 h=240 field=RMEETI.MEET wrap=yes
)TPL"));
    QString word;
    // Runs through the alphabet again and again up to 255 letters, with no blank at which the word
    // could be broken.
    for (int i = 0; i < 255; ++i)
        word += QChar(u'A' + i % 26);
    const QString comment = QStringLiteral("Notes: ") + word + QStringLiteral(" end");
    auto data = std::make_shared<MemoryDataSource>();
    data->addTable(QStringLiteral("RMEETI"), {QStringLiteral("MEET")}, {{comment}});
    const Document doc = layout(t, data);
    const QStringList texts = kvrtest::pageTexts(doc, 0);
    ASSERT_EQ(texts.size(), 1);
    const QString printed = texts.first();
    // Taking out the line breaks must give back the input character by character, which also
    // proves that the blanks at the line ends are kept.
    EXPECT_EQ(QString(printed).remove(QLatin1Char('\n')), comment);
    const QStringList lines = printed.split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 2);
    QImage twips(1, 1, QImage::Format_ARGB32);
    // An inch has 1440 twips and 0.0254 metres, which makes about 56693 dots a metre. At this
    // resolution one pixel of the image is one twip, so the font's widths can be compared with the
    // box width directly.
    twips.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
    twips.setDotsPerMeterY(twips.dotsPerMeterX());
    const QFontMetricsF metrics(toQFont(t.bands.last().items.first().font), &twips); // as the layout measures
    for (const QString& line : lines) {
        // Whole words but for the long one, each narrow enough for breaking at blanks to print it.
        for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A part is one of the two short words complete, or an unbroken stretch of the long
            // one; a fragment such as "Not" would match none of them.
            EXPECT_TRUE(part == QLatin1String("Notes:") || part == QLatin1String("end") || word.contains(part))
                << part.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(part), 3000) << part.toStdString();
        }
    }
    EXPECT_EQ(lines.first(), QStringLiteral("Notes: ")); // the long word starts a line of its own
    // The band grows to hold every line.
    const FontSpec& font = t.bands.last().items.first().font;
    EXPECT_GE(doc.pages.at(0).items.at(0).rect.height(), Layout::wrappedHeight(printed, font, 3000));
    EXPECT_GT(doc.pages.at(0).items.at(0).rect.height(), 240 * 2);
}

TEST(ReportLayout, MeasuringReportsCutWrappedAndTouchingTexts) {
    // The third box ends at 3000 + 600 = 3600, exactly where the fourth begins. A right-aligned
    // word in the one and a left-aligned word in the other therefore meet without a gap.
    const Template t = Template::parse(kMeetPage + QStringLiteral(R"TPL([detail]
height = 240
text x=0 w=1500 h=240 field=RMEETI.MEET
text x=1600 w=1200 h=240 field=RMEETI.LAST wrap=yes
text x=3000 w=600 h=240 field=RMEETI.FIRST align=right
text x=3600 w=600 h=240 field=RMEETI.STROKE
)TPL"));
    auto data = std::make_shared<MemoryDataSource>();
    // The first row must raise nothing: its meet fits once the trailing blanks are ignored, and
    // its empty third text has no word that could touch "Free". The second row brings one case of
    // each kind.
    data->addTable(QStringLiteral("RMEETI"),
                   {QStringLiteral("MEET"), QStringLiteral("LAST"), QStringLiteral("FIRST"), QStringLiteral("STROKE")},
                   {{QStringLiteral("Short    "), QStringLiteral("Lake"), QString(), QStringLiteral("Free")},
                    {QStringLiteral("A meet name too long for an inch"), QStringLiteral("Lake Lake Lake Lake"),
                     QStringLiteral("Rnd"), QStringLiteral("Std")}});
    LayoutOptions options;
    // Without measure the same data gives an empty list, so overflows are reported only on
    // request.
    EXPECT_TRUE(Layout::run(ReportData(t, reporttest::resolver(data), {}), options).overflows.isEmpty());
    options.measure = true;
    const QList<Overflow> found = Layout::run(ReportData(t, reporttest::resolver(data), {}), options).overflows;
    // Blanks after a short text are fine; the long name is cut, the wrapping name breaks and the
    // right-aligned word runs into the next.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0).kind, Overflow::Kind::Cut);
    EXPECT_EQ(found.at(0).text, QStringLiteral("A meet name too long for an inch"));
    EXPECT_GT(found.at(0).needed, found.at(0).width);
    EXPECT_EQ(found.at(1).kind, Overflow::Kind::Wrapped);
    EXPECT_EQ(found.at(2).kind, Overflow::Kind::Touching);
    // A touching pair is reported as one entry, with both texts joined by a bar.
    EXPECT_EQ(found.at(2).text, QStringLiteral("Rnd | Std"));
}

TEST(ReportLayout, NewPageBeforeAGroupStartsAPageNotAColumn) {
    const Template t = Template::parse(QStringLiteral(R"TPL([report]
paper = 4000 3000
margins = 0
columns = 2
[table RMEETI]
location = PROG/r.mdb
[group 1]
field = RMEETI.LAST
order = original
[group-header 1]
height = 200
new-page-before = yes
text x=0 w=1000 h=200 field=RMEETI.LAST
[detail]
height = 200
text x=0 w=1000 h=200 field=RMEETI.FIRST
)TPL"));
    // A group takes 600 of the 3000, so B would fit under A or in the second column. Only the
    // requested new page can give two pages here.
    auto data = reporttest::swims();
    addSwims(*data, QStringLiteral("A"), QStringLiteral("a"), 2);
    addSwims(*data, QStringLiteral("B"), QStringLiteral("b"), 2);
    const Document doc = layout(t, data);
    ASSERT_EQ(doc.pageCount(), 2);
    // The second column of the page stays empty when the break comes.
    EXPECT_EQ(kvrtest::pageTexts(doc, 0), QStringList({"A", "a", "a"}));
    EXPECT_EQ(kvrtest::pageTexts(doc, 1), QStringList({"B", "b", "b"}));
}

// A group's headers marked to repeat print again at the top of each page or column where the group
// goes on, reading the group's first row; "only" headers print there alone. A group that starts at
// the top, or of which only footers are left, repeats nothing. Laid out on demand, the pages are
// the same.
TEST(ReportLayout, RepeatingGroupHeadersHeadEveryPageTheirGroupGoesOnTo) {
    const QString text = QStringLiteral(R"TPL([report]
paper = 4000 3000
margins = 0
columns = %1
[table RMEETI]
location = PROG/r.mdb
[group 1]
field = RMEETI.LAST
order = original
[group 2]
field = RMEETI.FIRST
order = original
[page-header]
height = 200
text w=1000 h=200 value="P"
[group-header 1]
height = 200
repeat = yes
text w=1000 h=200 value="H1 {RMEETI.LAST} {RMEETI.FIRST}"
[group-header 1]
height = 200
repeat = only
text w=1000 h=200 value="C1 {RMEETI.LAST}"
[group-header 2]
height = 200
repeat = yes
text w=1000 h=200 value="H2 {RMEETI.FIRST}"
[detail]
height = 200
text w=1000 h=200 value="D {RMEETI.FIRST}"
[group-footer 1]
height = 200
text w=1000 h=200 value="F1"
)TPL");
    // The body holds fourteen bands a page (or a column).
    struct Case {
        const char* name;
        QList<QPair<const char*, int>> rows; // first names of swimmer A and their rows, in order
        QStringList next;                    // what the second page (or column) prints
    } cases[] = {
        {"both levels go on", {{"a", 13}}, {"H1 A a", "C1 A", "H2 a", "D a", "F1"}},
        {"only the footer is left", {{"a", 12}}, {"F1"}},
        {"the inner group starts there", {{"a", 11}, {"b", 1}}, {"H1 A a", "C1 A", "H2 b", "D b", "F1"}},
    };
    for (const Case& c : cases) {
        // With two columns the same break falls between columns instead of pages, and the second
        // column must begin just as the second page does.
        for (int columns : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (columns == 2 ? ", in columns" : ""));
            auto data = reporttest::swims();
            for (const auto& [first, count] : c.rows)
                addSwims(*data, QStringLiteral("A"), QString::fromUtf8(first), count);
            // The same bound data serves both ways of laying out, so a difference between the two
            // dumps can come only from the layout itself.
            auto bound =
                std::make_shared<const ReportData>(Template::parse(text.arg(columns)), reporttest::resolver(data));
            const Document doc = Layout::run(*bound);
            const Document onDemand = Layout::runOnDemand(bound);
            EXPECT_EQ(kvrtest::documentItems(onDemand), kvrtest::documentItems(doc));
            ASSERT_EQ(doc.pageCount(), columns == 2 ? 1 : 2);
            EXPECT_EQ(kvrtest::pageTexts(doc, 0).mid(0, 3), QStringList({"P", "H1 A a", "H2 a"}));
            // The second page's body, or the second column's, from its top.
            QStringList next;
            // The page header takes the first 200 twips, and the bands below it are 200 high and
            // follow without gaps.
            int top = 200;
            for (const DisplayItem& d : doc.pageItems(columns == 2 ? 0 : 1)) {
                // Without a gap the second of two columns starts at 4000 / 2 = 2000. The page
                // header is skipped by its text, since on a one-column page it shares the left
                // edge with the body.
                if (d.rect.x() != (columns == 2 ? 2000 : 0) || d.text == QLatin1String("P"))
                    continue;
                EXPECT_EQ(d.rect.y(), top) << d.text.toStdString();
                top += 200;
                next << d.text;
            }
            // In the third case H1 still prints "a" although the page begins with a row of "b": a
            // repeated header reads the first row of its group. H2 is no repeat there but the
            // normal start of the inner group.
            EXPECT_EQ(next, c.next);
        }
    }
}

// A wrapping text that grows pushes what lies below its box down with it, and the band grows by as
// much; what lies beside it stays.
TEST(ReportLayout, AGrowingTextPushesTheItemsBelowItDown) {
    const Template t = Template::parse(kMeetPage + QStringLiteral(R"TPL([detail]
height = 900
text x=0 y=0 w=1500 h=240 field=RMEETI.MEET wrap=yes
text x=1600 y=0 w=1000 h=240 value="beside"
text x=0 y=300 w=1500 h=240 value="below"
line x1=0 y1=600 x2=4000 y2=600
)TPL"));
    auto data = std::make_shared<MemoryDataSource>();
    data->addTable(QStringLiteral("RMEETI"), {QStringLiteral("MEET")},
                   {{QStringLiteral("Short")}, {QStringLiteral("A long meet name that takes three lines here")}});
    const Document doc = layout(t, data);
    // The growth is what the wrapped text needs beyond its box of 240. It is computed with the
    // layout's own function, so the positions below do not depend on the exact metrics of the
    // font.
    const int grown = Layout::wrappedHeight(QStringLiteral("A long meet name that takes three lines here"),
                                            t.bands.last().items.first().font, 1500) - 240;
    // Makes sure that the sample text takes well over one line; otherwise the shifts checked below
    // would prove little.
    ASSERT_GT(grown, 240);
    const QString dump = kvrtest::pageItems(doc, 0);
    // The short first row moves nothing: "below" and the line keep the positions of the template.
    EXPECT_TRUE(dump.contains(QStringLiteral("text 0,300 1500x240 left [DejaVu Sans 10] \"below\"")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("line 0,600-4000,600")));
    // The second band starts at 900. "beside" lies to the right of the growing box, so it stays at
    // the band's top.
    EXPECT_TRUE(dump.contains(QStringLiteral("text 1600,900 1000x240 left [DejaVu Sans 10] \"beside\"")));
    // That is 900 for the band plus 300 inside it, moved down by the growth; the line follows in
    // the same way from 900 + 600.
    EXPECT_TRUE(dump.contains(QStringLiteral("text 0,%1 1500x240 left [DejaVu Sans 10] \"below\"").arg(1200 + grown)));
    EXPECT_TRUE(dump.contains(QStringLiteral("line 0,%1-4000,%1").arg(1500 + grown)));
    EXPECT_EQ(doc.pageCount(), 1);
}
