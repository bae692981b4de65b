#pragma once

#include <QDate>
#include <QTime>
#include <QString>
#include <QStringList>
#include "core/app/ReportOptionsRecord.h"
#include "core/app/WorkoutReportChoices.h"
#include <array>
#include <memory>
#include <optional>

namespace kvr::db {
class Database;
class TableCursor;
class RowSet;
}

namespace kvr {

// Entries of the workout planner's code lists.
struct DKEnergyEntry {
    QString abbr = QStringLiteral(" ");
    QString name = QStringLiteral(" ");
    int stress = 0; // the factor the workout engine multiplies into a line's stress
};
struct DKCategoryEntry {
    QString abbr;
    QString name;
    int kind = 0; // 1 type of work, 2 stroke category
};
struct DKUserEntry {
    QString code;
    QString name;
    int kind = 5; // 5 group, 6 subgroup
};

// The course-conversion factors of the options: slot 0 the factor, 1-5 the turn factors of strokes
// 1-5, 6 the straight factor, 7 and 8 the 500 and 1650 pair factors, 9 the conversion type.
using ConversionFactors = std::array<double, 11>;

// The date the databases store for "no date"; each opened database sets the session's gNoDate to it.
inline const QDate kEmptyDate(1900, 1, 1);

// The program-wide values every subsystem reads; each is set by the part of the program that owns it.
struct Session {
    // Open user database
    std::shared_ptr<db::Database> gDB;
    QString gDBPath;
    QString gDBName;
    bool gDBOpen = false;
    QString gDataDir;

    // Shared table cursors on the open database: opened on first use by their users, closed with it
    std::shared_ptr<db::TableCursor> gRsAthlete, gRsEntry, gRsMeet, gRsMtEvent, gRsResult, gRsSplits;

    // Reports and system databases
    std::shared_ptr<db::Database> gReportsDB;
    std::shared_ptr<db::Database> gSysDB;
    bool gDemoOpen = false;

    // The user's name: the last name of every swimmer of a database and the user line of reports;
    // read from the system database at every start (asked once, at the first run)
    QString gUserName;

    // The settings record of the top-times and meet report windows and the memorised reports list
    ReportOptionsRecord CustomReportOptions;

    // Options of the open database
    ConversionFactors gConvert{};
    bool gY2L = true;
    QString gFavorite;
    bool gRptUcase = false;
    bool gUseLeadOff = true;
    quint8 gBackupCheck = 7;
    quint8 gUpdateCheck = 7;
    QString gFavMeetType, gFavCourse;

    // Name lists by code
    QStringList gStrokes, gDistances, gCourses;

    // The empty date and the order of day and month in the short date (0 m/d, 1 d/m, 2 y first)
    QDate gNoDate = kEmptyDate;
    quint8 gDateOrder = 0;

    // Error handling
    QString gErrSource;
    int gErrResult = 0;

    // Printers
    QString gRptPrinter, gRptDriver, gRptPort, gStartPrinter, gCurPrinter;

    // Misc
    bool gClock12 = false;
    QDate gRevisionDate;
    bool gReportsChecked = false;
    QStringList gReportFormulas;

    // Workout planner: code lists (loaded by the workout windows) and the column flags of the
    // start parameters
    QList<DKEnergyEntry> gDKEnergy;
    QList<DKCategoryEntry> gDKCategories;
    QStringList gDKSetDesc;
    QList<DKUserEntry> gDKUsers;
    bool gDisableEnergyColumn = false;
    bool gDisableStrokeColumn = false;
    // What the log book and statistics windows showed last (none before their first showing)
    std::optional<LogbookChoices> logbookChoices;
    std::optional<StatsChoices> statsChoices;
};

// The open user database of a session; error 91 when none is open. The one answer to whether a
// database is open for the procedures that work on it.
db::Database& userDatabase(const Session& session);

// The one session of the program.
Session& session();

// Drops the row sets over the user database and the meet list, then closes the user database.
void closeUserDatabase(Session& session);

// Closes what the session holds open, cursors and row sets before the databases they stand on, and
// lets the handles go; what is open is the workspace's to say. The programs run it on every way out
// of main, before static clean-up.
void closeSessionDatabases(Session& session);

// Closes the session's databases when it goes out of scope (declared in main after the session).
class SessionCloser {
public:
    explicit SessionCloser(Session& session) : m_session(session) {}
    ~SessionCloser() { closeSessionDatabases(m_session); }
    SessionCloser(const SessionCloser&) = delete;
    SessionCloser& operator=(const SessionCloser&) = delete;

private:
    Session& m_session;
};

} // namespace kvr
