/*
 * Tests adding, editing, merging, deleting and describing swimmers, along with the current
 * swimmer, time boxes, recruiting profile, team row and pictures. Database tests plant rows
 * through userDb(), call the athletes functions with the same database as session().gDB, then
 * count or read the rows back. Messages and their answers go through the shared script(), so a
 * test that compares a whole message list clears it first. Expected swimmer keys such as ann + 1
 * depend on the order in which the rows are added, so new rows must not be slipped in between.
 */
#include "core/athletes/AthletesTestSupport.h"

#include "core/services/Workspace.h"
#include "core/athletes/CurrentSwimmer.h"
#include "core/session/AthletePictures.h"
#include "core/session/CaptionTarget.h"
#include "core/athletes/Recruiting.h"
#include "core/athletes/Team.h"
#include "core/app/basUtil.h"

#include <QFile>

using namespace kvr;
using namespace athletestest;
using kvrtest::script;

namespace {

// --- Deleting a swimmer ---

class DeleteTest : public AthletesTest {
protected:
    // Every kind of row a swimmer can own; answers the count of rows created.
    void fill(qint32 who, qint32 meet) {
        // Numbers events from the swimmer's key so that two swimmers' rows do not share one: with
        // key 1 the five results get 101 to 105 and the three entries 106 to 108, with key 2 they
        // start at 201.
        int event = who * 100;
        for (const char* kind : {"I", "L", "R", "N", "G"}) {
            const qint32 result = addRow(userDb(), "RESULT",
                                         {{"Athlete", who}, {"Meet", meet}, {"MtEvent", ++event}, {"I_R", kind},
                                          {"F_P", "F"}, {"Score", 3000}},
                                         "Result")
                                      .toInt();
            // A split carries no swimmer key, only the key of its result in SplitID, so a deletion
            // has to find the splits through the results before those are gone.
            addRow(userDb(), "SPLITS", {{"SplitID", result}, {"SplitIndex", 1}, {"Split", 1500}});
            // The comment row names both the swimmer and the result, so owned() can count it by
            // swimmer alone.
            addRow(userDb(), "tblComments", {{"Athlete", who}, {"ResultID", result}, {"Comment", "c"}});
        }
        for (const char* kind : {"I", "E", "R"})
            addRow(userDb(), "ENTRY", {{"Athlete", who}, {"Meet", meet}, {"MtEvent", ++event}, {"I_R", kind}});
        addRow(userDb(), "ATHINFO", {{"Athlete", who}});
        addRow(userDb(), "ATHRECR", {{"Athlete", who}});
        addRow(userDb(), "tblEvents", {{"Athlete", who}, {"Type", 0}, {"DATE", QDate(2024, 1, 2)}});
        addRow(userDb(), "tblHealth", {{"Athlete", who}, {"ID", who}, {"DATE", QDate(2024, 1, 2)}});
        // A swimmer's own workouts are tied to the swimmer by the key written as text in
        // group_abbr, not by an Athlete column. The generated wk_ptr then links the workout's
        // lines to this row.
        const qint32 workout =
            addRow(userDb(), "WkParam", {{"group_abbr", QString::number(who)}}, "wk_ptr").toInt();
        addRow(userDb(), "Workout", {{"wk_ptr", workout}, {"wk_line", 1}});
    }
    // Sums the swimmer's rows table by table. After fill() that is 20: 5 results, 3 entries, 5
    // comments, and one each of ATHINFO, ATHRECR, tblEvents, tblHealth, WkParam, Workout and
    // ATHLETE. Splits are left out because they hold no swimmer key, so a test has to count them
    // separately. Calendar rows of Type 2 are left out because their Athlete value is a meet key.
    // A table added to fill() needs its term here too.
    qint64 owned(qint32 who) {
        const db::Params k{who};
        const db::Params g{QString::number(who)};
        return rows("RESULT", "ATHLETE = ?", k) + rows("ENTRY", "ATHLETE = ?", k) +
               rows("tblComments", "Athlete = ?", k) + rows("ATHINFO", "Athlete = ?", k) +
               rows("ATHRECR", "Athlete = ?", k) + rows("tblEvents", "Athlete = ? AND Type <> 2", k) +
               rows("tblHealth", "Athlete = ?", k) + rows("WkParam", "group_abbr = ?", g) +
               rows("Workout", "wk_ptr IN (SELECT wk_ptr FROM WkParam WHERE group_abbr = ?)", g) +
               rows("ATHLETE", "Athlete = ?", k);
    }
};

TEST_F(DeleteTest, RemovesEveryRowOfTheSwimmerAndNothingElse) {
    const qint32 ann = addSwimmer("Ann"), bea = addSwimmer("Bea");
    const qint32 meet = addRow(userDb(), "MEET", {{"MName", "Champs"}}, "Meet").toInt();
    fill(ann, meet);
    fill(bea, meet);
    // A meet's calendar row carries the meet key in Athlete: it is not the swimmer's.
    addRow(userDb(), "tblEvents", {{"Athlete", ann}, {"Type", 2}, {"DATE", QDate(2024, 2, 3)}});
    // Both counts are taken after all rows are planted, as they are the baseline for what must
    // survive.
    const qint64 beaRows = owned(bea);
    const qint64 splitsBefore = rows("SPLITS");

    ASSERT_TRUE(athletes::RemoveOneAthletesRecords(session(), *session().gDB, ann));
    EXPECT_EQ(owned(ann), 0);
    EXPECT_EQ(owned(bea), beaRows);
    // Each swimmer has five splits, one per result, so the table goes from 10 rows to 5.
    EXPECT_EQ(rows("SPLITS"), splitsBefore - 5); // the splits of Ann's five results
    EXPECT_EQ(rows("tblEvents", "Type = 2"), 1);
}

TEST_F(DeleteTest, AFailureDeletesNothing) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 meet = addRow(userDb(), "MEET", {{"MName", "Champs"}}, "Meet").toInt();
    fill(ann, meet);
    // Taken before the trigger is made, so it holds the full 20 rows that must still be there
    // after the failed call.
    const qint64 before = owned(ann);
    // The last statement, the ATHLETE row itself, fails.
    userDb().execute("CREATE TRIGGER keep_athlete BEFORE DELETE ON ATHLETE BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The trigger aborts the delete of the ATHLETE row, after the other tables have been handled.
    // The call must report this as false, and the earlier deletes must be undone with it, which
    // holds only while all the statements share one transaction.
    EXPECT_FALSE(athletes::RemoveOneAthletesRecords(session(), *session().gDB, ann));
    EXPECT_EQ(owned(ann), before);
}

// --- The current swimmer ---

TEST_F(AthletesTest, ChoosingTheCurrentSwimmerSetsEveryValueAndTheCaption) {
    const qint32 ann = addSwimmer("Ann", "F", QDate(2010, 3, 4), "J");
    // Added directly because addSwimmer() has no parameter for a preferred name. It follows Ann at
    // once, which is why the test can address it as ann + 1.
    addRow(userDb(), "ATHLETE", {{"Last", "Reed"}, {"First", "Beatrice"}, {"Pref", "Bea"}, {"Sex", "F"}});
    Workspace workspace(session());
    const kvrtest::ShownCaption caption(workspace);
    ASSERT_TRUE(workspace.setCurrentSwimmer(ann));
    const Session& s = session();
    EXPECT_EQ(workspace.currentSwimmer(), ann);
    // The display name keeps the case of the stored row and includes the initial, while the first
    // and last values below are held in upper case.
    EXPECT_EQ(workspace.swimmer().name, "Ann J Reed");
    EXPECT_EQ(workspace.swimmer().first, "ANN");
    EXPECT_EQ(workspace.swimmer().last, "REED");
    EXPECT_EQ(workspace.swimmer().birth, QDate(2010, 3, 4));
    // The expected age is worked out from today's date, since a fixed number would become wrong at
    // the next birthday.
    EXPECT_EQ(workspace.swimmer().age, basUtil::AgeOnDate(QDate(2010, 3, 4), QDate::currentDate()));
    EXPECT_EQ(caption.text(), "KVR-E for Ann J Reed");

    // A preferred name names the swimmer without the initial; without a birth date the swimmer has
    // no age (the swimmer choice's rule), not the previous swimmer's.
    ASSERT_GT(workspace.swimmer().age, 0);
    // The check above makes sure Ann's age was greater than 0. Without it, the age of 0 expected
    // below could not show that the old value was replaced.
    ASSERT_TRUE(workspace.setCurrentSwimmer(ann + 1));
    EXPECT_EQ(workspace.swimmer().name, "Bea Reed");
    EXPECT_EQ(workspace.swimmer().birth, s.gNoDate);
    EXPECT_EQ(workspace.swimmer().age, 0);

    // No such swimmer changes nothing; clearing leaves none.
    EXPECT_FALSE(workspace.setCurrentSwimmer(999));
    // The failed choice must leave the earlier swimmer in place, so the key is still Bea's and not
    // 0.
    EXPECT_EQ(workspace.currentSwimmer(), ann + 1);
    workspace.clearCurrentSwimmer();
    EXPECT_EQ(workspace.currentSwimmer(), 0);
    EXPECT_TRUE(workspace.swimmer().name.isEmpty());
}

TEST(AthleteDisplayName, NamePartsAreTrimmedWithSingleBlanksInside) {
    struct Case {
        const char *pref, *first, *initial, *last, *name;
    };
    // The second case shows the rules together: the preferred name replaces the first name and
    // drops the initial J, the double blank inside it becomes one, and the blanks around the last
    // name go, giving "Annie Mae Reed". Letter case is kept, as "AUDIT" shows.
    const Case cases[] = {
        {" Annie  ", "Ann", "", "AUDIT", "Annie AUDIT"},
        {"Annie  Mae", "Ann", "J", " Reed ", "Annie Mae Reed"},
        {"   ", " Bo ", " J ", "Smith", "Bo J Smith"},  // a preferred name of blanks only is none
        {"", "Mary  Ann", "", "Lee", "Mary Ann Lee"},
        {"", "Cara", "", "Reed", "Cara Reed"},
    };
    for (const Case& c : cases) {
        athletes::AthleteRow row;
        row.pref = QString::fromLatin1(c.pref);
        row.first = QString::fromLatin1(c.first);
        row.initial = QString::fromLatin1(c.initial);
        row.last = QString::fromLatin1(c.last);
        EXPECT_EQ(athletes::DisplayName(row), QString::fromLatin1(c.name)) << c.name;
    }
}

TEST_F(AthletesTest, TheSwimmerChoiceAndTheListShareOneRowOneNameAndOneAgeRule) {
    const qint32 ann = addSwimmer("Ann", "F", QDate(2010, 3, 4), "J");
    addRow(userDb(), "ATHLETE", {{"Last", "Reed"}, {"First", "Beatrice"}, {"Pref", "Bea"}, {"Sex", "F"}});
    // A birth date of 1 January 1900 is expected to give age 0 in both places, unlike a missing
    // date, which gives -1 in the list and 0 for the current swimmer.
    addRow(userDb(), "ATHLETE", {{"Last", "Reed"}, {"First", "Cara"}, {"Sex", "F"}, {"Birth", QDate(1900, 1, 1)}});
    const QList<athletes::AthleteRow> listed = athletes::GetAthletes(*session().gDB);
    const QList<athletes::AthleteRow> choice = athletes::LoginAthletes(*session().gDB);
    ASSERT_EQ(listed.size(), 3);
    ASSERT_EQ(choice.size(), 3);
    // The choice lists by first name: Ann, Beatrice, Cara.
    EXPECT_EQ(choice.at(0).key, ann);
    struct Case {
        qint32 key;
        const char* name;
        int listAge;    // the athlete store's age: -1 without a birth date
        int currentAge; // the current swimmer's: 0 without one
    };
    const int annAge = basUtil::AgeOnDate(QDate(2010, 3, 4), QDate::currentDate());
    const Case cases[] = {{ann, "Ann J Reed", annAge, annAge}, {ann + 1, "Bea Reed", -1, 0}, {ann + 2, "Cara Reed", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        athletes::AthleteRow fromList, fromChoice;
        // The rows are looked up by key because the two lists need not have the same order. If a
        // key were not listed, the row would stay empty and the name check below would fail.
        for (const athletes::AthleteRow& r : listed)
            if (r.key == c.key) fromList = r;
        for (const athletes::AthleteRow& r : choice)
            if (r.key == c.key) fromChoice = r;
        EXPECT_EQ(athletes::DisplayName(fromList), QString::fromLatin1(c.name));
        EXPECT_EQ(athletes::DisplayName(fromChoice), QString::fromLatin1(c.name));
        EXPECT_EQ(athletes::AgeToday(fromList), c.listAge);
        // The values of a listed row and those read by key are the same.
        const basUtil::SwimmerValues listedValues = athletes::SwimmerValuesOf(fromList, session().gNoDate);
        // Reads the swimmer from the database again, so the checks below compare two separate
        // routes to the same values. Both turn the list's -1 for a missing birth date into 0.
        const std::optional<basUtil::SwimmerValues> byKey =
            athletes::SwimmerValuesByKey(*session().gDB, c.key, session().gNoDate);
        ASSERT_TRUE(byKey);
        EXPECT_EQ(byKey->name, QString::fromLatin1(c.name));
        EXPECT_EQ(byKey->age, c.currentAge);
        EXPECT_EQ(listedValues.age, c.currentAge);
        EXPECT_EQ(listedValues.birth, byKey->birth);
        EXPECT_EQ(listedValues.last, byKey->last);
        EXPECT_EQ(listedValues.pref, byKey->pref);
    }
    // An unknown key gives an empty optional, not a set of blank values, so callers have to test
    // the result before using it.
    EXPECT_FALSE(athletes::SwimmerValuesByKey(*session().gDB, 999, session().gNoDate));
}

TEST_F(AthletesTest, DescriptionsOfTheDeleteAndMergeQuestions) {
    athletes::AthleteRow row;
    row.last = "Reed ";
    row.first = "Ann";
    row.idNo = "ID1";
    // The last name is trimmed before the parts are joined by two blanks. In the second call, with
    // the ID number empty and the flag true, a question mark stands in the number's place.
    EXPECT_EQ(athletes::MergeDescription(row, false), "Ann  Reed  ID1");
    row.idNo.clear();
    EXPECT_EQ(athletes::MergeDescription(row, true), "Ann  Reed  ?");
    row.initial = "J";
    EXPECT_EQ(athletes::DeleteQuestion(row),
              "Warning: This action will remove the selected athlete and ALL of their results and splits."
              "\r\n\r\nDo you still want to remove: Reed, Ann J?");
}

// --- Duplicate names and the save ---

class SaveTest : public AthletesTest {
protected:
    // Leaves the last name empty, so a save that adds the record has to supply it from the
    // session's user name.
    athletes::AthleteRecord record(const QString& first, const QString& sex) {
        athletes::AthleteRecord r;
        r.first = first;
        r.sex = sex;
        return r;
    }
    std::array<QString, 18> times = athletes::DefaultTimeTexts(false);
    // Builds the callback that stands in for the dialog about a namesake. It counts its calls in
    // asked, so a test can also prove that no question was put. The tests use 0 for Merge and 2
    // for Continue Editing. The callback captures the fixture and must not outlive the test.
    athletes::MergeChoice choose(int answer) {
        return [this, answer] {
            ++asked;
            return answer;
        };
    }
    int asked = 0;
};

TEST_F(SaveTest, AddingWritesBothRowsWithTheUserNameAndOneLineAddresses) {
    athletes::AthleteRecord r = record("  Ann ", "F");
    r.info["Addr"] = "12 Pool Lane\r\nFlat 2";
    r.info["City"] = "Springfield";
    ASSERT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, false, choose(1)), athletes::SaveOutcome::Saved);
    // The save puts the new row's key into r.key, and this lookup and the ones below depend on
    // that. The first name is stored without its blanks, and REED comes from the session since the
    // record has no last name.
    EXPECT_EQ(rows("ATHLETE", "Athlete = ? AND Last = 'REED' AND First = 'Ann'", {r.key}), 1);
    // The line break becomes a single blank, so the address fits on one line.
    EXPECT_EQ(userDb().scalar("SELECT Addr FROM ATHINFO WHERE Athlete = ?", {r.key}).toString(), "12 Pool Lane Flat 2");
    const std::optional<athletes::AthleteRecord> back = athletes::LoadAthlete(*session().gDB, r.key);
    ASSERT_TRUE(back);
    // The texts of the time boxes come back as times at the same index: "7:00" in box 0, "20:00"
    // in box 1 and "11:15" in box 17.
    EXPECT_EQ(back->times[0], QTime(7, 0));
    EXPECT_EQ(back->times[1], QTime(20, 0));
    EXPECT_EQ(back->times[17], QTime(11, 15));
}

