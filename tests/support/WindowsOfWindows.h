#pragma once

#include "../core/backup/BackupTestSupport.h"
#include "../core/handheld/HandheldTestSupport.h"
#include "../core/interchange/import/ImportTestSupport.h"
#include "support/SigningKeys.h"
#include "support/WindowTest.h"

#include "core/app/AppPaths.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/handheld/HandheldImport.h"
#include "core/interchange/import/OvvImport.h"
#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmMeets.h"
#include "ui/workouts/WorkoutLinesModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kvrtest {

// The ways a user reaches the windows the menus do not open themselves: those other windows open (row
// editors, the splits editor, relay legs, the event editor, dialogs of buttons and of windows' menus),
// and those that show once a file is chosen.
class WindowsOfWindowsTest : public WindowTest {
public:
    // Meets every window of the program at its first showing while it lives, for a walk to look at: a
    // modal window once it is on the screen (then closes it as a user who leaves it), a child window or a
    // window of its own once the step that opened it is done (look()).
    class WindowsAsTheyShow : public QObject {
    public:
        using Look = std::function<void(QWidget*)>;
        // look: each window, once; shown: each window as it shows, before it is looked at (a window that
        // shows while a command works is gone by then); leave: a modal window after look and inside, just
        // before it is closed.
        explicit WindowsAsTheyShow(Look look, Look shown = {}, Look leave = {})
            : m_look(std::move(look)), m_shown(std::move(shown)), m_leave(std::move(leave)) {
            qApp->installEventFilter(this);
        }
        ~WindowsAsTheyShow() override { qApp->removeEventFilter(this); }

        // The next modal window of that name, once looked at, is used as a user goes on from it (a click
        // on the button that opens the window behind it) before it closes.
        void inside(const QString& name, Look action) { m_inside[name] = std::move(action); }
        // The same with a click on its button of that name.
        void inside(const QString& name, const QString& button) {
            inside(name, [button](QWidget* w) { WindowsOfWindowsTest::click(child<QWidget>(w, button)); });
        }

        // The child windows and windows of their own shown since the last look, looked at now.
        void look() {
            for (const QPointer<QWidget>& w : std::exchange(m_children, {}))
                if (w) note(w);
            for (const QPointer<QWidget>& w : std::exchange(m_windows, {}))
                if (w && w->isVisible()) note(w);
        }
        QStringList seen; // the names of the windows looked at, in turn

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* w = qobject_cast<QWidget*>(watched);
            // The program's windows, and the choosers its windows open (a modal dialog of a name of its own).
            if (event->type() != QEvent::Show || !w || m_paused ||
                !(w->objectName().startsWith(QLatin1String("frm")) ||
                  (w->isWindow() && w->isModal() && w->inherits("QDialog") && !w->objectName().isEmpty())))
                return false;
            // A modal window kept for another use (the line editor as the note editor) is looked at each time.
            if (m_met.contains(w) && !(w->isWindow() && w->isModal())) return false;
            if (m_shown) m_shown(w);
            if (w->isWindow()) {
                // Looked at once it is on the screen (fitted, placed).
                if (w->isModal())
                    QTimer::singleShot(0, w, [this, p = QPointer<QWidget>(w)] {
                        WindowsOfWindowsTest::settle();
                        if (!p) return;
                        note(p);
                        if (auto action = m_inside.take(p->objectName()); action && p && p->isVisible())
                            action(p), WindowsOfWindowsTest::settle();
                        // The windows leave opens are its own to meet.
                        if (p && p->isVisible() && m_leave) {
                            m_paused = true;
                            m_leave(p);
                            m_paused = false;
                        }
                        if (p) p->close();
                    });
                else
                    m_windows << w;
            } else if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                m_children << w;
            }
            m_met << w;
            return false;
        }

    private:
        void note(QWidget* w) {
            seen << w->objectName();
            m_look(w);
        }
        Look m_look, m_shown, m_leave;
        QList<QPointer<QWidget>> m_children, m_windows;
        QMap<QString, Look> m_inside;
        QList<QPointer<QObject>> m_met; // windows met, while they live
        bool m_paused = false;
    };

