#include "ui/app/frmMDI.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "support/TestEnv.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/ProgramStart.h"
#include "ui/widgets/frmWait.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>

using namespace kvr;

namespace {

class MainWindowTest : public kvrtest::TempHomeTest {
protected:
    // A small picture file of one colour.
    static void writePicture(const QString& file, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(file, "BMP")) << file.toStdString();
    }

    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

class ChildA : public QWidget {
public:
    QString setting;
};
class ChildB : public QWidget {};

TEST_F(MainWindowTest, MainWindowHostsAnMdiAreaAndItsControls) {
    frmMDI main(workspace());
    main.show();
    EXPECT_EQ(main.objectName(), QStringLiteral("frmMDI"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("KVR-E"));
    EXPECT_EQ(main.centralWidget(), main.mdiArea());
    // The program's icon, on the window and on each child window.
    EXPECT_FALSE(main.windowIcon().isNull());
    EXPECT_NE(main.findChild<QFrame*>(QStringLiteral("PicRVII")), nullptr);
    EXPECT_NE(main.findChild<QLabel*>(QStringLiteral("ImgRVII")), nullptr);
    EXPECT_NE(main.findChild<QLabel*>(QStringLiteral("lblOrvane")), nullptr);
    auto* progress = main.findChild<QProgressBar*>(QStringLiteral("SSPProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(main.PicRVII->isVisible());
}

TEST_F(MainWindowTest, HelpOpensAtTheContentsPage) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmMDI main(workspace());
    basErrors::ShowHelpTopic(&main);
    HelpWindow* help = HelpWindow::instance(&main);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Contents")));
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    help->close();
}

TEST_F(MainWindowTest, HelpOfAChildWindowOpensItsOwnPage) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmMDI main(workspace());
    main.show();
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("frmImpPX")); // a window with a page of its own
    auto* inner = new QLabel(child);
    main.showChild(child);
    basErrors::ShowHelpTopic(inner);
    HelpWindow* help = HelpWindow::instance(&main);
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("help/frmImpPX.html")));
    help->close();
}

TEST_F(MainWindowTest, F1AndTheHelpItemsOpenTheHelp) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmMDI main(workspace());
    main.show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &f1);
    HelpWindow* help = HelpWindow::instance(&main);
    EXPECT_TRUE(help->isVisible());
    help->close();

    for (int index : {0, 1}) {
        main.menuItem(QStringLiteral("mnuHelp"), index)->trigger();
        EXPECT_TRUE(HelpWindow::instance(&main)->isVisible()) << index;
        HelpWindow::instance(&main)->close();
    }
}

TEST_F(MainWindowTest, AboutAndTechSupportOpenTheirBoxesModally) {
    frmMDI main(workspace());
    main.show();
    for (const auto& [index, box] : {std::pair{2, "frmHelpAbout"}, std::pair{3, "frmTechSupport"}}) {
        QString shown;
        // Runs inside the box's own event loop: note which box is up, then close it.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        main.menuItem(QStringLiteral("mnuHelp"), index)->trigger();
        EXPECT_EQ(shown, QLatin1String(box));
    }
}

TEST_F(MainWindowTest, ExitClosesTheWindowOrSetsTheCaptionWhenTheUserStays) {
    frmMDI main(workspace());
    main.show();
    main.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_FALSE(main.isVisible());

    class Staying : public frmMDI {
    public:
        using frmMDI::frmMDI;

    protected:
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    } staying(workspace());
    staying.show();
    session().gAthleteName = QStringLiteral("Anna Smith");
    staying.menuItem(QStringLiteral("mnuFile"), 21)->trigger();
    EXPECT_TRUE(staying.isVisible());
    EXPECT_EQ(staying.windowTitle(), QStringLiteral("KVR-E for Anna Smith"));
}

