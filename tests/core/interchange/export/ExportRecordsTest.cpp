#include "support/QtPrint.h"
#include "core/app/basUtil.h"
#include "core/interchange/export/ExportRecords.h"
#include "core/interchange/import/CheckValues.h"

#include <gtest/gtest.h>
#include <ostream>


using namespace kvr::basExp;

namespace {

// Columns from..to (1-based, inclusive) of a line.
QString cols(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

AthleteRow mary() {
    AthleteRow a;
    a.Athlete = 27;
    a.First = QStringLiteral("MARY");
    a.Last = QStringLiteral("SMITH");
    a.Pref = QStringLiteral("MOLLY");
    a.Initial = QStringLiteral("A");
    a.ID_NO = QStringLiteral("123456789ABCDEFGH");
    a.Citizen = QStringLiteral("USA");
    a.Sex = QStringLiteral("F");
    a.Birth = QDate(1990, 5, 14);
    a.Age = 13;
    return a;
}

ResultRow result() {
    ResultRow r;
    r.Result = 5;
    r.Athlete = 27;
    r.EventSex = QStringLiteral("F");
    r.Stroke = 1;
    r.Distance = 100;
    r.MTEV = 12;
    r.Lo_Hi = 1314;
    r.F_P = QStringLiteral("F");
    r.Score = 6523;
    r.Course = QStringLiteral("Y");
    r.Place = 3;
    r.meet.MName = QStringLiteral("CITY CHAMPIONSHIPS");
    r.meet.Start = QDate(2004, 6, 5);
    r.meet.AgeUp = QDate(2004, 6, 1);
    r.meet.Course = QStringLiteral("Y");
    return r;
}

const QDate kNoDate(1900, 1, 1);
const QDate kToday(2004, 3, 3);

void expectPX2(const QString& line) {
    ASSERT_EQ(line.size(), 160);
    EXPECT_EQ(line[156], QLatin1Char(' '));
    EXPECT_EQ(line[157], QLatin1Char('N'));
    EXPECT_TRUE(kvr::interchange::TestPX2Line(line));
}
void expectOV3(const QString& line) {
    ASSERT_EQ(line.size(), 130);
    EXPECT_TRUE(kvr::interchange::TestOV3Line(line));
}

} // namespace

TEST(ExportFieldHelpers, Table) {
    EXPECT_EQ(AgeGroupCode(QStringLiteral("99")), QStringLiteral("UNOV"));
    EXPECT_EQ(AgeGroupCode(QStringLiteral("1314")), QStringLiteral("1314"));
    EXPECT_EQ(AgeGroupCode(QStringLiteral("1099")), QStringLiteral("10OV"));
    EXPECT_EQ(AgeGroupCode(QStringLiteral("10")), QStringLiteral("UN10"));
    EXPECT_EQ(AgeGroupCode(QStringLiteral("812")), QStringLiteral("0812"));
    EXPECT_EQ(TimeOrStatusText(0, 6523), QStringLiteral(" 1:05.23"));
    EXPECT_EQ(TimeOrStatusText(0, 2999), QStringLiteral("   29.99"));
    EXPECT_EQ(TimeOrStatusText(0, 0), QStringLiteral("   00.00"));
    EXPECT_EQ(TimeOrStatusText(2, 100), QStringLiteral("NS      "));
    EXPECT_EQ(TimeOrStatusText(5, 100), QStringLiteral("DQ      "));
    EXPECT_EQ(TimeOrStatusText(6, 100), QString());
    EXPECT_EQ(LastFirstName(QStringLiteral("ABCDEFGHIJ"), QStringLiteral("KLMNOPQRSTUVWXYZABCD"), QStringLiteral("Q")),
              QStringLiteral("KLMNOPQRSTUVWXYZABCD, ABCD Q"));
    EXPECT_EQ(LastFirstName(QStringLiteral("ABCDEFGHIJ"), QStringLiteral("KLMNOPQRSTUVWXYZABCD"), QString()).size(), 32);
    EXPECT_EQ(OV3AgeCode(99), QStringLiteral("  0109"));
    EXPECT_EQ(OV3AgeCode(0), QStringLiteral("  0 00"));
    EXPECT_EQ(OV3AgeCode(1599), QStringLiteral(" 15109"));
    EXPECT_EQ(OV3AgeCode(1112), QStringLiteral(" 11 12"));
    EXPECT_EQ(OV3AgeCode(910), QStringLiteral(" 09 10"));
    EXPECT_EQ(OV3AgeCode(8), QStringLiteral("  0 08"));
    EXPECT_EQ(OV3StrokeCode(3, 100), QStringLiteral("C"));
    EXPECT_EQ(OV3StrokeCode(0, 9992), QStringLiteral("H"));
    EXPECT_EQ(OV3StrokeCode(0, 100), QString());
    EXPECT_EQ(OV3StatusCode(4), QString());
    EXPECT_EQ(OV3StatusCode(5), QStringLiteral("Q"));
    EXPECT_EQ(TimeOfDayText(QTime(12, 0)), QStringLiteral(" 12:00 PM"));
    EXPECT_EQ(TimeOfDayText(QTime(0, 0)), QStringLiteral(" 12:00 AM"));
    EXPECT_EQ(TimeOfDayText(QTime(9, 5)), QStringLiteral("  9:05 AM"));
    EXPECT_EQ(TimeOfDayText(QTime(14, 7)), QStringLiteral("  2:07 PM"));
    EXPECT_EQ(OV3TimeField(6543), QStringLiteral("   65.43"));
    EXPECT_EQ(OV3TimeField(0), QStringLiteral("    0.00"));
}

TEST(PX2Records, HeaderTeamTrailer) {
    const QString a0 = A0Record(QStringLiteral("20"), QStringLiteral("Meet Entries"), QStringLiteral("41"), kToday);
    expectPX2(a0);
    EXPECT_EQ(cols(a0, 1, 5), QStringLiteral("A01V3"));
    EXPECT_EQ(cols(a0, 12, 13), QStringLiteral("20"));
    EXPECT_EQ(cols(a0, 14, 25), QStringLiteral("Meet Entries"));
    EXPECT_EQ(cols(a0, 44, 63), QStringLiteral("Orvane, Ltd         "));
    EXPECT_EQ(cols(a0, 64, 73), QStringLiteral("      2.1D"));
    EXPECT_EQ(cols(a0, 74, 84), QStringLiteral("Orvane, Ltd"));
    EXPECT_EQ(cols(a0, 94, 105), QStringLiteral("555-013-2468"));
    EXPECT_EQ(cols(a0, 106, 113), QStringLiteral("03032004"));
    EXPECT_EQ(cols(a0, 150, 153), QStringLiteral("KV41"));

    MeetRow m;
    m.MName = QString(45, QLatin1Char('M'));
    m.Location = QString(45, QLatin1Char('L'));
    m.Course = QStringLiteral("YO");
    m.Start = QDate(2004, 6, 5);
    const QString b1 = B0Record(m);
    expectPX2(b1);
    EXPECT_EQ(cols(b1, 12, 56), QString(45, QLatin1Char('M')));
    EXPECT_EQ(cols(b1, 86, 106), QString(20, QLatin1Char('L')) + QLatin1Char(' '));
    EXPECT_EQ(cols(b1, 121, 137), QStringLiteral(" 06052004        "));
    EXPECT_EQ(cols(b1, 150, 150), QStringLiteral("Y"));

    const QString c4 = C1Record(QStringLiteral("ABCD"), QStringLiteral("AQUA BEARS"), QString());
    expectPX2(c4);
    EXPECT_EQ(cols(c4, 1, 17), QStringLiteral("C11          ABCD"));
    EXPECT_EQ(cols(c4, 48, 52), QStringLiteral("ABCD "));
    EXPECT_EQ(cols(c4, 150, 150), QStringLiteral(" "));
    const QString c5 = C1Record(QStringLiteral("ABCDE"), QStringLiteral("AQUA BEARS"), QStringLiteral("XYZ"));
    EXPECT_EQ(cols(c5, 4, 5), QStringLiteral("XY"));
    EXPECT_EQ(cols(c5, 12, 17), QStringLiteral("XYABCD"));
    EXPECT_EQ(cols(c5, 18, 27), QStringLiteral("AQUA BEARS"));
    EXPECT_EQ(cols(c5, 48, 52), QStringLiteral("ABCDE"));
    EXPECT_EQ(cols(c5, 150, 150), QStringLiteral("E"));

    Z0Counts counts;
    counts.B = 1234;
    counts.C = 1;
    counts.D = 17;
    counts.swimmers = 2;
    counts.G = 3;
    const QString z0 = Z0Record(counts, QStringLiteral("02"), kToday);
    expectPX2(z0);
    EXPECT_EQ(cols(z0, 1, 13), QStringLiteral("Z01        02"));
    EXPECT_EQ(cols(z0, 14, 43), QStringLiteral("Successful Build on 03-03-2004"));
    EXPECT_EQ(cols(z0, 44, 86), QStringLiteral("234234   1   1    17     2    0     0     3"));
    EXPECT_EQ(cols(z0, 87, 157), QString(71, QLatin1Char(' ')));
}

TEST(PX2Records, ResultSwimmerAndSplits) {
    const QString d0 = D0Record(mary(), result(), kNoDate);
    expectPX2(d0);
    EXPECT_EQ(cols(d0, 12, 39), QStringLiteral("SMITH, MARY A               "));
    EXPECT_EQ(cols(d0, 40, 51), QStringLiteral("123456789ABC"));
    EXPECT_EQ(cols(d0, 53, 67), QStringLiteral("USA0514199014FF"));
    EXPECT_EQ(cols(d0, 68, 88), QStringLiteral(" 1001 12 131406052004"));
    EXPECT_EQ(cols(d0, 89, 115), QString(27, QLatin1Char(' ')));
    EXPECT_EQ(cols(d0, 116, 124), QStringLiteral(" 1:05.23Y"));
    EXPECT_EQ(cols(d0, 133, 138), QStringLiteral("     3"));

    // Age: the stored result age first, then the age on the age-up date, then the swimmer's age;
    // a meet without an age-up date never gives a negative age.
    ResultRow r = result();
    r.age = 9;
    EXPECT_EQ(cols(D0Record(mary(), r, kNoDate), 64, 65), QStringLiteral("9 "));
    r.age = 0;
    EXPECT_EQ(cols(D0Record(mary(), r, kNoDate), 64, 65), QStringLiteral("14"));
    r.meet.AgeUp = QVariant(kNoDate);
    EXPECT_EQ(cols(D0Record(mary(), r, kNoDate), 64, 65), QStringLiteral("13"));

    // Prelims with event letter; diving in finals; a no-show.
    r = result();
    r.F_P = QStringLiteral("P");
    r.MTEV = 105;
    r.MTEVX = QStringLiteral("B");
    const QString p = D0Record(mary(), r, kNoDate);
    EXPECT_EQ(cols(p, 73, 76), QStringLiteral("105B"));
    EXPECT_EQ(cols(p, 98, 106), QStringLiteral(" 1:05.23Y"));
    EXPECT_EQ(cols(p, 116, 124), QString(9, QLatin1Char(' ')));
    EXPECT_EQ(cols(p, 133, 138), QStringLiteral("  3   "));
    r = result();
    r.Stroke = 7;
    r.Distance = 9992;
    r.Score = -24550;
    r.MTEV = 5;
    const QString dive = D0Record(mary(), r, kNoDate);
    EXPECT_EQ(cols(dive, 68, 76), QStringLiteral("    H  5 "));
    EXPECT_EQ(cols(dive, 116, 123), QStringLiteral("  245.50"));
    EXPECT_EQ(cols(dive, 150, 150), QStringLiteral("7"));
    r = result();
    r.NT = 2;
    r.Ex = QStringLiteral("X");
    const QString ns = D0Record(mary(), r, kNoDate);
    EXPECT_EQ(cols(ns, 116, 124), QStringLiteral("NS      Y"));
    EXPECT_EQ(cols(ns, 156, 156), QStringLiteral("X"));

    const QString d3 = D3Record(mary());
    expectPX2(d3);
    EXPECT_EQ(cols(d3, 1, 32), QStringLiteral("D3123456789ABCDEMOLLY           "));

    QList<QPair<int, qint32>> splits; // (index in 25s, cumulative time): every 100 of a long-course swim
    for (int i = 1; i <= 23; ++i) splits.append({4 * i, i * 3000});
    r = result();
    r.Course = QStringLiteral("L");
    const QStringList g0 = G0RecordsIndexed(mary(), r, splits);
    ASSERT_EQ(g0.size(), 3);
    for (int i = 0; i < 3; ++i) {
        expectPX2(g0[i]);
        EXPECT_EQ(cols(g0[i], 1, 3), QStringLiteral("G01"));
        EXPECT_EQ(cols(g0[i], 16, 43), QStringLiteral("SMITH, MARY A               "));
        EXPECT_EQ(cols(g0[i], 44, 55), QStringLiteral("123456789ABC"));
        EXPECT_EQ(cols(g0[i], 56, 63), QString::number(i + 1) + QStringLiteral("23 100 "));
        EXPECT_EQ(cols(g0[i], 144, 144), QStringLiteral("F"));
    }
    EXPECT_EQ(cols(g0[0], 64, 79), QStringLiteral("   30.00 1:00.00"));
    EXPECT_EQ(cols(g0[2], 64, 95), QStringLiteral("10:30.0011:00.0011:30.00        "));
    EXPECT_EQ(cols(g0[2], 96, 143), QString(48, QLatin1Char(' ')));
    r.Course = QStringLiteral("Y");
    EXPECT_EQ(cols(G0RecordsIndexed(mary(), r, {{2, 3000}})[0], 56, 62), QStringLiteral("11   50"));
    EXPECT_TRUE(G0RecordsIndexed(mary(), r, {}).isEmpty());
}

// The G0 lines give the distance the stored split indexes (in 25s) fall on, so that reading them back
// puts each split at the index it came from: the swim's own, else the course's usual one, else 50 or 25.
TEST(PX2Records, SplitDistanceFitsTheStoredIndexes) {
    struct Case {
        const char* course;
        int stored; // RESULT.Split
        QList<int> indexes;
        int distance;
    };
    const Case cases[] = {
        {"Y", 25, {1, 2, 3, 4}, 25},  {"Y", 25, {2, 4}, 25},     {"Y", 0, {2, 4}, 50},   {"Y", 0, {1, 2, 3}, 25},
        {"L", 0, {4, 8}, 100},        {"L", 0, {2, 4, 6}, 50},   {"L", 100, {2, 4}, 50}, {"S", 50, {1, 3}, 25},
        {"L", 50, {4, 8}, 50},        {"Y", 75, {3, 6}, 25},
    };
    for (const Case& c : cases) {
        ResultRow r = result();
        r.Course = QString::fromLatin1(c.course);
        r.Split = c.stored;
        QList<QPair<int, qint32>> splits;
        for (int index : c.indexes) splits.append({index, index * 1000});
        EXPECT_EQ(SplitDistance(r, splits), c.distance) << c.course << c.stored << " " << c.indexes.size();
        // Each split in the slot of its place: slot k holds the split of index k times the distance in 25s.
        const QString g0 = G0RecordsIndexed(mary(), r, splits).value(0);
        for (int index : c.indexes)
            EXPECT_EQ(cols(g0, 56 + 8 * (index * 25 / c.distance), 63 + 8 * (index * 25 / c.distance)).trimmed(),
                      kvr::basUtil::ScoreToTime(index * 1000, false))
                << c.course << c.stored << " index " << index;
    }
}

TEST(PX2Records, EntrySwimmer) {
    EntryRow e;
    e.Athlete = 27;
    e.EventSex = QStringLiteral("F");
    e.Stroke = 2;
    e.Distance = 200;
    e.MTEV = 7;
    e.Lo_Hi = 99;
    e.meet.AgeUp = QDate(2004, 6, 1);
    const QString d0 = D0RecordEntry(mary(), e, {}, QStringLiteral(" 1:05.23S"), kNoDate);
    expectPX2(d0);
    EXPECT_EQ(cols(d0, 53, 55), QStringLiteral("   "));
    EXPECT_EQ(cols(d0, 64, 88), QStringLiteral("14FF 2002  7 UNOV        "));
    EXPECT_EQ(cols(d0, 89, 97), QStringLiteral(" 1:05.23S"));
    e.I_R = QStringLiteral("O");
    EXPECT_TRUE(D0RecordEntry(mary(), e, {}, QString(), kNoDate).isEmpty());
}

TEST(OV3Records, HeaderMeetTeam) {
    const QString a1 = OV3A1Record(QStringLiteral("02"), kToday, QTime(14, 7), QStringLiteral("JOHN DOE"));
    expectOV3(a1);
    EXPECT_EQ(cols(a1, 1, 29), QStringLiteral("A102Meet Entries             "));
    EXPECT_EQ(cols(a1, 30, 44), QStringLiteral("Orvane, Ltd    "));
    EXPECT_EQ(cols(a1, 45, 58), QStringLiteral("KVR-E  2.1Da  "));
    EXPECT_EQ(cols(a1, 59, 83), QStringLiteral("03032004  2:07 PMJOHN DOE"));
    EXPECT_EQ(cols(a1, 84, 128), QString(45, QLatin1Char(' ')));
    EXPECT_EQ(cols(OV3A1Record(QStringLiteral("11"), kToday, QTime(1, 0), QString()), 5, 29), QString(25, QLatin1Char(' ')));

    MeetRow m;
    m.MName = QStringLiteral("CITY");
    m.Location = QStringLiteral("Main Pool\r\nSpringfield");
    m.Start = QDate(2004, 6, 5);
    m.Type = QStringLiteral("USS");
    m.Course = QStringLiteral("YO");
    const QString b1 = OV3B1Record(m);
    expectOV3(b1);
    EXPECT_EQ(cols(b1, 48, 68), QStringLiteral("Main Pool Springfield"));
    EXPECT_EQ(cols(b1, 93, 116), QStringLiteral("0605200406052004        "));
    const QString b2 = OV3B2Record(m);
    EXPECT_EQ(cols(b2, 97, 99), QStringLiteral("USY"));
    EXPECT_EQ(cols(b2, 107, 108), QStringLiteral("YO"));
    const QString c1 = OV3C1Record(QStringLiteral("AB"), QStringLiteral("AQUA"), QString());
    expectOV3(c1);
    EXPECT_EQ(cols(c1, 1, 11), QStringLiteral("C1AB   AQUA"));
    EXPECT_EQ(cols(c1, 54, 55), QStringLiteral("  "));
    EXPECT_EQ(cols(OV3C1Record(QStringLiteral("AB"), QStringLiteral("AQUA"), QStringLiteral("XYZ")), 54, 56),
              QStringLiteral("XY "));
    EXPECT_EQ(cols(OV3B2RecordBestTimes(QStringLiteral("L")), 99, 99), QStringLiteral("L"));
}

TEST(OV3Records, SwimmerAndEvents) {
    const AthleteRow a = mary();
    const QString d1 = OV3AthDetailRecords(27, &a, QDate(2004, 6, 1), kNoDate);
    expectOV3(d1);
    EXPECT_EQ(cols(d1, 1, 8), QStringLiteral("D1F   27"));
    EXPECT_EQ(cols(d1, 9, 13), QStringLiteral("SMITH"));
    EXPECT_EQ(cols(d1, 29, 33), QStringLiteral("MARY "));
    EXPECT_EQ(cols(d1, 49, 83), QStringLiteral("MOLLY               A123456789ABCDE"));
    EXPECT_EQ(cols(d1, 84, 99), QStringLiteral("     05141990 14"));
    // No age-up date: the stored age, never an age on 01/01/1900.
    EXPECT_EQ(cols(OV3AthDetailRecords(27, &a, QVariant(kNoDate), kNoDate), 97, 99), QStringLiteral(" 13"));
    EXPECT_EQ(cols(OV3AthDetailRecords(123456, &a, QVariant(), kNoDate), 4, 8), QStringLiteral("23456"));
    EXPECT_EQ(OV3AthDetailRecords(5, nullptr, QVariant(), kNoDate).mid(2, 126), QString(126, QLatin1Char(' ')));

    ResultRow r = result();
    r.I_R = QStringLiteral("L");
    r.MTEVX = QStringLiteral("A");
    const QString e1 = OV3E1RecordResults(a, r, false);
    expectOV3(e1);
    EXPECT_EQ(cols(e1, 1, 28), QStringLiteral("E1F   27SMITHFF   100A 13 14"));
    EXPECT_EQ(cols(e1, 39, 42), QStringLiteral(" 12A"));
    EXPECT_EQ(cols(e1, 86, 95), QStringLiteral("  0  0   L"));
    const QString best = OV3E1RecordResults(a, r, true);
    EXPECT_EQ(cols(best, 39, 42), QStringLiteral("    "));
    EXPECT_EQ(cols(best, 95, 95), QStringLiteral(" "));

    r = result();
    r.NT = 5;
    const QString e2 = OV3E2RecordResults(r);
    expectOV3(e2);
    EXPECT_EQ(cols(e2, 1, 16), QStringLiteral("E2F   65.23YQ   "));
    EXPECT_EQ(cols(e2, 30, 33), QStringLiteral("   3"));
    r.Distance = 9992;
    r.Stroke = 0;
    EXPECT_EQ(cols(OV3E1RecordResults(a, r, false), 16, 22), QStringLiteral("  9992H"));

    const QString e3 = OV3E3RecordResults(6000, 0, 5500);
    expectOV3(e3);
    EXPECT_EQ(cols(e3, 1, 29), QStringLiteral("E3   60.00L        S   55.00Y"));

    EntryRow e;
    e.EventSex = QStringLiteral("F");
    e.Stroke = 1;
    e.Distance = 100;
    e.MTEV = 3;
    e.Lo_Hi = 1314;
    e.Score = 7250;
    e.Course = QStringLiteral("S");
    e.meet.Course = QStringLiteral("Y");
    e.Ex = QStringLiteral("A");
    const QString own = OV3E1RecordEntries(a, e, {}, false);
    expectOV3(own);
    EXPECT_EQ(cols(own, 39, 60), QStringLiteral("  3        0Y   72.50S"));
    EXPECT_EQ(cols(own, 81, 92), QStringLiteral("Y          C"));
    e.Score = 0;
    e.Ex = QStringLiteral("X");
    EntryTime t;
    t.Score = 6000;
    t.CvtScore = 5400;
    t.Course = QStringLiteral("L");
    EXPECT_EQ(cols(OV3E1RecordEntries(a, e, t, false), 52, 60), QStringLiteral("   54.00Y"));
    EXPECT_EQ(cols(OV3E1RecordEntries(a, e, t, true), 52, 60), QStringLiteral("   60.00L"));
    EXPECT_EQ(cols(OV3E1RecordEntries(a, e, t, true), 84, 92), QStringLiteral("X        "));
    EXPECT_EQ(cols(OV3E1RecordEntries(a, e, {}, true), 52, 60), QStringLiteral("    0.00Y"));
}

TEST(OV3Records, ScrambledCopyRoundTrips) {
    const QString e1 = OV3E1RecordResults(mary(), result(), false).replace(QStringLiteral("SMITH"), QStringLiteral("smith"));
    for (int position = 0; position < 5; ++position) {
        const QString rvo = kvr::interchange::ScrambleOV3Line(e1, kvr::interchange::RVOKeyTable()[position], position);
        ASSERT_EQ(rvo.size(), 131);
        EXPECT_EQ(rvo.left(1), QString::number(position));
        QString back;
        ASSERT_TRUE(kvr::interchange::UnscrambleRVOLine(rvo, back));
        EXPECT_EQ(back.left(120), e1.left(120).toUpper());
    }
}

// What only the program reads back sits in columns the published layouts leave unused.
TEST(PX2Records, MarksOfTheProgramsOwnFiles) {
    ResultRow r = result();
    r.I_R = QStringLiteral("L");
    const QString leadOff = D0Record(mary(), r, kNoDate);
    EXPECT_TRUE(kvr::interchange::TestPX2Line(leadOff));
    EXPECT_EQ(cols(leadOff, 156, 158), QStringLiteral(" LN"));
    r = result();
    r.Stroke = 6;
    r.Distance = 9993;
    r.Score = -30125;
    const QString dive = D0Record(mary(), r, kNoDate);
    EXPECT_EQ(cols(dive, 68, 72), QStringLiteral("    H"));
    EXPECT_EQ(cols(dive, 146, 150), QStringLiteral("99936"));
    EXPECT_EQ(cols(D0Record(mary(), result(), kNoDate), 146, 157), QString(12, QLatin1Char(' ')));

    MeetRow m;
    m.MName = QStringLiteral("CITY TIME TRIALS");
    m.Course = QStringLiteral("SO");
    EXPECT_EQ(cols(B0Record(m), 150, 151), QStringLiteral("SO"));
    m.Course = QStringLiteral("S");
    EXPECT_EQ(cols(B0Record(m), 150, 151), QStringLiteral("S "));

    // A missing intermediate split leaves its slot blank; the others keep their places.
    r = result();
    r.Course = QStringLiteral("Y");
    r.Split = 50;
    const QStringList g0 = G0RecordsIndexed(mary(), r, {{2, 3000}, {6, 9900}, {8, 13550}});
    ASSERT_EQ(g0.size(), 1);
    EXPECT_EQ(cols(g0[0], 56, 62), QStringLiteral("14   50"));
    EXPECT_EQ(cols(g0[0], 64, 95), QStringLiteral("   30.00         1:39.00 2:15.50"));
}

TEST(OV3Records, DivingKeepsItsStroke) {
    ResultRow r = result();
    r.Stroke = 7;
    r.Distance = 9991;
    EXPECT_EQ(cols(OV3E1RecordResults(mary(), r, false), 97, 97), QStringLiteral("7"));
    EXPECT_EQ(cols(OV3E1RecordResults(mary(), result(), false), 97, 97), QStringLiteral(" "));
}
