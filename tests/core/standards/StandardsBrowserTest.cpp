/*
 * Checks the standards browser from its column arithmetic up to its queries, then the form that
 * edits one row. The plain tests map columns, courses and list entries to table fields, headers
 * and sort orders without a database. The database tests fill one standard with a regular grid of
 * rows, so that the size of each filtered result can be worked out by hand. The form tests call
 * its choose and type methods in the order a user might, and read the outcome from StandardOK and
 * values.
 */
#include "StandardsTestSupport.h"

#include "core/app/basUtil.h"
#include "core/standards/StandardRowForm.h"
#include "core/standards/StandardsBrowser.h"
#include "platform/db/TableCursor.h"

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::standards;
using standardstest::definition;

namespace {

// Fills the first n designators and leaves the rest empty, which is how unused ones are told
// apart. n may not exceed kDesignators.
std::array<QString, kDesignators> codes(int n) {
    std::array<QString, kDesignators> c;
    for (int i = 0; i < n; ++i) c[i] = QStringLiteral("D%1").arg(i + 1);
    return c;
}

// Both ends are included.
QList<int> range(int from, int to) {
    QList<int> l;
    for (int i = from; i <= to; ++i) l << i;
    return l;
}

// Each speed has a block of twelve columns, the faster one from 6 and the slower one from 18. The
// last argument counts from 1, with 0 for all designators: 2 gives 6 + 1 = 7 and 18 + 1 = 19, and
// 12 gives 6 + 11 = 17. Speed::None shows the same columns as Both.
TEST(StandardsBrowser, DesignatorColumnsBySpeed) {
    EXPECT_EQ(visibleTimeColumns(codes(3), Speed::Faster, 0), range(6, 8));
    EXPECT_EQ(visibleTimeColumns(codes(3), Speed::Slower, 0), range(18, 20));
    EXPECT_EQ(visibleTimeColumns(codes(3), Speed::Both, 0), range(6, 8) + range(18, 20));
    EXPECT_EQ(visibleTimeColumns(codes(3), Speed::None, 0), range(6, 8) + range(18, 20));
    EXPECT_EQ(visibleTimeColumns(codes(3), Speed::Both, 2), QList<int>({7, 19}));
    EXPECT_EQ(visibleTimeColumns(codes(12), Speed::Faster, 12), QList<int>({17}));
    EXPECT_EQ(firstTimeColumn(Speed::Slower), 18);
    EXPECT_EQ(firstTimeColumn(Speed::Both), 6);
    EXPECT_EQ(designatorEntries(codes(2)), QStringList({"All", "D1", "D2"}));
}

// A slot is the start of the course's block plus the designator's place in it. Course entries 0, 1
// and 2 start at 24, 0 and 12, so the entries do not follow the order of the table. Column 29 with
// entry 0 is the twelfth slower column: 24 + 11 = 35.
TEST(StandardsBrowser, TimeColumnsByCourse) {
    const auto c = codes(3);
    // The table field a time column shows ("S(24)"), empty for another column.
    const auto timeColumnField = [](int column, int courseEntry) {
        int slot = 0;
        bool faster = false;
        if (!timeColumnSlot(column, courseEntry, slot, faster)) return QString();
        // The field letters run against intuition: S holds the faster times and F the slower ones.
        return (faster ? QStringLiteral("S(%1)") : QStringLiteral("F(%1)")).arg(slot);
    };
    EXPECT_EQ(timeColumnField(6, 0), QStringLiteral("S(24)"));
    EXPECT_EQ(timeColumnField(18, 0), QStringLiteral("F(24)"));
    EXPECT_EQ(timeColumnField(6, 2), QStringLiteral("S(12)"));
    EXPECT_EQ(timeColumnField(18, 2), QStringLiteral("F(12)"));
    EXPECT_EQ(timeColumnField(17, 1), QStringLiteral("S(11)"));
    EXPECT_EQ(timeColumnField(29, 0), QStringLiteral("F(35)"));
    // Columns 5 and 30 lie just outside the time columns, which run from 6 to 29.
    EXPECT_EQ(timeColumnField(5, 0), QString());
    EXPECT_EQ(timeColumnField(30, 0), QString());
    EXPECT_EQ(timeColumnHeader(6, 0, c), QStringLiteral("Faster SCY\nD1"));
    EXPECT_EQ(timeColumnHeader(18, 2, c), QStringLiteral("Slower LCM\nD1"));
    EXPECT_EQ(timeColumnHeader(7, 1, c), QStringLiteral("Faster SCM\nD2"));
}

TEST(StandardsBrowser, SortOrdersByHeader) {
    // Carried from call to call. Column 5 turns it over each time, so the first click sorts relays
    // first (R comes after I, hence Desc) and the second puts them last.
    bool relaysFirst = false;
    QString order;
    ASSERT_TRUE(sortOrderForColumn(1, relaysFirst, order));
    EXPECT_EQ(order, QStringLiteral("Lo_Age,Hi_Age,Stroke,Distance,Sex"));
    ASSERT_TRUE(sortOrderForColumn(3, relaysFirst, order));
    EXPECT_EQ(order, QStringLiteral("Distance,Stroke,Sex,Lo_Age,Hi_Age"));
    ASSERT_TRUE(sortOrderForColumn(5, relaysFirst, order));
    EXPECT_EQ(order, QStringLiteral("I_R Desc,Hi_Age,Lo_Age,Stroke,Distance,Sex"));
    ASSERT_TRUE(sortOrderForColumn(5, relaysFirst, order));
    EXPECT_EQ(order, QStringLiteral("I_R,Hi_Age,Lo_Age,Stroke,Distance,Sex"));
    // A time column cannot be sorted by, and the order already in force stays untouched.
    EXPECT_FALSE(sortOrderForColumn(6, relaysFirst, order));
    EXPECT_EQ(order, QStringLiteral("I_R,Hi_Age,Lo_Age,Stroke,Distance,Sex"));
}

TEST(StandardsBrowser, DistanceEntriesIncludingTheBoards) {
    // Entry 0 sets no distance.
    EXPECT_EQ(distanceOfEntry(0), 0);
    EXPECT_EQ(distanceOfEntry(2), 50);
    EXPECT_EQ(distanceOfEntry(10), 1650);
    EXPECT_EQ(distanceOfEntry(13), 9993);
}

TEST(StandardsBrowser, CellTextsAndQuestion) {
    // 6532 hundredths are 65.32 seconds, or one minute and 5.32, with a blank in front to pad the
    // minutes. A zero means no time is set and shows as nothing.
    EXPECT_EQ(timeCellText(6532), QStringLiteral(" 1:05.32"));
    EXPECT_EQ(timeCellText(0), QString());
    StandardRow r = standardstest::row("F", 2, 100, 9, 10);
    EXPECT_EQ(removeRowQuestion(r),
              QStringLiteral("Remove Standard for:\r\nSex:F\r\nLow Age:9\r\nHigh Age: 10\r\n100 2?"));
}

// Five age groups, two sexes and two strokes give 20 rows. Each stroke has its own distance, so
// filtering by either one halves the rows. Changing the grid changes the counts expected in the
// tests below.
class StandardsBrowserDbTest : public standardstest::StandardsDbTest {
protected:
    void SetUp() override {
        StandardsDbTest::SetUp();
        ASSERT_TRUE(current(createStandard(db(), definition("AG", 3))).ok);
        // Ages 0-8, 9-10, 11-12, 13-99 and 0-99, both sexes, 50 free and 100 breast.
        const int ages[][2] = {{0, 8}, {9, 10}, {11, 12}, {13, 99}, {0, 99}};
        for (const auto& a : ages)
            for (const char* sex : {"F", "M"})
                for (int stroke : {1, 3}) {
                    RowValues v{a[0], a[1], stroke == 1 ? 50 : 100, stroke, QString::fromLatin1(sex), "I"};
                    // A last argument of 0 adds a new row instead of changing an existing one.
                    ASSERT_TRUE(saveStandardRow(db(), "AG", v, 0).ok);
                }
    }
};

TEST_F(StandardsBrowserDbTest, AgeGroupEntriesInLowAgeOrder) {
    const QList<StandardRow> rows = browseRows(db(), "AG", BrowserFilter());
    ASSERT_EQ(rows.size(), 20);
    QStringList texts, keys;
    // Four rows share each age group but yield one entry. The key is low age and high age with two
    // digits each, which is why Open (0099) comes before 09 - 10 (0910).
    for (const AgeGroupEntry& e : ageGroupEntries(rows)) {
        texts << e.text;
        keys << e.key;
    }
    EXPECT_EQ(texts, QStringList({"08 & Under", "Open", "09 - 10", "11 - 12", "13 & Over"}));
    EXPECT_EQ(keys, QStringList({"0008", "0099", "0910", "1112", "1399"}));
}

TEST_F(StandardsBrowserDbTest, Filters) {
    BrowserFilter f;
    f.ageKey = "0910";
    // One age group has 2 sexes times 2 strokes, so 4 rows. The sex filter leaves 2, and the
    // stroke then leaves 1.
    EXPECT_EQ(browseRows(db(), "AG", f).size(), 4);
    f.sex = SexFilter::Female;
    EXPECT_EQ(browseRows(db(), "AG", f).size(), 2);
    f.stroke = 3;
    const QList<StandardRow> rows = browseRows(db(), "AG", f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].distance, 100);
    f = BrowserFilter();
    f.distance = distanceOfEntry(2);
    f.sex = SexFilter::Male;
    // The 50 for males occurs once in each of the five age groups.
    EXPECT_EQ(browseRows(db(), "AG", f).size(), 5);
    f.distance = distanceOfEntry(13); // a board: no rows, no error
    EXPECT_TRUE(browseRows(db(), "AG", f).isEmpty());
    f = BrowserFilter();
    f.sortOrder = "Distance; DROP TABLE TEAM"; // never reaches the query
    EXPECT_EQ(browseRows(db(), "AG", f).size(), 20);
    EXPECT_TRUE(db().tableExists("TEAM"));
}

