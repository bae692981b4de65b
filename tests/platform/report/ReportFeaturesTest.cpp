// Layouts of the engine's expression features, compared through the display list's text dump.

#include "ReportTestData.h"

#include "platform_gui/report/Layout.h"
#include "support/PageItems.h"
#include "platform_gui/report/ReportPainter.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;
using reporttest::addSwim;

namespace {

const QString kHead = QStringLiteral(R"TPL([report]
name = Features
paper = 4000 3000
margins = 0
font = Arial 8
[table RMEETI]
location = PROG/r.mdb
[table RPTWINRV]
location = PROG/r.mdb
join = one-row
)TPL");

// Takes a template body through the whole engine: parse, bind to the tables in memory, lay out.
// The print date and time are fixed so that the result does not depend on the clock; 14:05 is what
// a later test expects as "2:05 pm". The data is bound anew on each call, so one set of rows can
// serve several bodies.
Document layout(const QString& body, const std::shared_ptr<MemoryDataSource>& data) {
    const ReportData bound(Template::parse(kHead + body), reporttest::resolver(data));
    LayoutOptions options;
    options.printDate = QDate(2024, 2, 29);
    options.printTime = QTime(14, 5);
    return Layout::run(bound, options);
}

// Joins the texts of all pages in page order, for tests that care about what is printed and in
// which order but not about where.
QStringList allTexts(const Document& doc) {
    QStringList texts;
    for (int p = 0; p < doc.pageCount(); ++p)
        texts += kvrtest::pageTexts(doc, p);
    return texts;
}

} // namespace

// A collapsing line counts as empty when its fields are blank, even if words stand around them.
// Brown's "First: " therefore goes, his line's show-if is false as well, and his band shrinks from
// 600 to 400. It starts at 600 under Adams's full band, so his time moves up from 1000 to 800.
TEST(ReportFeatures, ItemsAndBandsShownByExpressionAndEmptyLinesCollapse) {
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000);
    addSwim(*data, QStringLiteral("Brown"), QString(), 2, 50, 3000);
    addSwim(*data, QStringLiteral("Clark"), QStringLiteral("Cy"), 3, 200, 99999);
    const QString body = QStringLiteral(R"TPL([sort]
+RMEETI.LAST
[detail]
height = 600
show-if = RMEETI.CONVT < 99999
collapse-lines = yes
text x=0 y=0 w=2000 h=200 field=RMEETI.LAST
text x=2000 y=0 w=2000 h=200 value="{= if RMEETI.INTSTROKE = 1 then 'Free' else 'Other'}"
text x=0 y=200 w=2000 h=200 value="First: {RMEETI.FIRST}"
line x1=2000 y1=200 x2=4000 y2=200 width=10 show-if="not empty(RMEETI.FIRST)"
text x=0 y=400 w=2000 h=200 field=RMEETI.CONVT format=time
text x=2000 y=400 w=2000 h=200 value="fast" show-if="RMEETI.CONVT < 5000"
)TPL");
    const QString collapsed = kvrtest::documentItems(layout(body, data));
    EXPECT_EQ(collapsed,
              QStringLiteral("page 1 of 1\n"
                             "  text 0,0 2000x200 left [Arial 8] \"Adams\"\n"
                             "  text 2000,0 2000x200 left [Arial 8] \"Free\"\n"
                             "  text 0,200 2000x200 left [Arial 8] \"First: Amy\"\n"
                             "  line 2000,200-4000,200 w10\n"
                             "  text 0,400 2000x200 left [Arial 8] \"1:00.00\"\n"
                             // Brown has no first name: the second line gives up its 200.
                             "  text 0,600 2000x200 left [Arial 8] \"Brown\"\n"
                             "  text 2000,600 2000x200 left [Arial 8] \"Other\"\n"
                             "  text 0,800 2000x200 left [Arial 8] \"30.00\"\n"
                             "  text 2000,800 2000x200 left [Arial 8] \"fast\"\n"))
        << collapsed.toStdString();
    // Clark's band is hidden by its expression; without collapsing, Brown's band keeps its room.
    QString fixed = body;
    // Taking the setting out leaves a blank line in the template and the default, which does not
    // collapse.
    fixed.replace(QStringLiteral("collapse-lines = yes"), QString());
    const QString dump = kvrtest::documentItems(layout(fixed, data));
    // A band of fixed height prints the words around a blank field: 600 for Adams's band plus
    // y=200 gives 800.
    EXPECT_TRUE(dump.contains(QStringLiteral("text 0,800 2000x200 left [Arial 8] \"First: \"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("text 0,1000 2000x200 left [Arial 8] \"30.00\"")));
    EXPECT_FALSE(dump.contains(QStringLiteral("Clark")));
}

