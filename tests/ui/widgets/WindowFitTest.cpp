#include "ui/widgets/WindowFit.h"

#include "ui/widgets/BoxFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace kvr;

namespace {

// The frame a window manager puts around a window: a title bar and a thin border.
const QMargins kFrame(4, 28, 4, 4);

// Adds a column of count labelled boxes to layout.
void addFields(QBoxLayout* layout, QWidget* parent, int count) {
    for (int i = 0; i < count; ++i) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("Field %1").arg(i + 1), parent));
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("field%1").arg(i + 1));
        box->setMaxLength(8); // a field its box's usual width shows whole
        line->addWidget(box);
        layout->addLayout(line);
    }
}

// Adds the usual row of OK and Cancel at the right of the foot of layout.
QPushButton* addButtonRow(QBoxLayout* layout, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("ok"));
    row->addWidget(ok);
    row->addWidget(new QPushButton(QStringLiteral("Cancel"), parent));
    layout->addLayout(row);
    return ok;
}

// Lays out window as a form: a column of count fields above a row of OK and Cancel; gives OK.
QPushButton* makeForm(QWidget& window, int count) {
    auto* column = new QVBoxLayout(&window);
    addFields(column, &window, count);
    return addButtonRow(column, &window);
}

// Where child lies on the screen, from the window's geometry (whether or not the window shows).
QRect screenRect(QWidget* child) {
    QWidget* window = child->window();
    return {window->geometry().topLeft() + child->mapTo(window, QPoint()), child->size()};
}

QScrollArea* scrollingBody(QWidget* window) {
    return window->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody"), Qt::FindDirectChildrenOnly);
}

void showAndSettle(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
}

// A window whose column of fields is taller than the room takes the room's height: its fields
// scroll inside it, and the button row at its foot stays in the room, in view, outside the scrolling.
TEST(WindowFitTest, ABodyTallerThanTheRoomScrollsAndTheButtonRowStaysInView) {
    QDialog window;
    QPushButton* ok = makeForm(window, 40);
    window.adjustSize();
    ASSERT_GT(window.minimumSizeHint().height(), 300);

    const QRect room(50, 40, 400, 300);
    fitWindowIntoRoom(&window, room);

    EXPECT_TRUE(room.contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y() << " "
                                                  << window.width() << "x" << window.height();
    EXPECT_EQ(window.height(), room.height());
    EXPECT_TRUE(room.contains(screenRect(ok)));
    QScrollArea* body = scrollingBody(&window);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isAncestorOf(ok)); // the buttons do not scroll away with the fields
    EXPECT_TRUE(body->isAncestorOf(window.findChild<QLineEdit*>(QStringLiteral("field40"))));

    showAndSettle(&window);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(window.rect().contains(QRect(ok->mapTo(&window, QPoint()), ok->size())));
    EXPECT_GE(ok->mapTo(&window, QPoint()).y(), body->geometry().bottom()); // below the scrolling body
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0); // the scroll bar's width was given to it
    // The last field is reached by scrolling.
    auto* last = window.findChild<QLineEdit*>(QStringLiteral("field40"));
    body->ensureWidgetVisible(last);
    EXPECT_TRUE(body->viewport()->rect().contains(QRect(last->mapTo(body->viewport(), QPoint()), last->size())));
}

// A grid sized to all its columns, wider than the room: the window takes the room's width and the
// grid scrolls sideways inside it (the window's body itself need not scroll).
TEST(WindowFitTest, AGridWiderThanTheRoomScrollsSidewaysInsideTheWindow) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Swims"), &window));
    QStandardItemModel model(5, 30);
    auto* grid = new QTableView(&window);
    grid->setModel(&model);
    int columnsWidth = grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth();
    for (int c = 0; c < model.columnCount(); ++c) columnsWidth += grid->columnWidth(c);
    grid->setMinimumWidth(columnsWidth);
    column->addWidget(grid);
    addButtonRow(column, &window);
    window.adjustSize();
    ASSERT_GT(window.width(), 1000);

    const QRect room(0, 0, 600, 400);
    fitWindowIntoRoom(&window, room);

    EXPECT_TRUE(room.contains(window.geometry())) << window.width() << "x" << window.height();
    EXPECT_EQ(window.width(), room.width());
    EXPECT_EQ(scrollingBody(&window), nullptr);
    showAndSettle(&window);
    EXPECT_LE(grid->mapTo(&window, QPoint()).x() + grid->width(), window.width());
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
}

// A window that fits its room, placed inside it, keeps its layout's size and place, and its body is
// not wrapped; placed partly beyond the room, it is moved inside and keeps its size.
TEST(WindowFitTest, AWindowThatFitsItsRoomKeepsItsLayoutSize) {
    QWidget window;
    QPushButton* ok = makeForm(window, 3);
    window.adjustSize();
    const QSize layoutSize = window.size();
    const QRect room(0, 0, 800, 600);
    window.move(100, 80);

    fitWindowIntoRoom(&window, room, kFrame);
    EXPECT_EQ(window.geometry(), QRect(QPoint(100, 80), layoutSize));
    EXPECT_EQ(scrollingBody(&window), nullptr);
    EXPECT_EQ(ok->parentWidget(), &window);

    window.move(790, 590);
    fitWindowIntoRoom(&window, room, kFrame);
    EXPECT_EQ(window.size(), layoutSize);
    EXPECT_TRUE(room.contains(window.geometry().marginsAdded(kFrame)));
    EXPECT_EQ(scrollingBody(&window), nullptr);
}

