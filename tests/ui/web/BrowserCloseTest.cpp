#include "../../core/backup/BackupTestSupport.h"

#include "support/WindowTest.h"
#include "ui/app/frmMDI.h"
#include "ui/web/frmKVRBrowser.h"

#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// The web engine refuses to start its sandbox as root; set before the engine starts.
const bool kSandboxOff = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Closing the browser after an update was downloaded: the question is asked and the window, frame
// and all, is gone whatever the answer.
class BrowserCloseTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        kvrtest::WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
        main().setBrowserWindows(&m_browsers);
    }
    void TearDown() override {
        main().setBrowserWindows(nullptr);
        kvrtest::WindowTest::TearDown();
    }
    // The browser from the Internet menu, with an update archive downloaded after it opened.
    frmKVRBrowser* browserWithDownload() {
        menu(QStringLiteral("mnuInternet"));
        auto* browser = openWindow<frmKVRBrowser>();
        EXPECT_NE(browser, nullptr);
        if (!browser) return nullptr;
        click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
        key(Qt::Key_Escape); // the product page is not waited for
        // The user's download folder, where the browser saves downloads.
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        writeFile(downloads + QStringLiteral("/KVR-EUP.zip"), "not an update");
        QFile f(downloads + QStringLiteral("/KVR-EUP.zip"));
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        script().clear();
        return browser;
    }
    int framesShown() const {
        int shown = 0;
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) shown += sub->isVisible() ? 1 : 0;
        return shown;
    }
    WebBrowserWindows m_browsers;
};

const QString kQuestion = QStringLiteral("Do you want to install the KVR-E update you downloaded?");

TEST_F(BrowserCloseTest, TheWindowClosesWhateverTheAnswer) {
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        frmKVRBrowser* browser = browserWithDownload();
        ASSERT_NE(browser, nullptr);
        script().answer(answer);
        click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
        key(Qt::Key_C, Qt::AltModifier);
        settle();
        ASSERT_FALSE(script().messages().isEmpty());
        EXPECT_EQ(script().messages().first(), kQuestion);
        EXPECT_EQ(openWindow<frmKVRBrowser>(), nullptr);
        EXPECT_EQ(framesShown(), 0);
        cancelModalWaits();
    }
}

} // namespace