protected:
    using WindowTest::WindowTest;

    // Opens, from the demo database with its son current, each window other windows open, as a user
    // does; sizes meets them.
    void openWindowsOfWindows(WindowsAsTheyShow& sizes) {
        using namespace kvr;
        auto step = [&](QWidget* window, const QString& button) {
            ASSERT_NE(window, nullptr) << button.toStdString();
            if (auto* item = window->findChild<QAction*>(button))
                item->trigger(), settle();
            else
                click(find<QWidget>(window, button));
            sizes.look();
        };
        auto closeAll = [&] {
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
        };

        menu(QStringLiteral("mnuMeets"));
        auto* meets = openWindow<frmMeets>();
        ASSERT_NE(meets, nullptr);
        sizes.look();
        step(meets, QStringLiteral("SSCTool(0)")); // the meet record, new
        auto* meetRows = find<QTableView>(meets, QStringLiteral("TDBGMeetsFixed"));
        clickCell(meetRows, dynamic_cast<MeetListModel*>(meetRows->model())->rowOf(4), 0); // the championships
        step(meets, QStringLiteral("SSCTool(1)")); // the meet record
        step(meets, QStringLiteral("SSCTool(3)")); // the events window
        QWidget* events = activeChild();
        step(events, QStringLiteral("SSCTool(0)")); // the event editor
        step(events, QStringLiteral("SSCTool(5)")); // copying events
        closeFrame(events);
        step(meets, QStringLiteral("SSCTool(4)")); // entries by name
        step(meets, QStringLiteral("SSCTool(5)")); // results by name
        QWidget* byName = activeChild();
        step(byName, QStringLiteral("SSCTool(2)")); // relay legs
        closeAll();

        menu(QStringLiteral("mnuResults"));
        QWidget* results = activeChild();
        sizes.look();
        clickCell(find<QTableView>(results, QStringLiteral("TDBGResults")), 0, 0);
        // A window of its own (the splits editor, the calculator) closes so that the next window shows in front.
        auto closeOwnWindows = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &main() && w->objectName().startsWith(QLatin1String("frm")) && w->isVisible())
                    w->close(), settle();
        };
        step(results, QStringLiteral("SSCTool(5)")); // the splits editor
        closeOwnWindows();
        step(results, QStringLiteral("SSCTool(3)")); // the one-swimmer report of the list
        step(results, QStringLiteral("SSCTool(0)")); // the result's comment
        step(results, QStringLiteral("SSCTool(8)")); // the time calculator
        closeOwnWindows();
        step(results, QStringLiteral("SSCTool(7)")); // the graph of the row's event
        // The fastest swims since a date: the list ranks the swims of that time first, in a window of its own.
        click(find<QWidget>(results, QStringLiteral("SSCFilter(4)"))); // Use Since Date
        typeDate(results, QStringLiteral("SSDateSince"), QDate(2000, 1, 1), Then::Tab);
        click(find<QWidget>(results, QStringLiteral("SSCFilter(0)"))); // Fastest
        sizes.look();
        closeAll();

        menu(QStringLiteral("mnuStandard"), Menu::Standards::AddEditStandards);
        QWidget* standards = activeChild();
        ASSERT_NE(standards, nullptr);
        sizes.look(); // at its first size, before a standard is chosen
        find<QWidget>(standards, QStringLiteral("cboStandards"))->setFocus();
        key(Qt::Key_Down); // the shipped standard
        step(standards, QStringLiteral("SSCTool(0)")); // the standard's row editor
        step(standards, QStringLiteral("mnuDesignators")); // the standard's definition and designators
        step(standards, QStringLiteral("mnuCreate")); // a new standard's
        closeAll();

        menu(QStringLiteral("mnuWkmgr"));
        QWidget* planner = activeChild();
        sizes.look();
        step(planner, QStringLiteral("mnuSaveAs"));      // the current workout saved as another
        step(planner, QStringLiteral("mnuAdd"));         // the workout's header
        step(planner, QStringLiteral("cmdAddEdit(0)")); // the line editor
        step(planner, QStringLiteral("cmdAddEdit(3)")); // the line editor for a note
        step(planner, QStringLiteral("cmdAddEdit(1)")); // the circuit editor
        step(planner, QStringLiteral("cmdAddEdit(6)")); // the workout's notes
        step(planner, QStringLiteral("cmdAddEdit(8)")); // a memorised single set
        // A memorised circuit, and from it the name of a new one.
        sizes.inside(QStringLiteral("frmWorkoutInsertMemCircuit"), QStringLiteral("SSCTool(0)"));
        step(planner, QStringLiteral("cmdAddEdit(9)"));
        step(planner, QStringLiteral("cmdAddEdit(7)")); // the workout's analysis
        // Find by date, with the list in the order of its dates.
        clickHeading(find<QTableView>(planner, QStringLiteral("TDBGridWorkouts")), 1);
        step(planner, QStringLiteral("SSCTool(4)"));
        // The code setups' editors of a level and of a category.
        sizes.inside(QStringLiteral("frmWorkoutSetupEnergy"), QStringLiteral("SSCTool(1)"));
        step(planner, QStringLiteral("mnuEnergyCat"));
        sizes.inside(QStringLiteral("frmWorkoutSetupStokeCat"), QStringLiteral("SSCTool(1)"));
        step(planner, QStringLiteral("mnuStrokeCat"));
        // A right click on the description of the set of most repeats offers its equal-time alternatives
        // (the menu request the click makes: a test's click makes none).
        {
            auto* lines = find<QTableView>(planner, QStringLiteral("TDBGridWkLines"));
            int row = 0;
            auto repeats = [lines](int r) {
                const QString set = lines->model()->index(r, WorkoutLinesModel::Text).data().toString();
                return set.section(QLatin1Char(' '), 0, 0).toInt();
            };
            for (int r = 1; r < lines->model()->rowCount(); ++r)
                if (repeats(r) > repeats(row)) row = r;
            const QPoint at = lines->visualRect(lines->model()->index(row, WorkoutLinesModel::Text)).center();
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, lines->viewport()->mapToGlobal(at));
            QApplication::sendEvent(lines->viewport(), &rightClick);
            settle();
            sizes.look();
        }
        // The maintenance windows of the Setups menu: the start parameters' file copied, every workout purged.
        step(planner, QStringLiteral("mnuCopyStartParam"));
        step(planner, QStringLiteral("mnuPurge"));
        closeAll();

        // The log book's choice of groups, from its button.
        sizes.inside(QStringLiteral("frmWorkoutRptLogBook"), QStringLiteral("cmdGrpSubGrp(5)"));
        menu(QStringLiteral("mnuWkRptLogBook"));
        // A report memorised from its window under a name, then the list of memorised reports.
        sizes.inside(QStringLiteral("frmRptTopTimes"), QStringLiteral("cmdSaveRpt"));
        sizes.inside(QStringLiteral("frmRptSaveCustom"), [](QWidget* save) {
            typeOver(save, QStringLiteral("cboReports"), QStringLiteral("Fastest swims"));
            click(find<QWidget>(save, QStringLiteral("cmdOK")));
        });
        menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes);
        menu(QStringLiteral("mnuReport"), Menu::Reports::MemorizedReports);
        settle();

        // A meet type's editor, from the list of meet types.
        sizes.inside(QStringLiteral("frmCodes"), QStringLiteral("SSCTool(0)"));
        menu(QStringLiteral("mnuCodes"));
        // The health report, from the health records.
        sizes.inside(QStringLiteral("frmHealth"), QStringLiteral("SSCTool(5)"));
        menu(QStringLiteral("mnuHealth"));
        settle();

        menu(QStringLiteral("mnuCalendar"));
        step(activeChild(), QStringLiteral("mnuAdd(3)")); // the calendar's event editor, from its Add menu
        closeAll();

        menu(QStringLiteral("mnuAthlete"));
        QWidget* athletes = activeChild();
        step(athletes, QStringLiteral("SSCTool(0)")); // the swimmer's record, new
        // The swimmer's record a second time, saved under another swimmer's name: the choice of a merge.
        auto* swimmers = find<QTableView>(athletes, QStringLiteral("TDBGAthlete"));
        const QString otherFirst = swimmers->model()->index(1, AthleteListModel::FirstName).data().toString(),
                      otherInitial = swimmers->model()->index(1, AthleteListModel::Mid).data().toString();
        clickCell(swimmers, 0, 1); // a sister of the second swimmer (the same sex)
        sizes.inside(QStringLiteral("frmAthMt"), [otherFirst, otherInitial](QWidget* record) {
            typeOver(record, QStringLiteral("txtFirst"), otherFirst);
            typeOver(record, QStringLiteral("txtInit"), otherInitial);
            click(find<QWidget>(record, QStringLiteral("cmdSave(0)")));
        });
        step(athletes, QStringLiteral("SSCTool(1)"));
        step(athletes, QStringLiteral("mnuRecruit")); // the recruiting profile
        step(athletes, QStringLiteral("mnuMerge")); // the choice of a swimmer to merge into
        closeAll();

        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
    }

    // Opens, in a new database of a swimmer of its own, each window that shows once a file is chosen (a
    // backup to restore, a ZIP file to unzip, an update to install, standards, results, a meet's
    // events, workouts, a handheld's backup) and Create Update with its answer after OK. look sees each
    // window once its file is read in (after empty), and again after the buttons a step clicks in it
    // (after: the last of them).
    void openWindowsOfFiles(const std::function<void(QWidget* window, const QString& after)>& look) {
        using namespace kvr;
        openNewDatabase(); // the demo database is not restored over
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
        const QString source = path(QStringLiteral("src/Family.mdb"));
        backuptest::makeDatabase(source, QStringLiteral("archived"));
        const QString backup = path(QStringLiteral("Backups/KVR-EBkupFamily-01.zip"));
        backuptest::craftArchive(backup, {{"KVRError.Log", "log"}, {"Family.mdb", backuptest::readFile(source)}},
                                 backup::BackupZipComment(QStringLiteral("Before the season")).toUtf8());
        const QString zip = path(QStringLiteral("in/best.zip"));
        backuptest::craftArchive(zip, {{"BEST.TXT", "best"}}, {});
        const update::SigningKey maker = newSigningKey();
        backuptest::writeFile(path(QStringLiteral("src/prog")), "new program");
        backuptest::writeFile(path(QStringLiteral("inst/bin/KVR-E")), "old program");
        const QString download = path(QStringLiteral("dl/KVR-EUP.zip"));
        QDir().mkpath(path(QStringLiteral("dl")));
        ASSERT_TRUE(update::BuildUpdateArchive(download, {{path(QStringLiteral("src/prog")), update::kProgramMember}},
                                               QStringLiteral("2.2Aa"), QDate(2026, 12, 1), maker)
                        .ok());
        installUpdatesInto(update::UpdateTargets{path(QStringLiteral("inst")), path(QStringLiteral("inst/bin")),
                                                 QStringLiteral("KVR-E"), maker.publicKey});
        const QString updates = path(QStringLiteral("Updates"));
        QDir().mkpath(updates);

        // Chooses the menu's item and looks at the window it opens once its file is read in; then,
        // where asked, clicks its buttons and looks again at the window still showing.
        auto open = [&](int index, const QString& file, const QStringList& buttons = {},
                        const QString& menuName = QStringLiteral("mnuFile")) {
            script().clear();
            script().answerText(file);
            onNextModal([&, buttons](QWidget* window) {
                settle();
                // The import window reads its file once it shows, then closes up over what the file has
                // no use for.
                for (const QString& first : {QStringLiteral("lblInfo(0)"), QStringLiteral("lblMeetName")})
                    if (auto* info = window->findChild<QLabel*>(first))
                        (void)QTest::qWaitFor([info] { return !info->text().isEmpty(); }, 3000), settle();
                look(window, {});
                for (const QString& button : buttons) {
                    if (button == QLatin1String("cmdBrowse")) script().answerText(updates);
                    click(find<QPushButton>(window, button));
                    settle();
                }
                if (!buttons.isEmpty() && window->isVisible()) look(window, buttons.last());
                if (window->isVisible()) window->close();
            });
            menu(menuName, index);
            settle();
            cancelModalWaits();
            while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        };
        open(6, backup);                                                   // Restore
        open(7, zip);                                                      // UnZIP File
        open(13, download);                                                // Install Update
        open(14, QString(), {QStringLiteral("cmdBrowse"), QStringLiteral("cmdDoBackup(0)")}); // Create Update, then OK
        // Import Standards shows a shipped standard's twelve designators and its times.
        ASSERT_TRUE(AppPaths::installProgramFiles());
        open(Menu::Standards::ImportStandards, AppPaths::programFolder() + QStringLiteral("/USAMOT28.STD"), {},
             QStringLiteral("mnuStandard"));
        // A per-swimmer results file shows only its counts of results and splits.
        const QString kvn = path(QStringLiteral("in/reed.kvn"));
        using importtest::Line;
        const QStringList kvnLines = {
            Line("", 81).put(1, "ANN").put(21, "REED").put(62, "Orvane, Ltd"),
            Line("", 81).put(1, "1").right(2, 4, "100").right(6, 8, "6234").put(15, "Y").put(16, "F")
                .put(18, "06/14/2024")
                .put(29, "06/15/2024").put(40, "CITY CHAMPS").put(77, "01").put(79, "  2"),
            Line("", 81).put(1, " 0").right(3, 6, "3010").right(11, 6, "6234")};
        backuptest::writeFile(kvn, kvnLines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        open(Menu::Import::MeetResults, kvn, {}, QStringLiteral("mnuImport"));
        // A meet's events file shows the meet it holds.
        const QString ovvHeader =
            QStringLiteral("SPRING OPEN;03/03/2025;03/04/2025;02/28/2025;L;CITY POOL;x;Orvane Sports Software;x;X;");
        const QString ovv = path(QStringLiteral("in/spring.ovv"));
        backuptest::writeFile(ovv, (ovvHeader + import::OvvCheckValue(ovvHeader, QStringLiteral("SPRING OPEN")) +
                                    QStringLiteral("\r\n1;x;F;I;11;12;100;1;x;x;x;\r\n"))
                                       .toLatin1());
        open(Menu::Import::MeetEvents, ovv, {}, QStringLiteral("mnuImport"));
        // A workouts file shows who made it and its count of workouts.
        const QString workouts = path(QStringLiteral("in/spring.wk3"));
        backuptest::writeFile(workouts, "<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30\r\n"
                                        "<W>,1,2026,3,9,960,30,,,Y,500,10\r\n"
                                        "<>,1,S,0,0,0,4,100,90,Free,,1,S,FR,400,960,966\r\n<N>\r\nSteady\r\n<Z>\r\n");
        open(-1, workouts, {}, QStringLiteral("mnuWkImpWorkouts"));
        // A handheld's backup under ~/Palm lists its swims.
        const qint32 meet = addMeet(QStringLiteral("City Invitational"), QStringLiteral("2003-03-05"));
        const QString palm = path(QStringLiteral("Palm/Ann/Backup"));
        QDir().mkpath(palm);
        using handheldtest::writeHandheld;
        writeHandheld(palm + "/ZRB051700_KVRMEET.pdb",
                      {{"MEETID", 6}, {"MEETNAME", 30}, {"MEETDATE", 10}, {"COURSE", 1}},
                      {{QString::number(meet), "City Invitational", "3/5/2003", "Y"}});
        const QString ann = QString::number(workspace().currentSwimmer());
        writeHandheld(palm + "/ZRB051700_KVRTIMES.PDB", handheldtest::kTimesColumns,
                      {{ann, "Free", "1", "100", "Y", "F", "1", " 1:04.50", "", "1", "", "", "", "F", " 12 ", "1",
                        ""}});
        writeHandheld(palm + "/ZRB051700_KVREVENT.pdb", {{"EVENTNUM", 4}, {"AGEGROUP", 10}}, {{" 12 ", "Open"}});
        writeHandheld(palm + "/ZRB051700_KVRSPLIT.pdb",
                      {{"RESULTID", 6}, {"SPLITNUM", 4}, {"SPLITTIME", 8}, {"SPLITLAP", 8}}, {});
        writeHandheld(palm + "/ZRB051700_KVRATHLT.pdb", {{"ATHLETEID", 6}, {"SHOWNAME", 30}, {"SEX", 1}},
                      {{ann, "Reed, Ann", "F"}});
        writeHandheld(palm + "/ZRB051700_KVRADMIN.pdb", {{"VERSIONNUM", 10}}, {{"2"}});
        writeHandheld(palm + "/ZRB051700_KVRCONTROL.PDB", {{"COPYRIGHT", 40}}, {{handheld::OriginText()}});
        open(Menu::Import::MeetResultsFromMobile, QString(), {}, QStringLiteral("mnuImport"));
    }
};

} // namespace kvrtest
