#include "core/app/Session.h"
#include "support/TestEnv.h"
#include "ui/app/frmHelpAbout.h"
#include "ui/app/frmTechSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace kvr;

namespace {

class AboutBoxesTest : public kvrtest::TempHomeTest {};

QString labelText(const QWidget& window, const char* name) {
    const auto* l = window.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

TEST_F(AboutBoxesTest, TheAboutBoxShowsTheVersionAndTheProgramsRevisionDate) {
    session().gRevisionDate = QDate(2007, 3, 5);
    frmHelpAbout about(workspace());
    EXPECT_EQ(about.objectName(), QStringLiteral("frmHelpAbout"));
    EXPECT_TRUE(about.isModal());
    EXPECT_EQ(labelText(about, "lblLine(3)"), QStringLiteral("Version 2.1Da"));
    // The program's date, not today's.
    EXPECT_EQ(labelText(about, "lblRevDate"), QStringLiteral("Revision Date : 05-Mar-07"));
    EXPECT_EQ(frmHelpAbout::RevisionDateText(QDate(2010, 12, 31)), QStringLiteral("Revision Date : 31-Dec-10"));

    auto* close = about.findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    about.show();
    close->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBoxesTest, TheSupportBoxHasItsPanelAndCloseButton) {
    frmTechSupport support;
    EXPECT_EQ(support.objectName(), QStringLiteral("frmTechSupport"));
    auto* panel = support.findChild<QGroupBox*>(QStringLiteral("pnlMiddle"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), QStringLiteral("Tech Support Options"));
    auto* close = panel->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    support.show();
    close->click();
    EXPECT_FALSE(support.isVisible());
}

TEST_F(AboutBoxesTest, TheSupportBoxIsCentredAcrossAndAFifthDown) {
    struct Case {
        QSize screen, box;
        QPoint expected;
    };
    const Case cases[] = {
        {{1024, 768}, {400, 300}, {312, 93}},  // 468 / 5 = 93.6, remainder dropped
        {{1025, 768}, {400, 301}, {312, 93}},  // 625 / 2 = 312.5
        {{300, 200}, {400, 300}, {-50, -20}},  // smaller screen: partly off the screen
    };
    for (const Case& c : cases) EXPECT_EQ(frmTechSupport::SupportBoxPosition(c.screen, c.box), c.expected);
}

} // namespace
