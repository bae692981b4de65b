/*
 * Tests the meet types, which are the CODE rows with TYPE 3, and the copies of a code held in
 * MEET, FAVORITES and the session. SaveCode takes the old code, empty for a new one, then the new
 * code and its description. A real rename asks through script() and is then carried over to the
 * copies. DeleteOneCode clears the copies and asks no question itself; deleteCodeQuestion gives
 * the text for it.
 */
#include "MeetsTestSupport.h"

#include "core/meets/MeetTypes.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

class MeetTypesTest : public MeetsTest {
protected:
    // The base class opens the database, so it has to run first. Types already in the new database
    // are cleared to leave HS as the one entry. The second HS belongs to another list, TYPE 4, and
    // would change if a statement forgot to look at TYPE.
    void SetUp() override {
        MeetsTest::SetUp();
        db().execute("DELETE FROM CODE WHERE TYPE = 3");
        insert("CODE", {{"ABBR", "HS"}, {"DESC", "High School"}, {"TYPE", 3}});
        insert("CODE", {{"ABBR", "HS"}, {"DESC", "Other list"}, {"TYPE", 4}});
    }
};

TEST_F(MeetTypesTest, Refusals) {
    EXPECT_EQ(SaveCode(db(), s(), script(), {}, " ", "x").message, "You must enter a Meet Type");
    EXPECT_EQ(SaveCode(db(), s(), script(), {}, "AB", " ").message, "You must enter a Description");
    // The stored code is HS: duplicates are found whatever the case.
    EXPECT_EQ(SaveCode(db(), s(), script(), {}, "hs", "x").message, "That Meet Type already exists.");
    ASSERT_TRUE(SaveCode(db(), s(), script(), {}, "US", "Club").ok);
    // A rename is checked against the other codes too, and the refusal comes before the question,
    // so no answer is queued.
    EXPECT_EQ(SaveCode(db(), s(), script(), "US", "HS", "Club").message, "That Meet Type already exists.");
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(count("CODE WHERE TYPE = 3"), 2);
}

TEST_F(MeetTypesTest, RenameInCaseOnlyAsksNothingAndTouchesNoMeet) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1), "Y", "HS");
    // Apart from case the old and new codes are equal. It is thus neither a duplicate of itself
    // nor a rename to carry over, and the meet goes on holding HS.
    ASSERT_TRUE(SaveCode(db(), s(), script(), "HS", "hs", "High School").ok);
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(value("SELECT ABBR FROM CODE WHERE TYPE = 3").toString(), "hs");
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {meet}).toString(), "HS");
}

TEST_F(MeetTypesTest, RenameStoresTheCodeThenMeetsAndFavoritesAndFollowsTheDefault) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1), "Y", "HS");
    insert("FAVORITES", {{"FavName", "School"}, {"FavMeetType", "HS"}, {"FavCourse", "Yards"}});
    // The session names this favorite and holds its own copy of the type, so a rename has to reach
    // both the row and the session.
    s().gFavorite = "School";
    s().gFavMeetType = "HS";

    script().answer(MsgResult::No);
    const Outcome declined = SaveCode(db(), s(), script(), "HS", "O'B", "Quoted");
    EXPECT_FALSE(declined.ok);
    // A No gives no message, unlike the refusals above, so the caller has nothing to show.
    EXPECT_TRUE(declined.message.isEmpty());
    EXPECT_EQ(script().last().title, "Changed Meet Type");
    EXPECT_EQ(script().last().text,
              "Warning: You have changed the original Meet Type from 'HS' to 'O'B'.\r\n"
              " All occurances of the old Meet Type will be changed to the new one.\r\n\r\n"
              "Do you still want to change the Meet Type ?");
    EXPECT_EQ(value("SELECT Type FROM MEET").toString(), "HS");

    // A code with an apostrophe is a bound value like any other.
    script().answer(MsgResult::Yes);
    ASSERT_TRUE(SaveCode(db(), s(), script(), "HS", "O'B", "Quoted").ok);
    EXPECT_EQ(value("SELECT ABBR FROM CODE WHERE TYPE = 3").toString(), "O'B");
    // The code of the same name in the other list is not part of the rename.
    EXPECT_EQ(count("CODE WHERE TYPE = 4 AND ABBR = 'HS'"), 1);
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {meet}).toString(), "O'B");
    EXPECT_EQ(value("SELECT FavMeetType FROM FAVORITES").toString(), "O'B");
    EXPECT_EQ(s().gFavMeetType, "O'B");
}