// The frame is counted: the window and its frame lie inside the room, both in size and in place.
TEST(WindowFitTest, TheWindowWithItsFrameLiesInsideTheRoom) {
    QWidget window;
    makeForm(window, 3);
    window.setGeometry(0, 0, 500, 400); // more than its layout needs, at the screen's corner
    ASSERT_LT(window.minimumSizeHint().width(), 392);
    ASSERT_LT(window.minimumSizeHint().height(), 268);

    const QRect room(100, 50, 400, 300);
    fitWindowIntoRoom(&window, room, kFrame);

    EXPECT_TRUE(room.contains(window.geometry().marginsAdded(kFrame)))
        << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
    EXPECT_EQ(window.size(), QSize(392, 268)); // the room less the frame
    EXPECT_EQ(scrollingBody(&window), nullptr);

    // Without place, only the size is fitted.
    QWidget unplaced;
    auto* unplacedColumn = new QVBoxLayout(&unplaced);
    addFields(unplacedColumn, &unplaced, 3);
    unplaced.setGeometry(0, 0, 500, 400);
    fitWindowIntoRoom(&unplaced, room, kFrame, false);
    EXPECT_EQ(unplaced.geometry(), QRect(0, 0, 392, 268));
}

// With the fitting installed, a shown window that grows past its screen (a part of it shown) is
// fitted into the screen again: its frame lies inside, its fields scroll and its buttons stay in view.
TEST(WindowFitTest, AShownWindowThatGrowsPastTheScreenIsFittedAgain) {
    installWindowFitting();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();

    auto window = std::make_unique<QDialog>();
    auto* column = new QVBoxLayout(window.get());
    addFields(column, window.get(), 2);
    auto* more = new QWidget(window.get());
    auto* moreColumn = new QVBoxLayout(more);
    moreColumn->setContentsMargins(0, 0, 0, 0);
    addFields(moreColumn, more, 60);
    more->hide();
    column->addWidget(more);
    QPushButton* ok = addButtonRow(column, window.get());
    showAndSettle(window.get());
    ASSERT_TRUE(room.contains(window->geometry()));
    ASSERT_EQ(scrollingBody(window.get()), nullptr);

    more->show();
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrollingBody(window.get()) && window->height() <= room.height(); }, 3000))
        << window->width() << "x" << window->height();
    QApplication::processEvents();
    const QRect shown = window->geometry();
    EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_LT(window->height(), moreColumn->minimumSize().height());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(room.contains(screenRect(ok)));
    EXPECT_FALSE(scrollingBody(window.get())->isAncestorOf(ok));
    EXPECT_TRUE(scrollingBody(window.get())->isAncestorOf(more));
}

// The places the program itself gives a window (its moves, not the window manager's reports).
class OwnMoves : public QObject {
public:
    explicit OwnMoves(QWidget* window) { window->installEventFilter(this); }
    QList<QPoint> places;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move && !event->spontaneous()) places << static_cast<QMoveEvent*>(event)->pos();
        return false;
    }
};

// A window manager's first report of a dialog's place may be stale (a place from before it framed the
// window, here past the screen's edge), the real place coming a moment later: the fitting waits until
// the reports are all in, and leaves the dialog where it is instead of moving it.
TEST(WindowFitTest, AStaleReportOfTheWindowManagerLeavesTheDialogInPlace) {
    installWindowFitting();
    QWidget parent;
    parent.setGeometry(100, 80, 600, 450);
    showAndSettle(&parent);
    QDialog dialog(&parent);
    makeForm(dialog, 3);
    showAndSettle(&dialog);
    const QRect placed = dialog.geometry();
    const QRect screen = dialog.screen()->availableGeometry();
    ASSERT_TRUE(screen.contains(dialog.frameGeometry()));
    OwnMoves moves(&dialog);

    dialog.windowHandle()->setGeometry(placed.translated(screen.bottomRight() - placed.center()));
    QApplication::processEvents();
    dialog.windowHandle()->setGeometry(placed);
    QTest::qWait(400);
    EXPECT_EQ(dialog.geometry(), placed);
    EXPECT_TRUE(moves.places.isEmpty()) << moves.places.front().x() << "," << moves.places.front().y();
}

// A main window places and sizes itself, but where the window manager then puts it partly off the
// screen while placing it, its frame is brought back inside the room.
TEST(WindowFitTest, AMainWindowPlacedPartlyOffTheScreenIsBroughtInside) {
    installWindowFitting();
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("A main window"), &window));
    window.resize(600, 250);
    showAndSettle(&window);
    const QRect screen = window.screen()->availableGeometry();
    QRect placed = window.geometry();
    placed.moveTopLeft(screen.bottomRight() - QPoint(150, 100));

    window.windowHandle()->setGeometry(placed);
    QTest::qWait(400);
    EXPECT_TRUE(screen.contains(window.geometry())) << window.x() << "," << window.y();
    EXPECT_EQ(window.size(), placed.size());
}

