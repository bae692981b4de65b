#include "core/athletes/AthletesTestSupport.h"

#include "core/athletes/Recruiting.h"
#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/athletes/frmAthMt.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/athletes/frmMerge.h"
#include "ui/athletes/frmRecr.h"
#include "ui/athletes/frmTeamMaint.h"
#include "ui/app/frmMDI.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"
#include "platform_gui/report/ReportPreview.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMimeData>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kvr;
using namespace athletestest;
using kvrtest::script;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

void type(QWidget* window, const QString& name, const QString& text) {
    child<QLineEdit>(window, name)->setText(text);
}

void click(QWidget* window, const QString& name) {
    child<QPushButton>(window, name)->click();
}

class AthleteWindowsTest : public AthletesTest {
protected:
    void SetUp() override {
        AthletesTest::SetUp();
        session().gDBOpen = true;
    }
    Workspace ws{session()};

    // Adds a swimmer through the list's Add command and the record window.
    void addThroughWindow(frmAthlete& list, const QString& first, const char* sex = "SSOSex(1)") {
        const QString sexName = QString::fromLatin1(sex);
        expectModal([first, sexName](QWidget* w) {
            EXPECT_EQ(w->objectName(), "frmAthMt");
            type(w, "txtFirst", first);
            child<QRadioButton>(w, sexName)->setChecked(true);
            type(w, "txtAddress(0)", "1 Pool Lane");
            click(w, "cmdSave(0)");
            if (QApplication::activeModalWidget() == w) static_cast<QDialog*>(w)->reject();
        });
        list.Add();
    }
    int rowOf(frmAthlete& list, const QString& first) {
        for (int r = 0; r < list.rows().size(); ++r)
            if (list.rows()[r].first == first) return r;
        return -1;
    }
};

TEST_F(AthleteWindowsTest, GridColumnsFollowTheColumnTable) {
    frmAthlete list(ws);
    EXPECT_EQ(list.windowTitle(), "Athletes");
    const QList<GridColumn> columns = frmAthlete::gridColumns();
    const QStringList captions = {"Active", "Last Name", "First Name", "Mid", "Gen", "Birth", "Age", "Preferred Name", "ID"};
    const QList<int> widths = {700, 1544, 1200, 400, 400, 1400, 765, 1545, 1500};
    const QList<Qt::Alignment> aligns = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                         Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
    ASSERT_EQ(columns.size(), 9);
    QAbstractItemModel* model = list.grid()->model();
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(columns[c].caption, captions[c]);
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(columns[c].widthTwips, widths[c]);
        EXPECT_EQ(list.grid()->columnWidth(c), twipsToPixels(widths[c], list.logicalDpiX()));
        EXPECT_TRUE(columns[c].alignment & aligns[c]) << c;
        EXPECT_FALSE(columns[c].editable);
    }
    // Formats: proper-cased names, the medium date, the age, the check picture.
    addRow(userDb(), "ATHLETE", {{"Last", "MCDONALD"}, {"First", "ANN"}, {"Sex", "F"}, {"Birth", QDate(2010, 4, 5)}});
    list.GetAthletes();
    EXPECT_EQ(model->index(0, 1).data().toString(), "McDonald");
    EXPECT_EQ(model->index(0, 2).data().toString(), "Ann");
    EXPECT_EQ(model->index(0, 5).data().toString(), "05-Apr-10");
    EXPECT_EQ(model->index(0, 6).data().toInt(), basUtil::AgeOnDate(QDate(2010, 4, 5), QDate::currentDate()));
    EXPECT_EQ(model->index(0, 0).data().toString(), "");
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(AthleteWindowsTest, AddUpToFourThenTheFifthIsRefused) {
    frmAthlete list(ws);
    for (const char* name : {"Ann", "Bea", "Cleo", "Dana"})
        addThroughWindow(list, QString::fromLatin1(name));
    EXPECT_EQ(list.rows().size(), 4);
    EXPECT_EQ(rows("ATHINFO", "Addr = '1 Pool Lane'"), 4);
    script().clear();
    list.Add(); // no modal window opens: the test would hang
    EXPECT_EQ(script().messages(), QStringList{"KVR-E allows a maximum of 4 Athletes."});
    EXPECT_EQ(rows("ATHLETE"), 4);
}

