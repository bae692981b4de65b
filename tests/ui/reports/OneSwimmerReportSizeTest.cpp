/*
 * Opens the one-athlete report from the results list of a swimmer with a single swim and prints it
 * twice, comparing the window's size after each run with the size it had once opened. The swimmer,
 * meet, event and result are written first, since each later row uses the keys of the earlier ones
 * and the list has to have something to show.
 */
#include "support/WindowTest.h"

#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/results/frmResults.h"

#include <QPushButton>
#include <QToolButton>

using namespace kvr;

namespace {

class OneSwimmerReportSizeTest : public kvrtest::WindowTest {};

// The report window of the results list keeps its size through its reports.
TEST_F(OneSwimmerReportSizeTest, TheWindowKeepsItsSizeAfterItsReports) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    const qint32 meet = addMeet(QStringLiteral("Spring Open"));
    const qint32 event = addRow(QStringLiteral("MTEVENT"),
                                {{"Meet", meet}, {"MtEv", 1}, {"Distance", 100}, {"Stroke", 1}, {"I_R", "I"},
                                 {"Sex", "F"}, {"Lo_Hi", 1112}},
                                QStringLiteral("MtEvent"));
    addRow(QStringLiteral("RESULT"),
           {{"Athlete", ann}, {"Meet", meet}, {"MtEvent", event}, {"Score", 6123}, {"NT", 0}, {"Distance", 100},
            {"Stroke", 1}, {"Course", "Y"}, {"I_R", "I"}, {"F_P", "F"}, {"Rank", 1}},
           QStringLiteral("Result"));
    menu(QStringLiteral("mnuResults"));
    auto* list = openWindow<frmResults>();
    ASSERT_NE(list, nullptr);
    click(tool<QToolButton>(list, 3));
    auto* report = list->findChild<frmRptOneSwimmer*>();
    ASSERT_NE(report, nullptr);
    settle();
    // Taken only after settle(), so that the layout work of opening is not mistaken for a change
    // made by a report.
    const QSize first = report->size();
    // The second round catches a change that shows only once a report has already run.
    for (int i = 0; i < 2; ++i) {
        report->activateWindow();
        click(find<QPushButton>(report, QStringLiteral("SSCPrint(0)")));
        settle();
        EXPECT_EQ(report->size(), first) << "after report " << i + 1;
    }
    report->close();
    settle();
}

} // namespace
