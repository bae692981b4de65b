#include "core/athletes/Athletes.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/grid/Twips.h"
#include "platform_gui/report/ReportPreview.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/app/frmMDI.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/DateBox.h"
#include "support/ScriptedPrompt.h"
#include "core/session/MenuItems.h"
#include "support/BoxChecks.h"
#include "support/PdfText.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QScrollArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace kvr;
using kvrtest::script;

namespace {

// The athlete list as the user opens it: Athletes in the main window's menu bar.
class AthleteListTest : public kvrtest::WindowTest {
protected:
    frmAthlete* openList() {
        menu(QStringLiteral("mnuAthlete"));
        backToMain(); // the wait window shown while the list opens took the keyboard
        auto* list = openWindow<frmAthlete>();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // The list's grid, the rows it shows and their count.
    static QTableView* grid(QWidget* list) { return find<QTableView>(list, QStringLiteral("TDBGAthlete")); }
    static AthleteListModel* listed(QWidget* list) { return dynamic_cast<AthleteListModel*>(grid(list)->model()); }
    static int shown(QWidget* list) { return listed(list)->rowCount(); }
};

// The athlete windows driven from the list: its tool buttons and menu items, its grid's cells, and
// the record, recruiting and team windows they open, answered with clicks and keys.
class AthleteWindowsTest : public AthleteListTest {
protected:
    void SetUp() override {
        AthleteListTest::SetUp();
        openFamilyDatabase();
        addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}}); // the report heading
        main().showSwimmerMenus(); // the menus of a database without swimmers, as the start sets them
    }
    db::Database& userDb() const { return workspace().database(); }
    db::Database& reportsDb() const { return *session().gReportsDB; }
    // A swimmer of the Reed family (ATHLETE row).
    qint32 addSwimmer(const QString& first, const QString& sex = QStringLiteral("F"), const QVariant& birth = QVariant(),
                      const QString& initial = QString()) {
        const qint32 key = addRow(QStringLiteral("ATHLETE"),
                                  {{"Last", "Reed"}, {"First", first}, {"Initial", initial}, {"Sex", sex}, {"Birth", birth}},
                                  QStringLiteral("Athlete"));
        settle(); // the notice of the rows written
        return key;
    }
    qint64 rows(const QString& table, const QString& where = QString(), const db::Params& params = {}) const {
        return userDb()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : " WHERE " + where),
                    params)
            .toLongLong();
    }
    static int rowOf(QWidget* list, const QString& first) {
        const QList<athletes::AthleteRow>& r = listed(list)->rows();
        for (int i = 0; i < r.size(); ++i)
            if (r[i].first == first) return i;
        return -1;
    }
    // A menu item of the list's own menu bar, triggered as a click on it does.
    static void menuItem(QWidget* window, const char* name) {
        auto* item = find<QAction>(window, QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        item->trigger();
        settle();
    }
    static QAbstractButton* button(QWidget* window, const char* name) {
        return find<QAbstractButton>(window, QString::fromLatin1(name));
    }
    // Acts in the next modal window of that object name, which must show; Esc closes it afterwards
    // when it is still open.
    static void inModal(const char* name, const std::function<void(QWidget*)>& act) {
        kvrtest::expectModal(
            [act](QWidget* w) {
                QApplication::setActiveWindow(w);
                act(w);
                if (QApplication::activeModalWidget() == w) QTest::keyClick(w, Qt::Key_Escape);
                settle();
            },
            QString::fromLatin1(name));
    }
    // The record window, filled for a new swimmer and saved.
    static void fillAndSave(const QString& first, const char* sex = "SSOSex(1)") {
        inModal("frmAthMt", [first, sex](QWidget* w) {
            typeOver(w, "txtFirst", first);
            click(button(w, sex));
            typeOver(w, "txtAddress(0)", "1 Pool Lane");
            click(button(w, "cmdSave(0)"));
        });
    }
    // The data of a drag of row `from`, dropped on row `onto` of the grid (below the rows for -1): the
    // drag enter, move and drop events the mouse sends where the drag ends. The drop is not settled.
    static void dropRow(QTableView* view, int from, int onto) {
        QAbstractItemModel* model = view->model();
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, AthleteListModel::LastName)}));
        ASSERT_NE(data, nullptr);
        const QPoint at = onto >= 0 ? view->visualRect(model->index(onto, AthleteListModel::FirstName)).center()
                                    : QPoint(view->viewport()->width() / 2, view->viewport()->height() - 3);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
    }
    // The main window's caption, which names the current swimmer.
    QString caption() const { return main().windowTitle(); }
    // Reports go to a PDF file; each job is kept.
    void printTo(const QString& file) {
        ui::ReportOutput pdf;
        pdf.destination = report::Destination::Pdf;
        pdf.pdfPath = file;
        runReportsWith([this, pdf](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(session(), job, pdf);
        });
    }
    QList<basReport::ReportJob> jobs;
};

TEST_F(AthleteWindowsTest, GridColumnsFollowTheColumnTable) {
    addRow("ATHLETE", {{"Last", "MCDONALD"}, {"First", "ANN"}, {"Sex", "F"}, {"Birth", QDate(2010, 4, 5)}});
    settle(); // the notice of the rows written
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Athletes");
    const QList<GridColumn> columns = frmAthlete::gridColumns();
    const QStringList captions = {"Active", "Last Name", "First Name", "Mid", "Gen", "Birth", "Age", "Preferred Name", "ID"};
    const QList<int> widths = {700, 1544, 1200, 400, 400, 1400, 765, 1545, 1500};
    const QList<Qt::Alignment> aligns = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                         Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
    ASSERT_EQ(columns.size(), 9);
    QAbstractItemModel* model = grid(list)->model();
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(columns[c].caption, captions[c]);
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(columns[c].widthTwips, widths[c]);
        // The table's width at least: a shown list widens a column its font does not fit.
        EXPECT_GE(grid(list)->columnWidth(c), twipsToPixels(widths[c], list->logicalDpiX())) << c;
        EXPECT_TRUE(columns[c].alignment & aligns[c]) << c;
        EXPECT_FALSE(columns[c].editable);
    }
    // Formats: proper-cased names, the medium date, the age, the check picture.
    EXPECT_EQ(model->index(0, 1).data().toString(), "McDonald");
    EXPECT_EQ(model->index(0, 2).data().toString(), "Ann");
    EXPECT_EQ(model->index(0, 5).data().toString(), "05-Apr-10");
    EXPECT_EQ(model->index(0, 6).data().toInt(), basUtil::AgeOnDate(QDate(2010, 4, 5), QDate::currentDate()));
    EXPECT_EQ(model->index(0, 0).data().toString(), "");
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(AthleteWindowsTest, AddUpToFourThenTheFifthIsRefused) {
    // The first showing of the empty list opens the record window; the Add button the others.
    fillAndSave("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    for (const char* name : {"Bea", "Cleo", "Dana"}) {
        fillAndSave(QString::fromLatin1(name));
        click(tool(list, 0));
        backToMain();
    }
    EXPECT_EQ(shown(list), 4);
    EXPECT_EQ(rows("ATHINFO", "Addr = '1 Pool Lane'"), 4);
    script().clear();
    click(tool(list, 0)); // no record window opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(script().messages(), QStringList{"KVR-E allows a maximum of 4 Athletes."});
    EXPECT_EQ(rows("ATHLETE"), 4);
}

