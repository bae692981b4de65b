#include "core/meets/MeetsTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"
#include "core/schema/ReportTables.h"
#include "core/session/Options.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/meets/frmMeets.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/frmGoals.h"
#include "ui/results/frmRelayLegs.h"
#include "ui/results/frmResNa.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace kvr;
using meetstest::MeetsTest;
using kvrtest::script;

namespace {

using kvrtest::expectModal;

class ResultEntryWindowsTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        s().gDBOpen = true;
        meet = addMeet("Fall Open", QDate(2025, 10, 3), "Y", "AG");
        db().execute("UPDATE MEET SET AgeUp = ? WHERE Meet = ?", {QDate(2025, 10, 3), meet});
        ann = addSwimmer("Reed", "F", QDate(2013, 5, 1));
        bob = addSwimmer("Stone", "M", QDate(), 14);
        back100 = addEvent("MTEVENT", meet, 1, QVariant(), 100, 2, "I", "F", 1112);
        addEvent("MTEVENT", meet, 2, QVariant(), 50, 1, "I", "M", 1112);
        mixed = addEvent("MTEVENT", meet, 3, "A", 50, 1, "I", "X", 99);
        addEvent("MTEVENT", meet, 4, QVariant(), 200, 1, "R", "F", 1112);
        ASSERT_TRUE(ws.setCurrentSwimmer(ann));
        script().clear();
    }
    Workspace ws{s()};
    qint32 meet = 0, ann = 0, bob = 0, back100 = 0, mixed = 0;

    QString result(qint32 event, const QString& round, const QString& fields = "Score, NT, Course, Ex, Place") {
        db::RowSet r = db().openRowSet(QStringLiteral("SELECT %1 FROM RESULT WHERE MtEvent = ? AND F_P = ?").arg(fields),
                                       {event, round});
        if (r.recordCount() == 0) return QStringLiteral("none");
        r.moveFirst();
        QStringList values;
        for (int i = 0; i < r.fieldNames().size(); ++i) values << r.value(i).toString();
        return values.join(' ');
    }
};

TEST_F(ResultEntryWindowsTest, GridLayoutsFollowTheColumnTables) {
    frmResNa w(ws, meet);
    EXPECT_EQ(w.objectName(), "frmResNa");
    EXPECT_EQ(w.lblCaption->text(), "03-Oct-25  Fall Open");
    const QStringList athleteCaptions = {"Last Name", "First Name", "Mid", "Gen", "Age", ""};
    const QList<int> athleteWidths = {1544, 1200, 400, 400, 765, 45};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w.athletes()->headerData(c, Qt::Horizontal).toString(), athleteCaptions[c]);
        EXPECT_EQ(w.TDBGAthlete->columnWidth(c), twipsToPixels(athleteWidths[c], w.TDBGAthlete->logicalDpiX()));
    }
    const QStringList captions = {"Event\n#", "", "Age", "Gen", "Distance", "Stroke", "Final\nTime", "Fin\nDQ",
                                  "Final\nPlace", "Prelim\nTime", "Pre\nDQ", "Prelim\nPlace", "Semi\nTime", "Sem\nDQ",
                                  "Semi\nPlace", "Swim Off\nTime", "SO\nDQ", "Time Trial\nTime", "TT\nDQ", ""};
    const QList<int> widths = {480, 195, 610, 375, 705, 645, 1000, 330, 500, 1000, 330, 500, 1000, 400, 500, 1000, 330, 1000, 330, 45};
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(w.events()->headerData(c, Qt::Horizontal).toString(), captions[c]) << c;
        EXPECT_EQ(w.TDBGMtEvents->columnWidth(c), twipsToPixels(widths[c], w.TDBGMtEvents->logicalDpiX())) << c;
        const Qt::ItemFlags flags = w.events()->flags(w.events()->index(0, c));
        const bool editable = c >= 6 && c <= 18 && c != 7 && c != 10 && c != 13 && c != 16 && c != 18;
        EXPECT_EQ(bool(flags & Qt::ItemIsEditable), editable) << c;
    }
    // The swimmer grid: proper-cased names, the age on the age-up date, the stored age without a birth date.
    EXPECT_EQ(w.athletes()->index(0, 0).data().toString(), "Reed");
    EXPECT_EQ(w.athletes()->index(0, 4).data().toString(), "12");
    EXPECT_EQ(w.athletes()->index(1, 4).data().toString(), "14");
}

