#pragma once

#include "core/interchange/export/ExportRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The export runs: entries of one meet, and results, best times or proof of time, written as PX2
// and OV3 work files (with the scrambled text copy for results) and packed into a numbered archive.
namespace kvr::basExp {

struct ExportTeam {
    QString TCode, tName, LSC;
};

// The TEAM row when it has a code and a name. Without it, says what is missing (both messages
// when the row is incomplete, the second alone when there is none) and gives false.
bool LoadTeamInfo(db::Database& database, ExportTeam& team);

// The archive stem: team code, "-", LSC code and "-" when there is one, without bad characters,
// then the kind word ("Entries", "Results", "Best", "Proof").
QString ArchiveStem(const ExportTeam& team, const QString& word);

// The lines each export writes, for the golden tests and the archive.
struct ExportFiles {
    QStringList px2, ov3, rvo;
};

// What a run did. rows counts the rows whose swimmer records were written.
struct ExportOutcome {
    bool ok = false;
    qint64 rows = 0;
    QString archivePath;
    ExportFiles files;
};

struct EntriesExportSettings {
    qint32 meet = 0;
    bool actualTimes = false; // "Use Unconverted Times"
    QString folder;           // where the archive goes
    QString userName;
    QDate today = QDate::currentDate();
    QTime now = QTime::currentTime();
    qint64 freeBytesOverride = -1;
    std::function<void(int percent)> progress; // the rows written so far; 100 before the closing message
};

// The meets that have entries, newest first.
struct MeetChoice {
    qint32 meet = 0;
    QString name;
    QDate start;
    QString course;
};
QList<MeetChoice> GetMeetsWithEntries(db::Database& database);

// The entry time of an entry (own time, no time, or the swimmer's best converted to the meet's
// course); text is the 9-column PX2 seed time and course.
EntryTime ChooseEntryTime(db::Database& database, const Session& session, const EntryRow& e, bool useSince,
                          const QDate& since, bool actualTimes, QString& text);

ExportOutcome ExportEntries(db::Database& database, Session& session, const EntriesExportSettings& settings);

struct ResultsExportSettings {
    bool forBest = false;
    bool forProof = false;
    qint32 meet = 0;              // results: 0 all meets
    int courseIndex = 0;          // results: 0 every course, 1 Yards, 2 SCM, 3 LCM
    QString bestCourse = QStringLiteral("Y"); // best times: the course letter
    bool useSince = false;
    QDate since;
    bool allAthletes = false;     // "Include All Family Member's Results"
    qint32 athlete = 0;           // the swimmer whose results go out unless all of them
    bool splits = false;          // "Export Splits"
    QString folder;
    QString userName;
    QDate today = QDate::currentDate();
    QTime now = QTime::currentTime();
    qint64 freeBytesOverride = -1;
    std::function<void(int percent)> progress; // the rows written so far; 100 before the closing message
};

// The best-times title: "Best Times " and "Yards", "SCM", "LCM" or, for proof, "for Proof".
QString BestTimesCaption(const ResultsExportSettings& settings);

// The window makes the chosen meet current afterwards (none for all meets).
ExportOutcome ExportResults(db::Database& database, Session& session, const ResultsExportSettings& settings);

} // namespace kvr::basExp