TEST_F(AthleteWindowsTest, AnEmptyListOpensTheAddWindowAndRefusesTheOtherCommands) {
    inModal("frmAthMt", [](QWidget* w) { click(button(w, "cmdSave(1)")); });
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    kvrtest::cancelModalWaits();
    for (const char* command : {"SSCTool(1)", "SSCTool(2)", "mnuRecruit"}) {
        script().clear();
        if (QString::fromLatin1(command).startsWith("SSC")) click(button(list, command));
        else menuItem(list, command);
        EXPECT_EQ(script().messages(), QStringList{"No Athletes have been added yet."}) << command;
    }
}

// Where a caption's access key is taken by the shared keys or by another caption, the command has a
// key of its own: Ctrl+Shift+R recruits from the list (Alt+C closes it), Ctrl+P chooses the picture
// in the record (Alt+P is the Primary Contact tab's).
TEST_F(AthleteWindowsTest, RecruitAndPictureHaveKeysBesideTheirCollidingAccessKeys) {
    addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    bool recruiting = false;
    inModal("frmRecr", [&](QWidget*) { recruiting = true; });
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    kvrtest::cancelModalWaits();
    EXPECT_TRUE(recruiting);
    ASSERT_EQ(openWindow<frmAthlete>(), list); // the list stays open

    script().clear();
    inModal("frmAthMt", [&](QWidget* w) {
        script().answerText(path("ann.jpg"));
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(script().messages(), QStringList{"Background picture must be a .bmp file."});
        click(button(w, "cmdSave(1)"));
    });
    click(button(list, "SSCTool(1)"));
    kvrtest::cancelModalWaits();
}

// A time box left empty (a time it could not read, "7:3", empties it without a word) refuses the save
// with the box's name, and the keyboard goes to that box: what is typed next fills it and the save
// goes through.
TEST_F(AthleteWindowsTest, AnEmptyTimeBoxIsNamedAndTakesTheKeyboard) {
    inModal("frmAthMt", [this](QWidget* w) {
        typeOver(w, "txtFirst", "Ann");
        click(button(w, "SSOSex(1)"));
        typeOver(w, "TextTime(5)", QStringLiteral("7:3"));
        auto* box = find<QLineEdit>(w, QStringLiteral("TextTime(5)"));
        click(button(w, "cmdSave(0)"));
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(script().messages(), QStringList{"Invalid Time format\r\nDryland Workout - Ending Time"});
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(focused(), box);
        type(QStringLiteral("18:00"));
        click(button(w, "cmdSave(0)"));
        EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
    });
    frmAthlete* list = openList(); // the first showing of the empty list opens the record window
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows("ATHLETE", "First = 'Ann'"), 1);
    EXPECT_TRUE(userDb().scalar("SELECT EndDry FROM ATHLETE").toString().contains("18:00"));
}

TEST_F(AthleteWindowsTest, EditChangesTheRecordAndRefusesWithTheWindowOpen) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::LastName);
    // A refused field keeps the window open with its message; then a good save closes it.
    bool closed = false;
    inModal("frmAthMt", [&](QWidget* w) {
        typeOver(w, "txtFirst", "Annie");
        typeOver(w, "TextTime(0)", "21:00");
        click(button(w, "cmdSave(0)"));
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(script().messages().last(), "Visible Range Start Time must be less than Ending Time");
        typeOver(w, "TextTime(0)", "7:00");
        typeOver(w, "txtState(0)", "CA");
        click(button(w, "cmdSave(0)"));
        closed = QApplication::activeModalWidget() != w;
    });
    click(tool(list, 1));
    EXPECT_TRUE(closed);
    EXPECT_EQ(userDb().scalar("SELECT First FROM ATHLETE WHERE Athlete = ?", {ann}).toString(), "Annie");
    EXPECT_EQ(userDb().scalar("SELECT State FROM ATHINFO WHERE Athlete = ?", {ann}).toString(), "CA");
    EXPECT_EQ(grid(list)->model()->index(0, AthleteListModel::FirstName).data().toString(), "Annie");
}

// A preferred name typed with blanks around it and inside is stored trimmed, and the Login list and
// the caption show it with single blanks.
TEST_F(AthleteWindowsTest, APreferredNameTypedWithBlanksShowsTrimmed) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), rowOf(list, "Ann"), AthleteListModel::FirstName);
    inModal("frmAthMt", [](QWidget* w) {
        typeOver(w, "txtPref", " Annie  Mae ");
        click(button(w, "cmdSave(0)"));
    });
    click(tool(list, 1));
    EXPECT_EQ(userDb().scalar("SELECT Pref FROM ATHLETE WHERE Athlete = ?", {ann}).toString(), "Annie  Mae");
    closeFrame(list);
    chooseSwimmer(bea);

    QStringList names;
    inModal("frmLogin", [&](QWidget* login) {
        for (int i = 0; i < 2; ++i)
            names << find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(i))->text();
        const int at = names.indexOf("Annie Mae Reed");
        ASSERT_GE(at, 0) << names.join("|").toStdString();
        click(find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(at)));
        EXPECT_EQ(caption(), "KVR-E for Annie Mae Reed");
        click(button(login, "cmdSave(0)"));
    });
    menu("mnuFile", Menu::File::Login);
    EXPECT_TRUE(names.contains("Annie Mae Reed")) << names.join("|").toStdString();
    EXPECT_EQ(workspace().currentSwimmer(), ann);
    EXPECT_EQ(caption(), "KVR-E for Annie Mae Reed");
}

// File > Login follows the number of swimmers: grey with one, usable once a second is added in the
// Athletes window, without opening the database again.
TEST_F(AthleteWindowsTest, LoginBecomesUsableWhenASecondSwimmerIsAdded) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), rowOf(list, "Ann"), AthleteListModel::Active);
    ASSERT_EQ(workspace().currentSwimmer(), ann);
    closeFrame(list);
    QAction* login = main().menuItem(QStringLiteral("mnuFile"), Menu::File::Login);
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isEnabled());

    list = openList();
    ASSERT_NE(list, nullptr);
    fillAndSave("Bea");
    click(tool(list, 0));
    backToMain();
    EXPECT_EQ(shown(list), 2);
    closeFrame(list);
    EXPECT_EQ(workspace().currentSwimmer(), ann);
    EXPECT_TRUE(login->isEnabled());
}

