// Writes the seed files of the first-edition reader's fuzz target: small Jet files from the test
// fixture writer with every field type, Nulls, a memo on long-value pages and two tables.
#include "support/JetWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kvr;
using db::FieldType;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mdb_seeds <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    test::JetFixtureTable all;
    all.def.name = QStringLiteral("ATHLETE");
    all.def.fields = {db::field(QStringLiteral("ID"), FieldType::Long), db::textField(QStringLiteral("Name"), 30),
                      db::field(QStringLiteral("Age"), FieldType::Byte), db::field(QStringLiteral("Points"), FieldType::Integer),
                      db::field(QStringLiteral("Born"), FieldType::Date), db::field(QStringLiteral("Active"), FieldType::Boolean),
                      db::field(QStringLiteral("Note"), FieldType::Memo), db::field(QStringLiteral("Paid"), FieldType::Currency),
                      db::field(QStringLiteral("Ratio"), FieldType::Double)};
    // Each row lists its nine values in the order of the fields above. Row 1 holds ordinary
    // values, row 2 is Null except for its ID and its Boolean, and row 3 has an empty name, zeros
    // and a memo of 1,200 characters. Its date lies before 30 December 1899, the zero day of
    // Access dates: 29 December at 06:00 is stored as -1.25, where the fraction still counts
    // forward from midnight.
    all.rows = {{1, QStringLiteral("Müller"), 12, -3, QDateTime(QDate(1962, 5, 4), QTime(13, 30)), true, QStringLiteral("memo"), 1.5, 0.25},
                {2, QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()},
                {3, QString(), 0, 0, QDateTime(QDate(1899, 12, 29), QTime(6, 0)), true, QString(1200, QLatin1Char('x')), 0, 0}};
    test::JetFixtureTable small;
    small.def.name = QStringLiteral("SPLITS");
    small.def.fields = {db::field(QStringLiteral("ResultID"), FieldType::Long), db::textField(QStringLiteral("SplitTime"), 10)};
    // Gives twenty rows, from 0 with "0.00" to 19 with "19.00", all within the ten characters of
    // SplitTime.
    for (int i = 0; i < 20; ++i) small.rows.append({i, QStringLiteral("%1.00").arg(i)});
    test::JetFixtureTable empty;
    empty.def.name = QStringLiteral("EMPTY");
    empty.def.fields = {db::field(QStringLiteral("X"), FieldType::Long)};
    try {
        // The writer reports failure by throwing, so the first file that fails ends the run with
        // exit code 1 and later ones are not written.
        test::WriteJetFile(dir.filePath(QStringLiteral("all-types.mdb")), {all});
        test::WriteJetFile(dir.filePath(QStringLiteral("two-tables.mdb")), {small, empty});
        test::WriteJetFile(dir.filePath(QStringLiteral("empty.mdb")), {empty});
        test::WriteJetFile(dir.filePath(QStringLiteral("all-types-jet3.mdb")), {all}, test::JetVersion::Jet3);
        test::WriteJetFile(dir.filePath(QStringLiteral("two-tables-jet3.mdb")), {small, empty}, test::JetVersion::Jet3);
        // Patches for the fuzz target's own sound files: 'J', version (0 Jet 4, 1 Jet 3), page, offset/16.
        for (int version = 0; version < 2; ++version)
            for (int page = 1; page < 10; ++page) {
                // Two versions times pages 1 to 9 give 18 files, from patch-0-1 to patch-1-9.
                QFile seed(dir.filePath(QStringLiteral("patch-%1-%2").arg(version).arg(page)));
                if (!seed.open(QIODevice::WriteOnly)) return 1;
                // Each seed is 68 bytes: four of header and 64 zeros to lay over the page from
                // offset 0. The header is appended byte by byte because version 0 and the offset
                // are zero bytes, which would end a C string.
                seed.write(QByteArray("J") + char(version) + char(page) + char(0) + QByteArray(64, '\0'));
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
