#pragma once

#include "core/interchange/import/ImportState.h"

#include <QDate>
#include <QString>
#include <QStringView>

// The loaders of the SDIF and PX2 lines (one buffer per record code), the swimmer matching of the
// swimmer lines, the record validators of plain SDIF files and their field helpers.
namespace kvr::import {

// --- Field conversions (columns 1-based) ---
// The leading number of the columns: blanks skipped anywhere, a sign and one decimal point.
double numberValue(QStringView text);
// numberValue rounded half to even; false when outside -32768..32767.
bool smallNumber(QStringView text, int& value);
// A time "mm:ss.hh" in hundredths; columns without digits give 0.
qint32 timeValue(QStringView text);
// Eight columns mmddyyyy: the date; blank columns kBlankFileDate; anything else kNoDate.
QDate SDIFDate(QStringView text);
// A four-character age code: low * 100 + high ("UN" 00, "OV" 99); 0 when not an age code.
int AgeCodeToLoHi(QStringView code);
// Splits "LAST, FIRST M" into its parts; false when the name does not split.
bool SplitSwimmerName(const QString& name, QString& first, QString& last, QString& initial);
// Course letter of an SDIF course code: blank "Y"; 1 "S", 2 "Y", 3 "L"; letters as they are
// (upper-cased); other digits give an empty text.
QString CourseFromSDIFCode(const QString& code);

// --- Loaders: false (with gImportProblem set) when a number does not convert ---
bool LoadA0Rec(ImportState& s, const QString& line);
bool LoadB1Rec(ImportState& s, const QString& line);
bool LoadB2Rec(ImportState& s, const QString& line);
bool LoadC1Rec(ImportState& s, const QString& line);
bool LoadC2Rec(ImportState& s, const QString& line);
bool LoadD0Rec(ImportState& s, const QString& line);
bool LoadD1Rec(ImportState& s, const QString& line);
bool LoadD2Rec(ImportState& s, const QString& line);
bool LoadD3Rec(ImportState& s, const QString& line);
bool LoadE0Rec(ImportState& s, const QString& line);
bool LoadF0Rec(ImportState& s, const QString& line);
bool LoadG0Rec(ImportState& s, const QString& line);
bool LoadJ0Rec(ImportState& s, const QString& line);
bool LoadJ1Rec(ImportState& s, const QString& line);
bool LoadJ2Rec(ImportState& s, const QString& line);
bool LoadZ0Rec(ImportState& s, const QString& line);

// Swimmer matching of a D0 name ("LAST, FIRST MIDDLE") and sex: whole first name or preferred
// name, same sex, never an empty name. Sets gSwimmerMatched (and gAthlete in family mode) or
// lists the swimmer in gOtherSwimmers when the last name is the swimmer's; sets
// gCurrentSwimmerFound whenever the name is the chosen swimmer's own, family mode or not.
void MatchSwimmer(ImportState& s, const QString& name, const QString& sex);

// --- Validators (every one passes a PX2 line untested) ---
bool ValidateA0Record(ImportState& s, bool forReports);
bool ValidateB1Record(ImportState& s);
bool ValidateC1Record(ImportState& s);
bool ValidateD0Record(ImportState& s);
bool ValidateD1Record(ImportState& s);
bool ValidateD2Record(ImportState& s);
bool ValidateE0Record(ImportState& s);
bool ValidateF0Record(ImportState& s);
bool ValidateG0Record(ImportState& s);
bool ValidateJ0Record(ImportState& s);
bool ValidateJ1Record(ImportState& s);
bool ValidateJ2Record(ImportState& s);
// Compares the trailer's counts (Z0Rec) with gRecordCounts: B, C, swimmers in a roster file or D
// records in another, E and G records. The first difference is shown in the program-error box
// ("Mismatched B1 records", ...), becomes gImportProblem and answers false.
bool CheckTrailerCounts(ImportState& s);
// Code-set test: a blank passes when blankAllowed; otherwise the trimmed code must occur in the set
// text (an exact, case-sensitive substring search). On failure the label becomes gImportProblem.
bool CheckCodeSet(ImportState& s, const QString& code, const QString& set, const QString& label,
                  bool blankAllowed = true);
// Time-field test of a D0, E0 or F0 time: a time above 0 needs a course code; otherwise the text
// must be a status word and the course a course code, else "Course Code".
bool CheckTimeField(ImportState& s, qint32 time, const QString& timeText, const QString& course);
bool CheckBlankColumn(ImportState& s, QChar c);

} // namespace kvr::import
