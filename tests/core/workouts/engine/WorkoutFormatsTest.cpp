/*
 * Checks the conversions between numbers and the text shown or typed for intervals, clock times
 * and large numbers. Each test runs a table of inputs against exact results, blanks included, and
 * names the failing input. The functions are called directly, with no fixture or database. Some
 * tests tie two functions together: a formatted clock time must read back as the same minute, and
 * an accepted interval must mean the same seconds before and after it is normalised.
 */
#include "core/workouts/engine/WorkoutFormats.h"

#include <gtest/gtest.h>

using namespace kvr::basDKUtil;

namespace {

struct IntToText {
    qint32 value;
    const char* text;
};

TEST(WorkoutFormats, FormatInterval) {
    // Values are held at 59:59, so 3600 and 100000 look alike. The limit applies to the size and
    // the sign goes in front: -90 is -1:30 and -4000 is -59:59.
    const IntToText cases[] = {{0, "0:00"},     {5, "0:05"},     {59, "0:59"},       {60, "1:00"},
                               {65, "1:05"},    {600, "10:00"},  {3599, "59:59"},    {3600, "59:59"},
                               {100000, "59:59"}, {-5, "-0:05"}, {-90, "-1:30"},     {-4000, "-59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatInterval(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(WorkoutFormats, FormatIntervalWords) {
    // The blanks are part of the result: a whole minute ends in one, and 61 has two before "1
    // second". From 3600 on there is no exact text.
    const IntToText cases[] = {{0, "0 seconds"},
                               {1, "1 seconds"},
                               {45, "45 seconds"},
                               {59, "59 seconds"},
                               {60, "1 minute "},
                               {61, "1 minute  1 second"},
                               {62, "1 minute 2 seconds"},
                               {120, "2 minutes "},
                               {150, "2 minutes 30 seconds"},
                               {3599, "59 minutes 59 seconds"},
                               {3600, "1 hour+"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatIntervalWords(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(WorkoutFormats, IntervalToSeconds) {
    const struct {
        const char* text;
        // At most two characters before the colon count as minutes, so 123:45 is 23 * 60 + 45 =
        // 1425. Without a colon, 130 gives just its last two digits, 30. Parts above 59 are not
        // refused: 75:90 is 75 * 60 + 90 = 4590.
        qint32 seconds;
    } cases[] = {{"01:30", 90}, {"1:30", 90},   {"130", 30},  {"abcde", 0}, {"00:40", 40},
                 {"1:00", 60},  {"", 0},        {"123:45", 1425}, {"75:90", 4590}, {" 2:05", 125},
                 {"7:5", 425},  {":30", 30}};
    for (const auto& c : cases)
        EXPECT_EQ(IntervalToSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(WorkoutFormats, FormatClockTime) {
    // Minutes wrap around the day: 1500 is 60 past midnight, and -60 is 23:00, shown as 11:00 PM.
    // Midnight is written 00:00 AM, but noon 12:00 PM, and each text ends in a blank.
    const IntToText cases[] = {{0, "00:00 AM "},   {45, "00:45 AM "},  {719, "11:59 AM "}, {720, "12:00 PM "},
                               {780, "01:00 PM "}, {960, "04:00 PM "}, {1439, "11:59 PM "}, {1440, "00:00 AM "},
                               {1500, "01:00 AM "}, {2880, "00:00 AM "}, {-60, "11:00 PM "}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatClockTime(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(WorkoutFormats, ClockTimeToMinutes) {
    const struct {
        const char* text;
        // Without a marker the hour is taken as it stands. A small pm is not recognised either, so
        // 04:00 pm gives 240 and not 960.
        qint32 minutes;
    } cases[] = {{"12:00 PM", 720},  {"12:00 AM", 0},   {"12:30 AM", 30},  {"00:00 AM", 0},
                 {"11:59 PM", 1439}, {"12:59 PM", 779}, {"04:00 PM", 960}, {"04:00 pm", 240},
                 {"07:30", 450},     {"12:00", 720},    {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockTimeToMinutes(QString::fromLatin1(c.text)), c.minutes) << c.text;
    // Each minute of the day must survive the round trip, which also shows that the trailing blank
    // does no harm in reading.
    for (qint32 m = 0; m < 1440; ++m)
        ASSERT_EQ(ClockTimeToMinutes(FormatClockTime(m)), m) << m;
}

TEST(WorkoutFormats, ValidStartTime) {
    const struct {
        const char* text;
        // The marker may be left out, but if given it must be in capitals. This keeps out 04:00
        // pm, which ClockTimeToMinutes would read as four in the morning.
        bool valid;
    } cases[] = {{"13:00 PM", false}, {"12:60 AM", false}, {"04:00 XM", false}, {"04:00 pm", false},
                 {"04:00", true},     {"04:00 PM", true},  {"12:59 AM", true},
                 // A blank box is no time: as the masked boxes give it, with and without the marker.
                 {"", false},         {": M", false},      {"  :   AM", false}, {"04:   PM", false},
                 {"  :30 PM", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ValidStartTime(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(WorkoutFormats, ValidIntervalTimeReadsAroundTheColon) {
    const struct {
        const char* text;
        bool valid;
        // An "x" means the output must stay as the caller had it, because a refused text does not
        // touch it. Blank minutes count as 0, yet a lone colon is refused.
        const char* normalised;
    } cases[] = {{"59:59", true, "59:59"}, {"60:00", false, "x"}, {"00:60", false, "x"}, {"7:35", true, "07:35"},
                 {" 7:5 ", true, "07:05"}, {"5:30", true, "05:30"}, {"0130", false, "x"}, {"1:2:3", false, "x"},
                 {"a1:30", false, "x"},    {":", false, "x"},    {"  :30", true, "00:30"}, {"123:45", false, "x"}};
    for (const auto& c : cases) {
        QString normalised = QStringLiteral("x");
        EXPECT_EQ(ValidIntervalTime(QString::fromLatin1(c.text), normalised), c.valid) << c.text;
        EXPECT_EQ(normalised, QString::fromLatin1(c.normalised)) << c.text;
        // What is accepted is stored as the seconds of what it was normalised to.
        if (c.valid) {
            // For example, 7:5 is 7 * 60 + 5 = 425 seconds, and so is its normalised form 07:05.
            EXPECT_EQ(IntervalToSeconds(QString::fromLatin1(c.text)), IntervalToSeconds(normalised)) << c.text;
        }
    }
}

TEST(WorkoutFormats, FormatThousands) {
    // Separators are used up to nine digits; 1234567890 comes back plain. The smallest 32-bit
    // value is written as a subtraction because 2147483648 alone does not fit in an int.
    const IntToText cases[] = {{0, "0"},
                               {999, "999"},
                               {1000, "1,000"},
                               {123456, "123,456"},
                               {1000000, "1,000,000"},
                               {999999999, "999,999,999"},
                               {1234567890, "1234567890"},
                               {-1234, "-1,234"},
                               {-123, "-123"},
                               {-123456, "-123,456"},
                               {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(WorkoutFormats, SliceValue) {
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {{" 12", 12}, {"-3", -3}, {".5", 0}, {".6", 1}, {"2.5", 2}, {"3.5", 4}, {"x1", 0}, {"1:", 1}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SliceValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

} // namespace
