/*
 * Checks a prompt object that plays the user in tests: queued answers come out in the order of the
 * calls, whatever kind of box asks, and a message box with nothing queued answers the default
 * button of its style and is counted.
 */
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace kvr;

TEST(ScriptedPrompt, RecordsTextsAndGivesQueuedAnswersInOrder) {
    ScriptedPrompt p;
    p.answer(MsgResult::No).answerText(QStringLiteral("Smith")).answerCancel();
    EXPECT_EQ(p.msgBox(QStringLiteral("Delete?"), mb::YesNo + mb::Question, QStringLiteral("KVR-E")), MsgResult::No);
    EXPECT_EQ(p.inputBox(QStringLiteral("Name?"), QStringLiteral("KVR-E"), QString()), QStringLiteral("Smith"));
    // The queued cancel reaches a file dialog as an empty path.
    EXPECT_EQ(p.openFile({QStringLiteral("Open"), QStringLiteral("/tmp"), {}, {}}), QString());
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Delete?")});
    EXPECT_EQ(p.calls().size(), 3);
    EXPECT_EQ(p.unanswered(), 0);
}

TEST(ScriptedPrompt, UnqueuedBoxAnswersItsDefaultButtonAndCounts) {
    struct Case {
        int style;
        MsgResult expected;
    } cases[] = {
        {mb::OKOnly, MsgResult::OK},
        {mb::YesNo, MsgResult::Yes},
        {mb::YesNo + mb::DefaultButton2, MsgResult::No},
        {mb::AbortRetryIgnore + mb::DefaultButton3, MsgResult::Ignore},
        {mb::RetryCancel, MsgResult::Retry},
        {mb::YesNoCancel + mb::DefaultButton3, MsgResult::Cancel},
    };
    ScriptedPrompt p;
    for (const Case& c : cases) EXPECT_EQ(p.msgBox(QStringLiteral("x"), c.style, QString()), c.expected) << c.style;
    // The six boxes share one prompt with nothing queued, so the count adds up over its calls.
    EXPECT_EQ(p.unanswered(), 6);
}
