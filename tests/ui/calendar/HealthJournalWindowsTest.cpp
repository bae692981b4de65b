/*
 * Drives the health log, its report window, the journal and the month calendar by typed keys and
 * clicks, then reads the result from the windows, the recorded messages and the database. The
 * fixture gives the tests a new database with one chosen swimmer and an empty message record. A
 * modal window is handled by a callback registered before the menu or button that opens it, so
 * checks inside the callback run while that opening call is still under way. Flags such as shown
 * and saved, or values copied out of the window, prove afterwards that the callback really ran.
 * Typed dates depend on a shared day and month order, which TypedOrder sets for a scope.
 */
#include "support/QtPrint.h"
#include "support/WindowTest.h"
#include "ui/calendar/CalendarWindowTest.h"

#include "core/calendar/Calendar.h"
#include "core/calendar/Health.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/DateOrder.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmJourn.h"
#include "ui/calendar/frmHealth.h"
#include "ui/widgets/DateBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// Dates are typed in one order of day, month and year for as long as this lives.
struct TypedOrder {
    // The order is a shared setting, not one of this object, so two of these must not overlap: the
    // destructor sets -1, not the order that was in force before. In the cases below, order 0
    // reads 2/29/24 as February 29 and order 1 reads 05.03.99 as March 5.
    explicit TypedOrder(int order) { kvrtest::useDateOrder(order); }
    ~TypedOrder() { kvrtest::useDateOrder(-1); }
};

// The refusal of a date box: the message naming it, then how a date is typed (month first here).
QString refusal(const char* message) {
    // The two parts are joined by a lone carriage return, as the message box text has it. The
    // mm/dd/yyyy wording fits order 0, so a test that types day first has to spell out its own
    // expected text.
    return QString::fromLatin1(message) + QStringLiteral("\rType the date as mm/dd/yyyy or pick it from the calendar.");
}

