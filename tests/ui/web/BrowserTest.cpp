#include "../../core/backup/BackupTestSupport.h"

#include "core/backup/WebFavorites.h"
#include "support/WindowTest.h"
#include "ui/app/frmMDI.h"
#include "ui/web/frmKVRBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QEventLoop>
#include <QTimer>
#include <QTableWidget>
#include <QToolBar>
#include <QWebEngineView>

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

// Pages on disk only: the tests reach no network.
class BrowserTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        makeDatabase(dbA(), QStringLiteral("a"));
        makeDatabase(dbB(), QStringLiteral("b"));
        ASSERT_TRUE(workspace().openDatabase(dbA()));
        // Mary Smith is the current swimmer.
        workspace().database().execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES ('Smith', 'Mary', 'F')"));
        ASSERT_TRUE(workspace().setCurrentSwimmer(
            workspace().database().scalar(QStringLiteral("SELECT MAX(Athlete) FROM ATHLETE")).toInt()));
        writeFile(page(), "<html><head><title>Local Test</title></head><body><h1>Local test page</h1></body></html>");
        script().clear();
    }
    QString dbA() const { return path(QStringLiteral("data/A.mdb")); }
    QString dbB() const { return path(QStringLiteral("data/B.mdb")); }
    QString page() const { return path(QStringLiteral("pages/local.html")); }

    // A browser on the local page, loaded.
    std::unique_ptr<frmKVRBrowser> openBrowser() {
        auto browser = std::make_unique<frmKVRBrowser>(workspace(), QUrl::fromLocalFile(page()));
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        // Waits for the page (an upper bound only against a hang, not a timing).
        QEventLoop loop;
        bool loaded = false;
        QObject::connect(browser->view(), &QWebEngineView::loadFinished, &loop, [&] {
            loaded = true;
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        browser->resize(900, 600);
        browser->show();
        if (!loaded) loop.exec();
        EXPECT_TRUE(loaded);
        return browser;
    }
};

TEST_F(BrowserTest, OpensALocalPageWithItsTitleAndAddress) {
    auto browser = openBrowser();
    EXPECT_EQ(browser->objectName(), QStringLiteral("frmKVRBrowser"));
    EXPECT_EQ(workspace().caption(), QStringLiteral("Local Test"));
    auto* address = browser->findChild<QComboBox*>(QStringLiteral("cboAddress"));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->currentText(), QUrl::fromLocalFile(page()).toString());
    // A page that is no known page is remembered in the address list.
    EXPECT_EQ(address->findText(QUrl::fromLocalFile(page()).toString()), 0);
    EXPECT_EQ(browser->findChild<QLabel*>(QStringLiteral("lblPages(1)"))->text(), QStringLiteral("MARY's"));
    QStringList keys;
    for (QAction* a : browser->tbToolBar()->actions()) keys << a->objectName();
    EXPECT_EQ(keys, QStringList({"Back", "Forward", "Stop", "Refresh", "Print", "Favorites", "KVR", "Close"}));
    browser->tbToolBar_ButtonClick(QStringLiteral("Favorites"));
    EXPECT_TRUE(browser->findChild<QFrame*>(QStringLiteral("FrameFav"))->isVisible());
    saveScreenshot(*browser, QStringLiteral("frmKVRBrowser"));
    browser->close();
    EXPECT_EQ(workspace().caption(), QStringLiteral("KVR-E for Mary Smith"));
}

