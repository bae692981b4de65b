#include "support/WindowTest.h"
#include "ui/app/BrowserModule.h"
#include "ui/app/frmMDI.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace kvr;
using kvrtest::script;

namespace {

const bool kSandboxOff = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// The browser as the program opens it: this test program links no web engine and exports its
// symbols, as the program does; the browser is the web module, loaded from Internet in the menu bar.
class BrowserModuleTest : public kvrtest::WindowTest {
protected:
    void TearDown() override {
        main().setBrowserWindows(nullptr);
        kvrtest::WindowTest::TearDown();
    }
};

// The module's browser is a child window on the program's own workspace and session: it follows a
// swimmer change, and Alt+C closes it.
TEST_F(BrowserModuleTest, TheFirstBrowserWindowLoadsTheModuleAndFollowsTheWorkspace) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
    const qint32 bo = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Bo"), QStringLiteral("M"));
    ASSERT_FALSE(kvrtest::libraryLoaded("libQt6WebEngineCore"));
    BrowserModule module(QStringLiteral(KVR_WEB_MODULE_DIR));
    main().setBrowserWindows(&module);
    menu(QStringLiteral("mnuInternet"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(u'\n').toStdString();
    QWidget* browser = activeChild();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->objectName(), QStringLiteral("frmKVRBrowser"));
    EXPECT_TRUE(kvrtest::libraryLoaded("libQt6WebEngineCore"));
    ASSERT_NE(find<QWidget>(browser, QStringLiteral("brwWebBrowser")), nullptr);
    // The tests reach no network: the product page is not waited for.
    click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
    key(Qt::Key_P, Qt::AltModifier); // Stop: the product page is not waited for
    auto* owner = find<QLabel>(browser, QStringLiteral("lblPages(1)"));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->text(), QStringLiteral("MARY's"));
    chooseSwimmer(bo);
    EXPECT_EQ(owner->text(), QStringLiteral("BO's"));

    click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(childWindows().isEmpty());
}

// Without its module the browser says which file it could not load and opens nothing.
TEST_F(BrowserModuleTest, AMissingModuleIsNamedAndNoWindowOpens) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
    QTemporaryDir empty;
    BrowserModule module(empty.path());
    main().setBrowserWindows(&module);
    menu(QStringLiteral("mnuInternet"));
    const QStringList messages = script().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The browser cannot be opened")));
    EXPECT_TRUE(messages[0].contains(empty.filePath(QStringLiteral("KVR-E-web.so")))) << messages[0].toStdString();
    EXPECT_TRUE(childWindows().isEmpty());
    // A second try asks again rather than opening half a browser.
    menu(QStringLiteral("mnuInternet"));
    EXPECT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(childWindows().isEmpty());
}

} // namespace