// The first case lacks both name and sex and the second has a bad time as well, yet each gives one
// message, which fixes the order: name, sex, then times. Equal times are refused too: box 0 set to
// "20:00" meets the default "20:00" in box 1, and box 3 set to "7:30" meets "7:30" in box 2. The
// keyboard then goes to the start box of the pair, even when the end box was the one changed.
TEST_F(SaveTest, RefusalsComeInOrderAndWriteNothing) {
    struct Case {
        QString first, sex;
        int box;
        QString text;
        QString message;
        int refusedBox; // the box the keyboard goes back to; -1 for none
    } cases[] = {
        {"  ", "", 0, "", "You must enter a First Name.", -1},
        {"Ann", "", 0, "20:00", "You must select the gender of the athlete.", -1},
        {"Ann", "F", 0, "20:00", "Visible Range Start Time must be less than Ending Time", 0},
        {"Ann", "F", 3, "7:30", " Start Time must be less than End Time", 2},
        {"Ann", "F", 5, "", "Invalid Time format\r\nDryland Workout - Ending Time", 5},
        {"Ann", "F", 16, "", "Invalid Time format\r\nVacation - Starting Time", 16},
    };
    for (const Case& c : cases) {
        script().clear();
        std::array<QString, 18> boxes = athletes::DefaultTimeTexts(false);
        // An empty text normally means that the defaults stay. The cases for boxes 5 and 16 need
        // the empty text itself written, to get the format error, so they pass by their box
        // number.
        if (!c.text.isEmpty() || c.box >= 5) boxes[c.box] = c.text;
        athletes::AthleteRecord r = record(c.first, c.sex);
        // Starts at a value no case expects, so the check below also proves that the save sets the
        // box, including the -1 for no box.
        int box = 99;
        EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, boxes, false, choose(1), &box),
                  athletes::SaveOutcome::Refused);
        EXPECT_EQ(script().messages(), QStringList{c.message});
        EXPECT_EQ(box, c.refusedBox) << c.message.toStdString();
    }
    EXPECT_EQ(rows("ATHLETE"), 0);
    EXPECT_EQ(rows("ATHINFO"), 0);
}

