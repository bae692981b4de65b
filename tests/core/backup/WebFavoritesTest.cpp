/*
 * Drives adding, listing and deleting favourites through one test on a freshly made database. The
 * fixture opens that database in the workspace; the test then adds, loads and deletes in turn,
 * reading back both the stored rows and the messages the prompt script recorded. The order
 * matters, because the one favourite that gets saved is what the duplicate check later runs into
 * and what is deleted at the end.
 */
#include "BackupTestSupport.h"

#include "core/backup/WebFavorites.h"
#include "platform/prompt/Prompt.h"

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// The browser's favourites in the open database: pages on a toolbar button and the program's own
// help are refused, long texts are cut to their columns, and a delete asks first.
class WebFavoritesTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        const QString file = path(QStringLiteral("data/A.mdb"));
        makeDatabase(file, QStringLiteral("a"));
        ASSERT_TRUE(workspace().openDatabase(file));
        // Cleared last, so that nothing recorded while the database was opened counts among the
        // messages compared later.
        script().clear();
    }
};

TEST_F(WebFavoritesTest, TheFavoritesRulesAndTheirMessages) {
    db::Database& d = workspace().database();
    const QString product = web::OrvanePages().at(0);
    EXPECT_FALSE(web::AddFavorite(d, product, product, QStringLiteral("Product"), programFolder()));
    EXPECT_FALSE(web::AddFavorite(d, QStringLiteral("file://") + programFolder() + QStringLiteral("/help/index.html"),
                                  QStringLiteral("x"), QStringLiteral("Help"), programFolder()));
    const QString odd = QStringLiteral("https://example.org/o'neil?a=1");
    // The address is 30 + 150 = 180 characters and the comment 14 + 60 = 74, so they come back as
    // 100 and 50. The apostrophes check that quotes survive the insert.
    EXPECT_TRUE(web::AddFavorite(d, odd, odd + QString(150, QLatin1Char('z')), QStringLiteral("O'Neil's page ") + QString(60, 'p'),
                                 programFolder()));
    const QList<web::Favorite> saved = web::LoadFavorites(d);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().url.size(), 100);
    EXPECT_EQ(saved.first().comment.size(), 50);
    // Typed but not loaded: the first 100 characters match a saved favourite.
    EXPECT_FALSE(web::AddFavorite(d, QStringLiteral("https://other.example/"), saved.first().url.toUpper() + QStringLiteral("more"),
                                  QStringLiteral("t"), programFolder()));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This site is already available on a toolbar button."),
                                               QStringLiteral("This site is already available on a toolbar button."),
                                               QStringLiteral("This site is already one of your favorites.")}));
    script().clear();
    // The answer has to be queued before the delete asks its question.
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(web::DeleteFavorite(d, saved.first()));
    EXPECT_EQ(script().calls().first().text,
              QStringLiteral("Delete ") + saved.first().comment + QStringLiteral(" at ") + saved.first().url + QStringLiteral("?"));
    EXPECT_EQ(script().calls().first().title, QStringLiteral("Orvane's Velloran"));
    EXPECT_TRUE(web::LoadFavorites(d).isEmpty());
}

} // namespace
