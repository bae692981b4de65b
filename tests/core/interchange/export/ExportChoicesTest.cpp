#include "../../results/ResultsTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/interchange/export/ExportChoices.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QDir>

using namespace kvr;
using namespace kvr::basExp;
using kvrtest::script;

namespace {

class ExportChoicesTest : public resultstest::ResultsTest {};

TEST_F(ExportChoicesTest, ResultMeetsLeaveOutGoalMeetsNewestFirst) {
    const qint32 spring = addMeet(QStringLiteral("Spring Invitational Championships 2026"), QDate(2026, 4, 10));
    addMeet(QStringLiteral("Goal"), QDate(2026, 9, 1), QStringLiteral("G"));
    const qint32 open = addMeet(QStringLiteral("Open"), QDate(2026, 6, 5), QString(), QStringLiteral("SO"));
    const qint32 sameDay = addMeet(QStringLiteral("Open B"), QDate(2026, 6, 5), QStringLiteral("T"));
    const qint32 untyped = addRow(QStringLiteral("MEET"), {{"MName", "Old"}, {"Start", QDate(2025, 1, 3)}},
                                  QStringLiteral("Meet"));

    const QList<MeetChoice> meets = GetMeetsForResults(userDb());
    QList<qint32> ids;
    for (const MeetChoice& m : meets) ids << m.meet;
    EXPECT_EQ(ids, (QList<qint32>{sameDay, open, spring, untyped}));
    EXPECT_EQ(meets[1].course, "SO");
    EXPECT_EQ(meets[2].start, QDate(2026, 4, 10));
    // The start date in the user's order, the name cut to 29 characters.
    for (const auto& [order, text] : {std::pair{0, "04/10/2026 Spring Invitational Champions"},
                                      std::pair{1, "10/04/2026 Spring Invitational Champions"},
                                      std::pair{2, "2026/04/10 Spring Invitational Champions"}}) {
        kvrtest::useDateOrder(order);
        EXPECT_EQ(MeetChoiceText(meets[2]), QString::fromLatin1(text)) << order;
    }
    kvrtest::useDateOrder(-1);
    EXPECT_EQ(IndexOfMeet(meets, spring), 2);
    EXPECT_EQ(IndexOfMeet(meets, 0), -1);
    EXPECT_TRUE(ExportsActualTimesOnly(meets[1]));
    EXPECT_FALSE(ExportsActualTimesOnly(meets[2]));
    EXPECT_FALSE(ExportsActualTimesOnly(meets[3]));
}

TEST_F(ExportChoicesTest, NothingToExportIsSaidPerKind) {
    EXPECT_FALSE(CheckExportRows(userDb(), ExportKind::Results));
    EXPECT_FALSE(CheckExportRows(userDb(), ExportKind::Entries));
    EXPECT_EQ(script().messages(), (QStringList{"No results available.", "No entries available."}));

    // An entry alone is no result, and a result alone no entry.
    script().clear();
    const qint32 meet = addMeet(QStringLiteral("Open"), QDate(2026, 6, 5));
    const qint32 athlete = addRow(QStringLiteral("ATHLETE"), {{"Last", "Lee"}, {"First", "Ann"}, {"Sex", "F"}},
                                  QStringLiteral("Athlete"));
    const qint32 event = addEvent(QStringLiteral("MTEVENTE"), meet, 1, QVariant());
    addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", athlete}, {"I_R", "I"}, {"MtEvent", event}});
    EXPECT_TRUE(CheckExportRows(userDb(), ExportKind::Entries));
    EXPECT_FALSE(CheckExportRows(userDb(), ExportKind::Results));
    EXPECT_EQ(script().messages(), (QStringList{"No results available."}));
}

TEST_F(ExportChoicesTest, ExportFolderIsTheSetFolderWhenItExists) {
    EXPECT_EQ(ExportFolder(session()), AppPaths::dataFolder());
    const QString folder = path(QStringLiteral("exports"));
    userDb().execute(QStringLiteral("DELETE FROM OPTIONS"));
    addRow(QStringLiteral("OPTIONS"), {{"ExportDir", folder}});
    EXPECT_EQ(ExportFolder(session()), AppPaths::dataFolder()); // not made yet
    QDir().mkpath(folder);
    EXPECT_EQ(ExportFolder(session()), folder);
}

} // namespace
