/*
 * Checks the two lookups of a swimmer's fastest time in one event and course. GetFastestByCourse
 * relies on the places that AddRank stores, so a test has to call AddRank after adding swims and
 * before bySeek. GetFastestByCourseSQL reads the results themselves, needs no places, and can also
 * limit the meets by date and type. The tests add meets and swims, run one or both forms, and pin
 * down where the two agree and where they differ.
 */
#include "ResultsTestSupport.h"

#include "core/results/Fastest.h"

using namespace kvr;
using namespace resultstest;

namespace {

class FastestTest : public ResultsTest {
protected:
    // Swimmer and distance stay at the defaults of Swim, which have to match the 1 and 100 that
    // both lookups below ask for. A value of nt other than 0 keeps a swim from counting.
    qint32 swimIn(qint32 meet, qint32 score, const char* kind = "I", int nt = 0, const char* course = "Y",
                  int stroke = 1) {
        Swim s;
        s.meet = meet;
        s.score = score;
        s.kind = QString::fromLatin1(kind);
        s.nt = nt;
        s.course = QString::fromLatin1(course);
        s.stroke = stroke;
        return addResult(s);
    }
    // Puts the record on one line for comparison. An empty course leaves two spaces in a row,
    // hence "0 0  0" for a record with nothing in it.
    static QString text(const results::BestTimeRec& r) {
        return QStringLiteral("%1 %2 %3 %4").arg(r.Score).arg(r.CvtScore).arg(r.Course).arg(r.Meet);
    }
    results::BestTimeRec bySeek(int stroke = 1, const char* course = "Y") {
        return results::GetFastestByCourse(session(), 1, 100, stroke, QString::fromLatin1(course));
    }
    // A date left out is passed as the session's gNoDate, which leaves that end of the window
    // open.
    results::BestTimeRec byQuery(const QDate& since = {}, const QDate& until = {}, const QString& type = {},
                                 int stroke = 1) {
        const QDate none = session().gNoDate;
        return results::GetFastestByCourseSQL(session(), 1, 100, stroke, QStringLiteral("Y"),
                                              since.isValid() ? since : none, until.isValid() ? until : none,
                                              type);
    }
};

TEST_F(FastestTest, NothingFoundGivesTheEmptyRecord) {
    const qint32 m = addMeet("Open", QDate(2005, 6, 1));
    // The only swim is in short course metres while both lookups ask for yards, so it must not be
    // found.
    swimIn(m, 6000, "I", 0, "S");
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(text(bySeek()), QStringLiteral("0 0  0"));
    EXPECT_EQ(text(byQuery()), QStringLiteral("0 0  0"));
}

TEST_F(FastestTest, BothFormsFindTheFastestSwim) {
    const qint32 a = addMeet("A", QDate(2005, 6, 1));
    const qint32 b = addMeet("B", QDate(2005, 7, 1));
    swimIn(a, 6100);
    swimIn(b, 5900);
    swimIn(a, 5800, "I", 5); // disqualified
    swimIn(a, 0);            // no time
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(text(bySeek()), QStringLiteral("5900 5900 Y %1").arg(b));
    // The query form leaves the converted score at 0, while the seek form repeats the score there.
    EXPECT_EQ(text(byQuery()), QStringLiteral("5900 0 Y %1").arg(b));
}

TEST_F(FastestTest, TiesGiveTheSameTime) {
    const qint32 a = addMeet("A", QDate(2005, 6, 1));
    const qint32 b = addMeet("B", QDate(2005, 7, 1));
    swimIn(a, 5900);
    swimIn(b, 5900);
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(bySeek().Score, 5900);
    EXPECT_EQ(byQuery().Score, 5900);
    // Only the query form has a fixed order among equal times, so the meet is not checked for the
    // seek form.
    EXPECT_EQ(byQuery().Meet, a); // first in time, then in order of entry
}

TEST_F(FastestTest, AFasterLeadOffLegCountsOnlyWithTheOption) {
    const qint32 a = addMeet("A", QDate(2005, 6, 1));
    const qint32 relay = addMeet("Relays", QDate(2005, 7, 1));
    swimIn(a, 6000);
    swimIn(relay, 5800, "L");
    for (bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff);
        session().gUseLeadOff = leadOff;
        // The places depend on the option, so they are worked out again for each setting. Without
        // this the seek form would still answer for the setting before.
        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        const qint32 expectMeet = leadOff ? relay : a;
        const qint32 expectTime = leadOff ? 5800 : 6000;
        EXPECT_EQ(std::make_pair(bySeek().Score, bySeek().Meet), std::make_pair(expectTime, expectMeet));
        EXPECT_EQ(std::make_pair(byQuery().Score, byQuery().Meet), std::make_pair(expectTime, expectMeet));
    }
}

