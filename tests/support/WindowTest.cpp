#include "support/WindowTest.h"
#include "support/SessionDatabase.h"
#include "support/DataCheck.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/text/DateOrder.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/WindowFit.h"
#include "ui/app/frmMDI.h"
#include "ui/app/LinkOpener.h"
#include "ui/reports/GraphWindows.h"
#include "ui/reports/InstalledPrinters.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTitleBar>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTableView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <QTimer>

namespace kvrtest {

// The graph windows the main window is given: those the test chose, else the program's own.
class WindowTest::ChosenGraphs : public kvr::GraphWindows {
public:
    void showResultsGraph(kvr::Workspace& ws, const kvr::ResultsListChoice& choice, QWidget* parent) override {
        windows().showResultsGraph(ws, choice, parent);
    }
    void showHealthGraph(kvr::Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep, bool weight,
                         bool wellness, QWidget* parent) override {
        windows().showHealthGraph(ws, since, end, hr, sleep, weight, wellness, parent);
    }
    kvr::GraphWindows& windows() const { return chosen ? *chosen : kvr::graphWindows(); }

    kvr::GraphWindows* chosen = nullptr;
};

// The links go to the opener the test chose at the time (none: the desktop's).
class WindowTest::ChosenLinks : public kvr::LinkOpener {
public:
    bool open(const QUrl& url) override { return links().open(url); }
    QString programPath(const QString& name) const override { return links().programPath(name); }
    bool startProgram(const QString& path) override { return links().startProgram(path); }
    kvr::LinkOpener& links() const { return chosen ? *chosen : m_desktop; }

    kvr::LinkOpener* chosen = nullptr;

private:
    mutable kvr::DesktopLinkOpener m_desktop;
};

WindowTest::WindowTest()
    : m_graphs(std::make_unique<ChosenGraphs>()), m_links(std::make_unique<ChosenLinks>()) {}
WindowTest::WindowTest(Start start)
    : m_start(start), m_graphs(std::make_unique<ChosenGraphs>()), m_links(std::make_unique<ChosenLinks>()) {}
WindowTest::~WindowTest() = default;

void WindowTest::showGraphsWith(kvr::GraphWindows* graphs) { m_graphs->chosen = graphs; }

void WindowTest::openLinksWith(kvr::LinkOpener* links) { m_links->chosen = links; }

void WindowTest::installUpdatesInto(std::optional<kvr::update::UpdateTargets> targets) {
    m_updateTargets = std::move(targets);
}

void WindowTest::knownPrinters(std::optional<QList<kvr::sessions::PrinterId>> printers) {
    m_printers = std::move(printers);
}

void WindowTest::SetUp() {
    TempHomeTest::SetUp();
    // Every window fits its screen, as in the programs.
    kvr::installWindowFitting();
    // The keys every window shares, as the programs install them.
    kvr::installKeyHandling();
    ASSERT_TRUE(kvr::AppPaths::installProgramFiles());
    if (m_start == Start::Program) return;
    // The data folder the first start makes.
    QDir().mkpath(kvr::AppPaths::dataFolder());
    kvr::Session& s = session();
    ASSERT_TRUE(kvr::basSetup::OpenSystemDB(s));
    ASSERT_TRUE(kvr::basSetup::CheckReportTables(s, nullptr));
    kvr::MachineServices machine;
    machine.graphs = m_graphs.get();
    machine.links = m_links.get();
    machine.printers = [this] { return m_printers ? *m_printers : kvr::installedPrinters(); };
    machine.updateTargets = [this] { return m_updateTargets ? *m_updateTargets : kvr::update::CurrentTargets(); };
    m_main = std::make_unique<kvr::frmMDI>(workspace(), machine);
    if (const QSize size = mainWindowSize(); !size.isEmpty()) m_main->resize(size);
    m_main->show();
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
}

bool WindowTest::defaultReport(const kvr::basReport::ReportJob& job) {
    return kvr::ui::ReportRunner::run(session(), job, kvr::ui::ReportOutput());
}

void WindowTest::TearDown() {
    cancelModalWaits();
    // Modal windows a failed test left open, then the child windows and the main window.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        settle();
        if (QApplication::activeModalWidget() == modal) break;
    }
    if (m_main) {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList()) delete sub;
        m_main.reset();
    }
    settle();
    kvr::Session& s = session();
    // No window leaves a row behind that names a meet, event, swimmer or result that is gone.
    if (s.gDB && s.gDB->isOpen()) {
        const QStringList orphans = orphanRows(*s.gDB);
        EXPECT_TRUE(orphans.isEmpty()) << orphans.join(QLatin1Char('\n')).toStdString();
    }
    kvrtest::closeUserDatabase(s);
    kvr::sessions::CloseReportsDB(s);
    if (s.gSysDB) s.gSysDB->close();
    s.gSysDB.reset();
    TempHomeTest::TearDown();
}

