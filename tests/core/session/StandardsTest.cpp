#include "SessionTestSupport.h"

#include "core/session/Standards.h"
#include "core/schema/StandardsTables.h"

using namespace kvr;
using kvrtest::script;

namespace {

class StandardsTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        openNew(QStringLiteral("Family.mdb"));
        ASSERT_TRUE(schema::CreateStandardsTable(*session().gDB, QStringLiteral("AG2024")));
        addRow(QStringLiteral("STDNAME"), {{"StdFile", "AG2024"}, {"Year", "2024"}, {"Descript", "Age Group"},
                                           {"D1", "B"}, {"D1Des", "Bronze"}, {"D2", "A"}});
    }

    // One standards row for 50 Free girls: yard times by designator (F lower limit, S upper limit).
    void addYardRow(int low, int high, const QList<QPair<int, int>>& lowerAndUpper, const char* kind = "I") {
        QVariantMap values{{"Lo_Age", low}, {"Hi_age", high}, {"Distance", 50},
                           {"Stroke", 1},   {"Sex", "F"},     {"I_R", kind}};
        for (int k = 0; k < lowerAndUpper.size(); ++k) {
            if (lowerAndUpper[k].first) values.insert(QStringLiteral("F(%1)").arg(24 + k), lowerAndUpper[k].first);
            if (lowerAndUpper[k].second) values.insert(QStringLiteral("S(%1)").arg(24 + k), lowerAndUpper[k].second);
        }
        addRow(QStringLiteral("AG2024"), values);
    }

    void TearDown() override {
        // The cursor goes before the database it reads.
        loaded = {};
        sessiontest::SessionTest::TearDown();
    }

    void load(const char* name) { loaded = sessions::OpenStandards(userDb(), QString::fromLatin1(name)); }

    void makeCurrent() {
        load("AG2024");
        ASSERT_TRUE(loaded.rows);
    }

    QString lookup(int& designator, qint32 time, int age, const char* course = "Y", bool relay = false) {
        return sessions::GetStandard(loaded, designator, time, QStringLiteral("F"), 50, 1, age,
                                     QString::fromLatin1(course), relay);
    }

    standards::CurrentStandard loaded;
};

TEST_F(StandardsTest, OpeningAStandardLoadsItsDesignators) {
    loaded.desig = QStringList(39, QStringLiteral("old"));
    makeCurrent();
    EXPECT_EQ(loaded.table, QStringLiteral("AG2024"));
    EXPECT_EQ(sessions::StdDesig(loaded, 0, 0), QStringLiteral("B"));
    EXPECT_EQ(sessions::StdDesig(loaded, 1, 0), QStringLiteral("Bronze"));
    EXPECT_EQ(sessions::StdDesig(loaded, 0, 1), QStringLiteral("A"));
    EXPECT_EQ(sessions::StdDesig(loaded, 1, 1), QString()); // a code without a text
    EXPECT_EQ(loaded.year, QStringLiteral("2024"));
    EXPECT_EQ(loaded.description, QStringLiteral("Age Group"));

    // A name that differs in letter case names the same standard, as the standards windows match it.
    load("ag2024");
    EXPECT_EQ(loaded.table, QStringLiteral("AG2024"));
    EXPECT_EQ(sessions::StdDesig(loaded, 0, 0), QStringLiteral("B"));

    // A name that names no table gives no standard.
    load("AG2025");
    EXPECT_EQ(loaded.table, QString());
    EXPECT_EQ(sessions::StdDesig(loaded, 0, 0), QString());

    // No name: designators empty and no table open, silently.
    makeCurrent();
    load("");
    EXPECT_FALSE(loaded.rows);
    EXPECT_EQ(sessions::StdDesig(loaded, 0, 0), QString());
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(StandardsTest, WhichDesignatorATimeMeets) {
    addYardRow(9, 10, {{0, 3000}});
    addYardRow(0, 12, {{0, 3500}});
    addYardRow(13, 14, {{2900, 3000}, {0, 3500}});
    addYardRow(15, 16, {{3100, 0}, {3200, 0}});
    makeCurrent();

    struct Case {
        qint32 time;
        int age;
        const char* course;
        bool relay;
        const char* code;
        int designator;
    };
    const Case cases[] = {
        {3000, 10, "Y", false, "B", 1},    // equal to S
        {3001, 10, "Y", false, "    ", 0}, // one hundredth slower (row 9-10, not 0-12)
        {3200, 11, "Y", false, "B", 1},    // row 0-12
        {2800, 13, "Y", false, "", 0},     // faster than F: the lookup ends there
        {3200, 13, "Y", false, "A", 2},    // past the first band, within the second
        {3250, 15, "Y", false, "A", 7},    // only F times: the last one reached, number unchanged
        {3000, 15, "Y", false, "    ", 7}, // no F time reached
        {3000, 10, "L", false, "    ", 7}, // no long-course times: number unchanged
        {3000, 10, "Y", true, "", 0},      // no relay rows
        {3000, 30, "Y", false, "", 0},     // no row for the age
    };
    for (const Case& c : cases) {
        int designator = 7;
        EXPECT_EQ(lookup(designator, c.time, c.age, c.course, c.relay), QString::fromLatin1(c.code))
            << c.time << " age " << c.age;
        EXPECT_EQ(designator, c.designator) << c.time << " age " << c.age;
    }

    int designator = 7;
    EXPECT_EQ(lookup(designator, 0, 10), QString());
    EXPECT_EQ(designator, 7);
    EXPECT_EQ(script().messages(), QStringList());
}

} // namespace