TEST_F(SaveTest, ASwimmerMadeHereIsFoundAsADuplicate) {
    athletes::AthleteRecord first = record("Ann", "F");
    ASSERT_EQ(athletes::SaveAthlete(session(), *session().gDB, first, times, false, choose(1)), athletes::SaveOutcome::Saved);
    // A swimmer added here has no team, and the duplicate search must still find the row with
    // Team1 null.
    EXPECT_TRUE(userDb().scalar("SELECT Team1 FROM ATHLETE").isNull());

    // The name differs in case and blanks only, and still counts as the same name.
    athletes::AthleteRecord again = record(" ann ", "F");
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, again, times, false, choose(1)), athletes::SaveOutcome::Refused);
    EXPECT_EQ(script().messages().last(),
              "An Athlete with the same name is on file.  \rCannot add dupicate Athlete names.");
    EXPECT_EQ(rows("ATHLETE"), 1);
    // Adding a namesake is refused outright; the merge question belongs to editing.
    EXPECT_EQ(asked, 0);
}

TEST_F(SaveTest, RenamingToANamesakeOffersTheChoices) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 anna = addSwimmer("Anna");
    const qint32 bob = addSwimmer("Bob", "M");
    // This result belongs to Anna, the swimmer who will be merged away, so its new owner shows
    // whether the merge moved it.
    addRow(userDb(), "RESULT", {{"Athlete", anna}, {"Meet", 1}, {"MtEvent", 1}, {"I_R", "I"}, {"F_P", "F"}, {"Score", 3000}});

    // Of the other sex: refused before the dialog.
    athletes::AthleteRecord r = *athletes::LoadAthlete(*session().gDB, bob);
    r.first = "Ann";
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, choose(0)), athletes::SaveOutcome::Refused);
    EXPECT_EQ(script().messages().last(),
              "An Athlete with the same name is on file.  \rDuplicate Names with different sexes are not allowed.");
    EXPECT_EQ(asked, 0);

    // Continue Editing stores nothing.
    r = *athletes::LoadAthlete(*session().gDB, anna);
    // The upper-case name still matches the stored "Ann". The same record is used for the three
    // saves that follow, as the refused ones leave Anna's row as it was.
    r.first = "ANN";
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, choose(2)), athletes::SaveOutcome::Refused);
    EXPECT_EQ(rows("ATHLETE", "First = 'Anna'"), 1);

    // Merge, declined at the warning: says so and stores nothing.
    script().clear();
    // The dialog callback answers Merge, but the warning that follows asks again, and this No is
    // what stops the merge.
    script().answer(MsgResult::No);
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, choose(0)), athletes::SaveOutcome::Refused);
    EXPECT_EQ(script().messages(),
              (QStringList{"Operation is not reversible!  Backup is recommended first.", "The athletes were not merged."}));
    EXPECT_EQ(rows("ATHLETE"), 3);

    // Merge, confirmed: Anna's swims move to Ann and Anna is gone.
    ASSERT_TRUE(workspace().setCurrentSwimmer(anna));
    script().answer(MsgResult::Yes);
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, choose(0)), athletes::SaveOutcome::Merged);
    // After a merge the record holds the key of the surviving swimmer, from which a caller can
    // tell whom to select next.
    EXPECT_EQ(r.key, ann);
    EXPECT_EQ(rows("ATHLETE", "Athlete = ?", {anna}), 0);
    EXPECT_EQ(rows("RESULT", "Athlete = ?", {ann}), 1);
    // The current swimmer is the caller's to change.
    EXPECT_EQ(workspace().currentSwimmer(), anna);
}

