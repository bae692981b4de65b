#pragma once

#include "platform/grid/XArray.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The logbook's text: one workout as fixed-width lines (heading, start line, column titles, one
// line per set), its notes wrapped to the line width and its analysis blocks.
namespace kvr::basDKReports {

struct LogbookColumns {
    int columns = 1; // 1: lines of 88 characters; 2: lines of 49 characters
    bool energy = true;
    bool strokes = true; // work type and stroke category
    bool startTimes = true;
    bool paces = true;
};

struct LogbookHeading {
    qint32 wkNum = 0;
    QDate date;
    QString userName;
    qint32 restSeconds = 0;
    qint32 startMinutes = 0;
    QString course; // "Y" yards, anything else metres
};

inline int LogbookLineWidth(int columns) { return columns == 2 ? 49 : 88; }

// The lines of one workout, line 1 first; empty entries are lines that are not printed. The first
// three are the heading lines. lineArray holds rows 1..rowCount as the workout engine lays them out
// (the last the End row); rowCount 0 is a workout without sets.
QStringList LayOutWorkout(const LogbookHeading& heading, const XArray& lineArray, int rowCount,
                          const LogbookColumns& options);

// Whether the start-time column is printed for this workout: in two columns only when the whole
// line, every column counted, fits in 49 characters.
bool ShowStartTimes(const XArray& lineArray, int rowCount, const LogbookColumns& options);

// The notes block: " " then the notes (CR LF lines) wrapped at width; a word longer than the
// width is cut into pieces of width + 1 characters; an empty notes line prints as " ".
QStringList WrapNotes(const QString& notes, int width);

// One analysis block: " ", the heading (title, unit word, "Minutes"), its underline and a line per
// analysis row with a distance (name, distance, share, minutes, share).
QStringList AnalysisBlock(const XArray& analysis, const QString& unit, const QString& title);

} // namespace kvr::basDKReports