// A collapsing band's height comes from whether each line prints: lines decided by their first or
// a later item, blank and blank-looking fields, a field with suppress-empty, a text of two fields
// and a text with words around a blank field.
TEST(ReportFeatures, CollapsedLinesFollowWhatEachLinePrints) {
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000);
    addSwim(*data, QStringLiteral("Brown"), QString(), 1, 100, 3000);
    addSwim(*data, QStringLiteral("Clark"), QStringLiteral("  "), 1, 100, 6000);
    addSwim(*data, QStringLiteral("Dunn"), QStringLiteral("Di"), 1, 100, 3000);
    // Each of the lower three lines tests another way to be blank. The second has a suppressed
    // field beside a text of two fields, the third is decided by its first item for slow swimmers
    // and by its second for the others, and the fourth has only "Time: " when the first name is
    // blank.
    const QString body = QStringLiteral(R"TPL([sort]
+RMEETI.LAST
[detail]
height = 800
collapse-lines = yes
text x=0 y=0 w=2000 h=200 field=RMEETI.LAST
text x=0 y=200 w=1000 h=200 field=RMEETI.FIRST suppress-empty=yes
text x=1000 y=200 w=1000 h=200 value="{RMEETI.FIRST}{RMEETI.FIRST}"
text x=0 y=400 w=1000 h=200 value="{= if RMEETI.CONVT > 5000 then 'slow' else ''}"
text x=1000 y=400 w=1000 h=200 field=RMEETI.FIRST
text x=0 y=600 w=2000 h=200 value="Time: {RMEETI.FIRST}"
)TPL");
    const Document doc = layout(body, data);
    ASSERT_EQ(doc.pageCount(), 1);
    // The loop below finds the last names by their place at the left edge and their length. All of
    // them have at least four letters, while the first names "Amy" and "Di" at the same x are
    // shorter; a new row has to keep to this or the map picks up more entries.
    QMap<QString, int> top; // each swimmer's first line
    for (const DisplayItem& d : doc.pages.at(0).items)
        if (d.rect.x() == 0 && !top.contains(d.text) && d.text.size() > 3 && !d.text.startsWith(QStringLiteral("Time")) &&
            d.text != QStringLiteral("slow"))
            top.insert(d.text, d.rect.y());
    // Adams prints all four lines; Brown only his name; Clark's blanks give up two lines; Dunn's
    // third line prints through its second item.
    EXPECT_EQ(top, (QMap<QString, int>{{QStringLiteral("Adams"), 0}, {QStringLiteral("Brown"), 800},
                                       {QStringLiteral("Clark"), 1000}, {QStringLiteral("Dunn"), 1400}}))
        << kvrtest::documentItems(doc).toStdString();
    // Adams and Clark have 6000, above the limit of 5000; the other two have 3000.
    EXPECT_EQ(kvrtest::pageTexts(doc, 0).count(QStringLiteral("slow")), 2);
    // Dunn's band starts at 1400 and his second line prints, so his third line is at 1400 + 400 =
    // 1800.
    EXPECT_TRUE(kvrtest::documentItems(doc).contains(QStringLiteral("text 1000,1800 1000x200 left [Arial 8] \"Di\"")))
        << kvrtest::documentItems(doc).toStdString();
}

