/*
 * Drives the About and Support boxes through the Help menu and checks their texts, their close
 * buttons and where the Support box stands. Each test that opens a box first registers a handler
 * for the named window, then triggers the menu item. The handler reads the box, closes it and
 * leaves what it saw in local variables, which the test checks once the menu call has returned.
 */
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "ui/app/frmHelpAbout.h"
#include "ui/app/frmTechSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace kvr;

namespace {

// The Help menu's About and Support boxes.
class AboutBoxesTest : public kvrtest::WindowTest {};

// A label that is not found yields "<missing name>", so the comparison fails and names the label
// instead of dereferencing null.
QString labelText(const QWidget* window, const char* name) {
    const auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

TEST_F(AboutBoxesTest, TheAboutBoxShowsTheVersionAndTheProgramsRevisionDate) {
    // Set before the box opens. The one-digit day pins the leading zero: 5 March 2007 must read
    // 05-Mar-07.
    session().gRevisionDate = QDate(2007, 3, 5);
    bool closed = false;
    kvrtest::expectModal([&](QWidget* about) {
        EXPECT_TRUE(about->isModal());
        EXPECT_EQ(labelText(about, "lblLine(3)"), QStringLiteral("Version 2.1Da"));
        // The program's date, not today's.
        EXPECT_EQ(labelText(about, "lblRevDate"), QStringLiteral("Revision Date : 05-Mar-07"));
        auto* close = find<QPushButton>(about, QStringLiteral("cmdClose"));
        EXPECT_EQ(close->text(), QStringLiteral("&Close"));
        click(close);
        // Read inside the handler, while the pointer to the box is still valid.
        closed = !about->isVisible();
    }, QStringLiteral("frmHelpAbout"));
    menu(QStringLiteral("mnuHelp"), Menu::Help::About);
    EXPECT_TRUE(closed);
    EXPECT_EQ(frmHelpAbout::RevisionDateText(QDate(2010, 12, 31)), QStringLiteral("Revision Date : 31-Dec-10"));
}

TEST_F(AboutBoxesTest, TheSupportBoxHasItsPanelAndCloseButton) {
    bool closed = false;
    kvrtest::expectModal([&](QWidget* support) {
        auto* panel = find<QGroupBox>(support, QStringLiteral("pnlMiddle"));
        EXPECT_EQ(panel->title(), QStringLiteral("Tech Support Options"));
        auto* close = find<QPushButton>(panel, QStringLiteral("cmdClose"));
        EXPECT_EQ(close->text(), QStringLiteral("&Close"));
        click(close);
        closed = !support->isVisible();
    }, QStringLiteral("frmTechSupport"));
    menu(QStringLiteral("mnuHelp"), Menu::Help::TechSupport);
    EXPECT_TRUE(closed);
}

TEST_F(AboutBoxesTest, TheSupportBoxIsCentredAcrossAndAFifthDown) {
    struct Case {
        QSize screen, box;
        QPoint expected;
    };
    // The spare width is halved and the spare height divided by five, in whole numbers: (1024 -
    // 400) / 2 = 312. In the second case 467 / 5 = 93.4 also drops to 93. A negative spare is
    // kept, not clamped to 0: (300 - 400) / 2 = -50.
    const Case cases[] = {
        {{1024, 768}, {400, 300}, {312, 93}},  // 468 / 5 = 93.6, remainder dropped
        {{1025, 768}, {400, 301}, {312, 93}},  // 625 / 2 = 312.5
        {{300, 200}, {400, 300}, {-50, -20}},  // smaller screen: partly off the screen
    };
    for (const Case& c : cases) EXPECT_EQ(frmTechSupport::SupportBoxPosition(c.screen, c.box), c.expected);

    // The box opened from the Help menu stands there on its screen, frame included.
    QPoint shownAt, wanted;
    kvrtest::expectModal([&](QWidget* support) {
        const QRect area = support->screen()->geometry();
        const QSize framed = support->frameGeometry().size();
        shownAt = support->frameGeometry().topLeft();
        // The screen's own corner is added because a screen's geometry need not begin at (0, 0) on
        // a desktop with several screens.
        wanted = area.topLeft() + QPoint((area.width() - framed.width()) / 2, (area.height() - framed.height()) / 5);
        click(find<QPushButton>(support, QStringLiteral("cmdClose")));
    }, QStringLiteral("frmTechSupport"));
    menu(QStringLiteral("mnuHelp"), Menu::Help::TechSupport);
    EXPECT_EQ(shownAt, wanted);
}

} // namespace
