/*
 * Lays out one small report in six variants, once all together and once page by page on demand,
 * and checks that both give the same pages. Each case fills the placeholders of a template text,
 * which is parsed and bound to swims held in memory; Layout::run and Layout::runOnDemand then work
 * from the same bound data. The two documents are compared by page count, page by page and as a
 * whole.
 */
#include "ReportTestData.h"

#include "platform_gui/report/Layout.h"
#include "support/PageItems.h"

#include <gtest/gtest.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;
using reporttest::addSwim;

namespace {

// A small page: 4000 x 3000 twips without margins; %BODY% and %FOOTER% are filled per case.
const char* const kPage = R"TPL([report]
name = Small
paper = 4000 3000
margins = 0
font = Arial 8
%COLUMNS%
[table RMEETI]
location = PROG/Reports/KVRReports.MDB
[table RPTWINRV]
location = PROG/Reports/KVRReports.MDB
join = one-row
[formulas]
name = "{RMEETI.LAST}, {RMEETI.FIRST}"
[group 1]
field = @name
%GROUP%
[page-header]
height = 400
text x=0 y=0 w=4000 h=400 value="{RPTWINRV.Title} {RMEETI.FIRST}"
[group-header 1]
height = 300
%HEADER%
text x=0 y=0 w=4000 h=300 value="H {@name}"
[detail]
height = 200
collapse-lines = yes
text x=0 y=0 w=1800 h=200 value="%BODY%"
text x=2000 y=0 w=1800 h=200 field=RMEETI.CONVT format=time
[group-footer 1]
height = 200
line x1=0 y1=100 x2=4000 y2=100 width=10
[page-footer]
height = 200
text x=0 y=0 w=4000 h=200 value="%FOOTER% after {RMEETI.FIRST}"
)TPL";

// columns, group and header are whole template lines, and an empty one leaves a blank line; body
// and footer land inside a quoted value.
struct Case {
    const char* name;
    const char* columns;
    const char* group;
    const char* header;
    const char* body;
    const char* footer;
    bool onDemand; // false: a body text prints a page number, so every page is laid out at once
};

const Case kCases[] = {
    {"no page numbers", "", "", "", "D {RMEETI.FIRST}", "Printed {PrintDate|date:MMMM d, yyyy}", true},
    {"page of pages in the footer", "", "", "", "D {RMEETI.FIRST}", "Page {PageNumber} of {PageCount}", true},
    {"groups kept together, numbers restarting", "", "keep-together = yes\nrestart-page-numbers = yes", "",
     "D {RMEETI.FIRST}", "Page {PageNumber} of {PageCount}", true},
    {"new page per group", "", "", "new-page-before = yes", "D {RMEETI.FIRST}", "Page {PageNumber} of {PageCount}", true},
    {"two columns", "columns = 2\ncolumn-gap = 200", "", "", "D {RMEETI.FIRST}", "Page {PageNumber} of {PageCount}", true},
    {"page number in the body", "", "", "", "D {RMEETI.FIRST} on {PageNumber}", "Page {PageNumber} of {PageCount}", false},
};

std::shared_ptr<MemoryDataSource> swims() {
    auto data = reporttest::swims();
    // Adds 7, 11, 15, 19 and 23 swims, 75 in all, so the groups differ in length. The last
    // argument never repeats, because s stays below the step of 37.
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < 7 + 4 * s; ++i)
            addSwim(*data, QStringLiteral("Swimmer%1").arg(s), QStringLiteral("N%1").arg(i), 1 + i % 5, 100,
                    6000 + 37 * i + s);
    return data;
}

// A report laid out page by page as it is painted holds the same pages as one laid out at once,
// in whatever order its pages are asked for.
TEST(ReportOnDemand, PagesLaidOutWhenAskedForAreThoseLaidOutAtOnce) {
    const auto data = swims();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QString text = QString::fromUtf8(kPage);
        // Later replacements also scan the text put in by earlier ones, so a case must not contain
        // a later placeholder.
        text.replace(QStringLiteral("%COLUMNS%"), QString::fromUtf8(c.columns))
            .replace(QStringLiteral("%GROUP%"), QString::fromUtf8(c.group))
            .replace(QStringLiteral("%HEADER%"), QString::fromUtf8(c.header))
            .replace(QStringLiteral("%BODY%"), QString::fromUtf8(c.body))
            .replace(QStringLiteral("%FOOTER%"), QString::fromUtf8(c.footer));
        const auto bound = std::make_shared<const ReportData>(Template::parse(text), reporttest::resolver(data));
        LayoutOptions options;
        options.printDate = QDate(2024, 2, 29);
        options.printTime = QTime(9, 30);
        const Document atOnce = Layout::run(*bound, options);
        const Document onDemand = Layout::runOnDemand(bound, options);
        ASSERT_GT(atOnce.pageCount(), 3);
        ASSERT_EQ(onDemand.pageCount(), atOnce.pageCount());
        // A maker and an empty page list go together. The case with a page number in the body has
        // neither, even though it went through runOnDemand.
        EXPECT_EQ(onDemand.maker != nullptr, c.onDemand);
        EXPECT_EQ(onDemand.pages.isEmpty(), c.onDemand);
        // Going backwards asks for the last page before any other, so a page can't lean on earlier
        // ones having been asked for.
        for (int p = onDemand.pageCount() - 1; p >= 0; --p)
            EXPECT_EQ(kvrtest::pageItems(onDemand, p), kvrtest::pageItems(atOnce, p)) << "page " << p + 1;
        EXPECT_EQ(kvrtest::documentItems(onDemand), kvrtest::documentItems(atOnce));
    }
}

} // namespace
