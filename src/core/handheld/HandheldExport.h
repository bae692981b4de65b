#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvr {
class ProgressPanel;
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// The export to the handheld companion: the meets offered, the extraction of swimmers, meets, best
// times, results, splits and one meet's entries into the staging databases, and the run that turns
// them into handheld files.
namespace kvr::handheld {

// What the user chose in the export window.
struct ExportChoices {
    QString course = QStringLiteral("Y"); // "Y", "S" or "L"
    qint32 athlete = 0;                   // 0: every swimmer; else only this one
    QList<qint32> resultMeets;            // the meets whose results go along (at most five)
    bool sinceMode = false;               // best times only from meets on or after since
    QDate since;
    qint32 entryMeet = 0;                 // 0: no entries
    bool useLeadOff = true;               // lead-off legs count as individual swims
    QDate today = QDate::currentDate();   // for the swimmers' ages
};

constexpr int kMaxResultMeets = 5;

// One meet of a list: its key and its list text.
struct ListedMeet {
    qint32 meet = 0;
    QString text;
};

// "05-Mar-03": the medium date form of the meet lists.
QString MediumDateText(const QDate& date);

// Meets of the course (first letter of MEET.Course) with at least one result, not goals meets,
// not starting on 1 January 1990, newest first: "dd-MMM-yy name".
QList<ListedMeet> LoadResultMeets(db::Database& database, const QString& course);
// Meets of the course with entries, newest first: "dd-MMM-yy " and the first 29 characters of the name.
QList<ListedMeet> GetMeetsWithEntries(db::Database& database, const QString& course);

// The extraction steps; each writes one or two staging databases in folder (created empty before).
void GetMeets(db::Database& database, const QString& folder, const ExportChoices& choices);
void GetAthletes(db::Database& database, const QString& folder, const ExportChoices& choices);
void GetBestTimes(db::Database& database, const QString& folder, const ExportChoices& choices);
void GetBestSplitsAndLaps(db::Database& database, const QString& folder, const ExportChoices& choices,
                          ProgressPanel* wait = nullptr);
void GetHistoricTimes(db::Database& database, const QString& folder, const ExportChoices& choices);
void GetHistoricSplitsAndLaps(db::Database& database, const QString& folder, const ExportChoices& choices,
                              ProgressPanel* wait = nullptr);
void GetEvents(db::Database& database, const QString& folder, const ExportChoices& choices);
// The entries of the entry meet into KVRTIMES and the meet into KVRMEET; the number of entries.
qint64 GetEntries(db::Database& database, const Session& session, const QString& folder, const ExportChoices& choices);

// What a run did.
struct ExportOutcome {
    int resultMeets = 0;
    qint64 entries = 0;
    QStringList files;    // handheld files written
    QStringList failures; // one message per file that could not be made
    QStringList left;     // files of the folder a failed run could not set back as they were
};

// The whole run: empties and creates the eleven staging databases in folder, fills them, writes one
// handheld file per database into folder, and deletes the staging databases. When any file fails
// (made or put in place), the folder keeps the last export's files as they were, so the handheld
// never gets half an export; what could not be set back is named in left. step is told each stage's
// text. Database errors are thrown (staging files removed).
ExportOutcome RunExport(db::Database& database, const Session& session, const ExportChoices& choices, const QString& folder,
                        const std::function<void(const QString&)>& step = {}, ProgressPanel* wait = nullptr);

// The closing text of a run: what went out, or which files failed and that nothing went out.
QString ExportSummary(const ExportOutcome& outcome);

} // namespace kvr::handheld
