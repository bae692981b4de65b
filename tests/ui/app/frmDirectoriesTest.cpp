#include "OptionWindowsTestSupport.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "ui/app/frmDirectories.h"

#include <QDir>
#include <QLabel>

using namespace kvr;
using kvrtest::script;

namespace {

const char* const kColumns[] = {"ImportDir", "ExportDir", "BackupDir", "ReportDir"};

// Directory Preferences opened from the menu; the folder chooser answers from the script.
class frmDirectoriesTest : public optionstest::OptionWindowTest {
protected:
    // A folder path of exactly n characters.
    static QString pathOf(int n) { return QStringLiteral("/") + QString(n - 1, QLatin1Char('d')); }

    void inDirectories(const std::function<void(QWidget*)>& action) { inPreferences(4, action); }
    // Picks path with the chooser, then presses "Set Directory" of area with the answer given.
    static void setArea(QWidget* w, int area, const QString& path, MsgResult answer = MsgResult::Yes) {
        script().answerText(path);
        clickOn(w, QStringLiteral("cmdBrowse"));
        script().answer(answer);
        clickOn(w, QStringLiteral("cmdDirectory(%1)").arg(area));
    }
    static QString label(QWidget* w, int area) {
        return find<QLabel>(w, QStringLiteral("lblDirectory(%1)").arg(area))->text();
    }
};

TEST_F(frmDirectoriesTest, APathOfSixtyCharactersIsStored) {
    const QString path = pathOf(60);
    inDirectories([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Favorite Directories"));
        setArea(w, 0, path);
        EXPECT_EQ(label(w, 0), path);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Set Import Directory to: \r") + path});
    EXPECT_EQ(script().last().style, mb::YesNo);
    EXPECT_EQ(option("ImportDir").toString(), path);
}

// A folder of 60 wide letters, stored before or set while the window is open, is shown whole where
// the window leaves room, else cut in the middle with an ellipsis and the whole path as tooltip;
// never cut off in a letter.
TEST_F(frmDirectoriesTest, ALongFolderIsShownWholeOrCutInTheMiddleWithItsPathAtHand) {
    const QString wide = QStringLiteral("/") + QString(59, QLatin1Char('W'));
    setOption("ReportDir", wide);
    inDirectories([&](QWidget* w) {
        setArea(w, 0, wide);
        // A picture of the window for a look at the labels (written when KVR_SCREENSHOTS names a folder).
        if (const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS"); !folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/frmDirectories-long.png")));
        }
        for (int area : {0, 3}) {
            auto* shown = find<PathLabel>(w, QStringLiteral("lblDirectory(%1)").arg(area));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text(), wide);
            EXPECT_EQ(shown->toolTip(), wide);
            const QString drawn = shown->shownText();
            const int room = shown->contentsRect().width() - 2 * shown->margin();
            EXPECT_LE(shown->fontMetrics().horizontalAdvance(drawn), room) << area;
            if (drawn != wide) {
                EXPECT_EQ(drawn.count(QChar(0x2026)), 1) << drawn.toStdString();
                EXPECT_TRUE(drawn.startsWith(QStringLiteral("/W"))) << drawn.toStdString();
            }
        }
        key(Qt::Key_Escape);
    });
}

TEST_F(frmDirectoriesTest, ALongerPathIsRefusedWithoutAsking) {
    setOption("ExportDir", QStringLiteral("/old"));
    inDirectories([&](QWidget* w) {
        EXPECT_EQ(label(w, 1), QStringLiteral("/old"));
        script().answerText(pathOf(61));
        clickOn(w, QStringLiteral("cmdBrowse"));
        clickOn(w, QStringLiteral("cmdDirectory(1)"));
        EXPECT_EQ(label(w, 1), QStringLiteral("/old"));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Total path length can not exceed 60 characters.  ") +
                                               QStringLiteral("\rPlease select a shorter path.")});
    EXPECT_EQ(script().last().style, mb::OKOnly);
    EXPECT_EQ(option("ExportDir").toString(), QStringLiteral("/old"));
}

TEST_F(frmDirectoriesTest, NoLeavesLabelAndColumnAsTheyWere) {
    inDirectories([&](QWidget* w) {
        setArea(w, 2, QStringLiteral("/tmp"), MsgResult::No);
        EXPECT_EQ(label(w, 2), QString());
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(option("BackupDir").isNull() || option("BackupDir").toString().isEmpty());
}

TEST_F(frmDirectoriesTest, EveryAreaMayTakeTheSameFolder) {
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(home()));
    inDirectories([&](QWidget* w) {
        for (int area = 0; area < 4; ++area) setArea(w, area, home());
        for (int area = 0; area < 4; ++area) EXPECT_EQ(label(w, area), shown);
        key(Qt::Key_Escape);
    });
    for (int area = 0; area < 4; ++area) EXPECT_EQ(option(kColumns[area]).toString(), shown) << kColumns[area];
    EXPECT_EQ(script().messages().at(2), QStringLiteral("Set Backup/Restore Directory to: \r") + shown);
    EXPECT_EQ(script().messages().at(3), QStringLiteral("Set Report Export Directory to: \r") + shown);
}

TEST_F(frmDirectoriesTest, TheChooserStartsInTheDataFolderElseTheCurrentFolder) {
    // A database whose folder has gone since it was opened (a drive taken away): no data folder.
    const QString gone = path(QStringLiteral("gone"));
    QDir().mkpath(gone);
    openNewDatabase(QStringLiteral("gone/Gone.mdb"));
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    kvr::sessions::GetOptions(session());
    ASSERT_TRUE(QDir(gone).removeRecursively());
    inDirectories([&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::currentPath()));
        key(Qt::Key_Escape);
    });
    // The family's database of the home folder opened again: its folder is the data folder.
    ASSERT_TRUE(workspace().openDatabase(path(QStringLiteral("Family.mdb"))));
    chooseSwimmer(swimmer);
    inDirectories([&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::cleanPath(home())));
        script().answerCancel();
        clickOn(w, QStringLiteral("cmdBrowse"));
        EXPECT_EQ(script().last().title, QDir::toNativeSeparators(QDir::cleanPath(home()))); // start folder
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::cleanPath(home())));
        key(Qt::Key_Escape);
    });
}

// Enter in the folder box, after a folder was chosen by keys: the window stays open with the keyboard on
// the first "Set Directory", whose Enter asks to store the folder.
TEST_F(frmDirectoriesTest, EnterInTheFolderBoxGoesOnToSetDirectory) {
    const QString chosen = QStringLiteral("/chosen/folder");
    bool open = false;
    inDirectories([&](QWidget* w) {
        ASSERT_EQ(focused()->objectName(), QStringLiteral("Dir1"));
        key(Qt::Key_Tab);
        ASSERT_EQ(focused()->objectName(), QStringLiteral("cmdBrowse"));
        script().answerText(chosen);
        key(Qt::Key_Return);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focused()->objectName(), QStringLiteral("Dir1"));
        key(Qt::Key_Return);
        open = w->isVisible();
        EXPECT_EQ(focused()->objectName(), QStringLiteral("cmdDirectory(0)"));
        script().answer(MsgResult::Yes);
        key(Qt::Key_Return);
        EXPECT_EQ(label(w, 0), chosen);
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Set Import Directory to: \r") + chosen});
    EXPECT_EQ(option("ImportDir").toString(), chosen);
}

} // namespace
