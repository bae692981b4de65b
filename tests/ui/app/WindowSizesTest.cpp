#include "../../core/backup/BackupTestSupport.h"
#include "../../core/interchange/import/ImportTestSupport.h"
#include "../../core/handheld/HandheldTestSupport.h"
#include "support/BandChecks.h"
#include "support/BoxChecks.h"
#include "support/CutText.h"
#include "support/GridChecks.h"
#include "support/HelpChecks.h"
#include "support/OffscreenScreen.h"
#include "support/ConverterWindowTest.h"
#include "support/QtPrint.h"
#include "support/SourceWindows.h"
#include "support/TitleChecks.h"
#include "support/WindowsOfWindows.h"
#include "support/WindowTest.h"
#include "support/SigningKeys.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/handheld/HandheldImport.h"
#include "core/interchange/import/OvvImport.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "core/services/Workspace.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmMeets.h"
#include "ui/web/frmKVRBrowser.h"
#include "ui/widgets/PathLabel.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "platform/archive/ZipWriter.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <iostream>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QWindow>

using namespace kvr;
using kvrtest::script;

namespace {

// The windows are looked at on the smallest screen the program is made for, 800x600, and (built a
// second time with KVR_SCREEN_WIDTH and KVR_SCREEN_HEIGHT) on a usual laptop's 1280x800: the offscreen
// platform is given such a screen before the application starts (a real display stays as it is).
#ifndef KVR_SCREEN_WIDTH
#define KVR_SCREEN_WIDTH 800
#define KVR_SCREEN_HEIGHT 600
#endif
const QSize kScreen(KVR_SCREEN_WIDTH, KVR_SCREEN_HEIGHT);
// The web engine refuses to start its sandbox as root (the test machines run as root).
const bool kSandboxOff = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();
const bool kSmallScreen = kvrtest::useOffscreenScreen(kScreen);

// With KVR_SHOTS naming a folder (tools/window-shots.sh runs the test under Xvfb with a window
// manager), a picture of the whole screen for each window as it first shows.
void shoot(QWidget* window) {
    const QString folder = qEnvironmentVariable("KVR_SHOTS");
    if (folder.isEmpty() || !window) return;
    QDir().mkpath(folder);
    QWidget* top = window->window();
    if (!QTest::qWaitForWindowExposed(top, 3000)) return;
    // A window opened from another that stays open (the splits editor) is photographed in front.
    top->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->raise();
    // Each box the window takes typing in holds its field's longest value of wide letters as it is
    // photographed (a date box its widest date); the texts come back after.
    QList<QPair<QPointer<QLineEdit>, QString>> typed;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    for (QLineEdit* box : kvrtest::boxchecks::typedBoxes(window)) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
        typed.append({box, box->text()});
        box->setFocus(Qt::MouseFocusReason);
        const int chars = std::min(box->maxLength(), kvrtest::boxchecks::kShownChars);
        kvrtest::boxchecks::typeOver(box, kvrtest::boxchecks::dateBoxOf(box)
                                              ? kvrtest::boxchecks::widestDate(box->fontMetrics())
                                              : kvr::wideSample(chars));
    }
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    QTest::qWait(400);
    QString name = window->objectName(), file;
    for (int n = 1; QFile::exists(file = QDir(folder).filePath(name + (n > 1 ? QString::number(n) : QString()) + ".png")); ++n) {}
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    for (const auto& [box, text] : typed)
        if (box && box->isVisible()) {
            box->setFocus(Qt::MouseFocusReason);
            kvrtest::boxchecks::typeOver(box, text);
        }
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

// The windows the walks of this run looked at, and those that showed, by object name.
QStringList& walked() {
    static QStringList names;
    return names;
}
QStringList& shownWindows() {
    static QStringList names;
    return names;
}

// The windows of both programs as their sources name them.
QStringList windowsOfTheSources() { return kvrtest::windowsOfTheSources(QStringLiteral(KVR_UI_SOURCES)); }

// When a run takes every walk (the whole program, as tools/window-shots.sh runs it), it names the
// windows of the sources that none of them looked at: never opened, or gone before it could look.
class UnwalkedWindows : public ::testing::Environment {
public:
    void TearDown() override {
        const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < run.total_test_suite_count(); ++i)
            for (int j = 0; j < run.GetTestSuite(i)->total_test_count(); ++j) {
                const ::testing::TestInfo& test = *run.GetTestSuite(i)->GetTestInfo(j);
                if (QByteArray(test.name()).endsWith("AtAUsableSize") && !test.should_run()) return;
            }
        QStringList unwalked, brief;
        for (const QString& name : windowsOfTheSources())
            if (!walked().contains(name)) (shownWindows().contains(name) ? brief : unwalked) << name;
        std::cout << "Windows no walk opened: " << unwalked.join(QLatin1Char(' ')).toStdString() << std::endl
                  << "Windows shown too briefly to be looked at: " << brief.join(QLatin1Char(' ')).toStdString()
                  << std::endl;
    }
};
[[maybe_unused]] ::testing::Environment* const kUnwalked = ::testing::AddGlobalTestEnvironment(new UnwalkedWindows);

// The text a button shows: access-key marks removed.
QString buttonText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// True when all of w shows inside window (no scrolled-away or cut-off part).
bool inSight(QWidget* w, QWidget* window) {
    QRect whole = w->rect(), seen = whole;
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
        whole.translate(p->pos());
        seen.translate(p->pos());
        if (QWidget* parent = p->parentWidget()) seen &= parent->rect();
    }
    return seen == whole;
}

