/*
 * Checks the merging of two meets and of two swimmers into one. Both functions take the record to
 * give up first and the one to keep second. They move the rows of the first over to the second,
 * drop those the kept record already has, delete the emptied record and rank the swims again. The
 * tests build both sides by hand, merge, and look up rows by their keys to see which moved, which
 * joined and which went. Others check that a merge which fails, or has nothing to do, leaves the
 * database as a snapshot shows it was before.
 */
#include "ResultsTestSupport.h"

#include "core/session/AthletePictures.h"
#include "core/results/Merge.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvr;
using namespace resultstest;

namespace {

class MergeTest : public ResultsTest {
protected:
    // The first name goes into the city and the school, so a test can tell whose details are left
    // after a merge.
    qint32 addSwimmer(const char* first) {
        const qint32 id =
            addRow(QStringLiteral("ATHLETE"), {{"Last", "Reed"}, {"First", first}, {"Sex", "F"}},
                   QStringLiteral("Athlete"));
        addRow(QStringLiteral("ATHINFO"), {{"Athlete", id}, {"City", QStringLiteral("Town of ") + first}});
        addRow(QStringLiteral("ATHRECR"), {{"Athlete", id}, {"HS_Name", QStringLiteral("High ") + first}});
        return id;
    }
    // Swims made here share the stroke, distance and course that Swim starts with, so those of one
    // swimmer compete in the same ranking. Event 0 stands for a swim without an event.
    qint32 result(qint32 athlete, qint32 meet, qint32 mtEvent, const char* kind, qint32 score,
                  const char* round = "F") {
        Swim s;
        s.athlete = athlete;
        s.meet = meet;
        s.mtEvent = mtEvent;
        s.kind = QString::fromLatin1(kind);
        s.score = score;
        s.round = QString::fromLatin1(round);
        return addResult(s);
    }
    void entry(qint32 athlete, qint32 meet, qint32 mtEvent, const char* kind) {
        kvrtest::addNamedRows(userDb(), QStringLiteral("MTEVENTE"), athlete, meet, mtEvent);
        addRow(QStringLiteral("ENTRY"),
               {{"Athlete", athlete}, {"Meet", meet}, {"MtEvent", mtEvent}, {"I_R", kind}});
    }
    // Gives a result one split and one comment. Both hang on the result's key, so they have to go
    // with a dropped result and stay with a moved one.
    void extras(qint32 result, qint32 athlete) {
        addRow(QStringLiteral("SPLITS"), {{"SplitID", result}, {"SplitIndex", 2}, {"Split", 2900}});
        addRow(QStringLiteral("tblComments"),
               {{"Athlete", athlete}, {"ResultID", result}, {"Comment", "fast"}});
    }
    // The Athlete column holds the key of a meet when Type is 2 and that of a swimmer for the
    // other types used here. A key alone therefore does not say whose day it is.
    qint32 calendar(qint32 owner, int type, const QDate& day) {
        return addRow(QStringLiteral("tblEvents"), {{"Athlete", owner}, {"Type", type}, {"DATE", day}},
                      QStringLiteral("ID"));
    }
};

TEST_F(MergeTest, MeetMergeMovesEveryRowAndJoinsLikeEvents) {
    const qint32 keep = addMeet("Summer Champs", QDate(2005, 7, 2));
    const qint32 away = addMeet("Summer Champs Day 1", QDate(2005, 7, 1));
    const qint32 keep5 = addEvent("MTEVENT", keep, 5, QVariant()); // no letter: Null here, empty there
    const qint32 away5 = addEvent("MTEVENT", away, 5, QString(""));
    const qint32 away6 = addEvent("MTEVENT", away, 6, QString());
    // A relay event, to which the relay itself, its lead-off leg and a later leg all belong. The
    // three have to stay together on this event when the meet is merged.
    const qint32 away9 = addEvent("MTEVENT", away, 9, QStringLiteral("A"), 400, 1, "R"); // legs of 100
    const qint32 keepE5 = addEvent("MTEVENTE", keep, 5, QString());
    const qint32 awayE5 = addEvent("MTEVENTE", away, 5, QString());
    const qint32 awayE9 = addEvent("MTEVENTE", away, 9, QStringLiteral("A"));

    const qint32 ann = 1, bea = 2;
    const qint32 kept = result(ann, keep, keep5, "I", 6100);
    const qint32 duplicate = result(ann, away, away5, "I", 5900); // same swim twice: the kept row stays
    extras(duplicate, ann);
    // Same swimmer and event as the kept swim but another round, so it is a swim of its own and
    // has to move.
    const qint32 otherRound = result(ann, away, away5, "I", 6050, "P");
    const qint32 beaSwim = result(bea, away, away5, "I", 6300);
    extras(beaSwim, bea);
    const qint32 relay = result(ann, away, away9, "R", 20000);
    // The helper leaves the distance of a single leg, while the relay result covers the whole 400.
    userDb().execute("UPDATE RESULT SET Distance = 400 WHERE Result = ?", {relay});
    const qint32 leadOff = result(ann, away, away9, "L", 5000);
    const qint32 leg = result(bea, away, away9, "N", 5100);
    const qint32 inSix = result(ann, away, away6, "I", 7000);
    entry(ann, keep, keepE5, "I");
    entry(ann, away, awayE5, "I"); // the kept meet has it
    entry(bea, away, awayE5, "I");
    entry(bea, away, awayE9, "E");
    calendar(away, 2, QDate(2005, 7, 1));
    calendar(keep, 2, QDate(2005, 7, 2));
    calendar(away, 0, QDate(2005, 7, 1)); // a workout of the swimmer whose key equals the meet's
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    // Ann's times in order are 5000 (the lead-off leg), 5900, 6050, 6100 and 7000, so the kept
    // 6100 is fourth.
    ASSERT_EQ(rankOf(kept), 4);

    // Made current on purpose, to show that the merge does not switch the current meet even when
    // that meet disappears.
    workspace().setCurrentMeet(away);
    ASSERT_TRUE(results::MergeMeet(session(), *session().gDB, away, keep));
    // The current meet is the caller's to change.
    EXPECT_EQ(workspace().currentMeet(), away);
    EXPECT_EQ(count("MEET WHERE Meet = ?", {away}), 0);
    EXPECT_EQ(count("RESULT WHERE Meet <> ?", {keep}), 0);
    EXPECT_EQ(count("ENTRY WHERE Meet <> ?", {keep}), 0);
    EXPECT_EQ(count("MTEVENT WHERE Meet <> ?", {keep}), 0);
    EXPECT_EQ(count("MTEVENTE WHERE Meet <> ?", {keep}), 0);

    // Event 5 is the kept meet's, as it was; 6 and 9A moved with their keys.
    EXPECT_EQ(count("MTEVENT WHERE MtEv = 5"), 1);
    EXPECT_EQ(count("MTEVENT WHERE MtEvent IN (?, ?)", {away6, away9}), 2);
    EXPECT_EQ(count("MTEVENTE WHERE MtEv = 5"), 1);
    // The event given up has an empty letter where the kept one has Null. The two count as the
    // same event, and the kept row is not overwritten with the other's value.
    EXPECT_TRUE(field("MTEVENT", "MtEvent", keep5, "MtEvX").isNull());

    // Results of the joined event point at the kept event; the duplicate is gone with its extras.
    EXPECT_EQ(count("RESULT WHERE Result = ?", {duplicate}), 0);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {duplicate}), 0);
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {duplicate}), 0);
    // The kept meet's time stands even though the dropped duplicate was faster, 5900 against 6100.
    EXPECT_EQ(field("RESULT", "Result", kept, "Score").toInt(), 6100);
    for (qint32 moved : {otherRound, beaSwim})
        EXPECT_EQ(field("RESULT", "Result", moved, "MtEvent").toInt(), keep5);
    for (qint32 moved : {relay, leadOff, leg})
        EXPECT_EQ(field("RESULT", "Result", moved, "MtEvent").toInt(), away9);
    EXPECT_EQ(field("RESULT", "Result", inSix, "MtEvent").toInt(), away6);
    // Moving a result keeps its key, so its split and comment still belong to it.
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {beaSwim}), 1);
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {beaSwim}), 1);

    // Entries: the kept one stays, the others join the kept event or keep theirs.
    EXPECT_EQ(count("ENTRY WHERE MtEvent = ?", {keepE5}), 2);
    EXPECT_EQ(count("ENTRY WHERE MtEvent = ? AND I_R = 'E'", {awayE9}), 1);

    // Calendar: the merged-away meet's days are gone, nothing else.
    EXPECT_EQ(count("tblEvents WHERE Type = 2"), 1);
    EXPECT_EQ(count("tblEvents WHERE Type = 0 AND Athlete = ?", {away}), 1);

    // Without the faster duplicate, the kept swim moves up.
    EXPECT_EQ(rankOf(kept), 3);
    EXPECT_EQ(rankOf(leadOff), 1);
}

