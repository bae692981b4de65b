#pragma once

#include "core/reports/engine/CustomReportOptions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr::db {
class Database;
}

// Memorised report settings: named rows of CUSTOMRPTS, one name per report type, saved from the
// report windows' shared settings record and loaded back into it to run the report again.
namespace kvr::basReport {

// The settings record of the top-times and meet report windows (ReportOptionsRecord), under the
// name the memorised reports use for it.
using CustomReportOptions = ReportOptionsRecord;

// The report types of memorised rows.
enum MemorisedType { TypeTopTimes = 0, TypeTopTimesSpreadSheet = 1, TypeMeetResults = 2, TypeMeetEntries = 3 };

// "Top Times", "Top Times Spread Sheet", "Meet Results", "Meet Entries"; "" for others.
QString reportTypeText(int type);
// The list's text of a stored type: "Top Times", "Meet Results", "Meet Entry".
QString reportTypeListText(int type);

// The most characters of a memorised report's name.
constexpr int kReportNameSize = 30;

// The name as it is stored and looked up: without edge blanks, at most 30 characters.
QString normalisedReportName(const QString& typed);

// The names memorised for a type, by name.
QStringList memorisedNames(db::Database& user, int type);

// The row of a name and type (names compare without regard to case), or none.
std::optional<qint64> findMemorised(db::Database& user, const QString& name, int type);

// What saving did.
enum class SaveOutcome { Saved, EmptyName, Declined, Refused };

// Saves the settings as the memorised report name of the type. An empty name says "You must enter
// a name."; an existing one asks "That Report already exists.  Overwrite?" (No keeps it). A standard
// name longer than the 8 characters of its column is refused with a message.
SaveOutcome SaveCustomReport(db::Database& user, const QString& typedName, int type,
                             const CustomReportOptions& options);

// One row of the list.
struct MemorisedRow {
    qint64 id = 0;
    QString name;
    int type = 0;
};
enum class MemorisedSort { Type, TypeDesc, Name };
// The rows of a type (99 for all) in the order asked.
QList<MemorisedRow> memorisedReports(db::Database& user, int typeFilter, MemorisedSort sort);

// Loads a row into the record (the fields the row's type memorises), leaving the others as they are.
void SetReportInfo(db::Database& user, qint64 id, CustomReportOptions& options);

// Renames a row. A name another row of the same type has is refused with "This Report name already
// exists for this report type." and a second line; an empty or too long name is refused too. True
// when renamed.
bool renameMemorised(db::Database& user, qint64 id, const QString& typedName);

void removeMemorised(db::Database& user, qint64 id);

// The report window a memorised type runs and its mode: the top-times window for type 0, the meet
// window in results mode for type 2 and in entries mode for type 3; none for other types.
struct ReportWindowRequest {
    QString window; // "frmRptTopTimes" or "frmRptMeet"
    bool forEligibility = false;
    bool forEntry = false;
};
std::optional<ReportWindowRequest> reportWindowFor(int type);

} // namespace kvr::basReport