// The health log, its reports, the journal and the calendar's words, opened from the main window.
class HealthJournalWindowsTest : public kvrtest::CalendarWindowTest {
protected:
    // The base class has to be set up first, and the swimmer must exist before it can be chosen.
    // Clearing the script last drops whatever was recorded on the way here, so a test can compare
    // the whole message list with what its own steps caused.
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        chooseSwimmer(ann);
        script().clear();
    }
    // This overload hides the base class's event, which takes the swimmer as its first argument.
    // The call therefore has to be qualified: without the class name the compiler would see just
    // this five-argument version and reject the call.
    qint32 event(const QDate& date, int type, const QString& start, const QString& end, const QString& comment) {
        return CalendarWindowTest::event(ann, date, type, start, end, comment);
    }
    // A health record is two rows sharing one ID: the event in tblEvents and its details in
    // tblHealth. The event is added first because its new ID is the key of the second row. The end
    // is fixed at 06:15, so callers pass an earlier start, such as 05:00 or 06:00.
    void healthRecord(const QDate& date, const QString& start) {
        const qint32 id = event(date, calendar::Health, start, QStringLiteral("06:15"), QStringLiteral("Morning"));
        addRow(QStringLiteral("tblHealth"), {{"ID", id}, {"Athlete", ann}, {"DATE", date}, {"HR", 60}});
    }
    // Runs inLog in the health log opened from the Health menu.
    void inHealthLog(const std::function<void(QWidget*)>& inLog) {
        // Set inside the callback and checked at the end. Without it, a log that failed to open
        // would skip the checks in inLog and the test would pass having tested nothing.
        bool shown = false;
        // The wait is registered before the menu item is chosen, because the log is modal and the
        // callback has to act on it while the menu call is still running.
        onNextModal(
            [&](QWidget* log) {
                shown = true;
                settle();
                inLog(log);
                // The test may have closed the log already, so it is closed here just when it is
                // still showing. This lets control return to the menu call that opened it.
                if (log->isVisible()) log->close();
            },
            QStringLiteral("frmHealth"));
        menu(QStringLiteral("mnuHealth"));
        cancelModalWaits();
        EXPECT_TRUE(shown);
    }

    // A date box is a composite widget whose text sits in a line edit directly beneath it.
    // Searching direct children alone keeps a line edit nested deeper from being picked up by
    // mistake. The box must have such a child, as the result is used without a null check.
    static QString shownDate(QWidget* window, const QString& box) {
        return find<QWidget>(window, box)->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }
    // The ISO dates of a table's rows (a date column), in the order of their key.
    QStringList storedDates(const QString& table, const QString& column, const QString& key) const {
        // SQLite's date() gives yyyy-mm-dd, so the result doesn't depend on how the windows show
        // or read dates. The column is quoted because callers pass DATE, which is also the
        // function's name; table and key go in as they are, so they must be plain SQL names.
        QStringList out;
        db::RowSet rows = workspace().database().openRowSet(QStringLiteral("SELECT date(\"%1\") FROM %2 ORDER BY %3")
                                                                .arg(column, table, key));
        // The row set is read from where it opens, so no move to the first row is needed, and an
        // empty table gives an empty list.
        for (; !rows.eof(); rows.moveNext()) out << rows.value(0).toString();
        return out;
    }
    // A health record added through the health log's Add with the date typed.
    void addHealthTyped(const QString& typed, bool saves) {
        // Two modal windows are nested here: the menu opens the log, and the Add button inside it
        // opens the editor. The editor's callback is therefore registered within the log's
        // callback, just before the click that brings the editor up.
        inHealthLog([&](QWidget* log) {
            onNextModal(
                [&](QWidget* editor) {
                    settle();
                    // The keyboard starts in the date, the first box of a new record.
                    QWidget* date = find<QWidget>(editor, QStringLiteral("SSDateHealth"));
                    EXPECT_TRUE(focused() == date || date->isAncestorOf(focused()));
                    // Leaving the box by Tab makes it take the typed text before Save is pressed,
                    // as it would for a user at the keyboard.
                    typeOver(editor, QStringLiteral("SSDateHealth"), typed, Then::Tab);
                    EXPECT_EQ(focused(), find<QWidget>(editor, QStringLiteral("TextTime(0)"))); // the date comes first
                    click(find<QPushButton>(editor, QStringLiteral("SSCommSave")));
                    // The editor closes itself when the record was saved and stays open when the
                    // date was refused, so its visibility tells the two outcomes apart.
                    EXPECT_EQ(editor->isVisible(), !saves) << typed.toStdString();
                    // After a refusal the focus must be back in the date box, ready for a
                    // correction. The editor is then left through SSCommDone, since a modal window
                    // still open would block the log behind it. The callers check that no row was
                    // stored.
                    if (!saves) {
                        EXPECT_TRUE(find<QWidget>(editor, QStringLiteral("SSDateHealth"))->isAncestorOf(focused()));
                        click(find<QPushButton>(editor, QStringLiteral("SSCommDone")));
                    }
                },
                QStringLiteral("frmKVREVENTHealth"));
            click(find<QWidget>(log, QStringLiteral("SSCTool(0)")));
        });
    }

    // The swimmer's ID, filled in by SetUp before a test body runs and used for the events and
    // health rows added here.
    qint32 ann = 0;
};