TEST_F(MergeTest, MeetMergeJoinsOnlyEventsOfTheSameRace) {
    // Two programmes whose numbers mean different races: only event 3 is the same race in both.
    const qint32 keep = addMeet("Invitational", QDate(2006, 3, 4));
    const qint32 away = addMeet("Invitational Day 2", QDate(2006, 3, 5));
    // Adds an event and then sets sex and Lo_Hi. Both take part in deciding whether two events are
    // the same race, so the test gives them outright.
    auto event = [&](const char* table, qint32 meet, int number, int distance, int stroke, const char* kind,
                     const char* sex, int loHi = 99) {
        const qint32 id = addEvent(table, meet, number, QVariant(), distance, stroke, kind);
        userDb().execute("UPDATE " + QString(table) + " SET Sex = ?, Lo_Hi = ? WHERE MtEvent = ?", {sex, loHi, id});
        return id;
    };
    const qint32 keep1 = event("MTEVENT", keep, 1, 1000, 1, "I", "M");   // boys' 1000 free
    const qint32 keep2 = event("MTEVENT", keep, 2, 25, 1, "I", "F", 8);  // girls 8 & under 25 free
    const qint32 keep3 = event("MTEVENT", keep, 3, 50, 2, "I", "F");
    const qint32 keep4 = event("MTEVENT", keep, 4, 200, 5, "I", "F");
    const qint32 away1 = event("MTEVENT", away, 1, 100, 1, "I", "F");    // girls' 100 free
    // Differs from the kept event 2 only in Lo_Hi, which is enough to make it another race.
    const qint32 away2 = event("MTEVENT", away, 2, 25, 1, "I", "F", 1011);
    const qint32 away3 = event("MTEVENT", away, 3, 50, 2, "I", "F");
    // Differs from the kept event 4 only in being a relay.
    const qint32 away4 = event("MTEVENT", away, 4, 200, 5, "R", "F");    // a medley relay
    const qint32 keepE1 = event("MTEVENTE", keep, 1, 1000, 1, "I", "M");
    const qint32 awayE1 = event("MTEVENTE", away, 1, 100, 1, "I", "F");

    const qint32 free100 = result(1, away, away1, "I", 6500);
    Swim swim;
    swim.meet = away;
    swim.mtEvent = away2;
    swim.distance = 25;
    const qint32 free25 = addResult(swim);
    swim.mtEvent = away3;
    swim.distance = 50;
    swim.stroke = 2;
    const qint32 back50 = addResult(swim);
    swim.mtEvent = away4;
    swim.distance = 200;
    swim.stroke = 5;
    swim.kind = "R";
    const qint32 relay = addResult(swim);
    // The lead-off leg is a 50 of stroke 2 within a 200 of stroke 5. It has to follow its relay
    // through the event key, since its own distance and stroke do not match the event.
    swim.distance = 50;
    swim.stroke = 2;
    swim.kind = "L";
    const qint32 leadOff = addResult(swim);
    entry(1, away, awayE1, "I");

    ASSERT_TRUE(results::MergeMeet(session(), *session().gDB, away, keep));

    // The like event joined; every other one moved under a number neither meet had.
    EXPECT_EQ(count("MTEVENT WHERE MtEvent = ?", {away3}), 0);
    EXPECT_EQ(field("RESULT", "Result", back50, "MtEvent").toInt(), keep3);
    for (qint32 kept : {keep1, keep2, keep3, keep4})
        EXPECT_EQ(count("MTEVENT WHERE MtEvent = ? AND Meet = ?", {kept, keep}), 1);
    for (qint32 moved : {away1, away2, away4}) {
        EXPECT_EQ(count("MTEVENT WHERE MtEvent = ? AND Meet = ?", {moved, keep}), 1);
        // Both meets use the numbers 1 to 4, so a new number has to lie above 4 to be free in each
        // of them.
        EXPECT_GT(field("MTEVENT", "MtEvent", moved, "MtEv").toInt(), 4);
    }
    EXPECT_EQ(field("RESULT", "Result", free100, "MtEvent").toInt(), away1);
    EXPECT_EQ(field("RESULT", "Result", free25, "MtEvent").toInt(), away2);
    for (qint32 leg : {relay, leadOff})
        EXPECT_EQ(field("RESULT", "Result", leg, "MtEvent").toInt(), away4);
    // The girls' 100 free keeps one number in result and entry events.
    EXPECT_EQ(field("MTEVENTE", "MtEvent", awayE1, "MtEv"), field("MTEVENT", "MtEvent", away1, "MtEv"));
    EXPECT_EQ(count("ENTRY WHERE MtEvent = ?", {awayE1}), 1);
    EXPECT_EQ(count("MTEVENTE WHERE MtEvent = ? AND MtEv = 1", {keepE1}), 1);
    EXPECT_EQ(kvrtest::dataProblems(userDb()), QStringList());
}

