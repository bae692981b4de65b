/*
 * Tests the standards windows by clicking and typing through the browser and the row editor,
 * definition, import, export and print windows, then checking the messages raised, the widgets and
 * the database. Answers to prompts are queued in a shared script, and the handler for a modal
 * window is registered before the call that opens it, since it runs while that window is up. Many
 * tests fill the database with one demo standard of twenty rows, whose computed times and counts
 * give the expected values. A second fixture checks the list of standards without opening a
 * window.
 */
#include "support/QtPrint.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "core/standards/StandardsTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "ui/app/frmMDI.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/standards/StandardsModel.h"
#include "ui/standards/frmStan.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::standards;
using kvrtest::script;


namespace {

// Saves a picture of the window into the folder KVR_SCREENSHOTS names, or the test's folder.
void screenshot(QWidget& w, const QString& name) {
    // Pending events are handled first so that the picture shows the window's latest state.
    QApplication::processEvents();
    const QPixmap picture = w.grab();
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariableIsSet("KVR_SCREENSHOTS") ? qEnvironmentVariable("KVR_SCREENSHOTS")
                                                                        : QDir::currentPath() + "/screenshots";
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/" + name + ".png"));
}

// The standards windows as a user drives them: the browser opened from the Standards menu, its
// commands by their buttons and menu items, its modal windows answered with clicks and keys.
class StandardsWindowsTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openFamilyDatabase();
    }
    // Asks the workspace on each call, so a test that switches databases does not keep hold of the
    // earlier one.
    db::Database& db() const { return workspace().database(); }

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
        ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
        db::TableCursor t = db().openTable("AG2024");
        // Five age ranges, two sexes and two strokes give 20 rows, the number that the browsing,
        // deletion, copy, export and import tests expect. The age list shows 0-99 as Open and
        // 13-99 as 13 & Over.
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
                            // The time is in hundredths and depends on the stroke, the designator
                            // k, the lowest age and the column block c. For stroke 1, k = 1, age 9
                            // and c = 2 it is 2800 + 150 + 360 + 600 = 3910, stored in S(25), with
                            // 4060 in F(25). The first row's S(0) is 2800, which the import
                            // preview shows as 28.00.
                            const int base = (stroke == 1 ? 2800 : 6500) + 150 * k + 40 * a[0] + 300 * c;
                            t.setValue(QStringLiteral("S(%1)").arg(12 * c + k), base);
                            t.setValue(QStringLiteral("F(%1)").arg(12 * c + k), base + 150);
                        }
                    t.update();
                }
        settle(); // the notice of the rows written
        // No standard is left current, so a test that wants the browser to open on AG2024 sets it
        // itself, and the export test can see that a refusal leaves it empty.
        workspace().setCurrentStandard(QString());
    }

    // The browser, opened from the main window's Standards menu (it shows the current standard).
    frmStan* openBrowser() {
        menu(QStringLiteral("mnuStandard"), Menu::Standards::AddEditStandards);
        auto* browser = openWindow<frmStan>();
        EXPECT_NE(browser, nullptr);
        return browser;
    }
    // The browser's time grid and its frozen key columns, and the rows they show.
    static QTableView* timeGrid(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStan")); }
    static QTableView* keyGrid(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStanKeys")); }
    static StandardsModel* shownRows(QWidget* browser) { return dynamic_cast<StandardsModel*>(timeGrid(browser)->model()); }
    static QList<int> visibleTimeColumns(QWidget* browser) {
        QList<int> l;
        // Gives model column numbers from FirstFaster up to but not including Filler, whether or
        // not a column is scrolled into sight.
        for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c)
            if (!timeGrid(browser)->isColumnHidden(c)) l << c;
        return l;
    }
    // A menu item of a window's own menu bar, triggered as a click on it does.
    static void menuItem(QWidget* window, const char* name) {
        auto* item = find<QAction>(window, QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        // Tests look at the outcome of a modal window right after this call, so the handler given
        // to inModal must be registered before it.
        item->trigger();
        settle();
    }
    static QAbstractButton* button(QWidget* window, const QString& name) { return find<QAbstractButton>(window, name); }
    // The row of the browser that shows the row of the standard with that key (-1 when none).
    static int rowOfKey(QWidget* browser, qint32 key) {
        StandardsModel* m = shownRows(browser);
        // Searched by key, so a test need not assume the order in which the browser lists the
        // rows.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->keyAt(r) == key) return r;
        return -1;
    }
    // Acts in the next modal window of that object name, which must show; Esc closes it afterwards
    // when it is still open.
    static void inModal(const QString& name, const std::function<void(QWidget*)>& act) {
        // This only registers the handler; it runs once the caller opens the window, and the
        // expectations inside it are checked then. Whatever a handler captures by reference must
        // outlive that opening call.
        kvrtest::expectModal(
            [act](QWidget* w) {
                act(w);
                // The pointer is only compared here: if act closed the window, it is no longer the
                // active modal one and no key is sent to it.
                if (QApplication::activeModalWidget() == w) QTest::keyClick(w, Qt::Key_Escape);
                settle();
            },
            name);
    }
};

QList<int> range(int from, int to) {
    // Both ends are included: range(6, 9) is 6, 7, 8, 9.
    QList<int> l;
    for (int i = from; i <= to; ++i) l << i;
    return l;
}

TEST_F(StandardsWindowsTest, BrowserWithoutAStandardRefusesItsCommands) {
    // A guarded pointer, because closing the window at the end of the test may delete it.
    QPointer<frmStan> w = openBrowser();
    ASSERT_FALSE(w.isNull());
    // The one entry is the blank one that stands for no standard.
    EXPECT_EQ(find<QComboBox>(w, "cboStandards")->count(), 1);
    EXPECT_FALSE(timeGrid(w)->isVisible());
    EXPECT_EQ(find<QComboBox>(w, "cboAgeGroup")->count(), 0);
    // The script is emptied for each button, so each of these commands has to raise the message
    // itself.
    for (int n : {0, 1, 2, 3, 7}) {
        script().clear();
        click(tool(w, n));
        EXPECT_EQ(script().messages(), QStringList({"Please select a standard or create a new standard."})) << n;
    }
    click(tool(w, 4));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(StandardsWindowsTest, BrowserShowsTheDemoStandard) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    frmStan* w = openBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownRows(w)->rowCount(), 20);
    QComboBox* ages = find<QComboBox>(w, "cboAgeGroup");
    QStringList entries;
    for (int i = 0; i < ages->count(); ++i) entries << ages->itemText(i);
    // Ranges come in order of low age and then high age, so 0-8 and 0-99 stand before 9-10. That
    // puts 09 - 10 at index 3, the entry picked further down.
    EXPECT_EQ(entries, QStringList({"All", "08 & Under", "Open", "09 - 10", "11 - 12", "13 & Over"}));

    // No speed chosen shows both kinds; "Faster or Equal" the faster columns of the four designators.
    EXPECT_EQ(visibleTimeColumns(w), range(6, 9) + range(18, 21));
    // Each kind of time has twelve columns, one per possible designator: faster from 6, slower
    // from 18. With four designators in use, 6 to 9 and 18 to 21 are shown, and this option leaves
    // the first group.
    click(button(w, "SSOSlow(0)"));
    EXPECT_EQ(visibleTimeColumns(w), range(6, 9));
    click(button(w, "SSOSlow(2)"));
    // Entry 0 is All, so entry 2 is the second designator: 6 + 1 = 7 among the faster columns and
    // 18 + 1 = 19 among the slower.
    pick(w, "cboDesig", 2);
    EXPECT_EQ(visibleTimeColumns(w), QList<int>({7, 19}));

    // Course LCM: the first time column shows S(12).
    pick(w, "ComboArray(3)", 2);
    EXPECT_EQ(shownRows(w)->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Faster LCM\nAAAA"));
    EXPECT_EQ(shownRows(w)->headerData(18, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Slower LCM\nAAAA"));
    // Changing the course has put the designator filter back to All.
    EXPECT_EQ(find<QComboBox>(w, "cboDesig")->currentIndex(), 0);

    // An age group and a sex narrow the rows; a typed time is stored in hundredths.
    pick(w, "cboAgeGroup", 3);
    // The 9-10 range has two sexes times two strokes, four rows; the sex filter then halves them.
    EXPECT_EQ(shownRows(w)->rowCount(), 4);
    click(button(w, "optSex(1)"));
    ASSERT_EQ(shownRows(w)->rowCount(), 2);
    // The key is kept so that the database can be asked for this very row after the edit.
    const qint32 first = shownRows(w)->keyAt(0);
    clickCell(timeGrid(w), 0, 6);
    type("1:05.32");
    key(Qt::Key_Return);
    // 1:05.32 is 60 + 5.32 = 65.32 seconds, stored as 6532. With the course chosen above, column 6
    // writes to S(12) and not to S(0).
    EXPECT_EQ(db().scalar("SELECT \"S(12)\" FROM AG2024 WHERE Std = ?", {first}).toInt(), 6532);
    EXPECT_EQ(shownRows(w)->index(0, 6).data(Qt::DisplayRole).toString(), QStringLiteral(" 1:05.32"));
    // The age column shows the plain number, unlike the zero-padded 09 of the age group list.
    EXPECT_EQ(shownRows(w)->index(0, 1).data(Qt::DisplayRole).toString(), QStringLiteral("9"));

    // The age group goes back to All and the course to its first entry, so the picture does not
    // show the narrowed list.
    pick(w, "cboAgeGroup", 0);
    click(button(w, "optSex(2)"));
    pick(w, "ComboArray(3)", 0);
    click(button(w, "SSOSlow(0)"));
    screenshot(*w, "frmStan");
}

TEST_F(StandardsWindowsTest, DeletingRowsAndTheWholeStandard) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    QPointer<frmStan> w = openBrowser();
    ASSERT_FALSE(w.isNull());
    clickCell(keyGrid(w), 0, 0);
    // Copied before any deletion: its values build the expected question, and the model's rows
    // change once one is deleted.
    const StandardRow first = shownRows(w)->rows().at(0);
    script().answer(MsgResult::No);
    click(tool(w, 2));
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Standard"));
    EXPECT_EQ(script().last().text, QStringLiteral("Remove Standard for:\r\nSex:%1\r\nLow Age:%2\r\nHigh Age: %3\r\n%4 %5?")
                                        .arg(first.sex)
                                        .arg(first.loAge)
                                        .arg(first.hiAge)
                                        .arg(first.distance)
                                        .arg(first.stroke));
    EXPECT_EQ(shownRows(w)->rowCount(), 20);
    click(tool(w, 2)); // left to its default
    EXPECT_EQ(shownRows(w)->rowCount(), 20);
    // The two earlier clicks left all 20 rows in place, so the drop to 19 belongs to this Yes
    // alone.
    script().answer(MsgResult::Yes);
    click(tool(w, 2));
    EXPECT_EQ(shownRows(w)->rowCount(), 19);

    // Standards > Delete Entire Standard: No, or the question's default (as Enter answers it), keeps it.
    script().answer(MsgResult::No);
    menuItem(w, "mnuDeleteStan");
    EXPECT_TRUE(db().tableExists("AG2024"));
    menuItem(w, "mnuDeleteStan");
    EXPECT_TRUE(db().tableExists("AG2024"));
    script().answer(MsgResult::Yes);
    menuItem(w, "mnuDeleteStan");
    EXPECT_EQ(script().last().text, QStringLiteral("Warning: This will completely remove the currently displayed "
                                                   "standard.\rAre you sure you want to delete the [AG2024] Time "
                                                   "Standard ?"));
    EXPECT_FALSE(db().tableExists("AG2024"));
    // Deleting the current standard clears the choice in the workspace too, and the browser stays
    // open with just the blank entry in its list.
    EXPECT_EQ(workspace().currentStandard(), QString());
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(find<QComboBox>(w, "cboStandards")->count(), 1);
}

TEST_F(StandardsWindowsTest, EmptyStandardOffersOnlyAdding) {
    // A definition alone, with one designator and no rows. This differs from having no standard:
    // one is chosen in the browser, so the refusal is worded differently.
    StandardDefinition d;
    d.name = "EMPTY";
    d.codes[0] = "A";
    ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
    workspace().setCurrentStandard("EMPTY");
    frmStan* w = openBrowser();
    ASSERT_NE(w, nullptr);
    // Button 0, which adds a row, is not in this list; the others are refused while the standard
    // has no rows.
    for (int n : {1, 2, 3, 7}) {
        script().clear();
        click(tool(w, n));
        EXPECT_EQ(script().messages(), QStringList({"No Standard has been added yet."})) << n;
    }
}

TEST_F(StandardsWindowsTest, RowEditorAddsChecksAndRefusesDuplicates) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    click(button(browser, "optSex(1)")); // Females only
    script().clear();
    // The handler runs inside the click on tool 0 at the end of the test. The notice about Females
    // is already in the script when it starts, so it is raised before the editor can be used.
    inModal("frmStanAdd", [&](QWidget* add) {
        EXPECT_EQ(script().messages(), QStringList({"Since you have filtered your standards to view Females only, you "
                                                    "can only add standards for Females."}));
        EXPECT_TRUE(find<QRadioButton>(add, "SSOSex(1)")->isChecked());
        EXPECT_FALSE(find<QRadioButton>(add, "SSOSex(0)")->isEnabled());
        EXPECT_TRUE(find<QRadioButton>(add, "SSOI_R(0)")->isChecked());
        script().clear();
        click(button(add, "cmdSave(0)"));
        // The sex and SSOI_R(0) are already set at this point, while age, distance and stroke are
        // not; the age range is what the editor asks for first.
        EXPECT_EQ(script().messages(), QStringList({"Please set the age range."}));

        click(button(add, "SSOAge(11)"));
        // This age option opens the two boxes for a range typed by hand.
        EXPECT_TRUE(find<QLineEdit>(add, "txtAge(0)")->isEnabled());
        typeOver(add, "txtAge(0)", "12");
        typeOver(add, "txtAge(1)", "10");
        click(button(add, "SSOptDist(2)"));
        click(button(add, "SSOptStroke(3)"));
        script().clear();
        click(button(add, "cmdSave(0)"));
        // 12 to 10 is upside down and is refused. Typing 14 makes the range valid, and the label
        // follows it without a save.
        EXPECT_EQ(script().messages(), QStringList({"High Age must be greater than Low Age."}));
        typeOver(add, "txtAge(1)", "14");
        EXPECT_EQ(find<QLabel>(add, "lblAge")->text(), QStringLiteral("12 - 14"));
        screenshot(*add, "frmStanAdd");
        script().clear();
        // Counted before saving, because the browser behind the modal editor has to gain the row
        // while the editor is still open.
        const int before = shownRows(browser)->rowCount();
        click(button(add, "cmdSave(0)"));
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        // The query shows what the clicked options store: SSOptDist(2) gives distance 100,
        // SSOptStroke(3) gives stroke 3, and the forced sex gives F.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM AG2024 WHERE Lo_Age = 12 AND Hi_age = 14 AND Sex = 'F' AND "
                              "Stroke = 3 AND Distance = 100").toInt(), 1);
        EXPECT_EQ(shownRows(browser)->rowCount(), before + 1);
        // Cleared for the next row; the sex stays forced.
        EXPECT_FALSE(find<QRadioButton>(add, "SSOAge(11)")->isChecked());
        EXPECT_FALSE(find<QRadioButton>(add, "SSOSex(0)")->isEnabled());

        // The same row again: refused.
        click(button(add, "SSOAge(7)"));
        click(button(add, "SSOAge(11)"));
        // The save has cleared the form, so the same range, distance, stroke and sex are entered
        // again one by one to meet the row just stored.
        typeOver(add, "txtAge(0)", "12");
        typeOver(add, "txtAge(1)", "14");
        click(button(add, "SSOptDist(2)"));
        click(button(add, "SSOptStroke(3)"));
        click(button(add, "SSOSex(1)"));
        script().clear();
        click(button(add, "cmdSave(0)"));
        EXPECT_EQ(script().messages(), QStringList({"That times standard already exists."}));
    });
    click(tool(browser, 0));
}

