#include "ui/meets/MeetWindowTest.h"
#include "ResultsByNameStep.h"

#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"
#include "platform/db/RowSet.h"
#include "core/schema/ReportTables.h"
#include "core/session/Options.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "support/ScriptedPrompt.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/meets/frmMeets.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/frmGoals.h"
#include "ui/results/frmRelayLegs.h"
#include "ui/results/frmResNa.h"
#include "support/WindowTest.h"
#include "support/HelpWindow.h"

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
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

using kvrtest::helpPage;
using kvrtest::shownHelp;

using kvrtest::expectModal;

// The fields of the event's result in that round, joined by spaces ("none" without one).
QString storedResult(db::Database& db, qint32 event, const QString& round, const QString& fields) {
    db::RowSet r = db.openRowSet(QStringLiteral("SELECT %1 FROM RESULT WHERE MtEvent = ? AND F_P = ?").arg(fields),
                                 {event, round});
    if (r.recordCount() == 0) return QStringLiteral("none");
    r.moveFirst();
    QStringList values;
    for (int i = 0; i < r.fieldNames().size(); ++i) values << r.value(i).toString();
    return values.join(' ');
}

// Results by Name opened from the Meet Browser's Results command on a family with two swimmers, and
// the meet's events; what the window shows is read from its grids.
class ResultEntryDrivenTest : public resultstest::ResultsByNameSteps<meetstest::MeetWindowTest> {
protected:
    void SetUp() override {
        MeetWindowTest::SetUp();
        ann = workspace().currentSwimmer();
        db().execute("UPDATE ATHLETE SET Birth = ? WHERE Athlete = ?", {QDate(2013, 5, 1), ann});
        bob = addRow("ATHLETE", {{"Last", "Stone"}, {"First", "Bob"}, {"Sex", "M"}, {"Age", 14}}, "Athlete");
        meet = storeMeet("Fall Open", QDate(2025, 10, 3));
        db().execute("UPDATE MEET SET AgeUp = ?, Type = 'AG' WHERE Meet = ?", {QDate(2025, 10, 3), meet});
        back100 = addEvent("MTEVENT", meet, 1, QVariant(), 100, 2, "I", "F", 1112);
        addEvent("MTEVENT", meet, 2, QVariant(), 50, 1, "I", "M", 1112);
        mixed = addEvent("MTEVENT", meet, 3, "A", 50, 1, "I", "X", 99);
        addEvent("MTEVENT", meet, 4, QVariant(), 200, 1, "R", "F", 1112);
        chooseSwimmer(ann);
        settle(); // the notice of the rows written
        settle();
        kvrtest::script().clear();
    }
    static QTableView* swimmers(QWidget* w) { return find<QTableView>(w, QStringLiteral("TDBGAthlete")); }
    static QTableView* events(QWidget* w) { return find<QTableView>(w, QStringLiteral("TDBGMtEvents")); }
    static QVariant cell(QTableView* view, int row, int c, int role = Qt::DisplayRole) {
        return view->model()->index(row, c).data(role);
    }
    QString result(qint32 event, const QString& round, const QString& fields) {
        return storedResult(db(), event, round, fields);
    }
    // A cell of the swimmer grid's current row: the swimmer whose events are shown.
    static QString shownSwimmer(QWidget* w, int column = ResNaAthleteModel::Last) {
        return cell(swimmers(w), swimmers(w)->currentIndex().row(), column).toString();
    }
    // The goals meet of that name (0 when there is none).
    qint32 goalsMeet(const QString& name) {
        return db().scalar("SELECT Meet FROM MEET WHERE Type = 'G' AND MName = ?", {name}).toInt();
    }
    // A close of the help window.
    static void closeHelp() {
        if (QWidget* help = shownHelp()) help->close();
        settle();
    }
    qint32 ann = 0, bob = 0, meet = 0, back100 = 0, mixed = 0;
};

