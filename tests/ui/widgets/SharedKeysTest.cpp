#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmMeets.h"

#include <QApplication>
#include <QFocusFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QDialog>
#include <QVBoxLayout>
#include <QTableWidget>

using namespace kvr;
using kvrtest::script;

namespace {

// The keys every window shares, as a user meets them: Enter on tool buttons, the frame around the
// control with the keyboard, the report windows' default buttons and access keys, F10 to the main
// menus from windows with menus of their own, and the arrows in a group of options.
class SharedKeysTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        addSwimmer(QStringLiteral("Stone"), QStringLiteral("Cat"));
        chooseSwimmer(ann);
        addMeet(QStringLiteral("Fall Open"), QStringLiteral("2025-10-03"), QStringLiteral("Y"));
        settle(); // the notice of the rows written
        script().clear();
    }

    // Shows a dialog of the test's own as the active window.
    static bool showActive(QDialog& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    // Once a message was answered: the dialog is the active window again and its events have run.
    void backInto(QDialog& window) {
        cancelModalWaits();
        if (!QApplication::activeWindow()) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
        }
        settle();
    }

    // The control that the frame marks in window, when it shows.
    static QWidget* framed(const QWidget* window) {
        auto* frame = window->findChild<QFocusFrame*>(QStringLiteral("keyboardFocusFrame"));
        return frame && frame->isVisible() ? frame->widget() : nullptr;
    }
    static QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("none"); }
    bool tabTo(const QString& name) {
        for (int i = 0; i < 40 && focusedName() != name; ++i) key(Qt::Key_Tab);
        return focusedName() == name;
    }
    // A key to the open menu when one is open, otherwise to the focused control.
    static void menuKey(int k) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(k));
        settle();
    }
    QString activeMenuItem() const {
        QAction* at = main().menuBar()->activeAction();
        return at ? at->text() : QString();
    }

    qint32 ann = 0;
};

TEST_F(SharedKeysTest, EnterOnAFocusedToolButtonPressesItOnceAndTheButtonIsFramed) {
    key(Qt::Key_M, Qt::AltModifier);
    backToMain();
    auto* browser = openWindow<frmMeets>();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("SSCTool(4)")));
    auto* entries = qobject_cast<QToolButton*>(focused());
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(framed(browser), entries);
    QSignalSpy pressed(entries, &QAbstractButton::clicked);
    key(Qt::Key_Return);
    backToMain();
    EXPECT_EQ(pressed.count(), 1);
    int opened = 0;
    for (QWidget* w : childWindows()) opened += qobject_cast<frmEntNa*>(w) ? 1 : 0;
    EXPECT_EQ(opened, 1);
}

