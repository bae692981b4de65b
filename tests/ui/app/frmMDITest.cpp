#include "platform/help/HelpWindow.h"
#include "core/app/AppPaths.h"
#include "support/TestEnv.h"
#include "ui/app/frmMDI.h"

#include <QMdiArea>
#include <QTextBrowser>

using namespace kvr;

namespace {

class MainWindowTest : public kvrtest::TempHomeTest {};

TEST_F(MainWindowTest, MainWindowHostsAnMdiArea) {
    frmMDI main;
    main.show();
    EXPECT_EQ(main.objectName(), QStringLiteral("frmMDI"));
    EXPECT_EQ(main.centralWidget(), main.mdiArea());
    EXPECT_TRUE(main.isVisible());
}

TEST_F(MainWindowTest, HelpOpensAtTheContentsPage) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmMDI main;
    basErrors::ShowHelpTopic(&main);
    HelpWindow* help = HelpWindow::instance(&main);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Contents")));
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    help->close();
}

} // namespace
