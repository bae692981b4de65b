/*
 * Builds the championship in memory as fixed-column text lines and returns it both as lines and as
 * file bytes; nothing goes to disk. A record starts blank and its fields are put by column number.
 * Records follow file order: headers, then for each team its swims with their splits and its
 * relays, then the trailer. Counters raised along the way fill the trailer, so it must be built
 * last. The random steps start from a fixed seed, so the same target gives the same bytes on each
 * call.
 */
#pragma once

// Writes an SDIF v3 results file of a two-day championship from the public record layouts:
// prelims and finals of individual events with D3 and G0 split lines, relays with their legs and
// split lines, a team per 50 swimmers, and a family of four swimmers (SMITH) among the others.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace benchgen {

// One record of 160 characters, blank until filled. Columns count from 1, as in a record layout,
// and a later put overwrites an earlier one.
class SdifLine {
public:
    explicit SdifLine(const char* code) : m_text(160, QLatin1Char(' ')) { put(1, code); }
    SdifLine& put(int column, const QString& v) {
        // Replaces as many characters as v has, so the columns after it stay in place. Nothing is
        // cut to a field width here: a long value runs into the next field, and one past column
        // 160 lengthens the line.
        m_text.replace(column - 1, v.size(), v);
        return *this;
    }
    SdifLine& put(int column, const char* v) { return put(column, QString::fromLatin1(v)); }
    // Right-aligns v and keeps its last `width` characters, so a value that is too long loses its
    // front: width 8 turns 27.05 into three blanks and 27.05.
    SdifLine& right(int column, int width, const QString& v) { return put(column, v.right(width).rightJustified(width)); }
    SdifLine& num(int column, int width, long long v) { return right(column, width, QString::number(v)); }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Minutes appear only from 60 seconds on, and the seconds are padded only after minutes: 2705
// gives 27.05, 6205 gives 1:02.05.
inline QString timeText(int hundredths) {
    const int minutes = hundredths / 6000;
    const int seconds = (hundredths % 6000) / 100;
    const int rest = hundredths % 100;
    if (minutes == 0) return QStringLiteral("%1.%2").arg(seconds).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2.%3").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

struct GeneratedFile {
    QStringList lines;
    QByteArray bytes; // lines with CR LF
};

// About `target` records (the trailer included) from 1,500 swimmers in 30 teams.
inline GeneratedFile generateChampionship(int target = 14000) {
    struct Event {
        int distance;
        char stroke;
        int seconds; // a typical 100-yard pace time per 100
    };
    static const Event events[] = {{50, '1', 27},  {100, '2', 62}, {200, '3', 75}, {100, '4', 60}, {400, '5', 70},
                                   {100, '1', 55}, {200, '1', 58}, {100, '3', 70}, {200, '2', 66}, {1650, '1', 64}};
    static const char* const firstNames[] = {"ALEX", "BEN", "CHRIS", "DANA", "EVAN", "FAYE", "GABE", "HANA",
                                             "IAN", "JADE", "KYLE", "LENA", "MAX", "NORA", "OWEN", "PAIGE"};
    static const char* const lastNames[] = {"ADAMS", "BROWN", "CLARK", "DAVIS", "EVANS", "FOSTER", "GREEN",
                                            "HARRIS", "IRWIN", "JONES", "KING", "LEWIS", "MOORE", "NELSON"};
    QStringList out;
    std::array<int, 5> counts{}; // B, C, D, E, G
    int fRecords = 0;
    out << SdifLine("A0").put(3, "1").put(4, "V3").put(12, "02").put(44, "Bench Meet Manager").put(64, "8.0")
               .put(74, "MEET DESK").put(94, "555-0100").put(106, "07142024").text();
    out << SdifLine("B1").put(3, "1").put(12, "SUMMER CHAMPIONSHIPS").put(86, "SPRINGFIELD IL 62701 USA")
               .put(121, "1").put(122, "07132024").put(130, "07142024").put(150, "Y").text();
    out << SdifLine("B2").put(3, "1").put(12, "SPRINGFIELD AQUATICS").put(86, "SPRINGFIELD IL 62701 USA").text();
    counts[0] = 2;
    // Unsigned arithmetic wraps without undefined behaviour, and the shift drops the low bits,
    // which repeat soonest in a generator of this kind. Results run from 0 to n - 1. Adding or
    // moving a call changes the values drawn after it.
    unsigned seed = 1650;
    auto random = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    // Writes one split per 50 at an even pace, ten to a G0 record: 1650 has 33 splits, so four
    // records holding 10, 10, 10 and 3. The times are cumulative, and the last equals total.
    auto splitsOf = [&](const char* name, const char* round, int distance, int total) {
        const int n = distance / 50;
        int done = 0;
        for (int sequence = 1; done < n; ++sequence) {
            SdifLine g("G0");
            g.put(3, "1").put(16, name).num(56, 1, sequence % 10).num(57, 2, n).num(59, 4, 50).put(63, "C")
                .put(144, round);
            // Slots are 8 wide from column 64; the tenth ends at column 143, just before the round
            // at 144.
            for (int slot = 0; slot < 10 && done < n; ++slot, ++done)
                g.right(64 + 8 * slot, 8, timeText(total * (done + 1) / n));
            out << g.text();
            ++counts[4];
        }
    };
    const int swimmers = 1500;
    const int perTeam = 50;
    // One record is kept back for the trailer. At the default target this budget runs out before
    // the 30 teams do, so it is the record count that ends the file.
    const int budget = target - 1;
    int swimmer = 0;
    for (int team = 0; team < swimmers / perTeam; ++team) {
        const QString code = QStringLiteral("T%1").arg(team, 3, 10, QLatin1Char('0'));
        out << SdifLine("C1").put(3, "1").put(12, "IL").put(14, code).put(18, QStringLiteral("TEAM %1 AQUATICS").arg(team))
                   .text();
        ++counts[1];
        for (int k = 0; k < perTeam; ++k, ++swimmer) {
            const bool family = team == 0 && k < 4;
            static const char* const familyFirst[] = {"JOHN", "MARY", "PETER", "ANNA"};
            // The tables give 14 x 16 = 224 name pairs. With the initial, which repeats every 26,
            // a full name would recur only after 2,912 swimmers, so these names are all different.
            const QString name = family ? QStringLiteral("SMITH, %1").arg(QString::fromLatin1(familyFirst[k]))
                                        : QStringLiteral("%1, %2 %3")
                                              .arg(QString::fromLatin1(lastNames[swimmer % 14]))
                                              .arg(QString::fromLatin1(firstNames[(swimmer / 14) % 16]))
                                              .arg(QChar(u'A' + swimmer % 26));
            // Keeps the Latin-1 name alive for the pointers passed to splitsOf below.
            const QByteArray nameBytes = name.toLatin1();
            const char* sex = family ? (k % 2 == 0 ? "M" : "F") : (swimmer % 2 == 0 ? "M" : "F");
            const int age = 13 + swimmer % 6;
            const int swims = family ? 5 : 3;
            for (int e = 0; e < swims; ++e) {
                // Leaves room for the team's relays, at most 36 records. Only this swimmer's swims
                // end here; the loop over the team still runs on and counts its swimmers.
                if (out.size() >= budget - 40) break;
                // Steps of 3 through ten events never repeat within five swims: swimmer 0 takes 0,
                // 3, 6, 9 and 2. It must stay a reference, as the event number comes from its
                // position in the table.
                const Event& ev = events[(swimmer + e * 3) % 10];
                const int eventNo = int(&ev - events) * 2 + (sex[0] == 'F' ? 1 : 2);
                // Seconds per 100 times the distance is already in hundredths: 62 x 100 = 6200, or
                // 1:02.00. Younger swimmers get up to 2 seconds more, at age 13.
                const int prelim = ev.seconds * ev.distance + random(300) + (18 - age) * 40;
                const bool final = ev.distance != 1650 && random(3) == 0;
                const int finals = prelim - random(150);
                SdifLine d("D0");
                d.put(3, "1").put(12, name).put(40, QStringLiteral("%1").arg(100000 + swimmer, 12))
                    .put(56, QStringLiteral("0315%1").arg(2024 - age)).num(64, 2, age).put(66, sex).put(67, sex)
                    .num(68, 4, ev.distance).put(72, QString(QLatin1Char(ev.stroke))).num(73, 3, eventNo)
                    .put(77, age < 15 ? "1314" : "15OV").put(81, ev.distance == 1650 ? "07142024" : "07132024")
                    .right(89, 8, timeText(prelim + 120)).put(97, "Y");
                // The 1650 is swum once, on the second day, so its only time and place go in the
                // finals columns and its splits are marked F.
                if (ev.distance == 1650) {
                    d.right(116, 8, timeText(prelim)).put(124, "Y").num(136, 3, 1 + random(40));
                } else {
                    d.right(98, 8, timeText(prelim)).put(106, "Y").num(133, 3, 1 + random(60));
                    if (final) d.right(116, 8, timeText(finals)).put(124, "Y").num(136, 3, 1 + random(8));
                }
                out << d.text() << SdifLine("D3").put(3, QStringLiteral("REG%1").arg(swimmer)).text();
                ++counts[2];
                if (ev.distance == 1650) splitsOf(nameBytes.constData(), "F", ev.distance, prelim);
                else {
                    splitsOf(nameBytes.constData(), "P", ev.distance, prelim);
                    if (final) splitsOf(nameBytes.constData(), "F", ev.distance, finals);
                }
            }
        }
        // Two relays per team and sex group: a free relay and a medley relay.
        for (int r = 0; r < 4; ++r) {
            if (out.size() >= budget - 12) break;
            const bool medley = r % 2 == 1;
            const char* sex = r < 2 ? "M" : "F";
            // The pace covers 200 in all: 100 x 200 = 20000 hundredths, 3:20.00, and 3:40.00 for
            // the medley, plus up to 4.99 seconds.
            const int total = (medley ? 110 : 100) * 200 + random(500);
            out << SdifLine("E0").put(3, "1").put(12, "A").put(13, "IL").put(15, code).num(19, 2, 4).put(21, sex)
                       .num(22, 4, 200).put(26, medley ? "7" : "6").num(27, 3, 40 + r).put(31, "15OV")
                       .put(38, "07142024").right(73, 8, timeText(total)).put(81, "Y").num(93, 3, 1 + random(8))
                       .text();
            ++counts[3];
            for (int leg = 0; leg < 4; ++leg) {
                const bool john = team == 0 && r == 0 && leg == 0;
                // Even swimmer numbers are male and odd ones female, so each leg gets a swimmer of
                // the relay's sex from this team. JOHN is the only family member put in a relay;
                // number 2 appears here as CLARK, ALEX, not as PETER.
                const int who = team * perTeam + (r < 2 ? 2 * leg : 2 * leg + 1);
                const QString legName = john ? QStringLiteral("SMITH, JOHN")
                                             : QStringLiteral("%1, %2").arg(QString::fromLatin1(lastNames[who % 14]),
                                                                            QString::fromLatin1(firstNames[(who / 14) % 16]));
                out << SdifLine("F0").put(3, "1").put(16, "IL").put(18, code).put(22, "A").put(23, legName)
                           .put(66, "03152008").put(74, "16").put(76, sex).put(79, QString::number(leg + 1))
                           .right(80, 8, timeText(total / 4)).put(88, "Y").text();
                ++fRecords;
                SdifLine g("G0");
                // The two splits run on from the relay's start, not the leg's: with a total of
                // 20000 the second leg has 1:15.00 and 1:40.00.
                g.put(3, "1").put(16, legName).num(56, 1, 1).num(57, 2, 4).num(59, 4, 50).put(63, "C").put(144, "F")
                    .right(64, 8, timeText(total * (2 * leg + 1) / 8)).right(72, 8, timeText(total * (leg + 1) / 4));
                out << g.text();
                ++counts[4];
            }
        }
        if (out.size() >= budget - 40) break;
    }
    SdifLine z("Z0");
    z.put(3, "1").put(12, "02").num(44, 3, counts[0]).num(47, 3, 1).num(50, 4, counts[1]).num(54, 4, counts[1])
        .num(58, 6, counts[2]).num(64, 6, swimmer).num(70, 5, counts[3]).num(75, 6, fRecords).num(81, 6, counts[4]);
    out << z.text();
    GeneratedFile file;
    file.lines = out;
    // Latin-1 keeps one byte per character, so columns are also byte offsets.
    for (const QString& l : out) file.bytes += l.toLatin1() + "\r\n";
    return file;
}

} // namespace benchgen
