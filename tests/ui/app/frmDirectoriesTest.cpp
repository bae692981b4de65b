#include "OptionWindowsTestSupport.h"
#include "core/services/Workspace.h"
#include "ui/app/frmDirectories.h"

#include <QDir>
#include <QLabel>

using namespace kvr;
using kvrtest::script;

namespace {

const char* const kColumns[] = {"ImportDir", "ExportDir", "BackupDir", "ReportDir"};

class frmDirectoriesTest : public optionstest::OptionWindowTest {
protected:
    Workspace ws{session()};
    // A folder path of exactly n characters.
    static QString pathOf(int n) { return QStringLiteral("/") + QString(n - 1, QLatin1Char('d')); }

    // Picks path with the chooser, then presses "Set Directory" of area with the answer given.
    void setArea(frmDirectories& w, int area, const QString& path, MsgResult answer = MsgResult::Yes) {
        script().answerText(path);
        click(w, QStringLiteral("cmdBrowse"));
        script().answer(answer);
        click(w, QStringLiteral("cmdDirectory(%1)").arg(area));
    }
    QString label(frmDirectories& w, int area) {
        return child<QLabel>(w, QStringLiteral("lblDirectory(%1)").arg(area))->text();
    }
};

TEST_F(frmDirectoriesTest, APathOfSixtyCharactersIsStored) {
    frmDirectories w(ws);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Favorite Directories"));
    const QString path = pathOf(60);
    setArea(w, 0, path);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Set Import Directory to: \r") + path});
    EXPECT_EQ(script().last().style, mb::YesNo);
    EXPECT_EQ(option("ImportDir").toString(), path);
    EXPECT_EQ(label(w, 0), path);
}

TEST_F(frmDirectoriesTest, ALongerPathIsRefusedWithoutAsking) {
    setOption("ExportDir", QStringLiteral("/old"));
    frmDirectories w(ws);
    EXPECT_EQ(label(w, 1), QStringLiteral("/old"));
    script().answerText(pathOf(61));
    click(w, QStringLiteral("cmdBrowse"));
    click(w, QStringLiteral("cmdDirectory(1)"));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Total path length can not exceed 60 characters.  ") +
                                               QStringLiteral("\rPlease select a shorter path.")});
    EXPECT_EQ(script().last().style, mb::OKOnly);
    EXPECT_EQ(option("ExportDir").toString(), QStringLiteral("/old"));
    EXPECT_EQ(label(w, 1), QStringLiteral("/old"));
}

TEST_F(frmDirectoriesTest, NoLeavesLabelAndColumnAsTheyWere) {
    frmDirectories w(ws);
    setArea(w, 2, QStringLiteral("/tmp"), MsgResult::No);
    EXPECT_TRUE(option("BackupDir").isNull() || option("BackupDir").toString().isEmpty());
    EXPECT_EQ(label(w, 2), QString());
}

TEST_F(frmDirectoriesTest, EveryAreaMayTakeTheSameFolder) {
    frmDirectories w(ws);
    for (int area = 0; area < 4; ++area) setArea(w, area, home());
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(home()));
    for (int area = 0; area < 4; ++area) {
        EXPECT_EQ(option(kColumns[area]).toString(), shown) << kColumns[area];
        EXPECT_EQ(label(w, area), shown);
    }
    EXPECT_EQ(script().messages().at(2), QStringLiteral("Set Backup/Restore Directory to: \r") + shown);
    EXPECT_EQ(script().messages().at(3), QStringLiteral("Set Report Export Directory to: \r") + shown);
}

TEST_F(frmDirectoriesTest, TheChooserStartsInTheDataFolderElseTheCurrentFolder) {
    {
        frmDirectories w(ws);
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::currentPath()));
    }
    session().gDataDir = home();
    frmDirectories w(ws);
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::cleanPath(home())));
    script().answerCancel();
    click(w, QStringLiteral("cmdBrowse"));
    EXPECT_EQ(script().last().title, QDir::toNativeSeparators(QDir::cleanPath(home()))); // start folder
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Dir1"))->text(), QDir::toNativeSeparators(QDir::cleanPath(home())));
}

} // namespace