// Adams's third swim is added after Brown's, so the group has to gather rows that do not follow
// each other. The same formula @swims gives 3 in the group's header, before the group's end is
// reached, and 4 in the report footer, because a total covers the rows of the band it is printed
// in.
TEST(ReportFeatures, GroupTotalsCoverTheGroupAndTheReportFooterAllRows) {
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000);
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 50, 2900);
    addSwim(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 1, 100, 6500);
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 2, 100, 7000);
    // val() matters for the longest distance, since as text "50" would come after "100". The 'if'
    // without an else gives Null for slower swims, which count() leaves out; 6500 is not below
    // 6500, so 6000 and 2900 remain.
    const QString body = QStringLiteral(R"TPL([formulas]
swims := count() & if count() = 1 then ' swim' else ' swims'
[group 1]
field = RMEETI.LAST
[group-header 1]
height = 200
text w=4000 value="{RMEETI.LAST}: {@swims}"
[group-footer 1]
height = 200
text w=4000 value="best {= min(RMEETI.CONVT)|time} worst {= max(RMEETI.CONVT)|time} sum {= sum(RMEETI.CONVT)|time} longest {= max(val(RMEETI.DISTANCE))}"
[report-footer]
height = 200
text w=4000 value="{@swims} in all, {= count(if RMEETI.CONVT < 6500 then 1)} under 1:05"
)TPL");
    // Adams's sum is 6000 + 2900 + 7000 = 15900 hundredths, or 159 seconds, printed as 2:39.00.
    EXPECT_EQ(allTexts(layout(body, data)),
              QStringList({"Adams: 3 swims", "best 29.00 worst 1:10.00 sum 2:39.00 longest 100", "Brown: 1 swim",
                           "best 1:05.00 worst 1:05.00 sum 1:05.00 longest 100", "4 swims in all, 2 under 1:05"}));
}

// PageNumber and PageCount both belong to the group here: Adams takes two pages and Brown's page
// is 1 of 1, not 3 of 3. The total in "page 1 of 2" depends on a page that comes later, so it
// cannot be settled while the first page is being filled.
TEST(ReportFeatures, PageNumbersRestartWithEachGroup) {
    auto data = reporttest::swims();
    for (int i = 0; i < 15; ++i)
        addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000 + i);
    for (int i = 0; i < 2; ++i)
        addSwim(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 1, 100, 6000 + i);
    const QString body = QStringLiteral(R"TPL([group 1]
field = RMEETI.LAST
restart-page-numbers = yes
[group-header 1]
height = 200
new-page-before = yes
text w=4000 field=RMEETI.LAST
[detail]
height = 200
text w=4000 field=RMEETI.CONVT format=time
[page-footer]
height = 200
text w=4000 value="{Title} {RMEETI.LAST} page {PageNumber} of {PageCount} at {PrintTime|date:h:mm ap}"
)TPL");
    const Document doc = layout(body, data);
    // The page is 3000 high and the footer takes 200, which leaves 2800. The first group's
    // new-page-before adds no blank page in front, or there would be four.
    ASSERT_EQ(doc.pageCount(), 3); // Amy: 16 bands of 200 on pages with room for 14
    EXPECT_EQ(kvrtest::pageTexts(doc, 0).last(), QStringLiteral("Features Adams page 1 of 2 at 2:05 pm"));
    EXPECT_EQ(kvrtest::pageTexts(doc, 1).last(), QStringLiteral("Features Adams page 2 of 2 at 2:05 pm"));
    EXPECT_EQ(kvrtest::pageTexts(doc, 2).last(), QStringLiteral("Features Brown page 1 of 1 at 2:05 pm"));
}

// An ordinary band that names a field of the listed table prints the first matching row, while the
// band with list = repeats for each match and can still read the detail row's fields.
TEST(ReportFeatures, ListingBandPrintsEveryJoinedRowUnderItsDetailRow) {
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000, QDate(2003, 4, 5), 11);
    addSwim(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 1, 100, 6100, QDate(2003, 4, 5), 12);
    // The rows of split 11 are not next to each other, so the join has to go by key and not by
    // neighbouring rows.
    data->addTable(QStringLiteral("RSPLITS"), {QStringLiteral("SPLITID"), QStringLiteral("DIST"), QStringLiteral("SPLIT")},
                   {{11, 50, 2950}, {12, 50, 3000}, {11, 100, 6000}});
    const QString body = QStringLiteral(R"TPL([table RSPLITS]
location = PROG/r.mdb
join = RSPLITS.SPLITID = RMEETI.SPLIT
rows = all
[sort]
+RMEETI.LAST
[detail]
height = 200
text w=4000 value="{RMEETI.FIRST} {RMEETI.CONVT|time} first split {RSPLITS.SPLIT|time}"
[detail]
list = RSPLITS
height = 150
text x=200 w=3800 h=150 value="{RSPLITS.DIST}: {RSPLITS.SPLIT|time} of {RMEETI.FIRST}"
[detail]
height = 100
line x1=0 y1=50 x2=4000 y2=50
)TPL");
    const Document doc = layout(body, data);
    EXPECT_EQ(kvrtest::pageTexts(doc, 0),
              QStringList({"Amy 1:00.00 first split 29.50", "50: 29.50 of Amy", "100: 1:00.00 of Amy",
                           "Bob 1:01.00 first split 30.00", "50: 30.00 of Bob"}));
    // The first band takes 200 and each listed row 150, so the second listed row of Adams starts
    // at 350.
    EXPECT_TRUE(kvrtest::pageItems(doc, 0).contains(
        QStringLiteral("text 200,350 3800x150 left [Arial 8] \"100: 1:00.00 of Amy\"")));
    // The last band follows both listed rows at 200 + 2 * 150 = 500, and its line lies 50 below
    // that. The template gives no width, so w15 is the default.
    EXPECT_TRUE(kvrtest::pageItems(doc, 0).contains(QStringLiteral("line 0,550-4000,550 w15")));
}