TEST_F(ResultEntryDrivenTest, GridLayoutsFollowTheColumnTables) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "frmResNa");
    EXPECT_EQ(find<QLabel>(w, "lblCaption")->text(), "03-Oct-25  Fall Open");
    QTableView* athletes = swimmers(w);
    QTableView* grid = events(w);
    const QStringList athleteCaptions = {"Last Name", "First Name", "Mid", "Gen", "Age", ""};
    // The column tables give each column its least width; the shown window may widen it to fit its text.
    const QList<int> athleteWidths = {1544, 1200, 400, 400, 765, 45};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(athletes->model()->headerData(c, Qt::Horizontal).toString(), athleteCaptions[c]);
        EXPECT_GE(athletes->columnWidth(c), twipsToPixels(athleteWidths[c], athletes->logicalDpiX())) << c;
    }
    const QStringList captions = {"Event\n#", "", "Age", "Gen", "Distance", "Stroke", "Final\nTime", "Fin\nDQ",
                                  "Final\nPlace", "Prelim\nTime", "Pre\nDQ", "Prelim\nPlace", "Semi\nTime", "Sem\nDQ",
                                  "Semi\nPlace", "Swim Off\nTime", "SO\nDQ", "Time Trial\nTime", "TT\nDQ", ""};
    const QList<int> widths = {480, 195, 610, 375, 705, 645, 1000, 330, 500, 1000, 330, 500, 1000, 400, 500, 1000, 330, 1000, 330, 45};
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), captions[c]) << c;
        EXPECT_GE(grid->columnWidth(c), twipsToPixels(widths[c], grid->logicalDpiX())) << c;
        const Qt::ItemFlags flags = grid->model()->flags(grid->model()->index(0, c));
        const bool editable = c >= 6 && c <= 18 && c != 7 && c != 10 && c != 13 && c != 16 && c != 18;
        EXPECT_EQ(bool(flags & Qt::ItemIsEditable), editable) << c;
    }
    // The swimmer grid: proper-cased names, the age on the age-up date, the stored age without a birth date.
    EXPECT_EQ(cell(athletes, 0, 0).toString(), "Reed");
    EXPECT_EQ(cell(athletes, 0, 4).toString(), "12");
    EXPECT_EQ(cell(athletes, 1, 4).toString(), "14");
}

TEST_F(ResultEntryDrivenTest, SwimmersEventsAndTheCurrentSwimmersColour) {
    addRow("ATHLETE", {{"Last", "Quinn"}, {"First", "Q"}, {"Sex", "F"}, {"Inactive", true}});
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(workspace().currentMeet(), meet);
    QTableView* athletes = swimmers(w);
    QTableView* grid = events(w);
    ASSERT_EQ(athletes->model()->rowCount(), 2); // the inactive swimmer is left out
    EXPECT_EQ(shownSwimmer(w), "Reed");
    EXPECT_EQ(shownSwimmer(w, ResNaAthleteModel::Age), "12");
    // The female swimmer: her events and the mixed one, never the relay.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::MtEv).toString(), "1");
    EXPECT_EQ(cell(grid, 1, ResNaEventModel::MtEv).toString(), "3");
    EXPECT_EQ(cell(grid, 1, ResNaEventModel::MtEvX).toString(), "A");
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::Stroke).toString(), "Back");
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::LoHi).toString(), basUtil::AgeGroupText(1112));
    // A time typed in the event takes the meet's course.
    clickCell(grid, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::FinalTime).toString(), "1:05.32Y");
    EXPECT_EQ(result(back100, "F", "Course, Athlete"), QStringLiteral("Y %1").arg(ann));
    // Yellow names for the current swimmer only.
    EXPECT_EQ(cell(athletes, 0, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(cell(athletes, 1, 0, Qt::BackgroundRole).isValid());
    // F5 on the last swimmer and F4 on the first stay.
    key(Qt::Key_F5);
    EXPECT_EQ(shownSwimmer(w), "Stone");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::Sex).toString(), "M");
    key(Qt::Key_F5);
    EXPECT_EQ(shownSwimmer(w), "Stone");
    key(Qt::Key_F4);
    key(Qt::Key_F4);
    EXPECT_EQ(shownSwimmer(w), "Reed");
    EXPECT_EQ(workspace().currentSwimmer(), ann); // the window never changes it
}

TEST_F(ResultEntryDrivenTest, ASingleSwimmerIsNotColoured) {
    db().execute("UPDATE ATHLETE SET Inactive = 1 WHERE Athlete = ?", {bob});
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(swimmers(w)->model()->rowCount(), 1);
    EXPECT_FALSE(cell(swimmers(w), 0, 0, Qt::BackgroundRole).isValid());
}