TEST_F(AthleteWindowsTest, AnEmptyListOpensTheAddWindowAndRefusesTheOtherCommands) {
    frmAthlete list(ws);
    bool opened = false;
    expectModal([&](QWidget* w) {
        opened = w->objectName() == "frmAthMt";
        click(w, "cmdSave(1)");
    });
    // The refusals of an empty list; AthleteListOfAnEmptyDatabaseTest opens it from the menu.
    list.Form_Activate();
    EXPECT_TRUE(opened);
    for (auto command : {&frmAthlete::Edit, &frmAthlete::DeleteOneAthlete, &frmAthlete::Recruit}) {
        script().clear();
        (list.*command)();
        EXPECT_EQ(script().messages(), QStringList{"No Athletes have been added yet."});
    }
}

TEST_F(AthleteWindowsTest, EditChangesTheRecordAndRefusesWithTheWindowOpen) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete list(ws);
    list.selectCell(0, 1);
    // A refused field keeps the window open with its message; then a good save closes it.
    expectModal([](QWidget* w) {
        type(w, "txtFirst", "Annie");
        type(w, "TextTime(0)", "21:00");
        click(w, "cmdSave(0)");
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(script().messages().last(), "Visible Range Start Time must be less than Ending Time");
        type(w, "TextTime(0)", "7:00");
        type(w, "txtState(0)", "CA");
        click(w, "cmdSave(0)");
        EXPECT_NE(QApplication::activeModalWidget(), w);
    });
    list.Edit();
    EXPECT_EQ(userDb().scalar("SELECT First FROM ATHLETE WHERE Athlete = ?", {ann}).toString(), "Annie");
    EXPECT_EQ(userDb().scalar("SELECT State FROM ATHINFO WHERE Athlete = ?", {ann}).toString(), "CA");
    EXPECT_EQ(list.rows().first().first, "Annie");
}

