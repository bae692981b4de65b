#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QShortcut;

namespace kvr {

class Workspace;

// What a window shows of the open database, and so what it follows in the workspace.
enum class Follow : unsigned {
    Nothing = 0,
    Database = 1 << 0,  // the open database: any data of it
    Swimmer = 1 << 1,   // the current swimmer
    Swimmers = 1 << 2,  // the list of swimmers (added, changed, deleted, merged)
    Meet = 1 << 3,      // the current meet
    Meets = 1 << 4,     // the list of meets
    Standard = 1 << 5,  // the current time standard
    Standards = 1 << 6, // the standards and their rows
    Events = 1 << 7,    // the calendar events (health records among them)
    Rows = 1 << 8,      // the rows of the tables the window shows (showsTables)
};
Q_DECLARE_FLAGS(Follows, Follow)
Q_DECLARE_OPERATORS_FOR_FLAGS(Follows)

// The part every window of the main window shares: it hosts the window in the main window's MDI
// area, runs the window's activation steps (the first showing included, never on a closing window),
// follows the workspace (a change of what the window follows reloads it, or closes it when the window
// cannot reload), closes the frame with the window, commits a pending edit before the window closes,
// and gives the common keys: Esc and Alt+C close (Esc first cancels an open cell edit), Delete runs
// the window's delete command, F1 opens its help. Made by the window on itself; lives as its child.
class ChildWindow : public QObject {
    Q_OBJECT
public:
    ChildWindow(QWidget* window, Workspace* workspace, Follows follows = Follow::Database);

    // The window's activation steps (caption, offers), run once the window is the active one.
    ChildWindow& onActivate(std::function<void()> steps);
    // Reloads the window after the workspace changed what it follows (once per change, with the kind
    // of change). Without it any such change closes the window. Another database, or none, closes
    // every window that does not follow the database or has no database to show.
    ChildWindow& onChange(std::function<void(Follow)> reload);
    // The tables the window shows (names as stored): a commit that changed rows of one of them
    // reloads the window with Follow::Rows, once per notice, whoever wrote them. The function form is
    // asked at each notice, for a window whose tables depend on what it shows.
    ChildWindow& showsTables(const QStringList& tables);
    ChildWindow& showsTables(std::function<QStringList()> tables);
    // The window shows every row committed so far (it read its rows again after its own change): the
    // notice of those commits does not reload it again.
    void upToDate();
    // The tables of the notice being handled (upper case), while the window reloads for it.
    const QSet<QString>& changedTables() const { return m_changedTables; }
    // The window's Delete command (the Delete key where no text box takes the key).
    ChildWindow& onDelete(std::function<void()> command);
    // Commits a pending edit; false keeps the window open (the edit was refused and said so).
    ChildWindow& onCommit(std::function<bool()> commit);
    // Without the Alt+C close key (a window whose own control takes Alt+C).
    ChildWindow& withoutAltC();

    QWidget* window() const { return m_window; }
    // True from an accepted close on: no activation or reload runs any more.
    bool isClosing() const { return m_closing; }
    // The frame that hosts the window in the MDI area, if any.
    QMdiSubWindow* frame() const;

    // The helper of window (nullptr for a window without one).
    static ChildWindow* of(const QWidget* window);
    // Hosts window as a child window in the MDI area of the main window that holds from (or, from
    // being a main window, its own): sized at least to its layout's minimum, made the active one.
    // Without an MDI area the window is shown on its own. The frame closes with the window (a window
    // without a helper is given one).
    static QMdiSubWindow* host(QWidget* window, QWidget* from);
    // The MDI area from belongs to (from is the area, inside it, or a main window holding one).
    static QMdiArea* areaOf(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hookFrame();
    // Once the window is the active child again, the keyboard goes back to the control that had it
    // when the window was left, where the frame handed it to a tool button or kept it itself.
    void returnKeyboard();
    void queueActivation();
    void runActivation();
    void changed(Follow what);
    void rowsChanged(const QSet<QString>& tables);
    // A change of a kind of rows (swimmers, meets, ...) comes right after its tables' notice: a window
    // that reloaded for the notice does not reload again for it.
    void kindChanged(Follow what);
    void reloadForNotice(Follow what);
    void escape();
    // Closes the frame once the window closed (or lets the window go on when it refused).
    void afterClose();

    QPointer<QWidget> m_window;
    Workspace* m_workspace;
    Follows m_follows;
    std::function<void()> m_activate;
    std::function<void(Follow)> m_reload;
    std::function<void()> m_delete;
    std::function<bool()> m_commit;
    std::function<QStringList()> m_tables;
    QSet<QString> m_changedTables;
    bool m_reloadedForNotice = false;
    quint64 m_shownSerial = 0; // the commits up to this one are shown
    QShortcut* m_altC = nullptr;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QWidget> m_keyboard; // the control that had the keyboard when the window was last left
    bool m_keyboardQueued = false;
    bool m_closing = false;
    bool m_discard = false; // closing because what it showed is gone: nothing is committed
    bool m_activationQueued = false;
    bool m_activatedOnce = false;
    bool m_activeChild = false; // activated, and no other child window of the area since
    bool m_areaHooked = false;
};

} // namespace kvr