TEST_F(StandardsBrowserDbTest, TypedTimesAreStoredAsHundredths) {
    const QList<StandardRow> rows = browseRows(db(), "AG", BrowserFilter());
    QString typed = QStringLiteral("1:05.32");
    // One minute is 6000 hundredths, and 5.32 seconds add 532.
    const qint32 score = basUtil::TimeToScore(typed);
    int slot = 0;
    bool faster = false;
    ASSERT_TRUE(timeColumnSlot(6, 0, slot, faster));
    setStandardTime(db(), "AG", rows[0].std, faster, slot, score);
    // The field name contains parentheses, so it must be quoted in the query.
    EXPECT_EQ(db().scalar("SELECT \"S(24)\" FROM AG WHERE Std = ?", {rows[0].std}).toInt(), 6532);
}

// --- The row editor's form ---

TEST(StandardRowForm, AddModeChecksInOrder) {
    StandardRowForm f;
    EXPECT_EQ(f.kindOption(), 0);
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please set the age range."));
    f.chooseAge(StandardRowForm::kOtherAge);
    // Choosing "Other" is not enough while both age boxes are blank.
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please set the age range."));
    // Box 0 is the low age and box 1 the high age. A blank high age counts as 99.
    f.typeAge(0, "10");
    EXPECT_EQ(f.ageLabel(), QStringLiteral("10 and Over"));
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please select a Distance for the standard."));
    f.chooseDistance(StandardRowForm::kOtherDistance);
    f.typeDistance("0");
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please select a Distance for the standard."));
    // The form's options are not the browser's entries: option 2 is 100 here, while entry 2 there
    // is 50.
    f.chooseDistance(2);
    f.chooseDistance(StandardRowForm::kOtherDistance); // "Other" with the box blank keeps 100
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please select a Stroke for the standard."));
    f.chooseStroke(3);
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("Please select a sex for the standard."));
    f.chooseSex(1);
    EXPECT_TRUE(f.StandardOK().ok);
    EXPECT_EQ(f.values().loAge, 10);
    EXPECT_EQ(f.values().hiAge, 99);
    EXPECT_EQ(f.values().distance, 100);
    f.typeAge(0, "12");
    f.typeAge(1, "10");
    EXPECT_EQ(f.StandardOK().message, QStringLiteral("High Age must be greater than Low Age."));
    // A range of a single age, 10 to 10, is accepted.
    f.typeAge(0, "10");
    EXPECT_TRUE(f.StandardOK().ok);

    // A preset replaces both typed ages, here with 15 to 18.
    f.chooseAge(23);
    EXPECT_EQ(f.values().loAge, 15);
    EXPECT_EQ(f.values().hiAge, 18);
    f.chooseKind(1);
    f.clear();
    EXPECT_EQ(f.ageOption(), -1);
    EXPECT_EQ(f.sexOption(), -1);
    EXPECT_EQ(f.strokeOption(), -1);
    EXPECT_EQ(f.kindOption(), 1); // the kind stays
}

