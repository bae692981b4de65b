#include "support/QtPrint.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/UserTables.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "core/standards/StandardsTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"
#include "ui/app/frmMDI.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/standards/StandardsModel.h"
#include "ui/standards/frmDesig.h"
#include "ui/standards/frmExStd.h"
#include "ui/standards/frmImpSt.h"
#include "ui/standards/frmRptStandards.h"
#include "ui/standards/frmStan.h"
#include "ui/standards/frmStanAdd.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::standards;
using kvrtest::script;


namespace {

using kvrtest::child;
void click(QWidget* window, const QString& name) { child<QAbstractButton>(window, name)->click(); }
void type(QWidget* window, const QString& name, const QString& text) {
    QLineEdit* e = child<QLineEdit>(window, name);
    e->setText(text);
    emit e->textEdited(text);
}

// Saves a picture of the window into the folder KVR_SCREENSHOTS names, or the test's folder.
void screenshot(QWidget& w, const QString& name) {
    w.show();
    QApplication::processEvents();
    const QPixmap picture = w.grab();
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariableIsSet("KVR_SCREENSHOTS") ? qEnvironmentVariable("KVR_SCREENSHOTS")
                                                                        : QDir::currentPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/" + name + ".png"));
}

class StandardsWindowsTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        m_db = db::Database::create(path("Family.mdb"));
        for (db::TableDef def : {schema::stdNameTableDef(), schema::teamTableDef(), schema::optionsTableDef()}) {
            schema::applyUserFieldDefaults(def);
            m_db->createTable(def);
        }
        s.gDB = m_db;
        s.gDBOpen = true;
        ws = std::make_unique<Workspace>(s);
    }
    void TearDown() override {
        s.gRsStandard.reset();
        ws.reset();
        m_db->close();
        TempHomeTest::TearDown();
    }

    // The demo standard: four designators and rows for five age groups, both sexes, two events.
    void addDemoStandard() {
        StandardDefinition d;
        d.name = "AG2024";
        d.year = "2024";
        d.description = "Age Group Motivational";
        const char* codes[] = {"AAAA", "AAA", "AA", "A"};
        const char* texts[] = {"Quad A", "Triple A", "Double A", "Single A"};
        for (int i = 0; i < 4; ++i) {
            d.codes[i] = codes[i];
            d.texts[i] = texts[i];
        }
        ASSERT_TRUE(ws->changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
        db::TableCursor t = m_db->openTable("AG2024");
        const int ages[][2] = {{0, 8}, {9, 10}, {11, 12}, {13, 99}, {0, 99}};
        for (const auto& a : ages)
            for (const char* sex : {"F", "M"})
                for (int stroke : {1, 2}) {
                    t.addNew();
                    t.setValue("Lo_Age", a[0]);
                    t.setValue("Hi_age", a[1]);
                    t.setValue("Distance", stroke == 1 ? 50 : 100);
                    t.setValue("Stroke", stroke);
                    t.setValue("Sex", QString::fromLatin1(sex));
                    t.setValue("I_R", "I");
                    for (int c = 0; c < 3; ++c)
                        for (int k = 0; k < 4; ++k) {
                            const int base = (stroke == 1 ? 2800 : 6500) + 150 * k + 40 * a[0] + 300 * c;
                            t.setValue(QStringLiteral("S(%1)").arg(12 * c + k), base);
                            t.setValue(QStringLiteral("F(%1)").arg(12 * c + k), base + 150);
                        }
                    t.update();
                }
        ws->setCurrentStandard(QString());
    }
    QList<int> visibleTimeColumns(frmStan& w) {
        QList<int> l;
        for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c)
            if (!w.grid()->isColumnHidden(c)) l << c;
        return l;
    }

    Session s;
    std::shared_ptr<db::Database> m_db;
    std::unique_ptr<Workspace> ws;
};

QList<int> range(int from, int to) {
    QList<int> l;
    for (int i = from; i <= to; ++i) l << i;
    return l;
}