// A new health record is stored on the date as typed, in the user's order of day and month, two-digit
// years of 30-99 in the 1900s; a date that is no date is refused naming the box, and nothing is stored.
TEST_F(HealthJournalWindowsTest, AHealthRecordIsStoredOnTheDateTyped) {
    // Between them the cases cover both orders, two separators and both centuries. With order 1,
    // 05.03.99 is March 5, 1999; read month first it would have been May 3. The year 24 becomes
    // 2024, while 99 becomes 1999. 2/29/24 also needs the leap year 2024 to be a date at all.
    const struct {
        int order;
        const char* typed;
        const char* stored;
    } cases[] = {{0, "2/29/24", "2024-02-29"}, {1, "05.03.99", "1999-03-05"}, {0, "12/17/99", "1999-12-17"}};
    // The records pile up in one database, so the expected list grows by one date per case: after
    // the second case it holds 2024-02-29 and 1999-03-05. Rows are read by ID, which keeps them in
    // the order they were added, not in date order.
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Declared inside the loop, so it is destroyed at the end of the round, before the next
        // case sets its own order.
        const TypedOrder order(c.order);
        addHealthTyped(QString::fromLatin1(c.typed), true);
        expected << QString::fromLatin1(c.stored);
        EXPECT_EQ(storedDates(QStringLiteral("tblHealth"), QStringLiteral("DATE"), QStringLiteral("ID")), expected);
        // The date is held in the event row as well as in the health row, and the two must agree.
        EXPECT_EQ(storedDates(QStringLiteral("tblEvents"), QStringLiteral("DATE"), QStringLiteral("ID")), expected);
    }
    EXPECT_TRUE(script().messages().isEmpty());

    // The loop's last guard is gone by now, so this one sets month first for the refusals, which
    // the text built by refusal() assumes.
    const TypedOrder order(0);
    // February 30 fails even though 2024 is a leap year, and empty text is refused with the same
    // message, so a new record can't be saved without a date.
    for (const char* typed : {"2/30/2024", ""}) {
        script().clear();
        addHealthTyped(QString::fromLatin1(typed), false);
        EXPECT_EQ(script().messages(), QStringList{refusal("Invalid Date")}) << typed;
    }
    // Still the three dates from above: a refused record leaves neither a health row nor an event
    // row behind.
    EXPECT_EQ(storedDates(QStringLiteral("tblHealth"), QStringLiteral("DATE"), QStringLiteral("ID")), expected);
    EXPECT_EQ(storedDates(QStringLiteral("tblEvents"), QStringLiteral("DATE"), QStringLiteral("ID")), expected);
}

// The Start and End boxes filter the list by the dates typed; an emptied box leaves its bound open,
// and text that is no date is refused naming the box, the list staying as it was.
TEST_F(HealthJournalWindowsTest, TheFilterBoxesFilterByTheDatesTyped) {
    // The dates are picked so that a change of either bound changes the count: from March 15 on
    // leaves two, up to March 31 leaves one, and opening the end again brings April 1 back.
    for (const QDate& d : {QDate(2025, 3, 1), QDate(2025, 3, 15), QDate(2025, 4, 1)})
        healthRecord(d, QStringLiteral("05:00"));
    const TypedOrder order(0);
    inHealthLog([&](QWidget* window) {
        // The cast is unchecked and relies on inHealthLog waiting for the window named frmHealth.
        // The type is needed for rows(), the list as filtered.
        auto* log = static_cast<frmHealth*>(window);
        const QString start = QStringLiteral("SSDateCombo1(0)"), end = QStringLiteral("SSDateCombo1(1)");
        // A failed ASSERT inside a lambda leaves the lambda alone; inHealthLog then goes on to
        // close the log.
        ASSERT_EQ(log->rows().size(), 3);
        typeOver(log, start, QStringLiteral("3/15/25"), Then::Tab);
        EXPECT_EQ(shownDate(log, start), QStringLiteral("Mar 15, 2025"));
        // The start bound is inclusive: March 15 itself stays and March 1 drops out.
        ASSERT_EQ(log->rows().size(), 2);
        EXPECT_EQ(log->rows()[0].date, QDate(2025, 3, 15));
        typeOver(log, end, QStringLiteral("03/31/2025"), Then::Tab);
        EXPECT_EQ(shownDate(log, end), QStringLiteral("Mar 31, 2025"));
        EXPECT_EQ(log->rows().size(), 1);

        typeOver(log, end, QStringLiteral("3/32/25"), Then::Tab);
        EXPECT_EQ(script().messages(), QStringList{refusal("Invalid End Date")});
        // The end stays at the last date taken: the list is as it was.
        EXPECT_EQ(log->rows().size(), 1);
        EXPECT_EQ(log->rows()[0].date, QDate(2025, 3, 15));
        // The focus is checked after pending events have run, because it has to end up back in the
        // refused box although Tab was pressed to leave it.
        settle();
        EXPECT_TRUE(find<QWidget>(log, end)->isAncestorOf(focused()));

        script().clear();
        // Clearing the box is a valid entry, unlike 3/32/25: the upper bound goes away, March 15
        // and April 1 are listed in that order, and no message appears.
        typeOver(log, end, QString(), Then::Tab);
        EXPECT_EQ(shownDate(log, end), QString());
        EXPECT_EQ(log->rows().size(), 2);
        EXPECT_EQ(log->rows()[1].date, QDate(2025, 4, 1));
        EXPECT_TRUE(script().messages().isEmpty());
    });
}