TEST_F(AthleteWindowsTest, TheActiveColumnChoosesTheCurrentSwimmer) {
    addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea", "F", QVariant(), "K");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(workspace().currentSwimmer(), 0);
    const int beaRow = rowOf(list, "Bea");
    clickCell(grid(list), beaRow, AthleteListModel::LastName); // the selection moves, the swimmer stays
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    QList<qint32> chosen;
    QObject::connect(&workspace(), &Workspace::swimmerChanged, list, [&](qint32 a) { chosen << a; });
    clickCell(grid(list), beaRow, AthleteListModel::Active);
    EXPECT_EQ(workspace().currentSwimmer(), bea);
    EXPECT_EQ(caption(), "KVR-E for Bea K Reed");
    EXPECT_EQ(chosen, QList<qint32>{bea});
    QAbstractItemModel* model = grid(list)->model();
    EXPECT_EQ(model->index(beaRow, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model->index(1 - beaRow, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(AthleteWindowsTest, DeleteAsksAndLeavesAnExistingCurrentSwimmer) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), rowOf(list, "Ann"), AthleteListModel::Active);
    ASSERT_EQ(workspace().currentSwimmer(), ann);

    script().answer(MsgResult::No);
    click(tool(list, 2));
    EXPECT_EQ(script().last().title, "Remove Athlete");
    EXPECT_EQ(script().last().text, "Warning: This action will remove the selected athlete and ALL of their results and "
                                    "splits.\r\n\r\nDo you still want to remove: Reed, Ann ?");
    EXPECT_EQ(rows("ATHLETE"), 2);

    script().answer(MsgResult::Yes);
    click(tool(list, 2));
    EXPECT_EQ(rows("ATHLETE"), 1);
    EXPECT_EQ(workspace().currentSwimmer(), bea);
    EXPECT_EQ(caption(), "KVR-E for Bea Reed");

    // The last one deleted, the list leads to the add window (left with Esc here).
    bool offered = false;
    inModal("frmAthMt", [&](QWidget*) { offered = true; });
    script().answer(MsgResult::Yes);
    click(tool(list, 2));
    EXPECT_TRUE(offered);
    EXPECT_EQ(shown(list), 0);
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    // The main window no longer names the deleted swimmer.
    EXPECT_FALSE(caption().contains("Reed")) << caption().toStdString();
}

// Ann twice (as Ann and as Anne, who has a result) and Bob, in the list: the merges.
class AthleteMergeTest : public AthleteWindowsTest {
protected:
    void SetUp() override {
        AthleteWindowsTest::SetUp();
        ann = addSwimmer("Ann");
        dup = addSwimmer("Anne");
        addSwimmer("Bob", "M");
        const qint32 meet = addMeet("Spring");
        const qint32 event = addRow("MTEVENT", {{"Meet", meet}, {"MtEv", 1}, {"Distance", 50}, {"Stroke", 1},
                                                {"I_R", "I"}, {"Course", "Y"}, {"Sex", "F"}},
                                    "MtEvent");
        addRow("RESULT", {{"Athlete", dup}, {"Meet", meet}, {"MtEvent", event}, {"Distance", 50}, {"Stroke", 1},
                          {"Course", "Y"}, {"I_R", "I"}, {"F_P", "F"}, {"Score", 3000}});
        list = openList();
    }
    qint32 ann = 0, dup = 0;
    frmAthlete* list = nullptr;
};

TEST_F(AthleteMergeTest, DragAndDropMergesAfterTheQuestion) {
    ASSERT_NE(list, nullptr);
    QTableView* view = grid(list);

    // Onto itself: nothing. Onto the other sex: the message only.
    dropRow(view, rowOf(list, "Anne"), rowOf(list, "Anne"));
    settle();
    EXPECT_TRUE(script().calls().isEmpty());
    dropRow(view, rowOf(list, "Anne"), rowOf(list, "Bob"));
    settle();
    EXPECT_EQ(script().messages(), QStringList{"Can't merge with swimmer of a different sex."});
    // Below the last row: nothing.
    dropRow(view, rowOf(list, "Anne"), -1);
    settle();
    EXPECT_EQ(script().calls().size(), 1);

    // Declined: nothing changes.
    script().clear();
    script().answer(MsgResult::No);
    dropRow(view, rowOf(list, "Anne"), rowOf(list, "Ann"));
    settle();
    EXPECT_EQ(script().last().text,
              "Operation is not reversible!  Backup is recommended first.\r\rMerge all Athlete info, results and "
              "entries for : \rAnne  Reed  \rinto : \rAnn  Reed  ?");
    EXPECT_EQ(rows("ATHLETE"), 3);

    script().answer(MsgResult::Yes);
    dropRow(view, rowOf(list, "Anne"), rowOf(list, "Ann"));
    settle();
    EXPECT_EQ(shown(list), 2);
    EXPECT_EQ(rows("RESULT", "Athlete = ?", {ann}), 1);
    EXPECT_EQ(workspace().currentSwimmer(), ann);
    EXPECT_EQ(listed(list)->rows().value(view->currentIndex().row()).key, ann);
}

// The merge by the keyboard alone: the arrows select the swimmer, Ctrl+M (shown in the menu as
// "Merge...") opens the chooser of the others with the keyboard in its list, the arrows choose the
// target and Enter takes it; the drop's refusal and question follow, Esc leaves.
TEST_F(AthleteMergeTest, MergeByKeysChoosesTheTargetAndAsksAsTheDrop) {
    ASSERT_NE(list, nullptr);
    auto* merge = list->findChild<QAction*>("mnuMerge");
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->text(), "Merge...");
    EXPECT_EQ(merge->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    ASSERT_EQ(focused(), grid(list));

    // Anne (the second row) merged onto the swimmer whose row text starts with target; the chooser's
    // list and where its keyboard started.
    const auto mergeAnne = [&](const QString& target, int finish, QString* start = nullptr) {
        QStringList shown;
        // Up to the first row, then down one, off the "Active" column (no swimmer becomes current).
        for (int i = 0; i < 3; ++i) key(Qt::Key_Up);
        key(Qt::Key_Down);
        kvrtest::expectModal([&](QWidget* chooser) {
            auto* targets = chooser->findChild<QListWidget*>();
            if (!targets) return;
            for (int i = 0; i < targets->count(); ++i) shown << targets->item(i)->text();
            if (start) *start = focused() ? focused()->objectName() : QString();
            key(Qt::Key_Home);
            for (int i = 0; i < targets->count() && !targets->currentItem()->text().startsWith(target); ++i)
                key(Qt::Key_Down);
            key(finish);
        });
        key(Qt::Key_M, Qt::ControlModifier);
        cancelModalWaits();
        return shown;
    };
    // answer: none where the question is left to its default button, as Enter answers it.
    struct Case {
        QString target;
        int finish;
        std::optional<MsgResult> answer;
        QStringList messages;
    };
    const QString question = "Operation is not reversible!  Backup is recommended first.\r\rMerge all Athlete info, "
                             "results and entries for : \rAnne  Reed  \rinto : \rAnn  Reed  ?";
    const QList<Case> refused = {
        {"Bob", Qt::Key_Return, MsgResult::OK, {"Can't merge with swimmer of a different sex."}},
        {"Ann ", Qt::Key_Return, MsgResult::No, {question}},
        {"Ann ", Qt::Key_Return, std::nullopt, {question}},
        {"Ann ", Qt::Key_Escape, MsgResult::OK, {}},
    };
    for (const Case& c : refused) {
        script().clear();
        if (c.answer) script().answer(*c.answer);
        QString start;
        // The others only: the swimmer itself is no target.
        EXPECT_EQ(mergeAnne(c.target, c.finish, &start), (QStringList{"Ann  Reed  ", "Bob  Reed  "}));
        EXPECT_EQ(start, "lstTarget");
        EXPECT_EQ(script().messages(), c.messages) << c.target.toStdString();
        EXPECT_EQ(rows("ATHLETE"), 3);
        // The keyboard stays on Anne, the row the grid shows selected.
        const QModelIndex at = grid(list)->currentIndex();
        EXPECT_EQ(listed(list)->rows().value(at.row()).key, dup) << c.target.toStdString();
        EXPECT_TRUE(grid(list)->selectionModel()->isRowSelected(at.row())) << c.target.toStdString();
    }

    script().clear();
    script().answer(MsgResult::Yes);
    mergeAnne("Ann ", Qt::Key_Return);
    EXPECT_EQ(script().messages(), QStringList{question});
    EXPECT_EQ(rows("ATHLETE"), 2);
    EXPECT_EQ(rows("ATHLETE", "Athlete = ?", {dup}), 0);
    EXPECT_EQ(rows("RESULT", "Athlete = ?", {ann}), 1);
    EXPECT_EQ(workspace().currentSwimmer(), ann);
    EXPECT_EQ(shown(list), 2);
}

TEST_F(AthleteWindowsTest, RecruitingReportPrintsTheSwimmersData) {
    // The birth date prints as the other reports' dates: numeric, in the user's order (here month first).
    struct MonthFirst {
        MonthFirst() { kvrtest::useDateOrder(0); }
        ~MonthFirst() { kvrtest::useDateOrder(-1); }
    } monthFirst;
    const qint32 ann = addSwimmer("Ann", "F", QDate(2008, 6, 1));
    addRow("ATHINFO", {{"Athlete", ann}, {"City", "Riverton"}});
    const QString pdf = path("recruit.pdf");
    printTo(pdf);
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    inModal("frmRecr", [&](QWidget* recr) {
        EXPECT_EQ(recr->windowTitle(), "Recruiting");
        EXPECT_EQ(find<QLabel>(recr, "lblAthlete")->text(), "Reed, Ann ");
        typeOver(recr, "txtBio(0)", "Central High");
        typeOver(recr, "txtBio(6)", "3.8");
        typeOver(recr, "txtBio(22)", "Dolphins Aquatics");
        typeOver(recr, "txtBio(27)", "5");
        typeOver(recr, "txtBio(75)", "7");
        click(button(recr, "cmdSave(2)"));
        ASSERT_EQ(jobs.size(), 1) << script().messages().join("|").toStdString();
        EXPECT_EQ(jobs[0].ReportTitle, "Athlete Recruiting Report");
        EXPECT_TRUE(QFile::exists(pdf));
        // The print does not write the profile.
        EXPECT_EQ(userDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "");
        EXPECT_EQ(reportsDb().scalar("SELECT Height FROM ATHRECR").toInt(), 67);

        const QString text = kvrtest::pdfText(pdf);
        for (const char* expected : {"Athlete Recruiting", "Reed", "Central High", "3.8", "Dolphins Aquatics", "67 in",
                                     "Riverton", "06/01/2008"}) {
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
        }
        // The day it was printed in the long form, as the log book and the calendar show dates in words.
        static const QRegularExpression printed(QStringLiteral("Printed [A-Z][a-z]+day, \\d\\d [A-Z][a-z]+ \\d{4}\\b"));
        EXPECT_TRUE(text.isEmpty() || text.contains(printed)) << text.toStdString();

        // OK saves.
        click(button(recr, "cmdSave(0)"));
    });
    menuItem(list, "mnuRecruit");
    EXPECT_EQ(userDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "Central High");
}

// Enter in a field of the Recruiting window presses OK: the profile is saved and the window closes.
TEST_F(AthleteWindowsTest, EnterInARecruitingFieldSavesAndCloses) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    bool closed = false;
    inModal("frmRecr", [&](QWidget* recr) {
        typeOver(recr, "txtBio(0)", "Central High");
        key(Qt::Key_Return);
        settle();
        closed = !recr->isVisible();
    });
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    kvrtest::cancelModalWaits();
    EXPECT_TRUE(closed);
    EXPECT_EQ(userDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "Central High");
}

