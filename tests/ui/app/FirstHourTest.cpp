#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kvr;

namespace {

// A parent's first hour, by keys and clicks alone: the first start with its family-name question and
// greeting, a new database, two swimmers, the team and report preferences, a meet with its default
// events, entries, results with splits and a DQ, a comment, the results list, a top-times report to
// PDF, a backup and a restore; dialogs answered by Enter, Esc in a grid, small screens.
class FirstHourTest : public kvrtest::WindowTest {
protected:
    qint64 count(const QString& sql) { return workspace().database().scalar(sql).toLongLong(); }

    // The first row of a grid whose two columns hold these texts (trimmed), or -1.
    static int rowOf(QTableView* grid, int column1, const QString& text1, int column2, const QString& text2) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, column1).data().toString().trimmed() == text1 &&
                grid->model()->index(r, column2).data().toString().trimmed() == text2)
                return r;
        return -1;
    }

    // Fills the athlete record of a new swimmer once it shows, and saves it.
    void fillAthleteRecord(const QString& first, bool boy, const QString& birth) {
        onNextModal(
            [=](QWidget* record) {
                click(find<QLineEdit>(record, QStringLiteral("txtFirst")));
                type(first);
                click(find<QRadioButton>(record, boy ? QStringLiteral("SSOSex(1)") : QStringLiteral("SSOSex(0)")));
                click(find<DateBox>(record, QStringLiteral("SSDBirth"))->lineEdit());
                type(birth);
                key(Qt::Key_Tab);
                click(find<QAbstractButton>(record, QStringLiteral("cmdSave(0)")));
            },
            QStringLiteral("frmAthMt"));
    }

    // A menu item of the main window is usable.
    bool usable(const QString& name, int index = -1) {
        QAction* a = main().menuItem(name, index);
        return a && a->isVisible() && a->isEnabled();
    }

    // Adds a swimmer through the athlete list's Add command and the athlete record.
    void addSwimmerByHand(QWidget* list, const QString& first, bool boy, const QString& birth) {
        fillAthleteRecord(first, boy, birth);
        QAction* add = list->findChild<QAction*>(QStringLiteral("mnuAdd"));
        ASSERT_NE(add, nullptr);
        add->trigger();
        settle();
        cancelModalWaits();
    }
};