// Option 0 is male and 1 female. Forcing one selects it and disables the other, so choosing the
// disabled option changes nothing. Clearing the form drops the selection but keeps the lock,
// because the filter still applies.
TEST(StandardRowForm, ASexFilterForcesTheSex) {
    StandardRowForm f;
    f.forceSex(SexFilter::Female);
    EXPECT_EQ(f.sexOption(), 1);
    EXPECT_EQ(f.disabledSexOption(), 0);
    f.chooseSex(0);
    EXPECT_EQ(f.values().sex, QStringLiteral("F"));
    EXPECT_EQ(StandardRowForm::sexFilterMessage(SexFilter::Female),
              QStringLiteral("Since you have filtered your standards to view Females only, you can only add "
                             "standards for Females."));
    EXPECT_EQ(StandardRowForm::sexFilterMessage(SexFilter::Both), QString());
    f.clear();
    EXPECT_EQ(f.sexOption(), -1);
    EXPECT_EQ(f.disabledSexOption(), 0);
}

// A row may hold values that no option stands for exactly. Sex "X" selects no option, and ages 1
// to 99 show as option 4, whose own range starts at 0, yet the row passes StandardOK and gives
// back X and 1. Without this, opening and saving a row would alter it.
TEST(StandardRowForm, LoadingKeepsValuesTheUserDoesNotChange) {
    struct Case {
        StandardRow row;
        int ageOption;
        int sexOption;
        int distanceOption;
    };
    const Case cases[] = {
        {standardstest::row("X", 1, 50, 1, 99), 4, -1, 1},
        {standardstest::row("F", 2, 300, 19, 22), 11, 1, 10},
        {standardstest::row("M", 5, 200, 15, 18), 23, 0, 3},
    };
    for (const Case& c : cases) {
        StandardRowForm f;
        f.load(c.row);
        EXPECT_EQ(f.ageOption(), c.ageOption);
        EXPECT_EQ(f.sexOption(), c.sexOption);
        EXPECT_EQ(f.distanceOption(), c.distanceOption);
        EXPECT_TRUE(f.StandardOK().ok) << f.StandardOK().message.toStdString();
        const RowValues v = f.values();
        EXPECT_EQ(v.sex, c.row.sex);
        EXPECT_EQ(v.loAge, c.row.loAge);
        EXPECT_EQ(v.hiAge, c.row.hiAge);
        EXPECT_EQ(v.distance, c.row.distance);
        EXPECT_EQ(v.stroke, c.row.stroke);
    }
    StandardRowForm other;
    other.load(standardstest::row("F", 2, 300, 19, 22));
    EXPECT_EQ(other.ageBox(0), QStringLiteral("19"));
    EXPECT_EQ(other.ageBox(1), QStringLiteral("22"));
    // The distance box stays blank for 300, although values still returns it.
    EXPECT_EQ(other.distanceBox(), QString());
    // Choosing an option replaces the kept value.
    StandardRowForm open;
    open.load(standardstest::row("X", 1, 50, 1, 99));
    // Option 4 was already showing, but choosing it counts as a change: the kept low age of 1
    // becomes 0.
    open.chooseAge(4);
    open.chooseSex(0);
    EXPECT_EQ(open.values().loAge, 0);
    EXPECT_EQ(open.values().sex, QStringLiteral("M"));
}

} // namespace