TEST_F(AthleteWindowsTest, RecruitingPictureChoice) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    inModal("frmRecr", [&](QWidget* recr) {
        const QString tooLong = "/" + QString(56, 'a') + ".bmp"; // 61 characters
        script().answerText(tooLong);
        click(button(recr, "SSComPicture"));
        EXPECT_EQ(script().messages().last(),
                  "The file name and path exceeds 60 characters.\rPlease pick another picture or move your picture to a "
                  "directory with a shorter path.");
        script().answerText(path("x.jpg"));
        click(button(recr, "SSComPicture"));
        EXPECT_EQ(script().messages().last(), "No BMP file selected");
        // OK keeps no picture of the refused choices.
        click(button(recr, "cmdSave(0)"));
    });
    menuItem(list, "mnuRecruit");
    EXPECT_EQ(userDb().scalar("SELECT Picture FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), QString());
}

// A picture whose file name has small letters: stored as chosen, shown again on reopening, printed, and
// shown large over the window by a click on it.
TEST_F(AthleteWindowsTest, RecruitingPictureKeepsItsFileName) {
    const qint32 ann = addSwimmer("Ann");
    const QString picture = path("pics/ann.bmp");
    ASSERT_TRUE(QDir().mkpath(path("pics")));
    QImage image(400, 600, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "BMP"));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    script().clear();
    inModal("frmRecr", [&](QWidget* recr) {
        script().answerText(picture);
        click(button(recr, "SSComPicture"));
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        click(button(recr, "cmdSave(0)"));
    });
    menuItem(list, "mnuRecruit");
    EXPECT_EQ(userDb().scalar("SELECT Picture FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), picture);

    const QString pdf = path("recruit.pdf");
    printTo(pdf);
    script().clear();
    inModal("frmRecr", [&](QWidget* recr) {
        settle();
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        auto* pict = find<QLabel>(recr, "SwimPict");
        EXPECT_FALSE(pict->pixmap().isNull());
        // The report names the stored picture.
        click(button(recr, "cmdSave(2)"));
        ASSERT_EQ(jobs.size(), 1) << script().messages().join("|").toStdString();
        EXPECT_EQ(reportsDb().scalar("SELECT Picture FROM ATHRECR").toString(), picture);

        // Enlarged, the picture fills the box across or down, and the box hides what lies under it: each
        // of its points shows the picture or the window's background.
        const QSize small = pict->size();
        click(pict);
        ASSERT_GT(pict->height(), small.height());
        const QSize room = pict->contentsRect().size();
        const QSize shown = pict->pixmap().size();
        EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height())
            << shown.width() << "x" << shown.height() << " in " << room.width() << "x" << room.height();
        const QImage shot = recr->grab().toImage();
        if (const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS"); !folder.isEmpty()) {
            EXPECT_TRUE(shot.save(folder + "/frmRecr-enlarged.png"));
        }
        const QRect box(pict->mapTo(recr, pict->contentsRect().topLeft()), room);
        const QColor background = recr->palette().color(QPalette::Window);
        EXPECT_EQ(QColor(shot.pixel(box.center() * shot.devicePixelRatio())), QColor(Qt::darkCyan));
        for (int x = box.left() + 2; x < box.right() - 2; x += 7)
            for (int y = box.top() + 2; y < box.bottom() - 2; y += 7) {
                const QColor seen(shot.pixel(QPoint(x, y) * shot.devicePixelRatio()));
                if (seen != QColor(Qt::darkCyan) && seen != background) {
                    ADD_FAILURE() << "the window shows through at " << x << "," << y;
                    x = box.right();
                    break;
                }
            }
        click(pict);
        EXPECT_EQ(pict->size(), small);
    });
    menuItem(list, "mnuRecruit");
}

TEST_F(AthleteWindowsTest, RecruitingForAMissingSwimmerSavesNothing) {
    const qint32 ann = addSwimmer("Ann");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    // The swimmer went from the file while the list still shows it.
    userDb().execute("DELETE FROM ATHLETE WHERE Athlete = ?", {ann});
    inModal("frmRecr", [](QWidget* recr) {
        EXPECT_EQ(script().messages(), QStringList{"Athlete not found"});
        EXPECT_FALSE(find<QPushButton>(recr, "cmdSave(0)")->isEnabled());
    });
    menuItem(list, "mnuRecruit");
    EXPECT_EQ(rows("ATHRECR"), 0);
}

TEST_F(AthleteWindowsTest, TeamRecordSavedAndRefused) {
    chooseSwimmer(addSwimmer("Ann"));
    bool closed = false;
    inModal("frmTeamMaint", [&](QWidget* team) {
        EXPECT_EQ(team->windowTitle(), "Team Maintenance");
        typeOver(team, "txtCode", " nsc");
        key(Qt::Key_Tab);
        EXPECT_EQ(find<QLineEdit>(team, "txtCode")->text(), " NSC");
        typeOver(team, "txtName", " Northside ");
        click(button(team, "SSComSave(0)"));
        closed = QApplication::activeModalWidget() != team;
    });
    menu("mnuTeam");
    EXPECT_TRUE(closed);
    EXPECT_EQ(rows("TEAM"), 1);
    EXPECT_EQ(userDb().scalar("SELECT TCode FROM TEAM").toString(), "NSC");

    // The box limits typing; a longer code reaching the table is refused and nothing is written.
    inModal("frmTeamMaint", [&](QWidget* team) {
        EXPECT_EQ(find<QLineEdit>(team, "txtName")->text(), "Northside");
        find<QLineEdit>(team, "txtCode")->setMaxLength(10);
        typeOver(team, "txtCode", "TOOLNG");
        typeOver(team, "txtName", "Changed");
        script().clear();
        click(button(team, "SSComSave(0)"));
        EXPECT_FALSE(script().calls().isEmpty());
        EXPECT_EQ(userDb().scalar("SELECT TName FROM TEAM").toString(), "Northside");
    });
    menu("mnuTeam");
    EXPECT_EQ(userDb().scalar("SELECT TName FROM TEAM").toString(), "Northside");
}

// Team Maintenance opens with each box as wide as its field: a name, address and e-mail of their
// fields' length show whole, not scrolled to their end.
TEST_F(AthleteWindowsTest, TeamBoxesShowTheirWholeValues) {
    chooseSwimmer(addSwimmer("Ann"));
    const QList<std::pair<const char*, QString>> values = {{"txtName", "Greater Eastside Aquatics Club"},
                                                           {"txtMailTo", "Attn: Registrar, Eastside Aquatics"},
                                                           {"txtAddr", "12345 Northeast Lakeshore Blvd"},
                                                           {"txtEmail", "registrar@eastsideaquatics.org"}};
    inModal("frmTeamMaint", [&](QWidget* team) {
        for (const auto& [name, value] : values) typeOver(team, QString::fromLatin1(name), value);
        click(button(team, "SSComSave(0)"));
    });
    menu("mnuTeam");
    ASSERT_EQ(userDb().scalar("SELECT TName FROM TEAM").toString(), values.front().second);
    inModal("frmTeamMaint", [&](QWidget* team) {
        for (const auto& [name, value] : values) {
            auto* box = find<QLineEdit>(team, QString::fromLatin1(name));
            EXPECT_EQ(box->text(), value);
            EXPECT_GE(kvrtest::boxchecks::textRoom(box), box->fontMetrics().horizontalAdvance(value)) << name;
        }
        EXPECT_EQ(kvrtest::narrowBoxes(team).join("; ").toStdString(), "");
    });
    menu("mnuTeam");
}

// The duplicate-name dialog of the record window: Esc answers "Continue Editing" (nothing saved, the
// record window stays); "Save as is" saves the duplicate.
TEST_F(AthleteWindowsTest, MergeDialogAnswers) {
    addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), rowOf(list, "Bea"), AthleteListModel::FirstName);
    QString title;
    bool stayed = false;
    inModal("frmAthMt", [&](QWidget* record) {
        typeOver(record, "txtFirst", "Ann");
        inModal("frmMerge", [&](QWidget* dialog) {
            title = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        click(button(record, "cmdSave(0)"));
        stayed = QApplication::activeModalWidget() == record;
        EXPECT_EQ(userDb().scalar("SELECT First FROM ATHLETE WHERE Athlete = ?", {bea}).toString(), "Bea");
        inModal("frmMerge", [](QWidget* dialog) { click(button(dialog, "cmdMerge(1)")); });
        click(button(record, "cmdSave(0)"));
    });
    click(tool(list, 1));
    EXPECT_EQ(title, "Duplicate Athlete Name Options");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(userDb().scalar("SELECT First FROM ATHLETE WHERE Athlete = ?", {bea}).toString(), "Ann");
    EXPECT_EQ(rows("ATHLETE"), 2);
}

TEST_F(AthleteWindowsTest, DragDataCarriesTheSwimmerAndADropAsksForTheMerge) {
    addSwimmer("Ann");
    addSwimmer("Anne");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = grid(list)->model();
    const int anne = rowOf(list, "Anne");
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(anne, 1)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(draggedRowKey(data.get(), AthleteListModel::kMimeType), listed(list)->rows()[anne].key);
    EXPECT_TRUE(model->flags(model->index(anne, 1)) & Qt::ItemIsDragEnabled);
    // Dropped on Ann's row: the merge question comes once the drag has ended; No keeps both.
    script().answer(MsgResult::No);
    dropRow(grid(list), anne, rowOf(list, "Ann"));
    EXPECT_TRUE(script().calls().isEmpty());
    settle();
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_TRUE(script().last().text.contains("into : \rAnn  Reed  ?"));
    EXPECT_EQ(rows("ATHLETE"), 2);
}

TEST_F(AthleteWindowsTest, TheListOpensWideEnoughAndShowsDatesInFull) {
    addSwimmer("Ann", "F", QDate(2010, 9, 30));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    QTableView* view = grid(list);
    EXPECT_GE(list->sizeHint().width(), view->horizontalHeader()->length() + 2 * view->frameWidth());
    const QString birth = view->model()->index(0, AthleteListModel::Birth).data().toString();
    EXPECT_EQ(birth, "30-Sep-10");
    EXPECT_LE(view->fontMetrics().horizontalAdvance(birth) + 6, view->columnWidth(AthleteListModel::Birth));
}

TEST_F(AthleteWindowsTest, ExitClosesTheListsSubWindow) {
    addSwimmer("Ann"); // a list with swimmers opens no add window
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(childWindows().size(), 1);
    click(tool(list, 6));
    EXPECT_TRUE(childWindows().isEmpty());
    EXPECT_EQ(openWindow<frmAthlete>(), nullptr);
}

TEST_F(AthleteWindowsTest, SiblingsAreListedByFirstNameAndAddressInTwoColumns) {
    const qint32 ann = addSwimmer("Ann");
    addRow("ATHINFO", {{"Athlete", ann}, {"Addr", "1 Pool Lane"}, {"City", "Riverton"}});
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    inModal("frmAthMt", [](QWidget* record) {
        auto* combo = find<QComboBox>(record, "CSCboSibling");
        ASSERT_TRUE(combo->isVisible());
        QAbstractItemModel* siblings = combo->model();
        ASSERT_EQ(siblings->rowCount(), 1);
        ASSERT_EQ(siblings->columnCount(), 2);
        EXPECT_EQ(siblings->index(0, 0).data().toString(), "Ann");
        EXPECT_EQ(siblings->index(0, 1).data().toString(), "1 Pool Lane");
        EXPECT_FALSE(combo->currentText().contains(';'));
        click(button(record, "cmdSibling"));
        EXPECT_EQ(find<QLineEdit>(record, "txtAddress(0)")->text(), "1 Pool Lane");
        EXPECT_EQ(find<QLineEdit>(record, "txtCity(0)")->text(), "Riverton");
    });
    click(tool(list, 0));
}

TEST_F(AthleteWindowsTest, BirthDatesAreTypedAndOneToComeIsRefused) {
    // Date boxes read the system's order; these dates are typed month first.
    struct MonthFirst {
        MonthFirst() { kvrtest::useDateOrder(0); }
        ~MonthFirst() { kvrtest::useDateOrder(-1); }
    } monthFirst;
    struct Case {
        QString typed;
        QString message; // empty: saved
    };
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const Case cases[] = {
        {tomorrow.toString("M/d/yyyy"), "The birth date cannot be later than today."},
        {"2/30/2010", "The birth date is not a date.  Type the date as mm/dd/yyyy or pick it from the calendar."},
        {"12/31/1899", "The birth date is out of range.  The date must be from Jan 01, 1900 to Jan 01, 2050."},
        {"3/5/2010", ""},
    };
    // The empty list's first showing opens the record window.
    inModal("frmAthMt", [&](QWidget* record) {
        typeOver(record, "txtFirst", "Ann");
        click(button(record, "SSOSex(1)"));
        auto* birth = find<DateBox>(record, "SSDBirth");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            script().clear();
            // Typed, the focus still in the box; Enter saves.
            QLineEdit* edit = birth->lineEdit();
            click(edit);
            key(Qt::Key_A, Qt::ControlModifier);
            type(c.typed);
            key(Qt::Key_Return);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(script().messages(), QStringList{c.message});
                EXPECT_EQ(rows("ATHLETE"), 0);
            } else {
                EXPECT_TRUE(script().messages().isEmpty());
                EXPECT_EQ(userDb().scalar("SELECT Birth FROM ATHLETE").toDate(), QDate(2010, 3, 5));
            }
        }
    });
    openList();
}

