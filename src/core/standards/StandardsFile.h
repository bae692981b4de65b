#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// Standards files: one time standard in fixed-length records without line ends. ".STD" carries 1 to
// 9 designators in 260-byte records, ".ST2" 10 to 12 in 320-byte records. Record 1 is the header
// (count, date, designator codes and texts), each further record one row of the standard with its
// slower-than and faster-or-equal times per course and designator as four-byte MBF singles.
namespace kvr::standards {

enum class FileVariant { Std, St2 };

// The fixed numbers of a variant: record length, designator slots per course, where the header's
// designator texts and a row's faster-or-equal times start (1-based positions).
struct FileLayout {
    int recordLength;
    int designatorSlots;
    int textStart;
    int fasterStart;
};
FileLayout layoutOf(FileVariant variant);

constexpr int kDesignators = 12; // designators a standards table holds per course
constexpr int kTimeSlots = 36;   // 3 courses x 12 designators: slot 12c + d
constexpr int kMaxFileRows = 9999; // the header's count field has four digits
// The longest time a file may hold, 999:59.99, in every stroke; longer ones cannot come back to the
// same hundredths. The writer refuses them and the reader refuses any field beyond it.
constexpr qint32 kMaxFileTime = 5999999;

// One row of a standard: its key values and times in hundredths by slot (0 = no time). Slot
// 12c + d is course block c (0 short-course metres, 1 long-course metres, 2 yards), designator d.
struct StandardRow {
    qint32 std = 0; // the row key in its table (0 for a row read from a file)
    int loAge = 0;
    int hiAge = 99;
    int distance = 0;
    int stroke = 0;
    QString sex; // "M", "F" or "X"
    QString kind; // "I" or "R"
    std::array<qint32, kTimeSlots> slower{}; // F(n)
    std::array<qint32, kTimeSlots> faster{}; // S(n)
};

// A standard's catalogue entry: name, year, description and its designators (code and text).
struct StandardDefinition {
    QString name;
    QString year;
    QString description;
    std::array<QString, kDesignators> codes;
    std::array<QString, kDesignators> texts;
    // The designators that follow one another from the first: up to the first blank code.
    int designatorCount() const;
};

// The packed form minutes x 10000 + seconds x 100 + hundredths of a time in hundredths; 0 when it
// does not fit 32 bits.
qint32 TimeToOrvane(qint32 time);
// The time in hundredths of a packed time.
qint32 OrvaneToTime(qint32 value);

// The single a time field holds for a row of that stroke: seconds (65.32 for 1:05.32), or for
// strokes 6 and 7 minutes x 100 + seconds (145.32 for 1:45.32); 0 for no time.
float fileNumberOf(qint32 time, int stroke);
// The time in hundredths that a file number of seconds stands for (halves to even).
qint64 hundredthsOf(float seconds);
// The time in hundredths that a time field of a row of that stroke holds: the inverse of
// fileNumberOf. Sets valid to false for a number no writer makes (beyond 999:59.99, or for strokes 6
// and 7 a packed form with 60 or more seconds); 0 (no time) for numbers not above zero.
qint32 timeOfFileNumber(float number, int stroke, bool& valid);

// The extension for a standard with that many designators: ".STD" for 1 to 9, ".ST2" for 10 to
// 12, empty for none; isStd tells which writer applies.
QString GetExtension(int designators, bool& isStd);

// The file name's variant and the standard's name (the title before its first ".", upper case).
// False when the name does not end in "STD" or "ST2".
bool variantOfFileName(const QString& path, FileVariant& variant, QString& name);

// The name between the last "/" (or "\\") and the last "." of a path; empty when either is missing or
// the last "." comes before the last folder mark.
QString GetTableName(const QString& path);

// The text of an age range in the import preview: "Open", "10 and Under", "15 and Over", "11 - 12".
QString GetAgeRange(int low, int high);

// What a standards file holds, read and checked in full.
struct StandardsFileContent {
    FileVariant variant = FileVariant::Std;
    int count = 0; // row records, as the header says
    QString year;
    QString description;
    std::array<QString, kDesignators> codes; // trailing blanks dropped
    std::array<QString, kDesignators> texts;
    QList<StandardRow> rows; // every row record but blank ones, relays included (their times read back whole)
};

// Reads a whole file. False with reason (a sentence for the user) when the file is not a sound
// standards file of that variant: wrong length for its count, no "STD" mark, garbled fields or
// times out of range. Nothing is taken from a refused file.
bool readStandardsFile(const QByteArray& bytes, FileVariant variant, StandardsFileContent& content,
                       QString& reason);

// The bytes of a standards file for the standard's definition and rows (written in the order
// given), dated date. False with reason when a value cannot be written in its field.
bool writeStandardsFile(const StandardDefinition& definition, const QList<StandardRow>& rows, FileVariant variant,
                        const QDate& date, QByteArray& bytes, QString& reason);

} // namespace kvr::standards
