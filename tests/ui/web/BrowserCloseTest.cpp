#include "../../core/backup/BackupTestSupport.h"

#include "support/WindowTest.h"
#include "support/SigningKeys.h"
#include "ui/app/frmMDI.h"
#include "ui/web/frmKVRBrowser.h"

#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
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
        key(Qt::Key_P, Qt::AltModifier); // Stop: the product page is not waited for
        writeFile(download(), "not an update");
        markDownloadedNow();
        script().clear();
        return browser;
    }
    // The update archive in the user's download folder, where the browser saves downloads.
    static QString downloadFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }
    static QString download() { return downloadFolder() + QStringLiteral("/KVR-EUP.zip"); }
    // Dated after the browser opened, as a download made while it showed.
    static void markDownloadedNow() {
        QFile f(download());
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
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

// Yes to the question: the install window opens on the download folder, checks the archive with the
// installation the main window names and prepares it; the program file is swapped at the end.
TEST_F(BrowserCloseTest, YesInstallsTheDownloadedUpdateForTheMainWindowsInstallation) {
    const update::SigningKey signing = kvrtest::newSigningKey();
    const update::UpdateTargets targets{path(QStringLiteral("program")), path(QStringLiteral("bin")), QStringLiteral("KVR-E"),
                                        signing.publicKey};
    writeFile(path(QStringLiteral("bin/KVR-E")), "old program");
    writeFile(path(QStringLiteral("src/prog")), "new program");
    installUpdatesInto(targets);
    frmKVRBrowser* browser = browserWithDownload();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(update::BuildUpdateArchive(download(), {{path(QStringLiteral("src/prog")), update::kProgramMember}},
                                           QStringLiteral("2.2Aa"), QDate(2026, 12, 1), signing)
                    .ok());
    markDownloadedNow();
    script().answer(MsgResult::Yes);
    script().answerText(download());
    QStringList shown;
    onNextModal(
        [&](QWidget* window) {
            shown << window->windowTitle();
            for (const char* name : {"LblBackup(1)", "LblBackup(3)", "LblBackup(4)", "lblVersion"})
                shown << find<QLabel>(window, QString::fromLatin1(name))->text();
            EXPECT_TRUE(find<QWidget>(window, QStringLiteral("ssfRestore"))->isHidden());
            click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
        },
        QStringLiteral("frmRestore"));
    click(find<QComboBox>(browser, QStringLiteral("cboAddress")));
    key(Qt::Key_C, Qt::AltModifier);
    settle();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Install KVR-E Update"), QStringLiteral("Update Version:"),
                                  QStringLiteral("2.2Aa"), QStringLiteral("Orvane's Velloran - Encore"),
                                  QStringLiteral("2.1Da")}));
    // The archive chooser started in the download folder.
    QStringList starts;
    for (const auto& call : script().calls())
        if (call.kind != kvr::ScriptedPrompt::Kind::Message) starts << call.title;
    EXPECT_EQ(starts, QStringList{downloadFolder()});
    EXPECT_EQ(script().messages().value(0), kQuestion);
    EXPECT_TRUE(script().messages().contains(QStringLiteral("KVR-E 2.2Aa has been installed.\rStart KVR-E again to use it.")))
        << script().messages().join('|').toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("bin/KVR-E"))), "new program");
    EXPECT_EQ(openWindow<frmKVRBrowser>(), nullptr);
    cancelModalWaits();
}

} // namespace