// What keeps a window from being used on a small screen: its frame beyond its room (the MDI area,
// or the screen's free area), its default or closing button out of sight, a grid heading cut.
QStringList fitProblems(QWidget* window) {
    QStringList out;
    // A window manager frames and places a window a moment after it shows.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) QTest::qWait(300);
    QRect frame, room;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame = sub->geometry();
        room = sub->mdiArea()->viewport()->rect();
    } else if (window->isWindow()) {
        frame = window->frameGeometry();
        // A frame not yet reported (a window manager frames a window a moment after it shows) is taken
        // as that of another window of the program; without a window manager (offscreen), as the
        // usual title bar and border one would put around it.
        if (frame == window->geometry()) {
            QMargins margins(4, 28, 4, 4);
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other != window && other->isVisible() && other->windowHandle() &&
                    !other->windowHandle()->frameMargins().isNull()) {
                    margins = other->windowHandle()->frameMargins();
                    break;
                }
            frame = frame.marginsAdded(margins);
        }
        room = window->screen()->availableGeometry();
    }
    if (!room.contains(frame))
        out << QStringLiteral("%1 lies beyond its room: %2,%3 %4x%5 in %6,%7 %8x%9")
                   .arg(window->objectName())
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(room.x())
                   .arg(room.y())
                   .arg(room.width())
                   .arg(room.height());
    const QStringList closing = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Close"),
                                 QStringLiteral("Create Report"), QStringLiteral("Done"), QStringLiteral("Exit")};
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || (!button->isDefault() && !closing.contains(buttonText(button->text())))) continue;
        if (!inSight(button, window))
            out << QStringLiteral("%1 \"%2\" is out of sight").arg(button->objectName(), buttonText(button->text()));
    }
    // A window that asks for one text shows the whole text its box takes (up to forty characters).
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->isVisibleTo(window) && !box->parentWidget()->inherits("QAbstractSpinBox") &&
            !box->parentWidget()->inherits("QComboBox") && !box->parentWidget()->inherits("kvr::DateBox"))
            boxes << box;
    if (boxes.size() == 1 && boxes.front()->maxLength() < 32767) {
        QLineEdit* box = boxes.front();
        const int chars = std::min(box->maxLength(), 40);
        if (box->width() < chars * box->fontMetrics().averageCharWidth())
            out << QStringLiteral("%1 is %2 wide, too narrow for its %3 characters").arg(box->objectName()).arg(box->width()).arg(chars);
    }
    out << kvrtest::sidewaysGrids(window, frame, room);
    for (const QString& column : kvrtest::cutColumns(window, frame, room))
        out << QStringLiteral("column cut: ") + column;
    for (const QString& column : kvrtest::columnsPastFixedGrids(window))
        out << QStringLiteral("column out of sight: ") + column;
    for (const QString& heading : kvrtest::cutHeadings(window)) out << QStringLiteral("heading cut: ") + heading;
    for (const QString& entry : kvrtest::cutListEntries(window)) out << QStringLiteral("list entry cut: ") + entry;
    for (const QString& title : kvrtest::cutTitles(window)) out << QStringLiteral("title cut: ") + title;
    out << kvrtest::cutShortLists(window);
    out << kvrtest::currentRowsOutOfView(window);
    // Windows too big only by the arrangement of their groups are arranged to fit 800x600: their
    // body does not scroll.
    const QStringList arranged = {QStringLiteral("frmRptTopTimes"), QStringLiteral("frmCalendar"),
                                  QStringLiteral("frmImpSt")};
    auto* body = window->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody"));
    if (arranged.contains(window->objectName()) && body &&
        (body->horizontalScrollBar()->isVisible() || body->verticalScrollBar()->isVisible())) {
        const QSize need = body->widget()->minimumSizeHint(), room = body->maximumViewportSize();
        out << QStringLiteral("its body scrolls: %1x%2 in %3x%4").arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
    }
    // Their parts that scroll (the calendar's day) show their whole width.
    if (arranged.contains(window->objectName()))
        for (QScrollArea* part : window->findChildren<QScrollArea*>())
            if (part != body && part->isVisibleTo(window) && part->widget() &&
                part->horizontalScrollBar()->maximum() > 0)
                out << QStringLiteral("%1 is cut on the right: %2 wide in %3")
                           .arg(part->objectName())
                           .arg(part->widget()->minimumSizeHint().width())
                           .arg(part->viewport()->width());
    // Every window fits the width of the smallest screen: its grids scroll inside it, its body does
    // not scroll sideways.
    if (body && body->horizontalScrollBar()->maximum() > 0)
        out << QStringLiteral("its body scrolls sideways: %1 wide in %2")
                   .arg(body->widget()->minimumSizeHint().width())
                   .arg(body->viewport()->width());
    return out;
}

