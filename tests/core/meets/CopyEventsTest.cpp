/*
 * Copies the event lists of one meet into another and checks the rows, the counts and the
 * questions put to the user. Entry events are kept in MTEVENTE and result events in MTEVENT, and
 * the options choose which of them are copied, which kinds, and whether entries come along. The
 * fixture makes two meets without events, and each test adds just the rows its case needs. Answers
 * to questions are queued in script() before the call that asks them. A count of -1 in the result
 * means that this part was not copied, as opposed to zero rows.
 */
#include "MeetsTestSupport.h"

#include "core/meets/CopyEvents.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

class CopyEventsTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        current = addMeet("Current", QDate(2024, 6, 1));
        source = addMeet("Source", QDate(2024, 5, 1));
    }
    qint32 current = 0, source = 0;
};

TEST_F(CopyEventsTest, Refusals) {
    EXPECT_EQ(CopyEvents(db(), script(), current, current, {}).message,
              "You are trying to copy events from the current meet to itself.");
    EXPECT_EQ(CopyEvents(db(), script(), current, source, {}).message,
              "You selected meet does not have any Events defined.");
    insert("ENTRY", {{"Meet", current}, {"Athlete", 1}, {"MtEvent", 1}, {"I_R", QStringLiteral("I")}});
    // The source still has no events, yet the message is about the entries: the state of the
    // current meet is looked at before that of the source.
    EXPECT_EQ(CopyEvents(db(), script(), current, source, {}).message,
              "This meet already has entries.  You can't copy new events.");
    addResult(current, 1, 1, 6000);
    CopyEventsOptions results;
    // With events = 1 result events are copied, and results in the current meet are what stands in
    // the way. The ENTRY row from above is still there but is not the reason given.
    results.events = 1;
    EXPECT_EQ(CopyEvents(db(), script(), current, source, results).message,
              "This meet already has results.  You can't copy new events.");
    EXPECT_EQ(script().calls().size(), 0);
}

TEST_F(CopyEventsTest, EntryEventsWithEntriesKindsAndUnnumberedEvents) {
    // Four events, of which two are copied: number 2 is a relay and kinds = 1 takes only
    // individual events, and the event with number 0 is passed over.
    const qint32 e1 = addEvent("MTEVENTE", source, 1);
    addEvent("MTEVENTE", source, 2, {}, 200, 1, "R");
    addEvent("MTEVENTE", source, 0);
    addEvent("MTEVENTE", source, 4, "A", 50, 3);
    insert("ENTRY", {{"Meet", source}, {"Athlete", 9}, {"MtEvent", e1}, {"I_R", QStringLiteral("I")},
                     {"Course", QStringLiteral("L")}, {"Score", 6532}, {"Ex", QStringLiteral("X")}, {"Misc", QString()}});
    CopyEventsOptions o;
    o.kinds = 1;
    o.includeEntries = true;
    const CopyEventsResult r = CopyEvents(db(), script(), current, source, o);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.entryEventsCopied, 2);
    EXPECT_EQ(r.entriesCopied, 1);
    EXPECT_EQ(r.resultEventsCopied, -1);
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {current}), 2);
    // The copied event gets a key of its own, so the copied entry has to point to that key and not
    // to e1, which belongs to the source meet.
    const qint32 newEvent = value("SELECT MtEvent FROM MTEVENTE WHERE Meet = ? AND MtEv = 1", {current}).toInt();
    EXPECT_EQ(count("ENTRY WHERE Meet = ? AND MtEvent = ? AND Athlete = 9 AND Score = 6532 AND Ex = 'X' AND Course = 'L'",
                    {current, newEvent}),
              1);
}

