#include "../../core/backup/BackupTestSupport.h"

#include "core/backup/WebFavorites.h"
#include "support/WindowTest.h"
#include "ui/app/frmMDI.h"
#include "ui/web/frmKVRBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <functional>

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// The web engine refuses to start its sandbox as root (the test machines run as root); set before
// the engine starts, whatever the environment of the run.
const bool kSandboxOff = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

void saveScreenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The browser from Internet in the menu bar, sent to pages on disk only: the tests reach no network.
class BrowserTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        kvrtest::WindowTest::SetUp();
        m_database = openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
        writeFile(page(), "<html><head><title>Local Test</title></head><body><h1>Local test page</h1></body></html>");
        main().setBrowserWindows(&m_browsers);
        script().clear();
    }
    void TearDown() override {
        main().setBrowserWindows(nullptr);
        kvrtest::WindowTest::TearDown();
    }
    QString page() const { return path(QStringLiteral("pages/local.html")); }
    QString pageAddress() const { return QUrl::fromLocalFile(page()).toString(); }
    // The folder the browser saves downloads in: the user's download folder.
    static QString downloads() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

    // The browser opened from the menu bar and the local page's address typed over the product page's
    // in the address box, with Enter; returns once the page's title is the caption.
    frmKVRBrowser* openBrowser() {
        menu(QStringLiteral("mnuInternet"));
        auto* browser = openWindow<frmKVRBrowser>();
        EXPECT_NE(browser, nullptr);
        if (!browser) return nullptr;
        auto* address = find<QComboBox>(browser, QStringLiteral("cboAddress"));
        typeOver(address, pageAddress());
        key(Qt::Key_Return);
        // An upper bound only against a hang, not a timing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main().windowTitle() == QStringLiteral("Local Test"); }, 120000));
        return browser;
    }
    // A button of one of the browser's tool bars, by the key of its action.
    static QWidget* toolButton(QWidget* browser, const QString& bar, const QString& action) {
        auto* tools = find<QToolBar>(browser, bar);
        if (!tools) return nullptr;
        for (QAction* a : tools->actions())
            if (a->objectName() == action) return tools->widgetForAction(a);
        ADD_FAILURE() << action.toStdString();
        return nullptr;
    }
    static QTableWidget* favorites(QWidget* browser) { return find<QTableWidget>(browser, QStringLiteral("TDBGFav")); }
    // Closes the browser with Alt+C from its address box.
    void closeBrowser(QWidget* browser) {
        click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
        key(Qt::Key_C, Qt::AltModifier);
        settle();
        EXPECT_EQ(openWindow<frmKVRBrowser>(), nullptr);
    }

    QString m_database;
    WebBrowserWindows m_browsers;
};

TEST_F(BrowserTest, OpensALocalPageWithItsTitleAndAddress) {
    const QString before = main().windowTitle();
    frmKVRBrowser* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->objectName(), QStringLiteral("frmKVRBrowser"));
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Local Test"));
    auto* address = find<QComboBox>(browser, QStringLiteral("cboAddress"));
    EXPECT_EQ(address->currentText(), pageAddress());
    // A page that is no known page is remembered in the address list.
    EXPECT_EQ(address->findText(pageAddress()), 0);
    EXPECT_EQ(find<QLabel>(browser, QStringLiteral("lblPages(1)"))->text(), QStringLiteral("MARY's"));
    QStringList keys;
    for (QAction* a : find<QToolBar>(browser, QStringLiteral("tbToolBar"))->actions()) keys << a->objectName();
    EXPECT_EQ(keys, QStringList({"Back", "Forward", "Stop", "Refresh", "Print", "Favorites", "KVR", "Close"}));
    EXPECT_FALSE(find<QFrame>(browser, QStringLiteral("FrameFav"))->isVisible());
    click(toolButton(browser, QStringLiteral("tbToolBar"), QStringLiteral("Favorites")));
    EXPECT_TRUE(find<QFrame>(browser, QStringLiteral("FrameFav"))->isVisible());
    saveScreenshot(*browser, QStringLiteral("frmKVRBrowser"));
    closeBrowser(browser);
    EXPECT_EQ(main().windowTitle(), before);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("KVR-E for "))) << main().windowTitle().toStdString();
}

