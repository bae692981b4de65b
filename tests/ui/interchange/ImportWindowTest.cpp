/*
 * Writes small results and event files in each format the import accepts, hands them to the
 * program through a scripted file chooser, and checks what the import windows show, store and say.
 * The builders at the top make single lines and whole files; the fixtures open a database and
 * drive the windows from the main window's menus. A menu call does not return until its window
 * closes, so answers are queued and the work on the window is handed over beforehand, as an action
 * or a timer that waits until the file has been read. Database, scripted prompt and report runner
 * are shared state: tests that run several files clear the script between them, and whatever a
 * test installs it has to take out again.
 */
#include "core/interchange/import/ImportTestSupport.h"

#include "core/app/Session.h"
#include "core/interchange/import/CheckValues.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/export/ExportRuns.h"
#include "platform/db/RowSet.h"
#include "support/ScriptedPrompt.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "core/services/Workspace.h"
#include "platform/archive/ZipWriter.h"
#include "platform_gui/report/ReportPreview.h"
#include "core/reports/engine/ReportRun.h"
#include "platform/db/Database.h"
#include "core/interchange/import/OvvImport.h"
#include "ui/interchange/frmImpPX.h"
#include "support/MeetRemoval.h"
#include "support/MenuDialogTest.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QApplication>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace kvr;
using namespace importtest;
using kvrtest::script;

namespace {

// The OV3 fixture lines in this document pass through here, so a test that alters a field has to
// do it on the Line before this call, not on the finished string.
QString ov3(Line l) { return l.ov3(); }

// The defaults give a file the results import accepts. With type "02" the same header introduces
// an entries file that stores nothing, and with another maker the file is refused as not being an
// Orvane one.
QString a1(const char* type = "09", const char* maker = "Orvane, Ltd") {
    // Positions count from 1 and the record code fills columns 1 and 2, so the first field sits at
    // 3. The two characters of the type take 3 and 4, which is why the next text starts at 5.
    return ov3(Line("A1", 130).put(3, type).put(5, "Exported Results").put(30, maker).put(45, "KVR-E  2.1Da")
                   .put(59, "06152024 14:07"));
}
// Dates are month, day, year without separators: 06142024 is 14 June 2024. The start at column 93
// takes eight characters and so ends right before the closing date at 101.
QString ob1() {
    return ov3(Line("B1", 130).put(3, "CITY CHAMPIONSHIPS").put(48, "CITY POOL").put(93, "06142024").put(101, "06152024"));
}
// Names the swimmer for the event and swim lines that follow. The five characters "    1" at
// column 4 are the same ones oe1 writes at its column 4; keep the two alike when changing either.
QString od1(const char* last, const char* first, const char* sex) {
    return ov3(Line("D1", 130).put(3, sex).put(4, "    1").put(9, last).put(29, first).put(89, "03152010").put(97, " 14"));
}
// Last name and sex are fixed to SMITH and M here, even where the D1 line before it says MARY and
// F. The family test still expects that swim to be stored for Mary, so the swimmer is not told by
// these two fields alone.
QString oe1(int distance, const char* stroke, int event) {
    // The distance is set to the right of columns 16 to 21, so the stroke follows directly at 22;
    // in the same way the event number fills 39 to 41. A wider field would run into its neighbour.
    return ov3(Line("E1", 130).put(3, "M").put(4, "    1").put(9, "SMITH").put(14, "M").put(15, "M")
                   .right(16, 6, QString::number(distance)).put(22, stroke).put(23, " 13 14")
                   .right(39, 3, QString::number(event)).put(86, " 14").put(89, " 14"));
}
// A swim belongs to the E1 line before it. Put ahead of its event, it passes the opening check but
// stops the run, which AStoppedRunListsTheProblemLineInWholeParts relies on.
QString oe2(const char* round, const char* time) {
    return ov3(Line("E2", 130).put(3, round).right(4, 8, time).put(12, "L").put(13, " ").right(30, 4, "2"));
}

// Order matters, and so do the positions: indexes 0 to 7 hold A1, B1, B2, C1, D1, E1, E2 and Z0. A
// test inserts a line at index 5 to get between the swimmer and the event, so a line added before
// that point moves its target.
QStringList ov3File(const char* type = "09") {
    return {a1(type), ob1(), ov3(Line("B2", 130).put(99, "L")), ov3(Line("C1", 130).put(3, "ABC").put(8, "AQUA BEARS")),
            od1("SMITH", "JOHN", "M"), oe1(200, "A", 7), oe2("F", "124.00"), ov3(Line("Z0", 130))};
}

// Holds one meet, one team and two swims, one of John Smith's and one of Jim Doe's. The check
// counts both swims (2) and the file report lists both, while an import for John stores 1; tests
// use that gap to tell the counts apart.
QStringList sdifFile(bool px2 = false) {
    QStringList lines{a0(), b1(), c1(), d0("SMITH, JOHN"), d3(), d0("DOE, JIM", "M", 200, "2", 14, "", "2:30.00"),
                      Line("D3").put(3, "XYZ"), z0()};
    // A PX2 file has the same lines, each run through marked(). The loop goes by reference because
    // the finished strings are replaced in place; leaving one line unmarked would make a mixed
    // file.
    if (px2)
        for (QString& l : lines) l = importtest::marked(l);
    return lines;
}

// A swimmer with many swims: long enough for the progress to move and for a cancel to land.
QStringList longSdifFile(int swims) {
    // The three header lines come first because the swims below need a meet and a team to belong
    // to.
    QStringList lines{a0(), b1(), c1()};
    for (int i = 0; i < swims; ++i) {
        // Distance changes with each swim and stroke after every seven, so 7 x 5 = 35 pairs come
        // up before they repeat. For i = 9 that gives distance 200 (9 % 7 = 2), stroke 2 (9 / 7 =
        // 1, plus 1) and event 10. At i = 35 the pair is 50 and stroke 1 again, but the event
        // number, 36, still differs from the first one's.
        const int distance = QList<int>{50, 100, 200, 400, 500, 1000, 1650}.at(i % 7);
        // The pointer from constData() belongs to a temporary that lives until the end of this
        // statement. That covers the call to d0, but the pointer must not be moved into a variable
        // of its own.
        lines << d0("SMITH, JOHN", "M", distance, QString::number(1 + (i / 7) % 5).toLatin1().constData(), i + 1);
        lines << d3();
    }
    lines << z0();
    return lines;
}

// The first name is fixed to JOHN; the last name decides whether the file fits the database. "DOE"
// gets it refused for a database whose swimmer is SMITH, although the first name agrees.
QString kvnHeader(const char* last = "SMITH") {
    return Line("", 81).put(1, "JOHN").put(21, last).put(62, "Orvane, Ltd");
}
// Fixed columns again: the stroke digit in 1, the distance to the right of 2 to 5, the time to the
// right of 6 to 13. The time is a whole number without a point, such as 6234.
QString kvnResult(int stroke, int distance, int time) {
    return Line("", 81).put(1, QString::number(stroke)).right(2, 4, QString::number(distance))
        .right(6, 8, QString::number(time)).put(15, "Y").put(16, "F").put(18, "06/14/2024").put(29, "06/15/2024")
        .put(40, "CITY CHAMPS").put(77, "01").put(79, "  2");
}
// One header, one result and one line with two splits, 3010 and 6234, the second equal to the time
// of the result. The import is expected to count 1 result and 2 splits from it.
QStringList kvnFile() {
    return {kvnHeader(), kvnResult(1, 100, 6234), Line("", 81).put(1, " 0").right(3, 6, "3010").right(11, 6, "6234")};
}

// The window's closing word when it goes away without a usable file. Where a reason is given as
// well, this comes after it, so the tests look for it as the last message.
const QString kNoValidFile = QStringLiteral("No valid import file selected.");

QString text(const QWidget* window, const QString& name) { return kvrtest::child<QLabel>(window, name)->text(); }
// Returned as shown, with the space at either end that the status texts carry: " Import Successful
// ". Compare with those spaces, or trim first as fileChecked does.
QString statusOf(const QWidget* window) { return text(window, QStringLiteral("StatusBarImport(1)")); }
QProgressBar* progressOf(const QWidget* window) {
    return kvrtest::child<QProgressBar>(window, QStringLiteral("SSPProgress"));
}
// A pass is under way: its progress bar shows and has moved (each pass shows it at 0 as it starts).
bool passRunning(const QWidget* window) {
    // isVisibleTo looks at the bar and the widgets between it and the window, so the answer does
    // not depend on the window itself being on the screen. A value of 0 does not count as running,
    // because then nothing has been read yet and a cancel would test the start rather than the
    // middle of a pass.
    const QProgressBar* bar = progressOf(window);
    return bar->isVisibleTo(window) && bar->value() > 0;
}

// The import window once it has read its file: no progress bar shows, no check is under way, and its
// status or the file's producer shows.
bool fileChecked(QWidget* w) {
    auto* window = qobject_cast<frmImpPX*>(w);
    // Trimmed because the status texts begin with a space; without it neither of the startsWith
    // tests below could match such a text.
    const QString status = statusOf(w).trimmed();
    // The last condition covers the window as it first opens, when no bar shows and status and
    // producer are both blank. Without it that moment would pass for a finished check, and a
    // test's action would run before the file was read.
    return window && !progressOf(w)->isVisibleTo(w) && !status.startsWith(QLatin1String("Checking")) &&
           !status.startsWith(QLatin1String("Initial")) &&
           (!status.isEmpty() || !text(w, QStringLiteral("lblInfo(0)")).isEmpty());
}

// The import windows as the user reaches them from the main window's menus, with John Smith the
// current swimmer of a new database.
class ImportWindowTest : public kvrtest::MenuDialogTest {
protected:
    // The swimmer has to exist before being chosen, and the imports under test are for the chosen
    // one. Tests compare whole message lists and count prompt calls, so the script is emptied as
    // the last step.
    void SetUp() override {
        MenuDialogTest::SetUp();
        openNewDatabase();
        john = addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M"));
        chooseSwimmer(john);
        // The options Set-up gives a family: the reports print them in their headers.
        addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}});
        script().clear();
    }
    // The runner installed by recordReports holds a pointer to this fixture. It is taken out
    // first, so no report can reach the fixture once it is being torn down.
    void TearDown() override {
        runReportsWith({});
        MenuDialogTest::TearDown();
    }

    // Reports are recorded instead of shown; the runner answers runnerAnswer.
    void recordReports() {
        // The lambda captures the fixture, not the value of runnerAnswer, so the answer is read
        // when a report runs. A test may therefore call recordReports first and set runnerAnswer
        // to false afterwards.
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return runnerAnswer;
        });
    }

    // The ways into the same window, frmImpPX. FileReports opens it to print what a file holds
    // instead of storing it, and OnlineService puts an instructions window in front.
    enum class From { Import, OnlineService, FileReports };
    // Opens the import window from its menu item (the online service's item after OK on its
    // instructions); once the window has read the chosen file runs action on it, then Esc closes it.
    // False when the window closed before (it refused the file or none was chosen).
    bool withImportWindow(const std::function<void(QWidget*)>& action, From from = From::Import) {
        // Registered before the menu is used, because the instructions open first and hold up the
        // menu call until they are answered. Their cmdImp(0) leads on to the file chooser; the
        // button of the same name in the import window starts the import.
        if (from == From::OnlineService)
            onNextModal([](QWidget* info) { click(find<QPushButton>(info, QStringLiteral("cmdImp(0)"))); },
                        QStringLiteral("frmRVOInfo"));
        const QString name = from == From::FileReports ? QStringLiteral("mnuReport") : QStringLiteral("mnuImport");
        // Positions within the menu: item 5 of the report menu for FileReports, otherwise item 0
        // of the import menu for Import and item 1 for OnlineService. A new menu item placed
        // before one of these shifts the number.
        const int index = from == From::FileReports ? 5 : from == From::Import ? 0 : 1;
        // fileChecked is the condition the action waits for. A refused file closes the window
        // before the condition is met, and this is how callers get false.
        return withDialog(name, index, QStringLiteral("frmImpPX"), action, fileChecked);
    }
    // The same for File > Import > Meet Events, once the window shows the file's meet.
    bool withEventWindow(const std::function<void(QWidget*)>& action) {
        // The meet name is filled from the file, so a label that is no longer empty serves as the
        // sign that the header was read. A file that is turned away leaves the action unrun and
        // the result false.
        return withDialog(QStringLiteral("mnuImport"), Menu::Import::MeetEvents, QStringLiteral("frmImpEv"), action,
                          [](QWidget* window) { return !text(window, QStringLiteral("lblMeetName")).isEmpty(); });
    }

    // Writes a fixture file under the temporary home and answers the file chooser with it.
    QString writeFile(const QString& name, const QByteArray& data) {
        // Leaves the script alone: the caller queues the returned path itself, or uses choose()
        // below, which does both.
        const QString file = path(name);
        QFile f(file);
        // The mode has no Text flag, so the bytes reach the disk as given and the CRLF line ends
        // stay as crlf() made them on every platform. EXPECT is used because an ASSERT cannot
        // return from a function that has a value to return.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return file;
    }
    // Joins the lines with crlf(), writes them and queues the path as the next answer. Answers are
    // used in the order queued, so in a test with several choosers the call has to come at the
    // right point, after any script().clear().
    QString choose(const QString& name, const QStringList& lines) {
        const QString file = writeFile(name, crlf(lines));
        script().answerText(file);
        return file;
    }
    db::Database& userDb() { return workspace().database(); }
    // The table name is joined into the statement because SQL takes values, not names, as
    // parameters. Pass table names from the test code itself.
    qint64 count(const QString& table) { return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }
    qint64 results() { return count(QStringLiteral("RESULT")); }
    qint64 meets() { return count(QStringLiteral("MEET")); }
    // Added to failure output: when a window closes too early, the messages tell which refusal
    // closed it.
    static QString said() { return script().messages().join('|'); }

    qint32 john = 0;
    // One entry for each report the program asked for while recordReports is in force; tests that
    // loop over files clear it each round.
    QList<basReport::ReportJob> jobs;
    // What the recorded runner tells the program: true for a report that worked, false for one
    // that failed and has to lead to the program-error box.
    bool runnerAnswer = true;
};

