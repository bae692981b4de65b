#include "ui/app/frmMDI.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "support/WindowTest.h"
#include "support/HelpWindow.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/ScaledPictureCache.h"
#include "ui/widgets/ProgramIcon.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>

using namespace kvr;

namespace {

using kvrtest::helpPage;
using kvrtest::shownHelp;

class MainWindowTest : public kvrtest::WindowTest {
protected:
    // A small picture file of one colour.
    static void writePicture(const QString& file, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(file, "BMP")) << file.toStdString();
    }

    QFrame* pictureBox() const { return find<QFrame>(&main(), QStringLiteral("PicRVII")); }
    QLabel* picture() const { return find<QLabel>(&main(), QStringLiteral("ImgRVII")); }
    // The colour in the middle of the picture shown.
    QColor pictureColour() const {
        const QImage shown = picture()->pixmap().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }
    // Whether the picture shown is the file's image at the size shown.
    bool shows(const QString& file) const {
        const QImage shown = picture()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QImageReader reader(file);
        reader.setScaledSize(shown.size());
        return !shown.isNull() && reader.read().convertToFormat(QImage::Format_RGB32) == shown;
    }

    // A new database with one meet and one swimmer, the current one.
    qint32 openWithSwimmer(const QString& first = QStringLiteral("Anna"), const QString& last = QStringLiteral("Smith")) {
        openNewDatabase();
        addMeet(QStringLiteral("City Championships"));
        const qint32 athlete = addSwimmer(last, first);
        chooseSwimmer(athlete);
        return athlete;
    }

    // The text of the shown help window.
    static QString helpText() {
        QWidget* help = shownHelp();
        auto* browser = help ? help->findChild<QTextBrowser*>() : nullptr;
        return browser ? browser->toPlainText() : QString();
    }
    void closeHelp() {
        if (QWidget* help = shownHelp()) help->close();
        backToMain();
    }

    // The wait window while it shows.
    static QWidget* shownWait() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmWait") && w->isVisible()) return w;
        return nullptr;
    }
    QString statusText() const { return main().findChild<QStatusBar*>()->currentMessage(); }

    // The frame of a child window.
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }
};

