#pragma once

#include "support/TestEnv.h"
#include "core/backup/UpdateInstall.h"
#include "core/session/MenuItems.h"
#include "core/session/PrinterMemory.h"

#include <QAbstractButton>
#include <QDate>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>


class QAbstractItemView;
class QComboBox;
class QMdiSubWindow;
class QWidget;

namespace kvr {
class frmMDI;
class GraphWindows;
class LinkOpener;
struct Session;
} // namespace kvr

class QTableView;

namespace kvrtest {

// The child of window with that object name (the test fails when there is none).
template <class W> W* child(const QWidget* window, const QString& name) {
    W* w = window ? window->findChild<W*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
template <class W> W* child(const QWidget& window, const QString& name) { return child<W>(&window, name); }

// Runs action once on the next modal window that shows (from inside its own event loop): with a name,
// the next modal window of that object name; with ready, once ready says the window is ready. A wait
// whose window never showed is dropped when the test ends; a required one then fails the test.
void onNextModal(std::function<void(QWidget*)> action, const QString& name = QString(),
                 std::function<bool(QWidget*)> ready = {}, bool required = false);
// The same for a modal window that must show before the test ends.
inline void expectModal(std::function<void(QWidget*)> action, const QString& name = QString()) {
    onNextModal(std::move(action), name, {}, true);
}
// Drops the waits whose window never showed.
void cancelModalWaits();

// The start of the main window has run its course, as the user sees it: no start window is up and
// the menu bar offers what the start turns on (the Web Browser menu is off until then).
bool startFinished(const kvr::frmMDI& main);

// Window tests run the way a user drives the program: inside a shown, active main window with its
// workspace, windows opened from the menus, keys and clicks sent to the focused widget, windows
// activated through the MDI area, and the database or the swimmer changed while windows are open.
class WindowTest : public TempHomeTest {
protected:
    // What SetUp leaves: a shown main window (Shown), or only the program's files in place (Program)
    // for a test that starts the program itself with startProgram.
    enum class Start { Shown, Program };
    WindowTest();
    explicit WindowTest(Start start);
    ~WindowTest() override;
    void SetUp() override;
    void TearDown() override;
    // Reports go to the preview, as in the program.
    bool defaultReport(const kvr::basReport::ReportJob& job) override;

    // The size the main window is given before it shows; an empty one leaves the program's own
    // placement in the screen's work area.
    virtual QSize mainWindowSize() const { return QSize(1024, 700); }

    kvr::frmMDI& main() const { return *m_main; }
    // Starts the program as its start procedure does: a new main window W is shown and its start-up
    // work runs from the event loop (arm onNextModal for the start's windows first); returns once the
    // start is done. A modal window left unanswered is closed after a while and fails the test.
    template <class W = kvr::frmMDI> W& startProgram() {
        auto window = std::make_unique<W>(workspace());
        W& started = *window;
        runStart(std::move(window));
        return started;
    }

    // A new user database made and opened through the workspace, as File > Open/New does; its path.
    QString openNewDatabase(const QString& name = QStringLiteral("Family.mdb"));
    // The same as a new database opened through the workspace, quicker: the new file is made once and
    // copied for each test; its path.
    QString openFamilyDatabase();
    // Opens another database file through the workspace (the database switch of File > Open/New).
    void switchDatabase(const QString& path);
    // Opens the demo family as File > Open Demo Database does, the first swimmer current.
    void openDemo();
    // A row added to a table of the open user database; the value of the key field (0 without one).
    qint32 addRow(const QString& table, const QVariantMap& values, const QString& key = QString());
    // A swimmer (ATHLETE row) and a meet (MEET row), with the values a user must give.
    qint32 addSwimmer(const QString& last, const QString& first, const QString& sex = QStringLiteral("F"));
    qint32 addMeet(const QString& name, const QString& start = QStringLiteral("2024-03-02"),
                   const QString& course = QStringLiteral("Y"));
    // Makes the swimmer current as the Login window does.
    void chooseSwimmer(qint32 athlete);

    // Triggers a menu item as a click on it does (element of an item array by its Menu:: name, -1 for
    // one item).
    void menu(const QString& name, int index = -1);
    // The active child window, and the open child windows.
    QWidget* activeChild() const;
    QList<QWidget*> childWindows() const;
    template <class W> W* openWindow() const {
        for (QWidget* w : childWindows())
            if (auto* typed = dynamic_cast<W*>(w)) return typed;
        return nullptr;
    }
    // Makes window the active child window through the MDI area, as a click on its frame does.
    void activate(QWidget* window);
    // Closes the window's frame as its close button does.
    void closeFrame(QWidget* window);
    // A mouse click on a button of the title bar of the window's frame (SC_TitleBarCloseButton,
    // SC_TitleBarMaxButton, ...), the pointer moved onto it first as a user's hand does.
    void clickTitleBar(QWidget* window, int button);
    // The main window takes the keyboard again when the window that had it went away (a wait window,
    // a dialog), as a window manager gives it back; the offscreen platform leaves none active.
    void backToMain();

    // The widget with the keyboard focus.
    static QWidget* focused();
    // A key to the focused widget (shortcuts first, as from the keyboard).
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text typed into the focused widget.
    static void type(const QString& text);
    // A left click on a widget (on the mark of a check box or option), or on the cell of an item view.
    static void click(QWidget* widget);
    static void clickCell(QAbstractItemView* view, int row, int column);
    // A left click on a grid's column heading.
    static void clickHeading(QTableView* view, int column);
    // What the typing helpers do once the text is typed: nothing more, Tab out of the box, or Delete
    // on a completion the box offered past the typed text, so that only the typed text stays.
    enum class Then { Stay, Tab, RefuseCompletion };
    // A click into a text box (the line edit of a date box or of an editable list), then its whole
    // text typed over (deleted when text is empty).
    static void typeOver(QWidget* box, const QString& text, Then then = Then::Stay);
    // The same in the box of window with that object name.
    static void typeOver(const QWidget* window, const QString& name, const QString& text, Then then = Then::Stay);
    // A date typed over the text of a date box in the order of day and month the boxes read, four-digit
    // year (an invalid date deletes the text); the box then holds the date.
    static void typeDate(QWidget* box, const QDate& date, Then then = Then::Stay);
    static void typeDate(const QWidget* window, const QString& name, const QDate& date, Then then = Then::Stay);
    // An entry of a list box chosen from the keyboard: the box takes the focus as by Tab, then Home
    // and Down to the entry, which the box then shows.
    static void pick(QComboBox* list, int index);
    // The list box of window with that object name, as above; else the option of that index of the option
    // array of that name (name(index)), with a click on its mark.
    static void pick(const QWidget* window, const QString& name, int index);
    static void doubleClickCell(QAbstractItemView* view, int row, int column);
    // Runs action on the next modal window that shows (from inside its own event loop); with a name,
    // on the next modal window of that object name.
    static void onNextModal(std::function<void(QWidget*)> action, const QString& name = QString()) {
        kvrtest::onNextModal(std::move(action), name);
    }
    // Drops the waits of onNextModal whose window never showed.
    static void cancelModalWaits() { kvrtest::cancelModalWaits(); }
    // Lets posted events, deferred calls and deletions run.
    static void settle();

    // What is wrong with a window at its present size: smaller than its layout's minimum, or a label,
    // button or group title whose text does not fit (each problem named by object and text).
    static QStringList layoutProblems(QWidget* window);

    // Where a window that places itself by fractions of the screen lies against where its frame belongs
    // (its left edge at across x the width the frame leaves free, its top at down x the height): empty
    // when it is there. It wears the main window's frame (one window manager frames both).
    QStringList offItsFractions(QWidget* window, double across, double down) const;
    // How far the centre of window lies from the main window's, once the window manager placed it
    // (frame on frame: both wear one frame, so their insides are centred on one another too).
    QPoint offMainCentre(QWidget* window) const;

    // The child of window with that object name (the test fails when there is none).
    template <class W> static W* find(const QWidget* window, const QString& name) { return child<W>(window, name); }

    // The tool button (or push button) of a window's tool bar with that index, SSCTool(index).
    template <class W = QAbstractButton> static W* tool(const QWidget* window, int index) {
        return find<W>(window, QStringLiteral("SSCTool(%1)").arg(index));
    }

    // The graph windows the main window's windows open from now on (none: the program's own); the
    // test keeps them.
    void showGraphsWith(kvr::GraphWindows* graphs);
    // The printers the main window's windows list from now on (none: the machine's own).
    void knownPrinters(std::optional<QList<kvr::sessions::PrinterId>> printers);
    // Where the main window sends web addresses and starts programs from now on (none: the desktop);
    // the test keeps it.
    void openLinksWith(kvr::LinkOpener* links);
    // Where Install Update puts the files and whose signature it accepts from now on (none: the
    // running program's).
    void installUpdatesInto(std::optional<kvr::update::UpdateTargets> targets);

private:
    class ChosenGraphs;
    class ChosenLinks;
    void runStart(std::unique_ptr<kvr::frmMDI> window);

    Start m_start = Start::Shown;
    std::unique_ptr<ChosenGraphs> m_graphs;
    std::unique_ptr<ChosenLinks> m_links;
    std::optional<QList<kvr::sessions::PrinterId>> m_printers;
    std::optional<kvr::update::UpdateTargets> m_updateTargets;
    std::unique_ptr<kvr::frmMDI> m_main;
};

} // namespace kvrtest