// The scripted answers, with the error boxes shown as the program shows them.
class ErrorBoxPrompt : public Prompt {
public:
    // The style holds buttons and icon in one number, so the mask picks out the icon bits before
    // comparing. A critical message opens a real modal box and is not passed to the script: the
    // test must have a handler waiting to close it, and must look in the box, not in
    // script().messages(), for its text.
    MsgResult msgBox(const QString& text, int style, const QString& title) override {
        if ((style & mb::IconMask) == mb::Critical) return m_boxes.msgBox(text, style, title);
        return script().msgBox(text, style, title);
    }
    // The other questions go on to the shared script, so a test using this prompt queues its file
    // answers as usual.
    std::optional<QString> inputBox(const QString& p, const QString& title, const QString& defaultText) override {
        return script().inputBox(p, title, defaultText);
    }
    QString openFile(const FileDialogSpec& spec) override { return script().openFile(spec); }
    QString saveFile(const FileDialogSpec& spec) override { return script().saveFile(spec); }
    QString chooseFolder(const FileDialogSpec& spec) override { return script().chooseFolder(spec); }

private:
    // Draws the real boxes. It lives as long as the prompt, which therefore has to stay in place
    // until the last box is closed.
    QtPrompt m_boxes;
};

// A line that fails the check is listed in the error box in two parts: the first 80 characters
// between ">>" and "<<" on one line of the box, the other 80 on the next, neither broken.
TEST_F(ImportWindowTest, TheCheckListsTheFaultyLineInTwoWholeParts) {
    // The program keeps a pointer to this local object. It has to be given back the shared script
    // before the test ends, which the setPrompt at the end does; an ASSERT that fails inside the
    // handler leaves only the handler, so that line is still reached.
    ErrorBoxPrompt boxes;
    setPrompt(&boxes);
    // The sex "Q" is the fault the check has to name: the box must end with "Problem: Sex Code".
    // The long name and the added fields fill the line, so that both halves have text to measure.
    const QString bad = Line(d0("WOLFESCHLEGEL, MAXIMILIAN W", "Q")).put(40, "MAXWOLF12345").put(53, "USA");
    choose(QStringLiteral("meet.sd3"), {a0(), b1(), c1(), bad, d3(), z0()});
    const QString first = ">>" + bad.left(80) + "<<", second = ">>" + bad.mid(80) + "<<";
    bool shown = false;
    // Set up before the import window opens, because the box comes up while the opening check
    // runs, inside the withImportWindow call below. The name is left empty and the box is
    // recognised by its class.
    kvrtest::onNextModal(
        [&](QWidget* w) {
            shown = true;
            // Widths are compared further down, so pending layout work is done first.
            settle();
            EXPECT_EQ(w->windowTitle(), "error");
            // The object name Qt itself gives the text label inside a QMessageBox.
            auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // Splitting at the line ends makes contains() compare entire lines, so a part that
            // shares its line with other text would not be found.
            const QStringList lines = label->text().split("\r\n");
            EXPECT_TRUE(lines.contains(first) && lines.contains(second)) << label->text().toStdString();
            EXPECT_TRUE(label->text().endsWith("Problem: Sex Code"));
            // A part counts as unbroken when the label has at least the width the part needs in
            // the label's own font. The box must reach that width without growing past the free
            // area of the screen.
            const QFontMetrics fm(label->font());
            const int room = label->contentsRect().width();
            EXPECT_GE(room, fm.horizontalAdvance(first));
            EXPECT_GE(room, fm.horizontalAdvance(second));
            EXPECT_LE(w->width(), w->screen()->availableGeometry().width());
            // Presses the first button found and leaves. The box has to be closed here, or the
            // call that opened it would not come back and the test would hang.
            for (QPushButton* b : w->findChildren<QPushButton*>()) return click(b);
        },
        QString(), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }, true);
    // The result is left unused and the action is empty: the file fails its check, so what matters
    // happens in the handler above.
    withImportWindow([](QWidget*) {});
    setPrompt(&script());
    EXPECT_TRUE(shown);
}