// Every window opens at a usable size on the smallest screen: inside its room, at least what its
// layout needs (its body scrolls where the room is smaller), its buttons in view, with no text cut.
class WindowSizesTest : public kvrtest::WindowsOfWindowsTest {
protected:
    WindowSizesTest() = default;
    explicit WindowSizesTest(Start start) : WindowsOfWindowsTest(start) {}
    // The main window places itself in the screen's free area, inside the window manager's frame.
    QSize mainWindowSize() const override { return QSize(); }
    static QStringList problemsOf(QWidget* window) {
        QStringList out = layoutProblems(window) + fitProblems(window);
        out += kvrtest::narrowBoxes(window);
        out += kvrtest::movesWhileTyping(window);
        out += kvrtest::emptyBands(window);
        out += kvrtest::overlappingControls(window);
        out += kvrtest::helpNamesAbsent(window);
        return out;
    }
    friend class FirstSizes;
    friend class ConverterSizesTest_WindowsOfTheConverterOpenAtAUsableSize_Test;
    friend class ConverterSizesTest_ASearchKeepsTheConverterWholeAndClosesUpOverTheHiddenList_Test;
    // Triggers the item and checks the window it opens, modal or child; then closes it.
    // Chooses a menu item as a user does: a click on its menu in the menu bar, on each submenu on the
    // way, then on the item. path runs from the menu bar's item to the item.
    void choose(const QList<QAction*>& path) {
        QMenuBar* bar = main().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()).center());
        settle();
        for (int i = 1; i < path.size(); ++i) {
            QMenu* menu = path[i - 1]->menu();
            // A window manager shows a menu a moment after the click.
            ASSERT_TRUE(menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
                << path[i - 1]->objectName().toStdString() << " did not open";
            (void)QTest::qWaitForWindowExposed(menu, 1000);
            const QRect place = menu->actionGeometry(path[i]);
            ASSERT_TRUE(menu->rect().contains(place)) << path[i]->objectName().toStdString() << " lies outside its menu";
            QTest::mouseMove(menu, place.center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
            settle();
        }
    }
    // Closes a modal window as its Cancel button does where it shows one (the exit question then keeps
    // the program running), else as its close box does.
    static void dismiss(QWidget* modal) {
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->isVisibleTo(modal) && button->isEnabled() &&
                buttonText(button->text()) == QLatin1String("Cancel")) {
                click(button);
                break;
            }
        if (modal->isVisible()) modal->close();
    }
    void checkItem(const QList<QAction*>& path) {
        QAction* item = path.back();
        const QString name = item->objectName();
        QStringList problems;
        QString opened;
        // Each modal window the item opens is looked at in turn (one that opens another as it closes).
        QList<QPointer<QWidget>> looked;
        std::function<void(QWidget*)> look = [&](QWidget* modal) {
            if (looked.contains(modal)) {
                modal->close();
                return;
            }
            looked << modal;
            opened += (opened.isEmpty() ? QString() : QStringLiteral("+")) + modal->objectName();
            walked() << modal->objectName();
            for (const QString& p : problemsOf(modal)) problems << modal->objectName() + QStringLiteral(": ") + p;
            shoot(modal);
            onNextModal(look);
            dismiss(modal);
        };
        onNextModal(look);
        const int before = int(main().mdiArea()->subWindowList().size());
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) windows << w;
        choose(path);
        settle();
        cancelModalWaits();
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close(), settle();
        // A window of its own beside the main window (the help pages).
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!windows.contains(w) && w->isVisible() && !w->isModal() && !w->inherits("QMenu")) {
                opened += w->objectName();
                walked() << w->objectName();
                for (const QString& p : problemsOf(w)) problems << w->objectName() + QStringLiteral(": ") + p;
                shoot(w);
                w->close();
                settle();
            }
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            QWidget* child = activeChild();
            ASSERT_NE(child, nullptr) << name.toStdString();
            opened = child->objectName();
            walked() << opened;
            problems = problemsOf(child);
            shoot(child);
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
        }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        for (const QString& p : problems) ADD_FAILURE() << name.toStdString() << " -> " << p.toStdString();
        seen << name + "=" + opened;
    }

    QStringList seen;

    // Window > Tile, chosen in the active window's menu bar: the menu opened by a click, the item by its key.
    static void tile(QWidget* active) {
        auto* bar = active->findChild<QMenuBar*>();
        auto* window = active->findChild<QMenu*>(QStringLiteral("mnuWindow"));
        ASSERT_TRUE(bar && window);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->menuAction()).center());
        settle();
        ASSERT_EQ(QApplication::activePopupWidget(), window);
        QTest::keyClick(window, Qt::Key_T);
        settle();
    }
    // Maximizes a child window as a user does: a double click on its title bar.
    static void maximize(QWidget* child) {
        auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QPoint onTitle(sub->width() / 2, child->y() / 2);
        QTest::mousePress(sub, Qt::LeftButton, {}, onTitle);
        QTest::mouseRelease(sub, Qt::LeftButton, {}, onTitle);
        QTest::mouseDClick(sub, Qt::LeftButton, {}, onTitle);
        settle();
        ASSERT_TRUE(sub->isMaximized());
    }
};

// Looks at every window of the program at its first showing while it lives (support/WindowsOfWindows.h),
// noting what does not fit.
class FirstSizes : public kvrtest::WindowsOfWindowsTest::WindowsAsTheyShow {
public:
    FirstSizes()
        : WindowsAsTheyShow([this](QWidget* w) { note(w); }, [](QWidget* w) { shownWindows() << w->objectName(); }) {}
    QStringList problems;

private:
    void note(QWidget* w) {
        walked() << w->objectName();
        for (const QString& p : WindowSizesTest::problemsOf(w)) problems << w->objectName() + " -> " + p;
        shoot(w);
    }
};

// A dialog that fits is placed as it places itself: centred on the main window (frame on frame,
// where a window manager frames them), not moved to the corner of the screen by the fitting.
TEST_F(WindowSizesTest, ADialogThatFitsIsCentredOnTheMainWindow) {
    QPoint off;
    kvrtest::expectModal([&](QWidget* about) {
        off = offMainCentre(about);
        click(find<QPushButton>(about, QStringLiteral("cmdClose")));
    }, QStringLiteral("frmHelpAbout"));
    menu(QStringLiteral("mnuHelp"), Menu::Help::About);
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
}

// A message box sizes itself around its text: the fitting leaves it whole, however long a path its
// refusal names.
TEST_F(WindowSizesTest, AMessageBoxWithALongPathKeepsItsOwnSize) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KVR-E"),
                    QStringLiteral("There was an error opening /tmp/") + QString(140, QLatin1Char('x')) +
                        QStringLiteral(".zip: its directory of files cannot be checked."),
                    QMessageBox::Ok, &main());
    box.show();
    settle();
    EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr);
    EXPECT_GE(box.width(), 300);
    EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
    box.close();
}

// A framed label of wrapped lines as tall as its whole text needs at its width is whole, although the
// width inside its frame would wrap its text once more; a line shorter, it is cut.
TEST_F(WindowSizesTest, AFramedLabelTallEnoughForItsTextIsNotCut) {
    QDialog dialog(&main());
    auto* label = new QLabel(QStringLiteral("You can 'memorize' report settings from the individual report forms. "
                                            "Once 'memorized', you can use that report each time."),
                             &dialog);
    label->setFrameShape(QFrame::StyledPanel);
    label->setWordWrap(true);
    // A width at which the frame's pixels decide whether the text takes one more line.
    const int frame = 2 * label->frameWidth();
    int width = 80;
    while (width < 600 && label->heightForWidth(width) == label->heightForWidth(width - frame)) ++width;
    ASSERT_LT(width, 600);
    dialog.resize(width + 20, label->heightForWidth(width) + 20);
    dialog.show();
    label->setGeometry(10, 10, width, label->heightForWidth(width));
    EXPECT_TRUE(layoutProblems(&dialog).isEmpty()) << layoutProblems(&dialog).join(' ').toStdString();
    label->setGeometry(10, 10, width, label->heightForWidth(width) - label->fontMetrics().lineSpacing());
    EXPECT_FALSE(layoutProblems(&dialog).isEmpty());
    dialog.close();
}