TEST_F(MainWindowTest, MainWindowHostsAnMdiAreaAndItsControls) {
    EXPECT_EQ(main().objectName(), QStringLiteral("frmMDI"));
    EXPECT_EQ(main().windowTitle(), QStringLiteral("KVR-E"));
    EXPECT_EQ(main().centralWidget(), find<QMdiArea>(&main(), QStringLiteral("mdiArea")));
    // The program's icon, on the window and on each child window: the picture's own pixels (its raw
    // copy, which the start reads, kept in step with the picture).
    EXPECT_FALSE(main().windowIcon().isNull());
    const QImage drawn = main().windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(drawn, QImage(QStringLiteral(":/program/KVR-E-icon.png")).convertToFormat(QImage::Format_RGB888));
    find<QLabel>(&main(), QStringLiteral("lblOrvane"));
    auto* progress = find<QProgressBar>(&main(), QStringLiteral("SSPProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    ASSERT_NE(pictureBox(), nullptr);
    ASSERT_NE(picture(), nullptr);
    EXPECT_TRUE(pictureBox()->isVisible());
}

// The program's name on the picture is drawn from the picture kept of it (made at the first start)
// as a label draws its text: the same size and the same pixels, at this start and the next.
TEST_F(MainWindowTest, TheNameOnThePictureLooksAsTheLabelDrawsIt) {
    auto* band = find<QLabel>(&main(), QStringLiteral("lblOrvane"));
    ASSERT_NE(band, nullptr);
    QLabel plain(band->text());
    plain.setFont(band->font());
    plain.setPalette(band->palette());
    plain.setAlignment(band->alignment());
    plain.setContentsMargins(band->contentsMargins());
    EXPECT_EQ(band->sizeHint(), plain.sizeHint());
    plain.resize(band->size());
    const auto drawn = [&band](QWidget& label) {
        QImage image(band->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // The band's own drawing is the label's text over its rounded band.
    QImage expected(band->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(8, 34, 68, 170));
        painter.drawRoundedRect(QRect(QPoint(), band->size()), 12, 12);
    }
    plain.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(drawn(*band) == expected);
    // The next start's band reads the kept picture: still the same.
    EXPECT_TRUE(QFile::exists(ScaledPictureCache({}, QStringLiteral("name.raw")).path()));
    {
        frmMDI second(workspace());
        auto* again = find<QLabel>(&second, QStringLiteral("lblOrvane"));
        ASSERT_NE(again, nullptr);
        again->resize(band->size());
        EXPECT_EQ(again->sizeHint(), band->sizeHint());
        EXPECT_TRUE(drawn(*again) == expected);
    }
}

TEST_F(MainWindowTest, HelpOpensAtTheContentsPageAndTheReleaseNotes) {
    const struct {
        Menu::Help::Item item;
        const char* page;
        const char* heading;
    } cases[] = {{Menu::Help::Contents, "help/index.html", "Contents"},
                 {Menu::Help::ReleaseNotes, "help/releasenotes.html", "KVR-E Release Notes"}};
    for (const auto& c : cases) {
        menu(QStringLiteral("mnuHelp"), c.item);
        ASSERT_NE(shownHelp(), nullptr) << c.page;
        EXPECT_TRUE(helpText().contains(QLatin1String(c.heading))) << c.page;
        EXPECT_TRUE(helpPage().endsWith(QLatin1String(c.page))) << helpPage().toStdString();
        closeHelp();
    }
}

TEST_F(MainWindowTest, HelpOfAChildWindowOpensItsOwnPage) {
    openWithSwimmer();
    menu(QStringLiteral("mnuMeets"));
    QWidget* meets = activeChild();
    ASSERT_NE(meets, nullptr);
    ASSERT_EQ(meets->objectName(), QStringLiteral("frmMeets")); // a window with a page of its own
    find<QAction>(meets, QStringLiteral("mnuHelp"))->trigger();
    settle();
    ASSERT_NE(shownHelp(), nullptr);
    EXPECT_TRUE(helpPage().endsWith(QStringLiteral("help/frmMeets.html"))) << helpPage().toStdString();
    closeHelp();
}

TEST_F(MainWindowTest, F1AndTheHelpItemsOpenTheHelp) {
    key(Qt::Key_F1);
    ASSERT_NE(shownHelp(), nullptr);
    EXPECT_TRUE(helpPage().endsWith(QStringLiteral("help/index.html"))) << helpPage().toStdString();
    closeHelp();
    ASSERT_EQ(shownHelp(), nullptr);

    for (int index : {0, 1}) {
        menu(QStringLiteral("mnuHelp"), index);
        EXPECT_NE(shownHelp(), nullptr) << index;
        closeHelp();
    }
}

TEST_F(MainWindowTest, AboutAndTechSupportOpenTheirBoxesModally) {
    for (const auto& [index, box] : {std::pair{2, "frmHelpAbout"}, std::pair{3, "frmTechSupport"}}) {
        QString shown;
        // Runs inside the box's own event loop: note which box is up, then close it.
        onNextModal([&shown](QWidget* modal) {
            shown = modal->objectName();
            modal->close();
        });
        menu(QStringLiteral("mnuHelp"), index);
        cancelModalWaits();
        EXPECT_EQ(shown, QLatin1String(box));
        backToMain();
    }
}

TEST_F(MainWindowTest, ExitClosesTheWindowOrSetsTheCaptionWhenTheUserStays) {
    openWithSwimmer(QStringLiteral("Anna"), QStringLiteral("Smith"));
    // Another caption meanwhile; the user says No to the exit question and stays.
    workspace().setCaption(QStringLiteral("KVR-E"));
    kvrtest::script().answer(MsgResult::No);
    menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("KVR-E for Anna Smith"));

    kvrtest::script().answer(MsgResult::Yes);
    menu(QStringLiteral("mnuFile"), Menu::File::Exit);
    EXPECT_FALSE(main().isVisible());
}

TEST_F(MainWindowTest, PictureBoxIsFullWidthUpTo3000TwipsAnd720TwipsNarrowerBeyond) {
    struct Case {
        int windowTwips;
        int boxTwips;
    };
    for (const Case c :
         {Case{1500, 1500}, Case{2999, 2999}, Case{3000, 3000}, Case{3001, 2281}, Case{15360, 14640}})
        EXPECT_EQ(MdiBackground::PictureBoxWidth(c.windowTwips), c.boxTwips) << c.windowTwips;

    // The window resized as its frame's edge is dragged.
    const double dpi = main().logicalDpiX();
    for (int twips : {2985, 3000, 3015, 15000}) {
        main().resize(twipsToPixels(twips, dpi), 500);
        settle();
        const int width = main().width();
        ASSERT_EQ(width, twipsToPixels(twips, dpi)) << "window could not be sized to " << twips;
        const int expected = twipsToPixels(MdiBackground::PictureBoxWidth(pixelsToTwips(width, dpi)), dpi);
        EXPECT_EQ(pictureBox()->width(), expected) << twips;
        EXPECT_EQ(picture()->size(), pictureBox()->size()) << twips;
    }
    main().resize(twipsToPixels(3000, dpi), 500);
    settle();
    EXPECT_EQ(pictureBox()->width(), main().width());
    main().resize(twipsToPixels(15000, dpi), 500);
    settle();
    EXPECT_EQ(pictureBox()->width(), main().width() - twipsToPixels(720, dpi));
}

TEST_F(MainWindowTest, PictureIsTheSwimmersElseTheProgramsOwn) {
    // The program's own picture, installed with the program.
    const QString own = programFolder() + QStringLiteral("/KVR-E.png");
    EXPECT_TRUE(shows(own));

    // The first name is kept upper-cased; the file may be spelt in any case.
    writePicture(programFolder() + QStringLiteral("/Anna.bmp"), Qt::red);
    openWithSwimmer(QStringLiteral("ANNA"));
    EXPECT_TRUE(shows(programFolder() + QStringLiteral("/Anna.bmp")));
    EXPECT_EQ(pictureColour(), QColor(Qt::red));

    const qint32 ben = addSwimmer(QStringLiteral("Smith"), QStringLiteral("BEN"));
    chooseSwimmer(ben);
    EXPECT_TRUE(shows(own));
    EXPECT_NE(pictureColour(), QColor(Qt::red));

    // With neither picture there, the picture shown stays as it is.
    const QImage before = picture()->pixmap().toImage();
    ASSERT_TRUE(QFile::remove(own));
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Cleo")));
    EXPECT_FALSE(picture()->pixmap().isNull());
    EXPECT_EQ(picture()->pixmap().toImage(), before);
}

TEST_F(MainWindowTest, PictureNameNeverLeavesTheProgramFolder) {
    writePicture(home() + QStringLiteral("/x.bmp"), Qt::green);
    QDir().mkpath(home() + QStringLiteral("/pics"));
    writePicture(home() + QStringLiteral("/pics/x.bmp"), Qt::green);
    writePicture(programFolder() + QStringLiteral("/Anna.bmp"), Qt::red);
    const qint32 anna = openWithSwimmer(QStringLiteral("Anna"));
    for (const char* first : {"../x", "..\\x", "../pics/x", "/x", "..", "*"}) {
        // From a swimmer with a picture of her own to one whose first name points elsewhere.
        chooseSwimmer(anna);
        ASSERT_TRUE(shows(programFolder() + QStringLiteral("/Anna.bmp")));
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QString::fromLatin1(first)));
        EXPECT_TRUE(shows(programFolder() + QStringLiteral("/KVR-E.png"))) << first;
        EXPECT_NE(pictureColour(), QColor(Qt::green)) << first;
    }
}

