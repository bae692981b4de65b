/*
 * Drives the standards browser on a new database holding small four-row standards and checks two
 * things: what it shows after a definition is rewritten, and which row the Delete key removes.
 * Definitions are changed both through the browser's own dialog and directly through the
 * workspace, and after each change the same check compares the list, the row count, the filters
 * and the column headings. The delete test keeps the focus in a combo box while a row is picked in
 * the frozen columns, then asks the database for the picked key. A modal dialog needs its handler
 * set before the action that opens it.
 */
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "ui/app/frmMDI.h"
#include "ui/standards/StandardsModel.h"
#include "ui/standards/frmStan.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

using namespace kvr;
using namespace kvr::standards;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The standards browser keeps showing its standard when that standard's definition changes, and
// its Delete acts on the row picked wherever the pick was made.
class StandardsBrowserShownStandardTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
    }

    // A standard with four designators D1..D4 and rows for two age groups of each sex.
    void addStandard(const QString& name) {
        StandardDefinition d;
        d.name = name;
        d.year = QStringLiteral("2024");
        d.description = name + QStringLiteral(" motivational");
        for (int i = 0; i < 4; ++i) {
            d.codes[i] = QStringLiteral("D%1").arg(i + 1);
            d.texts[i] = QStringLiteral("Level %1").arg(i + 1);
        }
        ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
        db::TableCursor t = workspace().database().openTable(name);
        // Two age ranges times two sexes make four rows, the count that expectShown and the delete
        // test rely on. A range added here changes that count and the size of the age group list
        // as well.
        const int ages[][2] = {{9, 10}, {11, 12}};
        for (const auto& a : ages)
            for (const char* sex : {"F", "M"}) {
                t.addNew();
                t.setValue(QStringLiteral("Lo_Age"), a[0]);
                t.setValue(QStringLiteral("Hi_age"), a[1]);
                t.setValue(QStringLiteral("Distance"), 50);
                t.setValue(QStringLiteral("Stroke"), 1);
                t.setValue(QStringLiteral("Sex"), QString::fromLatin1(sex));
                t.setValue(QStringLiteral("I_R"), QStringLiteral("I"));
                // Writes 2800, 2900, 3000 and 3100 into S(24) to S(27), one time for each of the
                // four designators.
                for (int k = 0; k < 4; ++k) t.setValue(QStringLiteral("S(%1)").arg(24 + k), 2800 + 100 * k);
                t.update();
            }
        settle(); // the notice of the rows written
    }
    // The browser's time grid, its frozen key columns and the rows they show.
    static QTableView* timeGrid(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStan")); }
    static QTableView* keyColumns(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStanKeys")); }
    static StandardsModel* shownRows(QWidget* browser) { return dynamic_cast<StandardsModel*>(timeGrid(browser)->model()); }
    frmStan* openBrowser() {
        menu(QStringLiteral("mnuStandard"), Menu::Standards::AddEditStandards);
        auto* browser = openWindow<frmStan>();
        EXPECT_NE(browser, nullptr);
        return browser;
    }
    static QComboBox* combo(frmStan* browser, const char* name) {
        return find<QComboBox>(browser, QString::fromLatin1(name));
    }
    static QStringList items(QComboBox* box) {
        QStringList out;
        // Trimmed so that padding around a code in the list does not make the comparison with the
        // plain codes fail.
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i).trimmed();
        return out;
    }
    // The browser's own Standards > Edit Definition and Designators, chosen with its access keys.
    void editDefinition(frmStan* browser, const std::function<void(QWidget*)>& edit) {
        // The handler has to be in place before trigger() below, because the dialog is modal and
        // is worked from inside the handler. The caller's edit runs first and cmdDone(0) then
        // accepts it, so an edit must leave the dialog open.
        expectModal(
            [edit](QWidget* dialog) {
                edit(dialog);
                click(find<QAbstractButton>(dialog, QStringLiteral("cmdDone(0)")));
            },
            QStringLiteral("frmDesig"));
        browser->findChild<QAction*>(QStringLiteral("mnuDesignators"))->trigger();
        settle();
        backToMain();
    }
    // Whether the browser shows standard `name` with its rows, age groups and the designators given.
    static void expectShown(frmStan* browser, const QString& name, const QStringList& designators) {
        EXPECT_EQ(combo(browser, "cboStandards")->currentData().toString(), name);
        EXPECT_TRUE(timeGrid(browser)->isVisible());
        EXPECT_TRUE(keyColumns(browser)->isVisible());
        EXPECT_EQ(shownRows(browser)->rowCount(), 4);
        EXPECT_EQ(items(combo(browser, "cboAgeGroup")).size(), 3); // All, 9-10, 11-12
        EXPECT_EQ(items(combo(browser, "cboDesig")), QStringList{QStringLiteral("All")} + designators);
        // Gathers the headings of the time columns that are not hidden; the key columns before
        // FirstFaster are left out.
        QStringList headings;
        for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c)
            if (!timeGrid(browser)->isColumnHidden(c))
                headings << shownRows(browser)->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A heading may hold more than its code, so this looks for the code inside the joined
        // text. The exact codes and their order are held by the cboDesig comparison above.
        for (const QString& code : designators)
            EXPECT_TRUE(headings.join(QLatin1Char('|')).contains(code)) << code.toStdString();
    }
};

