#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace kvr::db {
class Database;
}

namespace kvr {

// The program-wide values every subsystem reads; each is set by the part of the program that owns it.
struct Session {
    // Open user database
    std::shared_ptr<db::Database> gDB;
    QString gDBPath;
    QString gDBName;
    bool gDBOpen = false;
    QString gDataDir;

    // Reports and system databases
    std::shared_ptr<db::Database> gReportsDB;
    std::shared_ptr<db::Database> gSysDB;
    bool gDemoOpen = false;

    // Current swimmer and meet
    qint32 gAthlete = 0;
    QString gAthleteName, gAthleteLast, gAthleteFirst, gAthletePref, gAthleteSex;
    QDate gAthleteBirth;
    int gAthleteAge = 0;
    QDate gDayStart, gDayEnd;
    int gAthleteCount = 0;
    qint32 gMeet = 0;

    // Options of the open database
    std::array<double, 11> gConvert{};
    bool gY2L = true;
    QString gFavorite;
    bool gRptUcase = false;
    bool gUseLeadOff = true;
    quint8 gBackupCheck = 7;
    quint8 gUpdateCheck = 7;
    QString gFavMeetType, gFavCourse;

    // Current time standard
    QString gStdTable, gStdYear, gStdDesc;
    QStringList gStdDesig;

    // Name lists by code
    QStringList gStrokes, gDistances, gCourses;

    // The empty date and the order of day and month in the short date (0 m/d, 1 d/m, 2 y first)
    QDate gNoDate = QDate(1900, 1, 1);
    quint8 gDateOrder = 0;

    // Error handling
    QString gErrSource;
    int gErrResult = 0;

    // Printers
    QString gRptPrinter, gRptDriver, gRptPort, gStartPrinter, gCurPrinter;

    // Misc
    quint32 gFormOpen = 0;
    bool gClock12 = false;
    QDate gRevisionDate;
    bool gReportsChecked = false;
    QStringList gReportFormulas;
};

// The one session of the program.
Session& session();

// Resets every value to its start state (tests use it between cases).
void resetSession();

} // namespace kvr