// The picture is read at the size of its box and fills it (the centred label cuts the overhang);
// a window resized while child windows hide the picture shows it at the new size when they close.
TEST_F(MainWindowTest, PictureFillsItsBoxAtTheSizeShown) {
    const auto fillsBox = [this] {
        const QSize box = pictureBox()->size();
        const QSize shown = picture()->pixmap().size();
        return shown.width() >= box.width() && shown.height() >= box.height() &&
               (shown.width() == box.width() || shown.height() == box.height());
    };
    main().resize(700, 500);
    settle();
    EXPECT_TRUE(fillsBox()) << picture()->pixmap().size().width() << " " << pictureBox()->width();

    openWithSwimmer();
    menu(QStringLiteral("mnuMeets"));
    QWidget* meets = activeChild();
    ASSERT_NE(meets, nullptr);
    ASSERT_TRUE(pictureBox()->isHidden());
    main().resize(900, 650);
    settle();
    closeFrame(meets);
    ASSERT_FALSE(pictureBox()->isHidden());
    EXPECT_TRUE(fillsBox()) << picture()->pixmap().size().width() << " " << pictureBox()->width();
}

TEST_F(MainWindowTest, ChildWindowsHideThePictureUntilTheLastOneCloses) {
    openWithSwimmer();
    menu(QStringLiteral("mnuResults"));
    QWidget* results = activeChild();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(pictureBox()->isHidden());

    menu(QStringLiteral("mnuMeets"));
    QWidget* meets = activeChild();
    ASSERT_NE(meets, nullptr);
    EXPECT_NE(meets, results);

    // Asking again brings the open window forward.
    menu(QStringLiteral("mnuResults"));
    EXPECT_EQ(activeChild(), results);
    EXPECT_EQ(childWindows().size(), 2);

    closeFrame(results);
    EXPECT_TRUE(pictureBox()->isHidden());
    EXPECT_EQ(childWindows(), QList<QWidget*>{meets});

    closeFrame(meets);
    EXPECT_FALSE(pictureBox()->isHidden());
    EXPECT_TRUE(childWindows().isEmpty());

    // A child still open when the main window goes is closed with it.
    menu(QStringLiteral("mnuMeets"));
}

