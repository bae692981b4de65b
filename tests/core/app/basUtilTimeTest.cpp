/*
 * Follows a swim time from typed text to a stored number and back. NormalizeTime shapes the digits
 * as minutes, seconds and hundredths, TimeToScore turns them into one count of hundredths, and
 * ScoreToTime writes that count as text again. ParseEntryTime and ParseResultTime add marks,
 * status codes, a lowest time and message boxes. Many of these functions rewrite their arguments,
 * so the tests compare those as well as the return value. checkParses runs both parsers over
 * ParseCase rows and reads the box of each call through shownMessage.
 */
#include "core/app/basUtil.h"
#include "platform/base/Error.h"
#include "platform/prompt/Prompt.h"
#include "support/TestEnv.h"

using namespace kvr;
using namespace kvr::basUtil;
using kvrtest::script;

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

class TimeValuesTest : public kvrtest::TempHomeTest {
protected:
    // The one OK-only box with the program's title that a call showed, or the empty text.
    QString shownMessage() {
        const QStringList texts = script().messages();
        // Returns before the checks below, which need a recorded box. More than one box fails the
        // test even if the first has the right text.
        if (texts.isEmpty()) return QString();
        EXPECT_EQ(texts.size(), 1);
        EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
        EXPECT_EQ(script().last().style, mb::OKOnly);
        return texts.first();
    }
};

// A comma is dropped like a letter and not read as a decimal point: "1 min 2,5 s" leaves "125".
TEST_F(TimeValuesTest, StripItKeepsDigitsColonsAndPoints) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {{"1:02.34abc", "1:02.34"}, {"a1b2", "12"}, {" x ", ""}, {"", ""}, {"1 min 2,5 s", "125"}};
    for (const auto& c : cases) EXPECT_EQ(StripIt(q(c.text)), q(c.stripped)) << c.text;
}

// Positions count from 1. Those outside the text, here 0 and 4, leave it as it is.
TEST_F(TimeValuesTest, RemoveCharAtCutsOneCharacter) {
    const struct {
        const char* text;
        int position;
        const char* result;
    } cases[] = {{"abc", 1, "bc"}, {"abc", 2, "ac"}, {"abc", 3, "ab"}, {"abc", 0, "abc"}, {"abc", 4, "abc"}};
    for (const auto& c : cases) EXPECT_EQ(RemoveCharAt(q(c.text), c.position), q(c.result)) << c.position;
}

