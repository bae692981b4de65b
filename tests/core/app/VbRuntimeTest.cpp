/*
 * Tables of literal inputs and exact outputs pin down the kvr::vb functions that round, convert
 * and trim, and that turn text into numbers and numbers into text. A failing conversion is
 * compared by its error number, which errorNumberOf gets by running the call and catching Error; 0
 * stands for a call that returned. The tests share no state, so their order does not matter.
 */
#include "core/app/VbRuntime.h"
#include "platform/base/Error.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Catches nothing but Error: an exception of another type goes on to the test framework and fails
// the test.
int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// A half goes to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
// -2.
TEST(VbRuntime, RoundingGoesHalfToEven) {
    const struct {
        double value;
        double rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {7.6, 8}, {2.4999, 2}, {-0.4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::roundHalfEven(c.value), c.rounded);
    }
}

TEST(VbRuntime, LongAndIntegerConversionsRoundAndCheckTheirRange) {
    EXPECT_EQ(vb::CLng(12.5), 12);
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483648); // the even neighbour is still in range
    // Rounding comes before the range check: the half goes up to the even 2147483648, one past the
    // largest Long, while 2147483647.4 above rounds down and fits.
    EXPECT_EQ(errorNumberOf([] { vb::CLng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(vb::CInt(32766.5), 32766);
    EXPECT_EQ(errorNumberOf([] { vb::CInt(32767.5); }), err::Overflow);
    EXPECT_EQ(errorNumberOf([] { vb::CInt(-32769); }), err::Overflow);
    EXPECT_EQ(vb::toLong(-2147483648LL), -2147483648);
    EXPECT_EQ(errorNumberOf([] { vb::toLong(2147483648LL); }), err::Overflow);
}

// Blanks, tabs and line feeds are skipped even between digits, so "  12 34 " is 1234. Reading
// stops at the first character that cannot go on with the number: "1,000" gives 1. D works as an
// exponent letter like E.
TEST(VbRuntime, ValReadsTheNumberTheTextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1:30", 1},   {"  12 34 ", 1234}, {"-3.5e2", -350}, {"abc", 0},   {"", 0},       {".5", 0.5},
        {"1.2.3", 1.2}, {"1e", 1},         {"1D2", 100},     {"+7", 7},    {"--5", 0},    {"12abc", 12},
        {"\t4\n2", 42}, {"250.5", 250.5},  {"$5", 0},        {"1,000", 1}, {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::Val(QString::fromUtf8(c.text)), c.value);
    }
    // Too large an exponent raises an error, while the too small "1e-400" above quietly becomes 0.
    EXPECT_EQ(errorNumberOf([] { vb::Val(QStringLiteral("1e400")); }), err::Overflow);
}

TEST(VbRuntime, StrKeepsTheSignBlankAndCStrDoesNot) {
    const struct {
        double value;
        const char* str;
        const char* cstr;
    } cases[] = {
        {11, " 11", "11"},     {-3, "-3", "-3"},         {0, " 0", "0"},
        {0.5, " .5", "0.5"},   {-0.25, "-.25", "-0.25"}, {1.5, " 1.5", "1.5"},
        {1e20, " 1E+20", "1E+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::Str(c.value), QString::fromUtf8(c.str));
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.cstr));
    }
}

TEST(VbRuntime, TrimRemovesBlanksOnly) {
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

// Format rounds halves away from zero, unlike roundHalfEven: 2.5 with "0" gives 3. A # place
// writes no leading zero, so 0.5 with "####.00" is ".50", and a value that rounds to zero loses
// its minus sign.
TEST(VbRuntime, FormatWritesNumericMasks) {
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {0.5, "####.00", ".50"},       {250.5, "####.00", "250.50"},  {12345.678, "####.00", "12345.68"},
        {0, "####.00", ".00"},         {5, "00:", "05:"},             {123, "00:", "123:"},
        {7, "00.", "07."},             {3, "00", "03"},               {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},             {999, "#,##0", "999"},         {-50, "0", "-50"},
        {1.005, "0.00", "1.01"},       {0.125, "0.00", "0.13"},       {2.5, "0", "3"},
        {-0.001, "0.00", "0.00"},      {9.999, "0.00", "10.00"},      {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},        {5, "", "5"},                  {21474836.48, "####.00", "21474836.48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text));
    }
}

} // namespace