// A window that grows while it shows (a restore's details read in, an update's answer shown) is
// fitted to the screen again: its frame stays inside, its buttons in view.
TEST_F(WindowSizesTest, AWindowThatGrowsWhileItShowsStaysOnTheScreen) {
    QDialog dialog(&main());
    dialog.setObjectName(QStringLiteral("frmGrowing"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Create the update?"), &dialog));
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QStringLiteral("Member %1 written").arg(i);
    auto* answer = new QLabel(lines.join(QLatin1Char('\n')), &dialog);
    answer->setObjectName(QStringLiteral("lblAnswer"));
    answer->hide();
    layout->addWidget(answer);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    dialog.show();
    settle();
    ASSERT_TRUE(fitProblems(&dialog).isEmpty()) << fitProblems(&dialog).join(' ').toStdString();
    answer->show();
    dialog.adjustSize();
    settle();
    const QStringList problems = fitProblems(&dialog);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(' ').toStdString();
    dialog.close();
}

// A window manager may place a dialog again just after it became active (openbox centres a dialog that
// grew while being mapped on its parent once more): that place is kept inside the screen too. A move
// made later is the user's, and the window stays where it was put.
TEST_F(WindowSizesTest, AWindowManagersSecondPlacingStaysOnTheScreenAndTheUsersMoveIsKept) {
    QDialog dialog(&main());
    dialog.setObjectName(QStringLiteral("frmPlaced"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Backup Information"), &dialog));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QRect room = dialog.screen()->availableGeometry();
    // The second placing, a moment after the activation, puts the frame past the bottom edge.
    dialog.move(dialog.x(), room.bottom() - dialog.height() / 2);
    settle();
    const QStringList problems = fitProblems(&dialog);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(' ').toStdString();
    // Well after it showed, the user drags it half off the screen: it stays there.
    QTest::qWait(700);
    const QPoint dragged(dialog.x(), room.bottom() - dialog.height() / 2);
    dialog.move(dragged);
    settle();
    EXPECT_EQ(dialog.pos(), dragged);
    dialog.close();
}

// A grid whose rows come once its window shows (a standard chosen in Time Standards) widens its
// window to its columns where the room allows: it scrolls sideways only in a window as wide as its room.
TEST_F(WindowSizesTest, AGridFilledAfterItsWindowShowsWidensItsWindow) {
    openDemo();
    menu(QStringLiteral("mnuStandard"), Menu::Standards::AddEditStandards);
    QWidget* standards = activeChild();
    ASSERT_NE(standards, nullptr);
    auto* list = find<QWidget>(standards, QStringLiteral("cboStandards"));
    const int before = standards->parentWidget()->width();
    // The shipped standard, chosen in the list the window starts in (a window manager may not have
    // made the window active yet).
    QTest::keyClick(list, Qt::Key_Down);
    settle();
    auto* grid = find<QTableView>(standards, QStringLiteral("TDBGStan"));
    ASSERT_TRUE(grid->isVisible());
    auto* sub = qobject_cast<QMdiSubWindow*>(standards->parentWidget());
    const QRect room = sub->mdiArea()->viewport()->rect();
    EXPECT_TRUE(room.contains(sub->geometry()));
    EXPECT_GT(sub->width(), before);
    const QStringList sideways = kvrtest::sidewaysGrids(standards, sub->geometry(), room);
    EXPECT_TRUE(sideways.isEmpty()) << sideways.join(' ').toStdString();
}

// Window > Tile lays three windows side by side in the workspace: each inside it, none over another.
TEST_F(WindowSizesTest, TileLaysThreeWindowsSideBySide) {
    openDemo();
    for (const char* item : {"mnuAthlete", "mnuResults", "mnuMeets"}) menu(QString::fromLatin1(item));
    QWidget* meets = activeChild();
    ASSERT_NE(meets, nullptr);
    tile(meets);
    const QList<QMdiSubWindow*> subs = main().mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    const QRect room = main().mdiArea()->viewport()->rect();
    for (int i = 0; i < subs.size(); ++i) {
        EXPECT_TRUE(room.contains(subs[i]->geometry())) << subs[i]->widget()->objectName().toStdString();
        for (int j = i + 1; j < subs.size(); ++j)
            EXPECT_FALSE(subs[i]->geometry().intersects(subs[j]->geometry()))
                << subs[i]->widget()->objectName().toStdString() << " over "
                << subs[j]->widget()->objectName().toStdString();
    }
}

// The Meet Browser's fixed part (name, start date and course) keeps its three columns in sight in a tile
// of two or three windows, its name column giving way, and grows back with the browser maximized.
TEST_F(WindowSizesTest, TheMeetBrowsersFixedPartGivesWayInATileAndGrowsBack) {
    openDemo();
    addMeet(QStringLiteral("MIDWESTERN MOUNTAIN WAVE WINTER CHAMPIONSHIPS"), QStringLiteral("2024-03-05"));
    for (const QStringList& others : {QStringList{"mnuAthlete"}, QStringList{"mnuAthlete", "mnuResults"}}) {
        SCOPED_TRACE(others.size() + 1);
        for (const QString& item : others) menu(item);
        menu(QStringLiteral("mnuMeets"));
        auto* meets = openWindow<frmMeets>();
        ASSERT_NE(meets, nullptr);
        settle();
        auto* fixed = find<QTableView>(meets, QStringLiteral("TDBGMeetsFixed"));
        auto* sub = qobject_cast<QMdiSubWindow*>(meets->parentWidget());
        QStringList out = kvrtest::columnsPastFixedGrids(meets) +
                          kvrtest::cutColumns(meets, sub->geometry(), main().mdiArea()->viewport()->rect());
        EXPECT_TRUE(out.isEmpty()) << "opened: " << out.join(' ').toStdString();
        tile(meets);
        out = kvrtest::columnsPastFixedGrids(meets);
        EXPECT_TRUE(out.isEmpty()) << "tiled: " << out.join(' ').toStdString();
        maximize(meets);
        out = kvrtest::columnsPastFixedGrids(meets);
        EXPECT_TRUE(out.isEmpty()) << "maximized: " << out.join(' ').toStdString();
        EXPECT_GE(fixed->columnWidth(0), kvr::gridCellsWidth(fixed, 0));
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
        settle();
    }
}

// Athlete Information keeps each label beside its box (the one-letter Mid box too), and its Medical
// tab lists its fields one under another, the two note boxes below them, all in view with the tabs
// once the tab is chosen, also from the foot of the window (its body scrolls back to them).
TEST_F(WindowSizesTest, AthleteInformationKeepsItsLabelsBesideTheirBoxes) {
    openDemo();
    menu(QStringLiteral("mnuAthlete"));
    QWidget* athletes = activeChild();
    ASSERT_NE(athletes, nullptr);
    QStringList problems;
    kvrtest::expectModal([&](QWidget* record) {
        settle();
        auto gap = [record](const char* left, const char* right) {
            QWidget* a = find<QWidget>(record, QString::fromLatin1(left));
            QWidget* b = find<QWidget>(record, QString::fromLatin1(right));
            QLabel* label = qobject_cast<QLabel*>(a);
            const bool leftAligned = label && !(label->alignment() & Qt::AlignRight);
            const int textRight =
                a->mapTo(record, QPoint()).x() + (leftAligned ? label->sizeHint().width() : a->width());
            return b->mapTo(record, QPoint()).x() - textRight;
        };
        if (const int g = gap("lbl2", "txtInit"); g > 12)
            problems << QStringLiteral("Mid stands %1 px from its box").arg(g);
        // Back from the first name to the last time box at the window's foot (the body scrolls down to
        // it), then the Medical tab.
        QWidget* lastTime = find<QWidget>(record, QStringLiteral("TextTime(17)"));
        for (int i = 0; i < 12 && QApplication::focusWidget() != lastTime; ++i) key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), lastTime);
        key(Qt::Key_M, Qt::AltModifier);
        settle();
        if (!inSight(find<QTabWidget>(record, QStringLiteral("tabAthlete"))->tabBar(), record))
            problems << QStringLiteral("the tabs are out of view");
        QStringList below = {"txtMed(0)", "txtMed(1)", "txtMed(2)", "txtMed(3)",
                             "lbl50",     "txtMedical(0)", "lbl51", "txtMedical(1)"};
        for (int i = 1; i < below.size(); ++i) {
            QWidget* upper = find<QWidget>(record, below[i - 1]);
            QWidget* lower = find<QWidget>(record, below[i]);
            const int apart = lower->mapTo(record, QPoint()).y() - upper->mapTo(record, QPoint(0, upper->height())).y();
            if (apart > 12)
                problems << QStringLiteral("%1 lies %2 px below %3").arg(below[i]).arg(apart).arg(below[i - 1]);
        }
        for (const QString& name : below)
            if (!inSight(find<QWidget>(record, name), record)) problems << name + QStringLiteral(" is out of view");
        key(Qt::Key_Escape);
    }, QStringLiteral("frmAthMt"));
    click(find<QWidget>(athletes, QStringLiteral("SSCTool(0)")));
    settle();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The line editor shown for a note and then, the same window again, for a set shows the set's fields
// whole with their longest values: the fitting of the note's row gives way to the set's.
TEST_F(WindowSizesTest, TheLineEditorShowsASetWholeAfterANote) {
    openDemo();
    menu(QStringLiteral("mnuWkmgr"));
    QWidget* planner = activeChild();
    ASSERT_NE(planner, nullptr);
    clickCell(find<QTableView>(planner, QStringLiteral("TDBGridWkLines")), 0, 0);
    QStringList problems;
    // "Add Line Note - F5", then "Add Single - F2".
    const std::pair<const char*, const char*> uses[] = {{"cmdAddEdit(3)", "a note"}, {"cmdAddEdit(0)", "a set"}};
    for (const auto& [command, use] : uses) {
        kvrtest::expectModal([&, use = use](QWidget* editor) {
            settle();
            for (const QString& p : kvrtest::narrowBoxes(editor) + kvrtest::movesWhileTyping(editor))
                problems << QStringLiteral("%1: %2").arg(QLatin1String(use), p);
            click(find<QWidget>(editor, QStringLiteral("cmdSave(1)"))); // Cancel
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        click(find<QWidget>(planner, QString::fromLatin1(command)));
        settle();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// A meet of a long name (the 45 characters its field takes, in capitals) shows whole with its other
// columns in the meet browser, its events window shows the whole caption (date, name and course word),
// and the results list's Meet box shows it whole.
TEST_F(WindowSizesTest, AMeetOfALongNameShowsWholeInTheBrowserAndItsEvents) {
    openDemo();
    const QString name = QStringLiteral("MIDWESTERN MOUNTAIN WAVE WINTER CHAMPIONSHIPS");
    const qint32 meet = addMeet(name, QStringLiteral("2024-03-05"));
    menu(QStringLiteral("mnuMeets"));
    auto* meets = openWindow<frmMeets>();
    ASSERT_NE(meets, nullptr);
    settle();
    auto* rows = find<QTableView>(meets, QStringLiteral("TDBGMeetsFixed"));
    const int row = dynamic_cast<MeetListModel*>(rows->model())->rowOf(meet);
    ASSERT_GE(row, 0);
    QStringList problems = problemsOf(meets);
    clickCell(rows, row, 0);
    click(find<QWidget>(meets, QStringLiteral("SSCTool(3)"))); // the events window
    settle();
    QWidget* events = activeChild();
    ASSERT_NE(events, meets);
    auto* caption = find<QLabel>(events, QStringLiteral("lblCaption"));
    EXPECT_TRUE(caption->text().contains(name) && caption->text().endsWith(QLatin1String("Yards")))
        << caption->text().toStdString();
    problems += problemsOf(events);
    // The results list offers it in its Meet box, whole once chosen (at 800x600 too, where the list takes
    // the whole width and its filters share it).
    menu(QStringLiteral("mnuResults"));
    QWidget* results = activeChild();
    ASSERT_NE(results, nullptr);
    auto* box = find<QComboBox>(results, QStringLiteral("cboMeets"));
    EXPECT_GE(box->findText(name.left(20), Qt::MatchContains), 0);
    problems += problemsOf(results);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The journal of a new database opens wide enough for its columns as it lays them out (no sideways bar
// in an empty list), and widens for the long comment of its first entry where the screen has room.
TEST_F(WindowSizesTest, TheJournalShowsItsFirstEntrysLongCommentWhole) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    QStringList problems;
    kvrtest::expectModal([&](QWidget* journal) {
        settle();
        for (const QString& p : problemsOf(journal)) problems << QStringLiteral("empty: ") + p;
        click(find<QWidget>(journal, QStringLiteral("SSCTool(0)")));
        typeDate(journal, QStringLiteral("SSDate"), QDate(2026, 2, 22), Then::Tab);
        type(QStringLiteral("Regional Champs"));
        key(Qt::Key_Tab);
        type(QStringLiteral("Owen won the 200 breast and led off the 400 free relay; Maya made both finals."));
        click(find<QWidget>(journal, QStringLiteral("cmdSave(0)")));
        settle();
        for (const QString& p : problemsOf(journal)) problems << QStringLiteral("one entry: ") + p;
        key(Qt::Key_Escape);
    }, QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Each command of the workout list that adds or finds a workout leaves it the current row, scrolled
// into view, in a list longer than its window shows: Add, an import of 3,000 older workouts (the current
// one pushed far down), Find by number (up again).
TEST_F(WindowSizesTest, TheWorkoutACommandAddsOrFindsIsInView) {
    openDemo();
    const QString owner = QString::number(workspace().currentSwimmer());
    for (int i = 0; i < 80; ++i)
        addRow(QStringLiteral("WkParam"),
               {{"wk_num", 100 + i}, {"wk_date", QDate(2020, 1, 1).addDays(i)}, {"group_abbr", owner},
                {"subgroup_abbr", " "}, {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}},
               QStringLiteral("wk_ptr"));
    QByteArray file = "<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30\r\n";
    for (int i = 0; i < 3000; ++i) {
        const QDate d = QDate(2010, 1, 1).addDays(i);
        file += QStringLiteral("<W>,1,%1,%2,%3,960,30,,,Y,400,10\r\n")
                    .arg(d.year())
                    .arg(d.month())
                    .arg(d.day())
                    .toLatin1();
        file += "<>,1,S,0,0,0,4,100,90,Free,,1,S,FR,400,960,966\r\n<N>\r\n<Z>\r\n";
    }
    const QString wk3 = path(QStringLiteral("in/many.wk3"));
    backuptest::writeFile(wk3, file);
    menu(QStringLiteral("mnuWkmgr"));
    QWidget* planner = activeChild();
    ASSERT_NE(planner, nullptr);
    auto* list = find<QTableView>(planner, QStringLiteral("TDBGridWorkouts"));
    ASSERT_GT(list->verticalHeader()->length(), list->viewport()->height());
    const auto number = [list] {
        return list->model()->index(list->currentIndex().row(), WorkoutListModel::Num).data().toInt();
    };
    struct Command {
        const char* name;
        std::function<void()> run;
        int current; // the workout's number, 0 for the one current before
    };
    const Command commands[] = {
        {"Add", [&] {
             kvrtest::expectModal([](QWidget* d) { click(find<QWidget>(d, QStringLiteral("cmdSave(0)"))); },
                                  QStringLiteral("frmWorkoutAddEdit"));
             click(find<QWidget>(planner, QStringLiteral("SSCTool(0)")));
         }, 180},
        {"Import", [&] {
             script().answerText(wk3);
             kvrtest::expectModal([](QWidget* d) {
                 QTRY_VERIFY(!find<QLabel>(d, QStringLiteral("lblClfile"))->text().isEmpty());
                 click(find<QPushButton>(d, QStringLiteral("cmdOK")));
             }, QStringLiteral("frmWorkoutImportWorkouts"));
             menu(QStringLiteral("mnuWkImpWorkouts"));
         }, 0},
        {"Find", [&] {
             clickHeading(list, WorkoutListModel::Num);
             script().answerText(QStringLiteral("101"));
             click(find<QWidget>(planner, QStringLiteral("SSCTool(4)")));
         }, 101},
    };
    for (const Command& c : commands) {
        const int before = number();
        c.run();
        settle();
        EXPECT_EQ(number(), c.current ? c.current : before) << c.name;
        const QString out = kvrtest::currentRowOutOfView(list);
        EXPECT_TRUE(out.isEmpty()) << c.name << ": " << out.toStdString();
    }
    EXPECT_GT(list->model()->rowCount(), 3000);
}

// Top Times Report, arranged to fit, starts the report with Enter and reaches its fields and buttons
// with access keys, each letter once.
TEST_F(WindowSizesTest, TopTimesReportHasOneAccessKeyPerLetter) {
    openDemo();
    bool shown = false;
    kvrtest::expectModal([&](QWidget* report) {
        shown = true;
        QMap<QChar, QStringList> keys;
        auto note = [&](const QString& text, const QString& who) {
            const int at = QString(text).replace(QStringLiteral("&&"), QStringLiteral("xx")).indexOf(QLatin1Char('&'));
            if (at >= 0 && at + 1 < text.size()) keys[text.at(at + 1).toUpper()] << who;
        };
        for (QLabel* label : report->findChildren<QLabel*>()) note(label->text(), label->objectName());
        for (QAbstractButton* button : report->findChildren<QAbstractButton*>()) note(button->text(), button->objectName());
        for (QGroupBox* group : report->findChildren<QGroupBox*>()) note(group->title(), group->objectName());
        auto* tabs = find<QTabWidget>(report, QStringLiteral("vsIndexTabDates"));
        for (int i = 0; i < tabs->count(); ++i) note(tabs->tabText(i), tabs->tabText(i));
        for (auto it = keys.begin(); it != keys.end(); ++it)
            EXPECT_EQ(it.value().size(), 1) << QString(it.key()).toStdString() << ": " << it.value().join(' ').toStdString();
        for (const char* name : {"SSCPrint(0)", "SSCPrint(1)", "cmdSaveRpt", "lblMeet", "lblMeetType", "lblStroke", "lblDistance",
                                 "lblTopN", "lblStandards", "chkSince", "chkUntil"}) {
            bool marked = false;
            for (const QStringList& who : keys) marked = marked || who.contains(QLatin1String(name));
            EXPECT_TRUE(marked) << name << " has no access key";
        }
        EXPECT_TRUE(find<QPushButton>(report, QStringLiteral("SSCPrint(0)"))->isDefault()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        // Alt+Y reaches the meet type list.
        key(Qt::Key_Y, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(report, QStringLiteral("CSCboMeetType")));
        key(Qt::Key_Escape);
    }, QStringLiteral("frmRptTopTimes"));
    menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes);
    EXPECT_TRUE(shown);
}

// A report's preview opens at a usable size too: the page's whole width in view, no sideways scroll.
TEST_F(WindowSizesTest, TheReportPreviewOpensAtAUsableSize) {
    openDemo();
    QStringList problems;
    bool shown = false;
    kvrtest::expectModal([&](QWidget* report) {
        onNextModal([&](QWidget* preview) {
            settle();
            shown = true;
            problems = problemsOf(preview);
            auto* page = preview->findChild<QScrollArea*>(QStringLiteral("scrPage"));
            if (page && page->horizontalScrollBar()->maximum() > 0)
                problems << QStringLiteral("the page scrolls sideways: %1 wide in %2")
                                .arg(page->widget()->width())
                                .arg(page->viewport()->width());
            shoot(preview);
            preview->close();
        }, QStringLiteral("ReportPreview"));
        click(find<QPushButton>(report, QStringLiteral("cmdOK")));
        settle();
        if (report->isVisible()) report->close();
    }, QStringLiteral("frmRptMeets"));
    menu(QStringLiteral("mnuAdminRpt"), Menu::Reports::Meets);
    settle();
    EXPECT_TRUE(shown);
    for (const QString& p : problems) ADD_FAILURE() << p.toStdString();
}

TEST_F(WindowSizesTest, WindowsOfTheMenusOpenAtAUsableSize) {
    if (kSmallScreen) {
        ASSERT_EQ(main().screen()->availableGeometry().size(), kScreen);
    }
    // The demo database opens as File > Open Demo Database opens it: its welcome, then the choice of a
    // swimmer, each looked at before it is answered; then the main window over it.
    QStringList startProblems;
    auto lookAt = [&startProblems](QWidget* window) {
        walked() << window->objectName();
        for (const QString& p : problemsOf(window)) startProblems << window->objectName() + QStringLiteral(" -> ") + p;
        shoot(window);
    };
    kvrtest::expectModal([&](QWidget* info) {
        lookAt(info);
        click(find<QAbstractButton>(info, QStringLiteral("cmdOK")));
    }, QStringLiteral("frmDemoInfo"));
    kvrtest::expectModal([&](QWidget* login) {
        lookAt(login);
        click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
        click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
    }, QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::OpenDemoDatabase);
    settle();
    ASSERT_TRUE(workspace().isOpen());
    lookAt(&main());
    for (const QString& p : startProblems) ADD_FAILURE() << p.toStdString();
    // Web pages and the other programs stay outside: their addresses are taken and nothing starts.
    struct HeldLinks final : LinkOpener {
        bool open(const QUrl&) override { return true; }
        bool startProgram(const QString&) override { return false; }
    } links;
    openLinksWith(&links);
    // The browser is the program's own window.
    WebBrowserWindows browsers;
    main().setBrowserWindows(&browsers);
    struct Unset {
        frmMDI& main;
        ~Unset() { main.setBrowserWindows(nullptr); }
    } unset{main()};
    // Each item is chosen with the mouse through the menu bar and its submenus.
    std::function<void(QList<QAction*>)> walk = [&](QList<QAction*> path) {
        for (QAction* item : path.back()->menu()->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
            if (item->menu()) {
                walk(path + QList<QAction*>{item});
                continue;
            }
            checkItem(path + QList<QAction*>{item});
        }
    };
    for (QAction* top : main().menuBar()->actions()) {
        if (!top->isEnabled() || !top->isVisible()) continue;
        if (top->menu())
            walk({top});
        else
            checkItem({top});
    }
    // The menus reach the windows of every part of the program (the demo database has no Backup).
    for (const char* window : {"frmAthlete", "frmMeets", "frmResults", "frmStan", "frmWorkout", "frmCalendar",
                               "frmRptTopTimes", "frmGoals", "frmHealth", "frmPalm", "frmExpRes"})
        EXPECT_TRUE(seen.join(' ').contains(QLatin1Char('=') + QLatin1String(window))) << window;
}

} // namespace

namespace {

// The first start's greeting, before any database is open, opens at a usable size too.
class FirstStartSizesTest : public WindowSizesTest {
protected:
    FirstStartSizesTest() : WindowSizesTest(Start::Program) {}
};

TEST_F(FirstStartSizesTest, TheGreetingOfTheFirstStartOpensAtAUsableSize) {
    QStringList problems;
    kvrtest::onNextModal(
        [&](QWidget* setup) {
            walked() << setup->objectName();
            problems = problemsOf(setup);
            shoot(setup);
            click(find<QPushButton>(setup, QStringLiteral("cmdDone")));
        },
        QStringLiteral("frmSetup"),
        [](QWidget* setup) { return setup->findChild<QWidget*>(QStringLiteral("SSFRVII"))->isVisible(); }, true);
    startProgram();
    for (const QString& p : problems) ADD_FAILURE() << p.toStdString();
}

// The windows that other windows open (row editors, the splits editor, relay legs, the event editor,
// dialogs of buttons) open at a usable size too.
TEST_F(WindowSizesTest, WindowsOpenedFromOtherWindowsOpenAtAUsableSize) {
    openDemo();
    chooseSwimmer(1); // the son: the championships hold relays for him
    FirstSizes sizes;
    openWindowsOfWindows(sizes);
    for (const QString& p : sizes.problems) ADD_FAILURE() << p.toStdString();
    for (const char* window : {"frmMeetMaint", "frmEvent", "frmEvntAdd", "frmCopyEvents", "frmEntNa", "frmResNa", "frmRelayLegs",
                               "frmSplits", "frmRptOneSwimmer", "frmStanAdd", "frmWorkoutAddEdit",
                               "frmWorkoutLineAddEdit", "frmKVREVENT", "frmWorkoutSaveAs",
                               "frmAthMt", "frmRecr", "frmComments", "frmCalc", "frmWorkoutNotes",
                               "frmWorkoutInsertMemSingle", "frmWorkoutInsertMemCircuit", "MergeChooser", "frmGraph",
                               "frmReRank", "frmDesig", "frmWorkoutPermutations", "frmWorkoutRptLogBook",
                               "frmWorkoutGroupsSelect", "frmRptTopTimes", "frmRptSaveCustom", "frmRptCustom",
                               "frmWorkoutInsertMemCirName", "frmWorkoutAnalysis", "frmDKSearch",
                               "frmWorkoutSetupEnergyEdit", "frmWorkoutSetupStokeCatEdit", "frmCodMt", "frmRptHealth",
                               "frmMerge", "frmWorkoutCopyFile", "frmWorkoutPurge"})
        EXPECT_TRUE(sizes.seen.contains(QLatin1String(window))) << window << " " << sizes.seen.join(' ').toStdString();
}

// The windows that show once a file is chosen (a backup to restore, an update to install, a ZIP
// file to unzip) and Create Update with its answer after OK open at a usable size too.
TEST_F(WindowSizesTest, WindowsThatNeedAFileOpenAtAUsableSize) {
    QStringList problems, seen;
    openWindowsOfFiles([&](QWidget* window, const QString& after) {
        if (after.isEmpty()) seen << window->objectName();
        walked() << window->objectName();
        for (const QString& p : problemsOf(window))
            problems << window->objectName() + (after.isEmpty() ? QString() : " after " + after) + " -> " + p;
        shoot(window);
    });
    for (const QString& p : problems) ADD_FAILURE() << p.toStdString();
    EXPECT_EQ(seen, QStringList({"frmRestore", "frmUnZip", "frmRestore", "frmBackup", "frmImpSt", "frmImpPX",
                                 "frmImpEv", "frmWorkoutImportWorkouts", "frmPalmImport"}));
}

// The import window shows a long path to its file cut in the middle: the file's own name stays in view.
TEST_F(WindowSizesTest, TheImportWindowKeepsTheFilesOwnNameInView) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    const QString kvn = path(QStringLiteral("in/") + QString(50, QLatin1Char('W')) + QStringLiteral("/") +
                             QString(40, QLatin1Char('M')) + QStringLiteral("/reed.kvn"));
    QDir().mkpath(QFileInfo(kvn).absolutePath());
    using importtest::Line;
    const QStringList lines = {
        Line("", 81).put(1, "ANN").put(21, "REED").put(62, "Orvane, Ltd"),
        Line("", 81).put(1, "1").right(2, 4, "100").right(6, 8, "6234").put(15, "Y").put(16, "F").put(18, "06/14/2024")
            .put(29, "06/15/2024").put(40, "CITY CHAMPS").put(77, "01").put(79, "  2")};
    backuptest::writeFile(kvn, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    script().clear();
    script().answerText(kvn);
    QString shown;
    kvrtest::expectModal([&](QWidget* window) {
        settle();
        auto* file = find<PathLabel>(window, QStringLiteral("lblClfile"));
        shown = file->shownText();
        EXPECT_EQ(file->toolTip(), QDir::toNativeSeparators(kvn));
        window->close();
    }, QStringLiteral("frmImpPX"));
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
    settle();
    EXPECT_TRUE(shown.endsWith(QLatin1String("/reed.kvn"))) << shown.toStdString();
}

} // namespace

namespace {

// The converter program's windows fit the small screen too: its main window, and each window its
// menus open (but the search of every drive and the end of the program).
class ConverterSizesTest : public kvrtest::ConverterWindowTest {
protected:
    QSize mainWindowSize() const override { return QSize(); }
};

// A search through folders of long names keeps the converter inside the screen; finding nothing where
// its list of swimmers showed, it closes up over the hidden list.
TEST_F(ConverterSizesTest, ASearchKeepsTheConverterWholeAndClosesUpOverTheHiddenList) {
    const QString folder = home() + QStringLiteral("/Program Files/kvr/");
    for (const char* f : {"KVR.EXE", "DRELLAN.MDB", "KVR1.MDB"})
        backuptest::writeFile(folder + QString::fromLatin1(f), "old");
    QString deep = home();
    for (const char letter : {'a', 'b', 'c'}) deep += QLatin1Char('/') + QString(70, QLatin1Char(letter));
    backuptest::writeFile(deep + QStringLiteral("/readme.txt"), "deep");
    startProgramWith([](const QString&) { return false; });
    auto& window = startConverter();
    ASSERT_TRUE(find<QWidget>(&window, QStringLiteral("lstDBs"))->isVisible());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("KVR.EXE")));
    script().clear();
    converterMenu("mnuSearch");
    ASSERT_FALSE(find<QWidget>(&window, QStringLiteral("lstDBs"))->isVisible());
    const QStringList problems = WindowSizesTest::problemsOf(&window);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConverterSizesTest, WindowsOfTheConverterOpenAtAUsableSize) {
    // A first-edition backup for the backup conversion's window.
    const QString old = path(QStringLiteral("old"));
    backuptest::writeFile(old + QStringLiteral("/DRELLAN.MDB"), "family");
    backuptest::writeFile(old + QStringLiteral("/KVR1.MDB"), "swims");
    const QString backup = path(QStringLiteral("media/KVRBACK.ZIP"));
    QDir().mkpath(path(QStringLiteral("media")));
    archive::ZipWriter writer(backup);
    writer.setComment(QString(99, QLatin1Char(' ')) + QStringLiteral("Our swims up to 2002"));
    writer.addItem(old + QStringLiteral("/*.MDB"));
    ASSERT_TRUE(writer.write().ok());
    // The main program is not started again when the converter ends.
    startProgramWith([](const QString&) { return false; });
    auto& window = startConverter();
    QStringList problems = WindowSizesTest::problemsOf(&window), seen;
    walked() << window.objectName();
    shoot(&window);
    QStringList names;
    for (QAction* top : window.menuBar()->actions())
        for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>{top})
            if (!item->isSeparator()) names << item->objectName();
    for (const QString& name : names) {
        // An item that ended the converter (Exit) is followed by the converter started again.
        if (!converter().isVisible()) startConverter();
        QAction* item = converter().findChild<QAction*>(name);
        if (!item || !item->isEnabled()) continue;
        QList<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) before << w;
        script().clear();
        if (name == QLatin1String("mnuConvertBackup")) script().answerText(backup);
        onNextModal([&](QWidget* modal) {
            settle(); // a window that asks for its file first shows it read in
            seen << modal->objectName();
            walked() << modal->objectName();
            for (const QString& p : WindowSizesTest::problemsOf(modal)) problems << name + " -> " + p;
            shoot(modal);
            modal->close();
        });
        item->trigger();
        settle();
        cancelModalWaits();
        // A window of its own (the help pages) opened beside the converter.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w != &converter() && w->isVisible() && !w->isModal() && !w->inherits("QMenu")) {
                seen << w->objectName();
                walked() << w->objectName();
                for (const QString& p : WindowSizesTest::problemsOf(w)) problems << name + " -> " + p;
                shoot(w);
                w->close();
            }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
    }
    for (const QString& p : problems) ADD_FAILURE() << p.toStdString();
    for (const char* name : {"frmSrch", "frmHelp", "frmConvertRestore"})
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name << " " << seen.join(' ').toStdString();
}

} // namespace
