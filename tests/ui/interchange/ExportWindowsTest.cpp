#include "../../core/results/ResultsTestSupport.h"

#include "core/services/Workspace.h"
#include "core/interchange/import/ImportLines.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/interchange/frmExpEnt.h"
#include "ui/interchange/frmExpRes.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

using kvrtest::child;

// Saves the window's picture beside the test program for a look at its layout.
void saveScreenshot(QWidget& window, const QString& name) {
    window.adjustSize();
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

class ExportWindowsTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        session().gDBOpen = true;
        ws = std::make_unique<Workspace>(session());
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}, {"LSC", "XY"}});
        mary = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Mary"}, {"Sex", "F"}, {"Age", 13}},
                      QStringLiteral("Athlete"));
        session().gAthlete = mary;
        meet = addMeet(QStringLiteral("CITY CHAMPIONSHIPS"), QDate(2004, 6, 5), QString(), QStringLiteral("LO"));
        const qint32 event = addEvent(QStringLiteral("MTEVENT"), meet, 3, QVariant());
        resultstest::Swim swim;
        swim.athlete = mary;
        swim.score = 6523;
        swim.meet = meet;
        swim.mtEvent = event;
        swim.course = QStringLiteral("L");
        swim.rank = 1;
        addResult(swim);
        const qint32 entryEvent = addEvent(QStringLiteral("MTEVENTE"), meet, 3, QVariant());
        addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", mary}, {"I_R", "I"}, {"MtEvent", entryEvent}});
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
    }
    std::unique_ptr<Workspace> ws;
    qint32 mary = 0, meet = 0;
    QString folder;
};


TEST_F(ExportWindowsTest, EntriesWindowExportsTheChosenMeet) {
    frmExpEnt window(*ws);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmExpEnt"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Export Entries"));
    ASSERT_TRUE(window.Activate());
    EXPECT_EQ(child<QComboBox>(&window, QStringLiteral("cboMeets"))->count(), 1);
    EXPECT_EQ(window.selectedMeet(), meet);
    // A meet of long-course times only: unconverted times, not changeable.
    QCheckBox* actual = child<QCheckBox>(&window, QStringLiteral("chkActual"));
    EXPECT_TRUE(actual->isChecked());
    EXPECT_FALSE(actual->isEnabled());
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblLSC"))->text(), QStringLiteral("XY"));
    child<QLineEdit>(&window, QStringLiteral("Dir1"))->setText(folder);
    saveScreenshot(window, QStringLiteral("frmExpEnt"));
    child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
    EXPECT_EQ(window.lastArchive(), folder + QStringLiteral("/ABC-XY-Entries001.ZIP"));
    EXPECT_TRUE(QFileInfo::exists(window.lastArchive()));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Entries exported to ") + window.lastArchive());
}

TEST_F(ExportWindowsTest, ResultsWindowKindsAndCurrentMeet) {
    {
        frmExpRes window(*ws);
        ASSERT_TRUE(window.Activate());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Export Results"));
        QComboBox* meets = child<QComboBox>(&window, QStringLiteral("cboMeets"));
        ASSERT_EQ(meets->count(), 2);
        EXPECT_EQ(meets->itemText(0), QStringLiteral("All Meets"));
        EXPECT_FALSE(child<QCheckBox>(&window, QStringLiteral("chkSince"))->isVisibleTo(&window));
        meets->setCurrentIndex(1);
        child<QLineEdit>(&window, QStringLiteral("Dir1"))->setText(folder);
        saveScreenshot(window, QStringLiteral("frmExpRes-results"));
        child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
        EXPECT_EQ(window.lastArchive(), folder + QStringLiteral("/ABC-XY-Results001.ZIP"));
        EXPECT_EQ(ws->currentMeet(), meet);
        meets->setCurrentIndex(0);
        child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
        EXPECT_EQ(ws->currentMeet(), 0);
    }
    {
        frmExpRes window(*ws);
        window.forBest = true;
        ASSERT_TRUE(window.Activate());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Export Best Times"));
        QComboBox* courses = child<QComboBox>(&window, QStringLiteral("ComboArray(3)"));
        EXPECT_EQ(courses->count(), 3);
        courses->setCurrentIndex(2);
        EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblBest"))->text(), QStringLiteral("Best Times LCM"));
        QCheckBox* since = child<QCheckBox>(&window, QStringLiteral("chkSince"));
        DateBox* date = child<DateBox>(&window, QStringLiteral("SSDateSince"));
        EXPECT_FALSE(date->isEnabled());
        since->setChecked(true);
        EXPECT_TRUE(date->isEnabled());
        date->setDate(QDate(2004, 1, 1));
        child<QLineEdit>(&window, QStringLiteral("Dir1"))->setText(folder);
        saveScreenshot(window, QStringLiteral("frmExpRes-best"));
        child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
        EXPECT_EQ(window.lastArchive(), folder + QStringLiteral("/ABC-XY-Best001.ZIP"));
        EXPECT_EQ(script().messages().last(), QStringLiteral("1 Individual Results exported to ") + window.lastArchive());
    }
    {
        frmExpRes window(*ws);
        window.forBest = true;
        window.forProof = true;
        ASSERT_TRUE(window.Activate());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Export Proof of Time"));
        EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblBest"))->text(), QStringLiteral("Best Times for Proof"));
        EXPECT_FALSE(child<QCheckBox>(&window, QStringLiteral("chkSplits"))->isVisibleTo(&window));
        saveScreenshot(window, QStringLiteral("frmExpRes-proof"));
    }
}