TEST_F(MainWindowTest, PictureBoxIsFullWidthUpTo3000TwipsAnd720TwipsNarrowerBeyond) {
    struct Case {
        int windowTwips;
        int boxTwips;
    };
    for (const Case c :
         {Case{1500, 1500}, Case{2999, 2999}, Case{3000, 3000}, Case{3001, 2281}, Case{15360, 14640}})
        EXPECT_EQ(frmMDI::PictureBoxWidth(c.windowTwips), c.boxTwips) << c.windowTwips;

    frmMDI main(workspace());
    main.show();
    const double dpi = main.logicalDpiX();
    for (int twips : {2985, 3000, 3015, 15000}) {
        main.resize(twipsToPixels(twips, dpi), 500);
        QCoreApplication::processEvents();
        const int width = main.width();
        ASSERT_EQ(width, twipsToPixels(twips, dpi)) << "window could not be sized to " << twips;
        const int expected = twipsToPixels(frmMDI::PictureBoxWidth(pixelsToTwips(width, dpi)), dpi);
        EXPECT_EQ(main.PicRVII->width(), expected) << twips;
        EXPECT_EQ(main.ImgRVII->size(), main.PicRVII->size()) << twips;
    }
    main.resize(twipsToPixels(3000, dpi), 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.PicRVII->width(), main.width());
    main.resize(twipsToPixels(15000, dpi), 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.PicRVII->width(), main.width() - twipsToPixels(720, dpi));
}

TEST_F(MainWindowTest, PictureIsTheSwimmersElseTheProgramsOwn) {
    frmMDI main(workspace());
    main.show();
    // Nothing installed yet: the picture the window was built with stays.
    EXPECT_EQ(main.pictureFile(), QStringLiteral(":/program/KVR-E.png"));
    EXPECT_FALSE(main.ImgRVII->pixmap().isNull());

    ASSERT_TRUE(AppPaths::installProgramFiles());
    main.ShowPicture();
    EXPECT_EQ(main.pictureFile(), programFolder() + QStringLiteral("/KVR-E.png"));

    // The first name is kept upper-cased; the file may be spelt in any case.
    writePicture(programFolder() + QStringLiteral("/Anna.bmp"), Qt::red);
    session().gAthleteFirst = QStringLiteral("ANNA");
    main.ShowPicture();
    EXPECT_EQ(main.pictureFile(), programFolder() + QStringLiteral("/Anna.bmp"));

    session().gAthleteFirst = QStringLiteral("BEN");
    main.ShowPicture();
    EXPECT_EQ(main.pictureFile(), programFolder() + QStringLiteral("/KVR-E.png"));
}

TEST_F(MainWindowTest, PictureNameNeverLeavesTheProgramFolder) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    writePicture(home() + QStringLiteral("/x.bmp"), Qt::green);
    QDir().mkpath(home() + QStringLiteral("/pics"));
    writePicture(home() + QStringLiteral("/pics/x.bmp"), Qt::green);
    frmMDI main(workspace());
    for (const char* first : {"../x", "..\\x", "../pics/x", "/x", "..", "*"}) {
        session().gAthleteFirst = QString::fromLatin1(first);
        main.ShowPicture();
        EXPECT_EQ(QFileInfo(main.pictureFile()).absolutePath(), QDir(programFolder()).absolutePath())
            << first;
        EXPECT_EQ(main.pictureFile(), programFolder() + QStringLiteral("/KVR-E.png")) << first;
    }
}

// The picture is read at the size of its box and fills it (the centred label cuts the overhang);
// a window resized while child windows hide the picture shows it at the new size when they close.
TEST_F(MainWindowTest, PictureFillsItsBoxAtTheSizeShown) {
    frmMDI main(workspace());
    const auto fillsBox = [&main] {
        const QSize box = main.PicRVII->size();
        const QSize picture = main.ImgRVII->pixmap().size();
        return picture.width() >= box.width() && picture.height() >= box.height() &&
               (picture.width() == box.width() || picture.height() == box.height());
    };
    main.resize(700, 500);
    main.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fillsBox()) << main.ImgRVII->pixmap().size().width() << " " << main.PicRVII->width();

    main.openChild<ChildB>();
    ASSERT_TRUE(main.PicRVII->isHidden());
    main.resize(900, 650);
    QCoreApplication::processEvents();
    main.mdiArea()->subWindowList().first()->close();
    processDeletes();
    QCoreApplication::processEvents();
    ASSERT_FALSE(main.PicRVII->isHidden());
    EXPECT_TRUE(fillsBox()) << main.ImgRVII->pixmap().size().width() << " " << main.PicRVII->width();
}