TEST_F(ResultEntryDrivenTest, OnlyInactiveSwimmersLeaveTheListEmpty) {
    db().execute("UPDATE ATHLETE SET Inactive = 1");
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(swimmers(w)->model()->rowCount(), 0);
    EXPECT_FALSE(swimmers(w)->currentIndex().isValid()); // no swimmer shown
}

TEST_F(ResultEntryDrivenTest, TypedCellsAreCheckedWrittenAndShown) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    QTableView* grid = events(w);
    const QString all = QStringLiteral("Score, NT, Course, Ex, Place");
    // A cell clicked, the text typed and Enter; the editor a refused entry keeps open is left with Esc.
    const auto enter = [&](int row, int column, const QString& text, bool refused = false) {
        clickCell(grid, row, column);
        if (text.isEmpty()) {
            key(Qt::Key_F2);
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Backspace);
        } else {
            type(text);
        }
        key(Qt::Key_Return);
        settle();
        if (refused && grid->indexWidget(grid->currentIndex())) key(Qt::Key_Escape); // a refused time keeps its editor
    };
    const auto text = [&](int row, int column) { return cell(grid, row, column).toString(); };
    const auto colour = [&](int row, int column) { return cell(grid, row, column, Qt::BackgroundRole).value<QBrush>().color(); };
    enter(0, ResNaEventModel::FinalTime, "1:05.32");
    EXPECT_EQ(result(back100, "F", all), "6532 0 Y  0");
    EXPECT_EQ(text(0, ResNaEventModel::FinalTime), "1:05.32Y");
    // Under 8.00 seconds: refused, the old value back.
    enter(0, ResNaEventModel::FinalTime, "7.99", true);
    EXPECT_EQ(script().messages().last(), "Invalid Time");
    EXPECT_EQ(result(back100, "F", all), "6532 0 Y  0");
    EXPECT_EQ(text(0, ResNaEventModel::FinalTime), "1:05.32Y");
    // Emptying it is refused.
    enter(0, ResNaEventModel::FinalTime, "", true);
    EXPECT_EQ(script().messages().last(), "Please use the Results Browser to Delete a Meet Result.");
    EXPECT_EQ(result(back100, "F", all), "6532 0 Y  0");
    // A status word, a course letter, an exhibition mark.
    enter(0, ResNaEventModel::PrelimTime, "dq");
    EXPECT_EQ(result(back100, "P", all), "0 5 Y  0");
    EXPECT_EQ(text(0, ResNaEventModel::PrelimTime), "DQ");
    EXPECT_EQ(cell(grid, 0, ResNaEventModel::PrelimDQ, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(colour(0, ResNaEventModel::PrelimDQ), QColor(255, 192, 192));
    enter(0, ResNaEventModel::SemiTime, "1:04.00L");
    EXPECT_EQ(result(back100, "I", all), "6400 0 L  0");
    enter(0, ResNaEventModel::SwimOffTime, "x1:06.00");
    EXPECT_EQ(text(0, ResNaEventModel::SwimOffTime), "X1:06.00Y");
    EXPECT_EQ(colour(0, ResNaEventModel::SwimOffTime), QColor(255, 192, 192));
    // Places.
    script().clear();
    enter(0, ResNaEventModel::FinalPlace, "3rd");
    EXPECT_EQ(result(back100, "F", "Place"), "3");
    EXPECT_EQ(text(0, ResNaEventModel::FinalPlace), "3");
    enter(0, ResNaEventModel::FinalPlace, "abc");
    EXPECT_EQ(result(back100, "F", "Place"), "0");
    EXPECT_EQ(text(0, ResNaEventModel::FinalPlace), "");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    enter(1, ResNaEventModel::FinalPlace, "2", true);
    EXPECT_EQ(script().messages().last(), "You must enter a result before assigning a place.");
    EXPECT_EQ(result(mixed, "F", all), "none");
    // DQ clicks toggle, in every round.
    clickCell(grid, 0, ResNaEventModel::FinalDQ);
    EXPECT_EQ(result(back100, "F", all), "6532 5 Y  0");
    EXPECT_EQ(text(0, ResNaEventModel::FinalTime), "1:05.32Y"); // the time stays
    clickCell(grid, 0, ResNaEventModel::FinalDQ);
    EXPECT_EQ(result(back100, "F", all), "6532 0 Y  0");
    clickCell(grid, 1, ResNaEventModel::TrialDQ);
    EXPECT_EQ(result(mixed, "T", all), "0 5 Y  0");
}

TEST_F(ResultEntryDrivenTest, SplitsRelayLegsAndPrint) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    QTableView* grid = events(w);
    const auto splits = [&] { click(tool<QToolButton>(w, 0)); }; // "Add/Edit Splits"
    clickCell(grid, 0, ResNaEventModel::FinalPlace);
    if (grid->indexWidget(grid->currentIndex())) key(Qt::Key_Escape); // the cell edit
    script().clear();
    splits();
    EXPECT_EQ(script().messages().last(), "You must be in a Time column to show splits.");
    key(Qt::Key_Left); // the DQ column
    ASSERT_EQ(grid->currentIndex().column(), int(ResNaEventModel::FinalDQ));
    splits();
    EXPECT_EQ(script().messages().size(), 2);
    key(Qt::Key_Left); // the time column without a result: nothing
    ASSERT_EQ(grid->currentIndex().column(), int(ResNaEventModel::FinalTime));
    splits();
    EXPECT_EQ(script().messages().size(), 2);

    // The relay command tests the current swimmer's sex.
    chooseSwimmer(bob);
    activate(w);
    click(tool<QToolButton>(w, 2)); // "Relay Legs"
    EXPECT_EQ(script().messages().last(), "No relay events have been setup for this meet yet.\r"
                                          "From the Meet Form select Events to add Relay Events");
    chooseSwimmer(ann);
    activate(w);
    bool shown = false;
    expectModal([&](QWidget* d) {
        shown = d->objectName() == "frmRelayLegs";
        static_cast<QDialog*>(d)->reject();
    });
    click(tool<QToolButton>(w, 2));
    EXPECT_TRUE(shown);

    // Printing leaves the current meet as it was, whatever the report window chose.
    const qint32 other = meetOn("Other", QDate(2025, 11, 1));
    activate(w);
    qint32 reported = 0;
    expectModal([&](QWidget* report) {
        reported = workspace().currentMeet(); // the report window opens on this window's meet
        workspace().setCurrentMeet(other);
        static_cast<QDialog*>(report)->reject();
    }, "frmRptMeet");
    click(tool<QToolButton>(w, 5)); // "Print"
    EXPECT_EQ(reported, meet);
    EXPECT_EQ(workspace().currentMeet(), meet);
}