TEST_F(FirstHourTest, FromAnEmptyHomeToABackupByEventsAlone) {
    // This family's computer writes dates month first.
    kvrtest::useDateOrder(0);
    struct Restore {
        ~Restore() { kvrtest::useDateOrder(-1); }
    } restore;

    // The first start, as the start procedure runs it once the window shows: no data folder yet.
    ASSERT_TRUE(QDir(AppPaths::dataFolder()).removeRecursively());
    // The family-name question says what the name is for and takes no blank answer.
    kvrtest::script().answerText(QStringLiteral("  ")).answerText(QStringLiteral("Rivera"));
    // The start-up window shows while it checks the tables; Done once it greets.
    bool greeted = false;
    std::function<void(QWidget*)> done = [&](QWidget* setup) {
        if (!find<QWidget>(setup, QStringLiteral("SSFRVII"))->isVisible()) return onNextModal(done, QStringLiteral("frmSetup"));
        greeted = true;
        click(find<QAbstractButton>(setup, QStringLiteral("cmdDone")));
    };
    onNextModal(done, QStringLiteral("frmSetup"));
    main().startWhenShown();
    for (int i = 0; i < 50 && !kvrtest::startFinished(main()); ++i) QTest::qWait(20);
    cancelModalWaits();
    ASSERT_TRUE(kvrtest::startFinished(main()));
    EXPECT_TRUE(greeted);
    ASSERT_GE(kvrtest::script().calls().size(), 3);
    EXPECT_TRUE(kvrtest::script().calls().first().text.contains(QStringLiteral("last name of every swimmer")));
    EXPECT_EQ(kvrtest::script().messages(), QStringList{QStringLiteral("The family's last name can not be blank.")});
    EXPECT_EQ(session().gUserName, QStringLiteral("RIVERA"));
    EXPECT_EQ(main().windowTitle(), QStringLiteral("No Database Open"));

    // File > Open/New: a refused name keeps the chooser open; "Rivera" without extension is taken as
    // Rivera.mdb. The system options are confirmed by Enter, the family name corrected there.
    kvrtest::script().clear();
    kvrtest::script().answerText(path(QStringLiteral("Rivera:s"))).answerText(path(QStringLiteral("Rivera")));
    onNextModal(
        [this](QWidget* options) {
            auto* name = find<QLineEdit>(options, QStringLiteral("txtFamilyName"));
            EXPECT_EQ(name->text(), QStringLiteral("RIVERA"));
            typeOver(name, QStringLiteral("Rivera Lopez"));
            key(Qt::Key_Return);
        },
        QStringLiteral("frmSystem"));
    // A database without swimmers opens the athlete list with the record of the first swimmer.
    fillAthleteRecord(QStringLiteral("Ana"), false, QStringLiteral("05/04/2011"));
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    cancelModalWaits();
    ASSERT_TRUE(workspace().isOpen());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Rivera.mdb"))));
    // The name rule's message, then the one that leads to the athlete record.
    ASSERT_EQ(kvrtest::script().messages().size(), 2) << kvrtest::script().messages().join(" | ").toStdString();
    EXPECT_TRUE(kvrtest::script().messages().first().startsWith(QStringLiteral("The database name can not be longer")));
    EXPECT_TRUE(kvrtest::script().messages().last().contains(QStringLiteral("Add Athlete Form")));
    EXPECT_EQ(session().gUserName, QStringLiteral("RIVERA LOPEZ"));
    // The first swimmer is the current one at once: caption, menus, Import.
    EXPECT_NE(workspace().currentSwimmer(), 0);
    EXPECT_TRUE(main().windowTitle().contains(QStringLiteral("Ana")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ATHLETE WHERE Last = 'RIVERA LOPEZ'")), 1);
    for (const char* item : {"mnuMeets", "mnuResults", "mnuReports", "mnuCalendar", "mnuStandards"})
        EXPECT_TRUE(usable(QString::fromLatin1(item))) << item;
    EXPECT_TRUE(usable(QStringLiteral("mnuImport"), Menu::Import::MeetResults));

    // Set-up > Team and Set-up > Report Preferences: Enter presses OK.
    onNextModal(
        [this](QWidget* team) {
            click(find<QLineEdit>(team, QStringLiteral("txtName")));
            type(QStringLiteral("Blue Dolphins"));
            key(Qt::Key_Return);
        },
        QStringLiteral("frmTeamMaint"));
    menu(QStringLiteral("mnuTeam"));
    cancelModalWaits();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEAM WHERE TName = 'Blue Dolphins'")), 1);
    bool prefsOpen = true;
    onNextModal(
        [&](QWidget* prefs) {
            find<QAbstractButton>(prefs, QStringLiteral("optPaper(1)"))->setFocus();
            key(Qt::Key_Return);
            prefsOpen = prefs->isVisible();
        },
        QStringLiteral("frmReptPref"));
    menu(QStringLiteral("mnuPref"), Menu::Setup::ReportPreferences);
    cancelModalWaits();
    EXPECT_FALSE(prefsOpen);

    // Two swimmers through the athlete list.
    if (!openWindow<QWidget>() || activeChild()->objectName() != QLatin1String("frmAthlete")) menu(QStringLiteral("mnuAthlete"));
    QWidget* athletes = activeChild();
    ASSERT_NE(athletes, nullptr);
    ASSERT_EQ(athletes->objectName(), QStringLiteral("frmAthlete"));
    addSwimmerByHand(athletes, QStringLiteral("Ben"), true, QStringLiteral("09/12/2013"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), 2);
    // Ana works now: a click on her "Active" cell makes her the current swimmer.
    auto* grid = find<QTableView>(athletes, QStringLiteral("TDBGAthlete"));
    int anaRow = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->index(r, c).data().toString().contains(QStringLiteral("Ana"))) anaRow = r;
    int active = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Active")) active = c;
    clickCell(grid, anaRow, active);
    ASSERT_NE(workspace().currentSwimmer(), 0);
    EXPECT_TRUE(main().windowTitle().contains(QStringLiteral("Ana")));
    closeFrame(athletes);
    const qint32 ana = workspace().currentSwimmer();

    // Meets: the Meet Browser of a database without meets opens the meet record of a new meet.
    const auto fillMeet = [this](QWidget* record) {
        click(find<QLineEdit>(record, QStringLiteral("txtName")));
        type(QStringLiteral("Winter Invitational"));
        auto* course = find<QComboBox>(record, QStringLiteral("CSCboCourse"));
        course->setFocus();
        key(Qt::Key_Down);
        // A date that is no date is named as such; Enter in the box presses OK.
        find<QWidget>(record, QStringLiteral("SSDateCbo(0)"))->setFocus();
        type(QStringLiteral("13/45/2025"));
        kvrtest::script().clear();
        key(Qt::Key_Return);
        ASSERT_FALSE(kvrtest::script().messages().isEmpty());
        EXPECT_TRUE(kvrtest::script().messages().first().startsWith(QStringLiteral("Invalid Start Date")));
        find<QWidget>(record, QStringLiteral("SSDateCbo(0)"))->setFocus();
        for (QLineEdit* line : record->findChild<QWidget*>(QStringLiteral("SSDateCbo(0)"))->findChildren<QLineEdit*>())
            if (line->hasFocus()) line->selectAll();
        type(QStringLiteral("01/18/2025"));
        key(Qt::Key_Return);
    };
    onNextModal(fillMeet, QStringLiteral("frmMeetMaint"));
    menu(QStringLiteral("mnuMeets"));
    cancelModalWaits();
    QWidget* meets = openWindow<QWidget>();
    for (QWidget* w : childWindows())
        if (w->objectName() == QLatin1String("frmMeets")) meets = w;
    ASSERT_EQ(meets->objectName(), QStringLiteral("frmMeets"));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MEET WHERE MName = 'Winter Invitational'")), 1);
    const qint32 meet = qint32(count(QStringLiteral("SELECT Meet FROM MEET WHERE MName = 'Winter Invitational'")));
    EXPECT_EQ(workspace().currentMeet(), meet);

    // Its events: the events window offers the default events.
    kvrtest::script().answer(MsgResult::Yes);
    meets->findChild<QAction*>(QStringLiteral("mnuEvents"))->trigger();
    settle();
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM MTEVENT WHERE Meet = %1").arg(meet)), 10);

    // Entries by name: a click on "Entered" of Ana's 100 free enters her.
    activate(meets);
    kvrtest::script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    meets->findChild<QAction*>(QStringLiteral("mnuEntries"))->trigger();
    settle();
    QWidget* entries = activeChild();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->objectName(), QStringLiteral("frmEntNa"));
    auto* entryGrid = find<QTableView>(entries, QStringLiteral("TDBGEntry"));
    const int free100 = rowOf(entryGrid, 3, QStringLiteral("100"), 4, QStringLiteral("Free"));
    ASSERT_GE(free100, 0);
    clickCell(entryGrid, free100, 6); // Entered
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ENTRY WHERE Athlete = %1").arg(ana)), 1);
    closeFrame(entries);

    // Results by name: a time for the 100 free, and a DQ in the 50 free.
    activate(meets);
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    meets->findChild<QAction*>(QStringLiteral("mnuResults"))->trigger();
    settle();
    QWidget* results = activeChild();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->objectName(), QStringLiteral("frmResNa"));
    auto* eventGrid = find<QTableView>(results, QStringLiteral("TDBGMtEvents"));
    const int resultRow = rowOf(eventGrid, 4, QStringLiteral("100"), 5, QStringLiteral("Free"));
    ASSERT_GE(resultRow, 0);
    // Esc while typing a time cancels the typing only; the window stays.
    clickCell(eventGrid, resultRow, 6); // Final time
    type(QStringLiteral("1:0"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(childWindows().contains(results));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 0);
    clickCell(eventGrid, resultRow, 5);
    clickCell(eventGrid, resultRow, 6);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    EXPECT_EQ(count(QStringLiteral("SELECT Score FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 6532);
    const int dqRow = rowOf(eventGrid, 4, QStringLiteral("50"), 5, QStringLiteral("Free"));
    ASSERT_GE(dqRow, 0);
    clickCell(eventGrid, dqRow, 7); // Final DQ
    key(Qt::Key_Space);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 2);
    // Without an edit Esc closes the window.
    eventGrid->setFocus();
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(childWindows().contains(results));

    // The results list shows both swims; a comment is saved by Enter.
    menu(QStringLiteral("mnuResults"));
    QWidget* list = activeChild();
    ASSERT_EQ(list->objectName(), QStringLiteral("frmResults"));
    auto* resultGrid = find<QTableView>(list, QStringLiteral("TDBGResults"));
    EXPECT_EQ(resultGrid->model()->rowCount(), 2);
    clickCell(resultGrid, 0, 1);
    onNextModal(
        [this](QWidget* comments) {
            click(find<QLineEdit>(comments, QStringLiteral("txtComment")));
            type(QStringLiteral("Best turn yet"));
            key(Qt::Key_Return);
        },
        QStringLiteral("frmComments"));
    list->findChild<QAction*>(QStringLiteral("mnuComments"))->trigger();
    cancelModalWaits();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblComments WHERE Comment = 'Best turn yet'")), 1);
    closeFrame(list);

    // Reports > Top Times: Create Report, then Save as PDF from the preview.
    const QString pdf = path(QStringLiteral("Ana top times.pdf"));
    bool previewed = false;
    onNextModal(
        [&](QWidget* window) {
            click(find<QAbstractButton>(window, QStringLiteral("SSOCourse(0)"))); // yards only
            click(find<QAbstractButton>(window, QStringLiteral("SSCPrint(0)")));
            QWidget* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ReportPreview") && w->isVisible()) preview = w;
            if (preview) {
                previewed = true;
                kvrtest::script().clear();
                kvrtest::script().answerText(pdf);
                click(find<QAbstractButton>(preview, QStringLiteral("cmdSavePdf")));
                click(find<QAbstractButton>(preview, QStringLiteral("cmdClose")));
            }
            click(find<QAbstractButton>(window, QStringLiteral("SSCPrint(1)")));
        },
        QStringLiteral("frmRptTopTimes"));
    menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes);
    cancelModalWaits();
    EXPECT_TRUE(previewed) << kvrtest::script().messages().join(" | ").toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // File > Backup, then File > Restore of that backup.
    kvrtest::script().clear();
    onNextModal([this](QWidget* window) { click(find<QAbstractButton>(window, QStringLiteral("cmdDoBackup(0)"))); },
                QStringLiteral("frmBackup"));
    menu(QStringLiteral("mnuFile"), Menu::File::Backup);
    cancelModalWaits();
    QStringList backups;
    for (const QString& folder : {path(QString()), AppPaths::dataFolder()})
        for (const QString& file : QDir(folder).entryList({QStringLiteral("KVR-EBkup*.zip")}))
            backups << QDir(folder).filePath(file);
    ASSERT_EQ(backups.size(), 1) << kvrtest::script().messages().join(" | ").toStdString();
    ASSERT_TRUE(workspace().isOpen());
    // A result typed after the backup is gone once the backup is restored.
    const qint32 free200 = qint32(
        count(QStringLiteral("SELECT MtEvent FROM MTEVENT WHERE Meet = %1 AND Distance = 200 AND Stroke = 1 "
                             "AND I_R = 'I' ORDER BY MtEv LIMIT 1")
                  .arg(meet)));
    ASSERT_GT(free200, 0);
    addRow(QStringLiteral("RESULT"), {{"Athlete", ana}, {"Meet", meet}, {"MtEvent", free200}, {"I_R", "I"},
                                      {"Distance", 200}, {"Stroke", 1}, {"Course", "Y"}, {"F_P", "F"},
                                      {"Score", 9999}});
    kvrtest::script().answerText(backups.first());
    onNextModal([this](QWidget* window) { click(find<QAbstractButton>(window, QStringLiteral("cmdDoBackup(0)"))); },
                QStringLiteral("frmRestore"));
    kvrtest::script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    // After the restore the swimmer is chosen again.
    onNextModal(
        [this](QWidget* login) {
            find<QAbstractButton>(login, QStringLiteral("optAthlete(0)"))->setFocus();
            key(Qt::Key_Space);
            click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmLogin"));
    menu(QStringLiteral("mnuFile"), Menu::File::Restore);
    cancelModalWaits();
    ASSERT_TRUE(workspace().isOpen()) << kvrtest::script().messages().join(" | ").toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Score = 9999")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 2);
}

// On a small screen the work area scrolls to the parts of a child window outside it.
TEST_F(FirstHourTest, TheWorkAreaScrollsOnASmallScreen) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Rivera"), QStringLiteral("Ana")));
    main().resize(800, 560);
    settle();
    menu(QStringLiteral("mnuResults"));
    settle();
    QWidget* window = activeChild();
    ASSERT_NE(window, nullptr);
    QMdiArea* area = main().mdiArea();
    QMdiSubWindow* frame = area->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    // Make the frame larger than the work area, as a large window on a small screen is.
    frame->resize(area->viewport()->width() + 200, area->viewport()->height() + 150);
    settle();
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // Scrolled to the end, the frame's far corner (its close button's side) is inside the work area.
    area->horizontalScrollBar()->setFocus();
    key(Qt::Key_End);
    area->verticalScrollBar()->setFocus();
    key(Qt::Key_End);
    settle();
    const QRect shown = frame->geometry();
    EXPECT_LE(shown.right(), area->viewport()->width());
    EXPECT_LE(shown.bottom(), area->viewport()->height());
}

// Every menu path a help page names ("File > Open/New", "the Standards menu") is a menu of the main
// window; paths of a window's own menus start with a name that is no main menu and are left alone.
TEST_F(FirstHourTest, EveryMenuPathNamedInTheHelpExistsInTheMainWindow) {
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')).trimmed(); };
    // The main window's menus as paths of plain captions.
    QSet<QString> paths, roots;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& prefix) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || plain(a->text()).isEmpty()) continue;
            const QString here = prefix + QStringLiteral(" > ") + plain(a->text());
            paths.insert(here);
            if (a->menu()) walk(a->menu(), here);
        }
    };
    for (QAction* top : main().menuBar()->actions()) {
        const QString name = plain(top->text());
        if (name.isEmpty()) continue;
        roots.insert(name);
        paths.insert(name);
        if (top->menu()) walk(top->menu(), name);
    }
    ASSERT_TRUE(paths.contains(QStringLiteral("File > Open/New")));
    // "Set-up" is written with or without its hyphen.
    const auto spelled = [](QString p) { return p.replace(QStringLiteral("Setup"), QStringLiteral("Set-up")); };

    static const QRegularExpression pathPattern(
        QStringLiteral("([A-Z][\\w/-]*(?: [A-Z][\\w/-]*)*)((?: > [A-Z][\\w/'-]*(?: (?:(?:[A-Z][\\w/'-]*|to|of|format|for|from)\\b|/))*)+)"));
    // "the File menu" in plain words names a main menu ("the <b>Add</b> menu" is a window's own).
    static const QRegularExpression menuPattern(QStringLiteral("\\bthe ([A-Z][\\w-]*) menu\\b"));
    // The converter program's pages name the converter's own menus.
    const QStringList converterPages{QStringLiteral("KVR-EConversion.html"), QStringLiteral("frmSrch.html"),
                                     QStringLiteral("frmConvertRestore.html")};
    QStringList wrong;
    int named = 0;
    QDirIterator pages(AppPaths::programFile(QStringLiteral("help")), {QStringLiteral("*.html")});
    while (pages.hasNext()) {
        const QString file = pages.next();
        if (converterPages.contains(QFileInfo(file).fileName())) continue;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QTextDocument doc;
        doc.setHtml(html);
        const QString text = doc.toPlainText().simplified();
        for (auto m = pathPattern.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            QStringList parts{match.captured(1).split(QLatin1Char(' ')).last()};
            // The root is the last word before the first ">" ("click File > ..." names File).
            for (const QString& part : match.captured(2).split(QStringLiteral(" > "), Qt::SkipEmptyParts)) parts << part;
            QString root = spelled(parts.first());
            if (!roots.contains(root)) continue;
            ++named;
            // The longest leading run of words of each step that names an item.
            QString path = root;
            for (int i = 1; i < parts.size(); ++i) {
                const QStringList words = parts[i].split(QLatin1Char(' '));
                QString found;
                for (int n = int(words.size()); n > 0 && found.isEmpty(); --n) {
                    const QString candidate = path + QStringLiteral(" > ") + words.mid(0, n).join(QLatin1Char(' '));
                    if (paths.contains(candidate)) found = candidate;
                }
                if (found.isEmpty()) {
                    wrong << QFileInfo(file).fileName() + QStringLiteral(": ") + path + QStringLiteral(" > ") + parts[i];
                    break;
                }
                path = found;
            }
        }
        for (auto m = menuPattern.globalMatch(QString(html).simplified()); m.hasNext();) {
            const QString name = spelled(m.next().captured(1));
            ++named;
            if (!roots.contains(name)) wrong << QFileInfo(file).fileName() + QStringLiteral(": the ") + name + QStringLiteral(" menu");
        }
    }
    EXPECT_GT(named, 20);
    EXPECT_EQ(wrong, QStringList());
}

} // namespace
