/*
 * Holds what the workout reports share: the parameter and header rows a template reads, the choice
 * of database for its tables, the start of the report, and small helpers for owner codes and
 * column text. A report first writes its rows with WriteReportParameters and
 * FillWorkoutReportHeader, then calls RunWorkoutReport, which builds the job and attaches the
 * table resolver. The owner helpers reduce the different spellings of the generic owner to one
 * code, so lists and statistics treat them alike.
 */
#include "core/workouts/reports/WorkoutReportRun.h"

#include "core/app/AppPaths.h"
#include "core/reports/engine/ReportRun.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/report/DatabaseDataSource.h"

#include <cmath>

namespace kvr::basDKReports {

// The factor is scaled to 60 lines and rounded down: size 10 gives 1.02 * 60 = 61.2, so 61, and
// size 12 gives 52. A size outside 8 to 12 keeps the factor 0 and returns 0.
int PageLengthForFont(int fontSize) {
    float factor = 0.0f;
    switch (fontSize) {
    case 8: factor = 1.09f; break;
    case 9: factor = 1.06f; break;
    case 10: factor = 1.02f; break;
    case 11: factor = 0.99f; break;
    case 12: factor = 0.88f; break;
    default: break;
    }
    return int(std::floor(double(factor) * 60.0));
}

// Updates the row with the lowest rowid, or inserts one if the table is empty, so repeated runs do
// not pile up rows. A database exception becomes false, and the caller has to tell the user.
bool WriteReportParameters(db::Database& reportsDb, int fontSize, const QString& inclDateTime, int numColumns) {
    try {
        const QVariant first = reportsDb.scalar(QStringLiteral("SELECT MIN(rowid) FROM parameters"));
        if (first.isNull()) {
            reportsDb.execute(QStringLiteral("INSERT INTO parameters (page_length, incl_datetime, num_columns) "
                                             "VALUES (?, ?, ?)"),
                              {PageLengthForFont(fontSize), inclDateTime, numColumns});
        } else {
            reportsDb.execute(QStringLiteral("UPDATE parameters SET page_length = ?, incl_datetime = ?, "
                                             "num_columns = ? WHERE rowid = ?"),
                              {PageLengthForFont(fontSize), inclDateTime, numColumns, first});
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Keeps to a single row in the same way, but lets a database exception through to the caller. Each
// text is trimmed first and then cut to 78 characters, so leading blanks do not use up the space.
void FillWorkoutReportHeader(db::Database& reportsDb, const QString& title, const QString& header1,
                             const QString& header2) {
    const auto fit = [](const QString& t) { return t.trimmed().left(78); };
    const QVariant first = reportsDb.scalar(QStringLiteral("SELECT MIN(rowid) FROM RPTWINRV"));
    if (first.isNull())
        reportsDb.execute(QStringLiteral("INSERT INTO RPTWINRV (Title, header1, header2) VALUES (?, ?, ?)"),
                          {fit(title), fit(header1), fit(header2)});
    else
        reportsDb.execute(QStringLiteral("UPDATE RPTWINRV SET Title = ?, header1 = ?, header2 = ? WHERE rowid = ?"),
                          {fit(title), fit(header1), fit(header2), first});
}

// Looks for a folder named Reports at the start of the path or anywhere inside it, whatever the
// case or kind of slash. "C:/App/Reports/x.db" matches; "C:/MyReports/x.db" does not, because the
// name must follow a separator.
bool ReadsReportsDatabase(const QString& location) {
    QString l = location.toUpper();
    l.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return l.contains(QStringLiteral("\\REPORTS\\")) || l.startsWith(QStringLiteral("REPORTS\\"));
}

report::TableResolver WorkoutTableResolver(std::shared_ptr<report::DataSource> reportsDatabase,
                                           std::shared_ptr<report::DataSource> userDatabase) {
    // The captured shared pointers keep both data sources alive for as long as the resolver
    // exists.
    return [reportsDatabase, userDatabase](const report::TableSpec& table) {
        return ReadsReportsDatabase(table.location) ? reportsDatabase : userDatabase;
    };
}

bool RunWorkoutReport(const Session& s, const basReport::ReportRunner& run, const QString& templatePath,
                      const QString& title, bool newPagePerGroup) {
    basReport::ReportJob job;
    job.ReportFile = templatePath;
    job.ReportTitle = title;
    job.GroupHeader = newPagePerGroup ? 1 : 0;
    // The section format goes in together with the GroupHeader flag above; both depend on
    // newPagePerGroup and should change together.
    if (newPagePerGroup)
        job.settings.sectionFormats.append(QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255"));
    const auto source = [](const std::shared_ptr<db::Database>& d) -> std::shared_ptr<report::DataSource> {
        // A database that is not open gives a null source instead of a wrapper around nothing, and
        // the resolver hands that null on.
        if (!d) return nullptr;
        return std::make_shared<report::DatabaseDataSource>(d);
    };
    job.resolver = WorkoutTableResolver(source(s.gReportsDB), source(s.gDB));
    return basReport::RunReportJob(run, job);
}

QString WorkoutTemplatePath(const QString& fileName) {
    return AppPaths::programFile(QStringLiteral("Reports/") + fileName);
}

// An empty code, "0" and the generic code itself all mean the workout belongs to no particular
// user.
bool IsGenericOwner(const QString& code) {
    const QString c = code.trimmed();
    return c.isEmpty() || c == QLatin1String("0") || c == GenericOwnerCode();
}

QString OwnerName(const Session& s, const QString& code) {
    if (IsGenericOwner(code)) return QStringLiteral("Generic");
    return basDKUtil::DKUserName(s, code, 5);
}

// Puts an unticked generic row first and moves the others down by one; a list that already has
// one, at any position, is left alone. Only the exact generic code counts as present, not an empty
// code or "0". The new array has columns 0 to 2, so anything a list held beyond them would be
// lost.
void EnsureGenericRow(XArrayObject& list) {
    const int rows = list.isEmpty() ? 0 : list.upperBound(XArray::Rows);
    for (int r = 1; r <= rows; ++r)
        if (list.value(r, 1).toString().trimmed() == GenericOwnerCode()) return;
    XArray grown(1, rows + 1, 0, 2);
    grown.setValue(1, 0, false);
    grown.setValue(1, 1, GenericOwnerCode());
    grown.setValue(1, 2, QStringLiteral("Generic"));
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c <= 2; ++c)
            grown.setValue(r + 1, c, list.value(r, c));
    list = grown;
}

QString GroupCodeOf(const QString& owner) {
    return IsGenericOwner(owner) ? GenericOwnerCode() : owner.trimmed();
}

// Never cuts: a text wider than the column is returned whole and pushes the rest of the line to
// the right.
QString RightAlign(const QString& text, int width) {
    if (text.size() >= width) return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// Unlike RightAlign this gives exactly width characters, cutting a longer text at the right end; a
// width of zero or less gives an empty string.
QString PadCut(const QString& text, int width) {
    if (width <= 0) return QString();
    return text.leftJustified(width, QLatin1Char(' '), true);
}

} // namespace kvr::basDKReports