// A race renumbered because the kept meet uses its number for another race keeps one number in
// its result and entry events, also where the kept meet's entry events lack that number; numbers
// given past the highest in use stay within 1 to 999.
TEST_F(MergeTest, MeetMergeRenumbersARaceAlikeInBothListsWithinTheEventNumbers) {
    const qint32 keep = addMeet("Sectionals", QDate(2007, 2, 10));
    const qint32 away = addMeet("Sectionals Day 2", QDate(2007, 2, 11));
    addEvent("MTEVENT", keep, 6, QVariant(), 50, 1);    // 50 free
    // With 999 taken, the number after the highest in use would be 1000, which is out of range. A
    // free number further down has to be found.
    addEvent("MTEVENT", keep, 999, QVariant(), 200, 5); // 200 IM
    addEvent("MTEVENTE", keep, 999, QVariant(), 200, 5);
    const qint32 back = addEvent("MTEVENT", away, 6, QVariant(), 100, 2); // 100 back: no entry event 6 kept
    // The kept meet has no entry event 6, so this one could stay as it is if looked at alone. It
    // still has to change, because its result event cannot keep the 6.
    const qint32 backE = addEvent("MTEVENTE", away, 6, QVariant(), 100, 2);
    const qint32 free = addEvent("MTEVENT", away, 999, QVariant(), 400, 1);
    const qint32 freeE = addEvent("MTEVENTE", away, 999, QVariant(), 400, 1);
    Swim backstroke;
    backstroke.meet = away;
    backstroke.mtEvent = back;
    backstroke.stroke = 2;
    backstroke.score = 7000;
    const qint32 swim = addResult(backstroke);
    entry(1, away, backE, "I");

    ASSERT_TRUE(results::MergeMeet(session(), *session().gDB, away, keep));

    // Each pair is one race in the two lists. Its number must agree in both, lie within the range
    // and differ from the 6 and 999 that the kept meet uses for other races.
    for (const auto& [resultEvent, entryEvent] : {std::pair{back, backE}, std::pair{free, freeE}}) {
        const int number = field("MTEVENT", "MtEvent", resultEvent, "MtEv").toInt();
        EXPECT_EQ(field("MTEVENTE", "MtEvent", entryEvent, "MtEv").toInt(), number) << number;
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 999);
        EXPECT_NE(number, 6);
        EXPECT_NE(number, 999);
    }
    EXPECT_NE(field("MTEVENT", "MtEvent", back, "MtEv"), field("MTEVENT", "MtEvent", free, "MtEv"));
    EXPECT_EQ(field("RESULT", "Result", swim, "MtEvent").toInt(), back);
    EXPECT_EQ(count("ENTRY WHERE MtEvent = ? AND Meet = ?", {backE, keep}), 1);
    // Two events of the kept meet and two that moved. The entry list has one and two, since none
    // of them is the same race.
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {keep}), 4);
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {keep}), 3);
    EXPECT_EQ(kvrtest::dataProblems(userDb()), QStringList());
}