TEST_F(ExportWindowsTest, MissingTeamOrResultsCloseTheWindows) {
    userDb().execute(QStringLiteral("DELETE FROM RESULT"));
    frmExpRes results(*ws);
    EXPECT_FALSE(results.Activate());
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("No results available.")}));
    script().clear();
    userDb().execute(QStringLiteral("DELETE FROM TEAM"));
    frmExpEnt entries(*ws);
    EXPECT_FALSE(entries.Activate());
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("You need to go to the Setup Menu on the main KVR-E menu and enter your Team "
                                          "information.")}));
}

// The OV3 header carries the installation's user name in its columns 76-120.
TEST_F(ExportWindowsTest, TheOv3HeaderCarriesTheUserName) {
    session().gUserName = QStringLiteral("Pat Lee");
    for (bool entries : {false, true}) {
        std::unique_ptr<QDialog> window;
        if (entries) window = std::make_unique<frmExpEnt>(*ws);
        else window = std::make_unique<frmExpRes>(*ws);
        ASSERT_TRUE(entries ? static_cast<frmExpEnt*>(window.get())->Activate()
                            : static_cast<frmExpRes*>(window.get())->Activate());
        child<QLineEdit>(window.get(), QStringLiteral("Dir1"))->setText(folder);
        child<QPushButton>(window.get(), QStringLiteral("OKButton"))->click();
        const QString archive = entries ? static_cast<frmExpEnt*>(window.get())->lastArchive()
                                        : static_cast<frmExpRes*>(window.get())->lastArchive();
        const QString work = path(entries ? QStringLiteral("entries") : QStringLiteral("results"));
        QDir().mkpath(work);
        QString problem;
        import::extractImportArchive(archive, work, &problem);
        QFile ov3(QDir(work).filePath(QStringLiteral("HFILE001.OV3")));
        ASSERT_TRUE(ov3.open(QIODevice::ReadOnly)) << entries;
        const QString header = QString::fromLatin1(ov3.readLine());
        EXPECT_EQ(header.mid(75, 45), QStringLiteral("Pat Lee").leftJustified(45)) << entries;
    }
}


// The scripted answers, with a look at the window each time a message shows.
class PeekingPrompt : public Prompt {
public:
    std::function<void()> atMessage;
    MsgResult msgBox(const QString& text, int style, const QString& title) override {
        if (atMessage) atMessage();
        return script().msgBox(text, style, title);
    }
    std::optional<QString> inputBox(const QString& p, const QString& title, const QString& defaultText) override {
        return script().inputBox(p, title, defaultText);
    }
    QString openFile(const FileDialogSpec& spec) override { return script().openFile(spec); }
    QString saveFile(const FileDialogSpec& spec) override { return script().saveFile(spec); }
    QString chooseFolder(const FileDialogSpec& spec) override { return script().chooseFolder(spec); }
};


// The bar stands at 100 % behind the closing message of both exports.
TEST_F(ExportWindowsTest, ProgressIsCompleteWhenTheExportSaysSo) {
    PeekingPrompt peek;
    setPrompt(&peek);
    QList<int> shown;
    {
        frmExpEnt window(*ws);
        ASSERT_TRUE(window.Activate());
        window.show();
        auto* bar = child<QProgressBar>(&window, QStringLiteral("SSPExp"));
        peek.atMessage = [&] { shown << (bar->isVisible() ? bar->value() : -1); };
        child<QLineEdit>(&window, QStringLiteral("Dir1"))->setText(folder);
        child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
    }
    {
        frmExpRes window(*ws);
        ASSERT_TRUE(window.Activate());
        window.show();
        auto* bar = child<QProgressBar>(&window, QStringLiteral("SSPExp"));
        peek.atMessage = [&] { shown << (bar->isVisible() ? bar->value() : -1); };
        child<QLineEdit>(&window, QStringLiteral("Dir1"))->setText(folder);
        child<QPushButton>(&window, QStringLiteral("OKButton"))->click();
    }
    setPrompt(&script());
    EXPECT_EQ(script().messages().size(), 2) << script().messages().join('|').toStdString();
    EXPECT_EQ(shown, (QList<int>{100, 100}));
}