// The Low Age and High Age boxes keep their places while the age label follows the typing: a click
// where High Age showed lands in it, so a range typed upside down is refused and nothing is saved.
TEST_F(StandardsWindowsTest, RowEditorAgeBoxesStayPutWhileTheAgeLabelChanges) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // Taken before the editor opens, to prove at the end that the refused row was not stored.
    const qint64 rows = db().scalar("SELECT COUNT(*) FROM AG2024").toLongLong();
    script().clear();
    inModal("frmStanAdd", [&](QWidget* add) {
        auto* low = find<QLineEdit>(add, "txtAge(0)");
        auto* high = find<QLineEdit>(add, "txtAge(1)");
        click(button(add, "SSOAge(11)"));
        // Places are taken in the dialog's coordinates, so a move of a container that holds the
        // boxes is noticed as well.
        const QRect lowPlace(low->mapTo(add, QPoint()), low->size());
        const QPoint highCentre = high->mapTo(add, high->rect().center());
        typeOver(add, "txtAge(0)", "12");
        // With only a low age typed, the label reads as an open-ended range. Its longer or shorter
        // text must not push the boxes aside.
        EXPECT_EQ(find<QLabel>(add, "lblAge")->text(), QStringLiteral("12 and Over"));
        EXPECT_EQ(QRect(low->mapTo(add, QPoint()), low->size()), lowPlace);
        // The user clicks where High Age was before typing, and types its age.
        QWidget* under = add->childAt(highCentre);
        // The widget is looked up at the remembered point instead of being taken from the High Age
        // pointer. If the box had moved, the click would land elsewhere and the focus check below
        // would fail.
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(add, highCentre));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), high);
        type("10");
        click(button(add, "SSOptDist(2)"));
        click(button(add, "SSOptStroke(3)"));
        click(button(add, "SSOSex(1)"));
        script().clear();
        click(button(add, "cmdSave(0)"));
        // Low Age holds 12 and High Age 10, so this refusal shows that each number reached the box
        // meant for it.
        EXPECT_EQ(script().messages(), QStringList({"High Age must be greater than Low Age."}));
    });
    click(tool(browser, 0));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM AG2024").toLongLong(), rows);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM AG2024 WHERE Lo_Age = 12").toLongLong(), 0);
}