// Day first, a birth date typed as digits only is read in that order and shown as the box shows dates;
// digits that make no date are refused in the words of the box's own hint.
TEST_F(AthleteWindowsTest, ABirthDateTypedAsDigitsFollowsTheUsersOrder) {
    struct DayFirst {
        DayFirst() { kvrtest::useDateOrder(1); }
        ~DayFirst() { kvrtest::useDateOrder(-1); }
    } dayFirst;
    inModal("frmAthMt", [&](QWidget* record) {
        typeOver(record, "txtFirst", "Ann");
        click(button(record, "SSOSex(1)"));
        auto* birth = find<DateBox>(record, "SSDBirth");
        QLineEdit* edit = birth->lineEdit();
        EXPECT_EQ(edit->placeholderText(), "dd/mm/yyyy");
        click(edit);
        type("14032014");
        key(Qt::Key_Tab);
        EXPECT_EQ(edit->text(), "Mar 14, 2014");
        EXPECT_EQ(find<QLabel>(record, "lblAge")->text(),
                  QString::number(basUtil::AgeOnDate(QDate(2014, 3, 14), QDate::currentDate())));

        click(edit);
        key(Qt::Key_A, Qt::ControlModifier);
        type("1403201");
        key(Qt::Key_Tab);
        EXPECT_EQ(find<QLabel>(record, "lblAge")->text(), "");
        script().clear();
        click(button(record, "cmdSave(0)"));
        EXPECT_EQ(script().messages(),
                  QStringList{"The birth date is not a date.  Type the date as dd/mm/yyyy or pick it from the calendar."});
        EXPECT_EQ(rows("ATHLETE"), 0);

        click(edit);
        key(Qt::Key_A, Qt::ControlModifier);
        type("140314");
        click(button(record, "cmdSave(0)"));
    });
    openList();
    EXPECT_EQ(userDb().scalar("SELECT Birth FROM ATHLETE").toDate(), QDate(2014, 3, 14));
}