// The health report's Since and Until boxes take the dates typed; a ticked box holding text that is no
// date is refused naming it, and no report runs.
TEST_F(HealthJournalWindowsTest, TheHealthReportTakesTheDatesTyped) {
    for (const QDate& d : {QDate(2024, 1, 10), QDate(2024, 2, 29), QDate(2024, 3, 20)})
        healthRecord(d, QStringLiteral("05:00"));
    addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}}); // the report header reads it
    // Counts the reports asked for. The replacement runner below adds one and returns true, so
    // nothing is printed or shown and the count tells whether OK got as far as a report.
    int runs = 0;
    runReportsWith([&](const basReport::ReportJob&) { return ++runs > 0; });
    const TypedOrder order(0);
    // Fetched before the windows open, so the tables the report filled can be read after the
    // report window and the log have closed.
    db::Database& reports = *session().gReportsDB;
    inHealthLog([&](QWidget* log) {
        onNextModal(
            [&](QWidget* window) {
                settle();
                // Both boxes are ticked before the dates are typed, because a date counts for the
                // report when its box is ticked.
                click(find<QCheckBox>(window, QStringLiteral("chkSince")));
                click(find<QCheckBox>(window, QStringLiteral("chkUntil")));
                typeOver(window, QStringLiteral("SSDateSince"), QStringLiteral("2/29/24"), Then::Tab);
                // 2024 has a February 29 but no February 30, so Since is good and Until is not.
                // Leaving the box and pressing OK together must give one message, not two.
                typeOver(window, QStringLiteral("SSDateUntil"), QStringLiteral("2/30/24"), Then::Tab);
                click(find<QPushButton>(window, QStringLiteral("cmdOk")));
                EXPECT_EQ(script().messages(), QStringList{refusal("Invalid Health Until Date")});
                EXPECT_EQ(runs, 0);
                typeOver(window, QStringLiteral("SSDateUntil"), QStringLiteral("3/20/24"), Then::Tab);
                // The earlier refusal is still on record, so it is cleared after the correction
                // and just before the second OK. What is found afterwards can then come from that
                // OK alone.
                script().clear();
                click(find<QPushButton>(window, QStringLiteral("cmdOk")));
                EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
                EXPECT_EQ(runs, 1);
                click(find<QPushButton>(window, QStringLiteral("cmdCancel")));
            },
            QStringLiteral("frmRptHealth"));
        click(find<QWidget>(log, QStringLiteral("SSCTool(5)")));
    });
    // The runner set above refers to the local variable runs, so it is taken out again before that
    // variable goes out of scope.
    runReportsWith({});
    // Both bounds are inclusive: February 29 and March 20 lie exactly on them and are kept, while
    // January 10 falls before Since.
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT COUNT(*) FROM HEALTH")).toInt(), 2);
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT date(MIN(\"DATE\")) FROM HEALTH")).toString(), "2024-02-29");
    const QString title = reports.scalar(QStringLiteral("SELECT Title FROM RPTWINRV ORDER BY rowid")).toString();
    EXPECT_TRUE(title.endsWith(QStringLiteral("  Since: Feb 29, 2024  Until: Mar 20, 2024"))) << title.toStdString();
}