// Ann's result is individual ("I") and blocks the change, while Bea's is of kind "R" and does not.
// The merge callback is left empty because neither save meets a namesake.
TEST_F(SaveTest, TheSexCannotChangeWhileIndividualResultsExist) {
    const qint32 ann = addSwimmer("Ann");
    const qint32 bea = addSwimmer("Bea");
    addRow(userDb(), "RESULT", {{"Athlete", ann}, {"Meet", 1}, {"MtEvent", 1}, {"I_R", "I"}, {"F_P", "F"}});
    addRow(userDb(), "RESULT", {{"Athlete", bea}, {"Meet", 1}, {"MtEvent", 2}, {"I_R", "R"}, {"F_P", "F"}});
    athletes::AthleteRecord r = *athletes::LoadAthlete(*session().gDB, ann);
    r.sex = "M";
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, {}), athletes::SaveOutcome::Refused);
    EXPECT_EQ(script().messages().last(), "This athlete has individual results on file.  "
                                          "This athlete's sex cannot be changed while this is true.");
    EXPECT_EQ(userDb().scalar("SELECT Sex FROM ATHLETE WHERE Athlete = ?", {ann}).toString(), "F");

    r = *athletes::LoadAthlete(*session().gDB, bea);
    r.sex = "M";
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, {}), athletes::SaveOutcome::Saved);
    EXPECT_EQ(userDb().scalar("SELECT Sex FROM ATHLETE WHERE Athlete = ?", {bea}).toString(), "M");
}