TEST_F(ResultEntryWindowsTest, SwimmersEventsAndTheCurrentSwimmersColour) {
    insert("ATHLETE", {{"Last", "Quinn"}, {"First", "Q"}, {"Sex", "F"}, {"Inactive", true}});
    frmResNa w(ws, meet);
    EXPECT_EQ(ws.currentMeet(), meet);
    ASSERT_EQ(w.athletes()->rows().size(), 2); // the inactive swimmer is left out
    EXPECT_EQ(w.selectedSwimmer(), ann);
    EXPECT_EQ(w.selectedAge(), 12);
    // The female swimmer: her events and the mixed one, never the relay.
    ASSERT_EQ(w.events()->rows().size(), 2);
    EXPECT_EQ(w.events()->rows()[0].MtEvent, back100);
    EXPECT_EQ(w.events()->rows()[1].MtEvent, mixed);
    EXPECT_EQ(w.events()->index(0, ResNaEventModel::Stroke).data().toString(), "Back");
    EXPECT_EQ(w.events()->index(0, ResNaEventModel::LoHi).data().toString(), basUtil::AgeGroupText(1112));
    EXPECT_EQ(w.currentEvent().Course, "Y");
    // Yellow names for the current swimmer only.
    EXPECT_EQ(w.athletes()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(w.athletes()->index(1, 0).data(Qt::BackgroundRole).isValid());
    // F5 on the last swimmer and F4 on the first stay.
    w.nextSwimmer();
    EXPECT_EQ(w.selectedSwimmer(), bob);
    ASSERT_EQ(w.events()->rows().size(), 2);
    EXPECT_EQ(w.events()->rows()[0].Sex, "M");
    w.nextSwimmer();
    EXPECT_EQ(w.selectedSwimmer(), bob);
    w.previousSwimmer();
    w.previousSwimmer();
    EXPECT_EQ(w.selectedSwimmer(), ann);
    EXPECT_EQ(ws.currentSwimmer(), ann); // the window never changes it
}

TEST_F(ResultEntryWindowsTest, ASingleSwimmerIsNotColoured) {
    db().execute("UPDATE ATHLETE SET Inactive = 1 WHERE Athlete = ?", {bob});
    frmResNa w(ws, meet);
    ASSERT_EQ(w.athletes()->rows().size(), 1);
    EXPECT_FALSE(w.athletes()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(ResultEntryWindowsTest, OnlyInactiveSwimmersLeaveTheListEmpty) {
    db().execute("UPDATE ATHLETE SET Inactive = 1");
    frmResNa w(ws, meet);
    EXPECT_TRUE(w.athletes()->rows().isEmpty());
    EXPECT_EQ(w.selectedSwimmer(), 0);
}

TEST_F(ResultEntryWindowsTest, TypedCellsAreCheckedWrittenAndShown) {
    // What each typed value means, typed through the cell's method; ResultsByNameTest types cells with keys.
    frmResNa w(ws, meet);
    ResNaEventModel* m = w.events();
    // A time through the grid's edit.
    ASSERT_TRUE(m->setData(m->index(0, ResNaEventModel::FinalTime), "1:05.32"));
    QApplication::processEvents();
    EXPECT_EQ(result(back100, "F"), "6532 0 Y  0");
    EXPECT_EQ(m->index(0, ResNaEventModel::FinalTime).data().toString(), "1:05.32Y");
    // Under 8.00 seconds: refused, the old value back.
    m->setData(m->index(0, ResNaEventModel::FinalTime), "7.99");
    QApplication::processEvents();
    EXPECT_EQ(script().messages().last(), "Invalid Time");
    EXPECT_EQ(result(back100, "F"), "6532 0 Y  0");
    EXPECT_EQ(m->index(0, ResNaEventModel::FinalTime).data().toString(), "1:05.32Y");
    // Emptying it is refused.
    w.typeCell(0, ResNaEventModel::FinalTime, "");
    EXPECT_EQ(script().messages().last(), "Please use the Results Browser to Delete a Meet Result.");
    EXPECT_EQ(result(back100, "F"), "6532 0 Y  0");
    // A status word, a course letter, an exhibition mark.
    w.typeCell(0, ResNaEventModel::PrelimTime, "dq");
    EXPECT_EQ(result(back100, "P"), "0 5 Y  0");
    EXPECT_EQ(m->index(0, ResNaEventModel::PrelimTime).data().toString(), "DQ");
    EXPECT_EQ(m->index(0, ResNaEventModel::PrelimDQ).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(m->index(0, ResNaEventModel::PrelimDQ).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 192, 192));
    w.typeCell(0, ResNaEventModel::SemiTime, "1:04.00L");
    EXPECT_EQ(result(back100, "I"), "6400 0 L  0");
    w.typeCell(0, ResNaEventModel::SwimOffTime, "x1:06.00");
    EXPECT_EQ(m->index(0, ResNaEventModel::SwimOffTime).data().toString(), "X1:06.00Y");
    EXPECT_EQ(m->index(0, ResNaEventModel::SwimOffTime).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 192, 192));
    // Places.
    script().clear();
    w.typeCell(0, ResNaEventModel::FinalPlace, "3rd");
    EXPECT_EQ(result(back100, "F", "Place"), "3");
    EXPECT_EQ(m->index(0, ResNaEventModel::FinalPlace).data().toString(), "3");
    w.typeCell(0, ResNaEventModel::FinalPlace, "abc");
    EXPECT_EQ(result(back100, "F", "Place"), "0");
    EXPECT_EQ(m->index(0, ResNaEventModel::FinalPlace).data().toString(), "");
    EXPECT_TRUE(script().messages().isEmpty());
    w.typeCell(1, ResNaEventModel::FinalPlace, "2");
    EXPECT_EQ(script().messages().last(), "You must enter a result before assigning a place.");
    EXPECT_EQ(result(mixed, "F"), "none");
    // DQ clicks toggle, in every round.
    w.clickDQ(0, ResNaEventModel::FinalDQ);
    EXPECT_EQ(result(back100, "F"), "6532 5 Y  0");
    EXPECT_EQ(m->index(0, ResNaEventModel::FinalTime).data().toString(), "1:05.32Y"); // the time stays
    w.clickDQ(0, ResNaEventModel::FinalDQ);
    EXPECT_EQ(result(back100, "F"), "6532 0 Y  0");
    w.clickDQ(1, ResNaEventModel::TrialDQ);
    EXPECT_EQ(result(mixed, "T"), "0 5 Y  0");
}

TEST_F(ResultEntryWindowsTest, SplitsRelayLegsAndPrint) {
    frmResNa w(ws, meet);
    script().clear();
    w.ShowSplits(ResNaEventModel::FinalPlace);
    EXPECT_EQ(script().messages().last(), "You must be in a Time column to show splits.");
    w.ShowSplits(ResNaEventModel::FinalDQ);
    EXPECT_EQ(script().messages().size(), 2);
    w.ShowSplits(ResNaEventModel::FinalTime); // no result: nothing
    EXPECT_EQ(script().messages().size(), 2);

    // The relay command tests the current swimmer's sex.
    ASSERT_TRUE(ws.setCurrentSwimmer(bob));
    w.RelayLegs();
    EXPECT_EQ(script().messages().last(), "No relay events have been setup for this meet yet.\r"
                                          "From the Meet Form select Events to add Relay Events");
    ASSERT_TRUE(ws.setCurrentSwimmer(ann));
    bool shown = false;
    expectModal([&](QWidget* d) {
        shown = d->objectName() == "frmRelayLegs";
        static_cast<QDialog*>(d)->reject();
    });
    w.RelayLegs();
    EXPECT_TRUE(shown);

    // Printing leaves the current meet as it was, whatever the report window chose.
    const qint32 other = addMeet("Other", QDate(2025, 11, 1));
    w.setReportWindow([&] { ws.setCurrentMeet(other); });
    w.Print();
    EXPECT_EQ(ws.currentMeet(), meet);
}

TEST_F(ResultEntryWindowsTest, RelayLegWindow) {
    const qint32 medley = addEvent("MTEVENT", meet, 5, QVariant(), 400, 5, "R", "X", 99);
    frmRelayLegs d(ws, meet, "Y");
    EXPECT_EQ(d.windowTitle(), "Relay Legs");
    ASSERT_EQ(d.cboRelay->count(), 2);
    EXPECT_EQ(d.cboRelay->itemText(0), "Female " + basUtil::AgeGroupText(1112) + " 200 Free Relay");
    // A free relay fixes the stroke.
    EXPECT_TRUE(d.SSOptStroke[1]->isChecked());
    EXPECT_FALSE(d.SSOptStroke[2]->isEnabled());
    EXPECT_EQ(d.RelayStroke, 1);
    // A medley relay leaves it to the user.
    d.cboRelay->setCurrentIndex(1);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(d.SSOptStroke[i]->isEnabled());
    EXPECT_EQ(d.RelayStroke, 0);
    // The checks in order.
    d.cmdOK();
    EXPECT_EQ(script().messages().last(), "Please select Leadoff or Non-Leadoff");
    d.SSOptLeadOff[1]->click();
    d.cmdOK();
    EXPECT_EQ(script().messages().last(), "Please select Final or Prelim");
    d.SSOptEvent[0]->click();
    d.cmdOK();
    EXPECT_EQ(script().messages().last(), "Please select a stroke");
    d.SSOptStroke[3]->click();
    d.TTime->setText("7.99");
    script().clear();
    d.cmdOK();
    EXPECT_EQ(script().messages(), (QStringList{"Invalid Time", "Please enter a valid time"}));
    d.TTime->setText("");
    script().clear();
    d.cmdOK();
    EXPECT_EQ(script().messages(), (QStringList{"Please enter a valid time"}));
    // Letters in the time box.
    d.TTime->setText("1:02.5a");
    EXPECT_FALSE(d.TTime_LostFocus());
    EXPECT_EQ(script().messages().last(), "Invalid characters in time.");
    d.TTime->setText(" 1:02.5 ");
    EXPECT_TRUE(d.TTime_LostFocus());
    EXPECT_EQ(d.TTime->text(), "01:02.50");
    d.cmdOK();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(result(medley, "F", "I_R, Stroke, Distance, Score, Course, Athlete"), QStringLiteral("N 3 100 6250 Y %1").arg(ann));
}

class GoalWindowTest : public ResultEntryWindowsTest {
protected:
    void SetUp() override {
        ResultEntryWindowsTest::SetUp();
        ASSERT_TRUE(AppPaths::installProgramFiles());
        ASSERT_TRUE(basSetup::CheckReportTables(s()));
    }
};

TEST_F(GoalWindowTest, GoalsPerCourseWithCommentsAndTheEmptyReport) {
    frmGoals w(ws);
    w.CurrCourse = "S";
    w.show();
    QApplication::processEvents(); // the first showing's activation
    EXPECT_EQ(w.windowTitle(), "Goals");
    ASSERT_NE(w.goalsMeet(), 0);
    EXPECT_EQ(w.goalsMeetName(), "Goals - Short Course Meter Pools");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 1);
    ASSERT_GT(w.model()->rows().size(), 0);
    EXPECT_EQ(w.model()->headerData(2, Qt::Horizontal).toString(), "Goal\nTime");
    for (const results::GoalRow& r : w.model()->rows()) EXPECT_EQ(r.event.Sex, "F");
    // A comment needs a goal.
    script().clear();
    w.TDBGMtEvents->setCurrentIndex(w.model()->index(0, 0));
    w.ShowGoalComments();
    EXPECT_EQ(script().messages().last(), "You must add a Goal Time before adding a comment.");
    // No goals to print.
    w.Print();
    EXPECT_EQ(script().messages().last(), "No Goals to report.");
    // A goal typed into the cell.
    ASSERT_TRUE(w.model()->setData(w.model()->index(0, GoalsModel::GoalTime), "30.50"));
    QApplication::processEvents();
    EXPECT_EQ(w.model()->index(0, GoalsModel::GoalTime).data().toString(), "30.50S");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RESULT WHERE I_R = 'G' AND Course = 'S' AND Meet = ?", {w.goalsMeet()}).toInt(), 1);
    // Another course makes its own goals meet when the window comes forward again.
    w.CurrCourse = "L";
    // As the Goals menu brings it forward (TheGoalsMenuOpensOneWindowThatTakesTheCourseChosen drives that).
    w.Form_Activate();
    EXPECT_EQ(w.goalsMeetName(), "Goals - Long Course Meter Pools");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 2);
    EXPECT_EQ(w.model()->index(0, GoalsModel::GoalTime).data().toString(), "");
    w.close();
}