TEST_F(StandardsBrowserShownStandardTest, TheStandardStaysShownWithItsNewHeadingsAfterItsDefinitionChanges) {
    addStandard(QStringLiteral("AG"));
    addStandard(QStringLiteral("PAC"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    expectShown(browser, QStringLiteral("AG"), {"D1", "D2", "D3", "D4"});

    // A designator changed in the definition window.
    editDefinition(browser, [](QWidget* dialog) {
        auto* code = find<QLineEdit>(dialog, QStringLiteral("txtDesig(1)"));
        code->setFocus();
        code->selectAll();
        type(QStringLiteral("X2"));
    });
    expectShown(browser, QStringLiteral("AG"), {"D1", "X2", "D3", "D4"});

    // Only the description changed.
    editDefinition(browser, [](QWidget* dialog) {
        auto* description = find<QLineEdit>(dialog, QStringLiteral("txtStdDescript"));
        description->setFocus();
        description->selectAll();
        type(QStringLiteral("Age group times"));
    });
    expectShown(browser, QStringLiteral("AG"), {"D1", "X2", "D3", "D4"});

    // Other codes written elsewhere (an import over it, another window).
    StandardDefinition other;
    // Starts from the stored definition so that the fields not set below, such as the year, are
    // saved back unchanged.
    ASSERT_TRUE(readDefinition(workspace().database(), QStringLiteral("AG"), other));
    other.codes = {QStringLiteral("AAAA"), QStringLiteral("AAA"), QStringLiteral("AA"), QStringLiteral("A")};
    other.texts = {};
    // This write goes straight to the workspace, with no dialog of the browser involved, so the
    // browser has to pick the change up by itself.
    ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return saveDefinition(target, QStringLiteral("AG"), other); }).ok);
    settle(); // the notice of the rows written
    settle();
    expectShown(browser, QStringLiteral("AG"), {"AAAA", "AAA", "AA", "A"});

    // Activated again, it still shows it.
    backToMain();
    activate(browser);
    expectShown(browser, QStringLiteral("AG"), {"AAAA", "AAA", "AA", "A"});
}

TEST_F(StandardsBrowserShownStandardTest, DeleteActsOnTheRowPickedInTheKeyColumnsWhateverHasTheFocus) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(shownRows(browser)->rowCount(), 4);
    // Three rounds each delete one of the four rows. The last round starts with two rows, so row
    // index 1 still exists; a fourth name here would need another row in addStandard.
    const char* focusIn[] = {"cboStandards", "cboAgeGroup", "cboDesig"};
    int left = 4;
    for (const char* name : focusIn) {
        SCOPED_TRACE(name);
        combo(browser, name)->setFocus(Qt::TabFocusReason);
        settle();
        // The second row, picked in the frozen key columns: the focus stays where it was.
        clickCell(keyColumns(browser), 1, StandardsModel::FirstFaster - 1);
        ASSERT_EQ(QApplication::focusWidget(), combo(browser, name));
        // The key is read before the deletion, since afterwards index 1 stands for a different row
        // or none.
        const qint32 picked = shownRows(browser)->keyAt(1);
        ASSERT_NE(picked, 0);
        // Emptied each round so that the count of one message below covers this deletion alone.
        script().clear();
        script().answer(MsgResult::Yes);
        key(Qt::Key_Delete);
        ASSERT_EQ(script().messages().size(), 1);
        EXPECT_EQ(script().last().title, QStringLiteral("Remove Standard"));
        --left;
        // The total falls by one and the picked key is gone: together these show that no other row
        // was removed.
        EXPECT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM AG")).toInt(), left);
        EXPECT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM AG WHERE Std = ?"), {picked}).toInt(),
                  0);
    }
}

} // namespace
