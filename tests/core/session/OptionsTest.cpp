/*
 * Checks how the options row, the default favourite filter and renamed meet type codes pass
 * between the user database and the session. Every test starts with a new Family.mdb opened in
 * SetUp, whose OPTIONS table is still empty. GetOptions adds a row of defaults when there is none
 * and then fills the session, so a test that wants stored values calls it once, updates the row
 * and calls it again.
 */
#include "SessionTestSupport.h"

#include "core/session/Options.h"
#include "platform/db/RowSet.h"

using namespace kvr;
using kvrtest::script;

namespace {

class OptionsTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, because openNew() works on the session it provides.
        sessiontest::SessionTest::SetUp();
        openNew(QStringLiteral("Family.mdb"));
    }
    qint64 optionRows() { return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toLongLong(); }
};

TEST_F(OptionsTest, AnEmptyOptionsTableGainsARowOfDefaults) {
    // Opening the database has not written a row, so the one counted below was added by
    // GetOptions.
    ASSERT_EQ(optionRows(), 0);
    Session& s = session();
    // Set against the default, so that true below shows the value was really loaded.
    s.gY2L = false;
    sessions::GetOptions(session());
    EXPECT_EQ(optionRows(), 1);
    const std::array<double, 10> expected{1.11, 0.8, 0.6, 1, 0.7, 0.8, 0, 0.875, 1.006, 2};
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(s.gConvert[i], expected[i]) << i;
    EXPECT_TRUE(s.gY2L);
    EXPECT_EQ(s.gBackupCheck, 7);
    EXPECT_EQ(s.gUpdateCheck, 7);
    EXPECT_EQ(s.gFavorite, QString());
    EXPECT_EQ(s.gStrokes, QStringList({"", "Free", "Back", "Breast", "Fly", "IM", "", ""}));
    EXPECT_EQ(userDb().scalar(QStringLiteral("SELECT LastBackup FROM OPTIONS")).toDate(), QDate::currentDate());
    EXPECT_EQ(script().messages(), QStringList());

    // A second load changes nothing in the table.
    sessions::GetOptions(session());
    EXPECT_EQ(optionRows(), 1);
}

TEST_F(OptionsTest, StoredValuesAreReadAsTheyStand) {
    // Creates the row; without it the UPDATE below would match nothing and the second load would
    // bring back the defaults.
    sessions::GetOptions(session());
    userDb().execute(QStringLiteral("UPDATE OPTIONS SET CvtType = 5, CvtFactor = 1.2, BackupCheck = NULL, "
                                    "UpdateCheck = 30, Favorite = 'Champs', RptUCase = 1, UseLeadOff = 0"));
    Session& s = session();
    sessions::GetOptions(session());
    EXPECT_DOUBLE_EQ(s.gConvert[0], 1.2);
    // CvtFactor replaces the entry at index 0, 1.11 by 1.2, and the last entry keeps its default
    // of 2.
    EXPECT_DOUBLE_EQ(s.gConvert[9], 2);
    // A NULL in an existing row is read as 0 and not as the default of 7, which is written only
    // when the row is missing.
    EXPECT_EQ(s.gBackupCheck, 0);
    EXPECT_EQ(s.gUpdateCheck, 30);
    EXPECT_EQ(s.gFavorite, QStringLiteral("Champs"));
    EXPECT_TRUE(s.gRptUcase);
    EXPECT_FALSE(s.gUseLeadOff);
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(OptionsTest, TheDefaultFavouriteFilter) {
    addRow(QStringLiteral("FAVORITES"), {{"FavName", "champs"}, {"FavMeetType", "HS"}, {"FavCourse", "Y"}});
    Session& s = session();
    // The stored name is "champs", so the filter is found whatever its letter case.
    s.gFavorite = QStringLiteral("Champs");
    sessions::GetFavorites(session());
    EXPECT_EQ(s.gFavMeetType, QStringLiteral("HS"));
    EXPECT_EQ(s.gFavCourse, QStringLiteral("Y"));

    // The apostrophe would end a quoted SQL text early, so the name has to reach the query as a
    // value. A filter that is not found empties both fields instead of leaving HS and Y from the
    // load before.
    s.gFavorite = QStringLiteral("O'Hare"); // no such filter
    sessions::GetFavorites(session());
    EXPECT_EQ(s.gFavMeetType, QString());
    EXPECT_EQ(s.gFavCourse, QString());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(OptionsTest, AMeetTypeCodeIsCarriedIntoMeetsAndFavourites) {
    addRow(QStringLiteral("MEET"), {{"MName", "League"}, {"Start", QDate(2024, 1, 6)}, {"Type", "HS"}});
    addRow(QStringLiteral("MEET"), {{"MName", "Open"}, {"Start", QDate(2024, 2, 6)}, {"Type", "AG"}});
    addRow(QStringLiteral("FAVORITES"), {{"FavName", "hs"}, {"FavMeetType", "HS"}});
    auto types = [&] {
        // Joins the meet types in order of meet name, League before Open, and adds the favourite's
        // type after a slash. The starting state would read "HS,AG/HS".
        return userDb()
                   .scalar(QStringLiteral("SELECT group_concat(Type, ',') FROM (SELECT Type FROM MEET ORDER BY MName)"))
                   .toString() +
               QLatin1Char('/') + userDb().scalar(QStringLiteral("SELECT FavMeetType FROM FAVORITES")).toString();
    };
    sessions::UpdateCodes(*session().gDB, 3, QStringLiteral("HS"), QStringLiteral("X'"));
    EXPECT_EQ(types(), QStringLiteral("X',AG/X'"));
    sessions::UpdateCodes(*session().gDB, 3, QStringLiteral("X'"), QString());
    // The leading comma shows that League's type is now an empty text and not NULL, since
    // group_concat leaves NULL values out.
    EXPECT_EQ(types(), QStringLiteral(",AG/"));
    sessions::UpdateCodes(*session().gDB, 4, QStringLiteral("AG"),
                          QStringLiteral("ZZ")); // other code sets are not carried
    EXPECT_EQ(types(), QStringLiteral(",AG/"));
    EXPECT_EQ(script().messages(), QStringList());
}

} // namespace