TEST_F(AthleteWindowsTest, ThePreviewOfTheRecruitingReportComesUpOverTheProfile) {
    addSwimmer("Ann");
    ui::ReportOutput preview; // the preview window
    runReportsWith(
        [&](const basReport::ReportJob& job) { return ui::ReportRunner::run(session(), job, preview); });
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    report::ReportPreview* shownPreview = nullptr;
    inModal("frmRecr", [&](QWidget* recr) {
        click(button(recr, "cmdSave(2)"));
        shownPreview = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
        if (shownPreview) {
            EXPECT_EQ(shownPreview->parentWidget(), recr);
            EXPECT_TRUE(shownPreview->isVisible());
            // It opens at the zoom that shows the page's whole width in its room: on the small screen
            // nothing of the page is cut at the right and it does not scroll sideways.
            settle();
            auto* page = shownPreview->findChild<QScrollArea*>(QStringLiteral("scrPage"));
            EXPECT_LE(page->widget()->width(), page->viewport()->width());
            EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
            // 816 pixels wide at actual size: shown at more than half of that.
            EXPECT_GT(shownPreview->findChild<QLabel*>(QStringLiteral("lblPageView"))->pixmap().width(), 816 / 2);
            shownPreview->close();
            settle();
        }
    });
    menuItem(list, "mnuRecruit");
    EXPECT_NE(shownPreview, nullptr) << "the preview is not the active modal window";
}

TEST_F(AthleteWindowsTest, TheRecruitingReportLeavesEmptyValuesOut) {
    const qint32 ann = addSwimmer("Ann", "F", QDate(2008, 6, 1));
    addRow("ATHINFO", {{"Athlete", ann}, {"City", "Riverton"}, {"DayP1", "555-0101-2222"}, {"EveP1", "555-0199-3333"},
                       {"EMail", "ann.reed.swimmer@example-mail.com"}});
    const QString pdf = path("recruit-empty.pdf");
    printTo(pdf);
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    inModal("frmRecr", [](QWidget* recr) {
        typeOver(recr, "txtBio(0)", "Central High");
        click(button(recr, "cmdSave(2)"));
    });
    menuItem(list, "mnuRecruit");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString keep = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (!keep.isEmpty() && !pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {"-png", "-r", "70", "-f", "1", "-l", "1", pdf, keep + "/KVRAthRecruiting"});
    const QString text = kvrtest::pdfText(pdf);
    for (const char* present : {"Central High", "Day phone: 555-0101-2222", "Evening phone: 555-0199-3333",
                                "E-mail: ann.reed.swimmer@example-mail.com"})
        EXPECT_TRUE(text.contains(QLatin1String(present))) << present << "\n" << text.toStdString();
    for (const char* absent : {"0 in", "0 lb", "False", "0 of 0", " , ", "\n, "})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent << "\n" << text.toStdString();
    static const QRegularExpression lonePunctuation(QStringLiteral("(^|\\n)\\s*,\\s*(\\n|$)"));
    EXPECT_FALSE(text.contains(lonePunctuation)) << text.toStdString();
}