TEST_F(StandardsWindowsTest, RowEditorSavesAnUnchangedRowAsItWas) {
    addDemoStandard();
    // Changed directly in the database, before the browser opens and reads the rows. Exactly one
    // demo row matches, the 0-99 female 50, and it becomes sex X with ages 1-99.
    db().execute("UPDATE AG2024 SET Sex = 'X', Lo_Age = 1 WHERE Lo_Age = 0 AND Hi_age = 99 AND Sex = 'F' AND "
                 "Stroke = 1");
    const QList<StandardRow> rows = selectRows(db(), "AG2024", "Sex = 'X'", {}, {});
    ASSERT_EQ(rows.size(), 1);
    workspace().setCurrentStandard("AG2024");
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    const int row = rowOfKey(browser, rows.first().std);
    ASSERT_GE(row, 0);
    clickCell(keyGrid(browser), row, 0);
    bool closed = false;
    inModal("frmStanAdd", [&](QWidget* edit) {
        // The 1-99 row opens with an age option and a distance already chosen, and the save that
        // follows raises no message although nothing was touched.
        EXPECT_TRUE(find<QRadioButton>(edit, "SSOAge(4)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(edit, "SSOptDist(1)")->isChecked());
        click(button(edit, "cmdSave(0)"));
        EXPECT_TRUE(script().messages().isEmpty());
        // When editing, a save closes the window; when adding, the window stays open for the next
        // row.
        closed = QApplication::activeModalWidget() != edit;
    });
    click(tool(browser, 1));
    EXPECT_TRUE(closed);
    // Read again by key, because the check is on the stored values: X and 1 must have come through
    // the save as they were.
    const QList<StandardRow> after = selectRows(db(), "AG2024", "Std = ?", {rows.first().std}, {});
    EXPECT_EQ(after.first().sex, QStringLiteral("X"));
    EXPECT_EQ(after.first().loAge, 1);
    EXPECT_EQ(after.first().hiAge, 99);
}

// Enter in a field of each standards form presses its OK, as a click does: the row editor saves the
// row, the definition window its standard, the import window imports.
TEST_F(StandardsWindowsTest, EnterInAFieldPressesOK) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    // Puts the program's files in its folder, USAMOT28.STD among them, which the import case
    // opens.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    clickCell(keyGrid(browser), 0, 0);
    // One entry per form: the window's object name, the field that gets the focus and the action
    // that opens the window. The actions capture the browser by reference, so they are valid only
    // within this test.
    struct Case {
        const char* window;
        const char* field;
        std::function<void()> open;
    };
    const QList<Case> cases = {
        {"frmStanAdd", "SSOSex(0)", [&] { click(tool(browser, 1)); }},
        {"frmDesig", "txtStdDescript", [&] { menuItem(browser, "mnuDesignators"); }},
        {"frmImpSt", "txtStdName", [&] {
             // The file chooser comes before the import window. Its answer is queued here, inside
             // the opening action, because the loop clears the script just before calling it.
             script().answerText(AppPaths::programFolder() + "/USAMOT28.STD");
             menu("mnuStandard", Menu::Standards::ImportStandards);
         }},
    };
    for (const Case& c : cases) {
        // Reset for each form, so that one which stays open is not hidden by the success of the
        // one before.
        bool closed = false;
        script().clear();
        inModal(c.window, [&](QWidget* w) {
            // The focus goes to a field and not to the OK button, so Enter has to reach OK through
            // the form.
            find<QWidget>(w, c.field)->setFocus(Qt::TabFocusReason);
            key(Qt::Key_Return);
            // Waits up to two seconds for the window to hide, since it may close after the key
            // itself has been handled.
            closed = QTest::qWaitFor([w] { return !w->isVisible(); }, 2000);
        });
        c.open();
        EXPECT_TRUE(closed) << c.window << " " << script().messages().join('|').toStdString();
    }
    // A closed window alone could also mean a cancel; the new table shows that the import was
    // carried out.
    EXPECT_TRUE(db().tableExists("USAMOT28"));
}

TEST_F(StandardsWindowsTest, DefinitionWindowCreatesAndCopies) {
    addDemoStandard();
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    inModal("frmDesig", [](QWidget* create) {
        // Typed with blanks and in lower case to check that the name is trimmed and upper-cased:
        // the standard becomes PAC.
        typeOver(create, "txtStdName", " pac ");
        typeOver(create, "txtYear", "2025");
        typeOver(create, "txtStdDescript", "Pacific Champs");
        // The empty third code leaves a gap before NAT. The save is refused and the focus goes to
        // the empty box, txtDesig(2); filling it lets the same button succeed.
        const char* codes[] = {"JO", "SR", "", "NAT"};
        for (int i = 0; i < 4; ++i) typeOver(create, QStringLiteral("txtDesig(%1)").arg(i), codes[i]);
        typeOver(create, "txtDescript(0)", "Junior Olympic");
        click(button(create, "cmdDone(0)"));
        EXPECT_EQ(script().messages(), QStringList({"You can't skip any lines when adding designators."}));
        EXPECT_EQ(create->focusWidget(), find<QLineEdit>(create, "txtDesig(2)"));
        screenshot(*create, "frmDesig");
        typeOver(create, "txtDesig(2)", "SEC");
        script().clear();
        click(button(create, "cmdDone(0)"));
        EXPECT_TRUE(script().messages().isEmpty());
    });
    menuItem(browser, "mnuCreate");
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("PAC"));
    StandardDefinition pac;
    // Read from the database and not from the window, to show that the text beside the first code
    // was stored.
    ASSERT_TRUE(readDefinition(db(), "PAC", pac));
    EXPECT_EQ(pac.texts[0], QStringLiteral("Junior Olympic"));

    inModal("frmDesig", [](QWidget* again) {
        // TEAM is already a table of the database, so the name is refused although no standard
        // bears it. The window stays open after the refusal, and inModal closes it with Esc.
        typeOver(again, "txtStdName", "team");
        click(button(again, "cmdDone(0)"));
        EXPECT_EQ(script().messages().last(), QStringLiteral("TEAM already exists."));
    });
    menuItem(browser, "mnuCreate");

    inModal("frmDesig", [](QWidget* copy) {
        typeOver(copy, "txtStdName", "AG2");
        pick(copy, "cboStandards", 1); // AG2024
        script().clear();
        // Yes answers the copy question. The copy takes over the 20 demo rows, and the new
        // standard becomes the current one.
        script().answer(MsgResult::Yes);
        click(button(copy, "cmdDone(0)"));
        EXPECT_EQ(script().messages(), QStringList({"Copy AG2024 into AG2?", "20 standards copied."}));
    });
    menuItem(browser, "mnuCreate");
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG2"));
}

