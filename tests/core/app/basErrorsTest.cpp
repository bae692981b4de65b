/*
 * Drives the error handling of basErrors through scripted message boxes: a test queues the button
 * to press, lets the handler run, then checks the recorded box, the resulting action and the log.
 * The handler takes the error's source from session().gErrSource, which a test sets itself or
 * leaves to guarded, which fills it from its first argument. The action then steers guarded: Retry
 * runs the body again, Leave gives the value of the fallback function. The script, the session and
 * the handler's keys live outside the tests, so what one case leaves there can reach the next.
 */
#include "core/app/AppPaths.h"
#include "core/app/CurrentKeys.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "support/TestEnv.h"

#include <QFile>

using namespace kvr;
using kvrtest::script;

namespace {

class ErrorHandlerTest : public kvrtest::TempHomeTest {
protected:
    // The file is opened without the Text flag, so the "\r\n" line ends reach split unchanged.
    // Text that ends with a line end gives one empty last element, and a log that cannot be opened
    // gives an empty list.
    QStringList logLines() {
        QFile f(AppPaths::programFile(QStringLiteral("KVRError.Log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    }
};

// One error number with the button the script presses, and the box and action that must follow
// from them.
struct BoxCase {
    int number;
    const char* message;
    int style;
    MsgResult pressed;
    int answer;
};

// The action depends on the error number as well as on the button. OK on error 55 means Retry,
// while Cancel on 52 or 484 means Continue. Numbers without a text of their own, here 3022 and 0,
// share "Unknown Error.".
TEST_F(ErrorHandlerTest, MessageStyleAndAnswerFollowTheErrorNumber) {
    const BoxCase cases[] = {
        {13, "Data error.", 50, MsgResult::Abort, basErrors::Leave},
        {13, "Data error.", 50, MsgResult::Retry, basErrors::Retry},
        {13, "Data error.", 50, MsgResult::Ignore, basErrors::Continue},
        {6, "Serious Windows Error.\r\nIn most cases, you should Abort your current operation.", 18,
         MsgResult::Abort, basErrors::Leave},
        {52, "That filename is illegal.", 49, MsgResult::Cancel, basErrors::Continue},
        {76, "File Processing Error.", 50, MsgResult::Retry, basErrors::Retry},
        {55, "This file is already open.", 48, MsgResult::OK, basErrors::Retry},
        {61, "Disk is full. Continue?", 50, MsgResult::Ignore, basErrors::Continue},
        {484, "Printer Problem.  Try to fix before trying this operation again.", 53, MsgResult::Cancel,
         basErrors::Continue},
        {3022, "Unknown Error.", 50, MsgResult::Abort, basErrors::Leave},
        {0, "Unknown Error.", 50, MsgResult::Retry, basErrors::Retry},
    };
    for (const BoxCase& c : cases) {
        script().clear();
        // Set before the call because the handler writes it into the box text, where the check on
        // the ending looks for it.
        session().gErrSource = QStringLiteral("basUtil.StripIt");
        script().answer(c.pressed);
        const int answer = basErrors::ErrorHandler(true, Error(c.number, QStringLiteral("it broke")));
        SCOPED_TRACE(c.number);
        // Stops the test here if no box came up, since the checks below read the last recorded
        // call.
        ASSERT_EQ(script().calls().size(), 1);
        const auto& call = script().last();
        EXPECT_EQ(call.title, QStringLiteral("Program Error"));
        EXPECT_EQ(call.style, c.style);
        // The text is checked from both ends: the message for the number opens it and the error's
        // details close it. Whatever stands between them is not compared.
        EXPECT_TRUE(call.text.startsWith(QString::fromUtf8(c.message) + QStringLiteral("\r\n\r\n")));
        EXPECT_TRUE(call.text.endsWith(QStringLiteral("Error Description: it broke\r\nError Source: basUtil.StripIt\r\n"
                                                      "Error Number: ") +
                                       QString::number(c.number) + QStringLiteral("\r\n")));
        EXPECT_EQ(answer, c.answer);
    }
}

// The text for error 520 also depends on the source: frmGraph.cmdPrint_Click adds a line about
// printing the chart, and frmMeet.cmdCopy_Click gets the plain first line alone.
TEST_F(ErrorHandlerTest, ClipboardErrorOfTheGraphWindowExplainsThePrint) {
    session().gErrSource = QStringLiteral("frmGraph.cmdPrint_Click");
    script().answer(MsgResult::Cancel);
    basErrors::ErrorHandler(true, Error(520, QStringLiteral("clip")));
    EXPECT_TRUE(script().last().text.startsWith(
        QStringLiteral("Problem with Windows Clipboard.\r\nThe Clipboard is used to print the Chart.\r\n\r\n")));

    session().gErrSource = QStringLiteral("frmMeet.cmdCopy_Click");
    script().answer(MsgResult::Cancel);
    basErrors::ErrorHandler(true, Error(520, QStringLiteral("clip")));
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Problem with Windows Clipboard.\r\n\r\n")));
}

// With false as the first argument no box is shown, so no button is queued. The answer is then
// Continue, and the error is still logged.
TEST_F(ErrorHandlerTest, WithoutBoxLogsAndContinues) {
    EXPECT_EQ(basErrors::ErrorHandler(false, Error(53, QStringLiteral("gone"))), basErrors::Continue);
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_TRUE(logLines().contains(QStringLiteral("Error Number: 53")));
}

TEST_F(ErrorHandlerTest, LogEntryHasDetailSessionAndClosingLine) {
    session().gErrSource = QStringLiteral("basSetup.CreateTeamTable");
    // Stands in for the program's current selection with fixed values that the log entry must
    // repeat.
    struct Keys : kvr::CurrentKeys {
        qint32 currentSwimmer() const override { return 12; }
        qint32 currentMeet() const override { return 7; }
        QString currentDatabaseName() const override { return QStringLiteral("Smith"); }
    } keys;
    // The handler holds a pointer to this local object, so the previous keys must go back before
    // the function ends. That happens ahead of the ASSERT below, which could otherwise return
    // early and leave the pointer dangling.
    const kvr::CurrentKeys* before = basErrors::setHandlerKeys(&keys);
    basErrors::ErrorHandler(false, Error(3022, QStringLiteral("duplicate")));
    basErrors::ErrorHandler(false, Error(13, QStringLiteral("mismatch")));
    basErrors::setHandlerKeys(before);
    const QStringList lines = logLines();
    // Two entries of nine lines each (the detail is followed by an empty line), then the final line end.
    ASSERT_EQ(lines.size(), 19);
    // The first line of an entry has no fixed text to compare, so it only has to be there.
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines.mid(1, 8), (QStringList{QStringLiteral("Error Description: duplicate"),
                                           QStringLiteral("Error Source: basSetup.CreateTeamTable"),
                                           QStringLiteral("Error Number: 3022"), QString(),
                                           QStringLiteral("Current Database: Smith"),
                                           QStringLiteral("Current Athlete: 12"), QStringLiteral("Current Meet: 7"),
                                           QString(27, QLatin1Char('='))}));
    // The second entry starts at index 9, and its error number is three lines further on: 9 + 3 =
    // 12.
    EXPECT_EQ(lines[12], QStringLiteral("Error Number: 13"));
    EXPECT_EQ(lines[18], QString());
}

// Both failures get OK, the one button of this box, so the handler itself has to end the loop:
// without the check for a repeated failure, guarded would run the body for ever.
TEST_F(ErrorHandlerTest, OkOnlyBoxOnARepeatedFailureLeaves) {
    int attempts = 0;
    script().answer(MsgResult::OK).answer(MsgResult::OK);
    const bool result = basErrors::guarded(
        QStringLiteral("basUtil.Test"),
        [&] {
            ++attempts;
            throw Error(55, QStringLiteral("open"));
            // Never reached, but it gives the lambda the return type bool, matching the fallback
            // below.
            return true;
        },
        [] { return false; });
    EXPECT_FALSE(result);
    EXPECT_EQ(attempts, 2); // first OK retries, the same failure again leaves
    EXPECT_EQ(session().gErrSource, QStringLiteral("basUtil.Test"));
    EXPECT_EQ(session().gErrResult, basErrors::Leave);
}

// Retry runs the whole body again, not just the failed statement: the first pass throws, the
// second returns 42, and the fallback's 0 is not used.
TEST_F(ErrorHandlerTest, GuardedRetriesUntilTheStatementSucceeds) {
    int attempts = 0;
    script().answer(MsgResult::Retry);
    const int result = basErrors::guarded(
        QStringLiteral("basUtil.Test"),
        [&] {
            if (++attempts == 1) throw Error(13, QStringLiteral("once"));
            return 42;
        },
        [] { return 0; });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(attempts, 2);
}

// ErrorExit handles failures statement by statement inside one guarded body, so a later step can
// go on after an earlier one failed. The two queued answers are used up in order, one for each
// failing step.
TEST_F(ErrorHandlerTest, ErrorExitStepsContinueOrLeave) {
    QStringList done;
    script().answer(MsgResult::Ignore).answer(MsgResult::Abort);
    const bool result = basErrors::guarded(
        QStringLiteral("basUtil.Steps"),
        [&] {
            basErrors::ErrorExit exit(QStringLiteral("basUtil.Steps"));
            // step catches the error itself and returns false, so control reaches the next line.
            EXPECT_FALSE(exit.step([] { throw Error(13, QStringLiteral("a")); })); // Ignore: next statement
            done << QStringLiteral("after first");
            // On Abort step does not return. The rest of the body is skipped, and guarded gives
            // the fallback's false.
            exit.step([] { throw Error(13, QStringLiteral("b")); }); // Abort: leave
            done << QStringLiteral("after second");
            return true;
        },
        [] { return false; });
    EXPECT_FALSE(result);
    EXPECT_EQ(done, QStringList{QStringLiteral("after first")});
}

// The text passed in is followed by " error." and a line end. A pending error, when given, comes
// last as its number and description, with no line end after it.
TEST_F(ErrorHandlerTest, ProgramErrorBoxNamesTheProblemAndThePendingError) {
    basErrors::ShowProgramError(QStringLiteral("Mismatched C1 records"));
    EXPECT_EQ(script().last().text, QStringLiteral("A program error has occurred.\r\nMismatched C1 records error.\r\n"));
    EXPECT_EQ(script().last().title, QStringLiteral("Orvane's KVR ENCORE"));
    EXPECT_EQ(script().last().style, mb::Critical);

    const Error pending(53, QStringLiteral("File not found"));
    basErrors::ShowProgramError(QStringLiteral("Error creating report."), &pending);
    EXPECT_TRUE(script().last().text.endsWith(QStringLiteral("Error: 53 - File not found")));
}

} // namespace