TEST_F(AthleteWindowsTest, TheActiveColumnChoosesTheCurrentSwimmer) {
    addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea", "F", QVariant(), "K");
    frmAthlete list(ws);
    const int beaRow = rowOf(list, "Bea");
    list.selectCell(beaRow, 1); // "Last Name": the selection moves, the swimmer stays
    EXPECT_EQ(session().gAthlete, 0);
    QList<qint32> chosen;
    QObject::connect(&ws, &Workspace::swimmerChanged, [&](qint32 a) { chosen << a; });
    list.selectCell(beaRow, 0);
    EXPECT_EQ(session().gAthlete, bea);
    EXPECT_EQ(session().gAthleteName, "Bea K Reed");
    EXPECT_EQ(chosen, QList<qint32>{bea});
    QAbstractItemModel* model = list.grid()->model();
    EXPECT_EQ(model->index(beaRow, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model->index(1 - beaRow, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(AthleteWindowsTest, DeleteAsksAndLeavesAnExistingCurrentSwimmer) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea");
    frmAthlete list(ws);
    list.selectCell(rowOf(list, "Ann"), 0);
    ASSERT_EQ(session().gAthlete, ann);

    script().answer(MsgResult::No);
    list.DeleteOneAthlete();
    EXPECT_EQ(script().last().title, "Remove Athlete");
    EXPECT_EQ(script().last().text, athletes::DeleteQuestion(list.rows()[0]));
    EXPECT_EQ(rows("ATHLETE"), 2);

    script().answer(MsgResult::Yes);
    list.DeleteOneAthlete();
    EXPECT_EQ(rows("ATHLETE"), 1);
    EXPECT_EQ(session().gAthlete, bea);
    EXPECT_EQ(session().gAthleteName, "Bea Reed");

    script().answer(MsgResult::Yes);
    list.DeleteOneAthlete();
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(session().gAthlete, 0);
    EXPECT_TRUE(session().gAthleteName.isEmpty());
}

TEST_F(AthleteWindowsTest, DragAndDropMergesAfterTheQuestion) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 dup = addSwimmer("Anne");
    const qint32 bob = addSwimmer("Bob", "M");
    addRow(userDb(), "RESULT", {{"Athlete", dup}, {"Meet", 1}, {"MtEvent", 1}, {"I_R", "I"}, {"F_P", "F"}, {"Score", 3000}});
    frmAthlete list(ws);

    // Onto itself: nothing. Onto the other sex: the message only.
    list.TDBGAthlete_DragStart(rowOf(list, "Anne"), 1);
    list.TDBGAthlete_DragDrop(rowOf(list, "Anne"));
    EXPECT_TRUE(script().calls().isEmpty());
    list.TDBGAthlete_DragStart(rowOf(list, "Anne"), 1);
    list.TDBGAthlete_DragDrop(rowOf(list, "Bob"));
    EXPECT_EQ(script().messages(), QStringList{"Can't merge with swimmer of a different sex."});
    // Below the last row: nothing.
    list.TDBGAthlete_DragStart(rowOf(list, "Anne"), 1);
    list.TDBGAthlete_DragDrop(7);
    EXPECT_EQ(script().calls().size(), 1);

    // Declined: nothing changes.
    script().clear();
    script().answer(MsgResult::No);
    list.TDBGAthlete_DragStart(rowOf(list, "Anne"), 1);
    list.TDBGAthlete_DragDrop(rowOf(list, "Ann"));
    EXPECT_EQ(script().last().text,
              "Operation is not reversible!  Backup is recommended first.\r\rMerge all Athlete info, results and "
              "entries for : \rAnne  Reed  \rinto : \rAnn  Reed  ?");
    EXPECT_EQ(rows("ATHLETE"), 3);

    script().answer(MsgResult::Yes);
    list.TDBGAthlete_DragStart(rowOf(list, "Anne"), 1);
    list.TDBGAthlete_DragDrop(rowOf(list, "Ann"));
    EXPECT_EQ(list.rows().size(), 2);
    EXPECT_EQ(rows("RESULT", "Athlete = ?", {ann}), 1);
    EXPECT_EQ(session().gAthlete, ann);
    EXPECT_EQ(list.rows()[list.selectedRow()].key, ann);
    Q_UNUSED(bob);
}

TEST_F(AthleteWindowsTest, RecruitingReportPrintsTheSwimmersData) {
    const qint32 ann = addSwimmer("Ann", "F", QDate(2008, 6, 1));
    addRow(userDb(), "ATHINFO", {{"Athlete", ann}, {"City", "Riverton"}});
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path("recruit.pdf");
    basReport::setReportRunner([&](const basReport::ReportJob& job) {
        jobs.append(job);
        return ui::ReportRunner::run(kvr::session(), job, pdf);
    });

    frmRecr recr(ws);
    recr.theAthlete = ann;
    recr.show();
    EXPECT_EQ(recr.windowTitle(), "Recruiting");
    EXPECT_EQ(child<QLabel>(&recr, "lblAthlete")->text(), "Reed, Ann ");
    type(&recr, "txtBio(0)", "Central High");
    type(&recr, "txtBio(6)", "3.8");
    type(&recr, "txtBio(22)", "Dolphins Aquatics");
    type(&recr, "txtBio(27)", "5");
    type(&recr, "txtBio(75)", "7");
    click(&recr, "cmdSave(2)");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ReportTitle, "Athlete Recruiting Report");
    EXPECT_TRUE(QFile::exists(pdf.pdfPath));
    // The print does not write the profile.
    EXPECT_EQ(userDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "");
    EXPECT_EQ(reportsDb().scalar("SELECT Height FROM ATHRECR").toInt(), 67);

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {"-layout", pdf.pdfPath, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* expected : {"Athlete Recruiting", "Reed", "Central High", "3.8", "Dolphins Aquatics", "67 in",
                                     "Riverton"})
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    }

    // OK saves; reopening shows the saved values.
    click(&recr, "cmdSave(0)");
    EXPECT_EQ(userDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "Central High");
}