TEST_F(StandardsWindowsTest, DefinitionWindowRenamesTheCurrentStandard) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    inModal("frmDesig", [](QWidget* edit) {
        // isVisibleTo asks whether the copy frame is hidden within the dialog itself. Copying is
        // offered when a standard is created, not when one is edited.
        EXPECT_FALSE(find<QWidget>(edit, "ssfCopy")->isVisibleTo(edit));
        EXPECT_EQ(find<QLineEdit>(edit, "txtDesig(1)")->text(), QStringLiteral("AAA"));
        // OPTIONS is refused here in the same words as TEAM in the create window, so renaming
        // checks for a name in use too.
        typeOver(edit, "txtStdName", "options");
        click(button(edit, "cmdDone(0)"));
        EXPECT_EQ(script().messages(), QStringList({"OPTIONS already exists."}));
        // The name is upper-cased here as well: ag25 becomes AG25. The table moves with the name,
        // so AG2024 no longer exists afterwards.
        typeOver(edit, "txtStdName", "ag25");
        script().clear();
        click(button(edit, "cmdDone(0)"));
        EXPECT_TRUE(script().messages().isEmpty());
    });
    menuItem(browser, "mnuDesignators");
    EXPECT_TRUE(db().tableExists("AG25"));
    EXPECT_FALSE(db().tableExists("AG2024"));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG25"));
    // The workspace holds the codes right-aligned in four characters, so AAA comes with one blank
    // in front.
    EXPECT_EQ(workspace().standard().desig.value(1), QStringLiteral(" AAA"));
}

