/*
 * Checks how single records of a meet file are turned into fields, and how a file's header is
 * identified and shown. The loader tests build one line, load it into an ImportState and read the
 * parsed record or the matching flags back from that state; table-driven cases use a new state
 * each, so nothing carries over. The file information tests pass a recording window as well and
 * compare the texts it was given. Where swimmer matching is tested, BeginImportFile has to run
 * first, since it puts the swimmer and family into the state.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/SdifRecords.h"

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

ImportState stateFor(const CurrentSwimmer& swimmer, bool family = false, const QList<FamilyMember>& members = {}) {
    ImportState s;
    BeginImportFile(s, swimmer, family, members, QStringLiteral("meet.sd3"));
    return s;
}

} // namespace

struct MatchCase {
    const char* name;
    const char* line;    // name field of the D0 line
    const char* sex;
    bool matched;
    const char* listed;  // entry of gOtherSwimmers, or nothing
};

// The last name has to match whole, so SMITHERS is neither matched nor listed. With the same last
// name, a differing sex or first name puts the swimmer on the list of others as "FIRST LAST", or
// the last name alone if there is no first name. Case and a middle initial do not matter.
TEST(SdifLoaders, SwimmerMatching) {
    const MatchCase cases[] = {
        {"same name and sex", "SMITH, JOHN", "M", true, ""},
        {"middle initial", "Smith, John Q", "M", true, ""},
        {"other sex", "SMITH, JOHN", "F", false, "JOHN SMITH"},
        {"first name only a part", "SMITH, JOHNNY", "M", false, "JOHNNY SMITH"},
        {"empty first name", "SMITH,", "M", false, "SMITH"},
        {"other last name", "SMITHERS, JOHN", "M", false, ""},
    };
    for (const MatchCase& c : cases) {
        ImportState s = stateFor(john(7));
        // Cleared so that the 7 expected below can only come from the match itself.
        s.gAthlete = 0;
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(LoadD0Rec(s, d0(c.line, c.sex)));
        EXPECT_EQ(s.gSwimmerMatched, c.matched) << c.name;
        if (c.matched) {
            EXPECT_EQ(s.gAthlete, 7) << c.name;
        }
        if (*c.listed) {
            EXPECT_EQ(s.gOtherSwimmers, QStringList{QString::fromLatin1(c.listed)}) << c.name; // listed once
            EXPECT_TRUE(s.gOtherSwimmersFound);
        } else {
            EXPECT_TRUE(s.gOtherSwimmers.isEmpty()) << c.name;
        }
    }
}

// The first or the preferred name may match, so BETH finds ELIZABETH, and MARY ANN finds MARY, but
// the sex must agree. The member with empty names guards against a blank name matching everyone:
// ANNE must find nobody.
TEST(SdifLoaders, FamilyMatching) {
    const QList<FamilyMember> family{{QStringLiteral("JOHN"), QString(), QStringLiteral("M"), 1},
                                     {QStringLiteral("MARY"), QString(), QStringLiteral("F"), 2},
                                     {QStringLiteral("ELIZABETH"), QStringLiteral("BETH"), QStringLiteral("F"), 3},
                                     {QString(), QString(), QStringLiteral("F"), 4}};
    struct Case {
        const char* name;
        const char* sex;
        qint32 athlete; // 0: no match
    } cases[] = {{"SMITH, MARY ANN", "F", 2}, {"SMITH, BETH", "F", 3}, {"SMITH, JOHN", "M", 1},
                 {"SMITH, MARY", "M", 0},     {"SMITH, ANNE", "F", 0}};
    for (const auto& c : cases) {
        ImportState s = stateFor(john(1), true, family);
        ASSERT_TRUE(LoadD0Rec(s, d0(c.name, c.sex)));
        EXPECT_EQ(s.gSwimmerMatched, c.athlete != 0) << c.name;
        if (c.athlete) {
            EXPECT_EQ(s.gAthlete, c.athlete) << c.name;
        }
    }
}

// Relay codes 6 and 7 become strokes 1 and 5. Code H takes the stroke from column 150; for another
// code that column is ignored, so 2 stays 2 although the column holds 4.
TEST(SdifLoaders, StrokeCodes) {
    struct Case {
        const char* stroke;
        const char* column150;
        const char* expected;
    } cases[] = {{"6", " ", "1"}, {"7", " ", "5"}, {"H", "3", "3"}, {"2", "4", "2"}};
    for (const auto& c : cases) {
        ImportState s;
        ASSERT_TRUE(LoadE0Rec(s, Line("E0").put(22, " 200").put(26, c.stroke).put(150, c.column150)));
        EXPECT_EQ(s.E0Rec.Stroke, QString::fromLatin1(c.expected)) << c.stroke;
    }
}

TEST(SdifLoaders, DivingScoresAndTimes) {
    ImportState s;
    // Code H with 6 in column 150 makes this a dive, so 245.50 becomes -24550. The same text on a
    // stroke 1 line below is a time and stays positive.
    ASSERT_TRUE(LoadD0Rec(s, d0("DOE, JANE", "F", 1, "H", 5, "", "245.50").put(150, "6")));
    EXPECT_EQ(s.D0Rec.Finals, -24550); // diving points are kept negative
    EXPECT_EQ(s.D0Rec.Stroke, QStringLiteral("6"));
    ASSERT_TRUE(LoadD0Rec(s, d0("DOE, JANE", "F", 100, "1", 5, "", "245.50")));
    EXPECT_EQ(s.D0Rec.Finals, 24550);
    ASSERT_TRUE(LoadD0Rec(s, d0("DOE, JANE", "F", 100, "1", 5, "59.87", "1:02.34")));
    EXPECT_EQ(s.D0Rec.Prelim, 5987);
    EXPECT_EQ(s.D0Rec.Finals, 6234);
    // The state still holds 6234 from the line before, so the 0 shows that a text without a time
    // replaces the old value. The text itself is kept for later use.
    ASSERT_TRUE(LoadD0Rec(s, d0("DOE, JANE", "F", 100, "1", 5, "", "DQ")));
    EXPECT_EQ(s.D0Rec.Finals, 0);
    EXPECT_EQ(s.D0Rec.FinalsText.trimmed(), QStringLiteral("DQ"));
}

// Points are kept in tenths, with a half rounded to the even digit: 16 and 25 make 162.5, stored
// as 162, while 16 and 35 make 163.5, stored as 164. Blank columns count as zero.
TEST(SdifLoaders, Points) {
    struct Case {
        const char* points;
        const char* tenths;
        int expected;
    } cases[] = {{"  16", "25", 162}, {"  16", "35", 164}, {"  16", "  ", 160}, {"    ", "  ", 0}};
    for (const auto& c : cases) {
        ImportState s;
        ASSERT_TRUE(LoadD0Rec(s, d0("DOE, JANE").put(139, c.points).put(151, c.tenths)));
        EXPECT_EQ(s.D0Rec.Points, c.expected) << c.points << c.tenths;
    }
}

// The result is low age times 100 plus high age, with UN as 0 and OV as 99: 11OV gives 1199 and
// UN08 gives 8. A lower age of blanks or 00 makes the whole code 0.
TEST(SdifLoaders, AgeCodesAndDates) {
    struct Case {
        const char* code;
        int expected;
    } cases[] = {{"UNOV", 99}, {"1112", 1112}, {"11OV", 1199}, {"  10", 0}, {"0010", 0}, {"UN08", 8}};
    for (const auto& c : cases) EXPECT_EQ(AgeCodeToLoHi(QString::fromLatin1(c.code)), c.expected) << c.code;
    // A blank date and an impossible one give different values, so callers can tell them apart.
    // 2024 is a leap year, which makes 29 February valid and 30 February not.
    EXPECT_EQ(SDIFDate(u"        "), kBlankFileDate);
    EXPECT_EQ(SDIFDate(u"00000000"), kNoDate);
    EXPECT_EQ(SDIFDate(u"02302024"), kNoDate);
    EXPECT_EQ(SDIFDate(u"02292024"), QDate(2024, 2, 29));
}

TEST(SdifLoaders, RelayLegNamesAndSplits) {
    ImportState s;
    ASSERT_TRUE(LoadF0Rec(s, Line("F0").put(23, "ABCDEFGHIJ, KLMNOPQRSTUVW").put(76, "M")));
    EXPECT_EQ(s.F0Rec.Name, QStringLiteral("ABCDEFGHIJ, KLMNOPQRSTUVW   ")); // the 28 columns of the leg name
    Line g("G0");
    g.put(56, "1").put(57, " 4").put(59, "  50").put(63, "C").put(144, "F");
    // Ten times of 8 columns fill 64 to 143, right up to the round in column 144. The values 30.00
    // to 39.00 differ, so a shifted column would show.
    for (int i = 0; i < 10; ++i) g.right(64 + 8 * i, 8, QStringLiteral("%1.00").arg(30 + i));
    ASSERT_TRUE(LoadG0Rec(s, g));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.G0Rec.Splits[i], (30 + i) * 100);
    EXPECT_EQ(s.G0Rec.Splits[10], 0);
}

// Three fields get oversized numbers at once, so this shows that the line is refused with a
// message, not which field caused it.
TEST(SdifLoaders, NumbersOutOfRangeAreAProblemNotACrash) {
    ImportState s;
    EXPECT_FALSE(LoadD0Rec(s, d0("DOE, JANE").put(68, "9999").put(133, "999").put(139, "9999")));
    EXPECT_EQ(s.gImportProblem, QStringLiteral("Invalid number."));
    EXPECT_FALSE(LoadJ2Rec(s, Line("J2").put(13, "  ABC   ")));
}

// Digits are translated and letters pass through in upper case, even an unknown X. A blank means
// Y, but 0 gives an empty course.
TEST(SdifLoaders, CourseCodesAsTheStandardNumbersThem) {
    struct Case {
        const char* code;
        const char* course;
    } cases[] = {{"1", "S"}, {"2", "Y"}, {"3", "L"}, {" ", "Y"}, {"L", "L"}, {"s", "S"}, {"X", "X"}, {"0", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CourseFromSDIFCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.course)) << c.code;
}

// The comma is required, and so is a first name after it. All parts come back in upper case.
TEST(SdifLoaders, SplitSwimmerName) {
    QString first, last, initial;
    EXPECT_TRUE(SplitSwimmerName(QStringLiteral("Smith, John Q"), first, last, initial));
    EXPECT_EQ(first, QStringLiteral("JOHN"));
    EXPECT_EQ(last, QStringLiteral("SMITH"));
    EXPECT_EQ(initial, QStringLiteral("Q"));
    EXPECT_FALSE(SplitSwimmerName(QStringLiteral("SMITH JOHN"), first, last, initial));
    EXPECT_FALSE(SplitSwimmerName(QStringLiteral("SMITH, "), first, last, initial));
}

// --- File identification ---

TEST(FileInfo, SdifHeaderDescriptions) {
    struct Case {
        const char* fileCode;
        const char* sub;
        const char* producer;
        const char* version;
        const char* description;
        int boxes;
    } cases[] = {
        {"02", "  ", "  ", "7.0", "Meet Results", 0},
        {"16", "  ", "  ", "7.0", "Top 16", 0},
        {"20", "42", "  ", "7.0", "Best Times", 0},
        {"20", "41", "  ", "7.0", "Meet Entries", 0},
        {"20", "43", "RV", "1.5", "WINRV Athlete Roster", 0},
        {"20", "43", "RV", "2.1Da", "No Valid for Import", 1},
        {"20", "43", "LG", "9", "Ledgerine Athlete Roster", 0},
        {"20", "44", "  ", "1", "Contents Unknown", 0},
        {"01", "  ", "  ", "1", "Contents Unknown", 0},
    };
    for (const auto& c : cases) {
        kvrtest::script().clear();
        ImportState s;
        RecordingWindow w;
        // The version columns are blanked first because a0 already wrote "7.0" there; putting "9"
        // over it would leave "9.0".
        LoadA0Rec(s, a0(c.fileCode).put(64, "          ").put(64, c.version).put(150, c.producer).put(152, c.sub));
        EXPECT_EQ(ShowSDIFFileInfo(s, w), QString::fromLatin1(c.description)) << c.description;
        EXPECT_EQ(w.info[1], QString::fromLatin1(c.description));
        EXPECT_TRUE(w.info[0].startsWith(QStringLiteral("Meet Manager 9   version: ")));
        EXPECT_EQ(kvrtest::script().messages().size(), c.boxes) << c.description;
        // Only the RV roster with version 2.1Da opens a message box; version 1.5 of the same
        // producer is described as a roster.
        if (c.boxes) {
            EXPECT_EQ(kvrtest::script().messages().value(0),
                      QStringLiteral("This file is an Athlete Roster file.\rUse the Import Athlete Roster Menu "
                                     "Option for this file."));
        }
    }
}

TEST(FileInfo, OV3HeaderTypes) {
    struct Case {
        const char* type;
        const char* description;
        bool roster;
    } cases[] = {{"02", "Meet Entries", false},
                 {"03", "Team Roster", true},
                 {"04", "HEATWISE to HEATWISE Results", false},
                 {"07", "HEATWISE to ROSTAVEL Results", false},
                 {"09", "ROSTAVEL to ROSTAVEL Results", false},
                 {"05", "Contents Unknown", false}};
    for (const auto& c : cases) {
        ImportState s;
        RecordingWindow w;
        const QString header = Line("A1", 130).put(3, c.type).put(30, "Orvane, Ltd").put(45, "KVR-E  2.1Da")
                                   .put(59, "03032004 14:07");
        EXPECT_EQ(ShowOV3FileInfo(s, w, header), QString::fromLatin1(c.description));
        EXPECT_EQ(s.gRosterFile, c.roster) << c.type;
        if (c.roster) {
            EXPECT_EQ(w.recs[2], QStringLiteral("Athletes"));
            EXPECT_EQ(w.recs[0], QString());
        }
    }
    RecordingWindow w;
    // A line other than B1 carries no meet, so the window says so; the B1 line after it replaces
    // that text with the meet name.
    ShowOV3MeetInfo(w, Line("C1", 130));
    EXPECT_EQ(w.info[2], QStringLiteral("(Not Applicable)"));
    ShowOV3MeetInfo(w, Line("B1", 130).put(3, "CITY CHAMPS").put(93, "03032004"));
    EXPECT_EQ(w.info[2], QStringLiteral("CITY CHAMPS"));
}

// One ImportState may serve several files, so flags, counts and names are dirtied first to prove
// that BeginImportFile clears them.
TEST(FileInfo, EachFileStartsClean) {
    ImportState s;
    s.gRosterFile = true;
    s.gRecordCounts[2] = 5;
    s.gOtherSwimmers << QStringLiteral("X");
    BeginImportFile(s, john(), false, {}, QStringLiteral("b.sd3"));
    EXPECT_FALSE(s.gRosterFile);
    EXPECT_EQ(s.gRecordCounts[2], 0);
    EXPECT_TRUE(s.gOtherSwimmers.isEmpty());
    EXPECT_EQ(s.swimmer.Last, QStringLiteral("SMITH"));
}