// The last two digits are hundredths, the two before them seconds, then minutes, and digits beyond
// six are cut from the left. A point fills up the hundredths first, so "1.5" becomes 150 and reads
// 00:01.50. A colon with digits after it but no point adds nothing: "1:30" is 130, which reads
// 00:01.30, while "1:" is filled up to a full minute. A text without a digit other than 0 gives an
// empty result.
TEST_F(TimeValuesTest, NormalizeTimeReadsDigitsFromTheRight) {
    const struct {
        const char* typed;
        const char* normal;
        const char* digits; // what the argument holds afterwards
    } cases[] = {
        {"5", "00:00.05", "5"},
        {"59", "00:00.59", "59"},
        {"123", "00:01.23", "123"},
        {"12345", "01:23.45", "12345"},
        {"1234567", "23:45.67", "234567"},
        {"58.", "00:58.00", "5800"},
        {"1.5", "00:01.50", "150"},
        {"1.555", "00:15.55", "1555"},
        {"1:02.3", "01:02.30", "10230"},
        {"1:", "01:00.00", "10000"},
        {"1:30", "00:01.30", "130"},
        {":30", "00:00.30", "30"},
        {"0:59.00", "00:59.00", "5900"},
        {"0", "", ""},
        {"", "", ""},
        {"1 min 02.3 s", "01:02.30", "10230"},
        {"1.5:30", "00:15.30", "1530"}, // both separators go, whatever their order
        {"1.5:", "15:00.00", "150000"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, because the call replaces the text with the digits it used.
        QString text = q(c.typed);
        EXPECT_EQ(NormalizeTime(text), q(c.normal)) << c.typed;
        EXPECT_EQ(text, q(c.digits)) << c.typed;
    }
}

TEST_F(TimeValuesTest, TypedTimesOfMoreThan255CharactersOverflow) {
    // The limit counts the characters that are kept: this text is longer than 255, but the word is
    // stripped first. The last six digits then make the time.
    QString longest = QString(255, QLatin1Char('1')) + QStringLiteral(" seconds");
    EXPECT_EQ(NormalizeTime(longest), QStringLiteral("11:11.11"));

    QString tooLong = QString(256, QLatin1Char('1'));
    try {
        TimeToScore(tooLong);
        // Reached only if the call returned without throwing.
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_TRUE(script().calls().isEmpty()); // raised to the caller, not handled on the way
}

// The score is minutes times 6000 plus seconds times 100 plus hundredths: 1:02.30 is 6000 + 200 +
// 30 = 6230. Seconds above 59 are not refused, so "175.00" reads as 01:75.00 and gives 6000 + 7500
// = 13500. The argument ends up as the normalized time, not as bare digits as after NormalizeTime.
TEST_F(TimeValuesTest, TimeToScoreAddsMinutesSecondsAndHundredths) {
    const struct {
        const char* typed;
        qint32 score;
        const char* normal;
    } cases[] = {
        {"1:02.30", 6230, "01:02.30"}, {"175.00", 13500, "01:75.00"}, {"", 0, ""},
        {"1:02.3", 6230, "01:02.30"},  {"999999", 603999, "99:99.99"}, {"8", 8, "00:00.08"},
    };
    for (const auto& c : cases) {
        QString text = q(c.typed);
        EXPECT_EQ(TimeToScore(text), c.score) << c.typed;
        EXPECT_EQ(text, q(c.normal)) << c.typed;
    }
}

// Minutes do not roll over into hours: 600000 is 100:00.00. Padding fills a time to eight
// characters on the left and leaves longer ones alone. A negative score holds points, shown
// without sign or padding: -25050 is 250.50 either way.
TEST_F(TimeValuesTest, ScoreToTimeShowsTimesAndPoints) {
    const struct {
        qint32 score;
        const char* plain;
        const char* padded;
    } cases[] = {
        {0, "00.00", "   00.00"},          {500, "05.00", "   05.00"},       {5999, "59.99", "   59.99"},
        {6000, "1:00.00", " 1:00.00"},     {59999, "9:59.99", " 9:59.99"},   {60000, "10:00.00", "10:00.00"},
        {123456, "20:34.56", "20:34.56"},  {600000, "100:00.00", "100:00.00"}, {-25050, "250.50", "250.50"},
        {-50, ".50", ".50"},               {6234, "1:02.34", " 1:02.34"},  {2147483647, "357913:56.47", "357913:56.47"},
        {6009, "1:00.09", " 1:00.09"},     {99, "00.99", "   00.99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreToTime(c.score, false), q(c.plain)) << c.score;
        EXPECT_EQ(ScoreToTime(c.score, true), q(c.padded)) << c.score;
    }
}

// Codes 1 to 5 have a text. 0 and values outside that range give an empty one.
TEST_F(TimeValuesTest, NTCodeTextNamesTheStatusCodes) {
    const char* texts[] = {"", "SCR", "NS", "DNF", "NT", "DQ", ""};
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(NTCodeText(code), q(texts[code])) << code;
    EXPECT_EQ(NTCodeText(-1), QString());
}

// One call of a time parser: what the caller passes in and what it gets back.
struct ParseCase {
    const char* typed;
    // Strokes 6 and 7 make ParseEntryTime read the text as points instead of a time.
    quint8 stroke;
    // A status other than 0 makes the parser accept the text without reading it.
    quint8 statusIn;
    // Rows that start from 1234 or 777 show whether the parser sets the score or leaves it alone.
    qint32 scoreIn;
    const char* exIn;
    const char* courseIn;
    bool accepted;
    qint32 score;
    const char* ex;
    const char* course;
    quint8 status;
    const char* text; // written back
    const char* message;
};

// Runs a time parser over a table of cases: its answer, every value it writes back, and its box.
class ParseTimeTest : public TimeValuesTest {
protected:
    using TimeParser = bool (*)(QString&, qint32&, QString&, QString&, quint8, quint8&);
    // Taking the array by reference lets the compiler deduce its length, and the function pointer
    // lets both parsers share one set of checks.
    template <std::size_t N> void checkParses(TimeParser parse, const ParseCase (&cases)[N]) {
        for (const ParseCase& c : cases) {
            SCOPED_TRACE(c.typed);
            // shownMessage expects one box at most, so boxes from earlier rows must be gone.
            script().clear();
            QString text = q(c.typed);
            qint32 score = c.scoreIn;
            QString ex = q(c.exIn), course = q(c.courseIn);
            quint8 status = c.statusIn;
            EXPECT_EQ(parse(text, score, ex, course, c.stroke, status), c.accepted);
            EXPECT_EQ(score, c.score);
            EXPECT_EQ(ex, q(c.ex));
            EXPECT_EQ(course, q(c.course));
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(text, q(c.text));
            EXPECT_EQ(shownMessage(), q(c.message));
        }
    }
};

// A leading X goes to ex and a closing Y, L or S to the course, both in upper case. What is left
// must reach 800, eight seconds: "7.99" is refused with score 0, and "8" is only 8 hundredths.
// Points are multiplied by 100, so 250.5 is stored as 25050. Text with no time in it is accepted
// with score 0, while NT sets status 4 and keeps the old score.
TEST_F(ParseTimeTest, ParseEntryTimeAcceptsTimesMarksAndNoTime) {
    const ParseCase cases[] = {
        {"x1:02.3y", 1, 0, 0, "", "", true, 6230, "X", "Y", 0, "01:02.30", ""},
        {"7.99", 1, 0, 0, "", "", false, 0, "", "", 0, "00:07.99", "Time entered is too low."},
        {"8", 1, 0, 0, "", "", false, 0, "", "", 0, "00:00.08", "Time entered is too low."},
        {"8.00", 1, 0, 0, "", "", true, 800, "", "", 0, "00:08.00", ""},
        {"1:02A3", 1, 0, 1234, "", "", false, 0, "", "", 0, "1:02A3", ""},
        {"nt", 1, 0, 1234, "", "", true, 1234, "", "", 4, "NT", ""},
        {"1:02.3", 1, 4, 1234, "", "", true, 1234, "", "", 4, "1:02.3", ""}, // status passed in
        {"250.5", 6, 0, 0, "", "", true, 25050, "", "", 0, "250.5", ""},
        {"1:30", 7, 0, 0, "", "", true, 100, "", "", 0, "1:30", ""},
        {"0.125", 6, 0, 0, "", "", true, 12, "", "", 0, "0.125", ""},  // halves to even
        {"0.375", 6, 0, 0, "", "", true, 38, "", "", 0, "0.375", ""},
        {"X", 1, 0, 1234, "", "", true, 0, "X", "", 0, "", ""},
        {"   ", 1, 0, 1234, "", "", true, 0, "", "", 0, "", ""},
        {" 1:05.5l ", 1, 0, 0, "", "", true, 6550, "", "L", 0, "01:05.50", ""},
        {"1:05.50", 1, 0, 0, "X", "S", true, 6550, "X", "S", 0, "01:05.50", ""}, // marks left as given
        {"XY", 1, 0, 0, "", "", false, 0, "X", "Y", 0, "", "Time entered is too low."},
        {"NS", 1, 0, 0, "", "", false, 0, "", "S", 0, "N", ""},
    };
    checkParses(ParseEntryTime, cases);
}

// Status words are found inside longer text, so "DNS" counts as NS, and they set the score to 0.
// Unlike entry times, a refused 7.99 keeps its score of 799, a course passed in is cleared when
// none is typed, and stroke 6 gets no reading as points. Refusals show a box, except when the text
// is empty or just an X.
TEST_F(ParseTimeTest, ParseResultTimeAcceptsTimesAndStatusWords) {
    const ParseCase cases[] = {
        {"dq", 1, 0, 777, "", "Y", true, 0, "", "", 5, "DQ", ""},
        {"DNS", 1, 0, 0, "", "", true, 0, "", "", 2, "DNS", ""},
        {"SCR NT", 1, 0, 0, "", "", true, 0, "", "", 4, "SCR NT", ""}, // the later word wins
        {"dnf", 1, 0, 0, "", "", true, 0, "", "", 3, "DNF", ""},
        {"59", 1, 0, 0, "", "", false, 0, "", "", 0, "59", "Invalid Time"},
        {"7.99", 1, 0, 0, "", "", false, 799, "", "", 0, "00:07.99", "Invalid Time"},
        {"5", 6, 0, 0, "", "", false, 5, "", "", 0, "00:00.05", "Invalid Time"},
        {"1:02.34L", 1, 0, 0, "", "Y", true, 6234, "", "L", 0, "01:02.34", ""},
        {"1:02.34", 1, 0, 0, "", "Y", true, 6234, "", "", 0, "01:02.34", ""}, // course cleared
        {"1:02.3Z", 1, 0, 0, "", "", false, 0, "", "", 0, "1:02.3Z", "Invalid Time"}, // a stray letter
        {"1:1X.00", 1, 0, 0, "", "", false, 0, "", "", 0, "1:1X.00", "Invalid Time"},
        {"2:1 0.00Y", 1, 0, 0, "", "", false, 0, "", "", 0, "2:1 0.00", "Invalid Time"},
        {" x1:05.00 ", 1, 0, 0, "", "", true, 6500, "X", "", 0, "01:05.00", ""},
        {"X", 1, 0, 777, "", "Y", false, 0, "X", "", 0, "", ""},
        {"", 1, 0, 777, "", "Y", false, 777, "", "Y", 0, "", ""}, // nothing changed
        {"1:02.34", 1, 3, 777, "", "Y", true, 0, "", "", 3, "1:02.34", ""}, // status passed in
        // A decimal comma is refused with the point it takes; other stray commas are not explained.
        {"1:05,43", 1, 0, 0, "", "", false, 0, "", "", 0, "1:05,43",
         "Invalid Time\rA time takes a point before its hundredths: 1:05.43"},
        {"x59,9y", 1, 0, 0, "", "", false, 0, "X", "", 0, "59,9",
         "Invalid Time\rA time takes a point before its hundredths: 59.9"},
        {"1,05,4Q", 1, 0, 0, "", "", false, 0, "", "", 0, "1,05,4Q", "Invalid Time"},
    };
    checkParses(ParseResultTime, cases);
}

// For a timed stroke a score other than 0 must be at least 800, or the text is "Error"; 799 fails
// and 800 passes. Such a score is shown even if a status is set, and the status code appears only
// when the score is 0. Strokes 6 and 7 show points with either sign, and 0 points without a status
// is ".00".
TEST_F(TimeValuesTest, ScoreOrCodeTextShowsOneResult) {
    const struct {
        qint32 score;
        int stroke;
        const char* ex;
        int status;
        const char* text;
    } cases[] = {
        {0, 1, "", 4, "NT"},          {500, 1, "", 0, "Error"},        {6234, 1, "X", 0, " 1:02.34X"},
        {25050, 6, "", 0, "250.50"},  {-25050, 7, "", 0, "250.50"},    {0, 1, "", 0, ""},
        {-100, 1, "", 0, "Error"},    {6234, 1, "", 5, " 1:02.34"},    {0, 6, "", 0, ".00"},
        {0, 6, "", 2, "NS"},          {800, 2, "", 0, "   08.00"},     {799, 2, "", 0, "Error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreOrCodeText(c.score, c.stroke, q(c.ex), c.status), q(c.text)) << c.score << " " << c.stroke;
}

// A plain number ends in the third column and leaves the fourth for a star, so "1" and "10*" line
// up as "  1 " and " 10*". Other text such as "DQ" uses the fourth column too. Places that are too
// long lose characters at the front: "12345*" shows as "345*". The argument itself is trimmed but
// not shortened.
TEST_F(TimeValuesTest, PlaceTextIsFourCharactersWide) {
    const struct {
        const char* place;
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"1", "  1 ", "1"},   {"12", " 12 ", "12"},   {"10*", " 10*", "10*"},      {"DQ", "  DQ", "DQ"},
        {"", "    ", ""},     {" 7 ", "  7 ", "7"},   {"1234", "234 ", "1234"},    {"12345*", "345*", "12345*"},
    };
    for (const auto& c : cases) {
        QString place = q(c.place);
        EXPECT_EQ(PlaceText(place), q(c.text)) << c.place;
        EXPECT_EQ(place, q(c.trimmed)) << c.place;
    }
}

} // namespace