TEST_F(StandardsWindowsTest, ExportWindowAsksThenWritesTheFile) {
    addDemoStandard();
    const QString folder = path("out");
    QDir().mkpath(folder);
    inModal("frmExStd", [&](QWidget* w) {
        typeOver(w, "Dir1", folder);
        pick(w, "cboStandards", 1);
        // The refusal is tried first: neither the file nor the current standard may change until
        // Yes is given.
        script().answer(MsgResult::No);
        click(button(w, "OKButton"));
        EXPECT_EQ(script().last().title, QStringLiteral("Export Record File"));
        EXPECT_EQ(script().last().text, QStringLiteral("Export: AG2024\r\nTo: ") + folder + "?");
        EXPECT_FALSE(QFile::exists(folder + "/AG2024.STD"));
        EXPECT_EQ(workspace().currentStandard(), QString());
        script().clear();
        script().answer(MsgResult::Yes);
        click(button(w, "OKButton"));
        EXPECT_EQ(script().messages().last(), QStringLiteral("20 standards exported."));
        // The expected size is 21 blocks of 260 bytes for 20 rows, one block more than the rows:
        // 5460 bytes.
        EXPECT_EQ(QFileInfo(folder + "/AG2024.STD").size(), 21 * 260);
    });
    menu("mnuStandard", Menu::Standards::ExportStandards);
    // The confirmed export has made its standard the current one.
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG2024"));
}

