// Writes the seed corpus of the fuzz targets into the folder given: small SDIF, PX2, OV3 and
// scrambled text files built from the record layouts.
#include "core/interchange/import/CheckValues.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// Builds one fixed-width record: blanks, the code in the first columns, then each value at its
// column, counted from 1 as in the record layouts. {12, "02"} thus fills indexes 11 and 12. A
// value replaces as many characters as it has, so the width holds as long as the value ends inside
// the record; one that ran past the end would lengthen it.
QString line(const QString& code, int width, const QList<QPair<int, QString>>& fields) {
    QString t(width, QLatin1Char(' '));
    t.replace(0, code.size(), code);
    for (const auto& [column, value] : fields) t.replace(column - 1, value.size(), value);
    return t;
}

// Puts the line end after each line, the last one included. Latin-1 gives one byte per character,
// which keeps the columns where line() put them. A file that cannot be opened ends the program.
void write(const QString& path, const QStringList& lines, const char* end = "\r\n") {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    for (const QString& l : lines) f.write(l.toLatin1() + end);
}

// Works on a copy, so the caller's plain lines stay as they were. Lines must be 160 wide: index
// 157 is column 158, and the check value goes into the last two columns, 159 and 160.
QStringList px2(QStringList lines) {
    for (QString& l : lines) {
        l[157] = QLatin1Char('N');
        // The check value is taken from the line with its N already set, so these two steps must
        // keep their order.
        l.replace(158, 2, kvr::interchange::CheckValuePX2Line(l));
    }
    return lines;
}

// The check value takes columns 129 and 130, the last two of a 130-wide record, so the other
// fields must be in place before this runs.
QStringList withOv3Checks(QStringList lines) {
    for (QString& l : lines) l.replace(128, 2, kvr::interchange::CheckValueOV3Line(l));
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("corpus");
    // The folders must exist before the first write(), since QFile does not create them.
    for (const char* d : {"sdif", "ov3", "rvo"}) QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));

    // Numbers are padded by hand to the width of their field: " 200" in D0 fills columns 68 to 71,
    // right up to the "1" in column 72.
    const QStringList sdif{
        line("A0", 160, {{3, "1"}, {4, "V3"}, {12, "02"}, {44, "Meet Manager"}, {64, "7.0"}, {74, "JANE HOST"},
                         {94, "555-1234"}, {106, "06152024"}}),
        line("B1", 160, {{3, "1"}, {12, "SPRING INVITATIONAL"}, {86, "AUSTIN TX"}, {122, "06142024"}, {130, "06152024"},
                         {150, "Y"}}),
        line("B2", 160, {{12, "HOST CLUB"}}),
        line("C1", 160, {{3, "1"}, {12, "ST"}, {14, "ABC"}, {18, "AQUA BEARS"}}),
        line("D0", 160, {{3, "1"}, {12, "SMITH, JOHN Q"}, {56, "03152010"}, {64, "14"}, {66, "M"}, {67, "M"},
                         {68, " 200"}, {72, "1"}, {73, " 12"}, {76, "A"}, {77, "1314"}, {81, "06142024"},
                         {98, " 2:03.50"}, {106, "Y"}, {116, " 2:01.34"}, {124, "Y"}, {133, "  3"}, {136, "  2"},
                         {139, "  16"}, {151, "25"}}),
        line("D3", 160, {{3, "ABCDEF123456"}, {17, "JOHNNY"}}),
        line("G0", 160, {{3, "1"}, {16, "SMITH, JOHN Q"}, {56, "1"}, {57, " 4"}, {59, "  50"}, {63, "C"},
                         {64, "   28.00"}, {72, "   58.00"}, {80, " 1:29.00"}, {88, " 2:01.34"}, {144, "F"}}),
        line("E0", 160, {{3, "1"}, {12, "A"}, {15, "ABC"}, {19, " 4"}, {21, "M"}, {22, " 200"}, {26, "7"},
                         {27, " 20"}, {31, "1314"}, {73, " 1:50.00"}, {81, "Y"}}),
        line("F0", 160, {{16, "ST"}, {18, "ABC"}, {22, "A"}, {23, "SMITH, JOHN"}, {74, "14"}, {76, "M"}, {79, "1"},
                         {80, "   29.50"}, {88, "Y"}}),
        line("J1", 160, {{11, "1"}, {17, "M"}, {18, " 100"}, {22, "1"}, {66, "06142024"}}),
        line("D0", 160, {{12, "DOE, JANE"}, {66, "F"}, {67, "F"}, {68, "   1"}, {72, "H"}, {116, "  245.50"},
                         {150, "6"}}),
        line("Z0", 160, {{3, "1"}, {12, "02"}, {44, "  2"}, {50, "   1"}, {58, "     2"}, {70, "    1"},
                         {81, "     1"}}),
    };
    write(root + QStringLiteral("/sdif/plain.txt"), sdif);
    write(root + QStringLiteral("/sdif/plain-lf.txt"), sdif, "\n");
    write(root + QStringLiteral("/sdif/px2.txt"), px2(sdif));

    const QStringList ov3 = withOv3Checks({
        line("A1", 130, {{3, "09"}, {5, "Exported Results"}, {30, "Orvane, Ltd"}, {45, "KVR-E  2.1Da"},
                         {59, "06152024 14:07"}}),
        line("B1", 130, {{3, "CITY CHAMPIONSHIPS"}, {48, "CITY POOL"}, {93, "06142024"}, {101, "06152024"}}),
        line("B2", 130, {{97, "02"}, {99, "L"}}),
        line("C1", 130, {{3, "ABC"}, {8, "AQUA BEARS"}, {54, "ST"}}),
        line("D1", 130, {{3, "M"}, {4, "    1"}, {9, "SMITH"}, {29, "JOHN"}, {89, "03152010"}, {97, " 14"}}),
        line("E1", 130, {{3, "M"}, {4, "    1"}, {9, "SMITH"}, {14, "M"}, {15, "M"}, {16, "   200"}, {22, "A"},
                         {23, " 13 14"}, {39, "  7"}, {89, " 14"}}),
        line("E2", 130, {{3, "P"}, {4, "  125.50"}, {12, "L"}, {30, "   2"}, {64, "F"}, {65, "  124.00"}, {73, "L"}}),
        line("G1", 130, {{3, "P"}, {4, " 1"}, {6, "   30.15"}, {14, "P"}, {15, " 2"}, {17, "   62.40"}}),
        line("F1", 130, {{16, "   200"}, {22, "A"}, {23, "  1109"}}),
        line("F2", 130, {{3, "F"}, {4, "  110.00"}, {13, "Q"}}),
    });
    write(root + QStringLiteral("/ov3/results.txt"), ov3);
    QStringList rvo;
    for (int i = 0; i < ov3.size(); ++i)
        rvo << kvr::interchange::ScrambleOV3Line(ov3[i], kvr::interchange::RVOKeyTable()[i % 5], i % 5);
    write(root + QStringLiteral("/rvo/results.txt"), rvo);
    // A file that stops after its first three records, A1, B1 and B2, and has bare line feeds.
    write(root + QStringLiteral("/ov3/short.txt"), ov3.mid(0, 3), "\n");
    return 0;
}
