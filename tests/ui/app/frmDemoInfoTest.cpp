/*
 * Opens the demo database from the File menu and follows the two modal windows that come up in
 * turn: the welcome text, closed with OK, then the swimmer choice, answered with its first option.
 * The handlers for both are registered before the single menu call that brings them up.
 */
#include "core/services/Workspace.h"
#include "ui/app/frmDemoInfo.h"
#include "support/WindowTest.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace kvr;

namespace {

class DemoInfoTest : public kvrtest::WindowTest {};

TEST_F(DemoInfoTest, TheWelcomeWindowShowsItsTextAndClosesWithOK) {
    // Becomes null by itself if the window is deleted, so the second handler and the final checks
    // can still ask about it.
    QPointer<QWidget> info;
    kvrtest::expectModal(
        [&info](QWidget* window) {
            info = window;
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Demonstration Database"));
            EXPECT_TRUE(window->isModal());
            EXPECT_EQ(
                find<QLabel>(window, QStringLiteral("pnlInfo"))->text(),
                QStringLiteral("Welcome to the KVR-E Demo Database.  This database has been pre-loaded with three "
                               "swimmers and their associated administrative and performance data, including meet "
                               "results.  You may add a fourth swimmer if you wish and edit or add new meet results, "
                               "health data, print reports, graph performances, etc.\n\nWhen you exit KVR-E, changes "
                               "to the Demo Database will NOT be saved."));
            click(find<QPushButton>(window, QStringLiteral("cmdOK")));
        },
        QStringLiteral("frmDemoInfo"));
    // OK closed the welcome window before the swimmer choice of the sample shows.
    bool infoClosed = false;
    kvrtest::expectModal(
        [&info, &infoClosed](QWidget* login) {
            // Deleted or merely hidden both count as closed. The null test must come first, since
            // isVisible() may not be called through a null pointer.
            infoClosed = !info || !info->isVisible();
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::OpenDemoDatabase);
    EXPECT_TRUE(infoClosed);
    EXPECT_TRUE(info.isNull() || !info->isVisible());
    EXPECT_TRUE(workspace().isOpen());
}

} // namespace