// The first name goes to ATHLETE and the state to ATHINFO. The state is refused, so the valid new
// first name must not be stored either: the two rows are saved together or not at all.
TEST_F(SaveTest, ARefusedFieldStoresNeitherRow) {
    const qint32 ann = addSwimmer("Ann");
    athletes::AthleteRecord r = *athletes::LoadAthlete(*session().gDB, ann);
    r.first = "Annie";
    r.info["State"] = "TOOLONG"; // three characters at most
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, r, times, true, {}), athletes::SaveOutcome::Refused);
    EXPECT_FALSE(script().calls().isEmpty()); // the error was shown
    EXPECT_EQ(userDb().scalar("SELECT First FROM ATHLETE WHERE Athlete = ?", {ann}).toString(), "Ann");

    athletes::AthleteRecord fresh = record("Cleo", "F");
    fresh.info["State"] = "TOOLONG";
    EXPECT_EQ(athletes::SaveAthlete(session(), *session().gDB, fresh, times, false, {}), athletes::SaveOutcome::Refused);
    EXPECT_EQ(rows("ATHLETE"), 1);
}

TEST_F(AthletesTest, EditingASwimmerWithoutContactRowAddsIt) {
    // addSwimmer() writes only the ATHLETE row, so the contact row counted below comes from
    // LoadAthlete(). Loading a swimmer can therefore write to the database.
    const qint32 ann = addSwimmer("Ann");
    ASSERT_TRUE(athletes::LoadAthlete(*session().gDB, ann));
    EXPECT_EQ(rows("ATHINFO", "Athlete = ?", {ann}), 1);
    EXPECT_FALSE(athletes::LoadAthlete(*session().gDB, ann + 50));
}