// A run that stops on a line lists it as the check does: each part between ">>" and "<<" whole on a
// line of its own in the box that says nothing was imported.
TEST_F(ImportWindowTest, AStoppedRunListsTheProblemLineInWholeParts) {
    // As in the test above, this local prompt must be replaced by the shared script before it goes
    // out of scope.
    ErrorBoxPrompt boxes;
    setPrompt(&boxes);
    QStringList lines = ov3File();
    const QString misplaced = oe2("F", "10.00"); // a swim's line before its event's line
    // Index 5 is the place between the D1 line at 4 and the E1 line that was at 5. The swim then
    // comes before any event has been named.
    lines.insert(5, misplaced);
    choose(QStringLiteral("results.ov3"), lines);
    // The second part runs from character 80 for up to 82 more; mid() stops by itself where the
    // line ends sooner.
    const QString first = ">>" + misplaced.left(80) + "<<", second = ">>" + misplaced.mid(80, 82) + "<<";
    bool shown = false;
    kvrtest::onNextModal(
        [&](QWidget* w) {
            shown = true;
            settle();
            auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // Copied first because remove() changes the string it is called on. Taking out the
            // carriage returns and splitting at line feeds gives the same lines whether the text
            // uses one mark or both.
            QString text = label->text();
            const QStringList shownLines = text.remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
            EXPECT_TRUE(shownLines.contains(first) && shownLines.contains(second)) << label->text().toStdString();
            // The run had begun when it met the line, so the box must also say that nothing was
            // kept; the count at the end of the test checks that this is true.
            EXPECT_EQ(shownLines.last(), "No records were imported.");
            const QFontMetrics fm(label->font());
            EXPECT_GE(label->contentsRect().width(), fm.horizontalAdvance(first));
            EXPECT_GE(label->contentsRect().width(), fm.horizontalAdvance(second));
            for (QPushButton* b : w->findChildren<QPushButton*>()) return click(b);
        },
        QString(), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }, true);
    // The file gets through the opening check, so the action does run. The box then opens inside
    // this click, which returns once the handler above has closed it.
    withImportWindow([](QWidget* window) { click(find<QPushButton>(window, "cmdImp(0)")); });
    setPrompt(&script());
    EXPECT_TRUE(shown);
    EXPECT_EQ(results(), 0);
}

// The expected counts follow from sdifFile(): one B1 line, one C1 line and two swims. The 2
// includes Jim Doe's swim, since the check counts the file and not just the chosen swimmer.
TEST_F(ImportWindowTest, ChoosingAnSdifFileShowsItsProducerTypeAndCounts) {
    const QString file = choose(QStringLiteral("meet.sd3"), sdifFile());
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "Import Results");
        EXPECT_EQ(text(window, "lblClfile"), QDir::toNativeSeparators(file));
        // Compared by its beginning because the date that follows depends on how it is written
        // out.
        EXPECT_TRUE(text(window, "lblInfo(0)").startsWith("Meet Manager 9   version: 7.0 on "));
        EXPECT_EQ(text(window, "lblInfo(1)"), "Meet Results");
        EXPECT_EQ(text(window, "lblInfo(2)"), "SPRING INVITATIONAL");
        EXPECT_EQ(text(window, "lblInfo(3)"), import::SDIFDateText(QStringLiteral("06142024")));
        EXPECT_EQ(text(window, "lblChecked(0)"), "1");
        EXPECT_EQ(text(window, "lblChecked(1)"), "1");
        EXPECT_EQ(text(window, "lblChecked(2)"), "2");
        EXPECT_EQ(statusOf(window), " Import File Checked - Click OK to Import ");
    })) << said().toStdString();
    // One call means the chooser was the whole conversation: a good file raises no question or
    // message by itself.
    ASSERT_EQ(script().calls().size(), 1);
    const auto& chooser = script().calls().first();
    EXPECT_EQ(chooser.kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(chooser.text, "Import Results");
}

// Cancelling ends each visit at once, yet the script has recorded what the chooser was offered.
// The same window asks with three filters from the import item and with two from the online
// service's item.
TEST_F(ImportWindowTest, ChooserListsEveryResultsFileAndAllFiles) {
    script().answerCancel();
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    ASSERT_FALSE(script().calls().isEmpty());
    const ScriptedPrompt::Call results = script().calls().first();
    EXPECT_EQ(results.kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(results.text, "Import Results");
    // The first entry must carry the five patterns together and the last one must let everything
    // through. The entry between them is not pinned down here.
    ASSERT_EQ(results.filters.size(), 3);
    for (const char* pattern : {"*.ov3", "*.zip", "*.px2", "*.kvn", "*.sd3"})
        EXPECT_TRUE(results.filters[0].contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(results.filters[2], "All files (*)");
    script().clear();
    script().answerCancel();
    EXPECT_FALSE(withImportWindow([](QWidget*) {}, From::OnlineService));
    ASSERT_FALSE(script().calls().isEmpty());
    EXPECT_EQ(script().calls().first().filters, QStringList({"RVO Result files (KVR-E_*.txt KVRE_*.txt)", "All files (*)"}));
}

// Each file, from the chooser to the end of its import: what is stored and what the window says.
TEST_F(ImportWindowTest, ImportsEachKindOfFileEndToEnd) {
    // One row of the table: the file to write, the number of results it must leave behind, and the
    // complete list of messages, where an empty list means the import has to be silent.
    struct Case {
        const char* name;
        QStringList lines;
        qint64 results;
        QStringList messages;
    };
    const QList<Case> cases{{"meet.sd3", sdifFile(), 1, {}},
                            {"meet.px2", sdifFile(true), 1, {}},
                            {"results.ov3", ov3File(), 1, {}},
                            {"John.KVN", kvnFile(), 1, {"Results processed: 1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without meets, so the count of 1 below is this file's own and nothing
        // left by the round before can count as already stored.
        kvrtest::deleteEveryMeet(workspace());
        // Done before the connection is made; otherwise the notice of this deletion could be
        // counted as one of the import.
        settle(); // the notice of the rows deleted
        script().clear();
        int meetsChanged = 0;
        const auto connection = QObject::connect(&workspace(), &Workspace::meetsChanged, [&] { ++meetsChanged; });
        choose(QString::fromLatin1(c.name), c.lines);
        ASSERT_TRUE(withImportWindow([&](QWidget* window) {
            auto* ok = find<QPushButton>(window, "cmdImp(0)");
            click(ok);
            // After a successful run OK is spent, so the same file cannot be imported twice from
            // one window, and the second button changes from cancelling to closing.
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_EQ(find<QPushButton>(window, "cmdImp(1)")->text(), "Close");
            EXPECT_EQ(statusOf(window), " Import Successful ") << said().toStdString();
        })) << said().toStdString();
        EXPECT_EQ(results(), c.results);
        EXPECT_EQ(meets(), 1);
        // Exactly one notice for each import: none would leave other windows with old data, and
        // one for every row would show up here as a higher number.
        EXPECT_EQ(meetsChanged, 1);
        // The lambda refers to this round's meetsChanged, so the connection has to go before the
        // variable does.
        QObject::disconnect(connection);
        EXPECT_EQ(script().messages(), c.messages);
    }
}

// This format belongs to one swimmer and has no meet or team rows to count. Of the five rows just
// 2, the results, and 4, the splits, stay visible, and the checked column is hidden altogether.
TEST_F(ImportWindowTest, KvnFileShowsOnlyIndividualResultsAndSplits) {
    choose(QStringLiteral("john.kvn"), kvnFile());
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        EXPECT_EQ(text(window, "lblInfo(0)"), "Orvane's ROSTAVEL II");
        EXPECT_EQ(text(window, "lblInfo(1)"), "Individual Results");
        for (int i = 0; i < 5; ++i) {
            // For i = 0, 1 and 3 the label has to be hidden, for 2 and 4 shown; the i after the
            // comparison tells in a failure which row was wrong.
            EXPECT_EQ(find<QLabel>(window, QStringLiteral("lblRecs(%1)").arg(i))->isVisible(), i == 2 || i == 4) << i;
            EXPECT_FALSE(find<QLabel>(window, QStringLiteral("lblChecked(%1)").arg(i))->isVisible()) << i;
        }
        EXPECT_FALSE(find<QCheckBox>(window, "SSChkImport(4)")->isVisible());
        EXPECT_FALSE(find<QLabel>(window, "lbPrompt(3)")->isVisible());
        EXPECT_FALSE(find<QLabel>(window, "lbPrompt(4)")->isVisible());
        click(find<QPushButton>(window, "cmdImp(0)"));
        EXPECT_EQ(text(window, "lblImported(2)"), "1");
        // The two splits are 3010 and 6234 from the file's third line. The SPLITS table is counted
        // at the end to show that the label and the stored rows agree.
        EXPECT_EQ(text(window, "lblImported(4)"), "2");
    })) << said().toStdString();
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 2);
}

// The window closes up over the counts and options a per-swimmer file has no use for: no empty band
// is left between OK and Cancel and the status bar.
TEST_F(ImportWindowTest, KvnFileWindowClosesUpOverItsHiddenRows) {
    choose(QStringLiteral("john.kvn"), kvnFile());
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        // Hiding rows changes the layout, and the window takes its new height once the pending
        // events have been handled; measuring earlier could catch the old height.
        settle();
        auto* ok = find<QPushButton>(window, "cmdImp(0)");
        auto* bar = window->findChild<QStatusBar*>();
        ASSERT_NE(bar, nullptr);
        // Both edges are mapped to the window's coordinates, because the button and the bar may
        // have different parents and their own positions could not be compared. The distance
        // between them appears only in the failure text.
        const int okFoot = ok->mapTo(window, QPoint(0, ok->height())).y();
        const int barTop = bar->mapTo(window, QPoint()).y();
        // No taller than what it shows asks for, the status bar at its foot.
        EXPECT_LE(window->height(), window->sizeHint().height()) << barTop - okFoot << " px between OK and the bar";
        // Allows 2 pixels below the status bar; more than that would be an empty strip at the
        // foot.
        EXPECT_LE(window->height() - (barTop + bar->height()), 2);
    })) << said().toStdString();
}

