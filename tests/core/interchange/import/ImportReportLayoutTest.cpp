#include "core/reports/ReportsTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/interchange/import/ImportReports.h"
#include "core/schema/ReportTables.h"
#include "platform/report/DatabaseDataSource.h"
#include "platform_gui/report/Layout.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>

using namespace kvr;

namespace {

// The import's file and exception reports laid out as they print (no window: the report alone).
using ImportReportLayoutTest = reportstest::ReportsTest;

// The file and exception reports as they print: each row's reason, names in capitals only when
// reports print in upper case, an ID of the field's full width clear of the Event column.
TEST_F(ImportReportLayoutTest, TheReportOfAFileSaysWhyAndKeepsItsColumnsApart) {
    import::ReportRow row;
    row.REASON = QStringLiteral("1");
    row.MEETNAME = QStringLiteral("CITY CHAMPIONSHIPS");
    row.LN = QStringLiteral("Smith");
    row.FN = QStringLiteral("John");
    row.ID_NO = QStringLiteral("12345678901234567");
    row.EVSEX = QStringLiteral("M");
    row.DIST = QStringLiteral("100");
    row.STROKE = QStringLiteral("Free");
    import::ReportRow listed = row;
    listed.REASON = QStringLiteral("Y");
    listed.FN = QStringLiteral("Jim");
    import::writeReportRows(*session().gReportsDB, {row, listed});
    import::ImportState s;
    s.gImportReportTitle = QStringLiteral("Export/Import File Report - Individual Results");

    auto laidOut = [&](bool upper) {
        session().gRptUcase = upper;
        EXPECT_TRUE(import::PrintExceptionReport(s, session(), reportRunner()));
        auto source = std::make_shared<report::DatabaseDataSource>(session().gReportsDB);
        const report::ReportData data(report::Template::load(import::importReportFile()),
                                      [source](const report::TableSpec&) { return source; });
        return report::Layout::run(data);
    };
    auto find = [](const report::Document& doc, const QString& text) {
        for (const report::DisplayItem& item : doc.pages.value(0).items)
            if (item.kind == report::DisplayItem::Kind::Text && item.text == text) return item;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return report::DisplayItem{};
    };

    const report::Document mixed = laidOut(false);
    EXPECT_EQ(find(mixed, QStringLiteral("Smith, John")).text, QStringLiteral("Smith, John"));
    // Each reason in the words of the shipped reasons file.
    const int reasonColumn = find(mixed, QStringLiteral("Reason")).rect.left();
    EXPECT_EQ(find(mixed, QStringLiteral("Result already in the database; not imported")).rect.left(), reasonColumn);
    EXPECT_EQ(find(mixed, QStringLiteral("Swim listed in the file")).rect.left(), reasonColumn);
    const report::DisplayItem id = find(mixed, QStringLiteral("12345678901234567"));
    const report::DisplayItem event = find(mixed, QStringLiteral("M 100 Free"));
    // Measured as the layout measures: on a device where a pixel is a twip.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
    const QFontMetricsF metrics(report::toQFont(id.font), &device);
    EXPECT_LE(metrics.horizontalAdvance(id.text), id.rect.width());
    EXPECT_LE(id.rect.right(), event.rect.left());

    const report::Document upper = laidOut(true);
    EXPECT_EQ(find(upper, QStringLiteral("SMITH, JOHN")).text, QStringLiteral("SMITH, JOHN"));
}

// The exception report prints each reason as the reasons file words it: a text edited there is
// the text the user reads once the reasons are loaded again.
TEST_F(ImportReportLayoutTest, TheReasonsAreTheWordsOfTheReasonsFile) {
    QFile rules(AppPaths::programFile(QStringLiteral("KVR-Eimprul.txt")));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rules.write("\"1\",\"Stored before, kept as it was\"\r\n\"Y\",\"In the file\"\r\n");
    rules.close();
    ASSERT_TRUE(basSetup::LoadImportRules(*session().gReportsDB));

    import::ReportRow row;
    row.REASON = QStringLiteral("1");
    row.MEETNAME = QStringLiteral("CITY CHAMPIONSHIPS");
    row.LN = QStringLiteral("Smith");
    row.FN = QStringLiteral("John");
    import::ReportRow athlete = row; // an athlete's own row carries no reason
    athlete.REASON.clear();
    athlete.FN = QStringLiteral("Jim");
    import::writeReportRows(*session().gReportsDB, {row, athlete});
    import::ImportState s;
    s.gImportReportTitle = QStringLiteral("Export/Import File Report - Individual Results");
    ASSERT_TRUE(import::PrintExceptionReport(s, session(), reportRunner()));
    auto source = std::make_shared<report::DatabaseDataSource>(session().gReportsDB);
    const report::ReportData data(report::Template::load(import::importReportFile()),
                                  [source](const report::TableSpec&) { return source; });
    const report::Document doc = report::Layout::run(data);
    // What the Reason column prints below its heading.
    const report::DisplayList items = doc.pages.value(0).items;
    int column = -1;
    for (const report::DisplayItem& item : items)
        if (item.kind == report::DisplayItem::Kind::Text && item.text == QLatin1String("Reason"))
            column = item.rect.left();
    QStringList reasons;
    for (const report::DisplayItem& item : items)
        if (item.kind == report::DisplayItem::Kind::Text && item.rect.left() == column && !item.text.isEmpty())
            reasons << item.text;
    EXPECT_EQ(reasons, QStringList({QStringLiteral("Reason"), QStringLiteral("Stored before, kept as it was")}));
}

} // namespace