TEST_F(SharedKeysTest, TheMeetReportWindowsHaveADefaultButtonAndAccessKeys) {
    struct Case {
        const char* menu;
        int index;
        const char* window;
    } cases[] = {{"mnuAdminRpt", Menu::Reports::Meets, "frmRptMeets"},
                 {"mnuPerfRpt", Menu::Reports::MeetResults, "frmRptMeet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QString defaultText;
        QStringList withoutKey;
        kvrtest::expectModal(
            [&](QWidget* w) {
                settle();
                for (QPushButton* b : w->findChildren<QPushButton*>()) {
                    if (!b->isVisible()) continue;
                    if (b->isDefault()) defaultText = b->text();
                    if (QKeySequence::mnemonic(b->text()).isEmpty()) withoutKey << b->text();
                }
                w->close();
            },
            QString::fromLatin1(c.window));
        menu(QString::fromLatin1(c.menu), c.index);
        cancelModalWaits();
        EXPECT_EQ(defaultText, QStringLiteral("Create &Report"));
        EXPECT_TRUE(withoutKey.isEmpty()) << withoutKey.join('|').toStdString();
    }
}

TEST_F(SharedKeysTest, F10AndTheArrowsReachEveryMainMenuFromWindowsWithMenusOfTheirOwn) {
    QStringList everyItem;
    for (QAction* a : main().menuBar()->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) everyItem << a->text();
    ASSERT_TRUE(everyItem.contains(QStringLiteral("&Standards")));
    ASSERT_TRUE(everyItem.contains(QStringLiteral("&Results")));
    ASSERT_TRUE(everyItem.contains(QStringLiteral("&Health")));
    for (const char* command : {"mnuResults", "mnuMeets", "mnuCalendar"}) {
        SCOPED_TRACE(command);
        menu(QString::fromLatin1(command));
        backToMain();
        QWidget* child = activeChild();
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(child->isAncestorOf(focused()));
        QPointer<QWidget> before = focused();
        key(Qt::Key_F10);
        EXPECT_EQ(activeMenuItem(), everyItem.first());
        QStringList reached{activeMenuItem()};
        for (int i = 1; i < everyItem.size(); ++i) {
            menuKey(Qt::Key_Right);
            reached << activeMenuItem();
        }
        EXPECT_EQ(reached, everyItem);
        // Esc closes an open menu, and the next gives the keyboard back to the window.
        for (int i = 0; i < 3 && !activeMenuItem().isEmpty(); ++i) menuKey(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(focused(), before.data());
        EXPECT_EQ(activeChild(), child);
    }
}

TEST_F(SharedKeysTest, TheArrowsChooseTheNextOptionOfAGroup) {
    bool checked = false;
    QString reached;
    kvrtest::expectModal(
        [&](QWidget* w) {
            settle();
            auto* male = find<QRadioButton>(w, QStringLiteral("SSOSex(0)"));
            ASSERT_NE(male, nullptr);
            male->setFocus(Qt::TabFocusReason);
            ASSERT_FALSE(male->isChecked());
            // Male and Female side by side: Right chooses Female, Left Male again.
            key(Qt::Key_Right);
            reached = focusedName();
            checked = find<QRadioButton>(w, QStringLiteral("SSOSex(1)"))->isChecked();
            EXPECT_EQ(framed(w), focused());
            key(Qt::Key_Left);
            EXPECT_TRUE(male->isChecked());
            w->close();
        },
        QStringLiteral("frmAthMt"));
    menu(QStringLiteral("mnuAthlete"));
    backToMain();
    ASSERT_NE(activeChild(), nullptr);
    ASSERT_EQ(activeChild()->objectName(), QStringLiteral("frmAthlete"));
    click(tool(activeChild(), 0));
    cancelModalWaits();
    EXPECT_EQ(reached, QStringLiteral("SSOSex(1)"));
    EXPECT_TRUE(checked);
}

TEST_F(SharedKeysTest, TheLoginListShowsWhichSwimmerHasTheKeyboard) {
    QString focus, marked;
    kvrtest::expectModal(
        [&](QWidget* w) {
            settle();
            if (qobject_cast<QRadioButton*>(focused())) focus = focusedName();
            if (QWidget* frame = framed(w)) marked = frame->objectName();
            w->close();
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::Login);
    cancelModalWaits();
    EXPECT_TRUE(focus.startsWith(QStringLiteral("optAthlete"))) << focus.toStdString();
    EXPECT_EQ(marked, focus);
}

// A refusal's message closes the cell editor the user typed in: once the message is answered, the
// keyboard is back in that grid, not on whatever control comes first in the window.
TEST_F(SharedKeysTest, AfterAMessageTheKeyboardIsBackWhereTheUserWas) {
    key(Qt::Key_M, Qt::AltModifier);
    backToMain();
    ASSERT_NE(openWindow<frmMeets>(), nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("SSCTool(4)")));
    key(Qt::Key_Space);
    backToMain();
    auto* entries = openWindow<frmEntNa>();
    ASSERT_NE(entries, nullptr);
    auto* events = find<QTableView>(entries, QStringLiteral("TDBGEntry"));
    ASSERT_EQ(focused(), events);
    for (int i = 0; i < EntryGridModel::CustomTime; ++i) key(Qt::Key_Right);
    type(QStringLiteral("1"));
    QPointer<QWidget> editor = focused();
    ASSERT_TRUE(events->viewport()->isAncestorOf(editor));

    QMessageBox refusal(QMessageBox::Information, QStringLiteral("KVR-E"), QStringLiteral("Invalid Time"), QMessageBox::Ok,
                        entries);
    onNextModal([&](QWidget* box) {
        settle();
        // The editor went with the message, as it does when its window loses the keyboard.
        if (editor) emit events->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        settle();
        EXPECT_TRUE(editor.isNull() || !editor->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
    });
    refusal.exec();
    cancelModalWaits();
    backToMain();
    EXPECT_EQ(focused(), events) << focusedName().toStdString();
}

// A list that refuses a typed name with a message while the name's editor is still open (as the
// memorised reports do), the editor closing once the message is answered: the keyboard is back in the
// list, not on the window's first button, so a Space typed next presses nothing.
TEST_F(SharedKeysTest, AfterARefusalDuringACommitTheKeyboardIsBackInTheList) {
    QDialog window(&main());
    window.setObjectName(QStringLiteral("names"));
    auto* remove = new QPushButton(QStringLiteral("Delete"), &window);
    auto* list = new QTableWidget(2, 1, &window);
    list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Alpha")));
    list->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Gamma")));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(remove);
    layout->addWidget(list);
    QStringList shown;
    bool refusing = false;
    QObject::connect(list, &QTableWidget::itemChanged, &window, [&](QTableWidgetItem* item) {
        if (refusing || item->text() != QStringLiteral("Alpha")) return;
        refusing = true;
        QMessageBox refusal(QMessageBox::Information, QStringLiteral("KVR-E"),
                            QStringLiteral("This name already exists."), QMessageBox::Ok, &window);
        onNextModal([&](QWidget* box) {
            shown << static_cast<QMessageBox*>(box)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        refusal.exec();
        item->setText(QStringLiteral("Gamma"));
        refusing = false;
    });
    QSignalSpy pressed(remove, &QAbstractButton::clicked);
    ASSERT_TRUE(showActive(window));
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentCell(1, 0);
    type(QStringLiteral("Alpha"));
    ASSERT_TRUE(list->viewport()->isAncestorOf(focused()));
    key(Qt::Key_Return);
    backInto(window);
    EXPECT_EQ(shown, QStringList{QStringLiteral("This name already exists.")});
    QWidget* now = focused();
    EXPECT_TRUE(now == list || list->isAncestorOf(now)) << (now ? now->objectName().toStdString() : "none");
    key(Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 0);
    window.close();
}

// Enter in a list of choices presses OK, which refuses with a message while nothing is chosen (as the
// Login does): once the message is answered the keyboard is back in the list, so the arrows choose.
TEST_F(SharedKeysTest, AMessageFromAnEnterPressedButtonGivesTheKeyboardBackToTheField) {
    QDialog window(&main());
    window.setObjectName(QStringLiteral("choose"));
    auto* first = new QRadioButton(QStringLiteral("Ann"), &window);
    auto* second = new QRadioButton(QStringLiteral("Ben"), &window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(ok);
    int refused = 0;
    QObject::connect(ok, &QPushButton::clicked, &window, [&] {
        if (first->isChecked() || second->isChecked()) return window.accept();
        QMessageBox refusal(QMessageBox::Information, QStringLiteral("KVR-E"),
                            QStringLiteral("Please select a swimmer."), QMessageBox::Ok, &window);
        onNextModal([&](QWidget* box) {
            ++refused;
            QTest::keyClick(box, Qt::Key_Return);
        });
        refusal.exec();
    });
    ASSERT_TRUE(showActive(window));
    first->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    backInto(window);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(focused(), first) << focusedName().toStdString();
    key(Qt::Key_Down);
    EXPECT_TRUE(second->isChecked());
    key(Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