TEST_F(StandardsWindowsTest, BrowserWithoutAStandardRefusesItsCommands) {
    frmStan w(*ws);
    w.show();
    EXPECT_EQ(child<QComboBox>(&w, "cboStandards")->count(), 1);
    EXPECT_FALSE(w.grid()->isVisible());
    EXPECT_EQ(child<QComboBox>(&w, "cboAgeGroup")->count(), 0);
    for (int n : {0, 1, 2, 3, 7}) {
        script().clear();
        click(&w, QStringLiteral("SSCTool(%1)").arg(n));
        EXPECT_EQ(script().messages(), QStringList({"Please select a standard or create a new standard."})) << n;
    }
    click(&w, "SSCTool(4)");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StandardsWindowsTest, BrowserShowsTheDemoStandard) {
    addDemoStandard();
    s.gStdTable = "AG2024";
    frmStan w(*ws);
    w.show();
    EXPECT_EQ(w.model()->rowCount(), 20);
    QComboBox* ages = child<QComboBox>(&w, "cboAgeGroup");
    QStringList entries;
    for (int i = 0; i < ages->count(); ++i) entries << ages->itemText(i);
    EXPECT_EQ(entries, QStringList({"All", "08 & Under", "Open", "09 - 10", "11 - 12", "13 & Over"}));

    // No speed chosen shows both kinds; "Faster or Equal" the faster columns of the four designators.
    EXPECT_EQ(visibleTimeColumns(w), range(6, 9) + range(18, 21));
    click(&w, "SSOSlow(0)");
    EXPECT_EQ(visibleTimeColumns(w), range(6, 9));
    click(&w, "SSOSlow(2)");
    child<QComboBox>(&w, "cboDesig")->setCurrentIndex(2);
    EXPECT_EQ(visibleTimeColumns(w), QList<int>({7, 19}));

    // Course LCM: the first time column shows S(12).
    child<QComboBox>(&w, "ComboArray(3)")->setCurrentIndex(2);
    EXPECT_EQ(w.model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Faster LCM\nAAAA"));
    EXPECT_EQ(w.model()->headerData(18, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Slower LCM\nAAAA"));
    EXPECT_EQ(child<QComboBox>(&w, "cboDesig")->currentIndex(), 0);

    // An age group and a sex narrow the rows; a typed time is stored in hundredths.
    ages->setCurrentIndex(3);
    EXPECT_EQ(w.model()->rowCount(), 4);
    click(&w, "optSex(1)");
    ASSERT_EQ(w.model()->rowCount(), 2);
    const QModelIndex cell = w.model()->index(0, 6);
    ASSERT_TRUE(w.model()->setData(cell, "1:05.32", Qt::EditRole));
    EXPECT_EQ(m_db->scalar("SELECT \"S(12)\" FROM AG2024 WHERE Std = ?", {w.model()->rows().at(0).std}).toInt(), 6532);
    EXPECT_EQ(w.model()->data(cell, Qt::DisplayRole).toString(), QStringLiteral(" 1:05.32"));
    EXPECT_EQ(w.model()->data(w.model()->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("9"));

    ages->setCurrentIndex(0);
    click(&w, "optSex(2)");
    child<QComboBox>(&w, "ComboArray(3)")->setCurrentIndex(0);
    click(&w, "SSOSlow(0)");
    w.resize(900, 520);
    screenshot(w, "frmStan");
}

TEST_F(StandardsWindowsTest, DeletingRowsAndTheWholeStandard) {
    addDemoStandard();
    s.gStdTable = "AG2024";
    frmStan w(*ws);
    w.show();
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    const StandardRow first = w.model()->rows().at(0);
    script().answer(MsgResult::No);
    click(&w, "SSCTool(2)");
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Standard"));
    EXPECT_EQ(script().last().text, removeRowQuestion(first));
    EXPECT_EQ(w.model()->rowCount(), 20);
    script().answer(MsgResult::Yes);
    click(&w, "SSCTool(2)");
    EXPECT_EQ(w.model()->rowCount(), 19);

    script().answer(MsgResult::No);
    EXPECT_FALSE(w.RemoveEntireStandard());
    EXPECT_TRUE(m_db->tableExists("AG2024"));
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(w.RemoveEntireStandard());
    EXPECT_EQ(script().last().text, QStringLiteral("Warning: This will completely remove the currently displayed "
                                                   "standard.\rAre you sure you want to delete the [AG2024] Time "
                                                   "Standard ?"));
    EXPECT_FALSE(m_db->tableExists("AG2024"));
    EXPECT_EQ(s.gStdTable, QString());
    EXPECT_EQ(child<QComboBox>(&w, "cboStandards")->count(), 1);
}

TEST_F(StandardsWindowsTest, EmptyStandardOffersOnlyAdding) {
    StandardDefinition d;
    d.name = "EMPTY";
    d.codes[0] = "A";
    ASSERT_TRUE(ws->changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
    frmStan w(*ws);
    w.show();
    for (int n : {1, 2, 3, 7}) {
        script().clear();
        click(&w, QStringLiteral("SSCTool(%1)").arg(n));
        EXPECT_EQ(script().messages(), QStringList({"No Standard has been added yet."})) << n;
    }
}

TEST_F(StandardsWindowsTest, RowEditorAddsChecksAndRefusesDuplicates) {
    addDemoStandard();
    frmStanAdd add(*ws, "AG2024", SexFilter::Female, nullptr);
    EXPECT_EQ(script().messages(), QStringList({"Since you have filtered your standards to view Females only, you can "
                                                "only add standards for Females."}));
    EXPECT_TRUE(child<QRadioButton>(&add, "SSOSex(1)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&add, "SSOSex(0)")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&add, "SSOI_R(0)")->isChecked());
    script().clear();
    click(&add, "cmdSave(0)");
    EXPECT_EQ(script().messages(), QStringList({"Please set the age range."}));

    click(&add, "SSOAge(11)");
    EXPECT_TRUE(child<QLineEdit>(&add, "txtAge(0)")->isEnabled());
    type(&add, "txtAge(0)", "12");
    type(&add, "txtAge(1)", "10");
    click(&add, "SSOptDist(2)");
    click(&add, "SSOptStroke(3)");
    script().clear();
    click(&add, "cmdSave(0)");
    EXPECT_EQ(script().messages(), QStringList({"High Age must be greater than Low Age."}));
    type(&add, "txtAge(1)", "14");
    EXPECT_EQ(child<QLabel>(&add, "lblAge")->text(), QStringLiteral("12 - 14"));
    screenshot(add, "frmStanAdd");
    script().clear();
    click(&add, "cmdSave(0)");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    EXPECT_NE(add.savedKey(), 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM AG2024 WHERE Lo_Age = 12 AND Hi_age = 14 AND Sex = 'F' AND "
                           "Stroke = 3 AND Distance = 100").toInt(), 1);
    // Cleared for the next row; the sex stays forced.
    EXPECT_FALSE(child<QRadioButton>(&add, "SSOAge(11)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&add, "SSOSex(0)")->isEnabled());

    // The same row again: refused.
    click(&add, "SSOAge(7)");
    click(&add, "SSOAge(11)");
    type(&add, "txtAge(0)", "12");
    type(&add, "txtAge(1)", "14");
    click(&add, "SSOptDist(2)");
    click(&add, "SSOptStroke(3)");
    click(&add, "SSOSex(1)");
    script().clear();
    click(&add, "cmdSave(0)");
    EXPECT_EQ(script().messages(), QStringList({"That times standard already exists."}));
}

TEST_F(StandardsWindowsTest, RowEditorSavesAnUnchangedRowAsItWas) {
    addDemoStandard();
    m_db->execute("UPDATE AG2024 SET Sex = 'X', Lo_Age = 1 WHERE Lo_Age = 0 AND Hi_age = 99 AND Sex = 'F' AND "
                  "Stroke = 1");
    const QList<StandardRow> rows = selectRows(*m_db, "AG2024", "Sex = 'X'", {}, {});
    ASSERT_EQ(rows.size(), 1);
    frmStanAdd edit(*ws, "AG2024", SexFilter::Both, &rows.first());
    EXPECT_TRUE(child<QRadioButton>(&edit, "SSOAge(4)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&edit, "SSOptDist(1)")->isChecked());
    click(&edit, "cmdSave(0)");
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    const QList<StandardRow> after = selectRows(*m_db, "AG2024", "Std = ?", {rows.first().std}, {});
    EXPECT_EQ(after.first().sex, QStringLiteral("X"));
    EXPECT_EQ(after.first().loAge, 1);
    EXPECT_EQ(after.first().hiAge, 99);
}

TEST_F(StandardsWindowsTest, DefinitionWindowCreatesAndCopies) {
    addDemoStandard();
    frmDesig create(*ws, false, QString());
    type(&create, "txtStdName", " pac ");
    type(&create, "txtYear", "2025");
    type(&create, "txtStdDescript", "Pacific Champs");
    const char* codes[] = {"JO", "SR", "", "NAT"};
    for (int i = 0; i < 4; ++i) type(&create, QStringLiteral("txtDesig(%1)").arg(i), codes[i]);
    type(&create, "txtDescript(0)", "Junior Olympic");
    create.show();
    click(&create, "cmdDone(0)");
    EXPECT_EQ(script().messages(), QStringList({"You can't skip any lines when adding designators."}));
    EXPECT_EQ(create.focusWidget(), child<QLineEdit>(&create, "txtDesig(2)"));
    screenshot(create, "frmDesig");
    type(&create, "txtDesig(2)", "SEC");
    script().clear();
    click(&create, "cmdDone(0)");
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(s.gStdTable, QStringLiteral("PAC"));
    StandardDefinition pac;
    ASSERT_TRUE(readDefinition(*m_db, "PAC", pac));
    EXPECT_EQ(pac.texts[0], QStringLiteral("Junior Olympic"));

    frmDesig again(*ws, false, QString());
    type(&again, "txtStdName", "team");
    click(&again, "cmdDone(0)");
    EXPECT_EQ(script().messages().last(), QStringLiteral("TEAM already exists."));

    frmDesig copy(*ws, false, QString());
    type(&copy, "txtStdName", "AG2");
    child<QComboBox>(&copy, "cboStandards")->setCurrentIndex(1); // AG2024
    script().clear();
    script().answer(MsgResult::Yes);
    click(&copy, "cmdDone(0)");
    EXPECT_EQ(script().messages(), QStringList({"Copy AG2024 into AG2?", "20 standards copied."}));
    EXPECT_EQ(s.gStdTable, QStringLiteral("AG2"));
}

TEST_F(StandardsWindowsTest, DefinitionWindowRenamesTheCurrentStandard) {
    addDemoStandard();
    ws->setCurrentStandard("AG2024");
    frmDesig edit(*ws, true, "AG2024");
    EXPECT_FALSE(child<QWidget>(&edit, "ssfCopy")->isVisibleTo(&edit));
    EXPECT_EQ(child<QLineEdit>(&edit, "txtDesig(1)")->text(), QStringLiteral("AAA"));
    type(&edit, "txtStdName", "options");
    click(&edit, "cmdDone(0)");
    EXPECT_EQ(script().messages(), QStringList({"OPTIONS already exists."}));
    type(&edit, "txtStdName", "ag25");
    script().clear();
    click(&edit, "cmdDone(0)");
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(m_db->tableExists("AG25"));
    EXPECT_FALSE(m_db->tableExists("AG2024"));
    EXPECT_EQ(s.gStdTable, QStringLiteral("AG25"));
    EXPECT_EQ(s.gStdDesig.value(1), QStringLiteral(" AAA"));
}

TEST_F(StandardsWindowsTest, ExportWindowAsksThenWritesTheFile) {
    addDemoStandard();
    const QString folder = path("out");
    QDir().mkpath(folder);
    frmExStd w(*ws);
    child<QLineEdit>(&w, "Dir1")->setText(folder);
    child<QComboBox>(&w, "cboStandards")->setCurrentIndex(1);
    script().answer(MsgResult::No);
    click(&w, "OKButton");
    EXPECT_EQ(script().last().title, QStringLiteral("Export Record File"));
    EXPECT_EQ(script().last().text, QStringLiteral("Export: AG2024\r\nTo: ") + folder + "?");
    EXPECT_FALSE(QFile::exists(folder + "/AG2024.STD"));
    EXPECT_EQ(s.gStdTable, QString());
    script().clear();
    script().answer(MsgResult::Yes);
    click(&w, "OKButton");
    EXPECT_EQ(script().messages().last(), QStringLiteral("20 standards exported."));
    EXPECT_EQ(QFileInfo(folder + "/AG2024.STD").size(), 21 * 260);
    EXPECT_EQ(s.gStdTable, QStringLiteral("AG2024"));
}

TEST_F(StandardsWindowsTest, ImportWindowPreviewsRenamesAndImports) {
    addDemoStandard();
    const QString folder = path("out");
    QDir().mkpath(folder);
    ASSERT_TRUE(ws->changeStandards([&](db::Database& target) { return exportStandard(target, "AG2024", folder, QDate(2024, 1, 1)); }).ok);
    s.gDBName = "Family";

    // Not a standards file name; a cancelled choice.
    frmImpSt wrong(*ws);
    script().answerText(folder + "/AG2024.TXT");
    EXPECT_FALSE(wrong.OpenStandardFile());
    EXPECT_EQ(script().messages().last(), QStringLiteral("Not a valid filename") + folder + "/AG2024.TXT");
    script().answerCancel();
    EXPECT_FALSE(wrong.OpenStandardFile());

    // A truncated file is refused before anything is written.
    QFile::copy(folder + "/AG2024.STD", folder + "/SHORT.STD");
    QFile::resize(folder + "/SHORT.STD", 1000);
    frmImpSt broken(*ws);
    script().answerText(folder + "/SHORT.STD");
    EXPECT_FALSE(broken.OpenStandardFile());
    EXPECT_TRUE(script().messages().last().contains("truncated or damaged"));

    frmImpSt w(*ws);
    script().clear();
    script().answerText(folder + "/AG2024.STD");
    ASSERT_TRUE(w.OpenStandardFile());
    EXPECT_EQ(script().last().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(script().last().text, QStringLiteral("Import Standard"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtStdName")->text(), QStringLiteral("AG2024"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtYear")->text(), QStringLiteral("2024"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtTime(0)")->text(), QStringLiteral("AAAA"));
    EXPECT_EQ(child<QGroupBox>(&w, "frameStd")->title(), QStringLiteral("Female 50 Free   8 and Under"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtTime(12)")->text(), QStringLiteral("   28.00S"));
    screenshot(w, "frmImpSt");

    // Overwriting asked and refused; a name of another table refused; then a new name.
    script().clear();
    script().answer(MsgResult::No);
    click(&w, "cmdImport(0)");
    EXPECT_EQ(script().messages(), QStringList({"A time standard file by the name of AG2024 is already in the Family "
                                                "database.\r\nDo you want to overwrite it?",
                                                "User canceled import."}));
    type(&w, "txtStdName", "team");
    script().clear();
    script().answer(MsgResult::Yes);
    click(&w, "cmdImport(0)");
    EXPECT_EQ(script().messages(), QStringList({"You have changed the standard name from AG2024 to TEAM.\r\nDo you "
                                                "want to continue with this new name?",
                                                "TEAM is the name of a table of the database that is not a time "
                                                "standard.  Please choose another name."}));
    EXPECT_TRUE(m_db->tableExists("TEAM"));
    type(&w, "txtStdName", "my std.04");
    script().clear();
    script().answer(MsgResult::Yes);
    click(&w, "cmdImport(0)");
    EXPECT_EQ(script().messages(), QStringList({"You have changed the standard name from TEAM to MYSTD04.\r\nDo you "
                                                "want to continue with this new name?",
                                                "A Total of 60 standards were imported."}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.gStdTable, QStringLiteral("MYSTD04"));
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM MYSTD04").toInt(), 20);
}

// Standards > Import in the main window: the chooser opens in the program folder, where the
// published motivational standards the program ships lie; OK imports them, and the results list's
// Standard column then shows each swim's published level, at a cut-off and a hundredth slower.
TEST_F(StandardsWindowsTest, TheImportMenuOffersTheShippedStandardsAndTheResultsListShowsTheirLevels) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString shipped = AppPaths::programFolder() + "/USAMOT28.STD";
    ASSERT_TRUE(QFileInfo::exists(shipped));
    frmMDI main(*ws);
    main.show();
    bool imported = false;
    kvrtest::expectModal([&](QWidget* modal) {
        auto* w = qobject_cast<frmImpSt*>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(child<QLineEdit>(w, "txtStdName")->text(), QStringLiteral("USAMOT28"));
        EXPECT_EQ(child<QLineEdit>(w, "txtYear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(child<QLineEdit>(w, "txtTime(0)")->text(), QStringLiteral("AAAA"));
        EXPECT_EQ(child<QLineEdit>(w, "txtTime(5)")->text(), QStringLiteral("B"));
        EXPECT_EQ(child<QLineEdit>(w, "txtTime(6)")->text(), QString());
        click(w, "cmdImport(0)");
        imported = true;
    });
    script().answerText(shipped);
    main.menuItem("mnuStandard", 1)->trigger();
    ASSERT_TRUE(imported);
    ASSERT_FALSE(script().calls().isEmpty());
    EXPECT_EQ(script().calls().first().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(script().calls().first().text, QStringLiteral("Import Standard"));
    EXPECT_EQ(script().calls().first().title, AppPaths::programFolder());
    EXPECT_EQ(script().messages(), QStringList({"A Total of 528 standards were imported."}));
    EXPECT_EQ(s.gStdTable, QStringLiteral("USAMOT28"));
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM USAMOT28").toInt(), 176);

    QList<results::ResultRow> rows;
    QStringList expected;
    for (const auto& e : standardstest::publishedEvents()) {
        if (e.stroke >= 6) continue; // relay standards are not imported
        for (qint32 cutoff : e.cutoffs)
            for (qint32 time : {cutoff, cutoff + 1}) {
                results::ResultRow r;
                r.Score = time;
                r.Sex = QString::fromLatin1(e.sex);
                r.Distance = e.distance;
                r.Stroke = e.stroke;
                r.Age = e.high;
                r.Course = QString::fromLatin1(e.course);
                rows << r;
                const int level = standardstest::publishedLevel(e, time);
                expected << (level < 0 ? QStringLiteral("    ") : standardstest::publishedLevels()[level]);
            }
    }
    ResultsGridModel model(s);
    model.setRows(rows);
    ResultsGridModel::Display display;
    display.showStandards = true;
    display.standard = ws->currentStandard();
    model.setDisplay(display);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r) shown << model.text(r, ResultsGridModel::Standard);
    EXPECT_EQ(shown, expected);
    // The 13-14 girl's 100 free in yards at each level's cut-off and a hundredth slower.
    EXPECT_EQ(shown.mid(0, 12), QStringList({"AAAA", "AAA", "AAA", "AA", "AA", "A", "A", "BB", "BB", "B", "B", "    "}));
}

TEST_F(StandardsWindowsTest, PrintWindowRefusesWithoutCourseOrStandard) {
    addDemoStandard();
    ws->setCurrentStandard("AG2024");
    frmRptStandards fromMenu(*ws, false);
    EXPECT_TRUE(child<QComboBox>(&fromMenu, "cboStandards")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&fromMenu, "SSOOrient(0)")->isChecked());
    click(&fromMenu, "SSCPrint(0)");
    EXPECT_EQ(script().messages(), QStringList({"Please select a Course."}));
    click(&fromMenu, "optCourse(1)");
    EXPECT_EQ(fromMenu.courseCode(), QStringLiteral("S"));
    QComboBox* standards = child<QComboBox>(&fromMenu, "cboStandards");
    standards->setCurrentIndex(0);
    emit standards->activated(0);
    EXPECT_EQ(s.gStdTable, QString());
    script().clear();
    click(&fromMenu, "SSCPrint(0)");
    EXPECT_EQ(script().messages(), QStringList({"Please select a Standard."}));

    ws->setCurrentStandard("AG2024");
    frmRptStandards fromBrowser(*ws, true, 2);
    EXPECT_EQ(fromBrowser.courseCode(), QStringLiteral("L"));
    EXPECT_TRUE(child<QRadioButton>(&fromBrowser, "optCourse(2)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&fromBrowser, "optCourse(0)")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&fromBrowser, "cboStandards")->isEnabled());
}

TEST_F(StandardsWindowsTest, BrowserLetsGoOfAClosedDatabase) {
    addDemoStandard();
    s.gStdTable = "AG2024";
    frmStan w(*ws);
    w.show();
    ASSERT_GT(w.model()->rowCount(), 0);
    emit ws->databaseChanged();
    EXPECT_FALSE(w.isVisible());
    m_db->close();
    EXPECT_FALSE(w.model()->setData(w.model()->index(0, 6), "1:05.32", Qt::EditRole));
}

// The filler every standards combo shares: a blank item, the catalogue in stored order with the
// table name as data, the named standard chosen whatever its letter case.
TEST_F(StandardsWindowsTest, TheStandardsComboListsTheCatalogueAndChoosesTheNamedOne) {
    addDemoStandard();
    m_db->execute("INSERT INTO STDNAME (StdFile, Year, Descript) VALUES ('SEC', '2023', 'Sectionals')");
    QComboBox combo;
    EXPECT_EQ(fillStandardsCombo(&combo, *ws, "sec"), 2);
    QStringList items, names;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
        names << combo.itemData(i).toString();
    }
    EXPECT_EQ(items, QStringList({"", "AG2024  2024 Age Group Motivational", "SEC  2023 Sectionals"}));
    EXPECT_EQ(names, QStringList({"", "AG2024", "SEC"}));
    EXPECT_EQ(combo.currentIndex(), 2);
    fillStandardsCombo(&combo, *ws, "none such");
    EXPECT_EQ(combo.currentIndex(), 0);
    m_db->close();
    s.gDBOpen = false;
    EXPECT_EQ(fillStandardsCombo(&combo, *ws, "SEC"), 0);
    EXPECT_EQ(combo.count(), 1);
}

} // namespace