TEST_F(StandardsWindowsTest, ImportWindowPreviewsRenamesAndImports) {
    addDemoStandard();
    const QString folder = path("out");
    QDir().mkpath(folder);
    // Exported through the core with a fixed date, so this test does not depend on the export
    // window.
    ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return exportStandard(target, "AG2024", folder, QDate(2024, 1, 1)); }).ok);

    // Not a standards file name; a cancelled choice: no window.
    script().answerText(folder + "/AG2024.TXT");
    menu("mnuStandard", Menu::Standards::ImportStandards);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The message joins its text and the path with no blank between them.
    EXPECT_EQ(script().messages().last(), QStringLiteral("Not a valid filename") + folder + "/AG2024.TXT");
    script().clear();
    script().answerCancel();
    menu("mnuStandard", Menu::Standards::ImportStandards);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(script().messages().isEmpty());

    // A truncated file is refused before anything is written.
    QFile::copy(folder + "/AG2024.STD", folder + "/SHORT.STD");
    // Cuts the copy to 1000 bytes, which is not a whole number of 260-byte blocks: three take 780
    // and four take 1040.
    QFile::resize(folder + "/SHORT.STD", 1000);
    script().answerText(folder + "/SHORT.STD");
    menu("mnuStandard", Menu::Standards::ImportStandards);
    EXPECT_TRUE(script().messages().last().contains("truncated or damaged"));

    bool closed = false;
    // The handler runs at the menu call near the end of the test. The script is cleared just
    // before that call, so the last prompt seen here is the file chooser.
    inModal("frmImpSt", [&](QWidget* w) {
        EXPECT_EQ(script().last().kind, ScriptedPrompt::Kind::OpenFile);
        EXPECT_EQ(script().last().text, QStringLiteral("Import Standard"));
        EXPECT_EQ(find<QLineEdit>(w, "txtStdName")->text(), QStringLiteral("AG2024"));
        EXPECT_EQ(find<QLineEdit>(w, "txtYear")->text(), QStringLiteral("2024"));
        EXPECT_EQ(find<QLineEdit>(w, "txtTime(0)")->text(), QStringLiteral("AAAA"));
        EXPECT_EQ(find<QGroupBox>(w, "frameStd")->title(), QStringLiteral("Female 50 Free   8 and Under"));
        // The first demo row is the 0-8 female 50 with S(0) = 2800, shown as 28.00 followed by S.
        EXPECT_EQ(find<QLineEdit>(w, "txtTime(12)")->text(), QStringLiteral("   28.00S"));
        // The twelve designators and times of a course fit a screen 800 wide, each time whole.
        EXPECT_LE(w->minimumSizeHint().width(), 790) << w->minimumSizeHint().width();
        auto* time = find<QLineEdit>(w, "txtTime(12)");
        // Asks for 8 pixels beyond the width of the text, room for the box's frame and margins, so
        // that the time is not cut off.
        EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(time->text()) + 8);
        screenshot(*w, "frmImpSt");

        // Overwriting asked and refused; a name of another table refused; then a new name.
        script().clear();
        // AG2024 is still in the database, so keeping its name leads to the overwrite question. No
        // ends this attempt but leaves the window open for another name.
        script().answer(MsgResult::No);
        click(button(w, "cmdImport(0)"));
        EXPECT_EQ(script().messages(), QStringList({"A time standard file by the name of AG2024 is already in the Family "
                                                    "database.\r\nDo you want to overwrite it?",
                                                    "User canceled import."}));
        typeOver(w, "txtStdName", "team");
        script().clear();
        // Yes answers the question about the changed name. The check for a table that is not a
        // standard comes after it, so both messages appear, and TEAM stays.
        script().answer(MsgResult::Yes);
        click(button(w, "cmdImport(0)"));
        EXPECT_EQ(script().messages(), QStringList({"You have changed the standard name from AG2024 to TEAM.\r\nDo you "
                                                    "want to continue with this new name?",
                                                    "TEAM is the name of a table of the database that is not a time "
                                                    "standard.  Please choose another name."}));
        EXPECT_TRUE(db().tableExists("TEAM"));
        // The blank and the point are dropped and the letters raised: my std.04 becomes MYSTD04.
        // The question gives TEAM as the old name, the one tried last, and not the name in the
        // file.
        typeOver(w, "txtStdName", "my std.04");
        script().clear();
        script().answer(MsgResult::Yes);
        click(button(w, "cmdImport(0)"));
        // The message counts by course: 20 rows times 3 courses make 60, while the new table holds
        // 20 rows.
        EXPECT_EQ(script().messages(), QStringList({"You have changed the standard name from TEAM to MYSTD04.\r\nDo you "
                                                    "want to continue with this new name?",
                                                    "A Total of 60 standards were imported."}));
        closed = QApplication::activeModalWidget() != w;
    });
    script().clear();
    script().answerText(folder + "/AG2024.STD");
    menu("mnuStandard", Menu::Standards::ImportStandards);
    EXPECT_TRUE(closed);
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("MYSTD04"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MYSTD04").toInt(), 20);
}

