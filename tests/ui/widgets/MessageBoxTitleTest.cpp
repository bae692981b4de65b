#include "support/WindowTest.h"

#include "platform/prompt/Prompt.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/results/frmResults.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QPushButton>

using namespace kvr;

namespace {

// The program's message boxes, as the Qt prompt shows them.
class MessageBoxTitleTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setPrompt(&m_boxes);
    }
    void TearDown() override {
        setPrompt(&kvrtest::script());
        WindowTest::TearDown();
    }
    // Room for the whole title in a title bar: its text in a bold title font, the frame's icon and
    // its buttons beside it.
    static int titleRoom(const QString& title) {
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics fm(font);
        return fm.horizontalAdvance(title) + 4 * fm.height() + 20;
    }
    // Width and title of the next message box; OK closes it.
    static void measureNextBox(int& width, QString& title) {
        kvrtest::expectModal([&](QWidget* w) {
            settle();
            width = w->width();
            title = w->windowTitle();
            shootScreen(title);
            for (QPushButton* b : w->findChildren<QPushButton*>()) return click(b);
        });
    }

    // Under a window manager on a real screen (KVR_SCREENSHOTS set, the xcb platform), a picture of
    // the whole screen with the box and its frame.
    static void shootScreen(const QString& title) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
        QTest::qWait(700); // the window manager draws the frame
        QString name = title;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     folder + QStringLiteral("/msgbox-") + name + QStringLiteral(".png")});
    }

    QtPrompt m_boxes;
};

// A refused command of the results list says "No Results Available" in a box titled with the
// program's name: the box is wide enough for the name.
TEST_F(MessageBoxTitleTest, TheResultsListsRefusalShowsItsWholeTitle) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    menu(QStringLiteral("mnuResults"));
    auto* list = openWindow<frmResults>();
    ASSERT_NE(list, nullptr);
    int width = 0;
    QString title;
    measureNextBox(width, title);
    list->findChild<QAction*>(QStringLiteral("mnuShowFilters"))->trigger();
    settle();
    EXPECT_EQ(title, QStringLiteral("KVR-E"));
    EXPECT_GE(width, titleRoom(title));
}

// The titles that were cut under a window manager, each with a short text.
TEST_F(MessageBoxTitleTest, AShortTextLeavesRoomForTheWholeTitle) {
    for (const char* title : {"Invalid Time", "Invalid Entry", "Remove Standard", "Export Record File", "KVR-E",
                              "Remove Event"}) {
        int width = 0;
        QString shown;
        measureNextBox(width, shown);
        MsgBox(QStringLiteral("Ok"), mb::OKOnly, QString::fromLatin1(title));
        EXPECT_EQ(shown, QString::fromLatin1(title));
        EXPECT_GE(width, titleRoom(shown)) << title;
    }
}

} // namespace