TEST_F(ResultEntryDrivenTest, RelayLegWindow) {
    const qint32 medley = addEvent("MTEVENT", meet, 5, QVariant(), 400, 5, "R", "X", 99);
    // A slower breaststroke leg of the prelims, placed first until the final's leg is saved.
    const qint32 prelimLeg = addRow("RESULT", {{"Athlete", ann}, {"Meet", meet}, {"MtEvent", medley}, {"F_P", "P"},
                                               {"I_R", "N"}, {"Stroke", 3}, {"Distance", 100}, {"Course", "Y"},
                                               {"Score", 6300}, {"Rank", 1}}, "Result");
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    bool accepted = false;
    expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Relay Legs");
        auto* relays = find<QComboBox>(d, "cboRelay");
        const auto option = [&](const char* name, int i) { return find<QRadioButton>(d, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i)); };
        const auto ok = [&] { click(find<QPushButton>(d, "cmdSave(0)")); };
        ASSERT_EQ(relays->count(), 2);
        EXPECT_EQ(relays->itemText(0), "Female " + basUtil::AgeGroupText(1112) + " 200 Free Relay");
        // A free relay fixes the stroke.
        EXPECT_TRUE(option("SSOptStroke", 1)->isChecked());
        EXPECT_FALSE(option("SSOptStroke", 2)->isEnabled());
        // A medley relay leaves it to the user.
        pick(relays, 1);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_TRUE(option("SSOptStroke", i)->isEnabled()) << i;
            EXPECT_FALSE(option("SSOptStroke", i)->isChecked()) << i;
        }
        // The checks in order.
        ok();
        EXPECT_EQ(script().messages().last(), "Please select Leadoff or Non-Leadoff");
        click(option("SSOptLeadOff", 1));
        ok();
        EXPECT_EQ(script().messages().last(), "Please select Final or Prelim");
        click(option("SSOptEvent", 0));
        ok();
        EXPECT_EQ(script().messages().last(), "Please select a stroke");
        click(option("SSOptStroke", 3));
        auto* time = find<QLineEdit>(d, "TTime");
        typeOver(time, "7.99");
        script().clear();
        key(Qt::Key_Return);
        EXPECT_EQ(script().messages(), (QStringList{"Invalid Time", "Please enter a valid time"}));
        typeOver(time, "");
        script().clear();
        key(Qt::Key_Return);
        EXPECT_EQ(script().messages(), (QStringList{"Please enter a valid time"}));
        // Letters in the time box: said when the box is left, and the box keeps the keyboard.
        typeOver(time, "1:02.5a");
        key(Qt::Key_Tab);
        settle();
        EXPECT_EQ(script().messages().last(), "Invalid characters in time.");
        EXPECT_EQ(focused(), time);
        typeOver(time, " 1:02.5 ");
        key(Qt::Key_Tab);
        EXPECT_EQ(time->text(), "01:02.50");
        ok();
        accepted = static_cast<QDialog*>(d)->result() == QDialog::Accepted;
        if (d->isVisible()) static_cast<QDialog*>(d)->reject();
    }, "frmRelayLegs");
    click(tool<QToolButton>(w, 2)); // "Relay Legs"
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result(medley, "F", "I_R, Stroke, Distance, Score, Course, Athlete, Rank"),
              QStringLiteral("N 3 100 6250 Y %1 1").arg(ann));
    EXPECT_EQ(db().scalar("SELECT Rank FROM RESULT WHERE Result = ?", {prelimLeg}).toInt(), 2);
}