// The export windows as the user reaches them: File > Export inside the main window.
class ExportFromMenuTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}, {"LSC", "XY"}});
        ann = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ann"));
        older = addMeet(QStringLiteral("Spring Open"), QStringLiteral("2003-05-01"), QStringLiteral("YO"));
        goal = addMeet(QStringLiteral("Goal Meet"), QStringLiteral("2003-09-01"));
        workspace().database().execute(QStringLiteral("UPDATE MEET SET Type = 'G' WHERE Meet = ?"), {goal});
        newer = addMeet(QStringLiteral("Summer Champs"), QStringLiteral("2003-07-01"), QStringLiteral("L"));
        for (qint32 meet : {older, goal, newer}) {
            addRow(QStringLiteral("RESULT"), {{"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6000},
                                              {"Stroke", 1}, {"Distance", 100}, {"Meet", meet}, {"MtEvent", meet},
                                              {"F_P", "F"}, {"Rank", 1}});
            addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", ann}, {"I_R", "I"}, {"MtEvent", meet}});
        }
        chooseSwimmer(ann);
    }
    static QStringList lines(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    static QString line(const QString& start, const QString& name) {
        return QLocale().toString(QDate::fromString(start, Qt::ISODate), QLocale::ShortFormat) + QLatin1Char(' ') + name;
    }
    qint32 ann = 0, older = 0, goal = 0, newer = 0;
};

// Meet Results offers every meet but the goal meet, newest first, with the current meet chosen.
TEST_F(ExportFromMenuTest, ResultsOfferTheMeetsWithTheCurrentOneChosen) {
    workspace().setCurrentMeet(older);
    QStringList offered;
    int chosen = -1;
    QString team;
    onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
            offered = lines(meets);
            chosen = meets->currentIndex();
            team = find<QLabel>(window, QStringLiteral("lblCode"))->text() + QLatin1Char('|') +
                   find<QLabel>(window, QStringLiteral("lblLSC"))->text();
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmExpRes"));
    menu(QStringLiteral("mnuExport"), 3);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("All Meets"), line("2003-07-01", "Summer Champs"),
                                    line("2003-05-01", "Spring Open")}));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(team, QStringLiteral("ABC|XY"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Meet Entries starts on the current meet; a meet of one course's times exports them unconverted,
// which the user cannot turn off, and moving to another meet frees the box again.
TEST_F(ExportFromMenuTest, EntriesStartOnTheCurrentMeetAndFollowItsCourse) {
    workspace().setCurrentMeet(older);
    QStringList offered;
    QList<bool> actual, free;
    onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
            auto* box = find<QCheckBox>(window, QStringLiteral("chkActual"));
            offered = lines(meets);
            actual << box->isChecked();
            free << box->isEnabled();
            meets->setFocus();
            key(Qt::Key_Up);
            actual << box->isChecked();
            free << box->isEnabled();
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmExpEnt"));
    menu(QStringLiteral("mnuExport"), 2);
    // Entry meets are listed by their entries: the goal meet has some too.
    EXPECT_EQ(offered, (QStringList{line("2003-09-01", "Goal Meet"), line("2003-07-01", "Summer Champs"),
                                    line("2003-05-01", "Spring Open")}));
    EXPECT_EQ(actual, (QList<bool>{true, false}));
    EXPECT_EQ(free, (QList<bool>{false, true}));
}

// A long meet name shows whole in the meet box of both windows, not cut at the box's first width.
TEST_F(ExportFromMenuTest, BothWindowsShowALongMeetNameWhole) {
    workspace().database().execute(QStringLiteral("UPDATE MEET SET MName = 'Regional Age Group Champs Open' WHERE Meet = ?"),
                                   {newer});
    workspace().notifyMeetsChanged();
    for (const auto& [index, name] : {std::pair{3, "frmExpRes"}, std::pair{2, "frmExpEnt"}}) {
        SCOPED_TRACE(name);
        int field = 0, text = 0;
        onNextModal(
            [&](QWidget* window) {
                auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
                QStyleOptionComboBox option;
                option.initFrom(meets);
                field = meets->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, meets).width();
                for (const QString& item : lines(meets))
                    text = std::max(text, meets->fontMetrics().horizontalAdvance(item));
                key(Qt::Key_Escape);
            },
            QString::fromLatin1(name));
        menu(QStringLiteral("mnuExport"), index);
        EXPECT_GT(text, 0);
        EXPECT_GE(field, text);
    }
}

} // namespace