TEST_F(MergeTest, AthleteMergeMovesEveryKindOfRowAndRanksAgain) {
    const qint32 keep = addSwimmer("Ann");
    const qint32 away = addSwimmer("Anne");
    const qint32 m = addMeet("Open", QDate(2005, 6, 1));
    const qint32 ev = addEvent("MTEVENT", m, 1, QString());

    const qint32 kept = result(keep, m, ev, "I", 6100);
    // Same meet, event, kind and round as the swim above, so the two count as one swim and the
    // kept swimmer's row wins.
    const qint32 duplicate = result(away, m, ev, "I", 6150);
    extras(duplicate, away);
    const qint32 faster = result(away, 2, 0, "I", 6000);
    extras(faster, away);
    const qint32 leadOff = result(away, 2, 0, "L", 6200);
    const qint32 leg = result(away, 2, 0, "N", 6300);
    const qint32 relay = result(away, 2, 0, "R", 25000);
    const qint32 goal = result(away, 3, 0, "G", 5500, "G");
    entry(keep, m, 11, "I");
    entry(away, m, 11, "I"); // the kept swimmer has it
    entry(away, m, 12, "I");
    entry(away, m, 12, "E");
    calendar(away, 0, QDate(2005, 6, 2));
    const qint32 ill = calendar(away, 6, QDate(2005, 6, 3));
    calendar(away, 2, QDate(2005, 6, 4)); // a meet whose key equals the swimmer's
    // The health row refers to the calendar day by its key, so both have to move to the kept
    // swimmer.
    addRow("tblHealth", {{"Athlete", away}, {"ID", ill}, {"DATE", QDate(2005, 6, 3)}});
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    // Each swimmer still has a ranking of her own, so both times are first. After the merge only
    // one of them can be.
    ASSERT_EQ(rankOf(kept), 1);
    ASSERT_EQ(rankOf(faster), 1);
    ASSERT_TRUE(workspace().setCurrentSwimmer(away));

    ASSERT_TRUE(results::MergeAthlete(session(), *session().gDB, away, keep));
    // The current swimmer is the caller's to change.
    EXPECT_EQ(workspace().currentSwimmer(), away);

    // ATHINFO and ATHRECR hold one row for each swimmer here. Those of the swimmer given up are
    // deleted, while the other tables pass on the rows that are not duplicates.
    for (const char* table : {"RESULT", "ENTRY", "tblComments", "tblHealth", "ATHLETE", "ATHINFO", "ATHRECR"})
        EXPECT_EQ(count(QString::fromLatin1(table) + " WHERE Athlete = ?", {away}), 0) << table;
    EXPECT_EQ(count("tblEvents WHERE Athlete = ?", {away}), 1); // the meet's day stays
    // The days of types 0 and 6. The day of type 2 belongs to a meet that happens to have the same
    // key, so it stays.
    EXPECT_EQ(count("tblEvents WHERE Athlete = ?", {keep}), 2);
    EXPECT_EQ(field("ATHINFO", "Athlete", keep, "City").toString(), QStringLiteral("Town of Ann"));
    EXPECT_EQ(field("ATHRECR", "Athlete", keep, "HS_Name").toString(), QStringLiteral("High Ann"));

    EXPECT_EQ(count("RESULT WHERE Result = ?", {duplicate}), 0);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {duplicate}), 0);
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {duplicate}), 0);
    for (qint32 moved : {kept, faster, leadOff, leg, relay, goal})
        EXPECT_EQ(field("RESULT", "Result", moved, "Athlete").toInt(), keep);
    EXPECT_EQ(count("tblComments WHERE ResultID = ? AND Athlete = ?", {faster, keep}), 1);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {faster}), 1);
    EXPECT_EQ(count("ENTRY WHERE Athlete = ?", {keep}), 3);

    // One list of swims: places counted together; goals untouched.
    EXPECT_EQ(rankOf(faster), 1);
    EXPECT_EQ(rankOf(kept), 2);
    EXPECT_EQ(rankOf(leadOff), 3);
    EXPECT_EQ(rankOf(leg), 1);
    EXPECT_EQ(rankOf(goal), 0);
}