// Two separate grounds. In import mode the last name must match, so DOE is turned away with a
// reason; in report mode John's own file is turned away too, with just the closing message.
TEST_F(ImportWindowTest, KvnFileOfAnotherSwimmerOrInReportModeIsRefused) {
    choose(QStringLiteral("doe.kvn"), {kvnHeader("DOE"), kvnResult(1, 100, 6234)});
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    EXPECT_EQ(script().messages(),
              QStringList({"This file import is for: JOHN  DOE\n\nYour KVR database is for last name of SMITH.\n\n"
                           "Import of results is only allowed when the last name match.",
                           kNoValidFile}));
    script().clear();
    choose(QStringLiteral("john.kvn"), kvnFile());
    EXPECT_FALSE(withImportWindow([](QWidget*) {}, From::FileReports));
    EXPECT_EQ(script().messages(), QStringList({kNoValidFile}));
}

// The first 25 characters take in "Orvane, Ltd" (11), "   version: " (12) and the "KV" that starts
// the version, so the test does not depend on the version number after it.
TEST_F(ImportWindowTest, Ov3FileShowsItsMeetAndHidesTheCheckedColumn) {
    choose(QStringLiteral("results.ov3"), ov3File());
    ASSERT_TRUE(withImportWindow([](QWidget* window) {
        EXPECT_EQ(text(window, "lblInfo(0)").left(25), "Orvane, Ltd   version: KV");
        EXPECT_EQ(text(window, "lblInfo(1)"), "ROSTAVEL to ROSTAVEL Results");
        EXPECT_EQ(text(window, "lblInfo(2)"), "CITY CHAMPIONSHIPS");
        EXPECT_FALSE(find<QLabel>(window, "lblChecked(2)")->isVisible());
        EXPECT_FALSE(find<QLabel>(window, "lblSDIF(0)")->isVisible());
    })) << said().toStdString();
}

// In report mode the import options are hidden and the window closes up over their room.
TEST_F(ImportWindowTest, ReportModeLeavesNoEmptyBandWhereTheOptionsWere) {
    // The height is held against the size hint as in the KVN test; first the options box has to be
    // hidden, or the comparison would prove nothing.
    choose(QStringLiteral("results.ov3"), ov3File());
    ASSERT_TRUE(withImportWindow(
        [](QWidget* window) {
            ASSERT_FALSE(find<QGroupBox>(window, "SSFImp")->isVisible());
            EXPECT_LE(window->height(), window->sizeHint().height());
        },
        From::FileReports))
        << said().toStdString();
}

// Files refused on the way in: the reason, then the window's own word, and the window closes.
TEST_F(ImportWindowTest, RefusedFilesSayWhy) {
    QStringList longLine = sdifFile(true);
    longLine[1] += QLatin1Char('X');
    struct Case {
        const char* name;
        QByteArray data; // empty: the chooser is cancelled
        QStringList messages;
    };
    // Both backup archives hold the same two bytes, "PK", and yet get different messages, so it is
    // the file name that tells them apart. Each list ends with the closing message, and the
    // reason, where there is one, stands before it.
    const QList<Case> cases{
        {"", {}, {kNoValidFile}},
        {"meet.px2", crlf(longLine),
         {"Line length error. Line length should be 160. Found 161", kNoValidFile}},
        {"other.ov3", crlf({a1("09", "Someone Else"), ob1()}), {"Not a Orvane created .OV3 file !", kNoValidFile}},
        {"empty.sd3", QByteArray("\r\n"), {"Error reading file; Input past end of file", kNoValidFile}},
        {"swhwbk_2024.ZIP", QByteArray("PK"),
         {"The file you selected is a Orvane HEATWISE for Windows (ZUZ-ER) Backup file.\r1. If you have ZUZ-ER, "
          "Restore this backup and then export meet results for your club to import into KVR-E. \r\r2. Contact the "
          "meet host and ask them to provide you with the Meet Results Export instead of a Database Backup.",
          kNoValidFile}},
        {"seeds.px2",
         crlf({marked(a0()), marked(Line(d0("SMITH, JOHN")).put(89, "  :29.99Y")), marked(z0())}),
         {"This .px2 file was not created by Orvane software !\r\rContact the source and ask them to generate an "
          "SDIF .sd3 file if their software is not Orvane.\rOnly Orvane software is authorized to generate a .px2 "
          "file.",
          "This file failed the SDIF integrity test - please request another copy of the file.", kNoValidFile}},
        {"OvBackup1.zip", QByteArray("PK"),
         {"The file you selected is a Orvane DAR-AZ or ROR-IV Backup file and cannot be used to import Meet Results.",
          kNoValidFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clear();
        // Empty data stands for a cancelled chooser. That is why the case of the empty file holds
        // a bare line end: with no bytes at all it would be taken for a cancel.
        if (c.data.isEmpty()) script().answerCancel();
        else script().answerText(writeFile(QString::fromLatin1(c.name), c.data));
        // The window closes without a file to import.
        EXPECT_FALSE(withImportWindow([](QWidget*) {}));
        // Whole lists are compared, so a reason given twice or an extra message fails as well as a
        // missing one.
        EXPECT_EQ(script().messages(), c.messages);
    }
}

// A file larger than any meet's results, and an archive whose files cannot be extracted, are refused
// with what happened in words.
TEST_F(ImportWindowTest, AHugeFileOrAnArchiveThatCannotBeExtractedSaysWhy) {
    // 40,000,000 bytes have to appear as 40.0 MB, so the message reckons a megabyte as 1,000,000
    // bytes. The file is refused for its size; it holds no lines that could be read.
    const QString huge = writeFile(QStringLiteral("huge.sd3"), QByteArray());
    {
        // The block closes the file before the program opens it.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(40000000)); // sparse: quick to make, no disk used
    }
    script().clear();
    script().answerText(huge);
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    EXPECT_EQ(script().messages(),
              QStringList({"Error reading file; the file is 40.0 MB, and no meet's results file is larger than 32.0 MB.",
                           kNoValidFile}));
    // Bytes of the stored results changed: the member fails its check when it is extracted.
    const QString px2 = writeFile("meet.px2", crlf(sdifFile(true)));
    const QString damaged = path("damaged.zip");
    archive::ZipWriter zip(damaged);
    // Factor 0 stores the file without compression, so a changed byte damages the data alone. In a
    // compressed member the same change could upset the unpacking itself and lead to another
    // error.
    zip.setCompressionFactor(0);
    zip.addFile(px2);
    ASSERT_TRUE(zip.write().ok());
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The name is first found in the member's own header, directly ahead of its data. Going 100
    // bytes on passes the eight letters of the name and lands in the stored lines, so the
    // archive's structure stays whole and only the check sum no longer fits.
    bytes[bytes.indexOf("meet.px2") + 100] = '#';
    // readAll() left the position at the end; writing from there would add a second copy instead
    // of replacing the first.
    f.seek(0);
    f.write(bytes);
    f.close();
    script().clear();
    script().answerText(damaged);
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(script().messages().first().startsWith("There was an error extracting from your ZIP file.  Error: " +
                                                      archive::errorText(archive::code::BadArchive)))
        << script().messages().first().toStdString();
    // A failed extraction must not leave half a file in the work folder, where a later listing
    // could offer it.
    EXPECT_TRUE(QDir(QDir(programFolder()).filePath("KVR-ETemp")).entryList(QDir::Files).isEmpty());
}

// Nobody in this file is called SMITH. With another SMITH in it the window would stay open so that
// the family box can be ticked, as TheFamilyBoxTickedAfterTheFileIsReadIsHonoured shows.
TEST_F(ImportWindowTest, SdifFileWithoutTheSwimmerIsRefusedByTheCheck) {
    choose(QStringLiteral("meet.sd3"), {a0(), b1(), c1(), d0("DOE, JIM"), d3(), z0()});
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_EQ(script().messages().first(),
              "This file did not contain any results for JOHN SMITH\r\rPlease run the Import/Export Files Report to "
              "determine if this swimmer's name was spelled correctly by the meet host.");
}

// Follows one archive path through both modes: choose the archive, confirm the notice about
// unpacking, choose again among the unpacked files. In each case the work folder has to be empty
// once the window is gone.
TEST_F(ImportWindowTest, ZipArchives) {
    const QString px2 = writeFile("meet.px2", crlf(sdifFile(true)));
    const QString ov3 = writeFile("results.ov3", crlf(ov3File()));
    const QString notes = writeFile("notes.doc", "notes");
    const QString both = path("both.zip"), none = path("none.zip");
    {
        archive::ZipWriter zip(both);
        zip.addFile(px2);
        zip.addFile(ov3);
        ASSERT_TRUE(zip.write().ok());
        archive::ZipWriter other(none);
        other.addFile(notes);
        ASSERT_TRUE(other.write().ok());
    }
    const QString work = QDir(programFolder()).filePath("KVR-ETemp");

    // Import mode: an archive with a PX2 file offers it first (only it carries splits); the OV3 stays too.
    script().clear();
    // Three answers in the order they are asked for: the archive, OK to the notice, then a file in
    // the work folder. That path can be queued before the file exists, because the archive is
    // unpacked before the second chooser opens.
    script().answerText(both).answer(MsgResult::OK).answerText(QDir(work).filePath("results.ov3"));
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        // While the window is open both members lie in the work folder, not just the chosen one,
        // since the notice comes after unpacking the lot.
        EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList({"meet.px2", "results.ov3"}));
        ASSERT_GE(script().messages().size(), 1);
        EXPECT_EQ(script().messages().first(),
                  "The files inside the selected zip file have been unzipped to " + QDir::toNativeSeparators(work) +
                      ".\r\rThese unzipped files will be listed after you click OK.After the list is displayed, double "
                      "click on the file you wish to import.\r\rNote that only *.px2 and *.sd3 files will be displayed.");
        EXPECT_EQ(text(window, "lblClfile"), QDir::toNativeSeparators(QDir(work).filePath("results.ov3")));
        EXPECT_EQ(text(window, "lblInfo(2)"), "CITY CHAMPIONSHIPS");
    })) << said().toStdString();
    // The window closed without an import: nothing of the archive stays in the work folder.
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList());
    // An archive of OV3 files only lists them alone.
    {
        // Without a PX2 member the closing sentence of the notice changes, which shows that the
        // list is chosen by what the archive holds.
        const QString ov3Only = path("ov3only.zip");
        archive::ZipWriter zip(ov3Only);
        zip.addFile(ov3);
        ASSERT_TRUE(zip.write().ok());
        script().clear();
        script().answerText(ov3Only).answer(MsgResult::OK).answerText(QDir(work).filePath("results.ov3"));
        ASSERT_TRUE(withImportWindow([](QWidget*) {})) << said().toStdString();
        EXPECT_TRUE(script().messages().first().endsWith(
            "Note that since this file contains Orvane specific ov3 files, only those files will be displayed."));
    }
    // Report mode: all of them, and a name other than PX2, OV3 or SD3 answers nothing and leaves nothing.
    script().clear();
    // The answer names a .txt file that is not in the archive. The window has to close on it with
    // its usual message and still clear away the files it did unpack.
    script().answerText(both).answer(MsgResult::OK).answerText(QDir(work).filePath("notes.txt"));
    EXPECT_FALSE(withImportWindow([](QWidget*) {}, From::FileReports));
    // Nothing importable was chosen: nothing of the archive is left in the work folder.
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList());
    EXPECT_EQ(script().messages().last(), kNoValidFile);
    // No results file inside.
    script().clear();
    // One answer is enough: with no results file inside, neither the notice nor a second chooser
    // may appear.
    script().answerText(none);
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    EXPECT_EQ(script().messages(), QStringList({"No import files found in the selected Zip file.", kNoValidFile}));
}