// Bea's empty address counts as an address, while Cleo, whose address was not set, is left out.
// With Ann's key the list also omits Ann herself, leaving Bea; with key 0 nobody is omitted,
// leaving Ann and Bea.
TEST_F(AthletesTest, SiblingsHaveAnAddress) {
    const qint32 ann = addSwimmer("Ann"), bea = addSwimmer("Bea"), cleo = addSwimmer("Cleo");
    addRow(userDb(), "ATHINFO", {{"Athlete", ann}, {"Addr", "1 Main St"}});
    addRow(userDb(), "ATHINFO", {{"Athlete", bea}, {"Addr", ""}});
    addRow(userDb(), "ATHINFO", {{"Athlete", cleo}});
    QStringList names;
    for (const athletes::Sibling& s : athletes::SiblingList(*session().gDB, ann, true))
        names << s.first;
    EXPECT_EQ(names, QStringList{"Bea"});
    names.clear();
    for (const athletes::Sibling& s : athletes::SiblingList(*session().gDB, 0, false))
        names << s.first;
    EXPECT_EQ(names, (QStringList{"Ann", "Bea"}));
}

// --- Time boxes ---

TEST(TimeBoxTest, EntriesAreCheckedAsTheyAreLeft) {
    // Without a colon the last two digits of a longer entry are the minutes, so "100" is 01:00 and
    // "1945" is 19:45, while "7" alone is an hour. An am or pm ending is understood with either
    // clock, so "7:30pm" shows as 19:30 on the 24-hour one; without an ending, "730" on the
    // 12-hour clock means AM. A rejected entry empties the box, and "45" and "7:3" do so without a
    // message.
    struct Case {
        const char* typed;
        bool clock12;
        const char* shown;
        const char* message;
    } cases[] = {
        {"7", false, "07:00", ""},          {"100", false, "01:00", ""},
        {"730", false, "07:30", ""},        {"1945", false, "19:45", ""},
        {"45", false, "", ""},              {"7:3", false, "", ""},
        {"7:20", false, "", "Time must be in 15 minute intervals."},
        {"7:20pm", false, "", "Time must be in 15 minute intervals."},
        {"15pm", false, "", "Invalid time 15"},
        {"7pm", true, "07:00 PM", ""},      {"700pm", true, "07:00 PM", ""},
        {"7:30pm", true, "07:30 PM", ""},   {"730", true, "07:30 AM", ""},
        {"7:30pm", false, "19:30", ""},     {"24", false, "", "Invalid Time format"},
    };
    for (const Case& c : cases) {
        script().clear();
        EXPECT_EQ(athletes::ValidTime(QString::fromLatin1(c.typed), c.clock12), QString::fromLatin1(c.shown)) << c.typed;
        // An empty expected text stands for no message at all, so it becomes an empty list, not a
        // list holding one empty string.
        const QStringList expected = *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList();
        EXPECT_EQ(script().messages(), expected) << c.typed;
    }
}

