#pragma once

#include "platform/db/TableDef.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace kvr::db {
class Database;
}

// The tables exchanged with the handheld companion: the eleven staging databases of the export
// (one table SFTable each), the import database with ATHLETES, EVENTS, RESULTS and SPLITS, and
// the text forms the handheld reads.
namespace kvr::handheld {

enum StagingIndex {
    kAthletes = 0,    // KVRATHLT
    kEntryMeet = 1,   // KVRMEET
    kTimes = 2,       // KVRTIMES
    kBest = 3,        // KVRBEST
    kEvents = 4,      // KVREVENT
    kHistory = 5,     // KVRHIST
    kHistoryMeets = 6, // KVRHISTM
    kHistorySplits = 7, // KVRHISTS
    kBestSplits = 8,  // KVRBESTS
    kBestMeets = 9,   // KVRBESTM
    kAgeGroups = 10,  // KVRAGEG
    kStagingCount = 11
};

// "KVRATHLT.MDB" ... "KVRAGEG.MDB" and the same names without the extension, by index.
const QStringList& StagingFileNames();
const QStringList& StagingBaseNames();

// The table name of every staging database.
inline QString StagingTable() { return QStringLiteral("SFTable"); }

// The layouts (every field Text of its width, CHOSEN Yes/No). Tables whose Text fields accept the
// empty text get allowZeroLength on every Text field.
db::TableDef AthletesLayout(const QString& table, bool allowZeroLength);
db::TableDef MeetsLayout();
db::TableDef TimesLayout(const QString& table);
db::TableDef BestLayout();
db::TableDef EventsLayout(const QString& table, bool allowZeroLength);
db::TableDef HistoryLayout();
db::TableDef SplitsLayout(const QString& table, bool allowZeroLength);
db::TableDef BestSplitsLayout();
db::TableDef AgeGroupsLayout();
// The SFTable layout of the staging database of an index.
db::TableDef StagingLayout(int index);

// Creates folder + StagingFileNames()[index] with its empty SFTable. A file in the way is an
// error (3204): callers delete the old files first.
std::shared_ptr<db::Database> CreateStagingDatabase(const QString& folder, int index);
// Deletes those of the eleven staging files that exist in folder.
void DeleteStagingFiles(const QString& folder);

// The import database: ATHLETES (ATHLETEID, SHOWNAME, SEX), EVENTS, RESULTS and SPLITS, every
// Text field accepting the empty text. A file in the way is an error (3204).
std::shared_ptr<db::Database> CreateImportDatabase(const QString& path);

// Text forms.
QString StrokeWord(int stroke);             // 1 "Free", 2 "Back", 3 "Breast", 4 "Fly", other "IM"
QString DistanceText(int distance);          // right-aligned in five characters
QString BestTimeText(qint32 score);          // "ss.hh" under a minute, else "m:ss.hh"
QString HistoryTimeText(qint32 score);       // "   ss.hh" under a minute, else "mm:ss.hh" (minutes in two)
QString StatusWord(int nt);                  // 1 "SC", 2 "NS", 3 "DN", 5 "DQ", other ""
QString EventNumberText(int number, const QString& letter); // " 12 ", "  7A"
QString AgeGroupText(int loHi);              // "Open", "10&U", "10&O", "11-12"
QString ShortDateText(const QDate& date);    // "3/5/2003"; empty for no date

} // namespace kvr::handheld