// The import window's menu bar holds E&xit, which closes it without importing.
TEST_F(StandardsWindowsTest, ImportWindowsExitMenuClosesItWithoutImporting) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    bool closed = false;
    inModal("frmImpSt", [&](QWidget* w) {
        auto* bar = w->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        QAction* exit = w->findChild<QAction*>("mnuExit");
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
        // Clicks the place where the bar draws the item instead of triggering the action, so the
        // item must really be within reach of the mouse.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(exit).center());
        closed = QTest::qWaitFor([w] { return !w->isVisible(); }, 2000);
    });
    script().answerText(AppPaths::programFolder() + "/USAMOT28.STD");
    menu("mnuStandard", Menu::Standards::ImportStandards);
    EXPECT_TRUE(closed);
    // No table and no message: the window has closed without starting an import.
    EXPECT_FALSE(db().tableExists("USAMOT28"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

// Standards > Import in the main window: the chooser opens in the program folder, where the
// published motivational standards the program ships lie; OK imports them, and the results list's
// Standard column then shows each swim's published level, at a cut-off and a hundredth slower.
TEST_F(StandardsWindowsTest, TheImportMenuOffersTheShippedStandardsAndTheResultsListShowsTheirLevels) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString shipped = AppPaths::programFolder() + "/USAMOT28.STD";
    // Checked first, so that a file which was not installed is told apart from an import that
    // failed.
    ASSERT_TRUE(QFileInfo::exists(shipped));
    bool imported = false;
    inModal("frmImpSt", [&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, "txtStdName")->text(), QStringLiteral("USAMOT28"));
        EXPECT_EQ(find<QLineEdit>(w, "txtYear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(find<QLineEdit>(w, "txtTime(0)")->text(), QStringLiteral("AAAA"));
        // Six designators are in use, in boxes 0 to 5 from AAAA to B, so box 6 is empty.
        EXPECT_EQ(find<QLineEdit>(w, "txtTime(5)")->text(), QStringLiteral("B"));
        EXPECT_EQ(find<QLineEdit>(w, "txtTime(6)")->text(), QString());
        click(button(w, "cmdImport(0)"));
        imported = QApplication::activeModalWidget() != w;
    });
    script().answerText(shipped);
    menu("mnuStandard", Menu::Standards::ImportStandards);
    ASSERT_TRUE(imported);
    // The first call recorded is the file chooser. Its title field holds the folder in which it
    // opened, not a caption.
    ASSERT_FALSE(script().calls().isEmpty());
    EXPECT_EQ(script().calls().first().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(script().calls().first().text, QStringLiteral("Import Standard"));
    EXPECT_EQ(script().calls().first().title, AppPaths::programFolder());
    // 176 rows times 3 courses make 528, the same way of counting as for the demo standard.
    EXPECT_EQ(script().messages(), QStringList({"A Total of 528 standards were imported."}));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("USAMOT28"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USAMOT28").toInt(), 176);

    // A girl and a boy, each with a swim at every published cut-off of their sex and one a hundredth
    // slower, at the event's highest age; a swim's place numbers it.
    const QHash<QString, qint32> swimmers{{"F", addSwimmer("Reed", "Ann", "F")},
                                          {"M", addSwimmer("Stone", "Bob", "M")}};
    const qint32 meet = addMeet(QStringLiteral("Spring Open"));
    QHash<QString, QStringList> expected; // by sex: the level of the swim placed n at n - 1
    {
        // The rows are written in one transaction, committed once at the end of the block. The
        // notice of them is dealt with by settle() after the commit.
        db::Transaction writing(db());
        int events = 0;
        for (const auto& e : standardstest::publishedEvents()) {
            if (e.stroke >= 6) continue; // relay standards are not imported
            const QString sex = QString::fromLatin1(e.sex);
            // A reference into the hash, which creates an empty list the first time a sex is met.
            QStringList& levels = expected[sex];
            for (qint32 cutoff : e.cutoffs)
                for (qint32 time : {cutoff, cutoff + 1}) {
                    // An event of its own for each swim: a swimmer swims an event once.
                    const qint32 event = addRow("MTEVENT",
                                                {{"Meet", meet}, {"MtEv", ++events}, {"Distance", e.distance},
                                                 {"Stroke", e.stroke}, {"I_R", "I"}, {"Sex", sex}, {"Lo_Hi", 1314}},
                                                "MtEvent");
                    // Place is the list's size plus one, worked out before the level is appended
                    // below: the first swim gets place 1 and its level index 0. Swapping the two
                    // steps would shift the places by one against the list.
                    addRow("RESULT", {{"Athlete", swimmers[sex]}, {"Meet", meet}, {"MtEvent", event},
                                      {"Score", time}, {"NT", 0}, {"Age", e.high}, {"Distance", e.distance},
                                      {"Stroke", e.stroke}, {"Course", QString::fromLatin1(e.course)}, {"I_R", "I"},
                                      {"F_P", "F"}, {"Place", int(levels.size()) + 1}});
                    // A negative level means that the time reaches none of the levels; the column
                    // is then expected to show four blanks, as wide as the code AAAA.
                    const int level = standardstest::publishedLevel(e, time);
                    levels << (level < 0 ? QStringLiteral("    ") : standardstest::publishedLevels()[level]);
                }
        }
        writing.commit();
    }
    settle(); // the notice of the rows written

    // Results, with Show Standards: each swimmer's swims show their levels.
    chooseSwimmer(swimmers["F"]);
    menu(QStringLiteral("mnuResults"));
    QWidget* list = activeChild();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmResults"));
    auto* show = find<QCheckBox>(list, QStringLiteral("chkStandards"));
    ASSERT_TRUE(show->isEnabled());
    click(show);
    ASSERT_TRUE(show->isChecked());
    // The same model is read for both swimmers, so choosing a swimmer has to refill the list that
    // is already open.
    const QAbstractItemModel* grid = find<QTableView>(list, QStringLiteral("TDBGResults"))->model();
    for (const QString& sex : {QStringLiteral("F"), QStringLiteral("M")}) {
        chooseSwimmer(swimmers[sex]);
        ASSERT_EQ(grid->rowCount(), expected[sex].size()) << sex.toStdString();
        // One slot per row, filled by place, so the order in which the list sorts the swims does
        // not matter. A place that came twice would leave another slot empty and fail the
        // comparison.
        QStringList shown(grid->rowCount());
        for (int r = 0; r < grid->rowCount(); ++r) {
            const int place = grid->index(r, ResultsGridModel::Place).data().toString().trimmed().toInt();
            ASSERT_TRUE(place >= 1 && place <= shown.size()) << place;
            shown[place - 1] = grid->index(r, ResultsGridModel::Standard).data().toString();
        }
        EXPECT_EQ(shown, expected[sex]) << sex.toStdString();
        // The 13-14 girl's 100 free in yards at each level's cut-off and a hundredth slower.
        if (sex == QLatin1String("F")) {
            // Six cut-offs with two swims each make twelve. A time at the cut-off gets the level
            // itself and a hundredth more falls to the next one, so AAAA is followed by AAA, and
            // the last B by blanks.
            EXPECT_EQ(shown.mid(0, 12),
                      QStringList({"AAAA", "AAA", "AAA", "AA", "AA", "A", "A", "BB", "BB", "B", "B", "    "}));
        }
    }
}

TEST_F(StandardsWindowsTest, PrintWindowRefusesWithoutCourseOrStandard) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    inModal("frmRptStandards", [&](QWidget* fromMenu) {
        EXPECT_TRUE(find<QComboBox>(fromMenu, "cboStandards")->isEnabled());
        EXPECT_TRUE(find<QRadioButton>(fromMenu, "SSOOrient(0)")->isChecked());
        // A standard is current but no course is chosen, so the course is what the window asks
        // for.
        click(button(fromMenu, "SSCPrint(0)"));
        EXPECT_EQ(script().messages(), QStringList({"Please select a Course."}));
        click(button(fromMenu, "optCourse(1)"));
        EXPECT_TRUE(find<QRadioButton>(fromMenu, "optCourse(1)")->isChecked()); // short-course metres
        // Choosing the blank entry clears the current standard at once, before anything is
        // printed. With a course now chosen, the standard is the one thing missing.
        pick(fromMenu, "cboStandards", 0);
        EXPECT_EQ(workspace().currentStandard(), QString());
        script().clear();
        click(button(fromMenu, "SSCPrint(0)"));
        EXPECT_EQ(script().messages(), QStringList({"Please select a Standard."}));
    });
    menu("mnuAdminRpt", Menu::Reports::TimeStandards);

    // From the browser showing long-course metres: its standard and course, fixed.
    workspace().setCurrentStandard("AG2024");
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // Entry 2 of the browser's course list corresponds to optCourse(2) in the print window, which
    // must open with that option checked.
    pick(browser, "ComboArray(3)", 2);
    inModal("frmRptStandards", [](QWidget* fromBrowser) {
        EXPECT_TRUE(find<QRadioButton>(fromBrowser, "optCourse(2)")->isChecked());
        EXPECT_FALSE(find<QRadioButton>(fromBrowser, "optCourse(0)")->isEnabled());
        EXPECT_FALSE(find<QComboBox>(fromBrowser, "cboStandards")->isEnabled());
    });
    click(tool(browser, 3));
}

TEST_F(StandardsWindowsTest, BrowserLetsGoOfAClosedDatabase) {
    addDemoStandard();
    workspace().setCurrentStandard("AG2024");
    QPointer<frmStan> w = openBrowser();
    ASSERT_FALSE(w.isNull());
    // The model gets a guarded pointer of its own, as it may be deleted together with the window.
    QPointer<StandardsModel> rows = shownRows(w);
    ASSERT_GT(rows->rowCount(), 0);
    const QString other = path("Other.mdb");
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // A time that reaches rows of the closed database is not written anywhere.
    workspace().closeDatabase();
    settle();
    // The model may have gone with the window. If it is still there, an edit must return false,
    // because no database is open for it to write to.
    if (!rows.isNull()) {
        EXPECT_FALSE(rows->setData(rows->index(0, 6), "1:05.32", Qt::EditRole));
    }
}

// The standards list that several windows share, filled from the open database (no window needed).
class StandardsComboTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        const QString file = path("Family.mdb");
        ASSERT_TRUE(workspace().createDatabase(file));
        ASSERT_TRUE(workspace().openDatabase(file));
    }
    void TearDown() override {
        // The database is closed before the base class's teardown, the reverse of the order in
        // SetUp.
        workspace().closeDatabase();
        TempHomeTest::TearDown();
    }
    db::Database& db() const { return workspace().database(); }
};