TEST_F(CopyEventsTest, RelayEventsOnlyAndResultEventsNeverTakeEntries) {
    const qint32 e1 = addEvent("MTEVENT", source, 1);
    addEvent("MTEVENT", source, 2, {}, 200, 1, "R");
    insert("ENTRY", {{"Meet", source}, {"Athlete", 9}, {"MtEvent", e1}, {"I_R", QStringLiteral("I")}});
    CopyEventsOptions o;
    o.events = 1;
    o.kinds = 2;
    // Asked for on purpose although result events are copied: the option is then ignored,
    // entriesCopied stays -1 and no ENTRY row appears.
    o.includeEntries = true;
    const CopyEventsResult r = CopyEvents(db(), script(), current, source, o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.resultEventsCopied, 1);
    EXPECT_EQ(r.entriesCopied, -1);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ? AND I_R = 'R'", {current}), 1);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {current}), 1);
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {current}), 0);
}

TEST_F(CopyEventsTest, BothChecksTheSourceBeforeDeletingAndFallsBackToResultEvents) {
    addEvent("MTEVENTE", current, 7); // the current meet's entry events
    addEvent("MTEVENT", source, 1);
    addEvent("MTEVENT", source, 2);
    CopyEventsOptions both;
    both.events = 2;

    // The fallback notice, then No to overwriting nothing: the source has no entry events, so the
    // current meet's entry events are never offered for deletion.
    const CopyEventsResult r = CopyEvents(db(), script(), current, source, both);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(script().messages(), QStringList{"No Entry Events found.  Will try to copy Result Events."});
    EXPECT_EQ(r.resultEventsCopied, 2);
    EXPECT_EQ(r.entryEventsCopied, -1);
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {current}), 1);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {current}), 2);
}

TEST_F(CopyEventsTest, BothCopiesEntryEventsIntoResultEventsWithTheResultChecks) {
    addEvent("MTEVENTE", source, 1);
    addEvent("MTEVENTE", source, 2);
    // Event 9 is what the overwrite question is about. The source has only entry events, so with
    // events = 2 they fill both tables of the current meet.
    addEvent("MTEVENT", current, 9);
    CopyEventsOptions both;
    both.events = 2;
    script().answer(MsgResult::No);
    EXPECT_FALSE(CopyEvents(db(), script(), current, source, both).ok);
    EXPECT_EQ(script().last().title, "Overwrite Exiting Events");
    // Refusing the overwrite of the result events stops the whole copy, so the entry events are
    // not left behind on their own.
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {current}), 0);

    script().answer(MsgResult::Yes);
    const CopyEventsResult r = CopyEvents(db(), script(), current, source, both);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.entryEventsCopied, 2);
    // The two copied result events were read from the source's MTEVENTE, as it has no rows in
    // MTEVENT.
    EXPECT_EQ(r.resultEventsCopied, 2);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ? AND MtEv = 9", {current}), 0);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {current}), 2);
}

TEST_F(CopyEventsTest, OverwriteQuestionAndFailureLeaveTheMeetAsItWas) {
    addEvent("MTEVENTE", current, 5);
    addEvent("MTEVENTE", source, 1);
    script().answer(MsgResult::No);
    EXPECT_FALSE(CopyEvents(db(), script(), current, source, {}).ok);
    EXPECT_EQ(script().last().title, "Overwrite Exiting Entry Events");
    EXPECT_EQ(script().last().text,
              "There are already Entry Events for this Meet.\r\nDo you want to overwrite the existing events?");

    // Makes each later insert into MTEVENTE fail, so the copy breaks after the user has agreed to
    // the overwrite. It is created after the two addEvent calls, which need to insert there
    // themselves.
    db().execute("CREATE TRIGGER refuse BEFORE INSERT ON MTEVENTE BEGIN SELECT RAISE(ABORT, 'no'); END");
    script().answer(MsgResult::Yes);
    const CopyEventsResult failed = CopyEvents(db(), script(), current, source, {});
    EXPECT_FALSE(failed.ok);
    // Two of the calls are the overwrite questions answered No and Yes, so a third one must be the
    // report of the failure.
    EXPECT_TRUE(script().calls().size() >= 3); // the failure was reported
    // Event 5 must still be there: its deletion and the failed inserts count as one step, and a
    // failure undoes both.
    EXPECT_EQ(value("SELECT MtEv FROM MTEVENTE WHERE Meet = ?", {current}).toInt(), 5);
}

} // namespace