// The Goals window opened from the Goals menu.
class GoalWindowTest : public ResultEntryDrivenTest {
protected:
    frmGoals* openGoals(int course) {
        menu(QStringLiteral("mnuGoal"), course);
        auto* goals = openWindow<frmGoals>();
        EXPECT_NE(goals, nullptr);
        return goals;
    }
    static QTableView* goalGrid(QWidget* w) { return find<QTableView>(w, QStringLiteral("TDBGMtEvents")); }
};

TEST_F(GoalWindowTest, GoalsPerCourseWithCommentsAndTheEmptyReport) {
    frmGoals* w = openGoals(1); // Short Course Meters
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Goals");
    const qint32 shortCourse = goalsMeet("Goals - Short Course Meter Pools");
    ASSERT_NE(shortCourse, 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 1);
    QTableView* grid = goalGrid(w);
    QAbstractItemModel* goals = grid->model();
    ASSERT_GT(goals->rowCount(), 0);
    EXPECT_EQ(goals->headerData(2, Qt::Horizontal).toString(), "Goal\nTime");
    // Ann's goals: the female events of the goals meet.
    EXPECT_EQ(goals->rowCount(), count("MTEVENT WHERE Meet = ? AND Sex = 'F'", {shortCourse}));
    // A comment needs a goal.
    script().clear();
    clickCell(grid, 0, GoalsModel::Distance);
    click(tool<QToolButton>(w, 1)); // "Add Comment"
    EXPECT_EQ(script().messages().last(), "You must add a Goal Time before adding a comment.");
    // No goals to print.
    click(tool<QToolButton>(w, 5)); // "Print"
    EXPECT_EQ(script().messages().last(), "No Goals to report.");
    // A goal typed into the cell.
    clickCell(grid, 0, GoalsModel::GoalTime);
    type(QStringLiteral("30.50"));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(grid, 0, GoalsModel::GoalTime).toString(), "30.50S");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RESULT WHERE I_R = 'G' AND Course = 'S' AND Meet = ?", {shortCourse}).toInt(), 1);
    // Another course from the menu makes its own goals meet in the same window.
    ASSERT_EQ(openGoals(2), w); // Long Course Meters
    EXPECT_NE(goalsMeet("Goals - Long Course Meter Pools"), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 2);
    EXPECT_EQ(cell(grid, 0, GoalsModel::GoalTime).toString(), "");
    closeFrame(w);
}