// Pictures of the athlete windows for a look at their layout (written when KVR_SCREENSHOTS names a folder).
TEST_F(AthleteWindowsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    addSwimmer("Ann", "F", QDate(2010, 3, 4), "J");
    addSwimmer("Bea", "F", QDate(2012, 7, 9));
    addSwimmer("Carl", "M");
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    clickCell(grid(list), 0, AthleteListModel::Active);
    EXPECT_TRUE(list->grab().save(folder + "/frmAthlete.png"));
    const auto picture = [&folder](const char* file) {
        return [&folder, file](QWidget* w) { EXPECT_TRUE(w->grab().save(folder + "/" + file)); };
    };
    inModal("frmAthMt", picture("frmAthMt.png"));
    click(tool(list, 1));
    inModal("frmRecr", picture("frmRecr.png"));
    menuItem(list, "mnuRecruit");
    inModal("frmTeamMaint", picture("frmTeamMaint.png"));
    menu("mnuTeam");
}

} // namespace

namespace {

// The list follows the workspace: swimmers added elsewhere show once the workspace says so, another
// database replaces the list, and with no database the list closes. What the list itself adds or
// deletes (the Add button, the Delete key) it tells the workspace.
TEST_F(AthleteListTest, TheListFollowsTheDatabaseAndTellsOfItsChanges) {
    const QString family = openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    int changes = 0;
    QObject::connect(&workspace(), &Workspace::swimmersChanged, list, [&] { ++changes; });

    onNextModal(
        [](QWidget* record) {
            QApplication::setActiveWindow(record); // the dialog takes the keyboard, as under a window manager
            click(find<QLineEdit>(record, QStringLiteral("txtFirst")));
            type(QStringLiteral("Bea"));
            click(find<QRadioButton>(record, QStringLiteral("SSOSex(1)")));
            click(find<QPushButton>(record, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmAthMt"));
    click(find<QToolButton>(list, QStringLiteral("SSCTool(0)")));
    backToMain();
    EXPECT_EQ(shown(list), 2);
    EXPECT_GE(changes, 1);

    addSwimmer(QStringLiteral("Reed"), QStringLiteral("Cleo"));
    EXPECT_EQ(shown(list), 3);

    // Another database: its swimmers; back again: these.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    EXPECT_EQ(openWindow<frmAthlete>(), list);
    EXPECT_TRUE(shown(list) == 0);
    switchDatabase(family);
    EXPECT_EQ(shown(list), 3);

    // The Delete key in the grid deletes the selected swimmer after the question.
    changes = 0;
    clickCell(grid(list), 0, AthleteListModel::FirstName);
    script().answer(MsgResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(script().last().title, QStringLiteral("Remove Athlete"));
    EXPECT_EQ(shown(list), 2);
    EXPECT_GE(changes, 1);

    // No database: nothing to show, the list closes.
    workspace().closeDatabase();
    settle();
    EXPECT_EQ(openWindow<frmAthlete>(), nullptr);
}

// Alt+C closes the list although its menu bar shows "Re&cruit" and the main window's "&Calendar";
// Esc closes it as well.
TEST_F(AthleteListTest, AltCAndEscCloseTheList) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    for (int k : {Qt::Key_C, Qt::Key_Escape}) {
        frmAthlete* list = openList();
        ASSERT_NE(list, nullptr);
        clickCell(grid(list), 0, AthleteListModel::FirstName);
        key(k, k == Qt::Key_C ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(openWindow<frmAthlete>(), nullptr) << k;
        EXPECT_TRUE(childWindows().isEmpty()) << k;
    }
}

} // namespace

namespace {

class AthleteListOfAnEmptyDatabaseTest : public AthleteListTest {};

// A database without swimmers: the list's first showing opens the add window once; cancelled, the
// list stays empty and its other commands say there is nobody yet; the Delete key does nothing.
TEST_F(AthleteListOfAnEmptyDatabaseTest, TheFirstShowingOpensTheAddWindowOnce) {
    openNewDatabase();
    main().showSwimmerMenus(); // the menus of a database without swimmers, as the start sets them
    int opened = 0;
    std::function<void(QWidget*)> cancel = [&](QWidget* record) {
        if (++opened == 1) onNextModal(cancel, QStringLiteral("frmAthMt"));
        static_cast<QDialog*>(record)->reject();
    };
    onNextModal(cancel, QStringLiteral("frmAthMt"));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shown(list) == 0);
    for (const char* tool : {"SSCTool(1)", "SSCTool(2)"}) {
        script().clear();
        click(find<QToolButton>(list, QString::fromLatin1(tool)));
        EXPECT_EQ(script().messages(), QStringList{"No Athletes have been added yet."}) << tool;
    }
    script().clear();
    click(grid(list)->viewport()); // an empty list: the click selects nothing
    key(Qt::Key_Delete);
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_EQ(opened, 1);
}

// The athlete list while the swimmers change under it: another database opened through File >
// Open/New with a swimmer chosen in Login, keys in the list, the last swimmer deleted, and a merge
// made through the record window's Recruiting button.
class AthleteListFollowTest : public AthleteListTest {
protected:
    static const QList<athletes::AthleteRow>& rowsOf(QWidget* list) { return listed(list)->rows(); }
    // The swimmers of the rows shown selected.
    static QList<qint32> highlighted(QWidget* list) {
        QList<qint32> keys;
        for (const QModelIndex& row : grid(list)->selectionModel()->selectedRows())
            keys << rowsOf(list).value(row.row()).key;
        return keys;
    }
    // The swimmer and the column of the grid's keyboard cursor.
    static std::pair<qint32, int> cursor(QWidget* list) {
        const QModelIndex at = grid(list)->currentIndex();
        return {at.isValid() ? rowsOf(list).value(at.row()).key : 0, at.column()};
    }
    // Another database with these first names, made through the workspace and closed again; its path.
    QString otherDatabase(const QString& name, const QStringList& firsts) {
        const QString file = path(name);
        EXPECT_TRUE(workspace().createDatabase(file));
        const std::shared_ptr<db::Database> other = db::Database::open(file);
        for (const QString& first : firsts)
            other->execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, KVR2000) VALUES ('Moss', ?, 'F', 1)"),
                           {first});
        other->close();
        return file;
    }
    // File > Open/New on that file; Login, when it shows, is answered with the swimmer of that first name.
    void openThroughFileMenu(const QString& file, const QString& chosen = QString()) {
        if (!chosen.isEmpty())
            kvrtest::expectModal(
                [chosen](QWidget* login) {
                    for (QAbstractButton* option : login->findChildren<QAbstractButton*>())
                        if (option->objectName().startsWith(QLatin1String("optAthlete")) && !option->isHidden() &&
                            option->text().startsWith(chosen))
                            click(option);
                    click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
                },
                QStringLiteral("frmLogin"));
        script().answerText(file);
        menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
        settle();
        backToMain();
        settle();
        ASSERT_EQ(session().gDBPath, file);
    }
    qint32 keyOf(const QString& first) {
        return workspace()
            .database()
            .scalar(QStringLiteral("SELECT Athlete FROM ATHLETE WHERE First = ?"), {first})
            .toInt();
    }
};

// The swimmer chosen in Login after a database switch stays current while the list reads the new
// swimmers and takes the keyboard back; the list shows that swimmer highlighted, its cursor off the
// Active column.
TEST_F(AthleteListFollowTest, TheSwimmerChosenInLoginStaysCurrentAndHighlighted) {
    const QString away = otherDatabase(QStringLiteral("Away.mdb"), {"Hal", "Ivy", "Joy"});
    openNewDatabase(QStringLiteral("Home.mdb"));
    addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bea")));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    grid(list)->setFocus();
    openThroughFileMenu(away, QStringLiteral("Ivy"));
    const qint32 ivy = keyOf(QStringLiteral("Ivy"));
    EXPECT_EQ(workspace().currentSwimmer(), ivy);
    EXPECT_EQ(workspace().swimmer().name, QStringLiteral("Ivy Moss"));
    EXPECT_EQ(highlighted(list), QList<qint32>{ivy});
    EXPECT_EQ(cursor(list), std::make_pair(ivy, int(AthleteListModel::LastName)));
    // The keyboard back in the list chooses no one either.
    activate(list);
    grid(list)->setFocus();
    settle();
    EXPECT_EQ(workspace().currentSwimmer(), ivy);
}

// The list opens, and reads its rows again, with its cursor in the Last Name column: the arrows move
// the highlight and leave the current swimmer; a click on the Active column chooses one.
TEST_F(AthleteListFollowTest, TheArrowsMoveTheHighlightOnlyAndTheActiveColumnChooses) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    const qint32 bea = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bea"));
    const qint32 cal = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Cal"));
    chooseSwimmer(bea);
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cursor(list), std::make_pair(bea, int(AthleteListModel::LastName)));
    EXPECT_EQ(highlighted(list), QList<qint32>{bea});
    grid(list)->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(list), QList<qint32>{cal});
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(highlighted(list), QList<qint32>{ann});
    EXPECT_EQ(workspace().currentSwimmer(), bea);
    // Another window renames a swimmer: the list reads its rows again and stays as it was.
    workspace().database().execute(QStringLiteral("UPDATE ATHLETE SET First = 'Cass' WHERE Athlete = ?"), {cal});
    settle();
    EXPECT_EQ(rowsOf(list).value(2).first, QStringLiteral("Cass"));
    EXPECT_EQ(cursor(list).second, int(AthleteListModel::LastName));
    key(Qt::Key_Down);
    EXPECT_EQ(workspace().currentSwimmer(), bea);
    clickCell(grid(list), 2, AthleteListModel::Active);
    EXPECT_EQ(workspace().currentSwimmer(), cal);
    EXPECT_EQ(cursor(list), std::make_pair(cal, int(AthleteListModel::Active)));
}

