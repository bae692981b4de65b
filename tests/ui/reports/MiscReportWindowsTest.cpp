#include "core/reports/ReportsTestSupport.h"

#include "core/services/Workspace.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/reports/frmRptMeets.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

class MiscReportWindowsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        session().gDBOpen = true;
        m_output.destination = report::Destination::Pdf;
        m_output.pdfPath = path("report.pdf");
        basReport::setReportRunner([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(kvr::session(), job, m_output);
        });
    }
    report::Document layout() {
        report::ReportResult result;
        std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(kvr::session(), jobs.last(), m_output), &result);
        EXPECT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
        return doc ? *doc : report::Document();
    }
    qint32 addMeet(const QString& name, const QDate& start, const QString& type, const QString& remarks = QString()) {
        QVariantMap m{{"MName", name}, {"Start", start}, {"End", start}, {"Course", "Y"}, {"Type", type},
                      {"Location", "City Pool"}};
        if (!remarks.isEmpty()) m.insert("Remarks", remarks);
        return addRow(userDb(), "MEET", m, "Meet").toInt();
    }
    static void shot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
    }
    ui::ReportOutput m_output;
};

TEST_F(MiscReportWindowsTest, MeetListPrintsTheFilteredMeetsInOrder) {
    addMeet("Bravo Invitational", QDate(2024, 3, 2), "AG", "Bring a lunch");
    addMeet("Alpha Open", QDate(2024, 5, 4), "AG");
    addMeet("Charlie Champs", QDate(2023, 7, 9), "HS");
    frmRptMeets w(workspace());
    EXPECT_EQ(w.windowTitle(), "Meet Reports");
    EXPECT_TRUE(w.findChild<QRadioButton*>("optSort(1)")->isChecked());
    EXPECT_FALSE(w.findChild<DateBox*>("SSDateSince")->isEnabled());
    w.findChild<QCheckBox*>("chkSince")->setChecked(true);
    EXPECT_TRUE(w.findChild<DateBox*>("SSDateSince")->isEnabled());
    w.findChild<DateBox*>("SSDateSince")->setDate(QDate(2024, 1, 1));
    w.findChild<QRadioButton*>("optSort(0)")->click();
    w.findChild<QCheckBox*>("chkRemarks")->setChecked(true);
    w.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const report::Document doc = layout();
    const QStringList texts = doc.texts(0);
    const int alpha = int(texts.indexOf("Alpha Open"));
    const int bravo = int(texts.indexOf("Bravo Invitational"));
    EXPECT_GE(alpha, 0);
    EXPECT_GT(bravo, alpha);
    EXPECT_TRUE(texts.contains("Bring a lunch"));
    EXPECT_FALSE(texts.contains("Charlie Champs"));
    EXPECT_TRUE(texts.filter("Meets (by Name)  Since: ").size() == 1) << texts.join("|").toStdString();
    shot(w, "frmRptMeets");
    // Nothing since 2030: the message, and the window stays.
    w.findChild<DateBox*>("SSDateSince")->setDate(QDate(2030, 1, 1));
    w.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(script().messages(), QStringList{"No Meets for current selection criteria."});
    EXPECT_EQ(jobs.size(), 1);
}

TEST_F(MiscReportWindowsTest, OneSwimmerPrintsTheListedSwims) {
    const qint32 meet = addMeet("Spring Open", QDate(2024, 3, 2), "AG");
    const qint32 athlete =
        addRow(userDb(), "ATHLETE", {{"Last", "Smith"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete").toInt();
    ResultsListView list;
    for (int score : {5900, 6100})
        list.resultKeys << addRow(userDb(), "RESULT",
                                  {{"MEET", meet}, {"ATHLETE", athlete}, {"SCORE", score}, {"COURSE", "Y"},
                                   {"F_P", "F"}, {"STROKE", 1}, {"DISTANCE", 100}, {"I_R", "I"}, {"NT", 0}},
                                  "RESULT")
                               .toInt();
    list.showConversion = true;
    list.fastest = true;
    list.fastestCount = 1;
    frmRptOneSwimmer w(workspace(), list);
    EXPECT_EQ(w.windowTitle(), "Report for One Athlete");
    EXPECT_TRUE(w.fastestOffered());
    w.findChild<QCheckBox*>("chkFastest")->setChecked(true);
    w.findChild<QPushButton*>("SSCPrint(0)")->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const QStringList texts = layout().texts(0);
    EXPECT_TRUE(texts.contains("Top Times Report for Ann Smith"));
    EXPECT_TRUE(texts.contains("   59.00")) << texts.join("|").toStdString();
    EXPECT_FALSE(texts.contains(" 1:01.00"));
    EXPECT_TRUE(texts.contains("SPRING OPEN") || texts.contains("Spring Open"));
    shot(w, "frmRptOneSwimmer");
    // Opened from a results window, it closes with it.
    {
        auto* results = new QWidget;
        QPointer<frmRptOneSwimmer> child = frmRptOneSwimmer::showFor(workspace(), list, results);
        EXPECT_FALSE(child->isModal());
        delete results;
        EXPECT_TRUE(child.isNull());
    }
    // Not offered without conversion.
    list.showConversion = false;
    frmRptOneSwimmer plain(workspace(), list);
    EXPECT_FALSE(plain.fastestOffered());
}

} // namespace
