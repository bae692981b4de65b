#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/ChildWindow.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kvr;

namespace {

// A window of the kind the program's windows are: a grid with an editable column and a button,
// hosted through the child-window helper, counting what the helper asks of it.
class Probe : public QWidget {
public:
    Probe(Workspace& ws, Follows follows, bool reloads) {
        setObjectName(QStringLiteral("Probe"));
        setWindowTitle(QStringLiteral("Probe"));
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("grid"));
        model = new QStandardItemModel(3, 2, this);
        grid->setModel(model);
        auto* text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("text"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        layout->addWidget(text);
        helper = new ChildWindow(this, &ws, follows);
        helper->onActivate([this] { ++activations; });
        helper->onDelete([this] { ++deletes; });
        helper->onCommit([this] { ++commits; return acceptCommit; });
        if (reloads)
            helper->onChange([this](Follow what) {
                changes << int(what);
                commitsAtChanges << commits;
            });
    }
    QTableView* grid;
    QStandardItemModel* model;
    ChildWindow* helper;
    int activations = 0, deletes = 0, commits = 0;
    bool acceptCommit = true;
    QList<int> changes;
    QList<int> commitsAtChanges; // the commits made before each reload
};

class ChildWindowTest : public kvrtest::WindowTest {
protected:
    Probe* open(Follows follows, bool reloads) {
        auto* probe = new Probe(workspace(), follows, reloads);
        main().showChild(probe);
        settle();
        return probe;
    }
};

TEST_F(ChildWindowTest, FirstShowingActivatesAndEveryActivationAfter) {
    openNewDatabase();
    Probe* a = open(Follow::Database, true);
    EXPECT_EQ(a->activations, 1);
    Probe* b = open(Follow::Database, true);
    EXPECT_EQ(b->activations, 1);
    activate(a);
    EXPECT_EQ(a->activations, 2);
    EXPECT_EQ(b->activations, 1);
    // The first size shows the whole layout.
    EXPECT_GE(a->size().width(), a->minimumSizeHint().width());
    EXPECT_GE(a->size().height(), a->minimumSizeHint().height());
}

TEST_F(ChildWindowTest, AnotherDatabaseClosesWindowsThatCannotReloadAndStoresPendingCellsFirst) {
    openNewDatabase();
    QPointer<Probe> fixed = open(Follow::Database, false);
    QPointer<Probe> reloading = open(Follow::Database | Follow::Swimmer, true);
    QPointer<Probe> swimmerOnly = open(Follow::Swimmer, true);
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    EXPECT_TRUE(fixed.isNull() || !fixed->isVisible());
    EXPECT_TRUE(swimmerOnly.isNull() || !swimmerOnly->isVisible());
    ASSERT_FALSE(reloading.isNull());
    EXPECT_TRUE(reloading->isVisible());
    EXPECT_EQ(reloading->changes.value(0), int(Follow::Database));
    // Its pending cell is stored once, into the database it was typed in, before that one goes.
    EXPECT_EQ(reloading->commits, 1);
    EXPECT_EQ(reloading->commitsAtChanges.value(0), 1);

    // With no database open, every window closes.
    workspace().closeDatabase();
    settle();
    EXPECT_TRUE(reloading.isNull() || !reloading->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

TEST_F(ChildWindowTest, SwimmerChangeReloadsWhatFollowsTheSwimmer) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    const qint32 bob = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
    chooseSwimmer(ann);
    Probe* follows = open(Follow::Database | Follow::Swimmer, true);
    Probe* ignores = open(Follow::Database | Follow::Meets, true);
    chooseSwimmer(bob);
    EXPECT_EQ(follows->changes, QList<int>({int(Follow::Swimmer)}));
    EXPECT_TRUE(ignores->changes.isEmpty());
    addMeet(QStringLiteral("Fall Open")); // written elsewhere: the database tells
    EXPECT_EQ(ignores->changes, QList<int>({int(Follow::Meets)}));
}

// A notice of the rows written reloads a window once for a table it shows (whatever the letter case
// it names it in), with its pending edit stored first; never for another table, nor for a write the
// window shows already; and the kinds of rows that come with the notice reload no window a second time.
TEST_F(ChildWindowTest, ANoticeReloadsTheWindowsThatShowItsTablesOnce) {
    openNewDatabase();
    const int rows = int(Follow::Rows), meets = int(Follow::Meets);
    struct Case {
        const char* what;
        Follows follows;
        QStringList tables;
        int writes;
        bool upToDate; // the window read its rows again after the writes (its own)
        QList<int> reloads;
    };
    const QList<Case> cases = {
        {"a shown table", Follow::Database, {"MEET"}, 1, false, {rows}},
        {"two commits, one notice", Follow::Database, {"Meet"}, 2, false, {rows}},
        {"a shown table and its kind", Follow::Database | Follow::Meets, {"MEET"}, 1, false, {rows}},
        {"another table", Follow::Database, {"RESULT"}, 1, false, {}},
        {"another table but the kind", Follow::Database | Follow::Meets, {"RESULT"}, 1, false, {meets}},
        {"its own write", Follow::Database | Follow::Meets, {"MEET"}, 1, true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        QPointer<Probe> probe = open(c.follows, true);
        probe->helper->showsTables(c.tables);
        for (int w = 0; w < c.writes; ++w) // each its own commit, told in one notice
            addRow(QStringLiteral("MEET"), {{"MName", QStringLiteral("Meet %1").arg(++n)}, {"Course", "Y"}});
        if (c.upToDate) probe->helper->upToDate();
        settle();
        EXPECT_EQ(probe->changes, c.reloads) << c.what;
        // The pending edit is stored before the reload.
        for (int before : probe->commitsAtChanges) EXPECT_EQ(before, 1) << c.what;
        EXPECT_EQ(probe->commits, int(c.reloads.size())) << c.what;
        closeFrame(probe);
        settle();
    }
}

TEST_F(ChildWindowTest, EscCancelsACellEditFirstThenCloses) {
    openNewDatabase();
    QPointer<Probe> probe = open(Follow::Database, true);
    probe->model->setData(probe->model->index(0, 0), QStringLiteral("kept"));
    clickCell(probe->grid, 0, 0);
    key(Qt::Key_F2);
    ASSERT_TRUE(probe->grid->viewport()->isAncestorOf(focused())); // the cell editor is open
    type(QStringLiteral("typed"));
    key(Qt::Key_Escape);
    ASSERT_FALSE(probe.isNull());
    EXPECT_TRUE(probe->isVisible());
    EXPECT_EQ(probe->model->index(0, 0).data().toString(), QStringLiteral("kept"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(probe.isNull() || !probe->isVisible());
    EXPECT_EQ(probe.isNull() ? 1 : probe->commits, 1);
    EXPECT_TRUE(childWindows().isEmpty());
}

TEST_F(ChildWindowTest, ARefusedCommitKeepsTheWindowOpen) {
    openNewDatabase();
    QPointer<Probe> probe = open(Follow::Database, true);
    probe->acceptCommit = false;
    probe->grid->setFocus();
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_FALSE(probe.isNull());
    EXPECT_TRUE(probe->isVisible());
    EXPECT_EQ(probe->commits, 1);
    // Activation still runs after the refused close.
    activate(probe);
    EXPECT_GE(probe->activations, 1);
    probe->acceptCommit = true;
    closeFrame(probe);
    EXPECT_TRUE(probe.isNull() || !probe->isVisible());
}

TEST_F(ChildWindowTest, TheChildsKeysWinOverTheMenusAndDeleteLeavesTextAlone) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    QPointer<Probe> probe = open(Follow::Database, true);
    // Delete in the grid runs the window's command; in a text box it deletes a character.
    probe->grid->setFocus();
    key(Qt::Key_Delete);
    EXPECT_EQ(probe->deletes, 1);
    auto* text = find<QLineEdit>(probe, QStringLiteral("text"));
    text->setFocus();
    type(QStringLiteral("ab"));
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    EXPECT_EQ(text->text(), QStringLiteral("a"));
    EXPECT_EQ(probe->deletes, 1);
    // Alt+C is the window's close key, although the menu bar has "&Calendar".
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(probe.isNull() || !probe->isVisible());
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 0);
}

TEST_F(ChildWindowTest, AButtonOfTheChildWinsOverTheMenusAccessKey) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    Probe* probe = open(Follow::Database, true);
    auto* button = new QPushButton(QStringLiteral("&Results"), probe);
    probe->layout()->addWidget(button);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    probe->grid->setFocus();
    key(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200); // the button's animated click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(openWindow<QWidget>(), probe); // the results list did not open
    EXPECT_EQ(childWindows().size(), 1);
}

} // namespace
