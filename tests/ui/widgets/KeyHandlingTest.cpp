#include "ui/widgets/KeyHandling.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Counts the presses of one key that reach a control (a key a shortcut takes never does).
class KeysReaching : public QObject {
public:
    KeysReaching(QWidget* control, QKeyCombination key) : m_key(key) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->keyCombination() == m_key) ++count;
        return false;
    }

private:
    QKeyCombination m_key;
};

// A shown, active window with a grid of three columns and no rows, and a button on a panel beside it.
struct Window {
    QWidget window;
    QStandardItemModel model{0, 3};
    QTableView* view = new QTableView;
    QWidget* panel = new QWidget;
    QPushButton* button = new QPushButton(QStringLiteral("Picture"), panel);
    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(panel);
        view->setModel(&model);
        button->setFocusPolicy(Qt::NoFocus);
    }
    bool show() {
        window.show();
        window.activateWindow();
        view->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    void addRows(int rows) {
        for (int r = 0; r < rows; ++r)
            model.appendRow({new QStandardItem(QString::number(r)), new QStandardItem, new QStandardItem});
    }
};

// Ctrl+n in the view: the heading it clicks, -1 where the key went through to the view instead.
int sortedBy(Window& w, int n) {
    const QKeyCombination key(Qt::ControlModifier, Qt::Key(Qt::Key_0 + n));
    QSignalSpy clicked(w.view->horizontalHeader(), &QHeaderView::sectionClicked);
    KeysReaching reaching(w.view, key);
    QTest::keyClick(w.view, key.key(), key.keyboardModifiers());
    EXPECT_EQ(reaching.count + int(clicked.size()), 1) << "Ctrl+" << n;
    return clicked.isEmpty() ? -1 : clicked[0][0].toInt();
}

// A sort key clicks its heading while the view shows rows and its heading; otherwise the key is left
// to the view (a key that would do nothing is not taken from the control).
TEST(KeyHandlingTest, ASortKeyWorksOnlyWhileTheViewHasRowsAndItsHeading) {
    Window w;
    sortsByKeys(w.view);
    ASSERT_TRUE(w.show());
    struct Case {
        const char* what;
        std::function<void()> change;
        QList<int> headings; // what Ctrl+1 to Ctrl+4 click (-1: nothing, the view gets the key)
    };
    const Case cases[] = {
        {"no rows", [] {}, {-1, -1, -1, -1}},
        {"rows inserted", [&] { w.addRows(2); }, {0, 1, 2, -1}},
        {"the second heading hidden", [&] { w.view->hideColumn(1); }, {0, 2, -1, -1}},
        {"the headings moved", [&] { w.view->horizontalHeader()->moveSection(2, 0); }, {2, 0, -1, -1}},
        {"shown again", [&] { w.view->showColumn(1); }, {2, 0, 1, -1}},
        {"a column added", [&] { w.model.setColumnCount(4); }, {2, 0, 1, 3}},
        {"the rows removed", [&] { w.model.removeRows(0, 2); }, {-1, -1, -1, -1}},
        {"rows again, then reset", [&] { w.addRows(1), w.model.clear(); }, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        c.change();
        QApplication::processEvents();
        QList<int> headings;
        for (int n = 1; n <= 4; ++n) headings << sortedBy(w, n);
        EXPECT_EQ(headings, c.headings) << c.what;
    }
}

// Where only some headings sort, the keys count those shown, left to right.
TEST(KeyHandlingTest, TheSortKeysOfChosenHeadingsCountThoseShown) {
    Window w;
    w.model.setColumnCount(4);
    w.addRows(1);
    sortsByKeys(w.view, QList<int>{1, 3});
    ASSERT_TRUE(w.show());
    EXPECT_EQ(QList<int>({sortedBy(w, 1), sortedBy(w, 2), sortedBy(w, 3)}), QList<int>({1, 3, -1}));
    w.view->hideColumn(1);
    QApplication::processEvents();
    EXPECT_EQ(QList<int>({sortedBy(w, 1), sortedBy(w, 2)}), QList<int>({3, -1}));
}

// A button's key presses it while it can be clicked; a disabled or hidden button's key is left to
// the control the keyboard is in.
TEST(KeyHandlingTest, AButtonsKeyPressesItOnlyWhileItCanBeClicked) {
    Window w;
    const QKeyCombination key(Qt::ControlModifier, Qt::Key_P);
    pressedByKey(w.button, QKeySequence(key), &w.window);
    ASSERT_TRUE(w.show());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool clicks;
    };
    const Case cases[] = {
        {"enabled", [] {}, true},
        {"disabled", [&] { w.button->setEnabled(false); }, false},
        {"enabled again", [&] { w.button->setEnabled(true); }, true},
        {"its panel disabled", [&] { w.panel->setEnabled(false); }, false},
        {"its panel enabled", [&] { w.panel->setEnabled(true); }, true},
        {"hidden", [&] { w.button->hide(); }, false},
        {"shown again", [&] { w.button->show(); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        w.view->setFocus();
        QSignalSpy clicked(w.button, &QAbstractButton::clicked);
        KeysReaching reaching(w.view, key);
        QTest::keyClick(w.view, key.key(), key.keyboardModifiers());
        EXPECT_EQ(clicked.size(), c.clicks ? 1 : 0) << c.what;
        EXPECT_EQ(reaching.count, c.clicks ? 0 : 1) << c.what;
    }
}

} // namespace