// The demo family's goal report: the laid-out lines of the report engine and a PDF.
TEST_F(GoalWindowTest, TheGoalReportOfTheDemoDatabase) {
    openDemo();
    chooseSwimmer(1);
    script().clear(); // the note that the demo database opened
    // Owen's 100 free goal gets its splits and a comment.
    db().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (124, 2, 2410), (124, 4, 5049)");
    db().execute("UPDATE RESULT SET Split = 50 WHERE Result = 124");
    db().execute("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (1, 124, 'Under 24.5 at the turn')");
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path("goals.pdf");
    QStringList lines;
    runReportsWith([&](const basReport::ReportJob& job) {
        report::ReportResult layoutResult;
        const std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(session(), job, pdf), &layoutResult);
        EXPECT_TRUE(doc.has_value()) << layoutResult.message.toStdString() << layoutResult.detail.toStdString();
        if (doc) {
            // Each line: the non-empty texts of one height on the first page, left to right.
            QMap<int, QStringList> byY;
            for (const report::DisplayItem& d : doc->pages.at(0).items)
                if (d.kind == report::DisplayItem::Kind::Text && !d.text.trimmed().isEmpty())
                    byY[d.rect.y()] << d.text.trimmed();
            for (const QStringList& texts : byY) lines << texts.join(" | ");
        }
        return ui::ReportRunner::run(session(), job, pdf);
    });
    frmGoals* w = openGoals(0); // Yards
    ASSERT_NE(w, nullptr);
    EXPECT_NE(goalsMeet("Goals - Yard Pools"), 0);
    click(tool<QToolButton>(w, 5)); // "Print"
    if (const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS"); !folder.isEmpty()) QFile::copy(pdf.pdfPath, folder + "/KVRGoals.pdf");
    runReportsWith({});
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(pdf.pdfPath));
    const QString title = "Goals for " + workspace().swimmer().name + " for Goals - Yard Pools";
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
    closeFrame(w);
}

// Pictures of the result entry windows on the sample family, opened as a user opens them.
TEST_F(GoalWindowTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(services::BuildSampleDatabase(samplePath));
    switchDatabase(samplePath);
    chooseSwimmer(2);
    workspace().setCurrentMeet(4); // the regional championships: prelims and finals
    settle();
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->resize(w->sizeHint().width(), 560);
    settle();
    EXPECT_TRUE(w->grab().save(folder + "/frmResNa.png"));
    onNextModal([&](QWidget* legs) {
        EXPECT_TRUE(legs->grab().save(folder + "/frmRelayLegs.png"));
        static_cast<QDialog*>(legs)->reject();
    }, "frmRelayLegs");
    click(tool<QToolButton>(w, 2)); // "Relay Legs"
    cancelModalWaits();
    closeFrame(w);
    frmGoals* goals = openGoals(0);
    ASSERT_NE(goals, nullptr);
    goals->parentWidget()->resize(goals->sizeHint().width(), 500);
    settle();
    EXPECT_TRUE(goals->grab().save(folder + "/frmGoals.png"));
}

// Each window's Help opens its own page: Alt+H in the child windows, F1 in the relay-leg window.
TEST_F(GoalWindowTest, EachWindowHasItsHelpPage) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(helpPage().endsWith("help/frmResNa.html")) << helpPage().toStdString();
    closeHelp();
    QString legsPage;
    expectModal([&](QWidget* legs) {
        key(Qt::Key_F1);
        legsPage = helpPage();
        closeHelp();
        static_cast<QDialog*>(legs)->reject();
    }, "frmRelayLegs");
    activate(w);
    click(tool<QToolButton>(w, 2)); // "Relay Legs"
    EXPECT_TRUE(legsPage.endsWith("help/frmRelayLegs.html")) << legsPage.toStdString();
    frmGoals* goals = openGoals(0);
    ASSERT_NE(goals, nullptr);
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(helpPage().endsWith("help/frmGoals.html")) << helpPage().toStdString();
    closeHelp();
}

} // namespace
