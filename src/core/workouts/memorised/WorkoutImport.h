#pragma once

#include "core/workouts/editor/WorkoutLineEdits.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The workout export file (.wk3): comma-separated 8-bit text lines; a header line, category
// records ("<C>" stroke, "<T>" work type) and workout blocks ("<W>" header, "<>" lines, "<N>"
// notes ... "<Z>"). The reader treats every byte as untrusted: the whole file is read and checked
// before anything is written, and the import runs in one transaction.
namespace kvr::workouts {

inline const QString kWk3HeaderText = QStringLiteral("<H>,Orvane's Workout Export");

// The number a field begins with (blanks skipped, sign, digits, one point, exponent, &H / &O);
// 0 when none. Rounded half to even to a whole number; false in ok when out of the 32-bit range.
qint64 Wk3Number(const QString& field, bool* ok = nullptr);

struct Wk3Category {
    QString kind; // "C" stroke, "T" work type
    QString code, name;
};
struct Wk3Workout {
    QDate date;
    qint32 startTime = 0, restPeriod = 0, totYards = 0, totStress = 0;
    QString course;
    std::vector<StoredLine> lines; // numbered 1..n, circuits made consistent
    std::vector<qint32> lineTotals[3]; // tot_yards, set_starttime, set_finishtime per line
    QString notes;                 // empty when none
    int categoriesBefore = 0;      // category records read before this workout
};
struct Wk3File {
    QString creator;     // "name with version v" when the header has it
    QDate created;       // null when the header has no date
    int workoutCount = 0; // lines beginning "<W>"
    std::vector<Wk3Category> categories; // in file order
    std::vector<Wk3Workout> workouts;    // the well-formed blocks, in file order
    QStringList problems;                // one line per block left out, with the reason
};

// Reads and checks a whole file; false with error set ("Not a Orvane Workout Export File", or the
// reason the data cannot be read as lines).
bool ReadWk3(const QByteArray& data, Wk3File& out, QString& error);

struct ImportOutcome {
    int imported = 0;
    int failed = 0; // workout blocks left out by the reader
    QStringList problems; // those blocks, categories without a code and notes not written
    QString logPath;      // the log that lists every problem; empty when there were none
};
// Appends the workouts of the file as new workouts of owner, numbered after the highest workout
// number, mapping the categories by name (adding new ones under free codes); all in one
// transaction, then the notes appended to the workout notes file.
ImportOutcome MergeTheWorkouts(db::Database& db, const Session& s, const Wk3File& file, const QString& owner);

// Extracts the .wk3 members of a ZIP archive into folder under their bare names; the extracted
// paths, or empty with error set ("No Workout Export files found in selected Zip file." when none).
QStringList ExtractWk3Members(const QString& archive, const QString& folder, QString& error);

} // namespace kvr::workouts