// The demo family's goal report: the laid-out lines of the report engine and a PDF.
TEST_F(GoalWindowTest, TheGoalReportOfTheDemoDatabase) {
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(basUtil::BuildSampleDatabase(samplePath));
    s().gRsResult.reset();
    s().gDB->close();
    s().gDB = db::Database::open(samplePath);
    basUtil::GetOptions(s()); // as the database's opening does
    ASSERT_TRUE(ws.setCurrentSwimmer(1));
    // Owen's 100 free goal gets its splits and a comment.
    db().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (124, 2, 2410), (124, 4, 5049)");
    db().execute("UPDATE RESULT SET Split = 50 WHERE Result = 124");
    db().execute("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (1, 124, 'Under 24.5 at the turn')");
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path("goals.pdf");
    QStringList lines;
    basReport::setReportRunner([&](const basReport::ReportJob& job) {
        report::ReportResult layoutResult;
        const std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(kvr::session(), job, pdf), &layoutResult);
        EXPECT_TRUE(doc.has_value()) << layoutResult.message.toStdString() << layoutResult.detail.toStdString();
        if (doc) {
            // Each line: the non-empty texts of one height on the first page, left to right.
            QMap<int, QStringList> byY;
            for (const report::DisplayItem& d : doc->pages.at(0).items)
                if (d.kind == report::DisplayItem::Kind::Text && !d.text.trimmed().isEmpty())
                    byY[d.rect.y()] << d.text.trimmed();
            for (const QStringList& texts : byY) lines << texts.join(" | ");
        }
        return ui::ReportRunner::run(kvr::session(), job, pdf);
    });
    frmGoals w(ws);
    w.CurrCourse = "Y";
    w.show();
    QApplication::processEvents(); // the first showing's activation
    EXPECT_EQ(w.goalsMeetName(), "Goals - Yard Pools");
    w.Print();
    if (const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS"); !folder.isEmpty()) QFile::copy(pdf.pdfPath, folder + "/KVRGoals.pdf");
    basReport::setReportRunner({});
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(pdf.pdfPath));
    const QString title = "Goals for " + s().gAthleteName + " for Goals - Yard Pools";
    EXPECT_TRUE(lines.contains(title)) << lines.join("\n").toStdString();
    const QStringList expected = {"Distance | Stroke | Goal Time | Comment", "100 | Free | 50.49Y | Under 24.5 at the turn",
                                  "Splits: | 24.10 | 50.49", "200 | Breast | 2:14.99Y",
                                  "200 | IM | 1:59.99Y"};
    int at = -1;
    for (const QString& e : expected) {
        const int found = lines.indexOf(e);
        EXPECT_GT(found, at) << e.toStdString() << "\n" << lines.join("\n").toStdString();
        at = found;
    }
    w.close();
}

