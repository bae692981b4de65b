// The meets list's commands: the menus, the toolbar and their keys, and add, edit, delete, merge,
// events, entries, results and the reports on the meet selected.
#include "ui/meets/frmMeets.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeetMaint.h"
#include "ui/reports/frmRptMeets.h"
#include "ui/reports/times/frmRptMeet.h"
#include "ui/results/frmResNa.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/MergeChooser.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/WindowFit.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace kvr {

// Builds the menu bar into m_menu and returns the toolbar. The constructor calls this before
// setupUi and then puts both into the form's layout, so nothing here may touch m_ui, the grids,
// m_model or m_child yet. The handlers only capture this and use those members later, when a
// command runs.
QToolBar* frmMeets::makeCommands() {
    // Menus.
    m_menu = new QMenuBar(this);
    // Keeps the menu bar inside this child window on platforms that would otherwise move it to the
    // system's global menu bar.
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(m_menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { DeleteOneMeet(); });
    // The keyboard's way to the drag that merges two meets: Ctrl+M (no access key, Alt+M is the main window's).
    QAction* merge = addCommand(m_menu, this, "mnuMerge", "Merge...", [this] { Merge(); });
    commandKey(merge, QKeySequence(Qt::CTRL | Qt::Key_M), this);
    addCommand(m_menu, this, "mnuEvents", "E&vents", [this] { Events(); });
    // Alt+E is Edit's, so Entries has a key of its own, named in its tool tip.
    QAction* entries = addCommand(m_menu, this, "mnuEntries", "&Entries", [this] { Entries(); });
    entries->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // The key works only while the focus is in a widget the action was added to, or in one of its
    // children, so it does not fire from other windows.
    entries->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    entries->setToolTip(QStringLiteral("Entries (Ctrl+Shift+E)"));
    // Adding the action to the window itself lets the key work from the grids and filters; with
    // the menu bar alone it would need the focus there.
    addAction(entries);
    addCommand(m_menu, this, "mnuResults", "&Results", [this] { Results(); });
    QMenu* print = m_menu->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    addCommand(print, this, "mnuMeetReports", "&Meet Reports", [this] { MeetListReport(); });
    addCommand(print, this, "mnuEntryReport", "&Entry Report", [this] { MeetReport(true); });
    addCommand(print, this, "mnuResultsReport", "&Results Report", [this] { MeetReport(false); });
    QMenu* window = m_menu->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    addCommand(window, this, "mnuCascade", "&Cascade", [this] {
        arrangeWindows(ChildWindow::areaOf(this));
    });
    addCommand(window, this, "mnuTile", "&Tile", [this] {
        arrangeWindows(ChildWindow::areaOf(this), true);
    });
    addCommand(window, this, "mnuOneWindow", "&One Window", [] {});
    addCommand(m_menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    // Toolbar.
    return makeToolButtons(
        this, {{0, "Add", "Add New Meet", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Meet", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Meet", QStyle::SP_TrashIcon, [this] { DeleteOneMeet(); }},
               {3, "Events", "Events", QStyle::SP_FileDialogListView, [this] { Events(); }},
               {4, "Entries", "Entries", QStyle::SP_FileDialogContentsView, [this] { Entries(); }},
               {5, "Results", "Results", QStyle::SP_FileDialogInfoView, [this] { Results(); }},
               {6, "Print", "Print", QStyle::SP_DialogSaveButton, [this] { MeetListReport(); }},
               {7, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true}});
}

// Returns a copy of the row, so the caller's meet stays valid when a prompt or a change of the
// current meet leads to the list being read again.
std::optional<meets::MeetRow> frmMeets::chosenMeet() {
    const int row = noMeets() ? -1 : selectedRow();
    return row >= 0 ? std::optional(rows()[row]) : std::nullopt;
}

// Not a plain test: on an empty list it also shows the message, so a command should call it once
// and simply return on true.
bool frmMeets::noMeets() {
    if (!rows().isEmpty()) return false;
    MsgBox(meets::noMeetsMessage());
    return true;
}

void frmMeets::Add() {
    if (!m_ws.isOpen()) return;
    // Form_Activate offers the editor whenever the list is empty. The flag holds that offer back
    // while this editor is open and just after, otherwise cancelling on an empty list would ask
    // again.
    m_adding = true;
    {
        frmMeetMaint editor(m_ws, this);
        editor.ForEdit = false;
        editor.load();
        editor.exec();
    }
    // The list is read again whatever exec returned, unlike in Edit. FindCurrentMeet then moves to
    // the meet the editor made current, if one was saved and the filters show it.
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
    // The activation that follows the editor's closing does not offer it again.
    QTimer::singleShot(0, this, [this] { m_adding = false; });
}

void frmMeets::Edit() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    m_ws.setCurrentMeet(rows()[row].Meet);
    bool saved = false;
    {
        frmMeetMaint editor(m_ws, this);
        editor.ForEdit = true;
        editor.load(rows()[row].Meet);
        saved = editor.exec() == QDialog::Accepted;
    }
    if (!saved) return;
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
}