// The picture keeps its proportions: 200 by 100 grows five times to fill the width of 1000, is
// then 500 high, and sits in the middle of the 800 high box at y = 150.
TEST(ReportFeatures, PicturesScaleIntoTheirBoxAndMissingOnesPrintNothing) {
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(wide));
    auto data = reporttest::swims();
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000);
    addSwim(*data, QStringLiteral("Brown"), QStringLiteral("Bob"), 1, 100, 6100);
    // The expected page holds just these three rows, which cover a picture that exists, a path
    // without a file and an empty path.
    data->addTable(QStringLiteral("RMEETI"), {QStringLiteral("LAST"), QStringLiteral("MEET")},
                   {{QStringLiteral("Adams"), wide}, {QStringLiteral("Brown"), dir.filePath(QStringLiteral("none.png"))},
                    {QStringLiteral("Clark"), QString()}});
    const QString body = QStringLiteral(R"TPL([detail]
height = 1000
collapse-lines = yes
picture x=0 y=0 w=1000 h=800 field=RMEETI.MEET
text x=0 y=800 w=2000 h=200 field=RMEETI.LAST
)TPL");
    // Without a picture, its line collapses and the band falls from 1000 to 200. Brown's name is
    // thus printed at 1000 and Clark's at 1200.
    EXPECT_EQ(kvrtest::documentItems(layout(body, data)),
              QStringLiteral("page 1 of 1\n"
                             "  picture 0,150 1000x500 \"%1\"\n"
                             "  text 0,800 2000x200 left [Arial 8] \"Adams\"\n"
                             "  text 0,1000 2000x200 left [Arial 8] \"Brown\"\n"
                             "  text 0,1200 2000x200 left [Arial 8] \"Clark\"\n")
                  .arg(wide));
}

// The template itself parses, as only binding it to the table shows that the field is missing. The
// error therefore comes from ReportData, before any layout.
TEST(ReportFeatures, AFieldTheTableLacksIsNamedWithTheLineThatUsesIt) {
    auto data = reporttest::swims();
    const QString body = QStringLiteral("[detail]\nheight = 200\ntext w=100 value=\"{= upper(RMEETI.NOPE)}\"\n");
    try {
        const ReportData bound(Template::parse(kHead + body), reporttest::resolver(data));
        ADD_FAILURE();
    } catch (const kvr::Error& e) {
        EXPECT_EQ(e.number(), kvr::err::ItemNotFound);
        EXPECT_EQ(e.description(), QStringLiteral("Cannot find the field 'RMEETI.NOPE' (the template uses it on line 13)."));
    }
}

// The group's order goes before the sort: descending by kind puts Sprint ahead of Distance, and
// @distance orders the rows inside each group. The upper format changes the printed text only.
TEST(ReportFeatures, ExpressionFormulasSortAndGroupByTheirValue) {
    auto data = reporttest::swims();
    // Added out of order, so that the expected sequence can only come from sorting.
    for (int distance : {200, 50, 1650, 100})
        addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, distance, 6000 + distance);
    addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 2, 100, 7000);
    // DISTANCE is text: as a number 1650 sorts after 200, as text before it.
    const QString body = QStringLiteral(R"TPL([formulas]
distance := val(RMEETI.DISTANCE)
kind := if RMEETI.DISTANCE >= 400 then 'Distance' else 'Sprint'
[sort]
+@distance
[group 1]
field = @kind
order = descending
[group-header 1]
height = 200
text w=4000 field=@kind format=upper
[detail]
height = 200
text w=4000 value="{RMEETI.DISTANCE} {RMEETI.STROKE}"
)TPL");
    // The two swims of 100 tie on the sort key and stay in the order they were added, Free before
    // Back.
    EXPECT_EQ(allTexts(layout(body, data)),
              QStringList({"SPRINT", "50 Free", "100 Free", "100 Back", "200 Free", "DISTANCE", "1650 Free"}));
}