TEST_F(AthleteWindowsTest, RecruitingPictureChoice) {
    const qint32 ann = addSwimmer("Ann");
    frmRecr recr(ws);
    recr.theAthlete = ann;
    recr.show();
    const QString tooLong = "/" + QString(56, 'a') + ".bmp"; // 61 characters
    script().answerText(tooLong);
    click(&recr, "SSComPicture");
    EXPECT_EQ(script().messages().last(),
              "The file name and path exceeds 60 characters.\rPlease pick another picture or move your picture to a "
              "directory with a shorter path.");
    script().answerText(path("x.jpg"));
    click(&recr, "SSComPicture");
    EXPECT_EQ(script().messages().last(), "No BMP file selected");
    EXPECT_TRUE(recr.NewPicturePath().isEmpty());
}

TEST_F(AthleteWindowsTest, RecruitingForAMissingSwimmerSavesNothing) {
    frmRecr recr(ws);
    recr.theAthlete = 42;
    recr.show();
    EXPECT_EQ(script().messages(), QStringList{"Athlete not found"});
    EXPECT_FALSE(child<QPushButton>(&recr, "cmdSave(0)")->isEnabled());
    EXPECT_EQ(rows("ATHRECR"), 0);
}

TEST_F(AthleteWindowsTest, TeamRecordSavedAndRefused) {
    {
        frmTeamMaint team(ws);
        EXPECT_EQ(team.windowTitle(), "Team Maintenance");
        team.show();
        type(&team, "txtCode", " nsc");
        team.txtCode_LostFocus();
        EXPECT_EQ(child<QLineEdit>(&team, "txtCode")->text(), " NSC");
        type(&team, "txtName", " Northside ");
        click(&team, "SSComSave(0)");
        EXPECT_EQ(team.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rows("TEAM"), 1);
    EXPECT_EQ(userDb().scalar("SELECT TCode FROM TEAM").toString(), "NSC");
    {
        // The box limits typing; a longer code reaching the table is refused and the window stays.
        frmTeamMaint team(ws);
        team.show();
        EXPECT_EQ(child<QLineEdit>(&team, "txtName")->text(), "Northside");
        child<QLineEdit>(&team, "txtCode")->setMaxLength(10);
        type(&team, "txtCode", "TOOLNG");
        type(&team, "txtName", "Changed");
        script().clear();
        EXPECT_FALSE(team.SaveTeam());
        EXPECT_FALSE(script().calls().isEmpty());
        EXPECT_EQ(userDb().scalar("SELECT TName FROM TEAM").toString(), "Northside");
    }
}

TEST_F(AthleteWindowsTest, MergeDialogAnswers) {
    frmMerge dialog;
    EXPECT_EQ(dialog.windowTitle(), "Duplicate Athlete Name Options");
    EXPECT_EQ(dialog.MergeOption(), 2);
    click(&dialog, "cmdMerge(1)");
    EXPECT_EQ(dialog.MergeOption(), 1);
    static_cast<QDialog&>(dialog).reject();
    EXPECT_EQ(dialog.MergeOption(), 2);
}

TEST_F(AthleteWindowsTest, DragDataCarriesTheSwimmerAndADropAsksForTheMerge) {
    addSwimmer("Ann");
    addSwimmer("Anne");
    frmAthlete list(ws);
    AthleteListModel* model = list.model();
    const int anne = rowOf(list, "Anne");
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(anne, 1)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(AthleteListModel::draggedKey(data.get()), list.rows()[anne].key);
    EXPECT_TRUE(model->flags(model->index(anne, 1)) & Qt::ItemIsDragEnabled);
    // Dropped on Ann's row: the merge question comes once the drag has ended; No keeps both.
    script().answer(MsgResult::No);
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, model->index(rowOf(list, "Ann"), 2)));
    EXPECT_TRUE(script().calls().isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_TRUE(script().last().text.contains("into : \rAnn  Reed  ?"));
    EXPECT_EQ(rows("ATHLETE"), 2);
}