// The Delete key gets here only when the list has rows; the menu and the toolbar come here on an
// empty list too, where noMeets gives the message.
void frmMeets::DeleteOneMeet() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const meets::MeetRow target = rows()[row];
    if (!meets::DeleteMeetAsked(m_ws.database(), m_ws.session(), prompt(), target)) return;
    GetMeets();
    // Takes the old row number and the new row count, since GetMeets has already replaced the rows
    // and put the selection on row 0. A negative result means there is no row to select, and the
    // current meet becomes 0, which stands for none.
    const int next = meets::rowAfterDelete(row, int(rows().size()));
    if (next < 0) {
        m_ws.setCurrentMeet(0);
    } else {
        selectRow(next);
        // selectRow alone is not enough. GetMeets selects row 0 with m_positioning set, so
        // rowChanged ignores it; if next is also 0, the current row does not change again and the
        // workspace would keep the deleted meet.
        m_ws.setCurrentMeet(rows()[next].Meet);
    }
    m_child->upToDate();
}

// Both callers turn meet keys into rows just before the call, so a negative row means the meet has
// left the list meanwhile. Equal rows are a meet dropped on itself. Either way nothing happens.
void frmMeets::dragDrop(int from, int to) {
    if (from < 0 || to < 0 || from >= rows().size() || to >= rows().size() || from == to) return;
    const meets::MeetRow dragged = rows()[from];
    const meets::MeetRow target = rows()[to];
    // Selecting the target also makes it the current meet through rowChanged, and it stays so when
    // the merge does not go through.
    selectRow(to);
    qint32 kept = 0;
    const meets::Outcome outcome = meets::MergeMeets(m_ws.session(), m_ws.database(), prompt(), dragged, target, &kept);
    if (!outcome.ok) {
        if (!outcome.message.isEmpty()) MsgBox(outcome.message);
        return;
    }
    // Must come before FindCurrentMeet, which looks for the workspace's current meet and so lands
    // on the one that was kept.
    if (kept != 0) m_ws.setCurrentMeet(kept);
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
}

void frmMeets::Merge() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    QStringList targets;
    QList<qint32> keys;
    // targets and keys grow together, so the index chosen from the texts also finds the key. With
    // meets 11, 12 and 13 listed and 12 selected, keys holds 11 and 13, and choice 1 means meet
    // 13, which is row 2 of the list.
    for (const meets::MeetRow& row : rows())
        if (row.Meet != meet->Meet) {
            targets << meets::dragMeetText(row);
            keys << row.Meet;
        }
    const int chosen = MergeChooser::choose(this, QStringLiteral("Merge Meet"), meets::dragMeetText(*meet), targets);
    // The chosen meet is the drop's target, with the drop's checks and question.
    if (chosen >= 0) dragDrop(m_model->rowOf(meet->Meet), m_model->rowOf(keys[chosen]));
}

void frmMeets::Events() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    m_ws.setCurrentMeet(meet->Meet);
    openEvents(meet->Meet, meets::eventsForResults(meet->Start));
}

void frmMeets::Results() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet || !m_ws.isOpen()) return;
    const meets::ResultsOpen open = meets::OpenResults(m_ws.database(), prompt(), meet->Meet, meet->Course);
    if (!open.message.isEmpty()) MsgBox(open.message);
    // The results are always written under the meet the list shows.
    if (open.currentMeet != 0) m_ws.setCurrentMeet(open.currentMeet);
    // Here the events window is opened for results whatever the meet's start date, while Events
    // lets the date decide.
    if (open.window == meets::ResultsOpen::EventsForResults) openEvents(meet->Meet, true);
    if (open.window != meets::ResultsOpen::Results) return;
    // One results window, on the meet it was opened for.
    if (m_results) m_results->close();
    auto* results = new frmResNa(m_ws, open.currentMeet);
    m_results = results;
    connect(results, &frmResNa::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(results, this);
}

void frmMeets::openEvents(qint32 meet, bool forResults) {
    // A window that is already closing is not reused; a new one is made below and m_events then
    // points to that.
    if (auto* events = qobject_cast<frmEvent*>(m_events.data()); events && !ChildWindow::of(events)->isClosing()) {
        // One events window: it shows this meet and comes forward (its activation makes the offers).
        events->showMeet(meet, forResults);
        if (QMdiSubWindow* sub = ChildWindow::of(events)->frame(); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            events->activateWindow();
        return;
    }
    auto* events = new frmEvent(m_ws, meet, forResults);
    m_events = events;
    // The events window can ask to go back to the main form, which closes this list as well.
    connect(events, &frmEvent::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(events, this);
}

void frmMeets::Entries() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    // Set before OpenEntries asks anything, so the meet stays current even when the entries window
    // is not opened.
    m_ws.setCurrentMeet(meet->Meet);
    const meets::Outcome open = meets::OpenEntries(m_ws.database(), prompt(), meet->Meet, meet->Course);
    if (!open.ok) {
        if (!open.message.isEmpty()) MsgBox(open.message);
        return;
    }
    // One entries window, on the meet it was opened for.
    if (m_entries) m_entries->close();
    auto* entries = new frmEntNa(m_ws, meet->Meet);
    m_entries = entries;
    connect(entries, &frmEntNa::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(entries, this);
}

void frmMeets::MeetReport(bool entries) {
    // The one flag fills both arguments, true from the Entry Report command and false from Results
    // Report. No row is passed, only the workspace.
    frmRptMeet window(m_ws, entries, entries, nullptr, this);
    window.exec();
}

void frmMeets::MeetListReport() {
    if (noMeets() || !m_ws.isOpen()) return;
    frmRptMeets window(m_ws, this);
    window.exec();
}

} // namespace kvr