// A dialog that reads what it shows as it shows (a file chosen, its details filled in) and takes a new
// size then, before it is on the screen, is centred on its parent at that size.
TEST(WindowFitTest, ADialogSizedAnewAsItShowsIsCentredOnItsParentAtThatSize) {
    class ReadingDialog : public QDialog {
    public:
        using QDialog::QDialog;
        QWidget* details = nullptr;

    protected:
        void showEvent(QShowEvent* event) override {
            QDialog::showEvent(event);
            details->show();
            adjustSize();
        }
    };
    installWindowFitting();
    QWidget parent;
    parent.setGeometry(100, 80, 600, 450);
    showAndSettle(&parent);
    ReadingDialog dialog(&parent);
    auto* column = new QVBoxLayout(&dialog);
    addFields(column, &dialog, 2);
    dialog.details = new QWidget(&dialog);
    auto* detailsColumn = new QVBoxLayout(dialog.details);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    addFields(detailsColumn, dialog.details, 8);
    dialog.details->hide();
    column->addWidget(dialog.details);
    addButtonRow(column, &dialog);
    dialog.adjustSize();
    const int before = dialog.height();

    showAndSettle(&dialog);
    QTest::qWait(300);
    ASSERT_GT(dialog.height(), before + 100);
    const QPoint off = dialog.geometry().center() - parent.geometry().center();
    EXPECT_LE(std::abs(off.x()), 2) << off.x();
    EXPECT_LE(std::abs(off.y()), 2) << off.y();
}

} // namespace

namespace {

// Each text box takes its field's widest value (at most forty wide letters) where the room allows; in
// a narrower room the window takes all of it and the boxes give back only the rest.
TEST(WindowFitTest, TextBoxesTakeTheirFieldsLengthWhereTheRoomAllows) {
    struct Case {
        int roomWidth;
        bool whole; // every box shows its field's length
    };
    for (const Case& c : {Case{1000, true}, Case{250, false}}) {
        SCOPED_TRACE(c.roomWidth);
        QDialog window;
        makeForm(window, 3);
        const int lengths[] = {12, 30, 80};
        QList<QLineEdit*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes << window.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i + 1));
            boxes.back()->setMaxLength(lengths[i]);
        }
        fitWindowIntoRoom(&window, QRect(0, 0, c.roomWidth, 700), kFrame);
        window.show();
        QApplication::processEvents();
        if (c.whole)
            for (int i = 0; i < 3; ++i)
                EXPECT_GE(boxes[i]->width(), boxWidthForWide(boxes[i], std::min(lengths[i], kBoxChars))) << i;
        else { // the longest field gave back width: the window takes the whole room, no more
            EXPECT_LT(boxes[2]->minimumWidth(), boxWidthForWide(boxes[2], kBoxChars));
            EXPECT_GE(window.width() + kFrame.left() + kFrame.right(), c.roomWidth - 2);
        }
        EXPECT_LE(window.minimumSizeHint().width() + kFrame.left() + kFrame.right(), c.roomWidth);
        EXPECT_LE(window.width() + kFrame.left() + kFrame.right(), c.roomWidth);
        EXPECT_GE(window.width(), window.minimumSizeHint().width());
        auto* body = window.findChild<QScrollArea*>(QStringLiteral("kvrWindowBody"));
        EXPECT_TRUE(!body || body->widget()->minimumSizeHint().width() <= body->viewport()->width());
    }
}

// A box that takes text of any length (a folder) is made wide for forty wide letters; a box of a number
// (set to the right, or given a most width by its window), one read only and a list's edit field keep
// the width their window gave them.
TEST(WindowFitTest, ABoxOfAnyLengthTakesFortyWideLettersButNumbersKeepTheirWidth) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> make;
        bool forty;
    };
    const Case cases[] = {
        {"folder", [](QLineEdit*) {}, true},
        {"number to the right", [](QLineEdit* box) { box->setAlignment(Qt::AlignRight); }, false},
        {"most width", [](QLineEdit* box) { box->setMaximumWidth(90); }, false},
        {"read only", [](QLineEdit* box) { box->setReadOnly(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog window;
        makeForm(window, 1);
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("field1"));
        box->setMaxLength(32767);
        c.make(box);
        fitWindowIntoRoom(&window, QRect(0, 0, 1000, 700), kFrame);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(box->minimumWidth() >= boxWidthForWide(box, kBoxChars), c.forty) << box->minimumWidth();
    }
    QDialog window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new QComboBox(&window);
    list->setEditable(true);
    column->addWidget(list);
    addButtonRow(column, &window);
    fitWindowIntoRoom(&window, QRect(0, 0, 1000, 700), kFrame);
    EXPECT_EQ(shownFieldLength(list->lineEdit()), 0);
}

} // namespace
