#pragma once

#include "core/app/Session.h"

#include <QStringList>

// The workout planner's start parameters: the defaults of a new workout and a new set and three
// display preferences, kept as 13 text lines in "wkstartparam.mem" in the program folder: one
// setting of the user on this machine, whatever database is open.
namespace kvr::basDKUtil {

constexpr int kStartParamCount = 13;

// The 13 defaults, line 1 first: "04:00 PM", "01:00", "0", "0", "8", "50", "00:40", "4", "free",
// "0", "0", "0", "0".
QStringList StartParamDefaults();

// The file's path in the program folder.
QString StartParamsPath(const Session& s);

// Fills params with the 13 entries: the defaults, replaced by each non-blank line of the file
// (trimmed). A missing file is created with the defaults; so is one that cannot be read, after it
// was moved aside and the user told (files::readSettingsFile). A short file, or a line that is no
// text (control characters, over 255 characters), keeps the defaults for what it lacks and notes
// it in the error log. Lines after the thirteenth are not read.
void LoadStartParams(const Session& s, QStringList& params);

// Writes params, one entry a line; false (with a note in the error log, and in failure when given:
// the file and the reason) when the file could not be written, which leaves the old file as it was.
bool SaveStartParams(const Session& s, const QStringList& params, QString* failure = nullptr);

// The typed defaults of a new workout header and a new set.
struct StartParameters {
    QString startTime;
    QString restPeriod;
    bool yards = false;
    QString course;
    int baseInterval = 50;
    int setReps = 0;
    qint32 setDistance = 0;
    qint32 setInterval = 0;
    int circuitReps = 0;
    QString setDescription;
};

// Loads the file and hands out the typed defaults; sets the session's gDisableEnergyColumn and
// gDisableStrokeColumn (true when lines 10 and 11 read as -1). A number line (5, 6, 8) that is no
// whole number of its width takes its default, with a note in the error log.
bool gSetStartParmeters(Session& s, StartParameters& out);

} // namespace kvr::basDKUtil