TEST(ReportFeatures, APicturePaintsIntoItsBox) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("red.png"));
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    Document doc;
    // Layout units are 1440 to the inch, so the page is one inch square and fills the image of 96
    // by 96 pixels at 96 dots per inch.
    doc.page.paperWidth = 1440;
    doc.page.paperHeight = 1440;
    DisplayItem d;
    d.kind = DisplayItem::Kind::Picture;
    d.rect = QRect(720, 720, 720, 720); // the lower right quarter of a one-inch page
    // A picture item carries the path of its file in the field that holds the words of a text
    // item.
    d.text = file;
    doc.pages.append(DisplayPage{{d}});
    QImage page(96, 96, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(96 / 0.0254));
    page.setDotsPerMeterY(int(96 / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    paintPage(painter, doc, 0);
    painter.end();
    // The box starts at 720 units, which is pixel 48. Pixel 72 is the middle of the box and pixel
    // 24 the middle of the opposite quarter, both well away from the edges and their rounding.
    EXPECT_EQ(page.pixelColor(72, 72), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(24, 24), QColor(Qt::white));
}

// The header and footer leave 2600 of 3000, room for 13 lines of 200, so 30 swims fill two pages
// and put 4 on the third.
TEST(ReportFeatures, PageHeadersAndBodiesPrintTheRightPageNumbers) {
    auto data = reporttest::swims();
    for (int i = 0; i < 30; ++i)
        addSwim(*data, QStringLiteral("Adams"), QStringLiteral("Amy"), 1, 100, 6000 + i);
    const QString pageBands = QStringLiteral(R"TPL([page-header]
height = 200
text w=4000 value="{PageNumber}/{PageCount}"
[detail]
height = 200
text w=2000 field=RMEETI.CONVT format=time
%DETAIL%
[page-footer]
height = 200
text w=4000 value="end of {PageNumber}"
)TPL");
    // Only the page bands number the pages; then also a detail line does.
    QString headerOnly = pageBands;
    headerOnly.replace(QStringLiteral("%DETAIL%"), QString());
    QString withBody = pageBands;
    // With this item a body line depends on its page as well, so the number has to be right for
    // each row and not just in the page bands.
    withBody.replace(QStringLiteral("%DETAIL%"), QStringLiteral("text x=2000 w=2000 value=\"on {PageNumber}\""));
    const Document a = layout(headerOnly, data);
    const Document b = layout(withBody, data);
    ASSERT_EQ(a.pageCount(), 3); // 13 lines a page
    ASSERT_EQ(b.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(kvrtest::pageTexts(a, p).first(), QStringLiteral("%1/3").arg(p + 1));
        EXPECT_EQ(kvrtest::pageTexts(a, p).last(), QStringLiteral("end of %1").arg(p + 1));
        EXPECT_EQ(kvrtest::pageTexts(b, p).first(), QStringLiteral("%1/3").arg(p + 1));
        // Index 0 is the page header and 1 the first swim's time, which leaves the number beside
        // it at 2.
        EXPECT_EQ(kvrtest::pageTexts(b, p).at(2), QStringLiteral("on %1").arg(p + 1));
        EXPECT_EQ(kvrtest::pageTexts(b, p).filter(QStringLiteral("on ")).size(), p < 2 ? 13 : 4);
    }
    // The times go up by one hundredth per swim, so a time tells which row it is: page two opens
    // with the swim numbered 13, counted from 0.
    EXPECT_EQ(kvrtest::pageTexts(a, 1).at(1), QStringLiteral("1:00.13"));
    // Page three opens with swim 26, right below the header. The template gives no h= for this
    // text, so its height of 192 comes from the layout and not from the band's 200.
    EXPECT_TRUE(kvrtest::pageItems(a, 2).contains(QStringLiteral("text 0,200 2000x192 left [Arial 8] \"1:00.26\"")));
}
