#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QtGlobal>

// The record writers of the interchange exports: PX2 lines (SDIF records with our marks and a
// check value) and OV3 lines (130 columns with a check value). Each writer builds one finished
// line from plain values, without the line end; the export files add CR LF.
//
// What only the program itself reads back goes into columns the published layouts leave unused,
// so other programs read the records as before:
// - PX2 D0: "L" in column 157 marks a relay lead-off swim; a diving result keeps its board (the
//   distance code 9991-9993) right-justified in columns 146-149 (68-71 stay blank, "H" in 72 and
//   the stroke 6 or 7 in 150 as before).
// - PX2 B1: "O" in column 151 after the course letter in 150 marks a meet of one course's times
//   only ("YO", "SO", "LO"); the meet name runs on to 45 characters (columns 12-56).
// - OV3 E1: "L" in column 95 marks a lead-off swim; the stroke 6 or 7 of a diving result in
//   column 97 (the points in E2 stay unsigned).
namespace kvr::basExp {

inline const QString kProducerName = QStringLiteral("Orvane, Ltd");
inline const QString kVersionText = QStringLiteral("2.1Da");

// A fixed-width line built column by column (columns counted from 1).
class FixedLine {
public:
    explicit FixedLine(int width) : m_text(width, QLatin1Char(' ')) {}
    // At most length characters of value from column on (length < 0: the whole value, cut only at
    // the end of the line).
    FixedLine& put(int column, const QString& value, int length = -1);
    // value right-justified in width columns; a longer value keeps its last width characters.
    FixedLine& right(int column, int width, const QString& value);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The swimmer row of ATHLETE that the swimmer records read.
struct AthleteRow {
    qint32 Athlete = 0;
    QString First, Last, Initial, ID_NO, Citizen, Sex, Pref;
    QVariant Birth; // QDate or null
    int Age = 0;
};

// The meet fields of a row of an export list.
struct MeetRow {
    qint32 Meet = 0;
    QString MName, Location, Course;
    QVariant Type; // text or null
    QVariant Start, End, AgeUp, Since; // QDate or null
};

// One individual result (or lead-off leg) with its meet event and meet.
struct ResultRow {
    qint32 Result = 0;
    qint32 Athlete = 0;
    qint32 Meet = 0;
    QString I_R = QStringLiteral("I");
    int age = 0;
    QString EventSex;
    int Stroke = 0;
    int Distance = 0;
    int MTEV = 0;
    QString MTEVX;
    int Lo_Hi = 0;
    QString Ex, F_P, Course;
    int NT = 0;
    qint32 Score = 0;
    int Place = 0;
    qint32 Split = 0;
    MeetRow meet;
};

// One entry with its entry event and meet.
struct EntryRow {
    qint32 Entry = 0;
    qint32 Athlete = 0;
    qint32 Meet = 0;
    QString I_R = QStringLiteral("I");
    QString EventSex;
    int Stroke = 0;
    int Distance = 0;
    int MTEV = 0;
    QString MTEVX;
    int Lo_Hi = 0;
    QString Ex, Misc, Course;
    qint32 Score = 0;
    MeetRow meet;
};

// The entry time chosen for an entry (what the OV3 entry line repeats).
struct EntryTime {
    qint32 Score = 0;
    qint32 CvtScore = 0;
    QString Course;
    QString TimeText;
};

// The Z0 counts.
struct Z0Counts {
    qint64 B = 0, C = 0, D = 0, swimmers = 0, E = 0, F = 0, G = 0;
};

// Dates as "mmddyyyy"; the empty text for a value that is not a date.
QString SdifDate(const QVariant& date);
// True when the value holds a date other than the empty date.
bool isRealDate(const QVariant& date, const QDate& noDate);

// ---- field helpers ----
QString LastFirstName(const QString& first, const QString& last, const QString& initial);
QString AgeGroupCode(const QString& loHi);
QString TimeOrStatusText(int nt, qint32 score);
QString OV3StrokeCode(int stroke, int distance);
QString OV3AgeCode(int loHi);
QString OV3StatusCode(int nt);
QString TimeOfDayText(const QTime& time);
// An OV3 time field: seconds with two decimals, right-justified in 8 ("   65.43"); the sign kept.
QString OV3TimeField(qint32 score);

// ---- PX2 records (160 columns, "N" in 158, check value in 159-160) ----
QString A0Record(const QString& fileCode, const QString& description, const QString& subCode, const QDate& today);
QString B0Record(const MeetRow& meet);
QString B0RecordBestTimes(const QString& caption, const QString& course, const QDate& today);
QString C1Record(const QString& teamCode, const QString& teamName, const QString& lsc);
QString Z0Record(const Z0Counts& counts, const QString& fileCode, const QDate& today);
// The swimmer's name of the D0 and G0 records (uncut).
QString ExportSwimmerName(const AthleteRow& a);
// The D0 of a result; the age falls back to the swimmer's age on the meet's age-up date, then to
// the stored age (an age-up date equal to noDate counts as missing).
QString D0Record(const AthleteRow& a, const ResultRow& r, const QDate& noDate);
// The D0 of an entry with its chosen entry time; the empty text for an entry of kind "O".
QString D0RecordEntry(const AthleteRow& a, const EntryRow& e, const EntryTime& time, const QString& timeText,
                      const QDate& noDate);
QString D3Record(const AthleteRow& a);
// The G0 lines of a result's splits from the stored rows (split index, cumulative hundredths): each
// split in the slot of its distance, a missing split left blank.
QStringList G0RecordsIndexed(const AthleteRow& a, const ResultRow& r, const QList<QPair<int, qint32>>& splits);
// The split distance of a result's G0 lines: its Split (25, 50 or 100) when every stored split index
// (in 25s) falls on it, else 100 long course and 50 others when they do, else 50 or 25, whichever they
// fit; so the import puts each split back at the index it came from.
int SplitDistance(const ResultRow& r, const QList<QPair<int, qint32>>& splits);

// ---- OV3 records (130 columns, check value in 129-130) ----
QString OV3A1Record(const QString& fileType, const QDate& today, const QTime& now, const QString& userName);
QString OV3B1Record(const MeetRow& meet);
QString OV3B1RecordBestTimes(const QString& caption, const QDate& today);
QString OV3B2RecordBestTimes(const QString& course);
QString OV3B2Record(const MeetRow& meet);
QString OV3C1Record(const QString& teamCode, const QString& teamName, const QString& lsc);
QString OV3C2Record();
QString OV3C3Record();
// The D1 of a swimmer (a missing swimmer: the code and check value only). The age is the age on
// ageUp when both dates are real, else the stored age.
QString OV3AthDetailRecords(qint32 athlete, const AthleteRow* a, const QVariant& ageUp, const QDate& noDate);
QString OV3E1RecordEntries(const AthleteRow& a, const EntryRow& e, const EntryTime& time, bool actualTimes);
QString OV3E1RecordResults(const AthleteRow& a, const ResultRow& r, bool forBest);
QString OV3E2RecordResults(const ResultRow& r);
// The E3 of proof of time from the swimmer's times per course (0 = none).
QString OV3E3RecordResults(qint32 longCourse, qint32 shortCourse, qint32 yards);

// Check values put on a finished line.
QString finishPX2(FixedLine& line);
QString finishOV3(FixedLine& line);

} // namespace kvr::basExp