TEST_F(StandardsComboTest, TheStandardsComboListsTheCatalogueAndChoosesTheNamedOne) {
    // Only catalogue rows are written, with no tables for the standards themselves, so the entries
    // are shown to come from STDNAME.
    db().execute("INSERT INTO STDNAME (StdFile, Year, Descript) VALUES ('AG2024', '2024', 'Age Group Motivational')");
    db().execute("INSERT INTO STDNAME (StdFile, Year, Descript) VALUES ('SEC', '2023', 'Sectionals')");
    QComboBox combo;
    // The wanted name is given in lower case and still finds SEC.
    EXPECT_EQ(fillStandardsCombo(&combo, workspace(), "sec"), 2);
    QStringList items, names;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
        names << combo.itemData(i).toString();
    }
    // Entry 0 is blank and stands for no standard. The others show the name, two blanks, the year
    // and the description, and carry the plain name as item data, so code can read the name
    // without parsing the text.
    EXPECT_EQ(items, QStringList({"", "AG2024  2024 Age Group Motivational", "SEC  2023 Sectionals"}));
    EXPECT_EQ(names, QStringList({"", "AG2024", "SEC"}));
    EXPECT_EQ(combo.currentIndex(), 2);
    // A name that is not in the catalogue falls back to the blank entry, even though SEC was
    // chosen before the refill.
    fillStandardsCombo(&combo, workspace(), "none such");
    EXPECT_EQ(combo.currentIndex(), 0);
    // Without an open database the same combo is emptied down to its blank entry, so no standard
    // of the closed file stays on offer.
    workspace().closeDatabase();
    EXPECT_EQ(fillStandardsCombo(&combo, workspace(), "SEC"), 0);
    EXPECT_EQ(combo.count(), 1);
}

} // namespace