namespace {

// While it lives, a modal window that stays up unanswered for a minute and a half is closed and the
// test fails, instead of the test waiting for good.
class ModalGuard {
public:
    explicit ModalGuard(const char* what) {
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [this, what] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != m_seen) {
                m_seen = modal;
                m_since.start();
                return;
            }
            if (!modal || m_since.elapsed() < 90000) return;
            ADD_FAILURE() << what << " waited on " << modal->objectName().toStdString() << ", which nobody answered";
            m_seen = nullptr;
            modal->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

} // namespace

bool startFinished(const kvr::frmMDI& main) {
    const QAction* web = main.menuItem(QStringLiteral("mnuInternet"));
    return !QApplication::activeModalWidget() && web && web->isEnabled();
}

void WindowTest::runStart(std::unique_ptr<kvr::frmMDI> window) {
    ASSERT_FALSE(m_main) << "the program has started already";
    m_main = std::move(window);
    const ModalGuard guard("the start");
    m_main->startWhenShown();
    m_main->show();
    m_main->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return startFinished(*m_main); }, 60000)) << "the start did not finish";
    settle();
}

QString WindowTest::openNewDatabase(const QString& name) {
    const QString file = path(name);
    EXPECT_TRUE(workspace().createDatabase(file));
    EXPECT_TRUE(workspace().openDatabase(file));
    settle();
    return file;
}

QString WindowTest::openFamilyDatabase() {
    static QTemporaryDir cache;
    const QString cached = cache.filePath(QStringLiteral("Family.mdb"));
    const QString file = path(QStringLiteral("Family.mdb"));
    if (QFile::exists(cached)) {
        EXPECT_TRUE(QFile::copy(cached, file));
    } else {
        EXPECT_TRUE(workspace().createDatabase(file));
        EXPECT_TRUE(QFile::copy(file, cached));
    }
    switchDatabase(file);
    return file;
}

void WindowTest::openDemo() {
    onNextModal([](QWidget* info) { click(find<QAbstractButton>(info, QStringLiteral("cmdOK"))); },
                QStringLiteral("frmDemoInfo"));
    onNextModal(
        [this](QWidget* login) {
            click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile(1)"));
    ASSERT_TRUE(workspace().isOpen());
    settle();
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
}

void WindowTest::switchDatabase(const QString& file) {
    EXPECT_TRUE(workspace().openDatabase(file));
    settle();
}

qint32 WindowTest::addRow(const QString& table, const QVariantMap& values, const QString& keyField) {
    kvr::db::TableCursor cursor = workspace().database().openTable(table);
    cursor.addNew();
    for (auto it = values.cbegin(); it != values.cend(); ++it) cursor.setValue(it.key(), it.value());
    cursor.update();
    return keyField.isEmpty() ? 0 : cursor.value(keyField).toInt();
}

qint32 WindowTest::addSwimmer(const QString& last, const QString& first, const QString& sex) {
    const qint32 key = addRow(QStringLiteral("ATHLETE"),
                              {{"Last", last}, {"First", first}, {"Sex", sex}, {"Birth", QDate(2011, 5, 4)}},
                              QStringLiteral("Athlete"));
    settle(); // the notice of the rows written
    return key;
}

qint32 WindowTest::addMeet(const QString& name, const QString& start, const QString& course) {
    const QDate first = QDate::fromString(start, Qt::ISODate);
    const qint32 key = addRow(QStringLiteral("MEET"),
                              {{"MName", name}, {"Start", first}, {"End", first}, {"AgeUp", first}, {"Course", course}},
                              QStringLiteral("Meet"));
    settle(); // the notice of the rows written
    return key;
}

void WindowTest::chooseSwimmer(qint32 athlete) {
    EXPECT_TRUE(workspace().setCurrentSwimmer(athlete));
    settle();
}

void WindowTest::menu(const QString& name, int index) {
    QAction* item = m_main->menuItem(name, index);
    ASSERT_NE(item, nullptr) << name.toStdString() << " " << index;
    ASSERT_TRUE(item->isEnabled()) << name.toStdString() << " " << index << " is disabled";
    const ModalGuard guard("the menu item");
    item->trigger();
    settle();
}

QWidget* WindowTest::activeChild() const {
    QMdiSubWindow* sub = m_main->mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QList<QWidget*> WindowTest::childWindows() const {
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
        if (sub->widget() && sub->isVisible()) windows << sub->widget();
    return windows;
}

void WindowTest::activate(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(sub->width() / 2, 4));
    m_main->mdiArea()->setActiveSubWindow(sub);
    settle();
}

void WindowTest::closeFrame(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    settle();
}

void WindowTest::clickTitleBar(QWidget* window, int button) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The title bar as the frame lays it out: its flags and state, inside the frame's border of 4.
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = sub->windowFlags();
    bar.titleBarState = sub->windowState();
    if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) {
        bar.state |= QStyle::State_Active;
        bar.titleBarState |= QStyle::State_Active;
    }
    const int border = sub->windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : 4;
    bar.rect = QRect(border, border, sub->width() - 2 * border,
                     sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
    const auto control = static_cast<QStyle::SubControl>(button);
    const QRect rect = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, control, sub);
    ASSERT_TRUE(rect.isValid()) << "no such button on " << window->objectName().toStdString();
    const QPoint at = rect.center();
    ASSERT_EQ(sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at, sub), control);
    const ModalGuard guard("the title bar click");
    // The pointer comes in beside the button, then onto it: the frame marks the button it is over.
    QTest::mouseMove(sub, at - QPoint(1, 1));
    QTest::mouseMove(sub, at);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void WindowTest::backToMain() {
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->isVisible() || active == m_main.get()) {
        m_main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    }
    settle();
}

