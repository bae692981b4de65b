#include "support/WindowTest.h"
#include "ui/results/ResultsByNameStep.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/frmResNa.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QScreen>
#include <QDialog>
#include <QFileInfo>
#include <QTableView>

using namespace kvr;
using kvrtest::script;

namespace {

// Counts every mouse press, release and double click the application sees.
class MouseCounter : public QObject {
public:
    MouseCounter() { qApp->installEventFilter(this); }
    ~MouseCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) ++count;
        return false;
    }
};

// A family's first hour with the keyboard alone, not one mouse event: a meet with its events, an entry,
// a result with its splits, and the meet's results report saved as PDF from the preview.
class KeyboardFirstHourTest : public kvrtest::WindowTest {
protected:
    qint64 number(const QString& sql) const { return workspace().database().scalar(sql).toLongLong(); }

    // The control with the keyboard: a cell editor counts as its grid, a date box's text as the box.
    static QString focusedName() {
        QWidget* at = focused();
        for (QWidget* w = at; w; w = w->parentWidget())
            if (qobject_cast<QTableView*>(w) || qobject_cast<DateBox*>(w)) return w->objectName();
        return at ? at->objectName() : QStringLiteral("none");
    }
    // Tab until the control of that name has the keyboard.
    static bool tabTo(const QString& name) {
        QStringList seen;
        for (int i = 0; i < 40 && focusedName() != name; ++i) {
            seen << focusedName();
            key(Qt::Key_Tab);
        }
        EXPECT_EQ(focusedName(), name) << "Tab passed " << seen.join(QLatin1Char(' ')).toStdString();
        return focusedName() == name;
    }
    // Down (or Up) in a grid until its current row shows these distance and stroke texts.
    static bool arrowToEvent(QTableView* grid, int distanceColumn, const QString& distance, const QString& stroke) {
        const auto here = [&] {
            const int row = grid->currentIndex().row();
            const auto text = [&](int c) { return grid->model()->index(row, c).data().toString().trimmed(); };
            return text(distanceColumn) == distance && text(distanceColumn + 1) == stroke;
        };
        for (int i = 0; i < grid->model()->rowCount() && !here(); ++i) key(Qt::Key_Down);
        return here();
    }
};