// A long import: the progress moves, Cancel asks, No lets it run on.
TEST_F(ImportWindowTest, ProgressMovesAndNoLetsTheImportRunOn) {
    // 120 swims make a pass long enough for the timer below to get a turn while it runs.
    choose(QStringLiteral("long.sd3"), longSdifFile(120));
    QList<int> seen;
    bool asked = false;
    QString status;
    ASSERT_TRUE(withImportWindow([&](QWidget* w) {
        // Collects each value the bar takes; the distinct ones are counted at the end.
        QObject::connect(find<QProgressBar>(w, "SSPProgress"), &QProgressBar::valueChanged, [&](int v) { seen << v; });
        // Drops the chooser call from the record, so that the first call found later is the
        // question about stopping.
        script().clear();
        script().answer(MsgResult::No);
        // A timer of interval 0 fires whenever events are handled. The click on OK holds the test
        // until the import ends, so this is the way to press Cancel in the middle: the import lets
        // events through and the timer takes its turn.
        QTimer cancel;
        cancel.setInterval(0);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (!passRunning(w) || asked) return;
            // Set before the click, so a tick that arrives while the question is being answered
            // does not press Cancel a second time.
            asked = true;
            click(find<QPushButton>(w, "cmdImp(1)"));
        });
        cancel.start();
        click(find<QPushButton>(w, "cmdImp(0)"));
        status = statusOf(w);
    })) << said().toStdString();
    EXPECT_TRUE(asked);
    ASSERT_FALSE(script().calls().isEmpty());
    EXPECT_EQ(script().calls().first().text, "Do you want to stop importing this file?");
    EXPECT_EQ(script().calls().first().title, "Orvane's KVR ENCORE");
    EXPECT_EQ(status, " Import Successful ");
    EXPECT_EQ(results(), 120);
    // The bar may come back to a value it had before, for instance when it is reset. Sorting puts
    // equal values together, which unique() needs to drop them, and at least 10 different ones
    // must remain.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GE(seen.size(), 10);
}

// Runs the same cancel on both formats, because each has its own kind of lines to read. Results
// and meets must both be 0 afterwards: a meet left without swims would mean the run was only
// partly undone.
TEST_F(ImportWindowTest, CancelStopsTheImportWithNothingStored) {
    for (const char* name : {"long.sd3", "long.ov3"}) {
        SCOPED_TRACE(name);
        script().clear();
        QStringList lines;
        if (QLatin1String(name).endsWith(QLatin1String("sd3"))) {
            lines = longSdifFile(60);
        } else {
            // Built here because ov3File() holds a single swim. Each of the 60 rounds adds an
            // event line and its swim right behind it, and the event numbers 1 to 60 keep the
            // repeating distances apart.
            lines = QStringList{a1(), ob1(), ov3(Line("B2", 130).put(99, "L")), od1("SMITH", "JOHN", "M")};
            for (int i = 0; i < 60; ++i)
                lines << oe1(QList<int>{50, 100, 200, 400}.at(i % 4), "A", i + 1) << oe2("F", "124.00");
            lines << ov3(Line("Z0", 130));
        }
        choose(QString::fromLatin1(name), lines);
        // Holds the progress bar's value at the moment of the cancel; -1 means no cancel has
        // happened yet. The checks want 0 to 99, so a cancel that came after the bar was full
        // fails the test.
        int lineAtCancel = -1;
        bool cancelClosedAfter = false;
        QString status;
        ASSERT_TRUE(withImportWindow([&](QWidget* w) {
            // Closing may delete the window. The guarded pointer turns null then, so the check for
            // a closed window does not touch a dead object.
            QPointer<QWidget> window = w;
            script().clear();
            script().answer(MsgResult::Yes);
            QTimer cancel;
            cancel.setInterval(0);
            QObject::connect(&cancel, &QTimer::timeout, [&] {
                if (!passRunning(w) || lineAtCancel >= 0) return;
                lineAtCancel = find<QProgressBar>(w, "SSPProgress")->value();
                click(find<QPushButton>(w, "cmdImp(1)"));
            });
            cancel.start();
            click(find<QPushButton>(w, "cmdImp(0)"));
            status = statusOf(w);
            // The pass is over: Cancel closes the window now, without asking.
            cancel.stop();
            // A single Yes was queued. The message count of 2 below, one question and one notice,
            // shows that this second press did not ask again.
            click(find<QPushButton>(w, "cmdImp(1)"));
            cancelClosedAfter = window.isNull() || !window->isVisible();
        })) << said().toStdString();
        EXPECT_GE(lineAtCancel, 0);
        EXPECT_LT(lineAtCancel, 100);
        EXPECT_NE(status, " Import Successful ");
        EXPECT_EQ(results(), 0);
        EXPECT_EQ(meets(), 0);
        const QStringList messages = script().messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], "Do you want to stop importing this file?");
        EXPECT_EQ(messages[1], "Import aborted by user.\r\nNo records were imported.");
        EXPECT_TRUE(cancelClosedAfter);
    }
}

// Enter presses the window's main button of the moment: OK imports the file, then, with OK spent,
// Close closes the window.
TEST_F(ImportWindowTest, EnterImportsThenCloses) {
    // Sends keys to the window instead of clicking buttons, so it also proves which button is the
    // default. That role has to pass from OK to Close, since a disabled OK would swallow the
    // second Enter.
    choose(QStringLiteral("meet.sd3"), sdifFile());
    QString status;
    bool closed = false;
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        // Guarded because the second Enter may delete the window before it is looked at.
        QPointer<QWidget> w = window;
        key(Qt::Key_Return);
        status = statusOf(window);
        EXPECT_FALSE(find<QPushButton>(window, "cmdImp(0)")->isEnabled());
        key(Qt::Key_Return);
        settle();
        closed = w.isNull() || !w->isVisible();
    })) << said().toStdString();
    EXPECT_EQ(status, " Import Successful ");
    EXPECT_TRUE(closed);
    EXPECT_EQ(results(), 1);
}

