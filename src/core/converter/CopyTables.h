#pragma once

#include <QString>
#include <QVariantMap>

namespace kvr::db {
class Database;
}

// The copy of one first-edition database into the new database. The old database's work copy
// is attached to the new database as "firsted"; set-based copies run on the new database's
// connection. Old keys are never offset: each old meet and result gets a conversion number from
// a (database number, old key) map table of the new database, so two swimmers' numbers can
// never meet.
namespace kvr::converter {

class ConvertProgress;

// What one old database's copy works with.
struct CopyState {
    db::Database& target;  // the new database, with the work copy attached as "firsted"
    db::Database& old;     // the work copy itself, for reading rows with their types
    int n = 1;             // the database number, from 1
    QVariantMap familyRow; // the family list's row of this database, field names in upper case
    ConvertProgress* progress = nullptr;
    qint32 athlete = 0;    // the new athlete key, set by CopyAthlete
};

// The alias under which the work copy is attached.
inline const QString kOldAlias = QStringLiteral("firsted");

// The conversion number tables of old meets and results (created when missing).
void ensureConversionMaps(db::Database& target);

void CopyAthlete(CopyState& state);
void CopyMeetsAndResults(CopyState& state);   // the first old database
void MergeMeetsAndResults(CopyState& state);  // later old databases: meets merged by start date
void CopySplits(CopyState& state);
void CopyComments(CopyState& state);
void CopyHealth(CopyState& state);
void CopyCalendarEvents(CopyState& state);

} // namespace kvr::converter
