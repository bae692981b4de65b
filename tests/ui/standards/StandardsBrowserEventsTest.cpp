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
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace kvr;
using namespace kvr::standards;
using kvrtest::script;

namespace {

// The standards browser driven as a user drives it: opened from the Standards menu of the main
// window, with keys and clicks, beside other windows that change the current standard.
class StandardsBrowserEventsTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
    }

    // A standard with designators and rows (ages 0-8, 9-10, 11-12 for each sex, 50 free and 100 back),
    // made through the core as the definition window makes it.
    void addStandard(const QString& name, int designators = 4, int firstTime = 2800) {
        StandardDefinition d;
        d.name = name;
        d.year = QStringLiteral("2024");
        d.description = name + QStringLiteral(" motivational");
        for (int i = 0; i < designators; ++i) {
            d.codes[i] = QStringLiteral("D%1").arg(i + 1);
            d.texts[i] = QStringLiteral("Level %1").arg(i + 1);
        }
        ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return createStandard(target, d); }).ok);
        db::TableCursor t = workspace().database().openTable(name);
        const int ages[][2] = {{0, 8}, {9, 10}, {11, 12}};
        for (const auto& a : ages)
            for (const char* sex : {"F", "M"})
                for (int stroke : {1, 2}) {
                    t.addNew();
                    t.setValue(QStringLiteral("Lo_Age"), a[0]);
                    t.setValue(QStringLiteral("Hi_age"), a[1]);
                    t.setValue(QStringLiteral("Distance"), stroke == 1 ? 50 : 100);
                    t.setValue(QStringLiteral("Stroke"), stroke);
                    t.setValue(QStringLiteral("Sex"), QString::fromLatin1(sex));
                    t.setValue(QStringLiteral("I_R"), QStringLiteral("I"));
                    for (int k = 0; k < designators; ++k) t.setValue(QStringLiteral("S(%1)").arg(24 + k), firstTime + 100 * k);
                    t.update();
                }
        settle(); // the notice of the rows written
    }
    int rowCount(const QString& table) const {
        return workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    bool hasRow(const QString& table, qint32 key) const {
        return workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Std = ?"),
                                             {key}).toInt() == 1;
    }
    // The browser's time grid, its frozen key columns and the rows they show.
    static QTableView* timeGrid(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStan")); }
    static QTableView* keyColumns(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGStanKeys")); }
    static StandardsModel* shownRows(QWidget* browser) { return dynamic_cast<StandardsModel*>(timeGrid(browser)->model()); }
    // The browser, opened from the main window's Standards menu.
    frmStan* openBrowser() {
        menu(QStringLiteral("mnuStandard"), Menu::Standards::AddEditStandards);
        auto* browser = openWindow<frmStan>();
        EXPECT_NE(browser, nullptr);
        EXPECT_EQ(activeChild(), browser);
        return browser;
    }
    // The standard the browser's list shows.
    static QString listed(frmStan* browser) {
        return find<QComboBox>(browser, QStringLiteral("cboStandards"))->currentData().toString();
    }
    // A click on an option's circle (a click beside its caption does not choose it).
    static void choose(QWidget* option) {
        ASSERT_NE(option, nullptr);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
        settle();
    }
    // Typed into a grid cell key by key: the first key opens the cell's editor, the rest go to it.
    static void typeInCell(const QString& text) {
        for (const QChar c : text) type(QString(c));
    }
    // The grid of the browser that shows the key columns.
    static QTableView* keyView(frmStan* browser) {
        for (QTableView* view : browser->findChildren<QTableView*>())
            if (view->isVisible() && !view->isColumnHidden(0)) return view;
        return nullptr;
    }
    static qint32 firstKey(frmStan* browser) {
        return shownRows(browser)->rowCount() > 0 ? shownRows(browser)->rows().at(0).std : 0;
    }
    // Whether every key column (sex, ages, distance, stroke, kind) of the first row is in sight in a
    // grid of the browser.
    static bool keyColumnsInSight(frmStan* browser) {
        for (int c = 0; c < StandardsModel::FirstFaster; ++c) {
            bool seen = false;
            for (QTableView* view : browser->findChildren<QTableView*>()) {
                if (!view->isVisible() || view->isColumnHidden(c) || !view->model()) continue;
                const QRect cell = view->visualRect(view->model()->index(0, c));
                if (cell.isValid() && view->viewport()->rect().contains(cell)) seen = true;
            }
            if (!seen) return false;
        }
        return true;
    }
};

TEST_F(StandardsBrowserEventsTest, CommandsActOnTheStandardShownAfterAnotherWindowMadeAnotherCurrent) {
    addStandard(QStringLiteral("AG"));
    addStandard(QStringLiteral("PAC"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    ASSERT_EQ(listed(browser), QStringLiteral("AG"));

    // The standards report, from the main window's menu, chooses the other standard with the keyboard.
    onNextModal(
        [](QWidget* report) {
            auto* list = find<QComboBox>(report, QStringLiteral("cboStandards"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            settle();
            click(find<QAbstractButton>(report, QStringLiteral("SSCPrint(1)")));
        },
        QStringLiteral("frmRptStandards"));
    menu(QStringLiteral("mnuAdminRpt"), Menu::Reports::TimeStandards);
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("PAC"));
    backToMain();
    activate(browser);

    // Deleting the first row shown deletes it from the standard the browser shows, and only there.
    const QString shown = listed(browser);
    const QString other = shown == QStringLiteral("AG") ? QStringLiteral("PAC") : QStringLiteral("AG");
    const int otherRows = rowCount(other);
    clickCell(keyView(browser), 0, 0);
    const qint32 row = firstKey(browser);
    ASSERT_NE(row, 0);
    script().answer(MsgResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Standard"));
    EXPECT_FALSE(hasRow(shown, row)) << shown.toStdString();
    EXPECT_EQ(rowCount(other), otherRows);
    // The browser follows the current standard: it shows the one the report chose.
    EXPECT_EQ(shown, QStringLiteral("PAC"));
}

TEST_F(StandardsBrowserEventsTest, AddPrintAndEditActOnTheStandardShownAfterAnExport) {
    addStandard(QStringLiteral("AG"));
    addStandard(QStringLiteral("PAC"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();

    // Exporting the other standard makes it current: the browser then shows it, and its print
    // window prints it.
    const QString folder = path(QStringLiteral("out"));
    QDir().mkpath(folder);
    onNextModal(
        [folder](QWidget* exporter) {
            click(find<QLineEdit>(exporter, QStringLiteral("Dir1")));
            key(Qt::Key_A, Qt::ControlModifier);
            type(folder);
            auto* list = find<QComboBox>(exporter, QStringLiteral("cboStandards"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            script().answer(MsgResult::Yes);
            click(find<QAbstractButton>(exporter, QStringLiteral("OKButton")));
            click(find<QAbstractButton>(exporter, QStringLiteral("CancelButton")));
        },
        QStringLiteral("frmExStd"));
    menu(QStringLiteral("mnuStandard"), Menu::Standards::ExportStandards);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/PAC.STD")));
    backToMain();
    activate(browser);
    EXPECT_EQ(listed(browser), QStringLiteral("PAC"));
    QString printed;
    onNextModal(
        [&printed](QWidget* print) {
            printed = find<QComboBox>(print, QStringLiteral("cboStandards"))->currentData().toString();
            click(find<QAbstractButton>(print, QStringLiteral("SSCPrint(1)")));
        },
        QStringLiteral("frmRptStandards"));
    click(find<QAbstractButton>(browser, QStringLiteral("SSCTool(3)")));
    EXPECT_EQ(printed, listed(browser));
}

TEST_F(StandardsBrowserEventsTest, TheRowEditorsAddsShowInTheBrowserAtOnce) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    const int before = shownRows(browser)->rowCount();
    int whileOpen = -1;
    qint32 currentWhileOpen = 0;
    onNextModal(
        [&](QWidget* editor) {
            choose(find<QAbstractButton>(editor, QStringLiteral("SSOAge(23)"))); // 15 - 18
            choose(find<QAbstractButton>(editor, QStringLiteral("SSOptDist(3)"))); // 200
            choose(find<QAbstractButton>(editor, QStringLiteral("SSOptStroke(4)"))); // Fly
            choose(find<QAbstractButton>(editor, QStringLiteral("SSOSex(0)")));
            click(find<QAbstractButton>(editor, QStringLiteral("cmdSave(0)")));
            whileOpen = shownRows(browser)->rowCount();
            const QModelIndex current = timeGrid(browser)->currentIndex();
            currentWhileOpen = current.isValid() ? shownRows(browser)->rows().at(current.row()).std : 0;
            click(find<QAbstractButton>(editor, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmStanAdd"));
    click(find<QAbstractButton>(browser, QStringLiteral("SSCTool(0)")));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(whileOpen, before + 1);
    const qint32 added = workspace()
                             .database()
                             .scalar(QStringLiteral("SELECT Std FROM AG WHERE Lo_Age = 15 AND Hi_age = 18 AND "
                                                    "Distance = 200 AND Stroke = 4 AND Sex = 'M'"))
                             .toInt();
    EXPECT_NE(added, 0);
    EXPECT_EQ(currentWhileOpen, added);
}

TEST_F(StandardsBrowserEventsTest, EachActivationReadsTheRowsAgain) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    chooseSwimmer(addSwimmer(QStringLiteral("Lake"), QStringLiteral("Robin")));
    frmStan* browser = openBrowser();
    const int before = shownRows(browser)->rowCount();
    // The Meet Browser of a database without meets opens the meet record: cancelled.
    onNextModal([](QWidget* record) { record->close(); }, QStringLiteral("frmMeetMaint"));
    menu(QStringLiteral("mnuMeets"));
    cancelModalWaits();
    ASSERT_NE(activeChild(), browser);
    // A row added while another window is active shows when the browser is active again.
    addRow(QStringLiteral("AG"), {{"Lo_Age", 13}, {"Hi_age", 14}, {"Distance", 50}, {"Stroke", 1}, {"Sex", "F"}, {"I_R", "I"}});
    activate(browser);
    EXPECT_EQ(shownRows(browser)->rowCount(), before + 1);
}

TEST_F(StandardsBrowserEventsTest, KeyColumnsStayInSightWhenTheTimesScrollSideways) {
    addStandard(QStringLiteral("AG"), 12);
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    choose(find<QAbstractButton>(browser, QStringLiteral("SSOSlow(2)"))); // both kinds: 24 time columns
    ASSERT_TRUE(keyColumnsInSight(browser));
    auto* grid = find<QTableView>(browser, QStringLiteral("TDBGStan"));
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the times are wider than the window";
    QTest::keyClick(bar, Qt::Key_End);
    settle();
    ASSERT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(keyColumnsInSight(browser));
    // The last time column is in sight too.
    const QRect last = grid->visualRect(grid->model()->index(0, StandardsModel::FirstSlower + 11));
    EXPECT_TRUE(grid->viewport()->rect().intersects(last));
}

TEST_F(StandardsBrowserEventsTest, WithoutAStandardTheLayoutKeepsItsPlaces) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QString());
    frmStan* browser = openBrowser();
    ASSERT_EQ(listed(browser), QString());
    auto* filters = find<QFrame>(browser, QStringLiteral("vsEFilter"));
    const QRect without = filters->geometry();
    const QRect list = find<QComboBox>(browser, QStringLiteral("cboStandards"))->geometry();
    const int narrow = browser->width();
    // Choosing the standard with the keyboard shows its rows below the filters, which stay put (the
    // window may widen to the rows' columns: the filters' panel then stretches with it, no more).
    auto* standards = find<QComboBox>(browser, QStringLiteral("cboStandards"));
    QTest::keyClick(standards, Qt::Key_Down);
    settle();
    ASSERT_EQ(listed(browser), QStringLiteral("AG"));
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG"));
    EXPECT_GT(shownRows(browser)->rowCount(), 0);
    EXPECT_EQ(filters->geometry(), without.adjusted(0, 0, browser->width() - narrow, 0));
    EXPECT_EQ(standards->geometry(), list);
}

TEST_F(StandardsBrowserEventsTest, ATypedTimeIsStoredForTheRowItWasTypedIn) {
    addStandard(QStringLiteral("AG"));
    addStandard(QStringLiteral("PAC"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    QPointer<frmStan> browser = openBrowser();
    choose(find<QAbstractButton>(browser, QStringLiteral("SSOSlow(0)")));
    const qint32 first = firstKey(browser);
    clickCell(timeGrid(browser), 0, StandardsModel::FirstFaster);
    typeInCell(QStringLiteral("1:05.32"));
    // Another window makes the other standard current while the time is typed: the time is the
    // first row's of the standard it was typed in.
    workspace().setCurrentStandard(QStringLiteral("PAC"));
    settle();
    const auto stored = [this](const QString& table, qint32 key) {
        return workspace().database().scalar(QStringLiteral("SELECT \"S(24)\" FROM ") + table + QStringLiteral(" WHERE Std = ?"),
                                             {key}).toInt();
    };
    EXPECT_EQ(stored(QStringLiteral("AG"), first), 6532);
    EXPECT_NE(stored(QStringLiteral("PAC"), first), 6532);
    EXPECT_EQ(listed(browser), QStringLiteral("PAC"));

    // A time typed and the window closed with Alt+C: stored.
    const qint32 pacFirst = firstKey(browser);
    clickCell(timeGrid(browser), 0, StandardsModel::FirstFaster);
    typeInCell(QStringLiteral("59.99"));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
    EXPECT_EQ(stored(QStringLiteral("PAC"), pacFirst), 5999);
}

TEST_F(StandardsBrowserEventsTest, EscOnAnOpenListClosesTheListFirst) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    QPointer<frmStan> browser = openBrowser();
    click(find<QComboBox>(browser, QStringLiteral("cboStandards")));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_FALSE(browser.isNull());
    EXPECT_TRUE(browser->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
}

TEST_F(StandardsBrowserEventsTest, TheBrowsersAccessKeysWinOverTheMainWindowsMenus) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    frmStan* browser = openBrowser();
    clickCell(keyView(browser), 0, 0);
    // Alt+S: the browser's Standards menu, not the main window's.
    key(Qt::Key_S, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("mnuStandard"));
    EXPECT_TRUE(browser->isAncestorOf(popup) || popup->parentWidget() == browser->findChild<QMenuBar*>());
    QTest::keyClick(popup, Qt::Key_Escape); // the open menu takes the keys
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(activeChild(), browser);
    // Alt+P prints the standard shown.
    bool printed = false;
    onNextModal(
        [&printed](QWidget* print) {
            printed = true;
            click(find<QAbstractButton>(print, QStringLiteral("SSCPrint(1)")));
        },
        QStringLiteral("frmRptStandards"));
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(printed);
}

TEST_F(StandardsBrowserEventsTest, AnotherDatabaseClosesTheBrowser) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    QPointer<frmStan> browser = openBrowser();
    clickCell(timeGrid(browser), 0, StandardsModel::FirstFaster);
    typeInCell(QStringLiteral("1:11.11"));
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

} // namespace
