#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/session/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractButton>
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

using namespace kvr;

namespace {

// A parent's first hour, by keys and clicks alone: a new database, two swimmers, a meet with its
// default events, entries, results with splits and a DQ, the results list, a top-times report to PDF,
// a backup and a restore.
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
                find<QLineEdit>(record, QStringLiteral("txtFirst"))->setFocus();
                type(first);
                click(find<QRadioButton>(record, boy ? QStringLiteral("SSOSex(1)") : QStringLiteral("SSOSex(0)")));
                find<QWidget>(record, QStringLiteral("SSDBirth"))->setFocus();
                type(birth);
                key(Qt::Key_Tab);
                click(find<QAbstractButton>(record, QStringLiteral("cmdSave(0)")));
            },
            QStringLiteral("frmAthMt"));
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

TEST_F(FirstHourTest, FromANewDatabaseToABackupByEventsAlone) {
    // This family's computer writes dates month first.
    DateBox::setSystemOrder(0);
    struct Restore {
        ~Restore() { DateBox::setSystemOrder(-1); }
    } restore;
    // File > Open/New: the chooser answered with a new file; the system options confirmed.
    kvrtest::script().answerText(path(QStringLiteral("Rivera.mdb")));
    onNextModal([](QWidget* options) { static_cast<QDialog*>(options)->accept(); }, QStringLiteral("frmSystem"));
    // A database without swimmers opens the athlete list with the record of the first swimmer.
    fillAthleteRecord(QStringLiteral("Ana"), false, QStringLiteral("05/04/2011"));
    menu(QStringLiteral("mnuFile(0)"));
    cancelModalWaits();
    ASSERT_TRUE(workspace().isOpen());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Rivera.mdb"))));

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
        find<QLineEdit>(record, QStringLiteral("txtName"))->setFocus();
        type(QStringLiteral("Winter Invitational"));
        auto* course = find<QComboBox>(record, QStringLiteral("CSCboCourse"));
        course->setFocus();
        key(Qt::Key_Down);
        find<QWidget>(record, QStringLiteral("SSDateCbo(0)"))->setFocus();
        type(QStringLiteral("01/18/2025"));
        key(Qt::Key_Tab);
        click(find<QAbstractButton>(record, QStringLiteral("SSComSave(0)")));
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
    clickCell(eventGrid, resultRow, 6); // Final time
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    EXPECT_EQ(count(QStringLiteral("SELECT Score FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 6532);
    const int dqRow = rowOf(eventGrid, 4, QStringLiteral("50"), 5, QStringLiteral("Free"));
    ASSERT_GE(dqRow, 0);
    clickCell(eventGrid, dqRow, 7); // Final DQ
    key(Qt::Key_Space);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 2);
    closeFrame(results);

    // The results list shows both swims.
    menu(QStringLiteral("mnuResults"));
    QWidget* list = activeChild();
    ASSERT_EQ(list->objectName(), QStringLiteral("frmResults"));
    EXPECT_EQ(find<QTableView>(list, QStringLiteral("TDBGResults"))->model()->rowCount(), 2);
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
    menu(QStringLiteral("mnuPerfRpt(0)"));
    cancelModalWaits();
    EXPECT_TRUE(previewed) << kvrtest::script().messages().join(" | ").toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // File > Backup, then File > Restore of that backup.
    kvrtest::script().clear();
    onNextModal([this](QWidget* window) { click(find<QAbstractButton>(window, QStringLiteral("cmdDoBackup(0)"))); },
                QStringLiteral("frmBackup"));
    menu(QStringLiteral("mnuFile(5)"));
    cancelModalWaits();
    QStringList backups;
    for (const QString& folder : {path(QString()), AppPaths::dataFolder()})
        for (const QString& file : QDir(folder).entryList({QStringLiteral("KVR-EBkup*.zip")}))
            backups << QDir(folder).filePath(file);
    ASSERT_EQ(backups.size(), 1) << kvrtest::script().messages().join(" | ").toStdString();
    ASSERT_TRUE(workspace().isOpen());
    // A result typed after the backup is gone once the backup is restored.
    addRow(QStringLiteral("RESULT"), {{"Athlete", ana}, {"Meet", meet}, {"I_R", "I"}, {"Score", 9999}});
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
    menu(QStringLiteral("mnuFile(6)"));
    cancelModalWaits();
    ASSERT_TRUE(workspace().isOpen()) << kvrtest::script().messages().join(" | ").toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Score = 9999")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 2);
}

} // namespace