TEST(TimeBoxTest, DefaultsFollowTheClock) {
    const std::array<QString, 18> h24 = athletes::DefaultTimeTexts(false);
    const std::array<QString, 18> h12 = athletes::DefaultTimeTexts(true);
    EXPECT_EQ(h24[0], "7:00");
    EXPECT_EQ(h24[1], "20:00");
    EXPECT_EQ(h24[2], "7:30");
    EXPECT_EQ(h24[6], "8:30");
    EXPECT_EQ(h24[17], "11:15");
    EXPECT_EQ(h12[1], "8:00pm");
    EXPECT_EQ(h12[10], "9:30am");
    // The defaults must pass the check on both clocks, because the refusal cases above change one
    // box and expect only that box to cause the error.
    EXPECT_TRUE(athletes::CheckTimes(h24).isEmpty());
    EXPECT_TRUE(athletes::CheckTimes(h12).isEmpty());
}

// --- Recruiting profile ---

TEST_F(AthletesTest, RecruitingBoxesRoundTrip) {
    const qint32 ann = addSwimmer("Ann");
    // A key without a swimmer must not leave a profile row behind, which the count of 0 below
    // confirms.
    EXPECT_FALSE(athletes::EnsureRecruitingRow(*session().gDB, ann + 9));
    EXPECT_EQ(rows("ATHRECR"), 0);
    ASSERT_TRUE(athletes::EnsureRecruitingRow(*session().gDB, ann));
    athletes::RecruitingBoxes fresh = athletes::LoadRecruitingBoxes(*session().gDB, ann);
    // In a new profile, number boxes such as Grad and Weight show "0", while the grade average
    // stays blank.
    EXPECT_EQ(fresh.texts["Grad"], "0");
    EXPECT_EQ(fresh.texts["Weight"], "0");
    EXPECT_EQ(fresh.texts["HS_GPA"], "");
    EXPECT_TRUE(fresh.feet.isEmpty());

    athletes::RecruitingBoxes b = fresh;
    b.texts["HS_Name"] = "Central High";
    b.texts["HS_GPA"] = "3.5";
    // Number boxes are read leniently: blanks between digits are skipped and reading stops at the
    // first letter, so "1 2" and "12ab" both become 12. Text without leading digits, or none at
    // all, becomes 0.
    b.texts["T1Score"] = "1 2";
    b.texts["T2Score"] = "12ab";
    b.texts["T3Score1"] = "abc";
    b.texts["Weight"] = "";
    b.feet = "5";
    b.inches = "11";
    b.video = true;
    athletes::SaveRecruitingInfo(*session().gDB, ann, b);
    const athletes::RecruitingBoxes back = athletes::LoadRecruitingBoxes(*session().gDB, ann);
    EXPECT_EQ(back.texts["HS_Name"], "Central High");
    EXPECT_EQ(back.texts["HS_GPA"], "3.5");
    EXPECT_EQ(back.texts["T1Score"], "12");
    EXPECT_EQ(back.texts["T2Score"], "12");
    EXPECT_EQ(back.texts["T3Score1"], "0");
    EXPECT_EQ(back.texts["Weight"], "0");
    EXPECT_EQ(back.feet, "5");
    EXPECT_EQ(back.inches, "11");
    EXPECT_TRUE(back.video);

    b.feet = "6";
    // Height is stored as one number of inches, and empty inches count as 0: 6 * 12 + 0 = 72. The
    // earlier 5 feet 11 is 71 and is split again on loading.
    b.inches = "";
    athletes::SaveRecruitingInfo(*session().gDB, ann, b);
    EXPECT_EQ(userDb().scalar("SELECT Height FROM ATHRECR WHERE Athlete = ?", {ann}).toInt(), 72);
}