// A journal entry is stored on the date as typed in either order; a date that is no date is refused.
TEST_F(HealthJournalWindowsTest, AJournalEntryIsStoredOnTheDateTyped) {
    // The third case is typed day first: 30.02.2024 asks for February 30, which doesn't exist. Its
    // empty stored text sends it to the refusal branch below.
    const struct {
        int order;
        const char* typed;
        const char* stored; // empty: refused
    } cases[] = {{0, "2/29/24", "2024-02-29"}, {1, "05.03.99", "1999-03-05"}, {1, "30.02.2024", ""}};
    QStringList expected;
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            for (const auto& c : cases) {
                SCOPED_TRACE(c.typed);
                // Set anew for each case while the journal stays open, so the journal has to
                // follow a change of order without being reopened.
                const TypedOrder order(c.order);
                script().clear();
                click(find<QWidget>(journal, QStringLiteral("SSCTool(0)")));
                typeOver(journal, QStringLiteral("SSDate"), QString::fromLatin1(c.typed), Then::Tab);
                typeOver(find<QLineEdit>(journal, QStringLiteral("txtSubject")), QStringLiteral("Meet"));
                click(find<QPushButton>(journal, QStringLiteral("cmdSave(0)")));
                // Tests the first character of the C string: for an empty string that is the
                // terminating zero, which counts as false.
                if (*c.stored) {
                    expected << QString::fromLatin1(c.stored);
                    EXPECT_TRUE(script().messages().isEmpty());
                } else {
                    // Written out in full because refusal() gives the month-first hint, while this
                    // case runs with order 1 and so gets dd/mm/yyyy.
                    EXPECT_EQ(script().messages(),
                              QStringList{"You must select a date for this Journal Entry\r"
                                          "Type the date as dd/mm/yyyy or pick it from the calendar."});
                    // A refused entry stays open for editing, so it is abandoned here before the
                    // rows are counted and the journal is closed.
                    click(find<QPushButton>(journal, QStringLiteral("cmdSave(1)")));
                }
                // Checked after the refused case too, where expected has not grown: the list must
                // still hold the two earlier dates.
                EXPECT_EQ(storedDates(QStringLiteral("JOURNAL"), QStringLiteral("JDate"), QStringLiteral("rowid")),
                          expected);
            }
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

// The question shown before a delete has to end in a plain clock time. The record is selected
// first so that the Delete button has a row to ask about, and No is queued before the click
// because the box is answered while that click is being handled.
TEST_F(HealthJournalWindowsTest, TheDeleteQuestionGivesTheStartAsATimeOfDayWithoutAZone) {
    healthRecord(QDate(2024, 1, 10), QStringLiteral("05:00"));
    inHealthLog([](QWidget* log) {
        clickCell(find<QTableView>(log, QStringLiteral("TDBGHealth")), 0, 0);
        script().answer(MsgResult::No);
        click(find<QWidget>(log, QStringLiteral("SSCTool(2)")));
    });
    ASSERT_EQ(script().messages().size(), 1);
    const QString question = script().messages().first();
    const qsizetype at = question.indexOf(QStringLiteral("\rStart Time:"));
    ASSERT_GE(at, 0) << question.toStdString();
    // The label, counting its leading carriage return, is 12 characters long, so this keeps what
    // follows the colon: the time and the closing question mark.
    const QString start = question.mid(at + 12);
    // Accepts the forms a locale may give, such as "5:00:00 ?", "05:00:00 ?", "5:00:00 AM ?" or
    // "5:00:00 a.m. ?". The pattern is anchored at both ends, so a time zone between the time and
    // the question mark makes it fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0?5:00:00( ?[AaPp]\\.? ?[Mm]\\.?)? \\?$")).match(start).hasMatch())
        << start.toStdString();
}

// Runs the report window twice, first with nothing to report and then with one record, and
// compares its size after both with the size at opening. The sizes, the bar's state and the
// messages are copied out because the window is gone when they are checked.
TEST_F(HealthJournalWindowsTest, HealthReportsKeepTheirSizeAndShowNoBarWithoutRecords) {
    healthRecord(QDate(2024, 1, 10), QStringLiteral("05:00"));
    runReportsWith([](const basReport::ReportJob&) { return true; });
    QSize before, afterNone, afterRun;
    // Starts as true so that the check for false fails if the callback never gets to set it.
    bool barAfterNone = true;
    QStringList messages;
    // A click on a check box's square.
    const auto tickBox = [](QCheckBox* box) {
        ASSERT_NE(box, nullptr);
        // The click lands 6 pixels from the left edge at half height, on the square itself, as the
        // middle of the widget could lie beyond both square and label.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        settle();
    };
    inHealthLog([&](QWidget* log) {
        onNextModal(
            [&](QWidget* reports) {
                settle();
                before = reports->size();
                // Since a date after the only record: nothing to report.
                tickBox(find<QCheckBox>(reports, QStringLiteral("chkSince")));
                // This test sets no typing order, so the date is written out by the program in the
                // order in force instead of as a fixed text.
                typeOver(reports, QStringLiteral("SSDateSince"), dates::numericText(QDate(2030, 1, 1)), Then::Tab);
                click(find<QPushButton>(reports, QStringLiteral("cmdOk")));
                settle();
                afterNone = reports->size();
                barAfterNone = find<QProgressBar>(reports, QStringLiteral("SSPProgress"))->isVisible();
                // Copied before the second run, so that the comparison covers the run without
                // records alone.
                messages = script().messages();
                // A second click unticks Since, which brings the record of January 10, 2024 back
                // into range and lets the report run.
                tickBox(find<QCheckBox>(reports, QStringLiteral("chkSince")));
                click(find<QPushButton>(reports, QStringLiteral("cmdOk")));
                settle();
                afterRun = reports->size();
                click(find<QPushButton>(reports, QStringLiteral("cmdCancel")));
            },
            QStringLiteral("frmRptHealth"));
        click(find<QWidget>(log, QStringLiteral("SSCTool(5)")));
    });
    EXPECT_EQ(messages, QStringList{"No Health Records for current selection criteria."});
    EXPECT_FALSE(barAfterNone);
    EXPECT_EQ(afterNone, before);
    EXPECT_EQ(afterRun, before);
}

// Starts an entry and leaves it through cmdSave(1) twice, so a window that grew or shrank a little
// with each round would show the difference as well.
TEST_F(HealthJournalWindowsTest, TheJournalKeepsItsSizeAfterAnEntryWasAddedOrCancelled) {
    QSize before, after;
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            before = journal->size();
            for (int i = 0; i < 2; ++i) {
                click(find<QWidget>(journal, QStringLiteral("SSCTool(0)")));
                click(find<QPushButton>(journal, QStringLiteral("cmdSave(1)")));
            }
            settle();
            after = journal->size();
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    // This has to stop the test: if the journal had not opened, before and after would both be
    // default sizes and compare as equal.
    ASSERT_TRUE(shown);
    EXPECT_EQ(after, before);
}

// The journal's list: date, subject and comment, cells and headings all left-aligned.
// Ctrl+1 and Ctrl+2 in the list sort it as a click on the Date or Subject heading does.
TEST_F(HealthJournalWindowsTest, TheJournalListSortsByKeys) {
    // The dates rise while the subjects are out of alphabetical order, so sorting by date and
    // sorting by subject give different lists in both directions.
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 1, 5)}, {"Subject", "Mid"}, {"Comment", ""}});
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 2, 5)}, {"Subject", "Alp"}, {"Comment", ""}});
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 3, 5)}, {"Subject", "Zed"}, {"Comment", ""}});
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            auto* view = find<QTableView>(journal, QStringLiteral("TDBGJournal"));
            // Asks the view for its model on every call and reads the rows as shown, so the result
            // follows each new sort.
            const auto subjects = [view] {
                QStringList out;
                for (int r = 0; r < view->model()->rowCount(); ++r)
                    out << view->model()->index(r, JournalListModel::Subject).data().toString();
                return out;
            };
            // The keys below go to whichever widget has the focus, so the list must hold it from
            // the start.
            EXPECT_EQ(focused(), view);
            EXPECT_EQ(subjects(), (QStringList{"Mid", "Alp", "Zed"}));
            // The list opens sorted by date, oldest first, so Ctrl+1 turns that order round: Zed,
            // Alp, Mid. Ctrl+2 moves to the subject and starts ascending: Alp, Mid, Zed. Ctrl+1
            // then changes column again, so the dates are back to ascending rather than reversed.
            key(Qt::Key_1, Qt::ControlModifier);
            EXPECT_EQ(subjects(), (QStringList{"Zed", "Alp", "Mid"}));
            key(Qt::Key_2, Qt::ControlModifier);
            EXPECT_EQ(subjects(), (QStringList{"Alp", "Mid", "Zed"}));
            key(Qt::Key_1, Qt::ControlModifier);
            EXPECT_EQ(subjects(), (QStringList{"Mid", "Alp", "Zed"}));
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