TEST_F(MergeTest, KeysThatNameNoRowChangeNothing) {
    const qint32 keep = addSwimmer("Ann");
    const qint32 m = addMeet("Open", QDate(2005, 6, 1));
    result(keep, m, 0, "I", 6000);
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    const QStringList before = snapshot();
    // No record has the key 900. The merge has nothing to move and counts as done, unlike a record
    // merged into itself, which is refused.
    EXPECT_TRUE(results::MergeMeet(session(), *session().gDB, 900, m));
    EXPECT_TRUE(results::MergeAthlete(session(), *session().gDB, 900, keep));
    EXPECT_EQ(snapshot(), before);
}

struct FailureCase {
    const char* name;
    const char* trigger; // makes one statement of the merge fail
    // MergeMeet and MergeAthlete have the same signature, so one table can drive both.
    bool (*merge)(Session&, db::Database&, qint32, qint32);
    MsgResult answer;
};

// Some cases fail at the last delete, when nearly all the work is done, and others while rows are
// still being moved. The answers vary because neither Abort nor Ignore may let a half-done merge
// stand.
const FailureCase kFailures[] = {
    {"meet, last step refused, leave", "BEFORE DELETE ON MEET", results::MergeMeet, MsgResult::Abort},
    {"meet, last step refused, ignore", "BEFORE DELETE ON MEET", results::MergeMeet, MsgResult::Ignore},
    {"meet, events refused", "BEFORE UPDATE ON MTEVENTE", results::MergeMeet, MsgResult::Abort},
    {"athlete, last step refused", "BEFORE DELETE ON ATHLETE", results::MergeAthlete, MsgResult::Abort},
    {"athlete, health refused", "BEFORE UPDATE ON tblHealth", results::MergeAthlete, MsgResult::Ignore},
};

