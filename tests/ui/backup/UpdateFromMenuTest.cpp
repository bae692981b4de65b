#include "../../core/backup/BackupTestSupport.h"

#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "core/backup/WebFavorites.h"
#include "support/WindowTest.h"
#include "support/SigningKeys.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// An update from the menus, end to end, in installations of the test's own: Install Update replaces
// the program file of the first; Create Update there passes the update on; Install Update of that
// archive replaces the program file of the second. The tests' maker key is trusted only through the
// installation the test gives the main window; the program as built for users never sets one.
class UpdateFromMenuTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        kvrtest::WindowTest::SetUp();
        key = kvrtest::newSigningKey();
        ASSERT_TRUE(key.isValid());
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        script().clear();
    }
    update::UpdateTargets installation(const QString& name) {
        const update::UpdateTargets t{path(name), path(name + QStringLiteral("/bin")), QStringLiteral("KVR-E"), key.publicKey};
        writeFile(t.programDir + QStringLiteral("/KVR-E"), "old program");
        writeFile(t.programFolder + QStringLiteral("/Reports/KVRMeet.RPT"), "old report");
        writeFile(t.programFolder + QStringLiteral("/Reports/KVRReports.MDB"), "reports db");
        return t;
    }
    // File > Install Update of zip into t, as the user does it: the archive chosen, OK in the window.
    void installFromMenu(const QString& zip, const update::UpdateTargets& t) {
        installUpdatesInto(t);
        script().answerText(zip);
        onNextModal(
            [&](QWidget* window) {
                restoreText = find<QLabel>(window, QStringLiteral("pnlBottext"))->text();
                click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            },
            QStringLiteral("frmRestore"));
        menu(QStringLiteral("mnuFile"), Menu::File::InstallUpdate);
        settle();
    }
    // File > Create Update into out, chosen with Change Folder, then OK.
    void createUpdateFromMenu(const QString& out) {
        QDir().mkpath(out);
        script().answerText(out);
        onNextModal(
            [&](QWidget* window) {
                click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
                click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            },
            QStringLiteral("frmBackup"));
        menu(QStringLiteral("mnuFile"), Menu::File::CreateUpdate);
        settle();
    }
    static QString program(const update::UpdateTargets& t) { return t.programDir + QStringLiteral("/KVR-E"); }
    update::SigningKey key;
    QString restoreText; // the install window's bottom text as it showed
};

TEST_F(UpdateFromMenuTest, AnUpdateIsInstalledPassedOnAndInstalledAgain) {
    writeFile(path(QStringLiteral("src/prog")), "new program");
    writeFile(path(QStringLiteral("src/KVRMeet.RPT")), "new report");
    const QString download = path(QStringLiteral("dl/KVR-EUP.zip"));
    QDir().mkpath(path(QStringLiteral("dl")));
    ASSERT_TRUE(update::BuildUpdateArchive(download,
                                           {{path(QStringLiteral("src/prog")), update::kProgramMember},
                                            {path(QStringLiteral("src/KVRMeet.RPT")), QStringLiteral("KVRMeet.RPT")}},
                                           QStringLiteral("2.2Aa"), QDate(2026, 12, 1), key)
                    .ok());

    // The maker's download into the first installation.
    const update::UpdateTargets first = installation(QStringLiteral("first"));
    installFromMenu(download, first);
    const QString installed = QStringLiteral("KVR-E 2.2Aa has been installed.\rStart KVR-E again to use it.");
    EXPECT_TRUE(script().messages().contains(installed)) << script().messages().join('|').toStdString();
    EXPECT_EQ(readFile(program(first)), "new program");
    EXPECT_EQ(readFile(first.programFolder + QStringLiteral("/Reports/KVRMeet.RPT")), "new report");
    EXPECT_FALSE(QFileInfo::exists(first.programFolder + QStringLiteral("/Reports/KVRReports.MDB")));
    // The install window names the maker's page by the same address as the browser and the reminder.
    const QString page = web::OrvanePages().at(0);
    EXPECT_TRUE(restoreText.endsWith(QLatin1Char(' ') + page + QLatin1Char('.'))) << restoreText.toStdString();
    EXPECT_TRUE(update::UpdateDescription().endsWith(page + QLatin1Char('.')));
    EXPECT_EQ(updatePageUrl().toString(), page);
    // The running build's files are never touched.
    EXPECT_NE(readFile(QCoreApplication::applicationFilePath()), "new program");

    // File > Create Update on the first installation, into a folder chosen with Change Folder.
    const QString out = path(QStringLiteral("out"));
    script().clear();
    createUpdateFromMenu(out);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Update file named KVR-EUP.zip has been successfully\r"
                                                              "created and copied to ") +
                                               out + QLatin1Char('/')});
    const QString passedOn = out + QStringLiteral("/KVR-EUP.zip");
    ASSERT_TRUE(QFileInfo::exists(passedOn));

    // That archive into a second installation.
    const update::UpdateTargets second = installation(QStringLiteral("second"));
    script().clear();
    installFromMenu(passedOn, second);
    EXPECT_TRUE(script().messages().contains(installed)) << script().messages().join('|').toStdString();
    EXPECT_EQ(readFile(program(second)), "new program");
    EXPECT_EQ(readFile(second.programFolder + QStringLiteral("/Reports/KVRMeet.RPT")), "new report");
    EXPECT_TRUE(QFileInfo(program(second)).isExecutable());
}

// Forwards every box and chooser to the scripted prompt, and looks at the windows as each message
// box shows.
class LookingPrompt final : public Prompt {
public:
    explicit LookingPrompt(std::function<void()> look) : m_look(std::move(look)) { setPrompt(this); }
    ~LookingPrompt() override { setPrompt(&script()); }
    MsgResult msgBox(const QString& text, int style, const QString& title) override {
        m_look();
        return script().msgBox(text, style, title);
    }
    std::optional<QString> inputBox(const QString& p, const QString& title, const QString& defaultText) override {
        return script().inputBox(p, title, defaultText);
    }
    QString openFile(const FileDialogSpec& spec) override { return script().openFile(spec); }
    QString saveFile(const FileDialogSpec& spec) override { return script().saveFile(spec); }
    QString openOrCreateFile(const FileDialogSpec& spec) override { return script().openOrCreateFile(spec); }
    QString chooseFolder(const FileDialogSpec& spec) override { return script().chooseFolder(spec); }

private:
    std::function<void()> m_look;
};

// When Create Update says that no update will be made, its window shows no "Preparing Update Files"
// notice and no progress bars as if it were working.
TEST_F(UpdateFromMenuTest, CreateUpdateWithoutAnInstalledUpdateSaysThereIsNothingToPassOn) {
    installUpdatesInto(installation(QStringLiteral("first")));
    const QString out = path(QStringLiteral("out"));
    QStringList showing; // what the window showed of its work as the message came
    int looks = 0;
    LookingPrompt looking([&] {
        ++looks;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmBackup") || !w->isVisible()) continue;
            for (const QString& name : {QStringLiteral("SSPInfo"), QStringLiteral("dynastat1(0)"), QStringLiteral("dynastat1(1)")})
                if (QWidget* part = w->findChild<QWidget*>(name); part && part->isVisible()) showing << name;
        }
    });
    createUpdateFromMenu(out);
    EXPECT_EQ(looks, 1);
    EXPECT_TRUE(showing.isEmpty()) << showing.join(' ').toStdString();
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("No update has been installed on this computer, so there is nothing to pass on.\r"
                                         "Create Update copies the last update installed with 'Install Update' for other "
                                         "computers.  No update was created.")});
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/KVR-EUP.zip")));
}

} // namespace