TEST_F(MainWindowTest, ChildWindowsHideThePictureUntilTheLastOneCloses) {
    frmMDI main(workspace());
    main.show();
    ChildA* a = main.openChild<ChildA>([](ChildA& w) { w.setting = QStringLiteral("first"); });
    EXPECT_TRUE(main.PicRVII->isHidden());
    EXPECT_EQ(a->setting, QStringLiteral("first"));

    ChildB* b = main.openChild<ChildB>();
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), b);

    // Asking again brings the open window forward with the new settings.
    EXPECT_EQ(main.openChild<ChildA>([](ChildA& w) { w.setting = QStringLiteral("again"); }), a);
    EXPECT_EQ(a->setting, QStringLiteral("again"));
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), a);

    main.mdiArea()->activeSubWindow()->close();
    processDeletes();
    EXPECT_TRUE(main.PicRVII->isHidden());
    EXPECT_EQ(main.findChildWindow<ChildA>(), nullptr);

    main.mdiArea()->subWindowList().first()->close();
    processDeletes();
    EXPECT_FALSE(main.PicRVII->isHidden());
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    // A child still open when the main window goes is closed with it.
    main.openChild<ChildB>();
}

TEST_F(MainWindowTest, AChildWindowThatClosesItselfTakesItsFrameAndCarriesTheProgramIcon) {
    frmMDI main(workspace());
    main.show();
    ChildB* child = main.openChild<ChildB>();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = main.mdiArea()->subWindowList().first();
    EXPECT_FALSE(sub->windowIcon().isNull());
    EXPECT_EQ(sub->windowIcon().cacheKey(), main.windowIcon().cacheKey());
    EXPECT_FALSE(main.PicRVII->isVisible());

    // The window's own Exit: its frame goes too and the picture shows again.
    child->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(main.PicRVII->isVisible());

    // A minimised child is no closed one.
    main.openChild<ChildB>();
    QMdiSubWindow* kept = main.mdiArea()->subWindowList().first();
    kept->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, TheUpdatePageGoesToTheLinkOpener) {
    struct Recording : LinkOpener {
        QList<QUrl> urls;
        bool open(const QUrl& url) override {
            urls << url;
            return true;
        }
    } links;
    frmMDI main(workspace());
    main.setLinkOpener(&links);
    main.openUpdatePage();
    EXPECT_EQ(links.urls, QList<QUrl>{updatePageUrl()});
    EXPECT_TRUE(updatePageUrl().isValid());
    EXPECT_FALSE(ProgramStart::ProgramIcon().isNull());
}

TEST_F(MainWindowTest, StatusTextsShowInTheWaitWindowWhileItIsUp) {
    frmMDI main(workspace());
    main.show();
    workspace().showStatus(QStringLiteral("Checking Report tables..."));
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("Checking Report tables..."));

    frmWait* wait = main.waitWindow();
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Please Wait"));
    EXPECT_EQ(wait->findChild<QLabel*>(QStringLiteral("lblWait"))->text(), QStringLiteral("Please wait..."));
    EXPECT_EQ(main.waitWindow(), wait);
    wait->SSPWait->setText(QStringLiteral("Opening Files..."));
    wait->show();
    EXPECT_EQ(wait->findChild<QLabel*>(QStringLiteral("SSPWait"))->text(),
              QStringLiteral("Opening Files..."));
    workspace().showStatus(QStringLiteral("Compacting Database..."));
    EXPECT_EQ(wait->SSPWait->text(), QStringLiteral("Compacting Database..."));
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("Checking Report tables..."));

    main.unloadWait();
    processDeletes();
    workspace().showStatus(QStringLiteral("Done"));
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("Done"));
}

} // namespace