// Tab goes round the window's own controls past the page; F6 takes the keyboard into the page, and Tab
// from the address box comes back round to it without entering the page.
TEST_F(BrowserTest, F6TakesTheKeyboardIntoThePage) {
    frmKVRBrowser* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    auto* address = find<QComboBox>(browser, QStringLiteral("cboAddress"));
    auto* page = find<QWidget>(browser, QStringLiteral("brwWebBrowser"));
    const auto inPage = [&] { return focused() && (focused() == page || page->isAncestorOf(focused())); };
    for (int i = 0; i < 40 && !inPage(); ++i) {
        key(Qt::Key_Tab);
        if (focused() == address || focused() == address->lineEdit()) break;
    }
    EXPECT_FALSE(inPage());
    key(Qt::Key_F6);
    EXPECT_TRUE(QTest::qWaitFor(inPage, 2000));
    closeBrowser(browser);
}

TEST_F(BrowserTest, FavoritesAreKeptPerDatabase) {
    frmKVRBrowser* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    click(toolButton(browser, QStringLiteral("tbToolBar"), QStringLiteral("Favorites")));
    click(toolButton(browser, QStringLiteral("FavToolBar"), QStringLiteral("FavAdd")));
    QTableWidget* grid = favorites(browser);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Local Test"));
    EXPECT_EQ(grid->item(0, 1)->text(), pageAddress());
    EXPECT_TRUE(script().messages().isEmpty());
    // Saved once: the page is now known.
    click(toolButton(browser, QStringLiteral("FavToolBar"), QStringLiteral("FavAdd")));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This site is already available on a toolbar button.")}));

    // Another database has its own favourites: the open browser's list follows the switch.
    openNewDatabase(QStringLiteral("Other.mdb"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(web::LoadFavorites(workspace().database()).isEmpty());
    switchDatabase(m_database);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Local Test"));
    const QList<web::Favorite> saved = web::LoadFavorites(workspace().database());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().comment, QStringLiteral("Local Test"));
    closeBrowser(browser);
}

// The tool bars are Tab stops with access keys of their own, and the favourites are used by keys
// alone: the panel opened, a page added, another picked from the list and deleted after the question.
TEST_F(BrowserTest, TheToolBarsAndTheFavoritesWorkByKeysAlone) {
    const QString other = path(QStringLiteral("pages/other.html"));
    writeFile(other, "<html><head><title>Other Test</title></head><body>Other page</body></html>");
    const QString otherAddress = QUrl::fromLocalFile(other).toString();
    addRow(QStringLiteral("tblWebPages"), {{"URL", otherAddress}, {"Comment", "Other Test"}});
    frmKVRBrowser* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    auto* address = find<QComboBox>(browser, QStringLiteral("cboAddress"));
    ASSERT_TRUE(focused() == address || focused() == address->lineEdit());

    // Every button's access key is its own in the window, none of them Alt+C, which closes it.
    QHash<QKeySequence, QString> keys;
    for (QAbstractButton* button : browser->findChildren<QAbstractButton*>()) {
        const QKeySequence access = QKeySequence::mnemonic(button->text());
        if (access.isEmpty()) continue;
        EXPECT_FALSE(keys.contains(access)) << button->text().toStdString() << " and "
                                            << keys.value(access).toStdString();
        keys.insert(access, button->text());
    }
    for (QLabel* label : browser->findChildren<QLabel*>())
        if (label->buddy()) {
            EXPECT_FALSE(keys.contains(QKeySequence::mnemonic(label->text()))) << label->text().toStdString();
        }
    EXPECT_FALSE(keys.contains(QKeySequence(Qt::ALT | Qt::Key_C)));
    // Shift+Tab from the address box goes back along the tool bar, each button with its access key.
    const QStringList bar = {"Back", "Forward", "Stop", "Refresh", "Print", "Favorites", "KVR", "Close"};
    for (qsizetype i = bar.size() - 1; i >= 0; --i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* button = toolButton(browser, QStringLiteral("tbToolBar"), bar.at(i));
        EXPECT_EQ(focused(), button) << bar.at(i).toStdString();
        if (i + 1 < bar.size()) {
            EXPECT_FALSE(qobject_cast<QAbstractButton*>(button)->shortcut().isEmpty()) << bar.at(i).toStdString();
        }
    }

    auto* panel = find<QFrame>(browser, QStringLiteral("FrameFav"));
    // An access key presses its button as a click does, once the button has shown it pressed.
    const auto pressed = [](const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); };
    key(Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(pressed([&] { return panel->isVisible(); }));
    QTableWidget* grid = favorites(browser);
    key(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(pressed([&] { return grid->rowCount() == 2; }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    const int otherRow = grid->item(0, 0)->text() == QStringLiteral("Other Test") ? 0 : 1;
    ASSERT_EQ(grid->item(otherRow, 0)->text(), QStringLiteral("Other Test"));
    ASSERT_NE(grid->currentRow(), otherRow);
    // From the address box (its label's access key), Tab goes past the panel's buttons to the list.
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(focused() == address || focused() == address->lineEdit());
    for (int i = 0; i < 6 && focused() != grid; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focused(), grid);
    // Entering the list goes to no page; the arrow to the other row opens its page.
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Local Test"));
    key(otherRow == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main().windowTitle() == QStringLiteral("Other Test"); }, 120000));
    EXPECT_EQ(grid->currentRow(), otherRow);

    script().clear();
    script().answer(MsgResult::Yes);
    key(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(pressed([&] { return grid->rowCount() == 1; }));
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("Delete Other Test at ") + otherAddress + QStringLiteral("?")}));
    const QList<web::Favorite> saved = web::LoadFavorites(workspace().database());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().comment, QStringLiteral("Local Test"));
    EXPECT_EQ(grid->rowCount(), 1);
    key(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(pressed([&] { return !panel->isVisible(); }));
    closeBrowser(browser);
}