// The meets and filters take a renamed or removed code through UpdateCodes; when it fails, the code
// row stays as it was too.
TEST_F(MeetTypesTest, AFailedCarryOverChangesNothing) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1), "Y", "HS");
    // Without this table the change cannot be written to the favorites, which makes UpdateCodes
    // fail.
    db().execute("DROP TABLE FAVORITES");
    for (bool rename : {true, false}) {
        script().clear();
        // Answers are used in order. The rename asks first and needs a Yes before the Abort that
        // closes the error message; the deletion goes straight to the error.
        if (rename) script().answer(MsgResult::Yes);
        script().answer(MsgResult::Abort);
        EXPECT_FALSE(rename ? SaveCode(db(), s(), script(), "HS", "US", "Club").ok : DeleteOneCode(db(), s(), "HS"));
        ASSERT_FALSE(script().messages().isEmpty());
        EXPECT_TRUE(script().last().text.contains("Error Source: basUtil.UpdateCodes"))
            << script().last().text.toStdString();
        // The second round relies on this as well: it deletes the HS that the failed rename must
        // have left in place.
        EXPECT_EQ(value("SELECT ABBR FROM CODE WHERE TYPE = 3").toString(), "HS");
        EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {meet}).toString(), "HS");
    }
}

TEST_F(MeetTypesTest, DeleteClearsTheCodeEverywhere) {
    addMeet("M", QDate(2024, 1, 1), "Y", "HS");
    insert("FAVORITES", {{"FavName", "School"}, {"FavMeetType", "HS"}});
    s().gFavorite = "School";
    // Differs in case from the code deleted below, and must be cleared all the same.
    s().gFavMeetType = "hs";
    EXPECT_EQ(deleteCodeQuestion({"HS", "High School"}),
              "Warning: This action will remove the selected Meet Type and clear that code from any Meet  or "
              "Favorite Filter that is using it.\r\n\r\nDo you still want to remove: HS : High School ?");
    // Counted beforehand because the new database may hold other lists besides the TYPE 4 row of
    // SetUp.
    const qint64 otherLists = count("CODE WHERE TYPE <> 3");
    ASSERT_TRUE(DeleteOneCode(db(), s(), "HS"));
    EXPECT_EQ(count("CODE WHERE TYPE = 3"), 0);
    EXPECT_EQ(count("CODE WHERE TYPE <> 3"), otherLists);
    // toString gives an empty text for Null as well, so this accepts either form of a cleared
    // type.
    EXPECT_EQ(value("SELECT Type FROM MEET").toString(), "");
    EXPECT_EQ(value("SELECT FavMeetType FROM FAVORITES").toString(), "");
    EXPECT_TRUE(s().gFavMeetType.isEmpty());
}

TEST_F(MeetTypesTest, ListSortOrders) {
    insert("CODE", {{"ABBR", "AA"}, {"DESC", "Zulu"}, {"TYPE", 3}});
    EXPECT_EQ(GetCodes(db()).first().Abbr, "AA");
    // The clicked column moves to the front and ABBR stays as the second key. High School comes
    // before Zulu, so HS is now first, although AA leads by code.
    const QString byDesc = codeSortForHeader(1, "TYPE,ABBR");
    EXPECT_EQ(byDesc, "CODE.DESC,ABBR");
    EXPECT_EQ(GetCodes(db(), byDesc).first().Abbr, "HS");
    EXPECT_EQ(codeSortForHeader(0, byDesc), "ABBR,CODE.DESC");
    // Column 3 has no order of its own, so the current one comes back unchanged.
    EXPECT_EQ(codeSortForHeader(3, byDesc), byDesc);
}

} // namespace
