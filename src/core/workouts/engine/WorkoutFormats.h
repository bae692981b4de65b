#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// Interval, clock-time and distance texts of the workout planner. Intervals are whole seconds,
// clock times minutes since midnight.
namespace kvr::basDKUtil {

// The number a text slice begins with: leading blanks skipped, an optional sign, digits with at
// most one point; rounded half to even. A slice without digits is 0.
qint32 SliceValue(const QString& slice);

// "m:ss" (0 gives 0:00, 90 gives 1:30); an hour or more shows 59:59; a negative interval is "-"
// followed by the text of its absolute value.
QString FormatInterval(qint32 seconds);

// The interval in words: "45 seconds", "1 minute  1 second", "2 minutes 30 seconds", "1 hour+".
QString FormatIntervalWords(qint32 seconds);

// The seconds of a typed "mm:ss" text; a text that is not five characters long is padded on the
// left with zeros or cut to its last five.
qint32 IntervalToSeconds(const QString& text);

// "hh:mm AM " / "hh:mm PM " (nine characters, trailing blank); minutes outside one day wrap round.
QString FormatClockTime(qint32 minutes);

// The minutes of a typed "hh:mm AM" text. 12 AM is the hour after midnight (12:30 AM gives 30);
// only a capital P marks the afternoon.
qint32 ClockTimeToMinutes(const QString& text);

// False when the hour or the minute holds no digit (a blank box), the hour is above 12, the minute
// above 59, or a seventh character is neither A nor P.
bool ValidStartTime(const QString& text);

// Reads minutes and seconds around the colon ("7:35", "07:35", " 7:5 "); both must be 0-59. On
// success normalised becomes "mm:ss"; texts without exactly one colon or with other characters
// are refused and normalised is left alone.
bool ValidIntervalTime(const QString& text, QString& normalised);
// The longest time ValidIntervalTime accepts (59:59), in seconds: a workout's rest is at most that.
constexpr qint32 kMaxIntervalTime = 59 * 60 + 59;

// The dates a workout may carry: those the planner's date boxes take.
inline const QDate kFirstWorkoutDate{1960, 1, 1};
inline const QDate kLastWorkoutDate{2050, 1, 1};

// The value with thousands separators (1234567 gives 1,234,567); ten or more digits come back
// unchanged; a negative value is "-" followed by the text of its absolute value.
QString FormatThousands(qint32 value);

} // namespace kvr::basDKUtil