// An update archive in the download folder is offered at the close when it was written while the
// browser was open, not when it was there before.
TEST_F(BrowserTest, ClosingOffersAnUpdateDownloadedWhileItWasOpen) {
    const QString archive = downloads() + QStringLiteral("/KVR-EUP.zip");
    const auto stamp = [&](const QDateTime& when) {
        writeFile(archive, "x");
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    frmKVRBrowser* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    stamp(QDateTime::currentDateTime().addSecs(5));
    script().clear();
    script().answer(MsgResult::No);
    closeBrowser(browser);
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Do you want to install the KVR-E update you downloaded?")}));

    // One written before the browser opened is not offered.
    stamp(QDateTime::currentDateTime().addSecs(-60));
    browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    script().clear();
    closeBrowser(browser);
    EXPECT_TRUE(script().messages().isEmpty());
}

class BrowserFromMenuTest : public BrowserTest {};

// The page area is a readable page at the window's first size; Alt+C closes the window.
TEST_F(BrowserFromMenuTest, ThePageAreaIsUsableAtTheFirstSize) {
    menu(QStringLiteral("mnuInternet"));
    auto* browser = openWindow<frmKVRBrowser>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(activeChild(), browser);
    click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
    key(Qt::Key_P, Qt::AltModifier); // Stop: the product page is not waited for
    auto* view = find<QWebEngineView>(browser, QStringLiteral("brwWebBrowser"));
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->height(), 320);
    EXPECT_GE(view->width(), 480);
    EXPECT_GE(browser->width(), browser->minimumSizeHint().width());
    EXPECT_GE(browser->height(), browser->minimumSizeHint().height());
    closeBrowser(browser);
    EXPECT_TRUE(childWindows().isEmpty());
}

} // namespace