TEST_F(MainWindowTest, AChildWindowThatClosesItselfTakesItsFrameAndCarriesTheProgramIcon) {
    openWithSwimmer();
    menu(QStringLiteral("mnuMeets"));
    QWidget* meets = activeChild();
    ASSERT_NE(meets, nullptr);
    ASSERT_EQ(childWindows().size(), 1);
    QMdiSubWindow* sub = frameOf(meets);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowIcon().isNull());
    EXPECT_EQ(sub->windowIcon().cacheKey(), main().windowIcon().cacheKey());
    EXPECT_FALSE(pictureBox()->isVisible());

    // The window's own Exit: its frame goes too and the picture shows again.
    click(tool(meets, 7));
    settle();
    EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(pictureBox()->isVisible());

    // A minimised child is no closed one.
    menu(QStringLiteral("mnuMeets"));
    QMdiSubWindow* kept = frameOf(activeChild());
    ASSERT_NE(kept, nullptr);
    kept->showMinimized();
    settle();
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, TheUpdatePageGoesToTheLinkOpener) {
    struct Recording : LinkOpener {
        QList<QUrl> urls;
        bool open(const QUrl& url) override {
            urls << url;
            return true;
        }
    } links;
    openLinksWith(&links);
    openWithSwimmer();
    menu(QStringLiteral("mnuInternet"));
    openLinksWith(nullptr);
    EXPECT_EQ(links.urls, QList<QUrl>{updatePageUrl()});
    EXPECT_TRUE(updatePageUrl().isValid());
    EXPECT_FALSE(ProgramIcon().isNull());
}

// The status texts of core operations: in the status bar, or in the wait window while it shows.
TEST_F(MainWindowTest, StatusTextsShowInTheWaitWindowWhileItIsUp) {
    workspace().showStatus(QStringLiteral("Checking Report tables..."));
    EXPECT_EQ(statusText(), QStringLiteral("Checking Report tables..."));

    // A long operation puts the wait window up, one for the whole operation: File > Repair/Compact
    // Database, answered Yes. What it shows is read each time the operation lets events through.
    openWithSwimmer();
    workspace().showStatus(QStringLiteral("Checking Report tables..."));
    QPointer<QWidget> wait;
    QString title, caption, statusMeanwhile;
    QStringList texts;
    int waitWindows = 0;
    QTimer whileRepairing;
    whileRepairing.setInterval(0);
    QObject::connect(&whileRepairing, &QTimer::timeout, [&] {
        QWidget* shown = shownWait();
        if (!shown) return;
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmWait") && w->isVisible()) ++count;
        waitWindows = std::max(waitWindows, count);
        if (!wait) {
            wait = shown;
            title = shown->windowTitle();
            caption = find<QLabel>(shown, QStringLiteral("lblWait"))->text();
        }
        EXPECT_EQ(shown, wait.data()) << "a second wait window";
        const QString text = find<QLabel>(shown, QStringLiteral("SSPWait"))->text();
        if (texts.isEmpty() || texts.last() != text) texts << text;
        statusMeanwhile = statusText();
    });
    whileRepairing.start();
    kvrtest::script().answer(MsgResult::Yes);
    menu(QStringLiteral("mnuFile"), Menu::File::RepairCompactDatabase);
    whileRepairing.stop();
    backToMain();
    ASSERT_FALSE(texts.isEmpty()) << "no wait window showed";
    EXPECT_EQ(title, QStringLiteral("Please Wait"));
    EXPECT_EQ(caption, QStringLiteral("Please wait..."));
    EXPECT_EQ(waitWindows, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Compacting Database..."))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Opening Files..."))) << texts.join('|').toStdString();
    // The status bar keeps its text while the wait window shows the operation's.
    EXPECT_EQ(statusMeanwhile, QStringLiteral("Checking Report tables..."));

    // Done, the wait window goes and the texts go to the status bar again.
    EXPECT_EQ(shownWait(), nullptr);
    workspace().showStatus(QStringLiteral("Done"));
    EXPECT_EQ(statusText(), QStringLiteral("Done"));
}

} // namespace