TEST_F(ResultEntryWindowsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    ASSERT_TRUE(AppPaths::installProgramFiles());
    ASSERT_TRUE(basSetup::CheckReportTables(s()));
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(basUtil::BuildSampleDatabase(samplePath));
    s().gRsResult.reset();
    s().gDB->close();
    s().gDB = db::Database::open(samplePath);
    basUtil::GetOptions(s()); // as the database's opening does
    ASSERT_TRUE(ws.setCurrentSwimmer(2));
    {
        frmResNa w(ws, 4); // the regional championships: prelims and finals
        w.resize(w.sizeHint().width(), 520);
        w.show();
        EXPECT_TRUE(w.grab().save(folder + "/frmResNa.png"));
        frmRelayLegs legs(ws, 4, "Y", &w);
        legs.show();
        EXPECT_TRUE(legs.grab().save(folder + "/frmRelayLegs.png"));
    }
    frmGoals goals(ws);
    goals.CurrCourse = "Y";
    goals.show();
    QApplication::processEvents();
    goals.resize(goals.sizeHint().width(), 460);
    EXPECT_TRUE(goals.grab().save(folder + "/frmGoals.png"));
}

TEST(ResultEntryWindowsHelp, EachWindowHasItsHelpPage) {
    for (const char* name : {"frmResNa", "frmRelayLegs", "frmGoals"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/program/help/%1.html").arg(QString::fromLatin1(name)))) << name;
}

} // namespace
