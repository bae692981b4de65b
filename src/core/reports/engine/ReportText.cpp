/*
 * Builds the texts that reports put in header lines and work tables. GetMeetHeaderLine reads the
 * MEET table; the other functions work on their arguments and, for capitals, on the session's
 * gRptUcase flag. Names and the report form of the address line are put together first and
 * capitalised last, so the layout is the same in both cases.
 */
#include "core/reports/engine/ReportText.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/reports/engine/ReportFill.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/TableCursor.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::basReport {

namespace {

// "Medium Date": day, abbreviated English month name and two-digit year.
QString mediumDate(const QDate& date) {
    return dates::mediumText(date);
}

// A date that stands for a real day: set and not the empty date.
bool realDate(const Session& s, const QDate& date) {
    // The session's gNoDate is a valid QDate that means no date, so validity alone is not enough.
    return date.isValid() && date != s.gNoDate;
}

} // namespace

QString GetMeetHeaderLine(const Session& s, qint32 meet) {
    if (meet == 0) return QString();
    db::TableCursor meets = schema::require(s.gDB).openTable(QStringLiteral("MEET"));
    // The seek looks up its key in the current index, so the index has to be chosen first.
    meets.setIndex(QStringLiteral("ZID"));
    if (!meets.seek(QStringLiteral("="), {meet})) return QString();

    QString line = vb::Trim(fill::missingAsEmpty(meets.value(QStringLiteral("MName"))));
    // Only the first letter counts, so LO reads as L. Any other letter adds no course words.
    const QString course = fill::missingAsEmpty(meets.value(QStringLiteral("Course"))).left(1);
    QString courseWord;
    if (course == QLatin1String("L"))
        courseWord = QStringLiteral(" LC Meters ");
    else if (course == QLatin1String("S"))
        courseWord = QStringLiteral(" SC Meters ");
    else if (course == QLatin1String("Y"))
        courseWord = QStringLiteral(" Yards ");

    const QDate start = fill::dateOf(meets.value(QStringLiteral("Start")));
    const QDate end = fill::dateOf(meets.value(QStringLiteral("End")));
    const QDate ageUp = fill::dateOf(meets.value(QStringLiteral("AgeUp")));
    if (start.isValid()) line += QStringLiteral("  ") + mediumDate(start);
    if (realDate(s, end) && end != start) line += QStringLiteral(" to ") + mediumDate(end);
    // The length is tested before the age-up note is added. An 11-character name with two dates
    // comes to 35 and takes the note.
    if (realDate(s, ageUp) && ageUp != start && line.size() < 62)
        line +=
            QStringLiteral(" [Ageup: ") + dates::numericText(ageUp) + QLatin1Char(']');
    line += courseWord;
    // The course words come last, so they are the first to go when the line is too long.
    return line.left(78);
}

QString GetAthleteWhere(qint32 athlete) {
    // The text starts with a blank so that it can be appended directly to a statement.
    if (athlete >= 1) return QStringLiteral(" where Athlete=") + QString::number(athlete);
    return QStringLiteral(" where Athlete<>0");
}

QString ReportCase(const Session& s, const QString& text) {
    return s.gRptUcase ? text.toUpper() : text;
}

QString FormatReportName(const Session& s, const QString& last, const QString& first, const QString& initial,
                         const QString& pref, bool firstNameOnly) {
    QString name = last + QStringLiteral(", ");
    // A preferred name replaces both first name and initial: Smith, Robert, J, Bob gives "Smith,
    // Bob", or "Smith, Robert J" with firstNameOnly set.
    if (!firstNameOnly && !pref.isEmpty()) {
        name += pref;
    } else {
        name += first;
        if (!initial.isEmpty()) name += QLatin1Char(' ') + initial;
    }
    return ReportCase(s, name);
}

QString FormatCityStateZip(const Session& s, const QString& city, const QString& state, const QString& zip) {
    const QString line = CityStateZipLine(city, state, zip);
    return s.gRptUcase ? line.toUpper() : line;
}

QString CityStateZipLine(const QString& city, const QString& state, const QString& zip) {
    QString line;
    // The comma belongs to the state and is written only after a city: "Dayton, OH 45402", but "OH
    // 45402" without the city and "Dayton 45402" without the state.
    if (!city.isEmpty()) {
        line = city;
        if (!state.isEmpty()) line += QStringLiteral(", ") + state;
    } else {
        line = state;
    }
    if (!zip.isEmpty()) line += QLatin1Char(' ') + zip;
    return line;
}

} // namespace kvr::basReport