// A file of several meets names its first meet once checked, as its OV3 copy names it; a run the
// user stops names the meet it had reached.
TEST_F(ImportWindowTest, NamesTheFirstMeetThenTheMeetWhereAStoppedRunWas) {
    // Three meets with one swim of John's each, so the name on show tells how far the run has
    // come. Stopping in the middle one tells the reached meet apart from both the first and the
    // last.
    choose(QStringLiteral("meets.sd3"),
           {a0(), b1("FIRST MEET", "01102024", "01102024"), c1(), d0("SMITH, JOHN"), d3(),
            b1("SECOND MEET", "02142024", "02142024"), c1(), d0("SMITH, JOHN", "M", 200, "1", 13), d3(),
            b1("THIRD MEET", "03202024", "03202024"), c1(), d0("SMITH, JOHN", "M", 50, "1", 14), d3(), z0()});
    QString checkedName, checkedDate, stoppedName, stoppedDate;
    ASSERT_TRUE(withImportWindow([&](QWidget* window) {
        checkedName = text(window, "lblInfo(2)");
        checkedDate = text(window, "lblInfo(3)");
        script().clear();
        script().answer(MsgResult::Yes);
        bool asked = false;
        QTimer stop;
        stop.setInterval(0);
        QObject::connect(&stop, &QTimer::timeout, [&] {
            // Waits for the label itself rather than for a progress value, so the stop lands in
            // the second meet however fast the run is. Once asked is set, later ticks do nothing.
            if (asked || text(window, "lblInfo(2)") != u"SECOND MEET") return;
            asked = true;
            key(Qt::Key_Escape);
        });
        stop.start();
        click(find<QPushButton>(window, "cmdImp(0)"));
        stop.stop();
        stoppedName = text(window, "lblInfo(2)");
        stoppedDate = text(window, "lblInfo(3)");
    })) << said().toStdString();
    EXPECT_EQ(checkedName, "FIRST MEET");
    EXPECT_EQ(checkedDate, import::SDIFDateText(QStringLiteral("01102024")));
    EXPECT_EQ(stoppedName, "SECOND MEET");
    EXPECT_EQ(stoppedDate, import::SDIFDateText(QStringLiteral("02142024")));
    // value(1) gives an empty string when there is no second message, so the comparison fails with
    // a readable text where an index would stop the program.
    EXPECT_EQ(script().messages().value(1), "Import aborted by user.\r\nNo records were imported.");
    EXPECT_EQ(results(), 0);
}

// A report reads the file but leaves the user's tables alone: RESULT stays at 0 while the rows go
// to RPTISDIN in the report database. The SDIF file gives 2 rows, John's and Jim's, so the report
// is not limited to the chosen swimmer; the OV3 file has one swim and gives 1.
TEST_F(ImportWindowTest, FileReportsOfSdifAndOv3Files) {
    recordReports();
    for (const char* name : {"meet.sd3", "results.ov3"}) {
        SCOPED_TRACE(name);
        jobs.clear();
        script().clear();
        choose(QString::fromLatin1(name),
               QLatin1String(name).endsWith(QLatin1String("ov3")) ? ov3File() : QStringList{sdifFile()});
        ASSERT_TRUE(withImportWindow(
            [&](QWidget* window) {
                EXPECT_EQ(window->windowTitle(), "Export/Import File Reports");
                EXPECT_EQ(find<QGroupBox>(window, "SSPCounts")->title(), "File Statistics");
                EXPECT_EQ(text(window, "lblSDIF(1)"), "DATA Reported");
                EXPECT_TRUE(find<QGroupBox>(window, "SSFImp")->isHidden());
                click(find<QPushButton>(window, "cmdImp(0)"));
            },
            From::FileReports))
            << said().toStdString();
        // One job for each press of OK; the runner records it, so no preview opens that the test
        // would have to close.
        EXPECT_EQ(jobs.size(), 1);
        EXPECT_EQ(results(), 0);
        EXPECT_EQ(session().gReportsDB->scalar(QStringLiteral("SELECT COUNT(*) FROM RPTISDIN")).toInt(),
                  QLatin1String(name).endsWith(QLatin1String("ov3")) ? 1 : 2);
        EXPECT_TRUE(script().messages().isEmpty()) << said().toStdString();
    }
}

TEST_F(ImportWindowTest, AFailedReportSaysSo) {
    recordReports();
    // Works after recordReports() because the runner reads the member at the time it is called.
    runnerAnswer = false;
    choose(QStringLiteral("meet.sd3"), sdifFile());
    ASSERT_TRUE(withImportWindow([](QWidget* window) { click(find<QPushButton>(window, "cmdImp(0)")); },
                                 From::FileReports));
    ASSERT_FALSE(script().messages().isEmpty());
    // The program-error box names the problem.
    EXPECT_EQ(script().messages().last(), "A program error has occurred.\r\nError creating report. error.\r\n");
    EXPECT_EQ(script().last().title, "Orvane's KVR ENCORE");
    // The style is compared as a whole: a critical icon and nothing added to it.
    EXPECT_EQ(script().last().style, mb::Critical);
}

// Pictures of the window after a file was chosen (written when KVR_SCREENSHOTS names a folder).
TEST_F(ImportWindowTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    // Skipping keeps ordinary runs from writing files; the variable has to name a folder that the
    // pictures can be saved into.
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    choose(QStringLiteral("meet.sd3"), sdifFile());
    ASSERT_TRUE(withImportWindow([&](QWidget* window) { EXPECT_TRUE(window->grab().save(folder + "/frmImpPX.png")); }));
    choose(QStringLiteral("results.ov3"), ov3File());
    ASSERT_TRUE(withImportWindow(
        [&](QWidget* window) { EXPECT_TRUE(window->grab().save(folder + "/frmImpPX-report.png")); }, From::FileReports));

    // The first page of the file report in the preview window.
    choose(QStringLiteral("meet.sd3"), sdifFile());
    ASSERT_TRUE(withImportWindow(
        [&](QWidget* window) {
            click(find<QPushButton>(window, "cmdImp(0)"));
            report::ReportPreview* shown = nullptr;
            // No recording runner is set here, so the report opens a real preview. It is a window
            // of its own and not a child of the import window, hence the search through the
            // top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<report::ReportPreview*>(w); p && p->isVisible()) shown = p;
            ASSERT_NE(shown, nullptr);
            shown->resize(900, 1100);
            shown->firstPage();
            EXPECT_TRUE(shown->grab().save(folder + "/KVRSDIFIndbyName.png"));
            shown->close();
            // Deleted by hand after closing, so that it does not linger among the top-level
            // widgets of later tests.
            delete shown;
        },
        From::FileReports));
}

// Fields are separated by semicolons: name, start and end date, a further date, course, pool and
// the rest. The name takes part twice, in the line and in the check value.
QString ovvHeader(const QString& name = QStringLiteral("SPRING OPEN")) {
    const QString line = name + ";03/03/2025;03/04/2025;02/28/2025;L;CITY POOL;x;Orvane Sports Software;x;X;";
    // The check value is worked out over the line up to and including its last semicolon and then
    // added behind it. Changing a field after this point makes the header fail its check.
    return line + import::OvvCheckValue(line, name);
}

QStringList ovvFile() {
    return {ovvHeader(), "1;x;F;I;11;12;100;1;x;x;x;", "2A;x;M;I;0;0;50;2;x;x;x;", "3;x;M;R;0;0;200;5;x;x;x;"};
}

using MeetEventWindowTest = ImportWindowTest;

// A meet-event file from the chooser to its import; a second import of it is refused.
TEST_F(MeetEventWindowTest, ImportsTheMeetAndItsEventsOnce) {
    // Date order is a setting of the whole program. Restoring it in a destructor puts it back even
    // when a failed ASSERT leaves the test early, so later tests do not see dates with the year
    // first.
    struct Restore {
        Restore() { kvrtest::useDateOrder(2); } // the start date year first
        ~Restore() { kvrtest::useDateOrder(-1); }
    } yearFirst;
    const QString file = choose(QStringLiteral("Spring.OVV"), ovvFile());
    int meetsChanged = 0;
    const auto connection = QObject::connect(&workspace(), &Workspace::meetsChanged, [&] { ++meetsChanged; });
    ASSERT_TRUE(withEventWindow([&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "Import Events");
        EXPECT_EQ(text(window, "lblFileName"), QDir::toNativeSeparators(file));
        EXPECT_EQ(text(window, "lblMeetName"), "SPRING OPEN");
        EXPECT_EQ(text(window, "lblCourse"), "L");
        // The file says 03/03/2025; shown with the year first it becomes 2025/03/03, so the window
        // follows the date setting and not the spelling in the file.
        EXPECT_EQ(text(window, "lblStartDate"), "2025/03/03");
        EXPECT_EQ(script().calls().first().text, "Import Events");
        click(find<QPushButton>(window, "cmdImport(0)"));
    })) << said().toStdString();
    EXPECT_EQ(script().messages(), QStringList({"Events imported: 2"}));
    EXPECT_EQ(meets(), 1);
    EXPECT_EQ(count(QStringLiteral("MTEVENTE")), 2);
    EXPECT_EQ(meetsChanged, 1);
    // The counter is a local of this test, and the second attempt below is not meant to add to it.
    QObject::disconnect(connection);

    script().clear();
    // The same file again, now that its meet is stored. The refusal has to come before the window
    // shows the meet, so withEventWindow answers false and the single message names the meet to
    // remove.
    choose(QStringLiteral("Spring.OVV"), ovvFile());
    EXPECT_FALSE(withEventWindow([](QWidget*) {}));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().endsWith(
        "  named: SPRING OPEN\nYou will need to remove that meet before importing this file."));
}

TEST_F(MeetEventWindowTest, AHeaderFailingOnlyItsCheckValueIsImportedAfterAWarning) {
    QStringList lines = ovvFile();
    // Replaces the last five characters with five others: the length and the fields before them
    // stay as they were, and the check value is the one thing that no longer agrees.
    lines[0].chop(5);
    lines[0] += QStringLiteral("0000X");
    const QString file = choose(QStringLiteral("odd.ovv"), lines);
    // Here the window opens in spite of the message, where a results file with a failed integrity
    // test is refused. The warning is already there before OK is pressed, so the user can still
    // turn back.
    ASSERT_TRUE(withEventWindow([&](QWidget* window) {
        EXPECT_EQ(script().messages(),
                  QStringList({"Warning: The meet event file " + QDir::toNativeSeparators(file) +
                               " failed the integrity test. Check the meet and its events after the import."}));
        click(find<QPushButton>(window, "cmdImport(0)"));
    }));
    EXPECT_EQ(count(QStringLiteral("MTEVENTE")), 2);
}

