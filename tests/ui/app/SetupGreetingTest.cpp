// The start-up window's greeting on the first run carries the link to the first steps.
#include "StartupSupport.h"

#include "ui/app/frmMDI.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace kvr;
using startuptest::QuietMain;

namespace {

// Starts the program with no data folder, reads the label from the modal setup window while it is
// up, and checks the captured values once the start has finished.
class SetupGreetingTest : public startuptest::StartupTest {};

TEST_F(SetupGreetingTest, FirstRunShowsTheLinkToTheFirstSteps) {
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    QString link;
    bool linkShown = false;
    // Registered before startProgram, because the window opens during the start; the predicate
    // holds the handler back until the SSFRVII frame is visible, so isVisible is not read too
    // early.
    kvrtest::onNextModal(
        [&](QWidget* setup) {
            auto* label = find<QLabel>(setup, QStringLiteral("lblWhatToDoFirst"));
            link = label->text();
            linkShown = label->isVisible();
            click(find<QPushButton>(setup, QStringLiteral("cmdDone")));
        },
        QStringLiteral("frmSetup"), [](QWidget* setup) { return setup->findChild<QFrame*>(QStringLiteral("SSFRVII"))->isVisible(); },
        true);
    QuietMain& main = startProgram<QuietMain>();
    EXPECT_TRUE(kvrtest::startFinished(main));
    EXPECT_TRUE(linkShown);
    EXPECT_EQ(link, QStringLiteral("<a href=\"WhatToDoFirst\">\"What to Do First\"</a>"));
}

} // namespace