TEST_F(AthleteWindowsTest, TheListOpensWideEnoughAndShowsDatesInFull) {
    addSwimmer("Ann", "F", QDate(2010, 9, 30));
    frmAthlete list(ws);
    QHeaderView* header = list.grid()->horizontalHeader();
    EXPECT_GE(list.sizeHint().width(), header->length() + 2 * list.grid()->frameWidth());
    const QString birth = list.model()->index(0, AthleteListModel::Birth).data().toString();
    EXPECT_EQ(birth, "30-Sep-10");
    EXPECT_LE(list.grid()->fontMetrics().horizontalAdvance(birth) + 6,
              list.grid()->columnWidth(AthleteListModel::Birth));
}

TEST_F(AthleteWindowsTest, ExitClosesTheListsSubWindow) {
    addSwimmer("Ann"); // a list with swimmers opens no add window
    frmMDI main(ws);
    main.show();
    main.showAthleteList();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    auto* list = main.findChildWindow<frmAthlete>();
    ASSERT_NE(list, nullptr);
    child<QToolButton>(list, "SSCTool(6)")->click();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

TEST_F(AthleteWindowsTest, SiblingsAreListedByFirstNameAndAddressInTwoColumns) {
    const qint32 ann = addSwimmer("Ann");
    addRow(userDb(), "ATHINFO", {{"Athlete", ann}, {"Addr", "1 Pool Lane"}, {"City", "Riverton"}});
    frmAthMt record(ws);
    record.ForEdit = false;
    record.show();
    auto* combo = child<QComboBox>(&record, "CSCboSibling");
    ASSERT_TRUE(combo->isVisible());
    QAbstractItemModel* siblings = combo->model();
    ASSERT_EQ(siblings->rowCount(), 1);
    ASSERT_EQ(siblings->columnCount(), 2);
    EXPECT_EQ(siblings->index(0, 0).data().toString(), "Ann");
    EXPECT_EQ(siblings->index(0, 1).data().toString(), "1 Pool Lane");
    EXPECT_FALSE(combo->currentText().contains(';'));
    click(&record, "cmdSibling");
    EXPECT_EQ(child<QLineEdit>(&record, "txtAddress(0)")->text(), "1 Pool Lane");
    EXPECT_EQ(child<QLineEdit>(&record, "txtCity(0)")->text(), "Riverton");
}

TEST_F(AthleteWindowsTest, BirthDatesAreTypedAndOneToComeIsRefused) {
    // Date boxes read the system's order; these dates are typed month first.
    struct MonthFirst {
        MonthFirst() { DateBox::setSystemOrder(0); }
        ~MonthFirst() { DateBox::setSystemOrder(-1); }
    } monthFirst;
    frmAthMt record(ws);
    record.ForEdit = false;
    record.show();
    type(&record, "txtFirst", "Ann");
    child<QRadioButton>(&record, "SSOSex(1)")->setChecked(true);
    auto* birth = child<DateBox>(&record, "SSDBirth");
    struct Case {
        QString typed;
        QString message; // empty: saved
    };
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const Case cases[] = {
        {tomorrow.toString("M/d/yyyy"), "The birth date cannot be later than today."},
        {"2/30/2010", "The birth date is not a date.  Type it as Mar 05, 2010 or pick it from the calendar."},
        {"3/5/2010", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        script().clear();
        birth->setText(c.typed); // typed, the focus still in the box
        click(&record, "cmdSave(0)");
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script().messages(), QStringList{c.message});
            EXPECT_EQ(rows("ATHLETE"), 0);
        } else {
            EXPECT_TRUE(script().messages().isEmpty());
            EXPECT_EQ(userDb().scalar("SELECT Birth FROM ATHLETE").toDate(), QDate(2010, 3, 5));
        }
    }
}

