#pragma once

#include "support/JetWriter.h"

#include <QList>
#include <QVariantMap>

namespace kvr::db {
class Database;
}

namespace kvr::test {

// A first-edition family as data: the family database (DRELLAN: TBLNAMES) and one database per
// swimmer (KVR1, KVR2 ...: tblBIO, tblMeets, tblResults, tblSplits, tblComments, tblHealth,
// tblEvents), with the field types of that edition.
struct FirstEditionFamilyData {
    QList<JetFixtureTable> family;
    QList<QList<JetFixtureTable>> swimmers; // [0] is KVR1
};

// Three swimmers whose old meet, result, comment and calendar numbers would collide under per
// database offsets, with merged and new meets, relays, goals, time trials, swim-offs, splits,
// comments, health and calendar rows. The same every time.
FirstEditionFamilyData FirstEditionFamily();

// swimmers databases with about resultsPerSwimmer results each (with splits), for timing.
FirstEditionFamilyData LargeFirstEditionFamily(int swimmers, int resultsPerSwimmer);

// Writes the tables (definitions with their indexes, then the rows) into a database of ours.
void WriteFixtureToDatabase(const QList<JetFixtureTable>& tables, db::Database& database);

// The rows of the family list as the converter reads them: field names in upper case.
QList<QVariantMap> FamilyRows(const QList<JetFixtureTable>& family);

} // namespace kvr::test