// The recruiting report with its work tables (the profile, the swimmers' information and the report
// header) dropped by another program: they are made again, filled, and the report runs.
TEST_F(AthletesTest, TheRecruitingReportMakesItsDroppedWorkTablesAgain) {
    const qint32 ann = addSwimmer("Ann");
    ASSERT_TRUE(athletes::EnsureRecruitingRow(*session().gDB, ann));
    athletes::RecruitingBoxes boxes = athletes::LoadRecruitingBoxes(*session().gDB, ann);
    // Changed only in the boxes and not saved by the test, so finding it in the reports database
    // shows that the report uses the boxes it is given.
    boxes.texts["HS_Name"] = "Central High";
    for (const char* table : {"ATHRECR", "RATHINFO", "RPTWINRV"})
        reportsDb().execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    script().clear();
    ASSERT_TRUE(athletes::RecruitingReport(session(), reportRunner(), ann, boxes))
        << script().messages().join('|').toStdString();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(reportsDb().scalar("SELECT HS_Name FROM ATHRECR WHERE Athlete = ?", {ann}).toString(), "Central High");
    EXPECT_EQ(reportsDb().scalar("SELECT COUNT(*) FROM RATHINFO").toInt(), 1);
    EXPECT_EQ(reportsDb().scalar("SELECT Title FROM RPTWINRV").toString(), "Athlete Recruiting");
    EXPECT_EQ(jobs.size(), 1);
}

// --- Team ---

TEST_F(AthletesTest, TeamSaveAddsOneRowThenRewritesTheFirst) {
    EXPECT_FALSE(athletes::LoadTeam(*session().gDB));
    QMap<QString, QString> boxes{{"TCode", " nsc "}, {"TName", " Northside "}, {"MailTo", "Coach\r\nOffice"},
                                 {"TCity", " Town "}, {"TState", "CA"}, {"LSC", "PC"}};
    // The first call finds no team and adds the row; the second must find and rewrite it, or the
    // count below would be 2.
    athletes::SaveTeam(*session().gDB, boxes);
    athletes::SaveTeam(*session().gDB, boxes);
    EXPECT_EQ(rows("TEAM"), 1);
    const QMap<QString, QString> team = *athletes::LoadTeam(*session().gDB);
    EXPECT_EQ(team["TCode"], "nsc");
    EXPECT_EQ(team["TName"], "Northside");
    EXPECT_EQ(team["MailTo"], "Coach Office");
    // Code and name are trimmed and the line break in MailTo becomes a blank, but the city keeps
    // its outer blanks.
    EXPECT_EQ(team["TCity"], " Town ");

    boxes["TCode"] = "TOOLNG";
    boxes["TName"] = "Changed";
    // Unlike SaveAthlete(), which shows a message and returns Refused, this save throws when a
    // field is refused. The changed name must not be stored either, so the row keeps "Northside".
    EXPECT_THROW(athletes::SaveTeam(*session().gDB, boxes), Error);
    EXPECT_EQ(athletes::LoadTeam(*session().gDB)->value("TName"), "Northside");
}

TEST_F(AthletesTest, PicturesAreKeptByKeyInTheDataFolder) {
    const QString a = athletes::AthletePicturePath(session(), 7);
    EXPECT_TRUE(a.startsWith(home()));
    EXPECT_TRUE(a.endsWith("/Athlete7.bmp"));
    EXPECT_NE(a, athletes::AthletePicturePath(session(), 8));
    QFile source(path("pic.bmp"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("BM");
    // Closing writes the buffered bytes to disk, so the file is complete before it is stored. Two
    // bytes are enough here, as the test checks only that a file appears at the path worked out
    // from the key.
    source.close();
    ASSERT_TRUE(athletes::StoreAthletePicture(session(), 7, source.fileName()));
    EXPECT_TRUE(QFile::exists(a));
}

} // namespace