TEST_F(AthleteWindowsTest, ThePreviewOfTheRecruitingReportComesUpOverTheProfile) {
    const qint32 ann = addSwimmer("Ann");
    ui::ReportOutput preview; // the preview window
    basReport::setReportRunner([&](const basReport::ReportJob& job) { return ui::ReportRunner::run(kvr::session(), job, preview); });
    frmRecr recr(ws);
    recr.theAthlete = ann;
    report::ReportPreview* shown = nullptr;
    expectModal([&](QWidget* w) {
        ASSERT_EQ(w, &recr);
        click(w, "cmdSave(2)");
        shown = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
        if (shown) {
            EXPECT_EQ(shown->parentWidget(), &recr);
            EXPECT_TRUE(shown->isVisible());
            shown->close();
        }
        recr.reject();
    });
    recr.exec();
    EXPECT_NE(shown, nullptr) << "the preview is not the active modal window";
}

TEST_F(AthleteWindowsTest, TheRecruitingReportLeavesEmptyValuesOut) {
    const qint32 ann = addSwimmer("Ann", "F", QDate(2008, 6, 1));
    addRow(userDb(), "ATHINFO",
           {{"Athlete", ann}, {"City", "Riverton"}, {"DayP1", "555-0101-2222"}, {"EveP1", "555-0199-3333"},
            {"EMail", "ann.reed.swimmer@example-mail.com"}});
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path("recruit-empty.pdf");
    basReport::setReportRunner([&](const basReport::ReportJob& job) { return ui::ReportRunner::run(kvr::session(), job, pdf); });
    frmRecr recr(ws);
    recr.theAthlete = ann;
    recr.show();
    type(&recr, "txtBio(0)", "Central High");
    click(&recr, "cmdSave(2)");
    ASSERT_TRUE(QFile::exists(pdf.pdfPath));
    const QString keep = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (!keep.isEmpty() && !pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {"-png", "-r", "70", "-f", "1", "-l", "1", pdf.pdfPath, keep + "/KVRAthRecruiting"});
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    QProcess p;
    p.start(pdftotext, {"-layout", pdf.pdfPath, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* present : {"Central High", "Day phone: 555-0101-2222", "Evening phone: 555-0199-3333",
                                "E-mail: ann.reed.swimmer@example-mail.com"})
        EXPECT_TRUE(text.contains(QLatin1String(present))) << present << "\n" << text.toStdString();
    for (const char* absent : {"0 in", "0 lb", "False", "0 of 0", " , ", "\n, "})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent << "\n" << text.toStdString();
    static const QRegularExpression lonePunctuation(QStringLiteral("(^|\\n)\\s*,\\s*(\\n|$)"));
    EXPECT_FALSE(text.contains(lonePunctuation)) << text.toStdString();
}

// Pictures of the two main windows for a look at their layout (written when KVR_SCREENSHOTS names a folder).
TEST_F(AthleteWindowsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const qint32 ann = addSwimmer("Ann", "F", QDate(2010, 3, 4), "J");
    addSwimmer("Bea", "F", QDate(2012, 7, 9));
    addSwimmer("Carl", "M");
    frmAthlete list(ws);
    list.selectCell(0, 0);
    list.show();
    EXPECT_TRUE(list.grab().save(folder + "/frmAthlete.png"));
    frmAthMt record(ws);
    record.ForEdit = true;
    record.setAthlete(ann);
    record.show();
    EXPECT_TRUE(record.grab().save(folder + "/frmAthMt.png"));
    frmRecr recr(ws);
    recr.theAthlete = ann;
    recr.show();
    EXPECT_TRUE(recr.grab().save(folder + "/frmRecr.png"));
    frmTeamMaint team(ws);
    team.show();
    EXPECT_TRUE(team.grab().save(folder + "/frmTeamMaint.png"));
}

} // namespace

