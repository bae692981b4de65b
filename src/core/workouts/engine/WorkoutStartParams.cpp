/*
 * Holds the planner's start parameters as a plain text file in which the line number alone tells
 * what an entry means. Loading lays the file's usable lines over the full list of defaults, so
 * gSetStartParmeters can index the result without checking its length. That function turns the
 * texts into typed values and also writes two display flags into the session. Saving writes the
 * list back in the same order.
 */
#include "core/workouts/engine/WorkoutStartParams.h"

#include "core/app/AppPaths.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutFormats.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace kvr::basDKUtil {

namespace {

const QString kFileName = QStringLiteral("wkstartparam.mem");

// A line that is text: no control characters, at most 255 characters.
bool isTextLine(const QString& line) {
    if (line.size() > 255) return false;
    for (const QChar c : line)
        if (c.unicode() < 32 && c != QLatin1Char('\t')) return false;
    return true;
}

// The whole number of an entry within [low, high], rounded half to even; the default when the
// entry is no such number.
qint32 wholeNumber(const QStringList& params, const QStringList& defaults, int index, qint64 low, qint64 high) {
    bool ok = false;
    const double value = vb::Trim(params.value(index)).toDouble(&ok);
    if (ok && std::isfinite(value)) {
        const double rounded = vb::roundHalfEven(value);
        if (rounded >= double(low) && rounded <= double(high)) return qint32(rounded);
    }
    // The two texts go into one arg call, so a "%3" typed in the file is not taken for a
    // placeholder.
    basErrors::WriteErrorLog(QStringLiteral("wkstartparam.mem line %1 \"%2\" is not a valid number; \"%3\" used")
                                 .arg(index + 1)
                                 .arg(params.value(index), defaults.at(index)));
    return qint32(defaults.at(index).toInt());
}

} // namespace

QStringList StartParamDefaults() {
    return {QStringLiteral("04:00 PM"), QStringLiteral("01:00"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("8"),        QStringLiteral("50"),    QStringLiteral("00:40"), QStringLiteral("4"),
            QStringLiteral("free"),     QStringLiteral("0"),     QStringLiteral("0"),     QStringLiteral("0"),
            QStringLiteral("0")};
}

QString StartParamsPath(const Session&) { return AppPaths::programFile(kFileName); }

void LoadStartParams(const Session& s, QStringList& params) {
    // Set before anything can return early, so params holds 13 entries on every path.
    params = StartParamDefaults();
    const QString path = StartParamsPath(s);
    // Settings kept beside the database by earlier versions are taken over once.
    const QString earlier = files::dataFolder(s) + QLatin1Char('/') + kFileName;
    // If this copy fails, path is still missing and the next test creates it from the defaults.
    if (!QFileInfo::exists(path) && QFileInfo::exists(earlier)) QFile::copy(earlier, path);
    if (!QFileInfo::exists(path)) {
        files::writeAtomically(path, files::crlfText(params));
        return;
    }
    QStringList lines;
    if (!files::readSettingsFile(path, "The start parameters", "The defaults are used", lines, 64 << 20)) {
        files::writeAtomically(path, files::crlfText(params));
        return;
    }
    for (int i = 0; i < kStartParamCount && i < lines.size(); ++i) {
        if (!isTextLine(lines.at(i))) {
            basErrors::WriteErrorLog(path + QStringLiteral(": line %1 is not text; its default is used").arg(i + 1));
            continue;
        }
        const QString value = vb::Trim(lines.at(i));
        if (!value.isEmpty()) params[i] = value;
    }
    if (lines.size() < kStartParamCount)
        basErrors::WriteErrorLog(path + QStringLiteral(" holds %1 of 13 lines; the defaults are used for the rest")
                                            .arg(lines.size()));
}

// Entries are known by position only, so params must keep the order of StartParamDefaults; an
// entry saved empty loads as its default.
bool SaveStartParams(const Session& s, const QStringList& params, QString* failure) {
    return files::writeAtomically(StartParamsPath(s), files::crlfText(params), failure);
}

bool gSetStartParmeters(Session& s, StartParameters& out) {
    return basErrors::guarded(QStringLiteral("basDKUtil.gSetStartParmeters"), [&] {
        QStringList p;
        LoadStartParams(s, p);
        const QStringList defaults = StartParamDefaults();
        out.startTime = p.at(0);
        out.restPeriod = p.at(1);
        // Only the exact text "0" gives false.
        out.yards = p.at(2) != QLatin1String("0");
        out.course = QStringLiteral("Y");
        out.baseInterval = SliceValue(p.at(3)) == 1 ? 100 : 50;
        out.setReps = wholeNumber(p, defaults, 4, -32768, 32767);
        out.setDistance = wholeNumber(p, defaults, 5, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max());
        out.setInterval = IntervalToSeconds(p.at(6));
        out.circuitReps = wholeNumber(p, defaults, 7, -32768, 32767);
        out.setDescription = p.at(8);
        // Just -1 sets the flag; a 1 leaves it false, as does the default "0".
        s.gDisableEnergyColumn = SliceValue(p.at(9)) == -1;
        s.gDisableStrokeColumn = SliceValue(p.at(10)) == -1;
        return true;
    }, [] { return false; });
}

} // namespace kvr::basDKUtil