TEST_F(MergeTest, AFailedMergeLeavesEverythingAsItWas) {
    const qint32 ann = addSwimmer("Ann"), anne = addSwimmer("Anne");
    const qint32 keep = addMeet("Champs", QDate(2005, 7, 2)), away = addMeet("Champs 1", QDate(2005, 7, 1));
    const qint32 keep5 = addEvent("MTEVENT", keep, 5, QString()),
                 away5 = addEvent("MTEVENT", away, 5, QString());
    // A trigger fires only for a row that is really touched. This event gives the case on MTEVENTE
    // something to update, as the health row below does for tblHealth.
    addEvent("MTEVENTE", away, 5, QString());
    extras(result(ann, keep, keep5, "I", 6000), ann);
    extras(result(ann, away, away5, "I", 5900), ann);
    result(anne, away, away5, "I", 6200);
    result(anne, keep, keep5, "I", 6300);
    entry(anne, away, 44, "I");
    calendar(away, 2, QDate(2005, 7, 1));
    const qint32 ill = calendar(anne, 0, QDate(2005, 7, 3));
    addRow("tblHealth", {{"Athlete", anne}, {"ID", ill}, {"DATE", QDate(2005, 7, 3)}});
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);

    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        // The trigger raises an error at the chosen statement, so the failure comes from the
        // database in the middle of the merge.
        userDb().execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(QLatin1String(c.trigger)));
        // Taken after the trigger is created, so that the comparison covers only what the merge
        // does.
        const QStringList before = snapshot();
        workspace().setCurrentMeet(0);
        workspace().clearCurrentSwimmer();
        script().clear();
        script().answer(c.answer);

        const bool meets = c.merge == results::MergeMeet;
        // The keys differ by kind of merge: two meets for the one, two swimmers for the other. In
        // both, the first is the one to be given up.
        EXPECT_FALSE(meets ? c.merge(session(), *session().gDB, away, keep) : c.merge(session(), *session().gDB, anne, ann));
        // One error box and no more, whatever the answer. Ignore must not carry on to a further
        // statement that fails as well.
        ASSERT_EQ(script().calls().size(), 1);
        EXPECT_EQ(script().last().title, QStringLiteral("Program Error"));
        EXPECT_TRUE(script().last().text.contains(meets ? "basUtil.MergeMeet" : "basUtil.MergeAthlete"));
        // The merge has to end its own transaction when it fails. One left open would also take in
        // the statements of the next case.
        EXPECT_FALSE(userDb().inTransaction());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(workspace().currentMeet(), 0);
        EXPECT_EQ(workspace().currentSwimmer(), 0);
        // Every case creates a trigger of this name, so it has to be gone before the next one
        // starts.
        userDb().execute(QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(MergeTest, ARecordIsNeverMergedIntoItself) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 m = addMeet("Open", QDate(2005, 6, 1));
    result(ann, m, 0, "I", 6000);
    const QStringList before = snapshot();
    // If this went ahead, the record would be deleted at the end together with everything just
    // moved to it. It returns false and touches nothing.
    EXPECT_FALSE(results::MergeMeet(session(), *session().gDB, m, m));
    EXPECT_FALSE(results::MergeAthlete(session(), *session().gDB, ann, ann));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MergeTest, AthleteMergeMovesWorkoutsAndDropsThePicture) {
    const qint32 keep = addSwimmer("Ann");
    const qint32 away = addSwimmer("Anne");
    const qint32 other = addSwimmer("Bea");
    // Workouts name their swimmer by the key written as text in group_abbr, so the counts below
    // compare with strings too.
    addRow("WkParam", {{"wk_num", 1}, {"group_abbr", QString::number(away)}});
    addRow("WkParam", {{"wk_num", 2}, {"group_abbr", QString::number(keep)}});
    addRow("WkParam", {{"wk_num", 3}, {"group_abbr", QString::number(other)}});
    const QString picture = kvr::athletes::AthletePicturePath(session(), away);
    // The folder for pictures may not exist yet, and opening the file for writing would not create
    // it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).absolutePath()));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    file.close();

    ASSERT_TRUE(results::MergeAthlete(session(), *session().gDB, away, keep));

    // The swimmer's own workout and the one taken over. The third swimmer's must not be touched.
    EXPECT_EQ(count("WkParam WHERE group_abbr = ?", {QString::number(keep)}), 2);
    EXPECT_EQ(count("WkParam WHERE group_abbr = ?", {QString::number(away)}), 0);
    EXPECT_EQ(count("WkParam WHERE group_abbr = ?", {QString::number(other)}), 1);
    // The picture is found by the key of its swimmer, so it is removed together with that
    // swimmer's record.
    EXPECT_FALSE(QFile::exists(picture));
}

} // namespace