namespace {

// The athlete list as the user opens it: Athletes in the main window's menu bar.
class AthleteListTest : public kvrtest::WindowTest {
protected:
    frmAthlete* openList() {
        menu(QStringLiteral("mnuAthlete"));
        backToMain(); // the wait window shown while the list opens took the keyboard
        auto* list = openWindow<frmAthlete>();
        EXPECT_NE(list, nullptr);
        return list;
    }
};

// The list follows the workspace: swimmers added elsewhere show once the workspace says so, another
// database replaces the list, and with no database the list closes. What the list itself adds or
// deletes (the Add button, the Delete key) it tells the workspace.
TEST_F(AthleteListTest, TheListFollowsTheDatabaseAndTellsOfItsChanges) {
    const QString family = openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    int changes = 0;
    QObject::connect(&workspace(), &Workspace::swimmersChanged, list, [&] { ++changes; });

    onNextModal(
        [](QWidget* record) {
            QApplication::setActiveWindow(record); // the dialog takes the keyboard, as under a window manager
            find<QLineEdit>(record, QStringLiteral("txtFirst"))->setFocus();
            type(QStringLiteral("Bea"));
            click(find<QRadioButton>(record, QStringLiteral("SSOSex(1)")));
            click(find<QPushButton>(record, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmAthMt"));
    click(find<QToolButton>(list, QStringLiteral("SSCTool(0)")));
    backToMain();
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_GE(changes, 1);

    addSwimmer(QStringLiteral("Reed"), QStringLiteral("Cleo"));
    EXPECT_EQ(list->rows().size(), 3);

    // Another database: its swimmers; back again: these.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    EXPECT_EQ(openWindow<frmAthlete>(), list);
    EXPECT_TRUE(list->rows().isEmpty());
    switchDatabase(family);
    EXPECT_EQ(list->rows().size(), 3);

    // The Delete key in the grid deletes the selected swimmer after the question.
    changes = 0;
    clickCell(list->grid(), 0, AthleteListModel::FirstName);
    script().answer(MsgResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Athlete"));
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_GE(changes, 1);

    // No database: nothing to show, the list closes.
    workspace().closeDatabase();
    settle();
    EXPECT_EQ(openWindow<frmAthlete>(), nullptr);
}

// Alt+C closes the list although its menu bar shows "Re&cruit" and the main window's "&Calendar";
// Esc closes it as well.
TEST_F(AthleteListTest, AltCAndEscCloseTheList) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    for (int k : {Qt::Key_C, Qt::Key_Escape}) {
        frmAthlete* list = openList();
        ASSERT_NE(list, nullptr);
        clickCell(list->grid(), 0, AthleteListModel::FirstName);
        key(k, k == Qt::Key_C ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(openWindow<frmAthlete>(), nullptr) << k;
        EXPECT_TRUE(childWindows().isEmpty()) << k;
    }
}

} // namespace

namespace {

class AthleteListOfAnEmptyDatabaseTest : public AthleteListTest {};

// A database without swimmers: the list's first showing opens the add window once; cancelled, the
// list stays empty and its other commands say there is nobody yet; the Delete key does nothing.
TEST_F(AthleteListOfAnEmptyDatabaseTest, TheFirstShowingOpensTheAddWindowOnce) {
    openNewDatabase();
    main().showSwimmerMenus(); // the menus of a database without swimmers, as the start sets them
    int opened = 0;
    std::function<void(QWidget*)> cancel = [&](QWidget* record) {
        if (++opened == 1) onNextModal(cancel, QStringLiteral("frmAthMt"));
        static_cast<QDialog*>(record)->reject();
    };
    onNextModal(cancel, QStringLiteral("frmAthMt"));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(list->rows().isEmpty());
    for (const char* tool : {"SSCTool(1)", "SSCTool(2)"}) {
        script().clear();
        click(find<QToolButton>(list, QString::fromLatin1(tool)));
        EXPECT_EQ(script().messages(), QStringList{"No Athletes have been added yet."}) << tool;
    }
    script().clear();
    list->grid()->setFocus();
    key(Qt::Key_Delete);
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_EQ(opened, 1);
}

} // namespace
