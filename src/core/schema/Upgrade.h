#pragma once

#include <QString>

namespace kvr::db {
class Database;
}

namespace kvr::basSetup {

// The schema version this program brings a user database to, and the version below which the
// goals meets lack their 200 butterfly events.
inline const QString kCurrentDbVersion = QStringLiteral("2.1Da");
inline const QString kGoalsFlyVersion = QStringLiteral("2.1Bc");

// Brings the user database to the current version: adds OPTIONS.DbVersion when
// missing, runs the steps the stored version calls for and then stamps the current version, all
// steps and the stamp in one transaction. A database stamped with a newer version is left alone.
// Errors end it without a message (they are logged); false when it did not complete.
bool UpgradeDatabase(db::Database& database);

// Answers the version stored in OPTIONS before the call (trimmed; empty without a row or value)
// and stores the current version when the stored one is older. A newer version is never lowered.
QString StampDbVersion(db::Database& database);

// The version stored in OPTIONS when it is later than this program's (a database written by a newer
// program, which this one must not change); empty otherwise, also without the field or a value.
QString NewerDbVersion(db::Database& database);

// True when version is older than reference: versions are a three-character number ("2.1") and
// a major and an optional minor letter compared by character code; a missing letter is lowest.
bool VersionOlder(const QString& version, const QString& reference);

// Gives each goals meet (type "G") of the 25-yard and short-course pools the men's and women's
// open 200 butterfly events it lacks, numbered 37 and 38 or else the next free numbers of the meet.
void AddGoals200Fly(db::Database& database);

} // namespace kvr::basSetup