TEST_F(MeetEventWindowTest, ArchivesAndOtherNames) {
    const QString ovv = writeFile("meet.ovv", crlf(ovvFile()));
    const QString notes = writeFile("notes.txt", "notes");
    const QString with = path("events.zip"), without = path("none.zip");
    {
        archive::ZipWriter a(with);
        a.addFile(ovv);
        ASSERT_TRUE(a.write().ok());
        archive::ZipWriter b(without);
        b.addFile(notes);
        ASSERT_TRUE(b.write().ok());
    }
    const QString work = QDir(programFolder()).filePath("KVR-ETemp");
    // Again archive, OK and unpacked file, in that order. The notice ends without the sentence
    // about displayed file types that the results window adds.
    script().answerText(with).answer(MsgResult::OK).answerText(QDir(work).filePath("meet.ovv"));
    ASSERT_TRUE(withEventWindow([](QWidget*) {})) << said().toStdString();
    EXPECT_EQ(script().messages().first(),
              "The files inside the selected zip file have been unzipped to " + QDir::toNativeSeparators(work) +
                  ".\r\rThese unzipped files will be listed after you click OK.After the list is displayed, double "
                  "click on the file you wish to import.\r\r");
    struct Case {
        QString chosen;
        QString message;
    };
    // Both are turned away with one message each; this window does not add the closing message of
    // the results window. The second text runs straight into the path with no space between, and
    // the comparison is exact.
    for (const Case& c : QList<Case>{{without, "No meet event files were found in the selected Zip file."},
                                     {notes, "Not a valid filename" + notes}}) {
        script().clear();
        script().answerText(c.chosen);
        EXPECT_FALSE(withEventWindow([](QWidget*) {}));
        EXPECT_EQ(script().messages(), QStringList({c.message}));
    }
}

// A picture of the meet-event window after a file was chosen (when KVR_SCREENSHOTS names a folder).
TEST_F(MeetEventWindowTest, Screenshot) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    // Without a folder there is nowhere to save the picture, so the test counts as skipped and not
    // as passed.
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    choose(QStringLiteral("Spring.ovv"), ovvFile());
    ASSERT_TRUE(withEventWindow([&](QWidget* window) { EXPECT_TRUE(window->grab().save(folder + "/frmImpEv.png")); }));
}

// The online service's text file: the instructions first, then the chooser of its files.
TEST_F(MeetEventWindowTest, ResultsFromTheOnlineService) {
    // Checks the wording in the open instructions window, so it has to run before a button closes
    // it.
    const auto instructions = [](QWidget* info) {
        EXPECT_EQ(info->windowTitle(), "How to Import from VA Dovide");
        EXPECT_EQ(find<QPushButton>(info, "cmdImp(0)")->text(), "Import from RVOnlie");
        EXPECT_TRUE(text(info, "SSPanelInfo(0)").endsWith(
            " The exported file will start with KVR-E_ followed by your last name."));
    };
    // Cancel on the instructions: no file is asked for.
    bool shown = false;
    // The wait is set up first because the menu call below stays inside the window until this
    // handler has pressed its second button.
    onNextModal(
        [&](QWidget* info) {
            shown = true;
            instructions(info);
            click(find<QPushButton>(info, "cmdImp(1)"));
        },
        QStringLiteral("frmRVOInfo"));
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResultsFromVaDovide);
    // Drops a wait that was not used. If the instructions had not come up, the handler would
    // otherwise still be pending when the second half opens the same window.
    cancelModalWaits();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The service's file is an ordinary OV3 file with each line scrambled. The five keys are used
    // in turn, and the key's number is handed over with it: the eight lines of ov3File() take keys
    // 0, 1, 2, 3, 4, 0, 1, 2.
    QStringList scrambled;
    const QStringList lines = ov3File();
    for (int i = 0; i < lines.size(); ++i)
        scrambled << interchange::ScrambleOV3Line(lines[i], interchange::RVOKeyTable()[i % 5], i % 5);
    // The name starts with KVRE_, one of the two beginnings that the service's chooser lists.
    choose(QStringLiteral("KVRE_Smith.txt"), scrambled);
    QString status;
    ASSERT_TRUE(withImportWindow(
        [&](QWidget* window) {
            click(find<QPushButton>(window, "cmdImp(0)"));
            status = statusOf(window);
        },
        From::OnlineService))
        << said().toStdString();
    EXPECT_EQ(script().calls().first().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(status, " Import Successful ") << said().toStdString();
    EXPECT_EQ(results(), 1);
}



// The import window as the user reaches it: File > Import > Meet Results inside the main window.
class ImportFromMenuTest : public kvrtest::WindowTest {
protected:
    // Like writeFile in the other fixture, this leaves the script alone; callers put the returned
    // path into answerText themselves.
    QString write(const QString& name, const QStringList& lines) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(crlf(lines));
        return file;
    }
    // Counts for one swimmer, which the family test needs to tell whose swims were stored; the id
    // is bound as a parameter.
    qint64 resultsOf(qint32 athlete) {
        return workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete=?"), {athlete})
            .toLongLong();
    }
};