TEST_F(BrowserTest, FavoritesAreKeptPerDatabase) {
    auto browser = openBrowser();
    browser->FavToolBar_ButtonClick(QStringLiteral("Add"));
    auto* grid = browser->findChild<QTableWidget*>(QStringLiteral("TDBGFav"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Local Test"));
    EXPECT_EQ(grid->item(0, 1)->text(), QUrl::fromLocalFile(page()).toString());
    EXPECT_TRUE(script().messages().isEmpty());
    // Saved once: the page is now known.
    browser->FavToolBar_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This site is already available on a toolbar button.")}));
    browser->close();

    // Another database has its own favourites.
    ASSERT_TRUE(workspace().openDatabase(dbB()));
    EXPECT_TRUE(web::LoadFavorites(workspace().database()).isEmpty());
    ASSERT_TRUE(workspace().openDatabase(dbA()));
    const QList<web::Favorite> saved = web::LoadFavorites(workspace().database());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().comment, QStringLiteral("Local Test"));
}

TEST_F(BrowserTest, TheFavoritesRulesAndTheirMessages) {
    db::Database& d = workspace().database();
    const QString product = web::OrvanePages().at(0);
    EXPECT_FALSE(web::AddFavorite(d, product, product, QStringLiteral("Product"), programFolder()));
    EXPECT_FALSE(web::AddFavorite(d, QStringLiteral("file://") + programFolder() + QStringLiteral("/help/index.html"),
                                  QStringLiteral("x"), QStringLiteral("Help"), programFolder()));
    const QString odd = QStringLiteral("https://example.org/o'neil?a=1");
    EXPECT_TRUE(web::AddFavorite(d, odd, odd + QString(150, QLatin1Char('z')), QStringLiteral("O'Neil's page ") + QString(60, 'p'),
                                 programFolder()));
    const QList<web::Favorite> saved = web::LoadFavorites(d);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().url.size(), 100);
    EXPECT_EQ(saved.first().comment.size(), 50);
    // Typed but not loaded: the first 100 characters match a saved favourite.
    EXPECT_FALSE(web::AddFavorite(d, QStringLiteral("https://other.example/"), saved.first().url.toUpper() + QStringLiteral("more"),
                                  QStringLiteral("t"), programFolder()));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This site is already available on a toolbar button."),
                                               QStringLiteral("This site is already available on a toolbar button."),
                                               QStringLiteral("This site is already one of your favorites.")}));
    script().clear();
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(web::DeleteFavorite(d, saved.first()));
    EXPECT_EQ(script().calls().first().text,
              QStringLiteral("Delete ") + saved.first().comment + QStringLiteral(" at ") + saved.first().url + QStringLiteral("?"));
    EXPECT_EQ(script().calls().first().title, QStringLiteral("Orvane's Velloran"));
    EXPECT_TRUE(web::LoadFavorites(d).isEmpty());
}

TEST_F(BrowserTest, ClosingOffersAnUpdateDownloadedWhileItWasOpen) {
    auto browser = openBrowser();
    const QString downloads = path(QStringLiteral("Downloads"));
    browser->setDownloadFolder(downloads);
    writeFile(downloads + QStringLiteral("/KVR-EUP.zip"), "x");
    {
        QFile f(downloads + QStringLiteral("/KVR-EUP.zip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(browser->loadTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    script().answer(MsgResult::No);
    browser->close();
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Do you want to install the KVR-E update you downloaded?")}));

    // One written before the browser opened is not offered.
    script().clear();
    auto second = openBrowser();
    second->setDownloadFolder(downloads);
    {
        QFile f(downloads + QStringLiteral("/KVR-EUP.zip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(second->loadTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    second->close();
    EXPECT_TRUE(script().messages().isEmpty());
}

// The browser as the user opens it: Internet in the main window's menu bar.
class BrowserFromMenuTest : public kvrtest::WindowTest {};

// The page area is a readable page at the window's first size; Alt+C closes the window.
TEST_F(BrowserFromMenuTest, ThePageAreaIsUsableAtTheFirstSize) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
    WebBrowserWindows browsers;
    main().setBrowserWindows(&browsers);
    menu(QStringLiteral("mnuInternet"));
    auto* browser = openWindow<frmKVRBrowser>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(activeChild(), browser);
    browser->view()->stop();
    EXPECT_GE(browser->view()->height(), 320);
    EXPECT_GE(browser->view()->width(), 480);
    EXPECT_GE(browser->width(), browser->minimumSizeHint().width());
    EXPECT_GE(browser->height(), browser->minimumSizeHint().height());
    find<QComboBox>(browser, QStringLiteral("cboAddress"))->setFocus();
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(openWindow<frmKVRBrowser>(), nullptr);
    EXPECT_TRUE(childWindows().isEmpty());
    main().setBrowserWindows(nullptr);
}

} // namespace