// Reads alignment from the model, not from pixels. A heading has to state left explicitly, since
// Qt centres headings by default; a cell may state nothing, because item views then draw it at the
// left.
TEST_F(HealthJournalWindowsTest, TheJournalListIsLeftAligned) {
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 3, 5)}, {"Subject", "Meet"}, {"Comment", "Fast"}});
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            const QAbstractItemModel* list = find<QTableView>(journal, QStringLiteral("TDBGJournal"))->model();
            ASSERT_EQ(list->rowCount(), 1);
            EXPECT_EQ(list->index(0, 0).data().toString(), QStringLiteral("Mar 05, 2026"));
            for (int column = 0; column < 3; ++column) {
                // The role arrives as a number inside a variant. The mask then leaves the
                // horizontal part alone, so a vertical flag such as centred doesn't disturb the
                // comparison.
                const auto heading = Qt::Alignment(list->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
                const auto cell = Qt::Alignment(list->index(0, column).data(Qt::TextAlignmentRole).toInt());
                EXPECT_EQ(heading & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << column;
                EXPECT_FALSE(cell & (Qt::AlignRight | Qt::AlignHCenter)) << column; // none given: left
            }
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

// An event late in the day that ends before it starts is stored ending at 11:59 PM, and the message
// says so rather than an hour's difference.
TEST_F(HealthJournalWindowsTest, TheAdjustedEndIsTheOneTheMessageGives) {
    // The expected message and the End box both give the time as 11:59 PM, which needs the 12-hour
    // clock.
    session().gClock12 = true;
    const QDate today = QDate::currentDate();
    // Day 12 of the current month, or 13 when today is the 12th. Both exist in every month, and
    // the day is never today, so the click below is a real change of day.
    const QDate day(today.year(), today.month(), today.day() == 12 ? 13 : 12);
    // The event goes into the database directly with its end half an hour before its start, a
    // state the calendar then has to put right.
    const qint32 late = event(day, calendar::Note, QStringLiteral("23:30"), QStringLiteral("23:00"), QStringLiteral("Late"));
    menu(QStringLiteral("mnuCalendar"));
    auto* cal = openWindow<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    script().clear();
    const QRect cell = find<MonthView>(cal, "SSMonth1")->dayRect(day);
    ASSERT_TRUE(cell.isValid());
    // Choosing the day is what triggers the adjustment: the stored end is 23:59 right after this
    // click, before an editor has been opened.
    QTest::mouseClick(find<MonthView>(cal, "SSMonth1"), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
    EXPECT_EQ(calendar::eventById(workspace().database(), late)->end, QTime(23, 59));
    EXPECT_EQ(script().messages(),
              QStringList{"End Time is less or equal to Start Time.\r\nAdjusting the End Time to 11:59 PM."});

    // Opened again from the day view, the End box keeps 11:59 PM through Tab, and Save keeps it.
    script().clear();
    // Becomes true when Save has hidden the editor, so it also fails the test if the editor never
    // opened.
    bool saved = false;
    inModalWindow(QStringLiteral("frmKVREVENT"), [&] { click(find<QWidget>(cal, QStringLiteral("SSCTool(1)"))); },
                  [&](QWidget* editor) {
                      auto* end = find<QLineEdit>(editor, QStringLiteral("TextTime(1)"));
                      EXPECT_EQ(end->text(), QStringLiteral("11:59 PM"));
                      // The first Tab goes from the Start box to the End box and the second leaves
                      // the End box, which is when its text is read and written again.
                      click(find<QLineEdit>(editor, QStringLiteral("TextTime(0)")));
                      key(Qt::Key_Tab);
                      key(Qt::Key_Tab); // through the End box
                      settle();
                      EXPECT_EQ(end->text(), QStringLiteral("11:59 PM"));
                      click(find<QPushButton>(editor, QStringLiteral("SSCommSave")));
                      saved = !editor->isVisible();
                  });
    EXPECT_TRUE(saved);
    // Read from the database again, because the text in the box alone would not show that Save
    // kept 23:59. The end now lies after 23:30, so no further message is expected.
    EXPECT_EQ(calendar::eventById(workspace().database(), late)->end, QTime(23, 59));
    EXPECT_EQ(script().messages(), QStringList());
}

// Return on a row of the health grid or of the journal list edits it, as a double click does.
TEST_F(HealthJournalWindowsTest, ReturnOnTheHealthGridAndTheJournalListEditsTheRow) {
    healthRecord(QDate(2026, 1, 5), QStringLiteral("06:00"));
    inHealthLog([&](QWidget* log) {
        // Return goes to the focused widget, so the grid must have the focus as soon as the log
        // opens.
        ASSERT_EQ(focused(), find<QTableView>(log, QStringLiteral("TDBGHealth")));
        QString date;
        inModalWindow(QStringLiteral("frmKVREVENTHealth"), [] { key(Qt::Key_Return); },
                      [&](QWidget* editor) { date = shownDate(editor, QStringLiteral("SSDateHealth")); });
        // The year alone is looked for, which holds however the box writes the date. An editor
        // that never opened leaves the text empty and fails here.
        EXPECT_TRUE(date.contains(QStringLiteral("2026"))) << date.toStdString();
    });
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 1, 5)}, {"Subject", "Taper"}, {"Comment", ""}});
    inModalWindow(QStringLiteral("frmJourn"), [this] { menu(QStringLiteral("mnuFile"), Menu::File::Journal); },
                  [](QWidget* journal) {
                      ASSERT_EQ(focused(), find<QTableView>(journal, QStringLiteral("TDBGJournal")));
                      // Unlike the health grid, the journal opens no second window: the row is
                      // edited in the journal's own boxes, so the subject box has to appear with
                      // the text of that row.
                      key(Qt::Key_Return);
                      auto* subject = find<QLineEdit>(journal, QStringLiteral("txtSubject"));
                      EXPECT_TRUE(subject->isVisible());
                      EXPECT_EQ(subject->text(), QStringLiteral("Taper"));
                  });
}

} // namespace
