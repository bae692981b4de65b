/*
 * Tables of inputs and expected results fix how basUtil turns codes into text and back: distances,
 * strokes, age groups, dates, names and clock times. Several functions also write through
 * reference arguments, so the loops hand them local copies and compare those afterwards.
 * ValidClockTime reports some refusals in a message box, which its test reads from the prompt
 * script. The tests of DateToText and GetDateOrder change the default locale, which the whole
 * process shares, and must put it back before they end.
 */
#include "core/app/basUtil.h"
#include "platform/prompt/Prompt.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QLocale>
#include <iterator>

using namespace kvr;
using namespace kvr::basUtil;
using kvrtest::script;

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

class CodeTextTest : public kvrtest::TempHomeTest {};

// The ten known distances take indexes 0 to 9, and others, such as 300 or 0, give 10. DistanceText
// has no such list and writes whatever number it gets.
TEST_F(CodeTextTest, DistanceIndexAndText) {
    const struct {
        int distance;
        int index;
    } cases[] = {{25, 0},  {50, 1},   {100, 2},  {200, 3},  {400, 4}, {500, 5},
                 {800, 6}, {1000, 7}, {1500, 8}, {1650, 9}, {300, 10}, {0, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(DistanceIndex(c.distance), c.index) << c.distance;
        EXPECT_EQ(DistanceText(c.distance), QString::number(c.distance));
    }
}

// Only a capital "R" makes a relay, so stroke 5 with "r" is still "IM". An unknown stroke gives no
// name but keeps the relay ending: 9 with "R" is " Relay", with its leading blank.
TEST_F(CodeTextTest, StrokeText) {
    const struct {
        int stroke;
        const char* kind;
        const char* text;
    } cases[] = {
        {5, "I", "IM"},   {5, "R", "Medley Relay"}, {9, "R", " Relay"}, {1, "R", "Free Relay"},
        {1, "I", "Free"}, {2, "", "Back"},          {3, "I", "Breast"}, {4, "I", "Fly"},
        {9, "I", ""},     {5, "r", "IM"},
    };
    for (const auto& c : cases) EXPECT_EQ(StrokeText(c.stroke, q(c.kind)), q(c.text)) << c.stroke << c.kind;
}

TEST_F(CodeTextTest, SexText) {
    const struct {
        const char* sex;
        const char* text;
    } cases[] = {{"F", "Female"}, {"M", "Male"}, {"X", "Mixed"}, {"f", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(SexText(q(c.sex)), q(c.text)) << c.sex;
}

// The code is the low age times 100 plus the high age, so 1112 is 11-12 and 810 is 08-10. A code
// without a low age reads as "Un-", a high age of 99 as "-Ov", and 99 alone is "Open".
TEST_F(CodeTextTest, AgeGroupText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{99, "Open"},   {1099, "10-Ov"}, {8, "Un-08"},  {1112, "11-12"},
                 {810, "08-10"}, {10, "Un-10"},   {1599, "15-Ov"}, {1818, "18-18"}};
    for (const auto& c : cases) EXPECT_EQ(AgeGroupText(c.code), q(c.text)) << c.code;
}

// A pair must match an option exactly, or the answer is 11: 15 to 18 is option 23, but 15 to 17 is
// 11. The single years shown lie at the age plus 4, so 12 to 12 is option 16.
TEST_F(CodeTextTest, AgeGroupIndex) {
    const struct {
        int low, high, option;
    } cases[] = {{1, 99, 4},  {12, 12, 16}, {15, 18, 23}, {0, 7, 11},  {19, 19, 11}, {0, 6, 0},
                 {0, 8, 1},   {0, 10, 2},   {15, 99, 3},  {0, 99, 4},  {7, 8, 5},    {9, 10, 6},
                 {11, 12, 7}, {13, 14, 8},  {15, 16, 9},  {17, 18, 10}, {8, 8, 12},  {18, 18, 22},
                 {18, 99, 11}, {15, 17, 11}, {5, 6, 11}};
    for (const auto& c : cases) EXPECT_EQ(AgeGroupIndex(c.low, c.high), c.option) << c.low << "-" << c.high;
}

// Among these options only 11 leaves the ages open to the user, starting from 0 to 99. Options
// outside the list, such as 24 and -1, also give 0 to 99 but return false.
TEST_F(CodeTextTest, EnableAgeControlsSetsTheOptionsAges) {
    const struct {
        int option;
        bool enabled;
        int low, high;
    } cases[] = {{0, false, 0, 6},    {2, false, 0, 10},   {3, false, 15, 99}, {4, false, 0, 99},
                 {10, false, 17, 18}, {11, true, 0, 99},   {12, false, 8, 8},  {22, false, 18, 18},
                 {23, false, 15, 18}, {24, false, 0, 99},  {-1, false, 0, 99}};
    for (const auto& c : cases) {
        // No option yields -5, so an argument that was not written shows up as a failure.
        int low = -5, high = -5;
        EXPECT_EQ(EnableAgeControls(c.option, low, high), c.enabled) << c.option;
        EXPECT_EQ(low, c.low) << c.option;
        EXPECT_EQ(high, c.high) << c.option;
    }
}

TEST_F(CodeTextTest, EveryAgeOptionMapsBackToItself) {
    for (int option = 0; option <= 23; ++option) {
        // Option 11 sets the ages 0 to 99, which AgeGroupIndex reads as option 4, so it cannot map
        // back to itself.
        if (option == 11) continue;
        int low = 0, high = 0;
        EnableAgeControls(option, low, high);
        EXPECT_EQ(AgeGroupIndex(low, high), option) << option;
    }
}

// Each number carries a blank in the place of its sign, hence " 11- 13". A low age of 0 becomes
// "Under" and a high age of 99 becomes " Over", which takes the place of the dash.
TEST_F(CodeTextTest, AgeRangeTextKeepsTheSignBlank) {
    const struct {
        int low, high;
        const char* text;
    } cases[] = {{11, 13, " 11- 13"}, {0, 10, "Under- 10"}, {15, 99, " 15 Over"}, {0, 99, "Under Over"}};
    for (const auto& c : cases) EXPECT_EQ(AgeRangeText(c.low, c.high), q(c.text)) << c.low << "-" << c.high;
}

// Box 0 holds the low age and box 1 the high age. The box text replaces that bound, and the other
// bound keeps the caller's value, with an empty one counting as 0. Text without a number reads as
// 0: "abc" in box 0 turns 7 to 99 into 0 to 99, "Open". A high age of 0 gives no label and sets
// both bounds to 0.
TEST_F(CodeTextTest, ShowAgeRangeLabelReadsTheBoxAndNamesTheRange) {
    const struct {
        int box;
        const char* boxText;
        QVariant lowIn, highIn;
        const char* label;
        double low, high;
    } cases[] = {
        {0, "0", 5, 99, "Open", 0, 99},
        {1, "10", 0, 99, "10 and Under", 0, 10},
        {0, "15", 0, 99, "15 and Over", 15, 99},
        {1, "0", 0, 50, "", 0, 0},
        {0, "11", 0, 12, "11 - 12", 11, 12},
        {1, "", 0, 99, "", 0, 0},
        {0, "abc", 7, 99, "Open", 0, 99},
        {0, "12.5", 0, 99, "12.5 and Over", 12.5, 99},
        {1, "10", QVariant(), QVariant(), "10 and Under", 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxText);
        QVariant low = c.lowIn, high = c.highIn;
        EXPECT_EQ(ShowAgeRangeLabel(c.box, q(c.boxText), low, high), q(c.label));
        EXPECT_EQ(low.toDouble(), c.low);
        EXPECT_EQ(high.toDouble(), c.high);
    }
}

// The return value is the packed age range, and the group number comes back through the argument.
// With "M", ages from 25 fall into five-year bands: 64 gives 6064, group 64 / 5 - 2 = 10. Ages of
// 95 and over share 9599, 19 to 24 are 1924, and 18 falls in group 1. Other kinds, "m" included,
// use the youth groups, where 15 and over is 9999.
TEST_F(CodeTextTest, MastersAgeGroup) {
    const struct {
        int age;
        const char* kind;
        int code, group;
    } cases[] = {
        {80, "M", 8084, 14}, {24, "M", 1924, 2},  {0, "", 9999, 5},   {8, "", 8, 1},       {95, "M", 9599, 17},
        {100, "M", 9599, 17}, {94, "M", 9094, 16}, {25, "M", 2529, 3}, {29, "M", 2529, 3}, {30, "M", 3034, 4},
        {45, "M", 4549, 7},  {64, "M", 6064, 10}, {89, "M", 8589, 15}, {18, "M", 18, 1},   {19, "M", 1924, 2},
        {9, "", 910, 2},     {12, "", 1112, 3},   {14, "", 1314, 4},   {15, "", 9999, 5},  {30, "Y", 9999, 5},
        {-1, "", 8, 1},      {30, "m", 9999, 5},
    };
    for (const auto& c : cases) {
        // Starts at a value that is no group, so a missing write is noticed.
        int group = -1;
        EXPECT_EQ(MastersAgeGroup(c.age, q(c.kind), group), c.code) << c.age << c.kind;
        EXPECT_EQ(group, c.group) << c.age << c.kind;
    }
}

TEST_F(CodeTextTest, DateToTextIsMonthDayYear) {
    // A default-constructed QLocale copies the current default, which is put back below. The
    // German default would write the day first with points, so the test shows that DateToText does
    // not follow it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DateToText(QDate(2001, 3, 7)), QStringLiteral("03/07/2001"));
    EXPECT_EQ(DateToText(QDate(1999, 12, 31)), QStringLiteral("12/31/1999"));
    QLocale::setDefault(saved);
}

// The year counts only once the birthday is reached: born on 15 March 1990, the age is 9 on 14
// March 2000 and 10 a day later. Times of day play no part, and someone born on 29 February turns
// a year older on 1 March of a common year. Missing or unreadable dates give 0, as does a birth
// date of 1 January 1900.
TEST_F(CodeTextTest, AgeOnDateCountsWholeYears) {
    const QDate birth(1990, 3, 15);
    const struct {
        QVariant birth, on;
        int age;
    } cases[] = {
        {birth, QDate(2000, 3, 14), 9},
        {birth, QDate(2000, 3, 15), 10},
        {birth, QDate(2000, 4, 1), 10},
        {birth, QDate(2000, 2, 28), 9},
        {QDate(1900, 1, 1), QDate(2000, 1, 1), 0},
        {QVariant(), QDate(2000, 1, 1), 0},
        {birth, QVariant(), 0},
        {QStringLiteral("abc"), QDate(2000, 1, 1), 0},
        {QDate(), QDate(2000, 1, 1), 0},
        {QStringLiteral("1990-03-15"), QDate(2000, 3, 16), 10},
        {QDateTime(birth, QTime(23, 0)), QDateTime(QDate(2000, 3, 15), QTime(1, 0)), 10},
        {QDate(2000, 2, 29), QDate(2001, 2, 28), 0},
        {QDate(2000, 2, 29), QDate(2001, 3, 1), 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(AgeOnDate(cases[i].birth, cases[i].on), cases[i].age) << i;
}

// The text is trimmed before it is filled on the left, so "  42 " becomes "00042". Longer text is
// not cut, only the first fill character is used, and an empty fill adds nothing.
TEST_F(CodeTextTest, PadText) {
    const struct {
        const char* text;
        int width;
        const char* fill;
        const char* padded;
    } cases[] = {{"  42 ", 5, "0", "00042"}, {"123456", 5, "0", "123456"}, {"7", 3, "xyz", "xx7"},
                 {"ab", 2, "0", "ab"},       {"", 3, "*", "***"},         {"5", 3, "", "5"}};
    for (const auto& c : cases) EXPECT_EQ(PadText(q(c.text), c.width, q(c.fill)), q(c.padded)) << c.text;
}

// The word is looked up in the source and written at the same position in the target, which works
// because both hold the same text in different case. In "xxYMCA" it starts at offset 2, so "abcd"
// keeps "ab" and has room for "YM" only.
TEST_F(CodeTextTest, OverlayWordCopiesTheWordIntoTheTarget) {
    const struct {
        const char* target;
        QVariant source;
        const char* word;
        const char* result;
    } cases[] = {
        {"John Smith Iii", QStringLiteral("JOHN SMITH III"), "III", "John Smith III"},
        {"John Smith", QStringLiteral("JOHN SMITH"), "III", "John Smith"},
        {"John Iii", QStringLiteral("john iii"), "III", "John Iii"}, // case-sensitive
        {"abcd", QStringLiteral("xxYMCA"), "YMCA", "abYM"},          // the target does not grow
        {"abcd", QVariant(), "YMCA", "abcd"},
    };
    for (const auto& c : cases) {
        QString target = q(c.target);
        OverlayWord(target, c.source, q(c.word));
        EXPECT_EQ(target, q(c.result)) << c.target;
    }
}

// Capitals follow a blank, a hyphen or an apostrophe. The letter after "Mc" is raised at the start
// of the text but not later, hence "McDonald-Mcbride", and II, III, YMCA and YWCA stay in
// capitals. "MACDONALD" and "AL" come back as typed.
TEST_F(CodeTextTest, ProperCaseName) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"JOHN SMITH III", "John Smith III"}, {"MCDONALD", "McDonald"},     {"O'NEIL", "O'Neil"},
        {"ANNE-MARIE", "Anne-Marie"},         {"MACDONALD", "MACDONALD"},   {"Smith", "Smith"},
        {"YMCA SWIM", "YMCA Swim"},           {"YWCA TEAM", "YWCA Team"},   {"JOHN SMITH II", "John Smith II"},
        {"AL", "AL"},                         {"JOHN MC", "John Mc"},       {"MCDONALD-MCBRIDE", "McDonald-Mcbride"},
        {"sMITH", "Smith"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProperCaseName(q(c.typed)), q(c.name)) << c.typed;
}

// RemoveBadCharacters takes out the star, point and slashes but keeps blanks, apostrophes and
// case. ValidTableName is stricter: blanks, brackets and apostrophes go too, and the rest becomes
// upper case.
TEST_F(CodeTextTest, NamesCleanedForFilesAndTables) {
    EXPECT_EQ(RemoveBadCharacters(QStringLiteral("a*b.c\\d/e")), QStringLiteral("abcde"));
    EXPECT_EQ(RemoveBadCharacters(QStringLiteral("Smith's Team")), QStringLiteral("Smith's Team"));
    EXPECT_EQ(ValidTableName(QStringLiteral("Age Group [2001].B")), QStringLiteral("AGEGROUP2001B"));
    EXPECT_EQ(ValidTableName(QStringLiteral("it's!")), QStringLiteral("ITS"));
    EXPECT_TRUE(script().calls().isEmpty());
}

// An empty result means the text was refused. Without a colon the last two of three or four digits
// are the minutes: 930 is 9:30 and 1330 is 13:30. A leading zero is dropped, and AM or PM stays as
// typed, with or without its blank.
TEST_F(CodeTextTest, ValidClockTimeAcceptsQuarterHours) {
    const struct {
        const char* typed;
        const char* time;
        const char* message;
    } cases[] = {
        {"9", "9:00", ""},
        {"930", "9:30", ""},
        {"940", "", "Time must be in 15 minute intervals."},
        {"50", "", ""},
        {"1:15 PM", "1:15 PM", ""},
        {"20PM", "", "Invalid time 20"},
        {"13", "13:00", ""},
        {"1330", "13:30", ""},
        {"9:45", "9:45", ""},
        {"09:45", "9:45", ""},
        {"9:50", "", "Time must be in 15 minute intervals."},
        {"9:4", "", ""},
        {"2401", "", ""},
        {"2400", "", "Invalid Time format"},
        {"1360", "", "Invalid Time format"},
        {"100", "", "Invalid Time format"},
        {"1PM", "1:00PM", ""},
        {"130PM", "1:30PM", ""},
        {"1000AM", "10:00AM", ""},
        {"13PM", "", "Time must be in 15 minute intervals."},
        {"1400PM", "", "Invalid time 1400"},
        {"1:20PM", "", "Time must be in 15 minute intervals."},
        {"1:15PM", "1:15PM", ""},
        {"01:30 pm", "1:30 pm", ""},
        {"14:00PM", "", ""},
        {"1:0PM", "", "Invalid Time format"},
        {"", "", ""},
        {"   ", "", ""},
        {"week", "", ""}, // no number at all is no time, not midnight
        {"x7", "", ""},
        {" 7", "7:00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, the boxes of earlier rows would still be in the list compared below.
        script().clear();
        EXPECT_EQ(ValidClockTime(q(c.typed)), q(c.time));
        const QStringList messages = script().messages();
        // An empty message in the table means that no box may appear. That holds for refused text
        // too: "50" and "9:4" are turned down silently.
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages, QStringList{q(c.message)});
            EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
            EXPECT_EQ(script().last().style, mb::OKOnly);
        }
    }
}

// 0 is month first, 1 is day first and 2 is year first, as the short dates of these countries are
// written.
TEST_F(CodeTextTest, GetDateOrderFollowsTheShortDateFormat) {
    const struct {
        QLocale locale;
        quint8 order;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 0},
        {QLocale(QLocale::German, QLocale::Germany), 1},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 1},
        {QLocale(QLocale::Swedish, QLocale::Sweden), 2},
        {QLocale(QLocale::Japanese, QLocale::Japan), 2},
    };
    // The order is the user's: read from the locale the program runs in.
    const QLocale before;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(GetDateOrder(), c.order) << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

// Both buttons are 1100 wide and touch at half the width: 4800 / 2 = 2400 is where Cancel starts,
// and OK starts at 2400 - 1100 = 1300. The top margin centres them in the panel: (480 - 360) / 2 =
// 60.
TEST_F(CodeTextTest, LayoutOKCancelMeetsAtTheMiddle) {
    const OkCancelLayout layout = LayoutOKCancel(4800);
    EXPECT_EQ(layout.panelHeight, 480);
    EXPECT_EQ(layout.buttonHeight, 360);
    EXPECT_EQ(layout.buttonWidth, 1100);
    EXPECT_EQ(layout.buttonTop, 60);
    EXPECT_EQ(layout.okLeft, 1300);
    EXPECT_EQ(layout.cancelLeft, 2400);
}

} // namespace