TEST_F(KeyboardFirstHourTest, AMeetAnEntryAResultWithSplitsAndAReportByKeysAlone) {
    // This family's computer writes dates month first.
    kvrtest::useDateOrder(0);
    struct Restore {
        ~Restore() { kvrtest::useDateOrder(-1); }
    } restore;
    openNewDatabase(QStringLiteral("Rivera.mdb"));
    const qint32 ana = addSwimmer(QStringLiteral("Rivera"), QStringLiteral("Ana"));
    chooseSwimmer(ana);
    // What File > Open/New and Set-up gave this family before: its options and its team.
    addRow(QStringLiteral("OPTIONS"), {{"Line1", "Rivera family"}});
    addRow(QStringLiteral("TEAM"), {{"TCode", "BD"}, {"TName", "Blue Dolphins"}});
    script().clear();
    MouseCounter mice;

    // Alt+M: without meets the Meet Browser opens the record of a new meet; Enter in the date saves it.
    bool meetTyped = false;
    onNextModal(
        [&](QWidget* record) {
            const auto giveUp = [record] { static_cast<QDialog*>(record)->reject(); };
            if (!tabTo(QStringLiteral("txtName"))) return giveUp();
            type(QStringLiteral("Winter Invitational"));
            // A course is chosen with the arrow: the first one, yards.
            if (!tabTo(QStringLiteral("CSCboCourse"))) return giveUp();
            key(Qt::Key_Down);
            if (!tabTo(QStringLiteral("SSDateCbo(0)"))) return giveUp();
            type(QStringLiteral("01/18/2025"));
            meetTyped = true;
            key(Qt::Key_Return);
            EXPECT_FALSE(record->isVisible()) << script().messages().join(" | ").toStdString();
            if (record->isVisible()) giveUp();
        },
        QStringLiteral("frmMeetMaint"));
    key(Qt::Key_M, Qt::AltModifier);
    // The wait window shown while a window opens gives the keyboard back to the main window.
    backToMain();
    cancelModalWaits();
    ASSERT_TRUE(meetTyped);
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MEET WHERE MName = 'Winter Invitational'")), 1)
        << script().messages().join(" | ").toStdString();
    const qint64 meet = number(QStringLiteral("SELECT Meet FROM MEET"));

    // Alt+V: the events window offers the default events; Esc closes it, Alt+M brings the browser back.
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_NE(openWindow<frmMeets>(), nullptr);
    script().answer(MsgResult::Yes);
    key(Qt::Key_V, Qt::AltModifier);
    backToMain();
    ASSERT_GT(number(QStringLiteral("SELECT COUNT(*) FROM MTEVENT WHERE Meet = %1").arg(meet)), 10);
    key(Qt::Key_Escape);
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(activeChild(), openWindow<frmMeets>());

    // Entries (Tab to its tool button, Space: the browser's Alt+E is Edit): Entries by Name on Ana, the
    // keyboard on the events; Down to the 100 free, a time typed enters her.
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    ASSERT_TRUE(tabTo(QStringLiteral("SSCTool(4)")));
    key(Qt::Key_Space);
    backToMain();
    auto* entries = openWindow<frmEntNa>();
    ASSERT_NE(entries, nullptr);
    auto* entryGrid = find<QTableView>(entries, QStringLiteral("TDBGEntry"));
    ASSERT_EQ(focusedName(), QStringLiteral("TDBGEntry"));
    ASSERT_TRUE(arrowToEvent(entryGrid, EntryGridModel::Distance, QStringLiteral("100"), QStringLiteral("Free")));
    if (entryGrid->currentIndex().column() != EntryGridModel::CustomTime) key(Qt::Key_Right);
    type(QStringLiteral("1:10.00"));
    key(Qt::Key_Return);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ENTRY WHERE Athlete = %1 AND Score = 7000").arg(ana)), 1);
    key(Qt::Key_Escape);
    ASSERT_EQ(openWindow<frmEntNa>(), nullptr);

    // Alt+M, Alt+R: Results by Name, which opens on the events; the 100 free's final time, then its splits.
    key(Qt::Key_M, Qt::AltModifier);
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    key(Qt::Key_R, Qt::AltModifier);
    backToMain();
    auto* results = openWindow<frmResNa>();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(focusedName(), QStringLiteral("TDBGMtEvents"));
    ASSERT_TRUE(arrowToEvent(find<QTableView>(results, QStringLiteral("TDBGMtEvents")), 4, QStringLiteral("100"), QStringLiteral("Free")));
    for (int i = 0; i < 6; ++i) key(Qt::Key_Right); // the Final Time
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(number(QStringLiteral("SELECT Score FROM RESULT WHERE Athlete = %1 AND Meet = %2").arg(ana).arg(meet)), 6532);
    ASSERT_NE(resultstest::splitsEditor(), nullptr);
    ASSERT_EQ(focusedName(), QStringLiteral("TDBGSplits"));
    type(QStringLiteral("31.50"));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo(QStringLiteral("cmdSave(0)")));
    key(Qt::Key_Space);
    EXPECT_EQ(resultstest::splitsEditor(), nullptr);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SPLITS WHERE Split = 3150")), 1);
    backToMain();

    // Alt+P: the meet results report; Create Report, Save as PDF in the preview, Alt+C closes it.
    const QString pdf = path(QStringLiteral("Winter results.pdf"));
    bool previewed = false;
    int previewWidth = 0, screenWidth = 0;
    onNextModal(
        [&](QWidget* window) {
            if (!tabTo(QStringLiteral("SSCPrint(0)"))) return static_cast<QDialog*>(window)->reject();
            key(Qt::Key_Space);
            QWidget* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ReportPreview") && w->isVisible()) preview = w;
            if (!preview) return static_cast<QDialog*>(window)->reject();
            // The window manager gives the new window the keyboard.
            if (!preview->isActiveWindow()) preview->activateWindow(), settle();
            previewed = true;
            // Its buttons fit the small screen: Save as PDF and Close are not off its edge.
            previewWidth = preview->frameGeometry().width();
            screenWidth = preview->screen()->availableGeometry().width();
            script().clear();
            script().answerText(pdf);
            if (tabTo(QStringLiteral("cmdSavePdf"))) key(Qt::Key_Space);
            key(Qt::Key_C, Qt::AltModifier);
            if (!window->isActiveWindow()) window->activateWindow(), settle();
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmRptMeet"));
    key(Qt::Key_P, Qt::AltModifier);
    cancelModalWaits();
    EXPECT_TRUE(previewed) << script().messages().join(" | ").toStdString();
    EXPECT_LE(previewWidth, screenWidth);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // Esc leaves Results by Name.
    backToMain();
    key(Qt::Key_Escape);
    EXPECT_EQ(openWindow<frmResNa>(), nullptr);
    EXPECT_EQ(mice.count, 0);
}

} // namespace