// A family file in which only another member swam: the file is read and kept, OK without the family
// box says it holds nothing of the chosen swimmer and imports nothing, and with the box ticked the
// other member's swims are imported.
TEST_F(ImportFromMenuTest, TheFamilyBoxTickedAfterTheFileIsReadIsHonoured) {
    openNewDatabase();
    const qint32 john = addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M"));
    const qint32 mary = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary"), QStringLiteral("F"));
    chooseSwimmer(john);
    for (const char* name : {"family.sd3", "family.ov3"}) {
        SCOPED_TRACE(name);
        // Sets the counts back for the second file. Only results are removed; the swimmers stay,
        // as both rounds need them.
        workspace().database().execute(QStringLiteral("DELETE FROM RESULT"));
        const bool sdif = QLatin1String(name).endsWith(QLatin1String("sd3"));
        script().clear();
        // In both formats the one swimmer is Mary, who shares John's last name. That is what keeps
        // the window open after the check instead of closing it.
        script().answerText(write(QString::fromLatin1(name),
                                  sdif ? QStringList{a0(), b1(), c1(), d0("SMITH, MARY", "F"), d3(), z0()}
                                       : QStringList{a1(), ob1(), ov3(Line("B2", 130).put(99, "L")),
                                                     od1("SMITH", "MARY", "F"), oe1(200, "A", 7), oe2("F", "124.00"),
                                                     ov3(Line("Z0", 130))}));
        bool okAfterRefusal = false;
        QStringList atFirstOK;
        qint64 importedWithoutBox = -1;
        // Once the file is chosen and checked (the window lets events through while it reads).
        QTimer ready;
        // The menu call below does not return while the window is open, so the steps on the window
        // are driven from this timer, which tries again at each turn until the window is ready.
        ready.setInterval(0);
        QObject::connect(&ready, &QTimer::timeout, [&] {
            // Null while no import window is the active modal one, for example before it opens;
            // the tick then ends and the next one looks again.
            auto* window = qobject_cast<frmImpPX*>(QApplication::activeModalWidget());
            if (!window || progressOf(window)->isVisibleTo(window) ||
                !(statusOf(window).contains(QLatin1String("Click OK")) ||
                  statusOf(window).contains(QLatin1String("Successful"))))
                return;
            // Stopped before anything is clicked: the import lets events through, and a further
            // tick would start this same sequence inside the running one.
            ready.stop();
            auto* ok = find<QPushButton>(window, QStringLiteral("cmdImp(0)"));
            script().clear();
            click(ok);
            atFirstOK = script().messages();
            okAfterRefusal = ok->isEnabled();
            // Counted between the two presses of OK. Both swimmers are added together, so a swim
            // wrongly given to John would be seen too.
            importedWithoutBox = resultsOf(mary) + resultsOf(john);
            // The file is not chosen again. Ticking the box now has to work on what was already
            // read, and the second OK then brings in Mary's swim.
            click(find<QCheckBox>(window, QStringLiteral("chkImportAll")));
            click(ok);
            // Closes the window, which lets the menu call below return.
            key(Qt::Key_Escape);
        });
        ready.start();
        menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
        // The handler stops the timer once it gets to work. A timer still running means the window
        // closed before it was ready, and the results read below would be meaningless.
        ASSERT_FALSE(ready.isActive()) << "the window closed: " << script().messages().join('|').toStdString();
        ASSERT_FALSE(atFirstOK.isEmpty());
        EXPECT_EQ(atFirstOK.first(),
                  "This file did not contain any results for JOHN SMITH\r\rPlease run the Import/Export Files Report "
                  "to determine if this swimmer's name was spelled correctly by the meet host.");
        EXPECT_TRUE(okAfterRefusal);
        EXPECT_EQ(importedWithoutBox, 0);
        EXPECT_EQ(resultsOf(mary), 1);
        // Mary's swim must go to Mary: with the box ticked the family's swims are taken in, but
        // not given to the chosen swimmer.
        EXPECT_EQ(resultsOf(john), 0);
        EXPECT_EQ(activeChild(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}



// The choosers of File > Import: the results chooser opens where the exports go when no import
// folder is set; the online service's chooser lists its files by the name its instructions give.
TEST_F(ImportFromMenuTest, ChoosersOpenInTheExportFolderAndListTheServicesFiles) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M")));
    const QString exports = path(QStringLiteral("exports"));
    QDir().mkpath(exports);
    db::Database& d = workspace().database();
    // Inserts a row only if the table has none, so that the UPDATE after it has something to
    // change. This fixture, unlike ImportWindowTest, does not add the options itself.
    d.execute(QStringLiteral("INSERT INTO OPTIONS (ExportDir) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM OPTIONS)"), {exports});
    d.execute(QStringLiteral("UPDATE OPTIONS SET ImportDir = '', ExportDir = ?"), {exports});
    // Picks the first file chooser out of the recorded calls and passes over messages. If there is
    // none it notes a failure and returns a blank call, because an ASSERT cannot be used in a
    // lambda that returns a value.
    auto firstChooser = [] {
        for (const ScriptedPrompt::Call& c : script().calls())
            if (c.kind == ScriptedPrompt::Kind::OpenFile) return c;
        ADD_FAILURE() << "no chooser";
        return ScriptedPrompt::Call{};
    };

    script().clear();
    script().answerText(QString());
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
    settle();
    EXPECT_EQ(firstChooser().text, QStringLiteral("Import Results"));
    // For a chooser the record keeps the caption in text and the starting folder in title.
    EXPECT_EQ(firstChooser().title, exports);

    script().clear();
    script().answerText(QString());
    // The service's item opens its instructions first, so their button has to be pressed before
    // the chooser of interest can appear.
    onNextModal([&](QWidget* w) { click(find<QPushButton>(w, QStringLiteral("cmdImp(0)"))); },
                QStringLiteral("frmRVOInfo"));
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResultsFromVaDovide);
    settle();
    EXPECT_EQ(firstChooser().filters,
              QStringList({QStringLiteral("RVO Result files (KVR-E_*.txt KVRE_*.txt)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(activeChild(), nullptr);
}

// The program's own results archive, exported and imported again through File > Import > Meet
// Results: the chooser offers the PX2 file first, and the splits come back with the swims.
TEST_F(ImportFromMenuTest, TheProgramsOwnArchiveBringsTheSplitsBack) {
    // A round trip: store a swim with splits, export it, delete it and import the archive. Meet
    // and event stay in the database, so the import meets rows that already exist.
    openNewDatabase();
    const qint32 john = addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M"));
    chooseSwimmer(john);
    addRow(QStringLiteral("TEAM"), {{"TCode", "NSC"}, {"TName", "NORTHSIDE SWIM CLUB"}});
    const qint32 meet = addMeet(QStringLiteral("CITY CHAMPIONSHIPS"), QStringLiteral("2024-06-14"));
    const qint32 event = addRow(QStringLiteral("MTEVENT"),
                                {{"Meet", meet}, {"MtEv", 7}, {"MtEvX", ""}, {"Distance", 200}, {"Stroke", 1},
                                 {"I_R", "I"}, {"Course", "Y"}, {"Sex", "M"}, {"Lo_Hi", 1314}},
                                QStringLiteral("MtEvent"));
    const qint32 swim = addRow(QStringLiteral("RESULT"),
                               {{"Athlete", john}, {"Meet", meet}, {"MtEvent", event}, {"I_R", "I"}, {"Distance", 200},
                                {"Stroke", 1}, {"F_P", "F"}, {"Course", "Y"}, {"Score", 12000}, {"NT", 0}},
                               QStringLiteral("Result"));
    // The indexes 2, 6 and 8 leave gaps on purpose for the comparison at the end: numbering the
    // splits afresh as 1, 2, 3 on the way would be noticed. The last time, 12000, equals the
    // swim's score.
    for (const auto& [index, time] : QList<QPair<int, int>>{{2, 2800}, {6, 8900}, {8, 12000}})
        addRow(QStringLiteral("SPLITS"), {{"SplitID", swim}, {"SplitIndex", index}, {"Split", time}});
    basExp::ResultsExportSettings settings;
    settings.folder = path(QStringLiteral("exports"));
    QDir().mkpath(settings.folder);
    // Splits are asked for explicitly, and the export is held to John's swims.
    settings.splits = true;
    settings.athlete = john;
    const basExp::ExportOutcome out = basExp::ExportResults(workspace().database(), workspace().session(), settings);
    ASSERT_TRUE(out.ok);
    // The splits go first because they point at their result by SplitID. With both tables empty,
    // whatever is found later must have come from the archive.
    workspace().database().execute(QStringLiteral("DELETE FROM SPLITS"));
    workspace().database().execute(QStringLiteral("DELETE FROM RESULT"));

    const QString work = QDir(programFolder()).filePath(QStringLiteral("KVR-ETemp"));
    script().clear();
    // The archive, OK to the notice, then the PX2 member by the name the export gave it.
    script().answerText(out.archivePath).answer(MsgResult::OK).answerText(QDir(work).filePath(QStringLiteral("CFILE01.PX2")));
    QStringList unzipped, afterImport;
    QTimer ready;
    ready.setInterval(0);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmImpPX*>(QApplication::activeModalWidget());
        if (!window || progressOf(window)->isVisibleTo(window) || !statusOf(window).contains(QLatin1String("Click OK")))
            return;
        // As in the family test, the timer must be silent before the import starts handling
        // events.
        ready.stop();
        // Read before and again after the import, both times with the window still open. So the
        // test can tell a clean-up at the end of the import from one that happens when the window
        // closes.
        unzipped = QDir(work).entryList(QDir::Files);
        click(find<QPushButton>(window, QStringLiteral("cmdImp(0)")));
        afterImport = QDir(work).entryList(QDir::Files);
        key(Qt::Key_Escape);
    });
    ready.start();
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
    ASSERT_FALSE(ready.isActive()) << script().messages().join('|').toStdString();
    // The unzipped files go once the import is done, while the window still shows.
    EXPECT_EQ(unzipped, QStringList({"CFILE01.PX2", "HFILE001.OV3"}));
    EXPECT_EQ(afterImport, QStringList());
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList());
    // The record also holds the notice about unpacking, so the choosers are picked out by kind.
    // The first is for the archive, the second for its members.
    QList<ScriptedPrompt::Call> choosers;
    for (const ScriptedPrompt::Call& c : script().calls())
        if (c.kind == ScriptedPrompt::Kind::OpenFile) choosers << c;
    ASSERT_EQ(choosers.size(), 2);
    EXPECT_EQ(choosers[1].filters.value(0), QStringLiteral("Parvex files (*.px2)"));
    // The imported swim has a new id, so the splits are reached through their result and the
    // swimmer. Index and time are joined as "2:2800" so that one column can be compared as a list.
    db::RowSet r = workspace().database().openRowSet(QStringLiteral(
        "SELECT SPLITS.SplitIndex || ':' || SPLITS.Split FROM SPLITS INNER JOIN RESULT ON SPLITS.SplitID = RESULT.Result "
        "WHERE RESULT.Athlete = ? ORDER BY SPLITS.SplitIndex"), {john});
    QStringList splits;
    for (; !r.eof(); r.moveNext()) splits << r.value(0).toString();
    EXPECT_EQ(splits, QStringList({"2:2800", "6:8900", "8:12000"}));
}


// An entries file given to File > Import > Meet Results: it says the file holds no results of the
// swimmer, writes nothing (not even its meet) and does not call that a success.
TEST_F(ImportFromMenuTest, AnEntriesFileImportsNothingAndIsNoSuccess) {
    // The header has type "02" and the event line has no swim line after it, so John is in the
    // file with an entry but without a result.
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M")));
    script().clear();
    script().answerText(write(QStringLiteral("entries.ov3"),
                              {a1("02"), ob1(), ov3(Line("B2", 130).put(99, "L")),
                               ov3(Line("C1", 130).put(3, "ABC").put(8, "AQUA BEARS")), od1("SMITH", "JOHN", "M"),
                               oe1(200, "A", 7), ov3(Line("Z0", 130))}));
    QString statusAfterOK;
    QStringList countsAfterOK;
    QTimer ready;
    ready.setInterval(0);
    // Accepts either status as ready, so that a window wrongly announcing success still gets to
    // the checks below, which then fail on the text and not on a window left waiting.
    QObject::connect(&ready, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmImpPX*>(QApplication::activeModalWidget());
        if (!window || progressOf(window)->isVisibleTo(window) ||
            !(statusOf(window).contains(QLatin1String("Click OK")) ||
              statusOf(window).contains(QLatin1String("Successful"))))
            return;
        ready.stop();
        click(find<QPushButton>(window, QStringLiteral("cmdImp(0)")));
        // Status and counts are read before Escape, while the labels still exist.
        statusAfterOK = statusOf(window);
        for (int i = 0; i < 5; ++i) countsAfterOK << text(window, QStringLiteral("lblImported(%1)").arg(i));
        key(Qt::Key_Escape);
    });
    ready.start();
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
    // A timer that still runs means OK was not pressed, and the messages say why the window
    // closed.
    ASSERT_FALSE(ready.isActive()) << script().messages().join('|').toStdString();
    EXPECT_EQ(statusAfterOK, QStringLiteral(" Import Incomplete "));
    // "Records Processed" shows what was stored: no meet, no team, nothing.
    EXPECT_EQ(countsAfterOK, QStringList({"0", "0", "0", "0", "0"}));
    // The text ends after the name here. The refusal given by the opening check goes on with
    // advice to run the file report, so the two must not be merged without changing this line.
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This file did not contain any results for JOHN SMITH")});
    EXPECT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM MEET")).toInt(), 0);
}

} // namespace
