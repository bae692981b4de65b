/*
 * Tests the saved meet filters and the choice of one as the default. The default is held twice, in
 * the session and in the OPTIONS table, and setting, renaming, clearing or deleting it must change
 * both. StoreFavorite adds when its third argument is null and otherwise edits the favourite of
 * that name.
 */
#include "MeetsTestSupport.h"

#include "core/meets/Favorites.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;

namespace {

class FavoritesTest : public MeetsTest {
protected:
    // Reads the stored default, to be compared with the session's copy.
    QString optionsFavorite() { return value("SELECT Favorite FROM OPTIONS").toString(); }
};

TEST_F(FavoritesTest, Refusals) {
    ASSERT_TRUE(StoreFavorite(db(), s(), {}, " Club ", "US", "Yards").ok);
    EXPECT_EQ(value("SELECT FavName FROM FAVORITES").toString(), "Club");
    EXPECT_EQ(StoreFavorite(db(), s(), {}, "  ", "", "").message, "You must enter a name for this Favorite");
    EXPECT_EQ(StoreFavorite(db(), s(), {}, "O'B", "", "").message, "No quote marks are allowed in the Favorite Name");
    EXPECT_EQ(StoreFavorite(db(), s(), {}, "a\"b", "", "").message, "No quote marks are allowed in the Favorite Name");
    // Names are compared after trimming and without regard to case, so " club" meets the stored
    // Club.
    EXPECT_EQ(StoreFavorite(db(), s(), {}, " club", "", "").message,
              "This Filter name already exists.  Please choose another.");
    ASSERT_TRUE(StoreFavorite(db(), s(), {}, "School", "HS", "").ok);
    // Editing into another favourite's name is refused too; keeping its own name is not.
    EXPECT_EQ(StoreFavorite(db(), s(), "School", "CLUB", "HS", "").message,
              "This Filter name already exists.  Please choose another.");
    // A change of case alone is accepted, because the name it matches is the favourite's own.
    EXPECT_TRUE(StoreFavorite(db(), s(), "School", "school", "HS", "SCM").ok);
    EXPECT_EQ(count("FAVORITES"), 2);
}

TEST_F(FavoritesTest, DefaultFollowsRenameAndDelete) {
    ASSERT_TRUE(StoreFavorite(db(), s(), {}, "Club", "US", "Yards").ok);
    // The name is found whatever its case, and the stored spelling, Club, is what the session and
    // OPTIONS receive.
    ASSERT_TRUE(SetFavorite(db(), s(), "club"));
    EXPECT_EQ(s().gFavorite, "Club");
    EXPECT_EQ(s().gFavMeetType, "US");
    EXPECT_EQ(s().gFavCourse, "Yards");
    EXPECT_EQ(optionsFavorite(), "Club");

    // Renaming the default takes its new name, meet type and course along into the session.
    ASSERT_TRUE(StoreFavorite(db(), s(), "Club", "Team", "", "LCM").ok);
    EXPECT_EQ(s().gFavorite, "Team");
    EXPECT_EQ(s().gFavMeetType, "");
    EXPECT_EQ(s().gFavCourse, "LCM");
    EXPECT_EQ(optionsFavorite(), "Team");

    EXPECT_FALSE(needsClosingQuestion(db(), s()));
    ASSERT_TRUE(DeleteOneFavorite(db(), s(), "Team"));
    EXPECT_EQ(count("FAVORITES"), 0);
    EXPECT_TRUE(s().gFavorite.isEmpty());
    EXPECT_TRUE(s().gFavCourse.isEmpty());
    EXPECT_EQ(optionsFavorite(), "");
}

TEST_F(FavoritesTest, ClearDefaultAndClosingQuestion) {
    ASSERT_TRUE(StoreFavorite(db(), s(), {}, "Club", "US", "Yards").ok);
    // The question is due when favourites exist but none is the default.
    EXPECT_TRUE(needsClosingQuestion(db(), s()));
    EXPECT_TRUE(closingQuestion().startsWith("You have not set a Default Favorite Filter.\r\r"));
    ASSERT_TRUE(SetFavorite(db(), s(), "Club"));
    // A null name clears the default and deletes no favourite: Club is still there to be removed
    // below.
    ASSERT_TRUE(SetFavorite(db(), s(), QString()));
    EXPECT_TRUE(s().gFavorite.isEmpty());
    EXPECT_TRUE(s().gFavMeetType.isEmpty());
    EXPECT_EQ(optionsFavorite(), "");
    // Deleting a favourite that is not the default leaves the default alone.
    ASSERT_TRUE(StoreFavorite(db(), s(), {}, "Other", "", "").ok);
    ASSERT_TRUE(SetFavorite(db(), s(), "Other"));
    ASSERT_TRUE(DeleteOneFavorite(db(), s(), "Club"));
    EXPECT_EQ(s().gFavorite, "Other");
    // An unknown name is refused with false.
    EXPECT_FALSE(SetFavorite(db(), s(), "Nobody"));
}

} // namespace