QWidget* WindowTest::focused() {
    // The platform may leave no window active after a modal window closed: the user's next key
    // goes to the window on top, as under a window manager.
    if (!QApplication::activeWindow()) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<QMainWindow*>(w)) top = w;
        if (top) {
            top->activateWindow();
            (void)QTest::qWaitForWindowActive(top, 1000);
        }
    }
    return QApplication::focusWidget();
}

void WindowTest::key(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = focused();
    if (!target) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    const ModalGuard guard("the key");
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void WindowTest::clickHeading(QTableView* view, int column) {
    ASSERT_NE(view, nullptr);
    QHeaderView* header = view->horizontalHeader();
    ASSERT_FALSE(header->isSectionHidden(column)) << column;
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    settle();
}

void WindowTest::typeOver(QWidget* box, const QString& text, Then then) {
    ASSERT_NE(box, nullptr);
    if (auto* date = qobject_cast<kvr::DateBox*>(box)) box = date->lineEdit();
    if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit()) box = list->lineEdit();
    click(box);
    key(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        key(Qt::Key_Delete);
    else
        type(text);
    if (then == Then::Tab) key(Qt::Key_Tab);
    if (auto* edit = qobject_cast<QLineEdit*>(box); then == Then::RefuseCompletion && edit && edit->hasSelectedText())
        key(Qt::Key_Delete);
}

void WindowTest::typeOver(const QWidget* window, const QString& name, const QString& text, Then then) {
    typeOver(find<QWidget>(window, name), text, then);
}

void WindowTest::typeDate(QWidget* box, const QDate& date, Then then) {
    auto* dateBox = qobject_cast<kvr::DateBox*>(box);
    ASSERT_NE(dateBox, nullptr);
    typeOver(dateBox, kvr::dates::numericText(date, kvr::DateBox::systemOrder()), then);
    if (date.isValid()) {
        EXPECT_EQ(dateBox->date(), date) << dateBox->objectName().toStdString();
    }
}

void WindowTest::typeDate(const QWidget* window, const QString& name, const QDate& date, Then then) {
    typeDate(find<kvr::DateBox>(window, name), date, then);
}

void WindowTest::pick(QComboBox* list, int index) {
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    settle();
    key(Qt::Key_Home);
    for (int i = 0; i < index; ++i) key(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), index) << list->objectName().toStdString();
}

void WindowTest::pick(const QWidget* window, const QString& name, int index) {
    if (auto* list = window ? window->findChild<QComboBox*>(name) : nullptr) return pick(list, index);
    click(find<QAbstractButton>(window, QStringLiteral("%1(%2)").arg(name).arg(index)));
}

void WindowTest::type(const QString& text) {
    // Each key goes to whatever has the focus when it is pressed, as the keyboard gives it: the
    // first key of a grid cell opens its editor, the next ones go into that editor.
    for (const QChar c : text) {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClicks(target, QString(c));
    }
    settle();
}

