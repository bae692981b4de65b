#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The shared value procedures: swim times and their texts, codes and their names, dates, names
// typed by the user, clock times. All are stateless; message boxes go through the prompt layer.
namespace kvr::basUtil {

// ---------------------------------------------------------------------------------------------
// Time values. A score is a whole number: 0 no time, positive hundredths of a second, negative
// points times 100. The normal time text is "mm:ss.hh".

// The lowest swim time accepted from the keyboard (8.00 seconds).
constexpr qint32 kLowestTime = 800;

// The text with every character removed that is not a digit, ":" or ".".
QString StripIt(const QString& text);

// The text without the character at position (1-based); a position outside the text changes nothing.
QString RemoveCharAt(const QString& text, int position);

// Turns a typed time into the normal text ("1:02.3" gives "01:02.30"), or the empty text when no
// digit other than 0 is left. The digits are read from the right: hundredths, seconds, minutes.
// text is left holding the bare digits that were read ("10230"). A text of more than 255
// characters after stripping throws Overflow (6).
QString NormalizeTime(QString& text);

// The score of a typed time; text is left holding its normal form. Throws Overflow (6) as
// NormalizeTime does.
qint32 TimeToScore(QString& text);

// The display text of a score: "2:03.45", "05.00", "100:00.00"; a negative score is shown as
// points ("250.50"). pad right-aligns a time (not points) in 8 characters.
QString ScoreToTime(qint32 score, bool pad);

// The text of a status code that stands in place of a time: 1 "SCR", 2 "NS", 3 "DNF", 4 "NT",
// 5 "DQ"; any other code the empty text.
QString NTCodeText(int code);

// Checks an entry time typed in an entry grid. text is trimmed and upper-cased; a leading "X" sets
// ex to "X", a trailing "Y", "L" or "S" sets course; "NT" sets status 4. A stray character gives
// false without a message; a time below 8.00 shows "Time entered is too low." and gives false.
// For a diving stroke (6 or more) the number typed is points and score is points times 100.
// ex and course are left as given where the text does not set them; with a status code (found
// or passed in) the result is true and score is not touched.
bool ParseEntryTime(QString& text, qint32& score, QString& ex, QString& course, quint8 stroke, quint8& status);

// Checks a result typed in a result grid. text is trimmed and upper-cased; an empty text gives
// false without a message. A leading "X" sets ex to "X"; a status word ("SCR", "NS", "DNF", "NT",
// "DQ") sets status and gives true with no time; otherwise a trailing course letter sets course
// and the rest is read as a time, which must be 8.00 or more, else "Invalid Time" is shown (with
// DecimalCommaHint after it).
bool ParseResultTime(QString& text, qint32& score, QString& ex, QString& course, quint8 stroke, quint8& status);

// The line a refusal of a typed time ends with when the time holds a decimal comma ("1:05,43"): a
// line break and words that name the point, with the time as it is typed ("1:05.43"). Empty when
// the text holds no comma or would not be a time with points in place of its commas.
QString DecimalCommaHint(const QString& typed);

// The text of one result in lists and grids: a status text, diving points, a time followed by the
// exhibition mark, the empty text for no time, or "Error" for a score that cannot be a swim.
QString ScoreOrCodeText(qint32 score, int stroke, const QString& ex, int status);

// The place 4 characters wide for printed lists ("  1 ", " 10*", "  DQ"); place is trimmed.
QString PlaceText(QString& place);

// ---------------------------------------------------------------------------------------------
// Codes and texts.

// The position of a distance in the distance lists: 25 gives 0 ... 1650 gives 9; any other 10.
int DistanceIndex(int distance);

// The distance as a decimal number without blanks.
QString DistanceText(int distance);

// The stroke's name: "Free", "Back", "Breast", "Fly", "IM" ("Medley" for a relay); a relay
// (kind "R") gets " Relay" appended.
QString StrokeText(int stroke, const QString& kind);

// "Female", "Male", "Mixed" for "F", "M", "X"; anything else the empty text.
QString SexText(const QString& sex);

// The short name of an age-group code (low × 100 + high): "Open", "15-Ov", "Un-08", "11-12".
QString AgeGroupText(int code);

// The age-group option (0-23) of an age range; 11 is "other".
int AgeGroupIndex(int low, int high);

// The name of an "other" age group inside generated event names: " 11- 13", "Under- 10", " 15 Over".
QString AgeRangeText(int low, int high);

// The age-group options' effect: low and high are set to the ages of the option (0 and 99 for
// "other" and for options without ages of their own). Returns whether the two typed-age boxes are
// enabled (option 11 only); when they are not, the window empties both boxes and the range label.
bool EnableAgeControls(int option, int& low, int& high);

// The typed-age box `box` (0 low, 1 high) now reads boxText: its number goes into low or high
// (blank or non-numeric text counts 0). Returns the text of the age-range label: "Open",
// "10 and Under", "15 and Over", "11 - 12", or the empty text when both ages are 0.
QString ShowAgeRangeLabel(int box, const QString& boxText, QVariant& low, QVariant& high);
// Every kind of text ShowAgeRangeLabel gives for two-digit ages, each with every repeated digit:
// what a label showing it needs room for.
QStringList AgeRangeLabelTexts();

// The age-group code of an age: five-year masters bands for kind "M" (group 1-17), youth groups
// for any other kind (group 1-5). group is set to the group's number.
int MastersAgeGroup(int age, const QString& kind, int& group);

// The date as "mm/dd/yyyy", whatever the system's date settings.
QString DateToText(const QDate& date);

// Whole years from birth to date (a birthday on the date counts); 0 when either value is Null or
// not a date, or when the birth date is the empty date (kEmptyDate).
int AgeOnDate(const QVariant& birth, const QVariant& date);

// The trimmed text, with the first character of fill put in front up to width characters.
QString PadText(const QString& text, int width, const QString& fill);

// Where word first stands in source (case-sensitive), the characters of target from that position
// on are overwritten with word (target does not grow).
void OverlayWord(QString& target, const QVariant& source, const QString& word);

// A typed name in capitalised form: "JOHN SMITH III" gives "John Smith III", "MCDONALD"
// "McDonald". Names typed in mixed case, short names and "Mac" names are returned as typed.
QString ProperCaseName(const QString& name);

// The name without "*", ".", "\" and "/" (for file names made from user text).
QString RemoveBadCharacters(const QString& name);

// The name without blanks, ".", "!", "'", "[" and "]", in upper case (a standards table's name).
QString ValidTableName(const QString& name);

// A typed clock time in display form ("930" gives "9:30", "130PM" "1:30PM"), or the empty text when
// it is refused; times must be on a quarter hour. Refusals other than plainly malformed entries are
// explained in a message box (explained, when given, says whether one was shown).
QString ValidClockTime(const QString& text, bool* explained = nullptr);

// The order of day and month in the user's short date: 0 month first, 1 day first, 2 year first.
// Every numeric date typed or shown follows it (dates::userOrder).
quint8 GetDateOrder();

// Where the OK and Cancel buttons of a small dialog go on its bottom panel, in twips: the buttons
// meet at the middle of the panel.
struct OkCancelLayout {
    int panelHeight = 480;
    int buttonHeight = 360;
    int buttonWidth = 1100;
    int buttonTop = 60;
    int okLeft = 0;
    int cancelLeft = 0;
};
OkCancelLayout LayoutOKCancel(int panelWidth);

} // namespace kvr::basUtil