// No individual swim exists here, so the leg has to be found on its own. The option is left as the
// fixture sets it and has to be on.
TEST_F(FastestTest, LeadOffLegAloneIsFoundWithTheOption) {
    const qint32 relay = addMeet("Relays", QDate(2005, 7, 1));
    swimIn(relay, 5800, "L");
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(text(bySeek()), QStringLiteral("5800 5800 Y %1").arg(relay));
}

TEST_F(FastestTest, DateWindowAndMeetType) {
    struct MeetRow {
        const char* name;
        QDate start;
        const char* type;
        qint32 score;
    };
    // The times are chosen so that a wrong limit changes the answer. "Until" starts on the closing
    // day with 5100, faster than all others in June, so it would win if the closing day counted.
    const MeetRow meets[] = {
        {"Before", QDate(2005, 5, 31), "HS", 5000},   {"First day", QDate(2005, 6, 1), "", 5600},
        {"Last day", QDate(2005, 6, 29), "HS", 5700}, {"Until", QDate(2005, 6, 30), "HS", 5100},
        {"Quoted", QDate(2005, 6, 15), "H'S", 5500},
    };
    QMap<QString, qint32> ids;
    for (const MeetRow& m : meets) {
        ids[m.name] = addMeet(m.name, m.start, m.type);
        swimIn(ids[m.name], m.score);
    }
    struct Window {
        QDate since, until;
        const char* type;
        const char* meet;
    };
    // The type is compared without regard to case ("hs" finds "HS"), and an empty type admits
    // every meet. A type with quotes in it is compared as plain text, so the last row matches no
    // meet.
    const Window windows[] = {
        {{}, {}, "", "Before"},
        {QDate(2005, 6, 1), QDate(2005, 6, 30), "", "Quoted"},
        {QDate(2005, 6, 1), QDate(2005, 6, 30), "HS", "Last day"},
        {QDate(2005, 6, 1), {}, "hs", "Until"},
        {{}, QDate(2005, 6, 30), "H'S", "Quoted"},
        {QDate(2005, 6, 16), {}, "H'S", nullptr},
        {{}, {}, "X' OR '1'='1", nullptr},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(w.since.toString(), w.until.toString(), w.type).toStdString());
        const results::BestTimeRec r = byQuery(w.since, w.until, QString::fromLatin1(w.type));
        // A null meet in the table stands for nothing found, which the lookup reports as meet 0.
        EXPECT_EQ(r.Meet, w.meet ? ids[w.meet] : 0);
    }
}

TEST_F(FastestTest, DivingPointsComeOnlyFromThePlaces) {
    const qint32 m = addMeet("Dive", QDate(2005, 6, 1));
    // Diving points are stored as negative scores, so the higher total is the smaller number and
    // comes first: -30000 before -25000. The query form does not return them.
    swimIn(m, -30000, "I", 0, "Y", 6);
    swimIn(m, -25000, "I", 0, "Y", 6);
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(bySeek(6).Score, -30000);
    EXPECT_EQ(text(byQuery({}, {}, {}, 6)), QStringLiteral("0 0  0"));
}

TEST_F(FastestTest, SeekFormIsAsCurrentAsThePlaces) {
    const qint32 m = addMeet("A", QDate(2005, 6, 1));
    swimIn(m, 6000);
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    swimIn(m, 5000); // written without ranking
    // The 5000 has no place yet, so the seek form still gives 6000 until AddRank runs again.
    EXPECT_EQ(bySeek().Score, 6000);
    EXPECT_EQ(byQuery().Score, 5000);
}

} // namespace