void WindowTest::click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    // A check box or option takes clicks on its box and text only, which a wide one does not
    // centre: the click goes on the box.
    QPoint at = widget->rect().center();
    const bool check = qobject_cast<QCheckBox*>(widget) != nullptr;
    if (check || qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton box;
        box.initFrom(widget);
        at = widget->style()
                 ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &box, widget)
                 .center();
    }
    const ModalGuard guard("the click");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void WindowTest::clickCell(QAbstractItemView* view, int row, int column) {
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    ASSERT_TRUE(cell.isValid()) << row << "," << column;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
}

void WindowTest::doubleClickCell(QAbstractItemView* view, int row, int column) {
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    ASSERT_TRUE(cell.isValid()) << row << "," << column;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
}

void onNextModal(std::function<void(QWidget*)> action, const QString& name, std::function<bool(QWidget*)> ready,
                 bool required) {
    // Waits for the modal window inside its own event loop, then acts once.
    auto* timer = new QTimer;
    timer->setInterval(0);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, name, ready, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (!name.isEmpty() && modal->objectName() != name)) return;
        if (ready && !ready(modal)) return;
        // Keys go where the user would type them: the window has to be the active one first.
        if (!modal->isActiveWindow() && ++*tries < 50) {
            modal->activateWindow();
            QApplication::setActiveWindow(modal);
            return;
        }
        timer->stop();
        releaseModalWait(timer);
        timer->deleteLater();
        action(modal);
    });
    holdModalWait(timer, required);
    timer->start();
}

void cancelModalWaits() { dropModalWaits(false); }

namespace {

QString described(const QWidget* w, const QString& text) {
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// The text a control shows: access-key marks removed.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

namespace {

// A window manager frames and places a window a moment after it shows; Qt learns a new window's own
// frame only from the manager's next report.
void waitForTheWindowManager() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) QTest::qWait(300);
}

} // namespace

QPoint WindowTest::offMainCentre(QWidget* window) const {
    waitForTheWindowManager();
    return window->geometry().center() - main().geometry().center();
}

QStringList WindowTest::offItsFractions(QWidget* window, double across, double down) const {
    waitForTheWindowManager();
    const QRect screen = window->screen()->geometry();
    const QRect frame = window->geometry().marginsAdded(main().windowHandle()->frameMargins());
    const QPoint belongs(screen.left() + int((screen.width() - frame.width()) * across),
                         screen.top() + int((screen.height() - frame.height()) * down));
    if (frame.topLeft() == belongs) return {};
    return {QStringLiteral("%1's frame lies at %2,%3, not at %4,%5")
                .arg(window->objectName())
                .arg(frame.x())
                .arg(frame.y())
                .arg(belongs.x())
                .arg(belongs.y())};
}

QStringList WindowTest::layoutProblems(QWidget* window) {
    QStringList problems;
    const QSize minimum = window->minimumSizeHint();
    if (minimum.isValid() && (window->width() < minimum.width() || window->height() < minimum.height()))
        problems << QStringLiteral("%1 is %2x%3, its layout needs %4x%5")
                        .arg(window->objectName())
                        .arg(window->width())
                        .arg(window->height())
                        .arg(minimum.width())
                        .arg(minimum.height());
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()) || !label->pixmap().isNull())
            continue;
        const QString text = label->buddy() ? shownText(label->text()) : label->text();
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // Asked of the label's whole width: it takes off its frame and margin itself.
            if (label->heightForWidth(label->width()) > label->height() + 1)
                problems << described(label, text) + " is cut";
            continue;
        }
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest > room.width() - 2 * label->margin() - label->indent() + 1)
            problems << described(label, text) + " is cut";
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty() || qobject_cast<QToolButton*>(button)) continue;
        // A push button's own hint has a style minimum; what counts is that its text fits.
        const int needed = qobject_cast<QPushButton*>(button)
                               ? button->fontMetrics().horizontalAdvance(shownText(button->text())) + 6
                               : button->sizeHint().width();
        if (needed > button->width() + 1) problems << described(button, shownText(button->text())) + " is cut";
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(window) || box->title().isEmpty()) continue;
        if (box->fontMetrics().horizontalAdvance(shownText(box->title())) + 16 > box->width())
            problems << described(box, box->title()) + " title is cut";
    }
    return problems;
}

void WindowTest::settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace kvrtest