// With the list active, a database without swimmers (Login says to add one) and the deletion of the
// last swimmer both lead to the add window.
TEST_F(AthleteListFollowTest, AnEmptyListLeadsToTheAddWindowWhileTheListIsActive) {
    const QString empty = otherDatabase(QStringLiteral("Empty.mdb"), {});
    openNewDatabase(QStringLiteral("Home.mdb"));
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(activeChild(), list);
    int added = 0;
    kvrtest::expectModal([&added](QWidget* record) { ++added, record->close(); }, QStringLiteral("frmAthMt"));
    openThroughFileMenu(empty);
    settle();
    EXPECT_TRUE(script().messages().value(0).startsWith(QStringLiteral("You must add at least one Swimmer")))
        << script().messages().join('|').toStdString();
    EXPECT_EQ(added, 1);
    ASSERT_EQ(activeChild(), list);

    chooseSwimmer(addSwimmer(QStringLiteral("Moss"), QStringLiteral("Ivy")));
    settle();
    ASSERT_EQ(rowsOf(list).size(), 1);
    kvrtest::expectModal([&added](QWidget* record) { ++added, record->close(); }, QStringLiteral("frmAthMt"));
    script().answer(MsgResult::Yes);
    grid(list)->setFocus();
    key(Qt::Key_Delete);
    settle();
    EXPECT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE")).toInt(), 0);
    EXPECT_EQ(added, 2);
}

// Edit Maya, give her Lily's first name and initial, Recruiting, Merge, Yes: Maya is merged into Lily
// and the record window shows Lily's stored record, so that its OK writes nothing of Maya over Lily.
TEST_F(AthleteListFollowTest, ARecordWindowMergedThroughRecruitingShowsTheKeptSwimmer) {
    openNewDatabase();
    const QString maya = QStringLiteral("Maya"), lily = QStringLiteral("Lily");
    const qint32 mayaKey = addRow(QStringLiteral("ATHLETE"),
                                  {{"Last", "Reed"}, {"First", maya}, {"Sex", "F"}, {"Birth", QDate(2012, 1, 1)},
                                   {"ID_NO", "M-1"}, {"Pref", "May"}},
                                  QStringLiteral("Athlete"));
    const qint32 lilyKey = addRow(QStringLiteral("ATHLETE"),
                                  {{"Last", "Reed"}, {"First", lily}, {"Initial", "A"}, {"Sex", "F"},
                                   {"Birth", QDate(2010, 2, 2)}, {"ID_NO", "L-2"}, {"Pref", "Lil"}},
                                  QStringLiteral("Athlete"));
    chooseSwimmer(mayaKey);
    frmAthlete* list = openList();
    ASSERT_NE(list, nullptr);
    int mayaRow = -1;
    for (int r = 0; r < rowsOf(list).size(); ++r)
        if (rowsOf(list)[r].key == mayaKey) mayaRow = r;
    ASSERT_GE(mayaRow, 0);
    clickCell(grid(list), mayaRow, AthleteListModel::FirstName);
    QStringList shown;
    kvrtest::expectModal(
        [&](QWidget* record) {
            typeOver(record, QStringLiteral("txtFirst"), lily);
            typeOver(record, QStringLiteral("txtInit"), QStringLiteral("A"));
            kvrtest::expectModal([](QWidget* dialog) { click(find<QAbstractButton>(dialog, "cmdMerge(0)")); },
                                 QStringLiteral("frmMerge"));
            kvrtest::expectModal([](QWidget* recruiting) { recruiting->close(); }, QStringLiteral("frmRecr"));
            script().answer(MsgResult::Yes);
            click(find<QAbstractButton>(record, QStringLiteral("cmdRecruit")));
            settle();
            for (const char* box : {"txtFirst", "txtInit", "txtPref", "txtID"})
                shown << find<QLineEdit>(record, QString::fromLatin1(box))->text();
            shown << find<DateBox>(record, QStringLiteral("SSDBirth"))->date().toString(Qt::ISODate);
            click(find<QAbstractButton>(record, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmAthMt"));
    click(tool(list, 1));
    settle();
    EXPECT_EQ(shown, (QStringList{lily, "A", "Lil", "L-2", "2010-02-02"}));
    db::Database& db = workspace().database();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE WHERE Athlete = ?"), {mayaKey}).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID_NO || '|' || Pref || '|' || Birth FROM ATHLETE WHERE Athlete = ?"),
                        {lilyKey})
                  .toString()
                  .left(19),
              QStringLiteral("L-2|Lil|2010-02-02"));
    EXPECT_EQ(workspace().currentSwimmer(), lilyKey);
    EXPECT_EQ(rowsOf(list).size(), 1);
}

} // namespace
